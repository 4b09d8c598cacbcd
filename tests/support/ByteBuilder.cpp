// Byte builders of the tests (ByteBuilder.h).
#include "tests/support/ByteBuilder.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/core/PlatBytes.h"

// Grows byte vectors at their end, patches numbers inside them and reads them back, with the
// multi-byte numbers going through the little-endian helpers of PlatBytes.h. The appending
// functions enlarge the vector themselves, while Put16 and Put32 need the bytes to be there
// already. PatternBytes depends on its arguments alone, so a test can build the same junk again.
void Append(std::vector<uint8_t>& b, const void* data, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    b.insert(b.end(), p, p + n);
}

void Append16(std::vector<uint8_t>& b, int64_t v)
{
    b.resize(b.size() + 2);
    PlatPutLe16(&b[b.size() - 2], static_cast<uint16_t>(v));
}

void Append32(std::vector<uint8_t>& b, int64_t v)
{
    b.resize(b.size() + 4);
    PlatPutLe32(&b[b.size() - 4], static_cast<uint32_t>(v));
}

void AppendFill(std::vector<uint8_t>& b, uint8_t value, size_t n)
{
    b.insert(b.end(), n, value);
}

void AppendText(std::vector<uint8_t>& b, const char* text, size_t size)
{
    const size_t n = std::strlen(text);
    // "AB" with size 4 gives 41 42 00 00; "ABCDE" with size 4 gives 41 42 43 44 and no closing
    // zero.
    for (size_t i = 0; i < size; ++i)
        b.push_back(i < n ? static_cast<uint8_t>(text[i]) : 0);
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

void Put16(std::vector<uint8_t>& b, size_t at, int64_t v)
{
    if (at + 2 > b.size()) {
        ADD_FAILURE() << "Put16 at " << at << " outside " << b.size() << " bytes";
        return;
    }
    PlatPutLe16(&b[at], static_cast<uint16_t>(v));
}

void Put32(std::vector<uint8_t>& b, size_t at, int64_t v)
{
    if (at + 4 > b.size()) {
        ADD_FAILURE() << "Put32 at " << at << " outside " << b.size() << " bytes";
        return;
    }
    PlatPutLe32(&b[at], static_cast<uint32_t>(v));
}

int32_t Get16(const std::vector<uint8_t>& b, size_t at)
{
    // The cast to int16_t carries the sign: bytes FF FF read as -1, not 65535. The caller keeps at
    // + 2 within b.
    return static_cast<int16_t>(PlatGetLe16(&b[at]));
}

int32_t Get32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(PlatGetLe32(&b[at]));
}

std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> r(size);
    // The + 1 lets seed 0 start from 1; a state of 0 would stay 0 through the shifts below and
    // make every byte 0.
    uint32_t x = seed * 2654435761u + 1u;
    for (uint8_t& b : r) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return r;
}
