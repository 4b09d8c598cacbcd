// The hand-over message between two starts of the editor: what is encoded
// decodes to the same items in as many messages as the limits need, each
// saying where its items stand among the start's files, items that cannot
// travel are counted, every beginning of a message waits for more, and
// hand-built messages that break a rule are refused before anything is read
// or reserved; the earlier versions are still taken; the running editor's
// answer says how many of a message's items it kept, or, after saying it is
// deciding whether it ends, that it is ending.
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
std::string Built(const std::string& body, uint32_t version = kPlatHandOverFirstVersion, const char* magic = "TL2H")
{
    return std::string(magic, 4) + Word(version) + Word(static_cast<uint32_t>(body.size())) + body;
}

// A message of the later version: where its items stand, then the count
// and the items as given.
std::string Later(uint32_t first, uint32_t inAll, const std::string& countAndItems)
{
    return Built(Word(first) + Word(inAll) + countAndItems, kPlatHandOverVersion);
}

std::string Item(const std::string& bytes)
{
    return Word(static_cast<uint32_t>(bytes.size())) + bytes;
}

// The items of the messages, each of which must say where its items stand
// among the inAll files.
Strings DecodedAll(const Strings& messages, uint32_t version, size_t inAll)
{
    Strings all;
    for (const std::string& m : messages) {
        PlatHandOverMessage message;
        size_t used = 0;
        EXPECT_EQ(PlatHandOverDecodeMessage(m.data(), m.size(), &message, &used), PlatHandOverParse::kComplete);
        EXPECT_EQ(used, m.size());
        EXPECT_EQ(message.version, version);
        if (version == kPlatHandOverFirstVersion) {
            EXPECT_EQ(message.first, 0u);
            EXPECT_EQ(message.inAll, message.items.size());
        } else {
            EXPECT_EQ(message.first, all.size());
            EXPECT_EQ(message.inAll, inAll);
        }
        EXPECT_EQ(PlatHandOverEncodeMessage(message), m) << "encoded again otherwise";
        all.insert(all.end(), message.items.begin(), message.items.end());
    }
    return all;
}

const uint32_t kVersions[] = {kPlatHandOverVersion, kPlatHandOverSecondVersion, kPlatHandOverFirstVersion};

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
    for (const uint32_t version : kVersions) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", version " + std::to_string(version));
            size_t skipped = 99;
            const Strings messages = PlatHandOverEncode(c.items, &skipped, version);
            EXPECT_EQ(messages.size(), c.messages);
            EXPECT_EQ(skipped, c.skipped);
            for (const std::string& m : messages)
                EXPECT_LE(m.size(), kPlatHandOverHeaderSize + kPlatHandOverMaxBodySize);
            EXPECT_EQ(DecodedAll(messages, version, c.travel.size()), c.travel);
        }
    }
}

