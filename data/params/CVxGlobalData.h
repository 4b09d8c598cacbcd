#pragma once
// The global data object's base: its own chunk, block and data operations
// have nothing to give (0 or null); the subclass holds the record.

#include "data/params/CVxData.h"

class CVxGlobalData : public CVxData {
public:
    CVxGlobalData();
    ~CVxGlobalData() override;

    // A global data object takes only another global data object.
    bool Assign(CEfData* other) override;
    virtual bool Assign(CVxGlobalData* other);
    CVxGlobalData& operator=(CVxGlobalData& other);
};
