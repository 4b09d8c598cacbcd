// The drag payload object: entry numbering, reads bounded by the entry's
// size, file entries, the cases in which TrackDrag starts no drag, and the
// effect it reports for the actions a drop accepted.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcClipboard.h"
#include "framework/hfc/CHfcDrag.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "platform/qt/PlatDrag.h"
#include "platform/qt/PlatEventLoop.h"

namespace {
// An index of -1 stores the entry's own position, the count before the add. An explicit index is
// kept as given and does not shift later ones: after 0, 1 and 7 the fourth entry gets 3, not 8.
TEST(DragFlavor, IndexMinusOneCountsTheEntries)
{
    CHfcDragFlavor f;
    ASSERT_TRUE(f.Create(8, 4));
    int a = 1, b = 2, c = 3;
    EXPECT_TRUE(f.AddData(100, &a, sizeof(a), -1));
    EXPECT_TRUE(f.AddData(100, &b, sizeof(b), -1));
    EXPECT_TRUE(f.AddData(101, &c, sizeof(c), 7));
    EXPECT_TRUE(f.AddData(100, &c, sizeof(c), -1));
    ASSERT_EQ(4, f.GetCount());
    EXPECT_EQ(0, f.GetIndex(0));
    EXPECT_EQ(1, f.GetIndex(1));
    EXPECT_EQ(7, f.GetIndex(2));
    EXPECT_EQ(3, f.GetIndex(3));
    EXPECT_EQ(101u, f.GetType(2));
    // The first-entry forms read entry 0.
    EXPECT_EQ(100u, f.GetType());
    EXPECT_EQ(static_cast<int>(sizeof(a)), f.GetDataSize());
    EXPECT_EQ(0, f.GetIndex());

    // SetData replaces the whole list, so four entries become one and the -1 numbering starts
    // again at 0.
    EXPECT_TRUE(f.SetData(102, &b, sizeof(b), -1));
    ASSERT_EQ(1, f.GetCount());
    EXPECT_EQ(0, f.GetIndex(0));
    EXPECT_EQ(102u, f.GetType());
    f.ClearData();
    EXPECT_EQ(0, f.GetCount());
    // A refused add leaves no half-made entry behind. The count is checked after both the null
    // pointer and the negative size.
    EXPECT_FALSE(f.AddData(100, nullptr, 4, -1));
    EXPECT_FALSE(f.AddData(100, &a, -1, -1));
    EXPECT_EQ(0, f.GetCount());
}

TEST(DragFlavor, ReadsAreBoundedByTheEntry)
{
    CHfcDragFlavor f;
    ASSERT_TRUE(f.Create(8, 4));
    const char text[] = "abcde";
    // A size of 5 leaves out the terminating zero. The entry is therefore one byte shorter than
    // the array it came from, and the read of 6 below is one byte too many.
    ASSERT_TRUE(f.AddData(100, const_cast<char*>(text), 5, -1));
    char buffer[16];
    std::memset(buffer, '#', sizeof(buffer));
    // More than the entry holds: refused before anything is read.
    EXPECT_FALSE(f.GetData(0, buffer, 6));
    // The form without an entry number has the same limit. The buffer here has only 16 bytes, so a
    // copy made before the size check would run past its end.
    EXPECT_FALSE(f.GetData(buffer, 648));
    EXPECT_EQ('#', buffer[0]);
    EXPECT_TRUE(f.GetData(0, buffer, 5));
    EXPECT_EQ(0, std::memcmp(buffer, "abcde", 5));
    // The size is an upper limit and not an exact match: a caller may read just the first 3 of the
    // 5 bytes.
    EXPECT_TRUE(f.GetData(0, buffer, 3));
    EXPECT_FALSE(f.GetData(0, buffer, -1));
    EXPECT_FALSE(f.GetData(0, nullptr, 1));
    // Out of range: false or 0.
    EXPECT_FALSE(f.GetData(1, buffer, 1));
    EXPECT_FALSE(f.GetData(-1, buffer, 1));
    EXPECT_EQ(0, f.GetDataSize(1));
    EXPECT_EQ(0u, f.GetType(-1));
    // The 0 for a missing entry is also the index of a real first entry. Callers must compare with
    // GetCount to tell the two apart.
    EXPECT_EQ(0, f.GetIndex(5));
    EXPECT_EQ(nullptr, f.GetEntry(1));
}

// File entries share the list and the -1 numbering with byte entries, but their content is reached
// only through GetMacFSRef. Each of the two readers refuses the other kind of entry.
TEST(DragFlavor, FileEntriesHoldTheirPath)
{
    CHfcDragFlavor f;
    ASSERT_TRUE(f.Create(8, 4));
    int a = 0;
    ASSERT_TRUE(f.AddData(100, &a, sizeof(a), -1));
    ASSERT_TRUE(f.AddMacFSRef("/home/user/My Library.tl2", -1));
    EXPECT_FALSE(f.AddMacFSRef("", -1));
    EXPECT_FALSE(f.AddMacFSRef(nullptr, -1));
    ASSERT_EQ(2, f.GetCount());
    EXPECT_EQ(CHfcDragFlavor::kFileType, f.GetType(1));
    // A file entry reports no bytes, which is also why a read of a single byte from it fails
    // below.
    EXPECT_EQ(0, f.GetDataSize(1));
    EXPECT_EQ(1, f.GetIndex(1));
    std::string path;
    EXPECT_TRUE(f.GetMacFSRef(1, &path));
    EXPECT_EQ("/home/user/My Library.tl2", path);
    EXPECT_FALSE(f.GetMacFSRef(0, &path));
    char c;
    EXPECT_FALSE(f.GetData(1, &c, 1));
}

TEST(DragFlavor, CreateAndDestroy)
{
    CHfcDragFlavor f;
    EXPECT_FALSE(f.IsCreated());
    ASSERT_TRUE(f.Create(30, 12));
    // A second Create is refused while the object is in use. After Destroy it works again, with
    // another size if wanted.
    EXPECT_FALSE(f.Create(30, 12));
    ASSERT_NE(nullptr, f.GetDragImage());
    EXPECT_EQ(30, f.GetDragImage()->GetWidth());
    EXPECT_EQ(12, f.GetDragImage()->GetHeight());
    int a = 0;
    f.AddData(100, &a, sizeof(a), -1);
    // The entry and the received mark are set so that Destroy has something to clear. A mark that
    // outlived it would keep the reused object from ever starting a drag.
    f.SetReceived(true);
    f.Destroy();
    EXPECT_FALSE(f.IsCreated());
    EXPECT_EQ(nullptr, f.GetDragImage());
    EXPECT_EQ(0, f.GetCount());
    ASSERT_TRUE(f.Create(4, 4));
    EXPECT_FALSE(f.IsReceived());
}

class DragTrack : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatEventLoopInitialise());
        m_uType = CHfcDrag::RegisterType("x48200DragProgram");
    }
    // The trackers capture local variables of the test by reference, so none may stay installed
    // after the test body has ended.
    void TearDown() override { PlatDragSetTracker(nullptr); }
    uint32_t m_uType = 0;
};

