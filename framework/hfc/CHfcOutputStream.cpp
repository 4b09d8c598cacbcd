/*
 * Converts typed values to a fixed byte order and hands the bytes to the virtual Write, which a
 * derived stream supplies. WriteFloat reuses WriteInt, and both fill calls share one chunked loop.
 */
#include "framework/hfc/CHfcOutputStream.h"

#include <cstring>

#include "platform/core/PlatBytes.h"

bool CHfcOutputStream::WriteByte(uint8_t value)
{
    return Write(&value, 1);
}

bool CHfcOutputStream::WriteBool(bool value)
{
    const uint8_t b = value ? 0xFF : 0x00;
    return Write(&b, 1);
}

bool CHfcOutputStream::WriteShort(int16_t value)
{
    uint8_t b[2];
    PlatPutLe16(b, static_cast<uint16_t>(value));
    return Write(b, 2);
}

bool CHfcOutputStream::WriteShortBigEndian(int16_t value)
{
    const uint16_t u = static_cast<uint16_t>(value);
    const uint8_t b[2] = {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
    return Write(b, 2);
}

bool CHfcOutputStream::WriteInt(int32_t value)
{
    uint8_t b[4];
    PlatPutLe32(b, static_cast<uint32_t>(value));
    return Write(b, 4);
}

bool CHfcOutputStream::WriteIntBigEndian(int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    // Shifting makes the order independent of the host: 0x01020304 goes out as 01 02 03 04.
    const uint8_t b[4] = {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u)};
    return Write(b, 4);
}

bool CHfcOutputStream::WriteFloat(float value)
{
    uint32_t bits;
    // Copies the bit pattern without a numeric conversion, so 1.0f becomes 0x3F800000 and goes out
    // as 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteInt(static_cast<int32_t>(bits));
}

bool CHfcOutputStream::WriteDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(bits >> (8 * i));
    return Write(b, 8);
}

void CHfcOutputStream::FillBytes(uint8_t value, int32_t count)
{
    (void)FillBytesChecked(value, count);
}

bool CHfcOutputStream::FillBytesChecked(uint8_t value, int32_t count)
{
    // A zero or negative count succeeds without touching the stream.
    if (count <= 0)
        return true;
    uint8_t chunk[256];
    std::memset(chunk, value, sizeof(chunk));
    bool ok = true;
    while (count > 0) {
        const int32_t n = count < static_cast<int32_t>(sizeof(chunk)) ? count : static_cast<int32_t>(sizeof(chunk));
        // A failed chunk does not end the loop, so later chunks may still be written although the
        // result is false. A count of 600 goes out as 256, 256 and 88.
        if (!Write(chunk, n))
            ok = false;
        count -= n;
    }
    return ok;
}
