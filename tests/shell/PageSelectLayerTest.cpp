// The page tabs of a library window: the strip repainted whole only after a
// refresh, a page change asked from another thread, the banks dragged out
// of a tab and dropped onto the tab of another library window, and drops
// that carry both banks, something else or a block cut short.
#include "shell/CPageSelectLayer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "platform/qt/PlatDrag.h"
#include "tests/support/LibrarySnapshot.h"
#include "tests/support/LibraryWindowEnv.h"

using namespace shelltest;

namespace {

// The tests work through real library windows of the base fixture; the helpers here only feed
// mouse events in and read a drag's bytes out.
class PageSelectLayerTest : public LibraryWindowEnv {
protected:
    void TearDown() override
    {
        // The trackers set by the tests hold references to locals of the test body, which are gone
        // by now, so the tracker is dropped before the base class takes the windows down.
        PlatDragSetTracker(nullptr);
        LibraryWindowEnv::TearDown();
    }
    // The types used below are 1 for a press, 3 for a move and 2 for the release. Pending events
    // are run before returning, so a check may follow the call directly.
    static void Mouse(CBaseWindow* window, int type, int x, int y)
    {
        PlatSimulateMouse(window->GetPlatWindow(), type, 1, x, y, 0);
        PlatProcessPendingEvents();
    }
    // The bytes of the block a drag carries, from the drag's data.
    static std::vector<uint8_t> BlockOf(PlatDragSession* session, uint32_t blockType)
    {
        // An empty vector comes back both when the session gives no data and when no flavor
        // matches, so a size check on the result catches either.
        PlatDragData data;
        if (!PlatDragSessionData(session, &data))
            return {};
        // Flavors are labelled with the clipboard type, not with the block type itself, so the
        // block type has to be translated before comparing.
        const uint32_t wanted = CBlockAccessor::GetClipboardType(blockType);
        for (const PlatDragItem& item : data.items)
            for (const PlatDragFlavor& flavor : item.flavors)
                if (flavor.type == wanted)
                    return flavor.data;
        return {};
    }
};

}  // namespace

TEST_F(PageSelectLayerTest, TheStripIsRepaintedWholeOnlyOnTheTickAfterARefresh)
{
    CLibraryWindow* w = OpenNew();
    Settle();
    CPageSelectLayer* tabs = w->GetPageSelectLayer();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetWindowId().subId, 1);
    EXPECT_EQ(tabs->GetWidth(), 982);
    EXPECT_EQ(tabs->GetHeight(), 37);
    // The test writes into the layer's own back buffer: a mark that is still there after a tick
    // shows that nothing was painted over it.
    CHfcBmp* buffer = tabs->GetBackBuffer()->GetBmp();
    CHfcBmp* background = tabs->GetBackground();
    ASSERT_NE(background, nullptr);
    // A point of the background and one of the logo.
    const int bx = 500, by = 20;
    // Measured from the right edge of the 982 wide strip, this gives x = 917.
    const int lx = 982 - 5 - 60, ly = 12;
    const uint32_t logo = buffer->GetPixel(lx, ly);
    // If the logo looked like the background at this point, the last check could pass without the
    // logo having been drawn again.
    EXPECT_NE(logo, background->GetPixel(lx, ly));
    buffer->SetPixel(bx, by, 0xFF12AB34u);
    buffer->SetPixel(lx, ly, 0xFF12AB34u);
    // No refresh was asked for, so this tick has to leave the mark alone.
    Tick();
    EXPECT_EQ(buffer->GetPixel(bx, by), 0xFF12AB34u);
    // The marks are still in the buffer here; the tick that follows has to replace both,
    // background and logo alike.
    tabs->Refresh();
    Tick();
    EXPECT_EQ(buffer->GetPixel(bx, by), background->GetPixel(bx, by));
    EXPECT_EQ(buffer->GetPixel(lx, ly), logo);
}

