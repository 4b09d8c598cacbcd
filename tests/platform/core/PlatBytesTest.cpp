// Four-character codes and little-endian words: the byte order every file,
// drag payload, command and checksum of ours is read and written in.
#include "platform/core/PlatBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

static_assert(PlatFourCC("quit") == 0x71756974u, "usable where a constant is needed");

TEST(PlatBytes, FourCharacterCodesPutTheFirstCharacterHighest)
{
    struct Case {
        char text[5];
        uint32_t code;
    };
    const Case cases[] = {
        {"quit", 0x71756974u}, {"883A", 0x38383341u},       {"    ", 0x20202020u},
        {"ok  ", 0x6F6B2020u}, {"\xFF\x80z!", 0xFF807A21u},  // bytes above 0x7F are not sign-extended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlatFourCC(c.text), c.code);
    }
}

TEST(PlatBytes, WordsAreReadAndWrittenLowByteFirstAndTouchNothingBeside)
{
    struct Case {
        const char* name;
        size_t size;       // 2 or 4
        uint8_t bytes[4];  // the word's own bytes
        uint32_t value;
        int32_t asSigned;  // the caller's cast to the signed word
    };
    const Case cases[] = {
        {"16: zero", 2, {0x00, 0x00}, 0x0000u, 0},
        {"16: low byte first", 2, {0x34, 0x12}, 0x1234u, 0x1234},
        {"16: top bit", 2, {0x00, 0x80}, 0x8000u, -32768},
        {"16: all ones", 2, {0xFF, 0xFF}, 0xFFFFu, -1},
        {"32: zero", 4, {0x00, 0x00, 0x00, 0x00}, 0x00000000u, 0},
        {"32: low byte first", 4, {0x78, 0x56, 0x34, 0x12}, 0x12345678u, 0x12345678},
        {"32: top bit", 4, {0x00, 0x00, 0x00, 0x80}, 0x80000000u, INT32_MIN},
        {"32: all ones", 4, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The word between guard bytes.
        uint8_t stored[6];
        std::memset(stored, 0xA5, sizeof stored);
        std::memcpy(stored + 1, c.bytes, c.size);
        uint8_t written[6];
        std::memset(written, 0xA5, sizeof written);
        if (c.size == 2) {
            EXPECT_EQ(PlatGetLe16(stored + 1), c.value);
            EXPECT_EQ(static_cast<int16_t>(PlatGetLe16(stored + 1)), c.asSigned);
            PlatPutLe16(written + 1, static_cast<uint16_t>(c.value));
        } else {
            EXPECT_EQ(PlatGetLe32(stored + 1), c.value);
            EXPECT_EQ(static_cast<int32_t>(PlatGetLe32(stored + 1)), c.asSigned);
            PlatPutLe32(written + 1, c.value);
        }
        EXPECT_EQ(std::memcmp(written, stored, sizeof stored), 0);
    }
}
