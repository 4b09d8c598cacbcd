// The packing rule shared by every parameter table: a field of a byte,
// given by shift and mask, with a centre bias and an optional sign step.
#pragma once

#include "data/params/CVxParameterTable.h"

#include <cstdint>

// raw = (block[byte] >> shift) & mask; signed 8-bit when min < 0; minus centre.
int32_t VxReadPackedField(const uint8_t* block, const tagVxParameterDescriptor* d);
// Writes ((value + centre) & mask) << shift, keeping the byte's other bits.
// No range check: callers clip first.
void VxWritePackedField(uint8_t* block, const tagVxParameterDescriptor* d, int32_t value);

// Unsigned 16-bit little-endian fields that bypass the mask (tempo, vocoder
// holds); both directions clip to the row's range.
int32_t VxReadPacked16(const uint8_t* block, const tagVxParameterDescriptor* d);
void VxWritePacked16(uint8_t* block, const tagVxParameterDescriptor* d, int32_t value);