TEST_F(DragTrack, StartsNoDragWhenItCannot)
{
    int calls = 0;
    // The tracker stands in for the user's drag and would accept a copy. A case that got this far
    // would show both in the call count and in an effect other than 0.
    PlatDragSetTracker([&](PlatDragSession*) {
        ++calls;
        return kPlatDropCopy;
    });
    int a = 5;
    CHfcDragFlavor notCreated;
    notCreated.AddData(m_uType, &a, sizeof(a), -1);
    EXPECT_EQ(0, notCreated.TrackDrag(0, 0));

    CHfcDragFlavor empty;
    ASSERT_TRUE(empty.Create(4, 4));
    EXPECT_EQ(0, empty.TrackDrag(0, 0));

    // This object has an image and an entry, so the received mark alone is what stops the drag.
    CHfcDragFlavor received;
    ASSERT_TRUE(received.Create(4, 4));
    received.AddData(m_uType, &a, sizeof(a), -1);
    received.SetReceived(true);
    EXPECT_EQ(0, received.TrackDrag(0, 0));
    EXPECT_EQ(0, calls);

    CHfcDragFlavor bad;
    ASSERT_TRUE(bad.Create(4, 4));
    bad.AddData(0, &a, sizeof(a), -1);  // no type: cannot travel
    EXPECT_EQ(0, bad.TrackDrag(0, 0));
    EXPECT_EQ(0, calls);
}

