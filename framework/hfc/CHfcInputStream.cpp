/*
 * Builds the typed reads and the skip on the variant's own Read, GetPosition, GetTotalLength and
 * SetPosition. A value that comes back as 0 may be a stored 0 or a short read; the caller cannot
 * tell them apart from the result.
 */
#include "framework/hfc/CHfcInputStream.h"

#include <cstring>

#include "framework/hfc/CHfcMemoryBlock.h"
#include "platform/core/PlatBytes.h"

int32_t CHfcInputStream::ReadByte()
{
    int8_t value = 0;
    if (Read(&value, 1) != 1)
        return 0;
    return value;
}

bool CHfcInputStream::ReadBool()
{
    return ReadByte() != 0;
}

int32_t CHfcInputStream::ReadShort()
{
    uint8_t b[2] = {0, 0};
    if (Read(b, 2) != 2)
        return 0;
    // The cast to 16 bits carries the sign into the wider result: FF FF gives -1, not 65535.
    return static_cast<int16_t>(PlatGetLe16(b));
}

int32_t CHfcInputStream::ReadShortBigEndian()
{
    uint8_t b[2] = {0, 0};
    if (Read(b, 2) != 2)
        return 0;
    // Bytes 01 02 load as 0x0201 and swap to 0x0102, which is 258.
    return HfcSwapInt16(static_cast<int16_t>(PlatGetLe16(b)));
}

int32_t CHfcInputStream::ReadInt()
{
    uint8_t b[4] = {0, 0, 0, 0};
    if (Read(b, 4) != 4)
        return 0;
    return static_cast<int32_t>(PlatGetLe32(b));
}

int32_t CHfcInputStream::ReadIntBigEndian()
{
    uint8_t b[4] = {0, 0, 0, 0};
    if (Read(b, 4) != 4)
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(b[3]) | (static_cast<uint32_t>(b[2]) << 8) |
                                (static_cast<uint32_t>(b[1]) << 16) | (static_cast<uint32_t>(b[0]) << 24));
}

float CHfcInputStream::ReadFloat()
{
    uint8_t b[4] = {0, 0, 0, 0};
    if (Read(b, 4) != 4)
        return 0.0f;
    const uint32_t bits = PlatGetLe32(b);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

double CHfcInputStream::ReadDouble()
{
    uint8_t b[8] = {};
    if (Read(b, 8) != 8)
        return 0.0;
    uint64_t bits = 0;
    // Starts at the last byte, so b[0] ends up lowest.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool CHfcInputStream::SkipBytes(uint64_t count)
{
    const uint64_t position = GetPosition();
    const uint64_t total = GetTotalLength();
    uint64_t target = position + count;
    // At 90 of 100, a skip of 20 lands on 100. A sum that wraps comes out below position.
    if (target < position || target > total)  // overflow or past the end
        target = total;
    return SetPosition(target);
}
