#pragma once
// Typed writers. Every multi-byte value is little-endian unless the name
// ends in BigEndian. Each typed write makes one Write and returns its result.

#include <cstdint>

#include "framework/hfc/CHfcInputStream.h"

class CHfcOutputStream : public CHfcStream {
public:
    ~CHfcOutputStream() override = default;

    virtual uint64_t GetTotalLength() = 0;
    virtual uint64_t GetPosition() = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    // True when every byte was written; a negative count is refused.
    virtual bool Write(const void* data, int32_t count) = 0;

    virtual bool WriteByte(uint8_t value);
    virtual bool WriteBool(bool value);  // 0xFF or 0x00
    virtual bool WriteShort(int16_t value);
    virtual bool WriteShortBigEndian(int16_t value);
    virtual bool WriteInt(int32_t value);
    virtual bool WriteIntBigEndian(int32_t value);
    virtual bool WriteFloat(float value);
    virtual bool WriteDouble(double value);
    // Writes value count times; ignores failures (callers that must know
    // use FillBytesChecked).
    virtual void FillBytes(uint8_t value, int32_t count);
    bool FillBytesChecked(uint8_t value, int32_t count);
};
