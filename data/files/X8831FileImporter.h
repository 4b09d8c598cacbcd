#pragma once
// Import of Quorin+ library files ("qornp_all"): the Quorin import under
// the Quorin+ chunk identifiers.

#include "data/files/X8830FileImporter.h"

class X8831FileImporter : public X8830FileImporter {
public:
    X8831FileImporter(CBankList* library, CHfcFile* file);
    ~X8831FileImporter() override;
};
