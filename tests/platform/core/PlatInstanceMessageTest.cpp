// The hand-over message between two starts of the editor: what is encoded
// decodes to the same items in as many messages as the limits need, items
// that cannot travel are counted, every beginning of a message waits for
// more, and hand-built messages that break a rule are refused before
// anything is read or reserved; the running editor's answer says how many
// of a message's items it kept.
#include "platform/core/PlatInstanceMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

std::string Word(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    return out;
}

// A message from its parts: body as given, its size in the header.
std::string Built(const std::string& body, uint32_t version = kPlatHandOverVersion, const char* magic = "TL2H")
{
    return std::string(magic, 4) + Word(version) + Word(static_cast<uint32_t>(body.size())) + body;
}

std::string Item(const std::string& bytes)
{
    return Word(static_cast<uint32_t>(bytes.size())) + bytes;
}

Strings DecodedAll(const Strings& messages)
{
    Strings all;
    for (const std::string& m : messages) {
        Strings items;
        size_t used = 0;
        EXPECT_EQ(PlatHandOverDecode(m.data(), m.size(), &items, &used), PlatHandOverParse::kComplete);
        EXPECT_EQ(used, m.size());
        all.insert(all.end(), items.begin(), items.end());
    }
    return all;
}

}  // namespace

TEST(PlatInstanceMessageTest, EncodedItemsDecodeInOrderWithinTheLimits)
{
    const std::string longPath = "/" + std::string(kPlatHandOverMaxItemSize - 1, 'p');
    Strings many;
    for (size_t i = 0; i < kPlatHandOverMaxItems + 1; ++i)
        many.push_back("/srv/Lib " + std::to_string(i) + ".tolvane2_all");
    // Five items of the largest size fill more than one body.
    const Strings large(5, longPath);
    struct Case {
        const char* what;
        Strings items;
        Strings travel;
        size_t messages;
        size_t skipped;
    };
    const Case cases[] = {
        {"none: come forward", {}, {}, 1, 0},
        {"one", {"/srv/a.tolvane2_all"}, {"/srv/a.tolvane2_all"}, 1, 0},
        {"bytes as they are",
         {"/srv/Caf\xC3\xA9 \xE9\n.tolvane2_all", "file:///x%20y"},
         {"/srv/Caf\xC3\xA9 \xE9\n.tolvane2_all", "file:///x%20y"},
         1,
         0},
        {"more items than one message holds", many, many, 2, 0},
        {"more bytes than one message holds", large, large, 2, 0},
        {"the largest item travels", {longPath}, {longPath}, 1, 0},
        {"what cannot travel is counted",
         {"", "/a", std::string("/b\0c", 4), longPath + "x", "/d"},
         {"/a", "/d"},
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t skipped = 99;
        const Strings messages = PlatHandOverEncode(c.items, &skipped);
        EXPECT_EQ(messages.size(), c.messages);
        EXPECT_EQ(skipped, c.skipped);
        for (const std::string& m : messages)
            EXPECT_LE(m.size(), kPlatHandOverHeaderSize + kPlatHandOverMaxBodySize);
        EXPECT_EQ(DecodedAll(messages), c.travel);
    }
}

TEST(PlatInstanceMessageTest, EveryBeginningOfAMessageWaitsForMore)
{
    const std::string message = PlatHandOverEncode({"/srv/a.tolvane2_all", "/srv/b"})[0];
    for (size_t size = 0; size < message.size(); ++size) {
        SCOPED_TRACE(size);
        Strings items;
        EXPECT_EQ(PlatHandOverDecode(message.data(), size, &items, nullptr), PlatHandOverParse::kNeedMore);
        EXPECT_TRUE(items.empty());
    }
    // What follows a whole message is the caller's to judge.
    const std::string twice = message + message;
    size_t used = 0;
    EXPECT_EQ(PlatHandOverDecode(twice.data(), twice.size(), nullptr, &used), PlatHandOverParse::kComplete);
    EXPECT_EQ(used, message.size());
}

TEST(PlatInstanceMessageTest, BrokenMessagesAreRefused)
{
    const std::string one = Item("/srv/a");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"another magic", Built(Word(1) + one, kPlatHandOverVersion, "TL2X")},
        {"another magic, seen early", std::string("TLX")},
        {"another version", Built(Word(1) + one, kPlatHandOverVersion + 1)},
        {"another version, before the body", Built("", 0).substr(0, 8)},
        {"a body too small for its count", Built("abc")},
        {"a body beyond the limit, refused from the header",
         std::string("TL2H") + Word(kPlatHandOverVersion) + Word(kPlatHandOverMaxBodySize + 1)},
        {"a body of 4 GiB", std::string("TL2H") + Word(kPlatHandOverVersion) + Word(0xFFFFFFFFu)},
        {"too many items, refused from the count",
         std::string("TL2H") + Word(kPlatHandOverVersion) + Word(1000) + Word(kPlatHandOverMaxItems + 1)},
        {"an empty item", Built(Word(1) + Word(0))},
        {"an item beyond the limit", Built(Word(1) + Word(kPlatHandOverMaxItemSize + 1) + "x")},
        {"an item beyond the body", Built(Word(1) + Word(100) + "/srv/a")},
        {"an item size cut off", Built(Word(2) + one + std::string("\x01\x00", 2))},
        {"fewer items than counted", Built(Word(2) + one)},
        {"more bytes than the items", Built(Word(1) + one + "zz")},
        {"a NUL in an item", Built(Word(1) + Item(std::string("/a\0b", 4)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strings items{"before"};
        EXPECT_EQ(PlatHandOverDecode(c.bytes.data(), c.bytes.size(), &items, nullptr), PlatHandOverParse::kMalformed);
        EXPECT_EQ(items, Strings{"before"});
    }
    // And what is well formed by hand is taken.
    const std::string good = Built(Word(2) + one + Item("file:///b"));
    Strings items;
    EXPECT_EQ(PlatHandOverDecode(good.data(), good.size(), &items, nullptr), PlatHandOverParse::kComplete);
    EXPECT_EQ(items, (Strings{"/srv/a", "file:///b"}));
}

TEST(PlatInstanceMessageTest, TheAnswerSaysHowManyItemsWereKept)
{
    struct Case {
        const char* what;
        std::string bytes;  // as encoded, or by hand
        size_t items;       // in the message answered
        PlatHandOverParse parse;
        size_t kept;
        bool busy;
    };
    const Case cases[] = {
        {"all kept", PlatHandOverEncodeAnswer(3, 3), 3, PlatHandOverParse::kComplete, 3, false},
        {"a come-forward kept", PlatHandOverEncodeAnswer(0, 0), 0, PlatHandOverParse::kComplete, 0, false},
        {"the first kept", PlatHandOverEncodeAnswer(56, 64), 64, PlatHandOverParse::kComplete, 56, true},
        {"none kept", PlatHandOverEncodeAnswer(0, 64), 64, PlatHandOverParse::kComplete, 0, true},
        {"a connection turned away", PlatHandOverBusyAnswer(), 0, PlatHandOverParse::kComplete, 0, true},
        // An editor of the first version answers 'K' to what it decoded.
        {"the first version's answer", "K", 5, PlatHandOverParse::kComplete, 5, false},
        {"nothing yet", "", 5, PlatHandOverParse::kNeedMore, 0, false},
        {"a count cut short", PlatHandOverEncodeAnswer(2, 5).substr(0, 4), 5, PlatHandOverParse::kNeedMore, 0, false},
        {"partly, but none", "P" + Word(0), 5, PlatHandOverParse::kMalformed, 0, false},
        {"partly, but all", "P" + Word(5), 5, PlatHandOverParse::kMalformed, 0, false},
        {"more kept than sent", "P" + Word(0xFFFFFFFFu), 5, PlatHandOverParse::kMalformed, 0, false},
        {"no answer of ours", "HTTP/1.0 200", 5, PlatHandOverParse::kMalformed, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatHandOverAnswer answer;
        answer.kept = 99;
        ASSERT_EQ(PlatHandOverDecodeAnswer(c.bytes.data(), c.bytes.size(), c.items, &answer), c.parse);
        if (c.parse != PlatHandOverParse::kComplete) {
            EXPECT_EQ(answer.kept, 99u) << "set though not complete";
            continue;
        }
        EXPECT_EQ(answer.kept, c.kept);
        EXPECT_EQ(answer.busy, c.busy);
    }
    // A start of the first version reads one byte and takes 'K' only:
    // it still hears "all kept" as taken, and anything less as refused.
    EXPECT_EQ(PlatHandOverEncodeAnswer(3, 3), "K");
    EXPECT_NE(PlatHandOverEncodeAnswer(2, 3)[0], 'K');
}
