// Drag payloads: packing several items per flavour and refusing damaged
// payloads, the effect and drop-action mapping, and what a receiver is
// given for a drag's data (items in order, files, foreign formats).
#include "platform/qt/PlatDrag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/PlatClipboard.h"
#include "platform/qt/PlatEventLoop.h"

namespace {
// Exercises the drag code at three levels. The packing tests turn entries into one byte payload
// and back, then damage a good payload one way at a time. The effect test checks the mapping
// between drop-action bits and effect numbers. The session tests build a session from outgoing
// entries, sometimes add a further format, read the data back as a receiver would and destroy the
// session before checking the result. The last two run a whole drag, first with entries that must
// be refused and then with and without a tracker.
std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(PlatDragPacking, SeveralItemsRoundTrip)
{
    std::vector<PlatDragPackedEntry> in(3);
    in[0].item = 0;
    in[0].order = 0;
    in[0].data = Bytes("first");
    in[1].item = 1;
    in[1].order = 2;
    // An entry without bytes is still an entry: it takes its 12-byte header in the payload and
    // must come back with empty data.
    in[1].data = {};
    // A negative item and gaps in the order values show that both are carried as given, not
    // renumbered or range-checked.
    in[2].item = -5;
    in[2].order = 7;
    in[2].data = std::vector<uint8_t>(648, 0xA5);
    const std::vector<uint8_t> payload = PlatDragPack(in);
    // A 12-byte header, then 12 bytes in front of each entry's data: 12 + 36 + 5 + 0 + 648 = 701.
    EXPECT_EQ(12u + 3 * 12u + 5u + 648u, payload.size());
    EXPECT_EQ(0, std::memcmp(payload.data(), "TL2D", 4));
    std::vector<PlatDragPackedEntry> out;
    ASSERT_TRUE(PlatDragUnpack(payload.data(), payload.size(), &out));
    ASSERT_EQ(3u, out.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(in[i].item, out[i].item);
        EXPECT_EQ(in[i].order, out[i].order);
        EXPECT_EQ(in[i].data, out[i].data);
    }
    // An empty list packs to the header alone, which is valid. The vector still holds the three
    // entries from above, so this also shows that unpacking replaces old contents instead of
    // appending.
    ASSERT_TRUE(PlatDragUnpack(PlatDragPack({}).data(), 12, &out));
    EXPECT_TRUE(out.empty());
}

TEST(PlatDragPacking, DamagedPayloadsAreRefusedWhole)
{
    std::vector<PlatDragPackedEntry> in(2);
    in[0].data = Bytes("abcd");
    in[1].item = 1;
    in[1].order = 1;
    in[1].data = Bytes("efgh");
    // The intact payload is 44 bytes: the 12-byte header and two entries of 12 + 4 bytes. Each
    // case below changes a copy of it in one place, so a refusal can be traced to that change.
    const std::vector<uint8_t> good = PlatDragPack(in);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // Eight bytes end just before the entry count, which sits at offsets 8 to 11.
    cases.push_back({"header only, cut", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
    cases.push_back({"last entry cut", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // Keeps the header, the whole first entry and 6 of the second entry's 12 header bytes, so the
    // cut falls before that entry's size.
    cases.push_back({"entry header cut", std::vector<uint8_t>(good.begin(), good.begin() + 12 + 12 + 4 + 6)});
    std::vector<uint8_t> trailing = good;
    // All entries are intact here, yet the payload must end exactly where the last one does.
    trailing.push_back(0);
    cases.push_back({"trailing byte", trailing});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"wrong magic", magic});
    std::vector<uint8_t> version = good;
    version[4] = 2;
    cases.push_back({"unknown version", version});
    std::vector<uint8_t> count = good;
    count[8] = 0xFF;
    count[9] = 0xFF;
    count[10] = 0xFF;
    count[11] = 0xFF;
    cases.push_back({"count past the end", count});
    std::vector<uint8_t> length = good;
    // The size is stored low byte first at offset 8 of the entry header, so 4 becomes 240 while
    // only 20 bytes follow that header.
    length[12 + 8] = 0xF0;  // first entry's size
    cases.push_back({"size past the end", length});
    std::vector<uint8_t> huge = good;
    huge[12 + 8] = 0xFF;
    huge[12 + 9] = 0xFF;
    huge[12 + 10] = 0xFF;
    huge[12 + 11] = 0xFF;
    cases.push_back({"size beyond 31 bits", huge});
    for (const Case& c : cases) {
        // Starts with one entry so that the emptiness check proves a refusal clears the output. In
        // the cut cases the first entry is readable, and it must not be left behind.
        std::vector<PlatDragPackedEntry> out(1);
        EXPECT_FALSE(PlatDragUnpack(c.bytes.data(), c.bytes.size(), &out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    // With no payload and no output vector the call must return false without touching either
    // pointer.
    EXPECT_FALSE(PlatDragUnpack(nullptr, 12, nullptr));
}

TEST(PlatDragEffects, ActionsAndEffectsMapBothWays)
{
    struct Row {
        uint32_t actions;
        int32_t effect;
    };
    // Several allowed actions yield one effect, with copy before move and move before link. A bit
    // outside the known actions, such as 0x8, counts as none.
    const Row rows[] = {
        {0, 0},
        {kPlatDropMove, 1},
        {kPlatDropCopy, 2},
        {kPlatDropLink, 3},
        {kPlatDropCopy | kPlatDropMove, 2},  // copy wins when both are allowed
        {kPlatDropMove | kPlatDropLink, 1},
        {kPlatDropAll, 2},
        {0x8, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.effect, PlatDropActionsToEffect(r.actions)) << r.actions;
    EXPECT_EQ(0u, PlatEffectToDropAction(0));
    EXPECT_EQ(kPlatDropMove, PlatEffectToDropAction(1));
    EXPECT_EQ(kPlatDropCopy, PlatEffectToDropAction(2));
    EXPECT_EQ(kPlatDropLink, PlatEffectToDropAction(3));
    // Effects outside 1 to 3 give no action, on both sides of the range.
    EXPECT_EQ(0u, PlatEffectToDropAction(4));
    EXPECT_EQ(0u, PlatEffectToDropAction(-1));
}

class PlatDragSessionTest : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture. A failed assertion here marks the suite as
    // failed.
    static void SetUpTestSuite() { ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test")); }
};

TEST_F(PlatDragSessionTest, ReceiverSeesItemsInOrderWithTheirFlavours)
{
    const uint32_t program = PlatRegisterFlavor("DragTestProgram");
    const uint32_t name = PlatRegisterFlavor("DragTestName");
    const std::string p0 = "program zero", p1 = "program one", n1 = "name one";
    // Item 1 carries two flavours, added program first; item 0 one.
    std::vector<PlatDragOutEntry> entries(4);
    // The entries are deliberately out of item order: item 1 comes first, then item 0, then the
    // file as item 2. The receiver's list must follow the item numbers, while flavours within an
    // item keep the order they were added in.
    entries[0].type = program;
    entries[0].item = 1;
    entries[0].data = p1.data();
    entries[0].size = static_cast<int32_t>(p1.size());
    entries[1].type = name;
    entries[1].item = 1;
    entries[1].data = n1.data();
    entries[1].size = static_cast<int32_t>(n1.size());
    entries[2].type = program;
    entries[2].item = 0;
    entries[2].data = p0.data();
    entries[2].size = static_cast<int32_t>(p0.size());
    entries[3].type = kPlatDragFileType;
    entries[3].item = 2;
    entries[3].path = "/tmp/some library.tl2";
    // Begins as a failure so that the later check for Ok proves the call wrote it.
    PlatDragStatus status = PlatDragStatus::BadEntry;
    PlatDragSession* session = PlatDragCreateSession(entries, &status);
    ASSERT_NE(nullptr, session);
    EXPECT_EQ(PlatDragStatus::Ok, status);
    // Something another program put on the same drag is not ours.
    PlatDragSessionAddFormat(session, "text/plain", Bytes("hello"));
    PlatDragData data;
    ASSERT_TRUE(PlatDragSessionData(session, &data));
    // The session goes before the checks, so the received data has to stand on its own without it.
    PlatDragDestroySession(session);
    // The plain text format is passed over: it neither counts as damaged nor adds a fourth item.
    EXPECT_EQ(0, data.damagedFlavors);
    ASSERT_EQ(3u, data.items.size());
    ASSERT_EQ(1u, data.items[0].flavors.size());
    EXPECT_EQ(program, data.items[0].flavors[0].type);
    EXPECT_EQ(Bytes(p0), data.items[0].flavors[0].data);
    ASSERT_EQ(2u, data.items[1].flavors.size());
    EXPECT_EQ(program, data.items[1].flavors[0].type);
    EXPECT_EQ(Bytes(p1), data.items[1].flavors[0].data);
    EXPECT_EQ(name, data.items[1].flavors[1].type);
    EXPECT_EQ(Bytes(n1), data.items[1].flavors[1].data);
    ASSERT_EQ(1u, data.items[2].flavors.size());
    EXPECT_EQ(kPlatDragFileType, data.items[2].flavors[0].type);
    EXPECT_EQ("/tmp/some library.tl2", data.items[2].flavors[0].path);
}

// A dragged file arrives under the very bytes of its name, also when the
// name is not UTF-8 and Qt could not decode it.
TEST_F(PlatDragSessionTest, FilesKeepTheBytesOfTheirNames)
{
    // The names hold, in turn, a space and a percent sign that URL encoding would alter, valid
    // UTF-8, a lead byte without its continuation bytes, and an encoded surrogate followed by
    // 0xFF. The last two are not valid UTF-8, so a trip through decoded text would change them.
    const std::vector<std::string> paths = {"/tmp/a b%.tl2", "/tmp/Caf\xC3\xA9.tl2", "/tmp/2\xF0xxxxxxxxxx.tl2",
                                            "/tmp/\xED\xA0\x80\xFF.tl2"};
    std::vector<PlatDragOutEntry> entries(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        entries[i].type = kPlatDragFileType;
        // Item number and index agree, so the received item i can be compared with path i.
        entries[i].item = static_cast<int32_t>(i);
        entries[i].path = paths[i];
    }
    PlatDragStatus status = PlatDragStatus::BadEntry;
    PlatDragSession* session = PlatDragCreateSession(entries, &status);
    ASSERT_NE(nullptr, session);
    PlatDragData data;
    ASSERT_TRUE(PlatDragSessionData(session, &data));
    PlatDragDestroySession(session);
    ASSERT_EQ(paths.size(), data.items.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(1u, data.items[i].flavors.size());
        EXPECT_EQ(paths[i], data.items[i].flavors[0].path);
    }
}

TEST_F(PlatDragSessionTest, DamagedFlavourIsDroppedAndCounted)
{
    const uint32_t good = PlatRegisterFlavor("DragTestGood");
    const uint32_t bad = PlatRegisterFlavor("DragTestBad");
    const int32_t value = 42;
    std::vector<PlatDragOutEntry> entries(1);
    entries[0].type = good;
    entries[0].data = &value;
    entries[0].size = sizeof(value);
    // The status pointer is optional; a null one does not stop the session from being created.
    PlatDragSession* session = PlatDragCreateSession(entries, nullptr);
    ASSERT_NE(nullptr, session);
    std::vector<PlatDragPackedEntry> lie(1);
    lie[0].data = Bytes("short");
    std::vector<uint8_t> payload = PlatDragPack(lie);
    payload[12 + 8] = 200;  // claims 200 bytes, holds 5
    // Adding the payload under the MIME type of a registered flavour makes it be read as one of
    // ours. Under a foreign name it would be passed over and not counted.
    PlatDragSessionAddFormat(session, PlatFlavorMimeType(bad), payload);
    PlatDragData data;
    ASSERT_TRUE(PlatDragSessionData(session, &data));
    PlatDragDestroySession(session);
    EXPECT_EQ(1, data.damagedFlavors);
    // One damaged flavour costs only itself: the good one still arrives, and the bad one leaves no
    // empty item.
    ASSERT_EQ(1u, data.items.size());
    ASSERT_EQ(1u, data.items[0].flavors.size());
    EXPECT_EQ(good, data.items[0].flavors[0].type);
}

TEST_F(PlatDragSessionTest, BadEntriesRefuseTheDrag)
{
    const uint32_t type = PlatRegisterFlavor("DragTestBadEntry");
    struct Case {
        const char* what;
        PlatDragOutEntry entry;
    };
    // Each case sets just what it needs and leaves the other fields at their defaults, so the
    // third keeps type 0 and the fourth an empty path.
    std::vector<Case> cases(4);
    cases[0].what = "negative size";
    cases[0].entry.type = type;
    cases[0].entry.data = "x";
    cases[0].entry.size = -1;
    cases[1].what = "no data";
    cases[1].entry.type = type;
    cases[1].entry.size = 4;
    cases[2].what = "type 0";
    cases[2].entry.data = "x";
    cases[2].entry.size = 1;
    cases[3].what = "file without path";
    cases[3].entry.type = kPlatDragFileType;
    for (const Case& c : cases) {
        PlatDragStatus status = PlatDragStatus::Ok;
        EXPECT_EQ(nullptr, PlatDragCreateSession({c.entry}, &status)) << c.what;
        EXPECT_EQ(PlatDragStatus::BadEntry, status) << c.what;
        // A nonzero start value shows that a refused run also writes its result, as no action.
        uint32_t actions = 99;
        EXPECT_EQ(PlatDragStatus::BadEntry, PlatDragRun({c.entry}, nullptr, &actions)) << c.what;
        EXPECT_EQ(0u, actions);
    }
}

TEST_F(PlatDragSessionTest, RunNeverWaitsWithoutAPerson)
{
    const uint32_t type = PlatRegisterFlavor("DragTestRun");
    const int32_t value = 1;
    std::vector<PlatDragOutEntry> entries(1);
    entries[0].type = type;
    entries[0].data = &value;
    entries[0].size = sizeof(value);
    uint32_t actions = 99;
    // Offscreen and no tracker: over at once, accepted nowhere.
    EXPECT_EQ(PlatDragStatus::Ok, PlatDragRun(entries, nullptr, &actions));
    EXPECT_EQ(0u, actions);
    int calls = 0;
    // With a tracker set, the run hands it the live session and takes its return value as the
    // actions. The data can be read from inside the call, just as a receiver would.
    PlatDragSetTracker([&](PlatDragSession* session) {
        ++calls;
        PlatDragData data;
        EXPECT_TRUE(PlatDragSessionData(session, &data));
        EXPECT_EQ(1u, data.items.size());
        return kPlatDropCopy | kPlatDropMove;
    });
    EXPECT_EQ(PlatDragStatus::Ok, PlatDragRun(entries, nullptr, &actions));
    // The tracker refers to a local counter, so it must be removed before this test returns.
    PlatDragSetTracker(nullptr);
    EXPECT_EQ(1, calls);
    // Copy and move together come back from the run, and copy wins, giving effect 2.
    EXPECT_EQ(2, PlatDropActionsToEffect(actions));
}
}  // namespace