// The effects are 0 for nothing, 1 for move, 2 for copy and 3 for link. When copy and move are
// both reported, copy wins.
TEST_F(DragTrack, ReportsTheEffectOfTheAcceptedAction)
{
    struct Row {
        uint32_t actions;
        int effect;
    };
    const Row rows[] = {
        {0, 0}, {kPlatDropMove, 1}, {kPlatDropCopy, 2}, {kPlatDropLink, 3}, {kPlatDropCopy | kPlatDropMove, 2}};
    std::vector<uint8_t> block(648, 0x3C);
    for (const Row& r : rows) {
        // A fresh list for each row makes the comparison with {2} prove two things: the tracker
        // ran exactly once, and the entries numbered 0 and 1 travelled as two separate items.
        std::vector<int> items;
        PlatDragSetTracker([&](PlatDragSession* session) {
            PlatDragData data;
            EXPECT_TRUE(PlatDragSessionData(session, &data));
            items.push_back(static_cast<int>(data.items.size()));
            return r.actions;
        });
        CHfcDragFlavor f;
        ASSERT_TRUE(f.Create(20, 13));
        f.AddData(m_uType, block.data(), 648, -1);
        f.AddData(m_uType, block.data(), 648, -1);
        EXPECT_EQ(r.effect, f.TrackDrag(-5, -6)) << r.actions;
        EXPECT_EQ(std::vector<int>{2}, items);
        f.Destroy();
    }
}

TEST_F(DragTrack, OneIdPerNameForClipboardAndDrag)
{
    char name[] = "x48200DragFavorite";
    // The copy has the same characters at another address, so equal ids show that the name's text
    // decides and not its pointer. Clipboard and drag agree on the id, so data can be recognised
    // by the same type on either path.
    std::string copy = name;
    EXPECT_EQ(CHfcDrag::RegisterType(name), CHfcClipboard::RegisterType(copy.c_str()));
    EXPECT_NE(CHfcDrag::RegisterType("x48200DragBank"), CHfcDrag::RegisterType(name));
}

TEST(DragService, ReferenceCountedToken)
{
    ASSERT_TRUE(PlatEventLoopInitialise());
    // The counting below starts from no instance. Code that ran earlier in the same process must
    // have matched each Initialize with an Uninitialize.
    ASSERT_EQ(nullptr, CHfcDrag::sm_pInstance);
    EXPECT_TRUE(CHfcDrag::Initialize());
    CHfcDrag* first = CHfcDrag::sm_pInstance;
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(CHfcDrag::Initialize());
    EXPECT_EQ(first, CHfcDrag::sm_pInstance);
    EXPECT_EQ(2, CHfcDrag::sm_iRefCount);
    CHfcDrag::Uninitialize();
    EXPECT_EQ(first, CHfcDrag::sm_pInstance);
    CHfcDrag::Uninitialize();
    EXPECT_EQ(nullptr, CHfcDrag::sm_pInstance);
    CHfcDrag::Uninitialize();  // one too many changes nothing
    EXPECT_EQ(0, CHfcDrag::sm_iRefCount);
}

// Entries are numbered straight through the items: item 0 gives entries 0 and 1, item 1 gives
// entry 2 and item 2 gives entry 3. For received data the index is thus not the item number.
TEST(DragService, ReceivedFlavourNumbersEntriesOverAllItems)
{
    PlatDragData data;
    data.items.resize(3);
    PlatDragFlavor a;
    a.type = 100;
    a.data = {1, 2, 3};
    PlatDragFlavor b;
    b.type = 101;
    b.data = {4};
    PlatDragFlavor file;
    file.type = kPlatDragFileType;
    file.path = "/tmp/x.tl2";
    data.items[0].flavors = {a, b};
    data.items[1].flavors = {file};
    data.items[2].flavors = {a};
    CHfcDragFlavor f;
    // The flavour is passed in without a Create call. MacBuildFlavor leaves it with an image,
    // filled with the entries and marked as received.
    ASSERT_TRUE(CHfcDrag::MacBuildFlavor(data, &f));
    EXPECT_TRUE(f.IsReceived());
    EXPECT_EQ(32, f.GetDragImage()->GetWidth());
    ASSERT_EQ(4, f.GetCount());
    const unsigned types[] = {100, 101, CHfcDragFlavor::kFileType, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(i, f.GetIndex(i));
        EXPECT_EQ(types[i], f.GetType(i));
    }
    uint8_t got[3] = {};
    // Type 100 occurs twice, so entry 3 has to be read by its position and not by looking up its
    // type.
    EXPECT_TRUE(f.GetData(3, got, 3));
    EXPECT_EQ(3, got[2]);
    std::string path;
    EXPECT_TRUE(f.GetMacFSRef(2, &path));
    EXPECT_EQ("/tmp/x.tl2", path);
    // A received flavour cannot be dragged again.
    EXPECT_EQ(0, f.TrackDrag(0, 0));
}
}  // namespace
