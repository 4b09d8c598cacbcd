// MD5: the RFC 1321 suite, block boundaries, the start state and null
// arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/hfc/HfcMd5.h"

namespace {
// Hashes through HfcMd5Calc with a null start state and returns the digest as text. The length is
// passed explicitly, so a zero byte inside the message would count as data.
std::string Hex(const std::string& message)
{
    unsigned char digest[16];
    HfcMd5Calc(reinterpret_cast<const unsigned char*>(message.data()), static_cast<uint32_t>(message.size()), digest,
               nullptr);
    // Sixteen digest bytes print as 32 hex digits, and the last char holds the terminator.
    char text[33];
    HfcMd5ToCString(digest, text, sizeof(text));
    return text;
}
}  // namespace

TEST(Md5Test, Rfc1321Suite)
{
    struct Case {
        const char* message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        // One side is a std::string, so EXPECT_EQ compares the characters. The check on text below
        // has a char pointer and a char array, which need EXPECT_STREQ.
        EXPECT_EQ(c.digest, Hex(c.message)) << '"' << c.message << '"';
        unsigned char digest[16];
        char text[33];
        // This entry takes no length, so the message ends at its terminator. Both entries must
        // agree on each row.
        HfcMd5CalcFromCString(c.message, digest, nullptr);
        HfcMd5ToCString(digest, text, sizeof(text));
        EXPECT_STREQ(c.digest, text);
    }
}

TEST(Md5Test, BlockBoundaries)
{
    // 55 bytes pad into one block, 56 need two; 63, 64 and 65 cross the next.
    struct Case {
        // Padding adds one marker byte and an eight-byte length: 55 + 9 = 64 fills exactly one
        // block, while 56 + 9 = 65 spills into a second.
        size_t length;
        const char* digest;
    };
    // clang-format off
    const Case cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {57, "652b906d60af96844ebd21b674f35e93"},
        {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
        {128, "e510683b3f5ffe4093d021808bc6ff70"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.digest, Hex(std::string(c.length, 'a'))) << c.length;
}

TEST(Md5Test, StartStateAndNulls)
{
    // The standard state passed explicitly gives the standard digest.
    const unsigned char standard[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                        0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
    unsigned char digest[16];
    char text[33];
    // The state is read as little-endian words: 01 23 45 67 is 0x67452301, the first start word of
    // the standard.
    HfcMd5CalcFromCString("abc", digest, standard);
    HfcMd5ToCString(digest, text, sizeof(text));
    EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", text);
    const unsigned char other[16] = {};
    HfcMd5CalcFromCString("abc", digest, other);
    HfcMd5ToCString(digest, text, sizeof(text));
    // Only inequality is checked. An equal digest would mean that the start state argument had
    // been ignored.
    EXPECT_STRNE("900150983cd24fb0d6963f7d28e17f72", text);

    // The length of 10 must not be trusted when the pointer is null; the result matches the first
    // row of the suite.
    HfcMd5Calc(nullptr, 10, digest, nullptr);  // no data: the empty message
    HfcMd5ToCString(digest, text, sizeof(text));
    EXPECT_STREQ("d41d8cd98f00b204e9800998ecf8427e", text);

    // Nine chars hold eight digits and the terminator, so the text stays a valid string even when
    // it is cut.
    char small[9];
    HfcMd5ToCString(digest, small, sizeof(small));  // cut to the buffer
    EXPECT_STREQ("d41d8cd9", small);

    // 352 bytes are five full blocks plus 32, and 32 + 9 bytes of padding fit in a sixth. No
    // digest value is pinned here, just the length of its text.
    const std::vector<unsigned char> record(352, 0);
    HfcMd5Calc(record.data(), 352, digest, nullptr);
    HfcMd5ToCString(digest, text, sizeof(text));
    EXPECT_EQ(32u, std::string(text).size());
}