TEST_F(PageSelectLayerTest, APageChosenOnAnotherThreadChangesOnTheMessageThread)
{
    CLibraryWindow* w = OpenNew();
    CPageSelectLayer* tabs = w->GetPageSelectLayer();
    // The thread is joined before the page is read, so the page still being 0 shows that the call
    // only left a request behind. Deliver then carries it out on the test's own thread.
    std::thread other([tabs] { tabs->OnPageButtonChanged(tabs->GetPageButtons(), 1); });
    other.join();
    EXPECT_EQ(w->GetCurrentPage(), 0);
    Deliver();
    EXPECT_EQ(w->GetCurrentPage(), 1);
    // Other values are not pages.
    tabs->OnPageButtonChanged(tabs->GetPageButtons(), 2);
    EXPECT_EQ(w->GetCurrentPage(), 1);
}

TEST_F(PageSelectLayerTest, ATabDraggedFourPixelsCarriesItsBankAndADropOnAnotherLibrarysTabReplacesIt)
{
    CLibraryWindow* source = OpenNew();
    // Apart: the test platform finds a window's widget by its place.
    CLibraryWindow* target = OpenNew(40, 60);
    CProgramList* programs = source->GetBankList()->GetProgramList();
    // Names 16 programs, 0, 13, 26 up to 195, spread over the whole set, so a block copied only in
    // part would show.
    for (int k = 0; k < 200; k += 13)
        programs->GetProgram(k)->SetProgramName(("SRC " + std::to_string(k)).c_str());
    // This byte marks the source's global data: it must stay behind when the programs are dragged
    // and arrive when tab 1 is dragged.
    source->GetBankList()->GetGlobal()->GetDataPtr()[7] = 0x33;
    const std::vector<uint8_t> targetBefore = Everything(*target->GetBankList());
    Settle();

    // The results start at 99 because a refusal reads 0: a step that never ran cannot pass for a
    // refused one.
    struct Seen {
        int drags = 0;
        std::vector<uint8_t> block;
        uint32_t onOwnStrip = 99;
        uint32_t onOtherKind = 99;
        uint32_t dropped = 99;
    } seen;
    // The tracker captures these three by reference, so changing them later turns the same tracker
    // to the other bank without setting it again.
    uint32_t blockType = CBlockData::kTypeProgramSet;
    // Tab 0 spans 23 to 92, tab 1 100 to 169, both 6 to 35 down.
    int targetTab = 50;
    int otherTab = 130;
    PlatDragSetTracker([&](PlatDragSession* session) -> uint32_t {
        ++seen.drags;
        seen.block = BlockOf(session, blockType);
        PlatWindow* own = source->GetPlatWindow();
        PlatWindow* other = target->GetPlatWindow();
        // The visit to the source's own strip is closed with a Leave before the other window is
        // entered, as a pointer moving between windows would do it.
        PlatDragSimulate(session, own, PlatDragStep::Enter, targetTab, 20, 0, kPlatDropAll);
        seen.onOwnStrip = PlatDragSimulate(session, own, PlatDragStep::Move, targetTab + 2, 20, 0, kPlatDropAll);
        PlatDragSimulate(session, own, PlatDragStep::Leave, 0, 0, 0, kPlatDropAll);
        // One visit to the other window covers both tabs: first the tab of the wrong kind, then,
        // without leaving, the matching one where the drop happens.
        PlatDragSimulate(session, other, PlatDragStep::Enter, otherTab, 20, 0, kPlatDropAll);
        seen.onOtherKind = PlatDragSimulate(session, other, PlatDragStep::Move, otherTab + 2, 20, 0, kPlatDropAll);
        PlatDragSimulate(session, other, PlatDragStep::Move, targetTab, 20, 0, kPlatDropAll);
        seen.dropped = PlatDragSimulate(session, other, PlatDragStep::Drop, targetTab, 20, 0, kPlatDropAll);
        return seen.dropped;
    });

    // A press on tab 0 and a move of three pixels: no drag yet. (A click
    // on a window behind only brings it forward.)
    source->Activate();
    Deliver();
    Mouse(source, 1, 40, 20);
    EXPECT_TRUE(source->GetPageSelectLayer()->IsDragArmed());
    // The distance is the sum of both axes counted from the press. Here it is 3 + 0 = 3, one
    // short; the next move to (42, 22) gives 2 + 2 = 4, although neither axis alone has gone as
    // far as here.
    Mouse(source, 3, 43, 20);
    EXPECT_EQ(seen.drags, 0);
    // Two right and two down: the drag of the program set.
    Mouse(source, 3, 42, 22);
    Mouse(source, 2, 42, 22);
    // Stops the test here if the tracker did not run, since the values in seen would then still be
    // the initial ones.
    ASSERT_EQ(seen.drags, 1);
    EXPECT_FALSE(source->GetPageSelectLayer()->IsDragArmed());
    EXPECT_EQ(source->GetPageSelectLayer()->GetPressedTab(), -1);
    // The drag carries one whole bank with its header, nothing less and nothing appended.
    EXPECT_EQ(seen.block.size(), static_cast<size_t>(CBlockData::kHeaderSize + CBlockAccessor::kProgramSetSize));
    // Refused on the strip it came from and on the other kind's tab.
    EXPECT_EQ(seen.onOwnStrip, 0u);
    EXPECT_EQ(seen.onOtherKind, 0u);
    EXPECT_NE(seen.dropped, 0u);
    // The target's programs are the source's, its global data its own.
    CProgramList* replaced = target->GetBankList()->GetProgramList();
    for (int k = 0; k < 200; k += 13)
        EXPECT_STREQ(replaced->GetProgram(k)->GetProgramName(), programs->GetProgram(k)->GetProgramName()) << k;
    EXPECT_NE(target->GetBankList()->GetGlobal()->GetDataPtr()[7], 0x33);
    EXPECT_TRUE(target->GetModified());
    // The drag copies the bank: the library it came from keeps its programs and is not marked as
    // changed.
    EXPECT_FALSE(source->GetModified());
    EXPECT_EQ(Title(target), "Untitled * - Program");

    // Tab 1 carries the global data onto the other's tab 1.
    seen = Seen();
    // From here on the tracker looks for the global block, and the two tabs trade roles: 130 is
    // now the matching tab and 50 the refused one.
    blockType = CBlockData::kTypeGlobal;
    targetTab = 130;
    otherTab = 50;
    // The first drop set this flag, so it is cleared for the check below to speak for the second
    // drop alone.
    target->SetModified(false);
    Mouse(source, 1, 120, 20);
    Mouse(source, 3, 126, 20);
    Mouse(source, 2, 126, 20);
    ASSERT_EQ(seen.drags, 1);
    EXPECT_EQ(seen.block.size(), static_cast<size_t>(CBlockData::kHeaderSize + CBlockAccessor::kGlobalSize));
    EXPECT_EQ(seen.onOtherKind, 0u);
    EXPECT_NE(seen.dropped, 0u);
    EXPECT_EQ(target->GetBankList()->GetGlobal()->GetDataPtr()[7], 0x33);
    EXPECT_TRUE(target->GetModified());
    EXPECT_NE(Everything(*target->GetBankList()), targetBefore);
}

