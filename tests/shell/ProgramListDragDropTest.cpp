// The program list's drags and clipboard: a press dragged four pixels
// carries the selected programs (or a favourite); the effects over the
// list by modifier; the plain move that inserts, the copy, the exchange
// (overlapping ranges included), drops from another library's list, onto
// favourites and from a page tab; the page that turns under a resting drag;
// the drag image; Cut, Copy and Paste with items of any size and content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/model/CGlobal.h"
#include "data/params/CVxGlobalAccessor.h"
#include "data/params/X8830Record.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcClipboard.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "platform/qt/PlatDrag.h"
#include "tests/support/ProgramListEnv.h"

using namespace shelltest;

namespace {

// Qt's modifier bits as the platform hands them over.
constexpr uint32_t kQtShift = 0x02000000;
// Qt names this bit ControlModifier and on a Mac reports the Command key with it.
constexpr uint32_t kQtCommand = 0x04000000;
// This is Qt's AltModifier, which the Option key sets on a Mac.
constexpr uint32_t kQtOption = 0x08000000;
// What a simulated step reports the window accepted.
constexpr uint32_t kAcceptCopy = kPlatDropCopy;
constexpr uint32_t kAcceptMove = kPlatDropMove;
// An exchange has no drop action of its own and is reported as a link.
constexpr uint32_t kAcceptExchange = kPlatDropLink;

// The programs carry names made from their slot numbers, so after a drop the names tell which
// program went where. Drags start through the list's mouse handlers, while the steps over a target
// go through the window.
class ProgramListDragDropTest : public ProgramListEnv {
protected:
    void SetUp() override
    {
        ProgramListEnv::SetUp();
        // All 200 programs on one page.
        m_pList->ChangeViewMode(CProgramListLayer::kViewModeAll, true);
    }
    void TearDown() override
    {
        // Covers a test that ended before it could drop its tracker; the tracker refers to locals
        // that no longer exist.
        PlatDragSetTracker(nullptr);
        ProgramListEnv::TearDown();
    }
    // A press on (x, y) of the list moved four pixels: the drag, run by
    // `track` on the drag's session; then the release.
    void DragFromPoint(int x, int y, const std::function<void(PlatDragSession*)>& track)
    {
        int drags = 0;
        // The tracker answers 0 whatever the drop did. The results leave through what `track`
        // captures, and the changes the tests look for are made by the drop step itself, not by
        // this answer.
        PlatDragSetTracker([&](PlatDragSession* session) -> uint32_t {
            ++drags;
            track(session);
            return 0;
        });
        // The handlers are called on the list, so x and y are points of the list, without the
        // height of the page strip above it.
        m_pList->OnHfcMouseLButtonDown(nullptr, x, y, 0);
        m_pList->OnHfcMouseMove(nullptr, x + 2, y + 1, 0);
        EXPECT_EQ(drags, 0) << "three pixels start no drag";
        // The distance adds both axes: the move before made 2 + 1 = 3, this one makes 3 + 1 = 4
        // and starts the drag. The tracker has run by the time the call returns.
        m_pList->OnHfcMouseMove(nullptr, x + 3, y + 1, 0);
        EXPECT_EQ(drags, 1);
        m_pList->OnHfcMouseLButtonUp(nullptr, x + 3, y + 1, 0);
        // Dropped before returning, because the lambda refers to `drags` and `track`, which end
        // with this call.
        PlatDragSetTracker(nullptr);
        EXPECT_EQ(m_pList->GetPressIndex(), -1);
    }
    void DragFromCell(int from, const std::function<void(PlatDragSession*)>& track)
    {
        int x = 0;
        int y = 0;
        CellPoint(from, &x, &y);
        DragFromPoint(x, y, track);
    }
    // One step over a list cell (or favourite) of a window, in the window's
    // points.
    uint32_t Step(PlatDragSession* session, CLibraryWindow* window, PlatDragStep step, int index, uint32_t qt,
                  bool favourite = false)
    {
        int x = 0;
        int y = 0;
        if (favourite) {
            FavoritePoint(index, &x, &y);
        } else {
            CellPoint(index, &x, &y, window->GetProgramListLayer());
        }
        // The points come relative to the list, which lies below the 37 pixel page strip, hence y
        // + 37 for the window. All effects are offered, so the answer is the window's own choice.
        return PlatDragSimulate(session, window->GetPlatWindow(), step, x, y + 37, qt, kPlatDropAll);
    }
    // A drag of the selection from `from` dropped on `to` of the window.
    uint32_t DropOn(int from, CLibraryWindow* window, int to, uint32_t qt, bool favourite = false)
    {
        // 99 is neither a refusal nor one of the expected effects, so a drag that never started
        // shows up in the result.
        uint32_t dropped = 99;
        DragFromCell(from, [&](PlatDragSession* session) {
            // The window has to be entered before it is dropped on; the answer to the entering is
            // not kept.
            Step(session, window, PlatDragStep::Enter, to, qt, favourite);
            dropped = Step(session, window, PlatDragStep::Drop, to, qt, favourite);
        });
        return dropped;
    }
    // The place each program came from, read back by name.
    std::vector<int> Order(CLibraryWindow* window = nullptr)
    {
        // A name is one letter and three digits, so "Q017" reads as 17. A name of another length
        // gives -1, which no slot expects.
        std::vector<int> out;
        for (int i = 0; i < 200; ++i) {
            const std::string name = Name(i, window);
            out.push_back(name.size() == 4 ? std::stoi(name.substr(1)) : -1);
        }
        return out;
    }
    static bool IsPermutation(std::vector<int> order)
    {
        // Sorted, the list must read 0 to 199. Were program 2 copied over program 6, it would
        // begin 0, 1, 2, 2 and fail at place 3. The argument is a copy, so the caller's order
        // stays as it is.
        std::sort(order.begin(), order.end());
        for (int i = 0; i < 200; ++i)
            if (order[i] != i)
                return false;
        return true;
    }
    int Favorite(int slot, CLibraryWindow* window = nullptr)
    {
        // Without a window given, the favourite is read from the test's own library.
        CGlobal* global = (window != nullptr ? window : m_pWindow)->GetBankList()->GetGlobal();
        return VxGetGlobalAccessor()->GetParameter(global, kX8830GlobalGroupFavoriteProgram,
                                                   static_cast<uint32_t>(slot));
    }
    void SetFavorite(int slot, int program)
    {
        VxGetGlobalAccessor()->SetParameter(m_pWindow->GetBankList()->GetGlobal(), kX8830GlobalGroupFavoriteProgram,
                                            static_cast<uint32_t>(slot), program);
    }
    // A program item as the clipboard carries it.
    static tagDragProgramItem ItemOf(CProgram* program, int index)
    {
        // The item is zeroed first, so bytes that neither the index nor the program block fills
        // have a fixed value.
        tagDragProgramItem item = {};
        item.iIndex = index;
        program->GetProgramBlockBytes(item.aProgramBlock);
        return item;
    }
};

}  // namespace

