/*
 * Converts between record bytes and parameter values as a descriptor row directs; the row is
 * dereferenced unchecked, so callers must pass a valid one.
 */
#include "data/params/VxPacking.h"

#include <algorithm>

#include "platform/core/PlatBytes.h"

int32_t VxReadPackedField(const uint8_t* block, const tagVxParameterDescriptor* d)
{
    uint32_t raw = (static_cast<uint32_t>(block[d->iByte]) >> d->iShift) & static_cast<uint32_t>(d->iMask) & 0xFFu;
    int32_t v = static_cast<int32_t>(raw);
    // A negative minimum marks a two's complement byte: Master Tune stored as 0x9C is raw 156 and
    // becomes -100.
    if (d->iMin < 0)
        v = static_cast<int8_t>(static_cast<uint8_t>(raw));
    return v - d->iCenter;
}

void VxWritePackedField(uint8_t* block, const tagVxParameterDescriptor* d, int32_t value)
{
    const uint32_t mask = static_cast<uint32_t>(d->iMask);
    // Unsigned sum: an out-of-range value must wrap like the byte, not overflow.
    const uint32_t field = ((static_cast<uint32_t>(value) + static_cast<uint32_t>(d->iCenter)) & mask) & 0xFFu;
    // Clears just the field's bits. With shift 4 and mask 0x03, keep is 0xCF, so writing 2 over
    // 0xFF gives 0xEF.
    const uint32_t keep = ~(mask << d->iShift) & 0xFFu;
    block[d->iByte] = static_cast<uint8_t>((block[d->iByte] & keep) | ((field << d->iShift) & 0xFFu));
}

int32_t VxReadPacked16(const uint8_t* block, const tagVxParameterDescriptor* d)
{
    const int32_t v = PlatGetLe16(block + d->iByte);
    return std::clamp(v, d->iMin, d->iMax);
}

void VxWritePacked16(uint8_t* block, const tagVxParameterDescriptor* d, int32_t value)
{
    const int32_t v = std::clamp(value, d->iMin, d->iMax);
    PlatPutLe16(block + d->iByte, static_cast<uint16_t>(v));
}
