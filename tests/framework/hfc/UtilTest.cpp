// The framework's small utilities: fixed-width strings, geometry, numbers,
// strings, the clock and local time, and the memory wrappers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/hfc/HfcUtility.h"

// Calls the free functions of HfcUtility.h with fixed inputs, often from a table, and compares the
// results. The tests share no state and can run in any order. Buffers for the fixed-width strings
// are filled with 'x' first, so that a write beyond the promised length shows up in the next byte.
TEST(UtilTest, ExtractString)
{
    struct Case {
        const char* field;  // n bytes, not terminated
        int32_t n;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"ABC     ", 8, "ABC"},
        {"        ", 8, ""},
        {"INITPROG", 8, "INITPROG"},
        {"A B     ", 8, "A B"},
        {"AB\0XY   ", 8, "AB"},  // stops at the zero byte
        {" LEAD   ", 8, " LEAD"},
        {"ABCDEFGHIJ", 8, "ABCDEFGH"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char dst[16];
        std::memset(dst, 'x', sizeof(dst));
        // Trailing spaces are dropped, while leading and inner ones stay. The destination needs n
        // + 1 bytes, because a full field such as INITPROG still gets a terminator.
        ExtractString(dst, c.field, c.n);
        EXPECT_STREQ(c.expected, dst) << c.field;
        EXPECT_EQ('\0', dst[c.n]);
        EXPECT_EQ('x', dst[c.n + 1]);  // n + 1 bytes and no more

        char inPlace[16];
        std::memset(inPlace, 'x', sizeof(inPlace));
        std::memcpy(inPlace, c.field, static_cast<size_t>(c.n));
        // This form works on one buffer, which must have room for the terminator behind the field.
        ExtractString(inPlace, c.n);
        EXPECT_STREQ(c.expected, inPlace) << c.field;
        EXPECT_EQ('x', inPlace[c.n + 1]);
    }
    char dst[9];
    ExtractString(dst, nullptr, 8);
    EXPECT_STREQ("", dst);
}

TEST(UtilTest, FillSpaceString)
{
    char dst[10];
    std::memset(dst, 'x', sizeof(dst));
    FillSpaceString(dst, "AB", 8);
    EXPECT_EQ(0, std::memcmp(dst, "AB      xx", 10));  // no terminator written
    FillSpaceString(dst, "ABCDEFGHIJK", 8);
    EXPECT_EQ(0, std::memcmp(dst, "ABCDEFGHxx", 10));
    // Just three bytes become spaces; the rest of the earlier text stays.
    FillSpaceString(dst, "", 3);
    EXPECT_EQ(0, std::memcmp(dst, "   DEFGHxx", 10));
}

TEST(UtilTest, Geometry)
{
    const tagHfcRect a = {0, 0, 10, 10};
    const tagHfcRect b = {5, 5, 20, 8};
    tagHfcRect u;
    HfcUnionRect(&u, &a, &b);
    EXPECT_EQ(0, u.left);
    EXPECT_EQ(0, u.top);
    EXPECT_EQ(20, u.right);
    EXPECT_EQ(10, u.bottom);
    const tagHfcRect empty = {30, 30, 30, 30};  // not treated specially
    HfcUnionRect(&u, &a, &empty);
    // The union takes the outermost edges, so even a rectangle without area stretches the result
    // to 30.
    EXPECT_EQ(30, u.right);
    tagHfcRect alias = a;
    // The result may be one of the inputs.
    HfcUnionRect(&alias, &alias, &b);
    EXPECT_EQ(20, alias.right);
    EXPECT_EQ(20, HfcGetRectWidth(&b) + 5);
    EXPECT_EQ(3, HfcGetRectHeight(&b));

    tagHfcPoint p, q;
    HfcSetPoint(&p, 3, 4);
    HfcSetPoint(&q, 10, 10);
    // The second point is the one changed: (10, 10) plus (3, 4). Two subtractions then lead from
    // (13, 14) to (7, 6).
    HfcAddPoint(&p, &q);
    EXPECT_EQ(13, q.x);
    EXPECT_EQ(14, q.y);
    HfcSubPoint(&p, &q);
    HfcSubPoint(&p, &q);
    EXPECT_EQ(7, q.x);
    EXPECT_EQ(6, q.y);
    EXPECT_FALSE(HfcEqualPoint(&p, &q));
    HfcSetPoint(&q, 3, 4);
    EXPECT_TRUE(HfcEqualPoint(&p, &q));

    // The fields run top, left, bottom, right, so the first two numbers change places in the
    // conversion. Points likewise put the vertical value first.
    const tagMacRect mac = {-5, 7, 100, 200};
    const tagHfcRect r = MacRect2HfcRect(mac);
    EXPECT_EQ(7, r.left);
    EXPECT_EQ(-5, r.top);
    EXPECT_EQ(200, r.right);
    EXPECT_EQ(100, r.bottom);
    const tagMacRect back = HfcRect2MacRect(r);
    EXPECT_EQ(0, std::memcmp(&mac, &back, sizeof(mac)));
    const tagMacPoint mp = {-2, 9};
    const tagHfcPoint hp = MacPoint2HfcPoint(mp);
    EXPECT_EQ(9, hp.x);
    EXPECT_EQ(-2, hp.y);

    tagHfcRect desk;
    GetDesktopRect(&desk);
    EXPECT_GT(HfcGetRectWidth(&desk), 0);
}

