#pragma once
// Typed readers. Every multi-byte value is little-endian unless the name
// ends in BigEndian; a short read yields 0. Variants implement the five
// primitives; the typed reads are built on Read.

#include <cstdint>

class CHfcStream {
public:
    virtual ~CHfcStream() = default;
};

class CHfcInputStream : public CHfcStream {
public:
    ~CHfcInputStream() override = default;

    virtual uint64_t GetTotalLength() = 0;
    virtual uint64_t GetPosition() = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    virtual bool IsExhausted() = 0;
    // Reads up to count bytes; a count of 0 or less reads nothing.
    virtual int64_t Read(void* buffer, int32_t count) = 0;

    virtual int32_t ReadByte();  // sign-extended, -128 to 127
    virtual bool ReadBool();     // any nonzero byte
    virtual int32_t ReadShort();
    virtual int32_t ReadShortBigEndian();
    virtual int32_t ReadInt();
    virtual int32_t ReadIntBigEndian();
    virtual float ReadFloat();
    virtual double ReadDouble();
    // Moves on by count, stopping at the end.
    virtual bool SkipBytes(uint64_t count);
};