TEST_F(PageSelectLayerTest, ADropTakesOnlyTheTabsOwnBankAndABlockCutShortChangesNothing)
{
    CLibraryWindow* source = OpenNew();
    CLibraryWindow* target = OpenNew(40, 60);
    CProgramList* programs = source->GetBankList()->GetProgramList();
    // The steps of 11 include 22, the program whose name is checked after each case.
    for (int k = 0; k < 200; k += 11)
        programs->GetProgram(k)->SetProgramName(("BOTH " + std::to_string(k)).c_str());
    source->GetBankList()->GetGlobal()->GetDataPtr()[9] = 0x5C;
    CBlockAccessor* accessor = g_sGlobal.pBlockAccessor;
    CBlockData programSet = accessor->GetBlockData(source->GetBankList(), CBlockData::kTypeProgramSet, 0, 0, 0);
    CBlockData global = accessor->GetBlockData(source->GetBankList(), CBlockData::kTypeGlobal, 0, 0, 0);
    const uint32_t programType = CBlockAccessor::GetClipboardType(CBlockData::kTypeProgramSet);
    const uint32_t globalType = CBlockAccessor::GetClipboardType(CBlockData::kTypeGlobal);
    ASSERT_GT(programSet.GetSize(), 0);
    ASSERT_GT(global.GetSize(), 0);
    std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'b', 'a', 'n', 'k'};

    // A positive cut shortens the block from its end; a negative one keeps nothing but the header.
    struct Item {
        uint32_t type;
        CBlockData* block;  // null: the text
        int cut;            // bytes taken off the end
    };
    struct Case {
        const char* name;
        int tab;
        std::vector<Item> items;
        bool programsReplaced;
        bool globalReplaced;
        size_t passedOver;  // items of another kind, each a debug line
    };
    // An item of the wrong kind is logged only when the tab's own kind is in the drag as well. The
    // program set alone on the global tab is refused without a debug line, hence its count of 0.
    const Case cases[] = {
        {"both banks, the global first, on the program tab",
         0,
         {{globalType, &global, 0}, {programType, &programSet, 0}},
         true,
         false,
         1},
        {"both banks, the programs first, on the global tab",
         1,
         {{programType, &programSet, 0}, {globalType, &global, 0}},
         false,
         true,
         1},
        {"text before the program set", 0, {{0x54455854u, nullptr, 0}, {programType, &programSet, 0}}, true, false, 1},
        {"the program set on the global tab", 1, {{programType, &programSet, 0}}, false, false, 0},
        {"a program set cut short", 0, {{programType, &programSet, 352}}, false, false, 0},
        {"a global block cut short", 1, {{globalType, &global, 1}}, false, false, 0},
        {"a program set of its header only", 0, {{programType, &programSet, -1}}, false, false, 0},
    };
    CPageSelectLayer* tabs = target->GetPageSelectLayer();
    CCustomPageButton* buttons = tabs->GetPageButtons();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBankList* library = target->GetBankList();
        // Both banks are emptied for each case, so the marks looked for below can only have come
        // from this case's drop.
        library->GetProgramList()->Clear();
        library->GetGlobal()->Clear();
        target->SetModified(false);
        s_asDebug.clear();
        // Taken after the clearing, so it is the state a refused drop has to leave behind.
        const std::vector<uint8_t> before = Everything(*library);
        CHfcDragFlavor flavor;
        ASSERT_TRUE(flavor.Create(10, 10));
        for (const Item& item : c.items) {
            if (item.block == nullptr) {
                flavor.AddData(item.type, text.data(), static_cast<int>(text.size()), -1);
                continue;
            }
            const int size = item.cut < 0 ? CBlockData::kHeaderSize : item.block->GetSize() - item.cut;
            flavor.AddData(item.type, item.block->GetData(), size, -1);
        }
        // The middle of the tab, in the tabs' own coordinates.
        const tagHfcRect& r = buttons->GetButton(c.tab)->sRect;
        // The button's rectangle and the control's share one origin, while the handler expects
        // points relative to the control, so the control's corner is subtracted.
        const int x = (r.left + r.right) / 2 - buttons->GetRect().left;
        const int y = (r.top + r.bottom) / 2 - buttons->GetRect().top;
        int effect = 0;
        // The handler is called directly, without a drag session, which lets a case hand it item
        // lists and lengths that a tab's own drag would not produce.
        const bool accepted = tabs->OnHfcCtrlDragReceive(buttons, &flavor, x, y, 0, &effect);
        flavor.Destroy();
        const bool replaced = c.programsReplaced || c.globalReplaced;
        EXPECT_EQ(accepted, replaced);
        EXPECT_EQ(effect, replaced ? 2 : 0);
        EXPECT_EQ(target->GetModified(), replaced);
        // The whole list is compared, so a missing line fails as well as an extra one; a count of
        // 0 asks for an empty list.
        EXPECT_EQ(s_asDebug, std::vector<std::string>(c.passedOver, "Internal Error: unknown drag flavor type..."));
        EXPECT_EQ(library->GetGlobal()->GetDataPtr()[9] == 0x5C, c.globalReplaced);
        EXPECT_EQ(std::string(library->GetProgramList()->GetProgram(22)->GetProgramName()) == "BOTH 22",
                  c.programsReplaced);
        // The two marks cover only one byte and one name; for a refusal the whole library is
        // compared, so a block written in part would be found.
        if (!replaced) {
            EXPECT_EQ(Everything(*library), before);
        }
    }
}
