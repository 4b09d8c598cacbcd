// Field access of the 164-byte global record by identifier: the shared
// packing rule at absolute offsets. Missing and unsupported rows read 0 and
// write nothing. No range check; callers clip first.
#pragma once

#include "data/params/CVxParameterTable.h"
#include "data/params/X8830Record.h"

#include <cstdint>

int32_t X8830GetGlobalParameterDirect(const uint8_t* pRecord164, const tagVxGlobalParamId& id);
void X8830SetGlobalParameterDirect(uint8_t* pRecord164, const tagVxGlobalParamId& id, int32_t value);
