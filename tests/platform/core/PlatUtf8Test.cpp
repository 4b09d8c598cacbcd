// The UTF-8 check and repair of outside bytes: each kind of ill-formed
// sequence becomes U+FFFD per maximal subpart, valid text stays as it is,
// and a cut never leaves half a character.
#include "platform/core/PlatUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// "\xEF\xBF\xBD", U+FFFD.
const std::string R = kPlatUtf8Replacement;

// Writes each byte as two digits and a space, so "\xC3\xA9" becomes "C3 A9 " and a failed
// comparison shows bytes that a terminal could not print.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : bytes) {
        // Where char is signed, a byte from 0x80 up is negative and its shift would give a
        // negative index into the digits; as unsigned char both halves stay within 0 to 15.
        const auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

// A maximal subpart is the longest start of a sequence that could still have become a character,
// and it costs one replacement. E2 82 cut short is such a start, so two bytes give one U+FFFD. ED
// A0 80 is a surrogate: A0 may not follow ED, so ED stands alone, and A0 and 80 are then stray
// continuations, which makes three. The byte that breaks a sequence is looked at afresh: in E2 C3
// A9 the C3 begins a good character and is kept.
TEST(PlatUtf8Test, RepairReplacesEachMaximalInvalidSubpart)
{
    struct Case {
        const char* what;
        // Built with the s suffix where a NUL is inside, since a plain literal would end there:
        // "a\0b"s is three bytes. Some literals in the table are split because a hex escape takes
        // every hex digit after it; "\xAF" directly followed by an a would be read as one escape.
        std::string in;
        std::string out;
    };
    // clang-format off
    const Case cases[] = {
        {"empty",                       "",                              ""},
        {"ASCII",                       "Bank A.tolvane2_all",           "Bank A.tolvane2_all"},
        {"two bytes",                   "Caf\xC3\xA9",                   "Caf\xC3\xA9"},
        {"three bytes",                 "\xE2\x82\xAC 5",                "\xE2\x82\xAC 5"},
        {"four bytes",                  "\xF0\x9F\x8E\xB9",              "\xF0\x9F\x8E\xB9"},
        {"edges of each length",        "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                                        "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                                        "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                                        "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"embedded NUL is a character", "a\0b"s,                         "a\0b"s},
        {"2, F0, letters",              "2\xF0xxxxxxxxxx.tolvane2_all",  "2" + R + "xxxxxxxxxx.tolvane2_all"},
        {"overlong two bytes",          "\xC0\xAF" "a",                  R + R + "a"},
        {"overlong C1",                 "\xC1\xBF",                      R + R},
        {"overlong three bytes",        "\xE0\x80\xAF",                  R + R + R},
        {"overlong four bytes",         "\xF0\x80\x80\xAF",              R + R + R + R},
        {"surrogate, high",             "\xED\xA0\x80",                  R + R + R},
        {"surrogate, low",              "\xED\xBF\xBF" "z",              R + R + R + "z"},
        {"above U+10FFFF",              "\xF4\x90\x80\x80",              R + R + R + R},
        {"lead F5",                     "\xF5\x80\x80\x80",              R + R + R + R},
        {"FE and FF",                   "\xFE\xFF",                      R + R},
        {"truncated at the end, 2",     "a\xC3",                         "a" + R},
        {"truncated at the end, 3",     "a\xE2\x82",                     "a" + R},
        {"truncated at the end, 4",     "a\xF0\x9F\x8E",                 "a" + R},
        {"truncated by ASCII",          "\xE2\x82" "a",                  R + "a"},
        {"truncated by a lead",         "\xE2\xC3\xA9",                  R + "\xC3\xA9"},
        {"truncated by a bad second",   "\xF0\x9F\xC0",                  R + R},
        {"lone continuation",           "\x80",                          R},
        {"continuations in a row",      "a\xBF\xBF" "b",                 "a" + R + R + "b"},
        {"Latin-1 text",                "\xE9t\xE9",                     R + "t" + R},
        {"bad then good four",          "\xF0\xF0\x9F\x8E\xB9",          R + "\xF0\x9F\x8E\xB9"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string repaired = PlatRepairUtf8(c.in);
        EXPECT_EQ(Hex(repaired), Hex(c.out));
        // The check and the repair must agree: a text is valid exactly when its repair changes
        // nothing, so the table needs no column of its own for validity.
        EXPECT_EQ(PlatIsValidUtf8(c.in), c.in == c.out);
        EXPECT_TRUE(PlatIsValidUtf8(repaired));
        // U+FFFD is itself well-formed, so repaired text passes through a second time unchanged.
        EXPECT_EQ(PlatRepairUtf8(repaired), repaired) << "a repair repairs nothing more";
    }
    // A null pointer is never read: the repair gives an empty string even for a length of 4, and
    // the check accepts null with length 0 but refuses it with any bytes claimed.
    EXPECT_EQ(PlatRepairUtf8(nullptr, 4), "");
    EXPECT_TRUE(PlatIsValidUtf8(nullptr, 0));
    EXPECT_FALSE(PlatIsValidUtf8(nullptr, 1));
}

// The result is the largest length within the limit that ends between two units, where a unit is a
// whole character or one ill-formed subpart, as the repair counts them. In a F0 9F z the pair F0
// 9F is one unit, so a limit of 2 falls inside it and gives 1. In a F0 x y z the F0 is a unit
// alone, and the same limit gives 2.
TEST(PlatUtf8Test, CutNeverLeavesHalfACharacter)
{
    struct Case {
        const char* what;
        std::string text;
        size_t limit;
        size_t length;
    };
    // Its characters end at bytes 1, 3, 6 and 10. A limit of 9 or 7 falls inside the last one and
    // goes back to 6; a limit of 5 goes back to 3, and 2 to 1.
    const char* const kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9";
    // clang-format off
    const Case cases[] = {
        {"short enough",           "ab",                 5, 2},
        {"exactly",                "abc",                3, 3},
        {"ASCII",                  "abcdef",             4, 4},
        {"before two bytes",       "h\xC3\xA9llo",       2, 1},
        {"after two bytes",        "h\xC3\xA9llo",       3, 3},
        {"inside four bytes",      "\xF0\x9F\x8E\xB9",   3, 0},
        {"a bad byte is one",      "a\xF0xyz",           2, 2},
        {"a bad subpart is whole", "a\xF0\x9F" "z",      2, 1},
        {"nothing",                "abc",                0, 0},
        // "a", e-acute (2 bytes), a euro sign (3), a piano keyboard (4).
        {"mixed, all",             kMixed,              100, 10},
        {"mixed, exactly",         kMixed,              10, 10},
        {"mixed, in the keyboard", kMixed,              9, 6},
        {"mixed, keyboard's start", kMixed,             7, 6},
        {"mixed, before it",       kMixed,              6, 6},
        {"mixed, in the euro",     kMixed,              5, 3},
        {"mixed, in the e-acute",  kMixed,              2, 1},
        {"lone continuations",     "\x80\x80\x80",      2, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlatUtf8CutLength(c.text.data(), c.text.size(), c.limit), c.length);
    }
    // With no text the length is 0, whatever size and limit are given with it.
    EXPECT_EQ(PlatUtf8CutLength(nullptr, 3, 2), 0u);
}

// A name shown in one line of a box or a log: no line of its own, no
// command for a terminal, whatever bytes it was.
TEST(PlatUtf8Test, OneLineTextKeepsEveryCharacterToItsLine)
{
    // Three rules meet in the table. A run of line breaks and tabs becomes one space, so the four
    // bytes of "\r\n\t\n" leave a single gap. Other control characters become U+FFFD, one for
    // each: ESC is replaced while the "[2J" after it stays as harmless letters. Bytes that are not
    // UTF-8 are replaced as in the repair.
    struct Case {
        const char* what;
        std::string in;
        // C1 controls are two bytes in UTF-8, C2 80 to C2 9F, and each pair gives one U+FFFD. C2
        // 85 is among them and does not count as a line break here; C2 A0, just past the range, is
        // kept.
        std::string out;
    };
    // clang-format off
    const Case cases[] = {
        {"plain",                    "Bank A.tolvane2_all",          "Bank A.tolvane2_all"},
        {"letters beyond ASCII",     "Caf\xC3\xA9 \xE2\x82\xAC",      "Caf\xC3\xA9 \xE2\x82\xAC"},
        {"a line break",             "a\nb",                         "a b"},
        {"breaks and tabs, one gap", "a\r\n\t\nb",                    "a b"},
        {"an escape to a terminal",  "x\x1B[2Jy",                    "x" + R + "[2Jy"},
        {"DEL and a bell",           "\x7F\x07",                     R + R},
        {"C1 controls",              "\xC2\x9B" "1m\xC2\x85",          R + "1m" + R},
        {"after C1, ordinary",       "\xC2\xA0\xC2\xBF",               "\xC2\xA0\xC2\xBF"},
        {"NUL",                      "a\0b"s,                        "a" + R + "b"},
        {"not UTF-8",                "2\xF0xx",                      "2" + R + "xx"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as hex, so that a control character left in by mistake is shown and not acted
        // on by the terminal.
        EXPECT_EQ(Hex(PlatOneLineText(c.in)), Hex(c.out));
    }
}

}  // namespace
