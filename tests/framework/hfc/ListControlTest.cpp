// The list control: grid layout in both orders, items and their renumbering,
// scrolling, the selection requests of clicks, Command and Shift clicks, the
// drag start after 4 pixels, double clicks, context clicks and keys, all
// through the window's own input path; and the redraw: whole list or single
// cells, erased cells, fills, fonts and captions.
#include "tests/support/ControlTestSupport.h"

#include <cstring>

#include "framework/hfc/CHfcCtrlList.h"

using namespace ctltest;

namespace {
// Reports of the list as text; applies select requests as a page does.
class ListListener : public RecordingListener {
public:
    // Turns each event into one line of text, so a test can compare a whole exchange with a Log,
    // order included. What p points to depends on the event: the item for select and activate, an
    // array of ints for drag and key, a point for context. Casting it before the switch has
    // settled the event would read the wrong type.
    bool OnHfcCtrlEvent(CHfcControl*, int event, int value, void* p) override
    {
        const std::string v = std::to_string(value);
        switch (event) {
        case CHfcCtrlList::kEventSelect: {
            auto* item = static_cast<CHfcCtrlListItem*>(p);
            Add((value != 0 ? "select " : "deselect ") + std::to_string(item->GetIndex()));
            // The selection changes while the request is being handled, so the next request in the
            // same gesture already meets the new state. That is why a click that logs "deselect 2,
            // select 4" at the press logs "deselect 4, select 4" at the release.
            if (applySelection)
                item->SetSelected(value != 0);
            break;
        }
        case CHfcCtrlList::kEventSelectDone: Add("done"); break;
        case CHfcCtrlList::kEventActivate:
            // The activated item arrives twice, as value and through p. If the two disagree, the
            // suffix makes the line differ from the expected log, so the mismatch shows up as a
            // failed comparison.
            Add("activate " + v + (static_cast<CHfcCtrlListItem*>(p)->GetIndex() == value ? "" : " (wrong item)"));
            break;
        case CHfcCtrlList::kEventScroll: Add("scroll " + v); break;
        case CHfcCtrlList::kEventDragStart: {
            // The five ints are the item index, the pointer in screen coordinates (x, y) and the
            // cell's corner relative to the pointer (x, y).
            const int* d = static_cast<const int*>(p);
            Add("drag " + v + " item " + std::to_string(d[0]) + " at " + std::to_string(d[1]) + "," +
                std::to_string(d[2]) + " cell " + std::to_string(d[3]) + "," + std::to_string(d[4]));
            break;
        }
        case CHfcCtrlList::kEventContext: {
            const auto* pt = static_cast<const tagHfcPoint*>(p);
            Add("context " + v + " at " + std::to_string(pt->x) + "," + std::to_string(pt->y));
            break;
        }
        case CHfcCtrlList::kEventKey: {
            const int* k = static_cast<const int*>(p);
            Add("key " + v + " " + std::to_string(k[0]) + "," + std::to_string(k[1]));
            break;
        }
        default: Add("event " + std::to_string(event)); break;
        }
        return false;
    }
    bool applySelection = true;
};

// A list that counts its erased cells.
class CountingList : public CHfcCtrlList {
public:
    // Notes the cells erased one at a time, then lets the base class do the real erasing, so pixel
    // checks still hold. Calls with all set are passed on without being noted.
    void EraseCell(CHfcDrawContext* ctx, int viewIndex, bool all) override
    {
        if (!all)
            erased.push_back(viewIndex);
        CHfcCtrlList::EraseCell(ctx, viewIndex, all);
    }
    // View indices in the order they were erased. Nothing resets the vector by itself, so a test
    // clears it before the part it wants to measure.
    std::vector<int> erased;
};

// The two fills and the frame colour differ from each other and from 0, so a single pixel tells
// which of them was painted there.
constexpr uint32_t kSelectedFill = 0xFF204060u;
constexpr uint32_t kHoldFill = 0xFF603020u;
constexpr uint32_t kDropFrame = 0xFFFF00FFu;

// A list at (10, 10) of 200 x 120: 2 columns x 4 rows of 100 x 30 cells,
// font 6 x 9.
class ListTest : public ControlWindowTest {
protected:
    // Fills the parameters but creates no list, so that a test can still change them before it
    // calls Build or Create. The base fixture is set up first because it provides the window and
    // layer that Build uses.
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pFont = MakeFont(6, 9);
        // The third argument shows up in the pixels as an exclusive or: a glyph of this font reads
        // GlyphColour(c) ^ 0x00FF0000. The disabled font differs in the same way by 0x0000FF00, so
        // a pixel also tells which font was used.
        m_pSelectedFont = MakeFont(6, 9, 0x00FF0000u);
        m_pDisabledFont = MakeFont(6, 9, 0x0000FF00u);
        // Starts from the class defaults, so fields that are not set below keep the values a plain
        // list would have.
        m_sParam = CHfcCtrlList::sm_mDefaultParam;
        m_sParam.iX = 10;
        m_sParam.iY = 10;
        m_sParam.iWidth = 200;
        m_sParam.iHeight = 120;
        m_sParam.pBmpFont = m_pFont.get();
        m_sParam.pBmpFontSelected = m_pSelectedFont.get();
        m_sParam.pBmpFontDisabled = m_pDisabledFont.get();
        m_sParam.iColumns = 2;
        m_sParam.iRows = 4;
        // With margins 2 and 1 the inner rectangle of the cell at 10,10 begins at 12,11 and is 100
        // - 2 * 2 = 96 wide. The pixel positions in the drawing tests are worked out from this.
        m_sParam.iMarginX = 2;
        m_sParam.iMarginY = 1;
        m_sParam.uSelectedColor = kSelectedFill;
        m_sParam.uHoldColor = kHoldFill;
        m_sParam.uDropTargetColor = kDropFrame;
    }
    void TearDown() override
    {
        // A test may have destroyed the list itself, or never have created the shared one.
        // Otherwise the list goes here, before the base fixture is torn down.
        if (m_mList.IsCreated())
            m_mList.Destroy();
        ControlWindowTest::TearDown();
    }
    // Creates the list with `items` items captioned "I<n>", shown in the layer.
    void Build(int items, uint32_t flags = kHfcListColumnMajor | kHfcListDragStart)
    {
        m_sParam.uFlags = flags;
        // A fatal assertion leaves only this function, not the test that called it, so after a
        // failed Create the test goes on with a list that has no items and is in no layer.
        ASSERT_TRUE(m_mList.Create(&m_sParam, 4, 0));
        for (int i = 0; i < items; ++i)
            m_mList.AddItem()->SetCaption(("I" + std::to_string(i)).c_str());
        // Set after the items are added, so that filling the list leaves nothing in the log.
        m_mList.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mList, false);
        m_mList.Show(true);
        m_mList.Update(false, false);
        // Empties the pending rectangle left by the first drawing, so a test that reads it later
        // sees just its own changes.
        m_pWindow->FlushUpdateRect();
    }
    // The centre of the cell of view index v, in layer coordinates.
    tagHfcPoint Centre(int v)
    {
        // ViewIndexToPoint gives the cell's corner; half of a 100 x 30 cell leads to the centre.
        // In column-major order view 6 is column 1, row 2: corner 110,70 and centre 160,85. With
        // other cell sizes the offsets 50 and 15 no longer hit the centre.
        tagHfcPoint p{0, 0};
        m_mList.ViewIndexToPoint(&p, v);
        return tagHfcPoint{p.x + 50, p.y + 15};
    }
    void Click(int v, uint32_t qtMods = 0)
    {
        const tagHfcPoint p = Centre(v);
        Press(p.x, p.y, qtMods);
        Release(p.x, p.y, qtMods);
    }
    // A click on the bare layer, so that the next click is not a double click.
    void Forget()
    {
        Press(230, 150);
        Release(230, 150);
    }
    // Sets the state of every item directly instead of by a click. As -1 equals no index, it
    // clears the selection, and it leaves at most one item selected even in a multiple-selection
    // list. Tests empty the log afterwards.
    void Select(int index)
    {
        for (int i = 0; i < m_mList.GetNumItems(); ++i)
            m_mList.SetItemSelected(i, i == index);
    }

    // The parameters hold bare pointers to these fonts. Members are destroyed in reverse order of
    // declaration, so fonts declared before the list outlive it.
    std::unique_ptr<CHfcBmp> m_pFont, m_pSelectedFont, m_pDisabledFont;
    tagHfcCtrlListParam m_sParam{};
    CountingList m_mList;
    ListListener m_mListener;
};