TEST(PlatInstanceMessageTest, EveryBeginningOfAMessageWaitsForMore)
{
    for (const uint32_t version : kVersions) {
        SCOPED_TRACE(version);
        const std::string message = PlatHandOverEncode({"/srv/a.tolvane2_all", "/srv/b"}, nullptr, version)[0];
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
        {"a version to come", Built(Word(1) + one, kPlatHandOverVersion + 1)},
        {"version 0, before the body", Built("", 0).substr(0, 8)},
        {"a body too small for its count", Built("abc")},
        {"a body beyond the limit, refused from the header",
         std::string("TL2H") + Word(kPlatHandOverVersion) + Word(kPlatHandOverMaxBodySize + 1)},
        {"a body of 4 GiB", std::string("TL2H") + Word(kPlatHandOverVersion) + Word(0xFFFFFFFFu)},
        {"too many items, refused from the count",
         std::string("TL2H") + Word(kPlatHandOverFirstVersion) + Word(1000) + Word(kPlatHandOverMaxItems + 1)},
        {"an empty item", Built(Word(1) + Word(0))},
        {"an item beyond the limit", Built(Word(1) + Word(kPlatHandOverMaxItemSize + 1) + "x")},
        {"an item beyond the body", Built(Word(1) + Word(100) + "/srv/a")},
        {"an item size cut off", Built(Word(2) + one + std::string("\x01\x00", 2))},
        {"fewer items than counted", Built(Word(2) + one)},
        {"more bytes than the items", Built(Word(1) + one + "zz")},
        {"a NUL in an item", Built(Word(1) + Item(std::string("/a\0b", 4)))},
        // The later version's numbers must agree with its items.
        {"the first version's body in the later one", Built(Word(1) + one, kPlatHandOverVersion)},
        {"a later body too small for its numbers", Later(0, 1, "").substr(0, 20)},
        {"the first item beyond the files in all, refused from the numbers",
         std::string("TL2H") + Word(kPlatHandOverVersion) + Word(1000) + Word(5) + Word(4)},
        {"more items than the files in all leave, refused from the count",
         std::string("TL2H") + Word(kPlatHandOverVersion) + Word(1000) + Word(3) + Word(4) + Word(2)},
        {"a whole message whose first item lies beyond the files in all", Later(0xFFFFFFFFu, 0, Word(1) + one)},
        {"too many items in the later version", std::string("TL2H") + Word(kPlatHandOverVersion) + Word(1000) +
                                                    Word(0) + Word(1000) + Word(kPlatHandOverMaxItems + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strings items{"before"};
        EXPECT_EQ(PlatHandOverDecode(c.bytes.data(), c.bytes.size(), &items, nullptr), PlatHandOverParse::kMalformed);
        EXPECT_EQ(items, Strings{"before"});
    }
    // And what is well formed by hand is taken, in either version.
    struct Good {
        const char* what;
        std::string bytes;
        uint32_t version;
        size_t first;
        size_t inAll;
    };
    const Good goods[] = {
        {"the first version: as if its items were all", Built(Word(2) + one + Item("file:///b")),
         kPlatHandOverFirstVersion, 0, 2},
        {"the later version: items among more", Later(64, 3000, Word(2) + one + Item("file:///b")),
         kPlatHandOverVersion, 64, 3000},
        {"the last items of a start", Later(2998, 3000, Word(2) + one + Item("file:///b")), kPlatHandOverVersion, 2998,
         3000},
        {"the second version: the body of the later one",
         Built(Word(64) + Word(3000) + Word(2) + one + Item("file:///b"), kPlatHandOverSecondVersion),
         kPlatHandOverSecondVersion, 64, 3000},
    };
    for (const Good& g : goods) {
        SCOPED_TRACE(g.what);
        PlatHandOverMessage message;
        ASSERT_EQ(PlatHandOverDecodeMessage(g.bytes.data(), g.bytes.size(), &message, nullptr),
                  PlatHandOverParse::kComplete);
        EXPECT_EQ(message.items, (Strings{"/srv/a", "file:///b"}));
        EXPECT_EQ(message.version, g.version);
        EXPECT_EQ(message.first, g.first);
        EXPECT_EQ(message.inAll, g.inAll);
        EXPECT_EQ(PlatHandOverEncodeMessage(message), g.bytes);
    }
}

TEST(PlatInstanceMessageTest, AMessageThatBreaksARuleIsNotEncoded)
{
    PlatHandOverMessage good;
    good.items = {"/srv/a", "/srv/b"};
    good.first = 10;
    good.inAll = 12;
    ASSERT_FALSE(PlatHandOverEncodeMessage(good).empty());
    struct Case {
        const char* what;
        void (*spoil)(PlatHandOverMessage*);
    };
    const Case cases[] = {
        {"more items than the files in all leave", [](PlatHandOverMessage* m) { m->first = 11; }},
        {"the first beyond the files in all", [](PlatHandOverMessage* m) { m->first = 13; }},
        {"files in all beyond their word", [](PlatHandOverMessage* m) { m->inAll = size_t{1} << 32; }},
        {"an item that cannot travel", [](PlatHandOverMessage* m) { m->items[1].clear(); }},
        {"too many items",
         [](PlatHandOverMessage* m) {
             m->items.assign(kPlatHandOverMaxItems + 1, "/x");
             m->first = 0;
             m->inAll = m->items.size();
         }},
        {"more bytes than a body holds",
         [](PlatHandOverMessage* m) {
             m->items.assign(5, "/" + std::string(kPlatHandOverMaxItemSize - 1, 'p'));
             m->first = 0;
             m->inAll = 5;
         }},
        {"a version to come", [](PlatHandOverMessage* m) { m->version = kPlatHandOverVersion + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatHandOverMessage message = good;
        c.spoil(&message);
        EXPECT_EQ(PlatHandOverEncodeMessage(message), "");
    }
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
        bool full = false;    // the rest not kept: the most documents are open
        bool ending = false;  // none kept: the editor is ending
    };
    const Case cases[] = {
        {"all kept", PlatHandOverEncodeAnswer(3, 3), 3, PlatHandOverParse::kComplete, 3, false},
        {"a come-forward kept", PlatHandOverEncodeAnswer(0, 0), 0, PlatHandOverParse::kComplete, 0, false},
        {"the first kept", PlatHandOverEncodeAnswer(56, 64), 64, PlatHandOverParse::kComplete, 56, true},
        {"none kept", PlatHandOverEncodeAnswer(0, 64), 64, PlatHandOverParse::kComplete, 0, true},
        {"a connection turned away", PlatHandOverBusyAnswer(), 0, PlatHandOverParse::kComplete, 0, true},
        {"the first kept, the most open", PlatHandOverEncodeAnswer(30, 64, true), 64, PlatHandOverParse::kComplete, 30,
         true, true},
        {"none kept, the most open", PlatHandOverEncodeAnswer(0, 64, true), 64, PlatHandOverParse::kComplete, 0, true,
         true},
        {"all kept: no reason to give", PlatHandOverEncodeAnswer(3, 3, true), 3, PlatHandOverParse::kComplete, 3,
         false},
        {"a reason of no kind", "B?", 5, PlatHandOverParse::kComplete, 0, true},
        {"ending: none kept", PlatHandOverEndingAnswer(), 5, PlatHandOverParse::kComplete, 0, false, false, true},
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
        EXPECT_EQ(answer.full, c.full);
        EXPECT_EQ(answer.ending, c.ending);
    }
    // A start that knows no reason reads the answer before it as before.
    const std::string full = PlatHandOverEncodeAnswer(30, 64, true);
    EXPECT_EQ(full.substr(0, full.size() - 1), PlatHandOverEncodeAnswer(30, 64));
    EXPECT_EQ(PlatHandOverEncodeAnswer(0, 64, true), PlatHandOverBusyAnswer() + "L");
    // A start of the first version reads one byte and takes 'K' only:
    // it still hears "all kept" as taken, and anything less as refused.
    EXPECT_EQ(PlatHandOverEncodeAnswer(3, 3), "K");
    EXPECT_NE(PlatHandOverEncodeAnswer(2, 3)[0], 'K');
}

// An editor deciding whether it ends says so first, as often as it likes:
// the start takes the keep-alives off, and reads what follows as the
// answer. No answer of the earlier versions begins with one.
TEST(PlatInstanceMessageTest, AnEditorDecidingSaysSoBeforeItsAnswer)
{
    const std::string wait = PlatHandOverWaitAnswer();
    struct Case {
        const char* what;
        std::string bytes;
        size_t waits;
        PlatHandOverParse parse;  // of what follows them
        bool ending;
    };
    const Case cases[] = {
        {"nothing yet", "", 0, PlatHandOverParse::kNeedMore, false},
        {"deciding", wait, 1, PlatHandOverParse::kNeedMore, false},
        {"deciding for long", wait + wait + wait, 3, PlatHandOverParse::kNeedMore, false},
        {"then every file kept", wait + wait + PlatHandOverEncodeAnswer(2, 2), 2, PlatHandOverParse::kComplete, false},
        {"then ending", wait + PlatHandOverEndingAnswer(), 1, PlatHandOverParse::kComplete, true},
        {"an answer at once", PlatHandOverEncodeAnswer(1, 2), 0, PlatHandOverParse::kComplete, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t waits = PlatHandOverCountWaits(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(waits, c.waits);
        PlatHandOverAnswer answer;
        EXPECT_EQ(PlatHandOverDecodeAnswer(c.bytes.data() + waits, c.bytes.size() - waits, 2, &answer), c.parse);
        EXPECT_EQ(answer.ending, c.ending);
    }
    for (const std::string& earlier : {PlatHandOverEncodeAnswer(2, 2), PlatHandOverEncodeAnswer(1, 2, true),
                                       PlatHandOverEncodeAnswer(0, 2), PlatHandOverBusyAnswer()})
        EXPECT_NE(earlier[0], wait[0]);
}