TEST_F(ProgramListDragDropTest, APlainMoveTakesTheDraggedOutAndPutsThemBackAsOneRun)
{
    struct Case {
        const char* name;
        std::vector<int> dragged;
        int target;
        // slot -> the program that must stand there; every other slot of
        // [lo, hi] closes up, slots outside keep their programs.
        std::vector<std::pair<int, int>> placed;
        int lo, hi;
    };
    // Take 2 and 8 onto 5: without them the list reads 0 1 3 4 5 6 7 9, and the run goes in at
    // slot 5, giving 0 1 3 4 5 2 8 6 7 9. Close to the end the run moves back to fit: 10, 11 and
    // 12 dropped on 199 fill 197 to 199.
    const Case cases[] = {
        {"2 onto 6", {2}, 6, {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 2}, {7, 7}}, 2, 6},
        {"6 onto 2", {6}, 2, {{0, 0}, {1, 1}, {2, 6}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 7}}, 2, 6},
        {"2 and 8 onto 5", {2, 8}, 5, {{2, 3}, {4, 5}, {5, 2}, {6, 8}, {7, 6}, {8, 7}, {9, 9}}, 2, 8},
        {"2 and 8 onto 2", {2, 8}, 2, {{2, 2}, {3, 8}, {4, 3}, {8, 7}, {9, 9}}, 2, 8},
        {"2 and 8 onto 8", {2, 8}, 8, {{2, 3}, {7, 9}, {8, 2}, {9, 8}, {10, 10}}, 2, 9},
        {"a run onto its own first", {4, 5, 6}, 4, {{4, 4}, {5, 5}, {6, 6}}, 4, 6},
        {"three from below onto 199",
         {10, 11, 12},
         199,
         {{10, 13}, {196, 199}, {197, 10}, {198, 11}, {199, 12}},
         10,
         199},
        {"three with the last at 197 onto 198",
         {3, 4, 197},
         198,
         {{3, 5}, {195, 198}, {196, 3}, {197, 4}, {198, 197}, {199, 199}},
         3,
         198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a list where slot and program agree again, whatever the case
        // before moved.
        NamePrograms(m_pWindow);
        m_pWindow->SetModified(false);
        Select(c.dragged);
        const uint32_t dropped = DropOn(c.dragged.front(), m_pWindow, c.target, 0);
        // A run dropped onto its own first program is still taken as a move and marks the library
        // modified, though the order comes out the same.
        EXPECT_EQ(dropped, kAcceptMove);
        const std::vector<int> order = Order();
        // The placed slots are only samples; this check finds a program lost or doubled in the
        // others.
        EXPECT_TRUE(IsPermutation(order));
        for (const auto& p : c.placed)
            EXPECT_EQ(order[p.first], p.second) << "slot " << p.first;
        for (int i = 0; i < 200; ++i)
            if (i < c.lo || i > c.hi) {
                ASSERT_EQ(order[i], i) << "slot " << i;
            }
        // The dragged programs end selected where they landed.
        std::vector<int> landed;
        // The expected selection is worked out from where the programs stand now, in rising slot
        // order, so it holds for a run that moved back at the end too.
        for (int i = 0; i < 200; ++i)
            if (std::find(c.dragged.begin(), c.dragged.end(), order[i]) != c.dragged.end())
                landed.push_back(i);
        EXPECT_EQ(Selection(), landed);
        EXPECT_TRUE(m_pWindow->GetModified());
        for (int i = 0; i < 200; ++i)
            ASSERT_FALSE(m_pList->GetCellFlag(i) & CProgramListLayer::kCellDropTarget) << i;
    }
}

