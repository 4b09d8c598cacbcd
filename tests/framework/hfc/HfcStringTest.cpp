// juce::String from outside bytes: what JUCE's own fromUTF8 overflows on
// comes out as text with U+FFFD, valid text comes out as it went in, and
// the text ends at a NUL as a juce::String does.
#include "framework/hfc/HfcString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(HfcStringTest, BytesBecomeValidText)
{
    struct Case {
        const char* what;
        std::string in;
        std::string out;  // the text's UTF-8
    };
    // clang-format off
    const Case cases[] = {
        {"ASCII",                   "Bank A",                        "Bank A"},
        {"UTF-8",                   "Caf\xC3\xA9 \xF0\x9F\x8E\xB9",  "Caf\xC3\xA9 \xF0\x9F\x8E\xB9"},
        // The bytes JUCE 7.0.5's fromUTF8 writes past its buffer on.
        {"2, F0, letters",          "2\xF0xxxxxxxxxx.tolvane2_all",  "2\xEF\xBF\xBDxxxxxxxxxx.tolvane2_all"},
        {"F0 and a long tail",      "\xF0" + std::string(300, 'q'),  "\xEF\xBF\xBD" + std::string(300, 'q')},
        {"truncated at the end",    "ab\xE2\x82",                    "ab\xEF\xBF\xBD"},
        {"surrogate",               "\xED\xA0\x80",                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"ends at NUL",             "one\0two"s,                     "one"},
        {"NUL first",               "\0two"s,                        ""},
        {"empty",                   "",                              ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const juce::String text = HfcStringFromUtf8(c.in);
        EXPECT_EQ(text.toStdString(), c.out);
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(text.toRawUTF8(), INT32_MAX));
        EXPECT_EQ(HfcStringFromUtf8(c.in.data(), c.in.size()), text);
    }
    EXPECT_EQ(HfcStringFromUtf8("2\xF0xxxxxxxxxx"), juce::String(juce::CharPointer_UTF8("2\xEF\xBF\xBDxxxxxxxxxx")))
        << "the C-string form";
    EXPECT_TRUE(HfcStringFromUtf8(static_cast<const char*>(nullptr)).isEmpty());
    EXPECT_TRUE(HfcStringFromUtf8(nullptr, 3).isEmpty());
    // A text that is not NUL-terminated is read no further than its size.
    const char unterminated[] = {'a', '\xC3'};
    EXPECT_EQ(HfcStringFromUtf8(unterminated, sizeof unterminated).toStdString(), "a\xEF\xBF\xBD");
}

}  // namespace