TEST_F(ListTest, CreateRefusesAMissingFontOrSizeAndFillsTheTextDefaults)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*change)(tagHfcCtrlListParam&);
    };
    const Case refused[] = {
        {"no font", [](tagHfcCtrlListParam& p) { p.pBmpFont = nullptr; }},
        {"no width", [](tagHfcCtrlListParam& p) { p.iWidth = 0; }},
        {"negative height", [](tagHfcCtrlListParam& p) { p.iHeight = -4; }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Each case spoils a fresh copy, so a refusal has exactly one cause and m_sParam stays
        // valid for the successful Create further down.
        tagHfcCtrlListParam p = m_sParam;
        c.change(p);
        CHfcCtrlList list;
        EXPECT_FALSE(list.Create(&p, 0, 0));
        EXPECT_FALSE(list.IsCreated());
    }
    CHfcCtrlList list;
    EXPECT_FALSE(list.Create(nullptr, 0, 0));

    // A character size of 0 is taken from the font, here 6 x 9. The text position checked below
    // depends on that height.
    m_sParam.iCharWidth = 0;
    m_sParam.iCharHeight = 0;
    m_sParam.iMaxItems = 9;
    ASSERT_TRUE(list.Create(&m_sParam, 3, 8));
    EXPECT_EQ(list.GetParam().iCharWidth, 6);
    EXPECT_EQ(list.GetParam().iCharHeight, 9);
    // Text y: trunc(30 / 2) - 9 / 2 - margin 1.
    EXPECT_EQ(list.GetParam().iTextY, 15 - 4 - 1);
    // The item limit doubles as the control's maximum integer value; the next two checks show
    // Create's second and third arguments coming back as id and data.
    EXPECT_EQ(list.GetMaxIntValue(), 9);
    EXPECT_EQ(list.GetId(), 3);
    EXPECT_EQ(list.GetData(), 8);
    EXPECT_FLOAT_EQ(list.GetCellWidth(), 100.0f);
    EXPECT_FLOAT_EQ(list.GetCellHeight(), 30.0f);
    // The class default: column-major, single selection, drag start.
    EXPECT_TRUE(CHfcCtrlList().IsColumnMajor());
    // These lists are temporaries that were never created, so the flags read here are those a list
    // has before Create.
    EXPECT_FALSE(CHfcCtrlList().IsMultipleSelection());
    EXPECT_TRUE(CHfcCtrlList().IsDragStartEnabled());
}