TEST_F(ProgramListDragDropTest, ARefusedInsertChangesNothingNotEvenTheSelection)
{
    struct Case {
        const char* name;
        std::vector<int> dragged;
        int target;
    };
    // In these cases a dragged program already stands at 198 or 199 and the target is one of those
    // two. In the move test 3, 4 and 197 onto 198 still goes through, so the target alone does not
    // decide it.
    const Case cases[] = {
        {"one at 198 onto 198", {10, 11, 198}, 198},
        {"one after 198 onto 198", {10, 199}, 199},
        {"three with 198 onto 198", {150, 198, 199}, 198},
    };
    // Program 10 is made the current one because an accepted drop forgets it; a refused one must
    // leave both the pointer and the index.
    g_sGlobal.sCurrent = tagCurrentProgramInfo{1, m_pWindow->GetLibraryId(), 10, m_pWindow->GetBankList()};
    g_sGlobal.pCurrentProgram = Program(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the last line read below belongs to this drop.
        s_asDebug.clear();
        Select(c.dragged);
        const uint32_t dropped = DropOn(c.dragged.front(), m_pWindow, c.target, 0);
        EXPECT_EQ(dropped, 0u);
        const std::vector<int> order = Order();
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(order[i], i) << "slot " << i;
        EXPECT_EQ(Selection(), c.dragged);
        EXPECT_FALSE(m_pWindow->GetModified());
        EXPECT_EQ(g_sGlobal.pCurrentProgram, Program(10));
        EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, 10);
        // back() on an empty list is undefined, so the test stops here if nothing was logged.
        ASSERT_FALSE(s_asDebug.empty());
        EXPECT_EQ(s_asDebug.back(), "Error@DropInsertFlavor : Can not insert to the tail of list.");
    }
    // These globals outlive the test and would keep pointing into the bank of its window.
    g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
    g_sGlobal.pCurrentProgram = nullptr;
}