TEST(UtilTest, Numbers)
{
    struct Case {
        int32_t v, lo, hi, expected;
    };
    const Case cases[] = {{15, 0, 10, 10}, {-1, 0, 10, 0}, {5, 0, 10, 5}, {0, 0, 0, 0}, {INT32_MIN, -3, 3, -3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ClipInt(c.v, c.lo, c.hi));
    EXPECT_EQ(3, MaxInt(3, -4));
    EXPECT_EQ(-4, MinInt(3, -4));
    EXPECT_TRUE(IncludeInt(10, 0, 10));
    EXPECT_FALSE(IncludeInt(11, 0, 10));
    EXPECT_EQ(0x78563412u, HfcSwap32(0x12345678u));
    struct Dump {
        int32_t n, size;
    };
    // Every started group of seven bytes costs one extra byte: 352 bytes make 51 groups, giving
    // 403, and 8 bytes make two, giving 10.
    const Dump dumps[] = {{352, 403}, {164, 188}, {7, 8}, {8, 10}, {0, 0}};
    for (const Dump& d : dumps)
        EXPECT_EQ(d.size, CalcDumpMessageSize(d.n)) << d.n;
}

TEST(UtilTest, Strings)
{
    EXPECT_EQ(0, StrCompareNCS("Saw", "sAW", 3));
    EXPECT_LT(StrCompareNCS("abc", "abd", 3), 0);
    EXPECT_EQ(0, StrCompareNCS("abcX", "ABCY", 3));
    struct Note {
        int32_t note;
        const char* text;
    };
    // The octave is the note divided by 12, rounded down, minus 1. Note -1 needs that rounding: it
    // belongs to octave -2, and cutting towards zero would give -1.
    const Note notes[] = {{60, "C4"}, {0, "C-1"}, {127, "G9"}, {61, "C#4"}, {-1, "B-2"}};
    for (const Note& n : notes) {
        char buf[8];
        NoteNumberToStr(n.note, buf, sizeof(buf));
        EXPECT_STREQ(n.text, buf);
    }
    char tiny[3];
    // Three bytes hold two characters and the terminator, so the octave is cut off.
    NoteNumberToStr(61, tiny, sizeof(tiny));
    EXPECT_STREQ("C#", tiny);
}

TEST(UtilTest, ClockIsMillisecondsAndLocalTimeInRange)
{
    // Intervals are differences modulo 2^32; consecutive readings never go back.
    const uint32_t a = HfcGetSystemTimeMs();
    const uint32_t b = HfcGetSystemTimeMs();
    // Unsigned subtraction stays right even if the counter wraps between the two readings.
    EXPECT_LT(b - a, 1000u);
    int32_t h = -1, m = -1, s = -1;
    GetSystemLocalTime(&h, &m, &s);
    EXPECT_TRUE(IncludeInt(h, 0, 23));
    EXPECT_TRUE(IncludeInt(m, 0, 59));
    // Sixty is allowed for a leap second.
    EXPECT_TRUE(IncludeInt(s, 0, 60));
    // Only the lowest three bits may be set.
    EXPECT_EQ(0, GetKeyModifiers() & ~7);
    ProcessMessage();  // no event loop: returns at once
    HfcDebugPrintf("%s %d", "nothing", 1);
}

TEST(UtilTest, Memory)
{
    void* p = HfcMemAlloc(16);
    ASSERT_NE(nullptr, p);
    std::memset(p, 1, 16);
    // The block may move, so the returned pointer replaces the old one; byte 15 is the last that
    // must survive.
    p = HfcMemRealloc(p, 64);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, static_cast<unsigned char*>(p)[15]);
    HfcMemFree(p);
}