TEST_F(ListTest, ItemsLieOnLinesOfTheListsOrder)
{
    struct Case {
        const char* name;
        bool columnMajor;
        int columns, rows, items, item;
        int lines, viewLines, line, column, row;
    };
    const Case cases[] = {
        {"CC map, column-major", true, 2, 32, 64, 40, 2, 2, 1, 1, 8},
        {"CC map, row-major", false, 2, 32, 64, 40, 32, 32, 20, 0, 20},
        {"5 items, 4 per line", false, 4, 2, 5, 4, 2, 2, 1, 0, 1},
        {"one cell", true, 1, 1, 3, 2, 3, 1, 2, 0, 0},
        {"empty", true, 2, 4, 0, 0, 0, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagHfcCtrlListParam p = m_sParam;
        p.iColumns = c.columns;
        p.iRows = c.rows;
        p.uFlags = c.columnMajor ? kHfcListColumnMajor : 0;
        CHfcCtrlList list;
        ASSERT_TRUE(list.Create(&p, 0, 0));
        for (int i = 0; i < c.items; ++i)
            list.AddItem();
        EXPECT_EQ(list.GetNumLines(), c.lines);
        EXPECT_EQ(list.GetNumViewLines(), c.viewLines);
        EXPECT_EQ(list.GetNumViewItems(), c.columns * c.rows);
        // Also checked for the empty list, where index 0 names no item: the line comes from the
        // layout alone.
        EXPECT_EQ(list.GetItemLine(c.item), c.line);
        if (c.items == 0)
            continue;
        list.SetCurrentLine(c.line - c.line % c.viewLines);
        const int v = list.IndexToViewIndex(c.item);
        int column = -1, row = -1;
        list.ViewIndexToCellIndicator(&column, &row, v);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(list.ViewIndexToIndex(v), c.item);
    }
}

TEST_F(ListTest, CellsEndAtTruncatedMultiplesAndPointsFindTheirCell)
{
    // 100 pixels in 3 columns: cells of 33.33 pixels, spans 0-32, 33-65, 66-99.
    m_sParam.iWidth = 100;
    m_sParam.iColumns = 3;
    m_sParam.iRows = 1;
    m_sParam.iHeight = 30;
    Build(3, 0);
    struct Case {
        int x, y, view, dx;
    };
    // Points are relative to the list, so x 0 is its left edge although it stands at 10 in the
    // layer. The offsets lead from the point back to the cell's corner: 33 - 65 = -32, and 66 - 99
    // = -33. The first pixel past the right or bottom edge, 100 or 30, already belongs to no cell.
    const Case cases[] = {{0, 5, 0, 0},     {32, 5, 0, -32}, {33, 5, 1, 0},  {65, 5, 1, -32}, {66, 5, 2, 0},
                          {99, 29, 2, -33}, {100, 5, -1, 0}, {-1, 5, -1, 0}, {10, 30, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        int dx = 0, dy = 0;
        EXPECT_EQ(m_mList.PointToViewIndex(c.x, c.y, &dx, &dy), c.view);
        if (c.view >= 0) {
            EXPECT_EQ(dx, c.dx);
            EXPECT_EQ(dy, -c.y);
        }
    }
    tagHfcPoint p{0, 0};
    // This direction answers in layer coordinates, unlike the points above: the list's own x of 10
    // is added to the truncated 2 * 33.33 = 66.
    m_mList.CellIndicatorToPoint(&p, 2, 0);
    EXPECT_EQ(p.x, 10 + 66);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(m_mList.PointToIndex(50, 3), 1);
    // Columns and rows of 0 count as 1: no division by zero.
    m_sParam.iColumns = 0;
    m_sParam.iRows = 0;
    CHfcCtrlList single;
    ASSERT_TRUE(single.Create(&m_sParam, 0, 0));
    EXPECT_EQ(single.GetNumViewItems(), 1);
    // Callers that don't need the offsets may pass null. The single cell fills the whole list, so
    // its last pixel, 99,29, still finds view 0.
    EXPECT_EQ(single.PointToViewIndex(99, 29, nullptr, nullptr), 0);
}

TEST_F(ListTest, ItemsAreRenumberedAndTheMaximumIsKept)
{
    // Three items and one insert reach this limit exactly, so the next add and insert have to be
    // refused.
    m_sParam.iMaxItems = 4;
    Build(3);
    CHfcCtrlListItem* inserted = m_mList.InsertItem(1);
    ASSERT_NE(inserted, nullptr);
    inserted->SetCaption("new");
    EXPECT_EQ(m_mList.AddItem(), nullptr);      // the maximum
    EXPECT_EQ(m_mList.InsertItem(0), nullptr);  // also for an insert
    EXPECT_EQ(m_mList.InsertItem(-1), nullptr);
    // Joins the captions in list order and checks on the way that every item's own index equals
    // its position. Each use below therefore tests the renumbering as well as the order.
    auto captions = [&] {
        std::string s;
        for (int i = 0; i < m_mList.GetNumItems(); ++i) {
            EXPECT_EQ(m_mList.GetItem(i)->GetIndex(), i);
            s += std::string(m_mList.GetItem(i)->GetCaption()) + " ";
        }
        return s;
    };
    EXPECT_EQ(captions(), "I0 new I1 I2 ");
    // The first argument is the destination and the second the source: item 3, "I2", goes to the
    // front and the others move up by one. The next call takes item 1, "I0", to position 3.
    EXPECT_TRUE(m_mList.MoveItem(0, 3));
    EXPECT_EQ(captions(), "I2 I0 new I1 ");
    EXPECT_TRUE(m_mList.MoveItem(3, 1));
    EXPECT_EQ(captions(), "I2 new I1 I0 ");
    EXPECT_FALSE(m_mList.MoveItem(4, 0));
    EXPECT_TRUE(m_mList.DeleteItem(1));
    EXPECT_EQ(captions(), "I2 I1 I0 ");
    // Three items are left, so 3 is the first index past the end.
    EXPECT_FALSE(m_mList.DeleteItem(3));
    EXPECT_FALSE(m_mList.DeleteItem(-1));
    EXPECT_EQ(m_mList.GetItem(3), nullptr);
    // Past the end an insert appends.
    ASSERT_NE(m_mList.InsertItem(40), nullptr);
    EXPECT_EQ(m_mList.GetItem(3)->GetIndex(), 3);
    m_mList.ClearItems();
    EXPECT_EQ(m_mList.GetNumItems(), 0);
}

TEST_F(ListTest, CaptionsKeep256CharactersAndCopyOutWithinTheBuffer)
{
    CHfcCtrlListItem item;
    // Cleared by hand, so that the checks of the flag depend on the setters and not on the state a
    // new item starts in.
    item.SetDirty(false);
    const std::string longText(300, 'x');
    item.SetCaption(longText.c_str());
    EXPECT_EQ(std::strlen(item.GetCaption()), 256u);
    EXPECT_TRUE(item.IsDirty());
    item.SetDirty(false);
    // The comparison is made on the cut text: the characters after the 256th are dropped first, so
    // this caption counts as unchanged and the item stays clean.
    item.SetCaption((std::string(256, 'x') + "yz").c_str());  // the same first 256
    EXPECT_FALSE(item.IsDirty());
    item.SetCaption("abc");
    // Filled with marks so that the terminator must come from GetCaption: a buffer of 3 takes two
    // characters and the closing zero.
    char buffer[3] = {'?', '?', '?'};
    EXPECT_STREQ(item.GetCaption(buffer, 3), "ab");
    item.SetCaption(nullptr);
    EXPECT_STREQ(item.GetCaption(), "");
    // Setters mark dirty only on a change.
    item.SetDirty(false);
    // Both calls pass the value a new item already has, enabled and not on hold.
    item.SetEnabled(true);
    item.SetHold(false);
    EXPECT_FALSE(item.IsDirty());
    item.SetHold(true);
    EXPECT_TRUE(item.IsDirty());
    CHfcCtrlListItem copy;
    copy.SetIndex(7);
    copy.SetDirty(false);
    item.SetUserValue(-1);
    // Assign takes over hold and the user value but leaves the index alone, because that belongs
    // to the item's place in its list. The copy becomes dirty.
    copy.Assign(item);
    EXPECT_TRUE(copy.GetHold());
    EXPECT_EQ(copy.GetUserValue(), -1);
    EXPECT_EQ(copy.GetIndex(), 7);
    EXPECT_TRUE(copy.IsDirty());
}

TEST_F(ListTest, CurrentLineAndAutoScrollStayWithinTheLines)
{
    // 2 columns x 4 rows, row-major: 2 items a line, 4 lines visible; 20 items, 10 lines.
    Build(20, kHfcListDragStart);
    struct Case {
        const char* name;
        // Mode -1 stands for a direct SetCurrentLine past the end; 0 and 1 are passed on to
        // AutoScroll, where 1 scrolls by pages.
        int startLine, index, mode, line;
    };
    const Case cases[] = {
        {"line past the end", 0, -1, -1, 9},
        {"visible, no scroll", 2, 9, 0, 2},
        {"above", 5, 4, 0, 2},
        {"below", 0, 13, 0, 3},
        {"last visible line", 3, 13, 0, 3},
        {"by pages", 0, 13, 1, 4},
        {"bad index", 1, 40, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mList.SetCurrentLine(c.startLine);
        if (c.mode < 0)
            m_mList.SetCurrentLine(40);
        else
            m_mList.AutoScroll(c.index, c.mode);
        EXPECT_EQ(m_mList.GetCurrentLine(), c.line);
    }
    m_mList.SetCurrentLine(-3);
    EXPECT_EQ(m_mList.GetCurrentLine(), 0);
    EXPECT_TRUE(m_mList.CheckNeedScroll(8));
    EXPECT_FALSE(m_mList.CheckNeedScroll(7));
}

// Covers single selection. The list asks for changes through the listener, and the listener
// applies them, so the final state checked here is the outcome of both together.
TEST_F(ListTest, AClickAsksForTheOnlySelectionAtThePressAndAgainAtTheRelease)
{
    Build(6);
    Select(2);
    m_mListener.Take();
    const tagHfcPoint p = Centre(4);
    Press(p.x, p.y);
    EXPECT_EQ(m_mListener.Take(), (Log{"deselect 2", "select 4", "done"}));
    EXPECT_EQ(m_mList.GetPressMode(), CHfcCtrlList::kPressSingle);
    Release(p.x, p.y);
    // The release asks again for the full change, though item 4 has been selected since the press.
    // A page therefore has to accept a deselect and a select of the same item in one go.
    EXPECT_EQ(m_mListener.Take(), (Log{"deselect 4", "select 4", "done"}));
    EXPECT_EQ(m_mList.GetSelectedItemIndex(), 4);
    EXPECT_EQ(m_mList.GetNumSelectedItems(), 1);

    // A press on the selected item asks nothing until the release.
    Forget();
    Press(p.x, p.y);
    EXPECT_TRUE(m_mListener.Take().empty());
    Release(p.x, p.y);
    EXPECT_EQ(m_mListener.Take(), (Log{"deselect 4", "select 4", "done"}));

    // A disabled item, or a cell past the end, asks for nothing.
    Forget();
    m_mList.SetItemEnabled(1, false);
    Click(1);
    Forget();
    // Six items leave views 6 and 7 of the eight cells empty.
    Click(7);
    EXPECT_TRUE(m_mListener.Take().empty());
    // Clicks that hit no usable item leave the old selection standing.
    EXPECT_EQ(m_mList.GetSelectedItemIndex(), 4);
    // The listener may take the press itself.
    Forget();
    m_mListener.consumeDown = true;
    Press(Centre(0).x, Centre(0).y);
    EXPECT_TRUE(m_mListener.Take().empty());
    Release(Centre(0).x, Centre(0).y);
}

TEST_F(ListTest, CommandTogglesAtTheReleaseAndShiftAddsARange)
{
    Build(8, kHfcListColumnMajor | kHfcListMultipleSelection);
    struct Case {
        const char* name;
        int selected;  // before; -1 none
        int view;
        uint32_t mods;
        Log press, release;
    };
    // A Shift range runs from the selected item to the clicked one, is asked for in ascending
    // order in both directions, and skips the item that is already selected: 2 selected and a
    // click on 5 give 3, 4, 5. Without a selection it starts at 0. Shift acts at the press and
    // Command at the release, so the other half of each click stays silent.
    const Case cases[] = {
        {"Command on an unselected item", 1, 5, kQtControl, {}, {"select 5", "done"}},
        {"Command on a selected item", 5, 5, kQtControl, {}, {"deselect 5", "done"}},
        {"Shift up to the selection", 2, 5, kQtShift, {"select 3", "select 4", "select 5", "done"}, {}},
        {"Shift below the selection", 6, 4, kQtShift, {"select 4", "select 5", "done"}, {}},
        {"Shift without a selection", -1, 2, kQtShift, {"select 0", "select 1", "select 2", "done"}, {}},
        {"plain click", 6, 3, 0, {"deselect 6", "select 3", "done"}, {"deselect 3", "select 3", "done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        m_mListener.Take();
        const tagHfcPoint p = Centre(c.view);
        Press(p.x, p.y, c.mods);
        EXPECT_EQ(m_mListener.Take(), c.press);
        Release(p.x, p.y, c.mods);
        EXPECT_EQ(m_mListener.Take(), c.release);
        // Two neighbouring cases click the same cell 5; without a click elsewhere the second could
        // count as a double click.
        Forget();
    }
    // In hold mode a range takes only the holdable items.
    Select(0);
    m_mList.GetItem(2)->SetHold(true);
    m_mList.SetHoldEnabled(true);
    m_mListener.Take();
    // The range from 0 to 3 would add 1, 2 and 3, but item 2 alone is on hold. Even the clicked
    // item 3 is left out.
    Click(3, kQtShift);
    EXPECT_EQ(m_mListener.Take(), (Log{"select 2", "done"}));
}

TEST_F(ListTest, AMoveOfFourPixelsFromThePressStartsOneDrag)
{
    struct Case {
        const char* name;
        uint32_t flags;
        int dx, dy;
        bool starts;
        Log release;
    };
    // The distance is the sum of both directions: 3 + 1 and 0 + 4 reach 4, while 2 + 1 = 3 does
    // not and stays a click, whose release asks for the selection again. After a drag has started
    // the release is silent.
    const Case cases[] = {
        {"3 right, 1 down", kHfcListColumnMajor | kHfcListDragStart, 3, 1, true, {}},
        {"4 up", kHfcListColumnMajor | kHfcListDragStart, 0, -4, true, {}},
        {"2 right, 1 down", kHfcListColumnMajor | kHfcListDragStart, 2, 1, false, {"deselect 5", "select 5", "done"}},
        // Disarmed without a report: the release is no click either.
        {"drag start off", kHfcListColumnMajor, 3, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags are handed over at Create, so each case builds the list anew and destroys it
        // at the end.
        Build(6, c.flags);
        // Item 5 sits in the second column, row 1: cell 110,40 - 210,70 in the layer.
        Press(140, 52);
        // Drops the selection requests of the press, so that what follows is compared with the
        // drag report alone.
        m_mListener.Take();
        MoveTo(140 + c.dx, 52 + c.dy);
        if (c.starts) {
            // The report gives the pointer in screen coordinates, so the expected point is
            // converted through the layer. The press is 30,12 inside the cell at 110,40; after a
            // move by 3,1 the corner lies at -33,-13 from the pointer.
            tagHfcPoint screen{140 + c.dx, 52 + c.dy};
            m_mLayer.LocalToGlobal(&screen);
            // The cell's corner relative to the pointer now.
            const std::string expected = "drag 5 item 5 at " + std::to_string(screen.x) + "," +
                                         std::to_string(screen.y) + " cell " + std::to_string(-30 - c.dx) + "," +
                                         std::to_string(-12 - c.dy);
            EXPECT_EQ(m_mListener.Take(), (Log{expected}));
            // Moving on starts nothing more: the press armed one drag.
            MoveTo(170, 60);
        }
        EXPECT_TRUE(m_mListener.Take().empty());
        Release(140 + c.dx, 52 + c.dy);
        EXPECT_EQ(m_mListener.Take(), c.release);
        m_mList.Destroy();
        Forget();
    }
}

TEST_F(ListTest, DoubleClickAndEnterActivateAnEnabledItem)
{
    Build(6);
    const tagHfcPoint p = Centre(3);
    Press(p.x, p.y);
    Release(p.x, p.y);
    m_mListener.Take();
    DoubleClick(p.x, p.y);
    // The double click selects and then activates, and the log ends with the activation instead of
    // "done".
    EXPECT_EQ(m_mListener.Take(), (Log{"deselect 3", "select 3", "activate 3"}));
    // Unlike the release of a single click, this one asks for nothing: the action was completed at
    // the double click.
    Release(p.x, p.y);
    EXPECT_TRUE(m_mListener.Take().empty());

    // The key singleton's focus: Return activates the selection.
    CHfcKey::sm_pInstance->SetFocus(&m_mList, nullptr);
    Key(kQtKeyReturn, "\r");
    EXPECT_EQ(m_mListener.Take(), (Log{"deselect 3", "select 3", "activate 3"}));
    m_mList.SetItemEnabled(3, false);
    // Enter on the keypad takes the same way as Return. Item 3 is still selected but now disabled,
    // and the key is not passed on to the page either.
    Key(kQtKeyEnter, "\r", kQtKeypad);
    EXPECT_EQ(m_mListener.Take(), (Log{}));  // a disabled item is neither selected nor activated
    // Without a selection Return is a key the list leaves to its page.
    Select(-1);
    // The report carries -1 for the missing selection and 13, the code of the carriage return.
    Key(kQtKeyReturn, "\r");
    EXPECT_EQ(m_mListener.Take(), (Log{"key -1 13,0"}));
}

TEST_F(ListTest, ContextClicksReportTheItemAndTheLayerPoint)
{
    Build(3);
    // Right button over an empty cell: the release reports -1.
    const tagHfcPoint empty = Centre(6);
    // The last argument, 2, is the right button; a press without it uses the left one.
    Press(empty.x, empty.y, 0, 2);
    Release(empty.x, empty.y, 0, 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"rdown", "context -1 at 160,85"}));
    // Over an unselected item the press selects it first.
    const tagHfcPoint p = Centre(1);
    Press(p.x, p.y, 0, 2);
    // Nothing was selected before, so there is no deselect. The context report itself waits for
    // the release.
    EXPECT_EQ(m_mListener.Take(), (Log{"rdown", "select 1", "done"}));
    Release(p.x, p.y, 0, 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"context 1 at 60,55"}));
    // With the report at the press, the release says nothing.
    Forget();
    m_mList.SetContextOnPress(true);
    Press(p.x, p.y, 0, 2);
    // Item 1 is still selected from the click before, so the press adds no selection requests to
    // the report.
    EXPECT_EQ(m_mListener.Take(), (Log{"rdown", "context 1 at 60,55"}));
    Release(p.x, p.y, 0, 2);
    EXPECT_TRUE(m_mListener.Take().empty());
    // Control with the left button is a context click that still selects.
    Forget();
    const tagHfcPoint q = Centre(2);
    Press(q.x, q.y, 0x10000000u);
    // Here the context report comes before the selection requests, so a page that handles it still
    // finds item 1 selected.
    EXPECT_EQ(m_mListener.Take(), (Log{"context 2 at 60,85", "deselect 1", "select 2", "done"}));
    Release(q.x, q.y);
}

// Across the lines a key steps by one whole line, within a line by 1. In column-major order 5 goes
// left to 5 - 4 = 1 and right to 5 + 4 = 9; in row-major order it goes up to 5 - 2 = 3. A step
// that would leave items 0 to 9, such as 7 + 4 = 11, keeps the selection. With nothing selected,
// Down takes item 0.
TEST_F(ListTest, ArrowKeysMoveTheSelectionByTheListsOrder)
{
    struct Case {
        const char* name;
        bool columnMajor;
        int selected, qtKey, target;
    };
    // 10 items in 2 columns x 4 rows: column-major lines of 4, row-major lines of 2.
    const Case cases[] = {
        {"col left", true, 5, kQtKeyLeft, 1},      {"col left at the edge", true, 2, kQtKeyLeft, 2},
        {"col up", true, 5, kQtKeyUp, 4},          {"col up at 0", true, 0, kQtKeyUp, 0},
        {"col right", true, 5, kQtKeyRight, 9},    {"col right past", true, 7, kQtKeyRight, 7},
        {"col down", true, 5, kQtKeyDown, 6},      {"col down at the end", true, 9, kQtKeyDown, 9},
        {"row left", false, 5, kQtKeyLeft, 4},     {"row left at 0", false, 0, kQtKeyLeft, 0},
        {"row up", false, 5, kQtKeyUp, 3},         {"row up at the top", false, 1, kQtKeyUp, 1},
        {"row right", false, 5, kQtKeyRight, 6},   {"row right at the end", false, 9, kQtKeyRight, 9},
        {"row down", false, 5, kQtKeyDown, 7},     {"row down past", false, 8, kQtKeyDown, 8},
        {"no selection", true, -1, kQtKeyDown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(10, c.columnMajor ? kHfcListColumnMajor : 0);
        CHfcKey::sm_pInstance->SetFocus(&m_mList, nullptr);
        Select(c.selected);
        m_mListener.Take();
        Key(c.qtKey, nullptr);
        EXPECT_EQ(m_mList.GetSelectedItemIndex(), c.target);
        // Given up before the list is destroyed, so that keys are not directed at a destroyed
        // control.
        CHfcKey::sm_pInstance->ReleaseFocus();
        m_mList.Destroy();
        // Build adds the same list to the layer again in the next case, so it is taken out here.
        m_mLayer.RemoveControl(&m_mList, false);
    }
}

TEST_F(ListTest, KeysAskToScrollToAnItemOutOfViewAndPassOtherKeysOn)
{
    // Row-major, 2 a line, 4 lines visible: item 8 is on line 4.
    Build(12, 0);
    CHfcKey::sm_pInstance->SetFocus(&m_mList, nullptr);
    Select(7);
    m_mListener.Take();
    Key(kQtKeyDown, nullptr);
    EXPECT_EQ(m_mListener.Take(), (Log{"deselect 7", "select 9", "scroll 9", "done"}));
    Key('A', "a");
    // The code comes from the typed text: 97 is the small letter, although the key was given as
    // 'A'. Escape brings no text and is still reported, as 27.
    EXPECT_EQ(m_mListener.Take(), (Log{"key 9 97,0"}));
    Key(kQtKeyEscape, nullptr);
    EXPECT_EQ(m_mListener.Take(), (Log{"key 9 27,0"}));

    // Hold mode: up and down go from holdable item to holdable item; left
    // and right are left to the page.
    for (int i : {2, 5, 9})
        m_mList.GetItem(i)->SetHold(true);
    m_mList.SetHoldEnabled(true);
    Select(-1);
    struct Case {
        int qtKey, selected;
        Log reports;
    };
    // The cases form one sequence, each starting from the selection the one before left. Up on the
    // first holdable item is swallowed with no report, while Left and Right reach the page as keys
    // 37 and 39.
    const Case cases[] = {
        {kQtKeyDown, 2, {"select 2", "done"}},
        {kQtKeyDown, 5, {"deselect 2", "select 5", "done"}},
        {kQtKeyUp, 2, {"deselect 5", "select 2", "done"}},
        {kQtKeyUp, 2, {}},  // nothing before the first
        {kQtKeyLeft, 2, {"key 2 37,0"}},
        {kQtKeyRight, 2, {"key 2 39,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtKey);
        Key(c.qtKey, nullptr);
        EXPECT_EQ(m_mList.GetSelectedItemIndex(), c.selected);
        EXPECT_EQ(m_mListener.Take(), c.reports);
    }
}

TEST_F(ListTest, CellsAreFilledFramedAndWrittenWithTheirFonts)
{
    // With an indent the text starts at the left, 4 pixels into the inner rectangle, instead of
    // being centred.
    m_sParam.iTextX = 4;
    Build(5);
    // Every item gets a look of its own: 0 plain, 1 selected, 2 disabled, 3 drop target and 4 on
    // hold, so one drawing serves all the cases below.
    m_mList.SetItemSelected(1, true);
    m_mList.SetItemEnabled(2, false);
    m_mList.SetItemDropTarget(3, true);
    m_mList.GetItem(4)->SetHold(true);
    m_mList.SetHoldEnabled(true);
    m_mList.Update(false, false);
    // Cell of view 0 at 10,10; inner rectangle from 12,11; text at x 12 + 4, y 11 + text y 10.
    const int textY = 11 + 10;
    struct Case {
        const char* name;
        int x, y;
        uint32_t colour;
    };
    // Row n of the first column starts at y 10 + 30 * n, and its text 11 lower, at margin 1 plus
    // text y 10. Item 3 starts at 100, so 12,101 is its inner corner, and 13,102 lying clear shows
    // a frame one pixel thick. Item 4 opens the second column at 110,10, with its inner rectangle
    // from 112,11. Fills leave the margin at x 11 untouched.
    const Case cases[] = {
        {"glyph I of item 0", 16, textY, GlyphColour('I')},
        {"glyph 0 of item 0", 22, textY, GlyphColour('0')},
        {"after the caption", 28, textY, 0},
        {"margin of the selected cell", 11, 45, 0},
        {"selected fill", 13, 42, kSelectedFill},
        {"selected font", 16, 40 + 11, GlyphColour('I') ^ 0x00FF0000u},
        {"disabled font", 16, 70 + 11, GlyphColour('I') ^ 0x0000FF00u},
        {"drop-target frame", 12, 101, kDropFrame},
        {"inside the frame", 13, 102, 0},
        {"hold fill", 113, 12, kHoldFill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(At(c.x, c.y), c.colour);
    }
    // Without hold mode a holdable item is drawn like any other.
    m_mList.SetHoldEnabled(false);
    m_mList.Update(false, false);
    EXPECT_EQ(At(113, 12), 0u);
}

TEST_F(ListTest, CaptionsAreCutToWholeCharactersAndCentredWithoutAnIndent)
{
    m_sParam.iColumns = 1;
    m_sParam.iRows = 4;
    m_sParam.iWidth = 44;  // inner width 40
    Build(2);
    m_mList.GetItem(0)->SetCaption("abc");
    m_mList.GetItem(1)->SetCaption("0123456789");
    m_mList.Update(false, false);
    // 3 characters of 6 in 40: from margin + 20 - 9 = 11 past the inner left (12).
    const int y0 = 11 + 10, y1 = 41 + 10;
    EXPECT_EQ(At(12 + 10, y0), 0u);
    EXPECT_EQ(At(12 + 11, y0), GlyphColour('a'));
    EXPECT_EQ(At(12 + 28, y0), GlyphColour('c'));
    EXPECT_EQ(At(12 + 29, y0), 0u);
    // Ten characters, six fit: centred, they end at 12 + 20 + 18.
    EXPECT_EQ(At(12 + 2, y1), GlyphColour('0'));
    // Six characters take 36 pixels and start 20 - 18 = 2 into the inner rectangle, so their last
    // pixel is at 2 + 35 = 37. A seventh would need 42 of the 40 pixels and is dropped whole.
    EXPECT_EQ(At(12 + 37, y1), GlyphColour('5'));
    EXPECT_EQ(At(12 + 38, y1), 0u);
}

TEST_F(ListTest, FiveDirtyItemsRedrawTheListAndFourOnlyTheirCells)
{
    Build(8);
    // The limit lies between 4 and 5 changed items: up to 4 the pending rectangle encloses just
    // the changed cells, from 5 on it is the whole list, 10,10 to 210,130.
    struct Case {
        int dirty;
        bool partial;
        tagHfcRect pending;
    };
    // Cells of view 0-3 are the first column: 10,10 - 110,130.
    const Case cases[] = {{5, false, {10, 10, 210, 130}}, {4, true, {10, 10, 110, 130}}, {1, true, {10, 10, 110, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirty);
        // The captions contain the case's count, as "5:0" and then "4:0", so they differ from
        // those of the case before. An unchanged caption would not make its item dirty.
        for (int i = 0; i < c.dirty; ++i)
            m_mList.GetItem(i)->SetCaption((std::to_string(c.dirty) + ":" + std::to_string(i)).c_str());
        m_mList.Update(false, false);
        EXPECT_EQ(m_mList.IsPartialUpdate(), c.partial);
        const tagHfcRect r = m_pWindow->GetPendingUpdateRect();
        EXPECT_EQ(r.left, c.pending.left);
        EXPECT_EQ(r.top, c.pending.top);
        EXPECT_EQ(r.right, c.pending.right);
        EXPECT_EQ(r.bottom, c.pending.bottom);
        // Otherwise the rectangle of this case would still be pending when the next, smaller one
        // is read.
        m_pWindow->FlushUpdateRect();
    }
    // Nothing changed: nothing drawn, nothing copied.
    m_mList.Update(false, false);
    EXPECT_EQ(m_pWindow->GetPendingUpdateRect().right, 0);
}

TEST_F(ListTest, ACellLeftEmptyIsErasedOnce)
{
    Build(3);
    // Drops what the first drawing in Build may have recorded.
    m_mList.erased.clear();
    // "I2" centred in its cell at 10,70: x 10 + 2 + 48 - 6, y 70 + 1 + 10.
    EXPECT_EQ(At(54, 81), GlyphColour('I'));
    ASSERT_TRUE(m_mList.DeleteItem(2));
    m_mList.Update(false, false);
    EXPECT_EQ(m_mList.erased, (std::vector<int>{2}));
    EXPECT_EQ(At(54, 81), 0u);
    // Neither a redraw of the dirty list nor an Update with true erases cell 2 singly again: once
    // emptied, a cell is not repeated until it has held something again.
    m_mList.SetDirty(true);
    m_mList.Update(false, false);
    m_mList.Update(true, false);
    EXPECT_EQ(m_mList.erased, (std::vector<int>{2}));
    // An item made invisible leaves its cell empty too.
    m_mList.GetItem(1)->SetVisible(false);
    m_mList.Update(false, false);
    EXPECT_EQ(m_mList.erased, (std::vector<int>{2, 1}));
    // Item 1 has its cell at 10,40, so its text was at y 40 + 1 + 10 = 51.
    EXPECT_EQ(At(54, 51), 0u);
}

TEST_F(ListTest, ABackImageShowsBehindCellsAndWhereTheListIsHidden)
{
    auto back = MakeSolid(240, 160, 0xFF101010u);
    m_sParam.pBmpBack = back.get();
    m_sParam.iBackX = 10;
    m_sParam.iBackY = 10;
    Build(2);
    EXPECT_EQ(At(100, 20), 0xFF101010u);   // an item's cell
    EXPECT_EQ(At(150, 105), 0xFF101010u);  // an empty cell's inner rectangle
    m_mList.GetItem(0)->SetCaption("");
    m_mList.Update(false, false);
    EXPECT_EQ(At(16, 21), 0xFF101010u);
    m_mList.Hide(true);
    // Wipes the earlier drawing, so that the colour checked next can come from this Update alone
    // and proves that a hidden list still restores its background.
    m_mLayer.GetBackBuffer()->ClearRect(0, 0, kWidth, kHeight);
    m_mList.Update(false, false);
    EXPECT_EQ(At(100, 20), 0xFF101010u);
    // Shown again, every cell is painted again.
    m_mList.Show(true);
    m_mList.Update(false, false);
    EXPECT_EQ(At(54, 51), GlyphColour('I'));
}

TEST_F(ListTest, TheDragImageIsAPlainCopyOfTheItem)
{
    Build(2);
    // The item is given both marks on purpose, so the image can show that neither is carried over.
    m_mList.SetItemSelected(1, true);
    m_mList.SetItemDropTarget(1, true);
    EXPECT_EQ(m_mList.GetDropTargetItemIndex(), 1);
    EXPECT_TRUE(m_mList.GetItemDropTarget(1));
    // The image has the size of one cell, and the item is drawn with its cell's corner at 0,0. The
    // positions below are therefore the margins and text offsets without the list's 10,10.
    CHfcOffscreenContext image(100, 30);
    m_mList.DrawDragImage(&image, 1);
    // Not selected: no fill, the normal font; no drop frame. (A copy over a
    // clear image leaves an alpha of at most 1 where it had nothing.)
    EXPECT_LE(image.GetBmp()->GetPixel(3, 3), 0x01000000u);
    // The inner corner, where the drop-target frame would begin.
    EXPECT_LE(image.GetBmp()->GetPixel(2, 1), 0x01000000u);
    const int x = 2 + 48 - 6;  // "I1" centred in the inner width 96
    EXPECT_EQ(image.GetBmp()->GetPixel(x, 1 + 10), GlyphColour('I'));
    m_mList.ClearItemDropTarget();
    EXPECT_EQ(m_mList.GetDropTargetItemIndex(), -1);
}

TEST_F(ListTest, DragsAndALostCaptureGoToTheListener)
{
    Build(2);
    int effect = 0;
    // With this listener the list refuses the drag. The log checked below holds just the lost
    // capture, so this call leaves no entry in it.
    EXPECT_FALSE(m_mList.OnHfcDragTrackingEnterWindow(nullptr, nullptr, 5, 5, 0, &effect));
    m_mList.OnHfcMouseLostCapture(CHfcMouse::sm_pInstance);
    EXPECT_EQ(m_mListener.Take(), (Log{"lost"}));
}
}  // namespace