TEST_F(ProgramListDragDropTest, OptionCopiesWhatFitsAndEachSlotKeepsItsBackup)
{
    // Five programs are dropped on 197 but only 197, 198 and 199 are left, so 0, 1 and 2 are
    // copied and 3 and 4 go nowhere.
    Select({0, 1, 2, 3, 4});
    EXPECT_EQ(DropOn(0, m_pWindow, 197, kQtOption), kAcceptCopy);
    const std::vector<int> order = Order();
    EXPECT_EQ(order[196], 196);
    EXPECT_EQ(order[197], 0);
    EXPECT_EQ(order[198], 1);
    EXPECT_EQ(order[199], 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(order[i], i) << "a copy leaves the source";
    // The selection moves from the sources to the copies, and counts only those that found a slot.
    EXPECT_EQ(Selection(), (std::vector<int>{197, 198, 199}));
    // Restore gives each slot what it held.
    PlatScriptPushAlert(1);
    // Nothing is selected anew before this: the selection is still 197 to 199, as the drop left
    // it. The answer pushed just before has to be waiting when the restore runs.
    m_pList->ExecuteRestore();
    EXPECT_EQ(Name(197), NameOf(197));
    EXPECT_EQ(Name(199), NameOf(199));
    // The program on the instrument is forgotten by a drop.
    EXPECT_EQ(g_sGlobal.pCurrentProgram, nullptr);
}

TEST_F(ProgramListDragDropTest, CommandExchangesAndOverlappingRangesLoseAndDuplicateNothing)
{
    struct Case {
        const char* name;
        std::vector<int> dragged;
        int target;
        std::vector<std::pair<int, int>> placed;
    };
    // The first dragged program trades with the target slot, the second with the slot after it,
    // and so on: 8 in the second case pairs with 21. For 2 and 3 onto 3 the result is that of
    // swapping the last pair first: 2 3 4 becomes 2 4 3, then 4 2 3. Swapping from the front would
    // give 3 4 2. In the last case 12 has no partner past 199 and stays.
    const Case cases[] = {
        {"2 onto 6 swaps", {2}, 6, {{2, 6}, {6, 2}}},
        {"two apart swap pairwise", {2, 8}, 20, {{2, 20}, {8, 21}, {20, 2}, {21, 8}}},
        {"2 and 3 onto 3", {2, 3}, 3, {{2, 4}, {3, 2}, {4, 3}}},
        {"5 to 7 onto 6", {5, 6, 7}, 6, {{5, 8}, {6, 5}, {7, 6}, {8, 7}}},
        {"onto its own first", {4, 5}, 4, {{4, 4}, {5, 5}}},
        {"past the end only what fits", {10, 11, 12}, 198, {{10, 198}, {11, 199}, {12, 12}, {198, 10}, {199, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NamePrograms(m_pWindow);
        Select(c.dragged);
        EXPECT_EQ(DropOn(c.dragged.front(), m_pWindow, c.target, kQtCommand), kAcceptExchange);
        const std::vector<int> order = Order();
        EXPECT_TRUE(IsPermutation(order));
        // Slots listed in `placed` are checked there; all others must still hold their own
        // program, which shows that an exchange shifts nothing.
        std::set<int> touched;
        for (const auto& p : c.placed) {
            EXPECT_EQ(order[p.first], p.second) << "slot " << p.first;
            touched.insert(p.first);
        }
        for (int i = 0; i < 200; ++i)
            if (touched.count(i) == 0) {
                ASSERT_EQ(order[i], i) << "slot " << i;
            }
    }
}

TEST_F(ProgramListDragDropTest, TheEffectOverTheListFollowsTheModifiersAndTheMarkFollowsThePointer)
{
    Select({3});
    struct Seen {
        uint32_t plain = 99, option = 99, command = 99, shift = 99, favourite = 99, button = 99;
        uint32_t mark8 = 0, mark9 = 0, favouriteMark = 0;
    } seen;
    DragFromCell(3, [&](PlatDragSession* session) {
        Step(session, m_pWindow, PlatDragStep::Enter, 8, 0);
        seen.plain = Step(session, m_pWindow, PlatDragStep::Move, 8, 0);
        // The mark has to be read while the drag is over the cell; once the drag leaves, it is
        // gone.
        seen.mark8 = m_pList->GetCellFlag(8);
        seen.option = Step(session, m_pWindow, PlatDragStep::Move, 9, kQtOption);
        seen.mark9 = m_pList->GetCellFlag(9);
        seen.command = Step(session, m_pWindow, PlatDragStep::Move, 9, kQtCommand);
        seen.shift = Step(session, m_pWindow, PlatDragStep::Move, 9, kQtShift);
        seen.favourite = Step(session, m_pWindow, PlatDragStep::Move, 4, 0, true);
        seen.favouriteMark = m_pList->GetFavoriteFlag(4);
        // The drag ends by leaving, without a drop, so whatever changed in the list would be the
        // hovering's doing.
        Step(session, m_pWindow, PlatDragStep::Leave, 0, 0);
    });
    EXPECT_EQ(seen.plain, kAcceptMove);
    EXPECT_EQ(seen.option, kAcceptCopy);
    EXPECT_EQ(seen.command, kAcceptExchange);
    // Shift is no modifier of its own here and gives the same effect as the plain drag.
    EXPECT_EQ(seen.shift, kAcceptMove);
    EXPECT_EQ(seen.favourite, kAcceptMove);
    EXPECT_TRUE(seen.mark8 & CProgramListLayer::kCellDropTarget);
    EXPECT_TRUE(seen.mark9 & CProgramListLayer::kCellDropTarget);
    EXPECT_TRUE(seen.favouriteMark & CProgramListLayer::kCellDropTarget);
    // Left: no mark stays, nothing moved.
    for (int i = 0; i < 200; ++i)
        ASSERT_FALSE(m_pList->GetCellFlag(i) & CProgramListLayer::kCellDropTarget) << i;
    EXPECT_FALSE(m_pList->GetFavoriteFlag(4) & CProgramListLayer::kCellDropTarget);
    // Hovering with each modifier in turn must not have moved the dragged program.
    EXPECT_EQ(Order()[3], 3);

    // Over a page button of view mode 0 nothing is accepted.
    m_pList->ChangeViewMode(0, true);
    m_pList->SelectCell(3, 0);
    // The page buttons start at x = 580 and are 76 wide, so 580 + 76 + 30 lies on the second one;
    // 115 is its height in the list and 37 that of the strip above.
    DragFromCell(3, [&](PlatDragSession* session) {
        PlatDragSimulate(session, m_pWindow->GetPlatWindow(), PlatDragStep::Enter, 580 + 76 + 30, 115 + 37, 0,
                         kPlatDropAll);
        seen.button = PlatDragSimulate(session, m_pWindow->GetPlatWindow(), PlatDragStep::Move, 580 + 76 + 31, 115 + 37,
                                       0, kPlatDropAll);
    });
    EXPECT_EQ(seen.button, 0u);
}

TEST_F(ProgramListDragDropTest, ADragRestingOnAPageButtonTurnsThePageOnTheSixthTick)
{
    // Only a paged view has buttons to rest on, so the view mode set up for the other tests is
    // left here.
    m_pList->ChangeViewMode(0, true);
    m_pList->SelectCell(3, 0);
    std::vector<int> pages;
    DragFromCell(3, [&](PlatDragSession* session) {
        // Page D's button.
        PlatDragSimulate(session, m_pWindow->GetPlatWindow(), PlatDragStep::Enter, 580 + 76 * 3 + 30, 115 + 37, 0,
                         kPlatDropAll);
        // The page is noted after each tick, which pins down the tick it turns on: a turn on the
        // fifth or the seventh would both fail.
        for (int tick = 0; tick < 6; ++tick) {
            Tick();
            pages.push_back(m_pList->GetBankPage());
        }
        // Then dropped on the new page's program 125 (shown as 126).
        int x = 0;
        int y = 0;
        // Asked for only after the page has turned, since program 125 is to be hit on the page now
        // shown. The dragged program 3 is still carried by the drag, though its page is no longer
        // the current one.
        CellPoint(125, &x, &y);
        PlatDragSimulate(session, m_pWindow->GetPlatWindow(), PlatDragStep::Move, x, y + 37, 0, kPlatDropAll);
        PlatDragSimulate(session, m_pWindow->GetPlatWindow(), PlatDragStep::Drop, x, y + 37, 0, kPlatDropAll);
    });
    // Five ticks leave page 0 in place and the sixth shows page 3, the one whose button the drag
    // rests on.
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 0, 0, 0, 3}));
    // Program 3 lands on slot 125 and those after it close up by one, so 125 is found at 124.
    EXPECT_EQ(Order()[125], 3);
    EXPECT_EQ(Order()[124], 125);
}

TEST_F(ProgramListDragDropTest, ADropFromAnotherLibraryCopiesWhateverTheModifiers)
{
    CLibraryWindow* other = OpenNew(40, 60);
    // Names with a Q tell the other library's programs from the dragged ones, which have the same
    // numbers.
    NamePrograms(other, 'Q');
    Settle();
    struct Case {
        const char* name;
        uint32_t qt;
        int target;
    };
    // The programs are not renamed between the cases, so the targets lie far enough apart for each
    // to find its slots and the one after them untouched.
    const Case cases[] = {{"plain", 0, 20}, {"command", kQtCommand, 30}, {"option", kQtOption, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({5, 6});
        // Opening the other window left it in front; the drag starts from this one, so it is
        // activated first.
        m_pWindow->Activate();
        Deliver();
        EXPECT_EQ(DropOn(5, other, c.target, c.qt), kAcceptCopy);
        EXPECT_EQ(Name(c.target, other), NameOf(5));
        EXPECT_EQ(Name(c.target + 1, other), NameOf(6));
        // The slot behind the two copies keeps its program: the drop overwrites and does not push
        // the rest down.
        EXPECT_EQ(Name(c.target + 2, other), NameOf(c.target + 2, 'Q'));
        // The source keeps its programs and is not modified.
        EXPECT_EQ(Name(5), NameOf(5));
        // A plain or Command drop within one list changes the source, but between libraries it
        // must not.
        EXPECT_FALSE(m_pWindow->GetModified());
        EXPECT_TRUE(other->GetModified());
    }
    // A program dragged onto the other library's favourites is refused.
    const int before = Favorite(2, other);
    // Between libraries only a drop on the list itself is taken: the favourite's value must not
    // change, and the drop must report 0.
    Select({7});
    uint32_t overFavourite = 99;
    DragFromCell(7, [&](PlatDragSession* session) {
        int x = 0;
        int y = 0;
        FavoritePoint(2, &x, &y);
        PlatDragSimulate(session, other->GetPlatWindow(), PlatDragStep::Enter, x, y + 37, 0, kPlatDropAll);
        overFavourite =
            PlatDragSimulate(session, other->GetPlatWindow(), PlatDragStep::Drop, x, y + 37, 0, kPlatDropAll);
    });
    EXPECT_EQ(overFavourite, 0u);
    EXPECT_EQ(Favorite(2, other), before);
}

TEST_F(ProgramListDragDropTest, FavouritesAreSetByAProgramAndSwappedByAnotherFavourite)
{
    // Two known and different values, so that a swap can be told from a plain overwrite further
    // down.
    SetFavorite(4, 17);
    SetFavorite(9, 33);
    // A program onto favourite 4 of the same list: the favourite names it.
    Select({120, 121});
    // Two programs are dragged but a favourite holds one number, and the first of them, 120, is
    // taken. Setting a favourite counts as a copy.
    EXPECT_EQ(DropOn(120, m_pWindow, 4, 0, true), kAcceptCopy);
    EXPECT_EQ(Favorite(4), 120);
    EXPECT_TRUE(m_pList->GetFavoriteFlag(4) & CProgramListLayer::kCellSelected);
    EXPECT_EQ(Order()[120], 120) << "the programs stay where they are";
    EXPECT_TRUE(m_pWindow->GetModified());

    // Favourite 9 dragged onto favourite 4: they swap.
    int x = 0;
    int y = 0;
    FavoritePoint(9, &x, &y);
    uint32_t dropped = 99;
    uint32_t overProgram = 99;
    DragFromPoint(x, y, [&](PlatDragSession* session) {
        // The list knows that a favourite is under way, not a program, and the flag is only up
        // while the drag runs.
        EXPECT_TRUE(m_pList->IsFavoriteDragRunning());
        Step(session, m_pWindow, PlatDragStep::Enter, 50, 0);
        overProgram = Step(session, m_pWindow, PlatDragStep::Move, 50, 0);
        Step(session, m_pWindow, PlatDragStep::Move, 4, 0, true);
        dropped = Step(session, m_pWindow, PlatDragStep::Drop, 4, 0, true);
    });
    // A favourite is not a program to insert, so the list's cells refuse it although the drag
    // began in the same list.
    EXPECT_EQ(overProgram, 0u);
    EXPECT_EQ(dropped, kAcceptMove);
    // Before the drop favourite 4 held 120 and favourite 9 held 33; afterwards each has the
    // other's number.
    EXPECT_EQ(Favorite(4), 33);
    EXPECT_EQ(Favorite(9), 120);
    EXPECT_TRUE(m_pList->GetFavoriteFlag(4) & CProgramListLayer::kCellSelected);
    EXPECT_FALSE(m_pList->IsFavoriteDragRunning());

    // A favourite dragged to another library's favourites is refused.
    CLibraryWindow* other = OpenNew(40, 60);
    Settle();
    const int otherBefore = Favorite(4, other);
    m_pWindow->Activate();
    Deliver();
    FavoritePoint(4, &x, &y);
    DragFromPoint(x, y, [&](PlatDragSession* session) {
        int fx = 0;
        int fy = 0;
        FavoritePoint(4, &fx, &fy);
        PlatDragSimulate(session, other->GetPlatWindow(), PlatDragStep::Enter, fx, fy + 37, 0, kPlatDropAll);
        // `dropped` still holds the move from the swap above, so a 0 can only come from this drop.
        dropped = PlatDragSimulate(session, other->GetPlatWindow(), PlatDragStep::Drop, fx, fy + 37, 0, kPlatDropAll);
    });
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(Favorite(4, other), otherBefore);
}

TEST_F(ProgramListDragDropTest, ABankDraggedFromAPageTabIsNotTakenByTheList)
{
    // The order is kept from before the drag, because the list has to come out exactly as it was.
    const std::vector<int> before = Order();
    uint32_t over = 99;
    uint32_t dropped = 99;
    int drags = 0;
    PlatDragSetTracker([&](PlatDragSession* session) -> uint32_t {
        ++drags;
        over = Step(session, m_pWindow, PlatDragStep::Enter, 60, 0);
        dropped = Step(session, m_pWindow, PlatDragStep::Drop, 60, 0);
        return dropped;
    });
    // Tab 0 spans 23 to 92 across, 6 to 35 down.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 1, 1, 40, 20, 0);
    // Five across from the press at 40, past the four pixels, so the tab starts a drag of its
    // whole bank.
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 3, 1, 45, 20, 0);
    PlatSimulateMouse(m_pWindow->GetPlatWindow(), 2, 1, 45, 20, 0);
    Deliver();
    PlatDragSetTracker(nullptr);
    // Without a drag the two answers would still be 99, so the test does not go on to them.
    ASSERT_EQ(drags, 1);
    EXPECT_EQ(over, 0u);
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(Order(), before);
    EXPECT_FALSE(m_pWindow->GetModified());
}

TEST_F(ProgramListDragDropTest, TheDragImageIsTheCellFramedInBlack)
{
    struct Case {
        const char* name;
        bool favourite;
        int width;
        int frameWidth;
    };
    // A program's frame runs along the full 189 pixels of its image, while a favourite's image is
    // 49 wide but framed only up to 38.
    const Case cases[] = {{"program, view mode 1", false, 189, 189}, {"favourite", true, 49, 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcOffscreenContext image(c.width, 13);
        m_pList->PaintDragImage(&image, 7, c.favourite);
        CHfcBmp* bmp = image.GetBmp();
        EXPECT_EQ(bmp->GetPixel(0, 0), 0xFF000000u);
        // The image is 13 high, so row 12 is the last: this is the frame's lower right corner, at
        // x = 188 for the program and 37 for the favourite.
        EXPECT_EQ(bmp->GetPixel(c.frameWidth - 1, 12), 0xFF000000u);
        EXPECT_EQ(bmp->GetPixel(c.frameWidth / 2, 12), 0xFF000000u);
        // Inside, the cell as drawn unselected: not black, not empty.
        EXPECT_NE(bmp->GetPixel(5, 6), 0xFF000000u);
        // The top byte of a pixel is its alpha: a value other than 0 means that something was
        // drawn there.
        EXPECT_NE(bmp->GetPixel(5, 6) >> 24, 0u);
    }
}

// ---- The clipboard

TEST_F(ProgramListDragDropTest, PasteWritesTheCopiedProgramOverTheFirstSelectedOnly)
{
    Select({9, 12});
    m_pWindow->OnCommandCopy();
    // Copy takes only the first of the two and also reduces the selection to it.
    EXPECT_EQ(Selection(), std::vector<int>{9});
    // The program about to be overwritten is made the current one, so that the paste can be seen
    // to forget it.
    g_sGlobal.sCurrent = tagCurrentProgramInfo{1, m_pWindow->GetLibraryId(), 5, m_pWindow->GetBankList()};
    g_sGlobal.pCurrentProgram = Program(5);
    Select({5, 6});
    m_pWindow->OnCommandPaste();
    // Only slot 5 takes the copied program; 6 was selected as well and keeps its own.
    const std::vector<int> order = Order();
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(order[i], i == 5 ? 9 : i) << i;
    EXPECT_EQ(Selection(), std::vector<int>{5});
    EXPECT_TRUE(m_pWindow->GetModified());
    EXPECT_EQ(g_sGlobal.pCurrentProgram, nullptr);
    EXPECT_EQ(g_sGlobal.sCurrent.bSet, 0);
    // Pasted into another library of the same run as well.
    CLibraryWindow* other = OpenNew(40, 60);
    other->GetProgramListLayer()->SelectCell(77, 0);
    // The first paste did not use up the clipboard, so the same item can be pasted again.
    other->OnCommandPaste();
    EXPECT_EQ(Name(77, other), NameOf(9));
    // The slot keeps its backup.
    PlatScriptPushAlert(1);
    // The first window's selection is still slot 5, where the paste left it, so the restore works
    // on that slot.
    m_pList->ExecuteRestore();
    EXPECT_EQ(Name(5), NameOf(5));
}

TEST_F(ProgramListDragDropTest, PasteTakesOnlyAWholeItemAndNothingWithoutASelection)
{
    CHfcClipboard clipboard;
    const uint32_t type = CProgramListLayer::GetDragProgramType();
    // An item from elsewhere whose texts run on without an end.
    tagDragProgramItem hostile = ItemOf(Program(40), 40);
    // The fill starts at the programmer's name and runs on over the comment, leaving no zero byte
    // in either. The program's own name is not touched, so Order can still read 40 from it.
    const size_t texts = offsetof(CProgram::tagProgramBlock, szProgrammerName);
    std::memset(hostile.aProgramBlock + texts, 'Z',
                sizeof(CProgram::tagProgramBlock::szProgrammerName) + sizeof(CProgram::tagProgramBlock::szComment));
    std::vector<uint8_t> longer(1000, 0x41);
    // The 1000 bytes begin with a complete item, the same one that the last case pastes, so only
    // the length can be the reason for refusing them.
    std::memcpy(longer.data(), &hostile, sizeof(hostile));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: the clipboard emptied
        int selected;                // -1: nothing selected
        bool pasted;
    };
    const uint8_t* h = reinterpret_cast<const uint8_t*>(&hostile);
    const Case cases[] = {
        {"nothing on the clipboard", {}, 3, false},
        {"one byte short", std::vector<uint8_t>(h, h + sizeof(hostile) - 1), 3, false},
        {"longer than an item", longer, 3, false},
        {"nothing selected", std::vector<uint8_t>(h, h + sizeof(hostile)), -1, false},
        {"texts without an end", std::vector<uint8_t>(h, h + sizeof(hostile)), 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case writes into slot 3 while the others expect it unchanged, so names and flag
        // are set afresh for each.
        NamePrograms(m_pWindow);
        m_pWindow->SetModified(false);
        if (c.bytes.empty())
            clipboard.Empty();
        else
            ASSERT_TRUE(clipboard.SetData(type, c.bytes.data(), static_cast<unsigned int>(c.bytes.size())));
        if (c.selected >= 0)
            Select({c.selected});
        else
            m_pList->ClearSelectedFlag();
        m_pWindow->OnCommandPaste();
        EXPECT_EQ(m_pWindow->GetModified(), c.pasted);
        const std::vector<int> order = Order();
        // Slot 3 may hold program 40 only where the paste was expected; otherwise all 200 must be
        // in place.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(order[i], i == 3 && c.pasted ? 40 : i) << i;
        if (!c.pasted)
            continue;
        // The texts are cut at their fields and ended.
        EXPECT_EQ(std::strlen(Program(3)->GetProgrammerName()), 24u);
        // The filler had no end of its own, so a length of exactly 64 shows that the paste cut the
        // text at its field and closed it there.
        EXPECT_EQ(std::strlen(Program(3)->GetComment()), 64u);
        EXPECT_EQ(std::string(Program(3)->GetProgrammerName()), std::string(24, 'Z'));
    }
}

TEST_F(ProgramListDragDropTest, CutAndCopyWithNothingSelectedTakeNothing)
{
    CHfcClipboard clipboard;
    // The clipboard is shared between tests, so an item left by an earlier one would otherwise
    // fail the check below.
    clipboard.Empty();
    m_pList->ClearSelectedFlag();
    m_pWindow->OnCommandCut();
    m_pWindow->OnCommandCopy();
    EXPECT_FALSE(clipboard.IsFormatAvailable(CProgramListLayer::GetDragProgramType()));
    // With nothing selected, cut must not fall back on the first program.
    EXPECT_EQ(Name(0), NameOf(0));
    EXPECT_TRUE(Selection().empty());
    // With a selection, cut puts the first on the clipboard and clears it.
    Select({14, 15});
    m_pWindow->OnCommandCut();
    // Two programs are selected, yet the clipboard holds exactly one item.
    EXPECT_EQ(clipboard.GetSize(CProgramListLayer::GetDragProgramType()), sizeof(tagDragProgramItem));
    // Cut turns the slot into an initialised program and does not close the gap: 15 stays at 15.
    EXPECT_TRUE(Program(14)->IsInitData());
    EXPECT_EQ(Name(15), NameOf(15));
    m_pList->SelectCell(20, 0);
    m_pWindow->OnCommandPaste();
    // The item was taken before the slot was cleared, so the paste brings back the name program 14
    // had.
    EXPECT_EQ(Name(20), NameOf(14));
}
