// This instrument's global accessor: the global tables, clipping on every
// read and write, and the enable rule of the global pages.
#pragma once

#include "data/params/CVxGlobalAccessor.h"

class CX8830GlobalAccessor : public CVxGlobalAccessor {
public:
    CX8830GlobalAccessor();
    ~CX8830GlobalAccessor() override;

    using CVxGlobalAccessor::GetParameter;
    using CVxGlobalAccessor::SetParameter;

    // Clipped to the row's range (min wins when min > max).
    int32_t GetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id) override;
    void SetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value) override;
    // Only on a data object that holds a 164-byte global record; anything
    // else reads 0 and is not written.
    int32_t GetParameterDirect(CVxGlobalData* data, const tagVxGlobalParamId& id) override;
    void SetParameterDirect(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value) override;
    // "Global MIDI Channel", "System Routing" and "Auto Power Off" are never
    // enabled; other rows when supported; an identifier without a row is.
    bool IsEnable(CVxGlobalData* data, const tagVxGlobalParamId& id) override;
};
