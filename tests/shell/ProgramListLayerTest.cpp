// The program list of a library window: what a new library shows, the
// geometry and hit tests of the three view modes, the view changes and the
// information kept in the library, the information texts, the name display,
// the category highlight, the drawing of cells, favourites and page buttons,
// a hidden list drawn when it is shown again, the window messages, the
// editor-window records and an idle tick that draws nothing.
#include "framework/services/tagWindowMessage.h"
#include "shell/CProgramListLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxGlobalAccessor.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/X8830Record.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcPopupMenu.h"
#include "tests/support/LibraryWindowEnv.h"
#include "tests/support/PixelSupport.h"
#include "tests/support/ShellTestWindows.h"

using namespace shelltest;

namespace {

// Each test gets a fresh library window with its program list, since gtest builds a new fixture
// object for every TEST_F. The helpers read programs, texts and pixels from that one window, so a
// test can change a library freely without affecting the next test.
class ProgramListLayerTest : public LibraryWindowEnv {
protected:
    // The base SetUp has to run before OpenNew. The ASSERT stops a test whose window has no list,
    // because gtest skips the test body after a fatal failure in SetUp. Settle comes last so that
    // the test begins after the opening work.
    void SetUp() override
    {
        LibraryWindowEnv::SetUp();
        m_pWindow = OpenNew();
        m_pList = m_pWindow->GetProgramListLayer();
        ASSERT_NE(m_pList, nullptr);
        Settle();
    }

    // The index counts from 0, while the name display counts from 1: Program(41) appears there as
    // "042:".
    CProgram* Program(int i) { return m_pWindow->GetBankList()->GetProgramList()->GetProgram(i); }
    // Writes straight into the program through the accessor and posts no window message itself. A
    // test that needs the list to notice must select a cell, change the view or send a message
    // afterwards.
    void SetParam(int i, const tagVxCommonParamId& id, int value)
    {
        VxGetProgramAccessor()->SetParameter(Program(i), id, value);
    }
    std::string Shown(CCustomEditText* display)
    {
        char text[256] = {};
        display->GetText(text, sizeof(text));
        return text;
    }
    // The buffer starts zeroed, so an item with nothing to show comes back as an empty string, as
    // the arpeggiator text does when it is off.
    std::string Info(int index, int item)
    {
        char text[64] = {};
        m_pList->GetInfoText(index, item, text, sizeof(text));
        return text;
    }
    // A pixel of the list's back buffer (layer coordinates).
    uint32_t Pixel(int x, int y) { return m_pList->GetBackBuffer()->GetBmp()->GetPixel(x, y); }
    // The colour of a fill over what the back buffer had under it.
    static uint32_t Over(uint32_t top, uint32_t under)
    {
        // Blends by the alpha in the top byte of the upper colour and adds 127 before dividing by
        // 255, which rounds to nearest. The alpha of the lower colour is ignored and the result is
        // always opaque, so the lower pixel has to be an opaque one.
        const uint32_t a = top >> 24;
        auto mix = [&](int shift) {
            const uint32_t t = (top >> shift) & 0xFF;
            const uint32_t u = (under >> shift) & 0xFF;
            return ((t * a + u * (255 - a) + 127) / 255) << shift;
        };
        return 0xFF000000u | mix(16) | mix(8) | mix(0);
    }

    CLibraryWindow* m_pWindow = nullptr;
    CProgramListLayer* m_pList = nullptr;
};

}  // namespace

TEST_F(ProgramListLayerTest, ANewLibraryShowsViewModeZeroWithSevenColumnsAndTheFirstProgramSelected)
{
    EXPECT_EQ(m_pList->GetViewMode(), 0);
    // 127 is 0x7F, the seven lowest information bits. The two remaining items, 0x80 and 0x100,
    // start hidden.
    EXPECT_EQ(m_pList->GetShowInfo(), 127u);
    // With 200 programs and 40 cells a page, view mode 0 has five pages, numbered 0 to 4.
    EXPECT_EQ(m_pList->GetCellsPerPage(), 40);
    EXPECT_EQ(m_pList->GetCellWidth(), 935);
    EXPECT_EQ(m_pList->GetBankPage(), 0);
    EXPECT_EQ(m_pList->GetCategoryHold(), 0);
    // The flags are a bit mask, so the test looks at the selected bit alone and leaves the other
    // bits open.
    EXPECT_TRUE(m_pList->GetCellFlag(0) & CProgramListLayer::kCellSelected);
    for (int i = 1; i < 200; ++i)
        ASSERT_FALSE(m_pList->GetCellFlag(i) & CProgramListLayer::kCellSelected) << i;
    // Favourite slots reuse the cell bit kCellSelected, but keep their flags apart from those of
    // the program cells.
    EXPECT_TRUE(m_pList->GetFavoriteFlag(0) & CProgramListLayer::kCellSelected);
    EXPECT_EQ(m_pList->GetSelectedProgram(), 0);
    EXPECT_EQ(m_pList->GetSelectedFavorite(), 0);
    EXPECT_EQ(Shown(m_pList->GetNameDisplay()), std::string("001:") + Program(0)->GetProgramName());
    char category[64] = {};
    // {0, 53, 0} is the parameter that holds the program's category. Reading its text through the
    // accessor keeps the expectation in step with whatever category a new program has.
    VxGetProgramAccessor()->GetParameterValueString(Program(0), {0, 53, 0}, category, sizeof(category));
    EXPECT_EQ(Shown(m_pList->GetCategoryDisplay()), category);
    // The switches: auto dump from the setting, view all off.
    EXPECT_EQ(m_pList->GetSwitch(CProgramListLayer::kSwitchAutoDump)->GetValue(), 1);
    EXPECT_EQ(m_pList->GetSwitch(CProgramListLayer::kSwitchViewAll)->GetValue(), 0);
    // Seven controls, in control order, and the category-hold menu.
    EXPECT_EQ(m_pList->GetCustomControlCount(), 7);
    // The first and last positions pin the order: buttons come first and the category display is
    // last of the seven.
    EXPECT_EQ(m_pList->GetCustomControl(0), m_pList->GetButton(0));
    EXPECT_EQ(m_pList->GetCustomControl(6), m_pList->GetCategoryDisplay());
    ASSERT_NE(m_pList->GetCategoryHoldMenu(), nullptr);
    EXPECT_EQ(m_pList->GetCategoryHoldMenu()->GetNumItems(), 4);
    EXPECT_EQ(m_pList->GetCategoryHoldMenu()->GetItemId(3), 4);
    EXPECT_TRUE(m_pWindow->IsOpen());
}

// The page is the first selected program divided by the cells per page: 56 / 40 gives page 1, 199
// / 40 gives page 4 and 81 / 40 gives page 2. With 200 or 400 cells on a page each program falls
// on page 0.
TEST_F(ProgramListLayerTest, TheViewModesTakeTheirGeometryAndTheFirstSelectedProgramsPage)
{
    struct Case {
        int mode;
        int selected;
        int width, perPage, page;
        int viewAll;
    };
    // The modes alternate so that each switch has to replace geometry left by the one before.
    // Modes 7 and -1 are out of range and must behave as mode 0.
    const Case cases[] = {
        {0, 56, 935, 40, 1, 0},  {1, 56, 188, 200, 0, 1}, {0, 56, 935, 40, 1, 0},  {2, 199, 96, 400, 0, 0},
        {0, 199, 935, 40, 4, 0}, {7, 0, 935, 40, 0, 0},   {-1, 81, 935, 40, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " with " + std::to_string(c.selected));
        // The selection has to be made before the view changes, because ChangeViewMode takes the
        // page from it. A second argument of 0 selects this cell alone.
        m_pList->SelectCell(c.selected, 0);
        m_pList->ChangeViewMode(c.mode, true);
        EXPECT_EQ(m_pList->GetCellWidth(), c.width);
        EXPECT_EQ(m_pList->GetCellsPerPage(), c.perPage);
        EXPECT_EQ(m_pList->GetBankPage(), c.page);
        EXPECT_EQ(m_pList->GetSwitch(CProgramListLayer::kSwitchViewAll)->GetValue(), c.viewAll);
        // The expected mode after the fallback: 1 and 2 stay as they are and anything else becomes
        // 0. The library and the global setting must hold this corrected number, not the one
        // passed in.
        const int mode = c.mode == 1 || c.mode == 2 ? c.mode : 0;
        EXPECT_EQ(m_pList->GetViewMode(), mode);
        EXPECT_EQ(m_pWindow->GetBankList()->GetListInformation(CBankList::kListViewMode), mode);
        EXPECT_EQ(g_sGlobal.iProgramListMode, mode);
        // View mode 2 shows no information at all, whatever flags the library keeps for the other
        // two modes.
        if (mode == 2) {
            EXPECT_EQ(m_pList->GetShowInfo(), 0u);
        }
    }
    // A change of view marks nothing modified.
    EXPECT_FALSE(m_pWindow->GetModified());
}

// Program 56 stays selected throughout, so going to view mode 1 moves the list to page 0 and
// coming back returns it to page 1.
TEST_F(ProgramListLayerTest, TheViewAllSwitchTogglesViewModeOne)
{
    m_pList->SelectCell(56, 0);
    CCustomSwitch* viewAll = m_pList->GetSwitch(CProgramListLayer::kSwitchViewAll);
    // A press reports with bit 31, the release the plain value.
    m_pList->OnHfcCtrlIntValueChanged(viewAll, static_cast<int>(0x80000000u));
    EXPECT_EQ(m_pList->GetViewMode(), 0);
    // A release passes the value the switch holds before the click, and the switch ends at the
    // opposite one: 0 here turns view all on, and the 1 below turns it off again.
    m_pList->OnHfcCtrlIntValueChanged(viewAll, 0);
    EXPECT_EQ(m_pList->GetViewMode(), 1);
    EXPECT_EQ(viewAll->GetValue(), 1);
    EXPECT_EQ(m_pList->GetBankPage(), 0);
    m_pList->OnHfcCtrlIntValueChanged(viewAll, 1);
    EXPECT_EQ(m_pList->GetViewMode(), 0);
    EXPECT_EQ(viewAll->GetValue(), 0);
    EXPECT_EQ(m_pList->GetBankPage(), 1);

    CCustomSwitch* autoDump = m_pList->GetSwitch(CProgramListLayer::kSwitchAutoDump);
    // The same rule for auto dump, which starts on: passing 1 turns both the switch and the global
    // setting off, and passing 0 turns the setting on again.
    m_pList->OnHfcCtrlIntValueChanged(autoDump, 1);
    EXPECT_EQ(autoDump->GetValue(), 0);
    EXPECT_FALSE(g_sGlobal.bAutoDumpEnabled);
    m_pList->OnHfcCtrlIntValueChanged(autoDump, 0);
    EXPECT_TRUE(g_sGlobal.bAutoDumpEnabled);
}

// View mode 0 toggles items but shows at most eight, view mode 1 shows one or none, and view mode
// 2 ignores the change.
TEST_F(ProgramListLayerTest, TheShownInformationChangesByItsViewModesRule)
{
    struct Case {
        const char* name;
        int mode;
        uint32_t before;
        // A mask with one bit set, not a bit number: 0x100 means the ninth item.
        int bit;
        uint32_t after;
    };
    // With 0xFF all eight places are taken, so adding 0x100 first drops the highest shown item,
    // 0x80, leaving 0x7F, and the result is 0x17F. Removing an item never meets that limit: 0xFF
    // without 0x80 is simply 0x7F.
    const Case cases[] = {
        {"mode 0 adds an item", 0, 0x07, 0x100, 0x107},
        {"mode 0 removes a shown item", 0, 0x07, 0x02, 0x05},
        {"mode 0 with eight drops the highest", 0, 0xFF, 0x100, 0x17F},
        {"mode 0 with eight removes a shown one", 0, 0xFF, 0x80, 0x7F},
        {"mode 1 shows one item", 1, 0x01, 0x40, 0x40},
        {"mode 1 hides the shown item", 1, 0x40, 0x40, 0x00},
        {"mode 2 changes nothing", 2, 0x00, 0x01, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBankList* library = m_pWindow->GetBankList();
        // The flags go into the library before the view changes, because ChangeViewMode loads them
        // from there; the ASSERT below proves that they arrived. Each of the modes 0 and 1 has a
        // slot of its own.
        library->SetListInformation(c.mode == 1 ? CBankList::kListInfoFlagsViewMode1
                                                : CBankList::kListInfoFlagsViewMode0,
                                    static_cast<int32_t>(c.before));
        m_pList->ChangeViewMode(c.mode, true);
        ASSERT_EQ(m_pList->GetShowInfo(), c.before);
        m_pList->ChangeShowInfo(c.bit);
        EXPECT_EQ(m_pList->GetShowInfo(), c.after);
        // This global follows the flags of the current view. The other two globals each remember
        // one mode, so a change in view mode 0 goes to the "2Lines" setting and one in view mode 1
        // to the "4Lines" setting.
        EXPECT_EQ(g_sGlobal.iProgramListShowInfo, static_cast<int32_t>(c.after));
        if (c.mode == 0) {
            EXPECT_EQ(library->GetListInformation(CBankList::kListInfoFlagsViewMode0), static_cast<int32_t>(c.after));
            EXPECT_EQ(g_sGlobal.iProgramListShowInfo2Lines, static_cast<int32_t>(c.after));
        } else if (c.mode == 1) {
            EXPECT_EQ(library->GetListInformation(CBankList::kListInfoFlagsViewMode1), static_cast<int32_t>(c.after));
            EXPECT_EQ(g_sGlobal.iProgramListShowInfo4Lines, static_cast<int32_t>(c.after));
        }
    }
}

TEST_F(ProgramListLayerTest, TheViewMenuOffersTheNineItemsTickedAsShownAndShowsTheChoice)
{
    m_pWindow->GetBankList()->SetListInformation(CBankList::kListInfoFlagsViewMode0, 0x05);
    m_pList->ChangeViewMode(0, true);
    // The answer must be queued before the click, because the menu opens and takes it inside the
    // handler. Choice 7 toggles bit 7, so 0x05 becomes 0x85.
    PlatScriptPushPopup(7);
    // The button's release opens the menu.
    m_pList->OnHfcCtrlIntValueChanged(m_pList->GetButton(CProgramListLayer::kButtonViewMenu), 0);
    EXPECT_EQ(m_pList->GetShowInfo(), 0x85u);
    const std::vector<PlatScriptPrompt> menus = Prompts(PlatScriptKind::PopupMenu);
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].asButtons.size(), 9u);
    for (int n = 0; n < 9; ++n) {
        char key[32];
        std::snprintf(key, sizeof(key), "ProgListViewMenu%02d", n);
        // Looks for the label inside the menu entry rather than comparing the whole, so an entry
        // may carry more than its text.
        EXPECT_NE(menus[0].asButtons[n].find(Text(key)), std::string::npos) << key;
        // An empty text is found in any string, so without this check a missing label would pass
        // the test above.
        EXPECT_FALSE(Text(key).empty()) << key;
    }
    // Nothing chosen: nothing changes.
    PlatScriptPushPopup(-1);
    m_pList->ExecuteViewMenu(395, 69);
    EXPECT_EQ(m_pList->GetShowInfo(), 0x85u);
    // While a transfer holds "ProgressSemaphore" the menu does not open.
    ASSERT_TRUE(m_mProgressSemaphore.Wait());
    m_pList->ExecuteViewMenu(395, 69);
    m_mProgressSemaphore.Signal();
    // Two menus in total: the one from the button and the one that was dismissed. The call made
    // while the semaphore was held added none.
    EXPECT_EQ(Prompts(PlatScriptKind::PopupMenu).size(), 2u);
}

// The cell grid starts at (23, 131) with rows 12 pixels high, and its outer edge lines belong to
// no cell. Inside the grid a shared line belongs to the later cell: in view mode 0 on page 4, y =
// 143 is row 1 and gives program 161.
TEST_F(ProgramListLayerTest, HitTestsExcludeTheEdgesAndNeverGivePastTheLastProgram)
{
    struct Case {
        int mode;
        int page;
        int x, y;
        int index;
    };
    // Columns fill downwards, 40 programs each. In view mode 1 the columns are 188 wide, so x =
    // 962 is column 4 and y = 610 is row 39, which gives 4 * 40 + 39 = 199. In view mode 2 they
    // are 96 wide, and x = 503 would start column 5 with program 200, so the answer is -1.
    const Case cases[] = {
        {0, 0, 23, 132, -1},  {0, 0, 24, 131, -1},   {0, 0, 24, 132, 0},    {0, 0, 957, 610, 39},
        {0, 0, 958, 200, -1}, {0, 0, 24, 611, -1},   {0, 2, 24, 132, 80},   {0, 4, 500, 143, 161},
        {1, 0, 24, 132, 0},   {1, 0, 212, 132, 40},  {1, 0, 962, 610, 199}, {1, 0, 963, 300, -1},
        {2, 0, 24, 132, 0},   {2, 0, 502, 610, 199}, {2, 0, 503, 132, -1},  {2, 0, 900, 300, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        // Selecting the first program of the wanted page makes the view change that follows open
        // that page; page 2 in view mode 0 needs program 80.
        m_pList->SelectCell(c.page * (c.mode == 0 ? 40 : 200), 0);
        m_pList->ChangeViewMode(c.mode, false);
        EXPECT_EQ(m_pList->PointToIndex(c.x, c.y), c.index);
    }
    // View mode 2 has room for 400 programs: its right half never names one.
    m_pList->ChangeViewMode(2, false);
    for (int x = 24; x < 23 + 10 * 96; x += 7)
        for (int y = 132; y < 131 + 480; y += 5)
            ASSERT_LT(m_pList->PointToIndex(x, y), 200) << x << "," << y;

    struct FavoriteCase {
        int x, y;
        int slot;
    };
    // The favourites start at (580, 37) in rows of eight slots, each 48 wide and 12 high. At (963,
    // 96) that is column 7 of row 4, so slot 4 * 8 + 7 = 39. As with the cells, only the outer
    // edge is excluded: x = 628 already belongs to slot 1.
    const FavoriteCase favorites[] = {
        {580, 40, -1}, {581, 37, -1}, {581, 38, 0},  {627, 38, 0},
        {628, 38, 1},  {963, 96, 39}, {964, 96, -1}, {600, 97, -1},
    };
    for (const FavoriteCase& c : favorites) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(m_pList->PointToFavoriteIndex(c.x, c.y), c.slot);
    }

    m_pList->ChangeViewMode(0, false);
    // Page buttons are 76 wide from x = 580. Unlike cells and favourites, they do not own the line
    // they share: x = 656 hits nothing and 657 is button 1.
    const FavoriteCase buttons[] = {{581, 109, 0},  {580, 109, -1}, {656, 109, -1}, {657, 122, 1},
                                    {657, 123, -1}, {959, 115, 4},  {960, 115, -1}};
    for (const FavoriteCase& c : buttons) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(m_pList->CheckOnBankButton(c.x, c.y), c.slot);
    }
    // View mode 1 has a single page, so only button 0 answers; view mode 2 has no page button to
    // hit.
    m_pList->ChangeViewMode(1, false);
    EXPECT_EQ(m_pList->CheckOnBankButton(581, 109), 0);
    EXPECT_EQ(m_pList->CheckOnBankButton(657, 109), -1);
    m_pList->ChangeViewMode(2, false);
    EXPECT_EQ(m_pList->CheckOnBankButton(581, 109), -1);
}

// The narrower columns of view mode 1 cut texts to 12 characters, so "Harmonic Minor" loses two
// letters and a reversed pitch range loses its "(Rev)". In view mode 0 the programmer's name stops
// after 16 characters, yet the 17 of "Scale: 3 Oct(Rev)" stay whole.
TEST_F(ProgramListLayerTest, TheInformationTextsFollowTheirParameters)
{
    CProgram* p = Program(9);
    p->SetProgrammerName("A Programmer Of Long Names");
    p->SetComment("A comment that runs well past sixteen characters");
    struct Case {
        const char* name;
        int mode;
        int item;
        tagVxCommonParamId id;
        int value;
        const char* text;
    };
    // The filter text always carries a sign, so 0 reads "+0". A negative range is shown as its
    // size with "(Rev)" after it, where there is room.
    const Case cases[] = {
        {"voice mode", 0, 0, {0, 35, 0}, 2, "Split"},
        {"category", 0, 1, {0, 53, 0}, 3, "Strings / Pad"},
        {"arpeggiator on", 0, 2, {7, 1, 0}, 1, "ARP ON"},
        {"arpeggiator off", 0, 2, {7, 1, 0}, 0, ""},
        {"scale type", 0, 3, {0, 45, 0}, 3, "Harmonic Minor"},
        {"scale type, view all", 1, 3, {0, 45, 0}, 3, "Harmonic Min"},
        {"scale range reversed", 0, 4, {0, 46, 0}, -3, "Scale: 3 Oct(Rev)"},
        {"scale range 0", 0, 4, {0, 46, 0}, 0, "Scale: 0 Oct"},
        {"pitch range", 0, 5, {0, 47, 0}, 8, "Pitch: 8 Oct"},
        {"pitch range reversed, view all", 1, 5, {0, 47, 0}, -8, "Pitch: 8 Oct"},
        {"filter 0", 0, 6, {2, 110, 0}, 0, "\"FILTER\"Int: +0"},
        {"filter -5", 0, 6, {2, 110, 0}, -5, "\"FILTER\"Int: -5"},
        {"filter, view all", 1, 6, {2, 110, 0}, 63, "FILTER: +63"},
        {"programmer", 0, 7, {0, 0, 0}, 0, "A Programmer Of "},
        {"comment, view all", 1, 8, {0, 0, 0}, 0, "A comment th"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Items 7 and 8 come from the strings set above and not from a parameter. Their id and
        // value are only placeholders and must not be written into the program.
        if (c.item < 7)
            SetParam(9, c.id, c.value);
        m_pList->ChangeViewMode(c.mode, false);
        EXPECT_EQ(Info(9, c.item), c.text);
    }
}

// The display above the list, the columns of both views and the report
// name a category alike, each name whole.
TEST_F(ProgramListLayerTest, EveryCategoryShowsWholeUnderTheNameTheReportGivesIt)
{
    // The upper bound is itself a category, so the loop includes it.
    for (int c = 0; c <= CProgram::kMaxCategory; ++c) {
        const std::string name = CProgram::GetCategoryName(c);
        SCOPED_TRACE(name);
        SetParam(41, {0, 53, 0}, c);
        // The parameter was written without a message, so selecting the cell again is what brings
        // the new category into the display.
        m_pList->SelectCell(41, 0);
        EXPECT_EQ(Shown(m_pList->GetCategoryDisplay()), name);
        EXPECT_LE(name.size(), static_cast<size_t>(kProgramListDisplayChars));
        // Category names are exempt from the cut at 12 characters in view mode 1: "Strings / Pad"
        // has 13 and must still appear whole. View mode 2 is left out because it shows no
        // information.
        for (int mode : {0, 1}) {
            m_pList->ChangeViewMode(mode, false);
            EXPECT_EQ(Info(41, 1), name) << "view mode " << mode;
        }
    }
}

TEST_F(ProgramListLayerTest, TheNameDisplayShowsTheFirstSelectedProgramOrDashes)
{
    Program(41)->SetProgramName("Glassy");
    SetParam(41, {0, 53, 0}, 8);
    m_pList->SelectCell(41, 0);
    // A second argument of 1 adds to the selection, so program 41 remains the first selected one
    // and keeps the display.
    m_pList->SelectCell(120, 1);
    EXPECT_EQ(Shown(m_pList->GetNameDisplay()), "042:Glassy");
    EXPECT_EQ(Shown(m_pList->GetCategoryDisplay()), "Bell / Decay");
    // A second argument of 2 toggles the cell. This takes program 41 out, and the display moves on
    // to program 120, shown as 121.
    m_pList->SelectCell(41, 2);
    EXPECT_EQ(Shown(m_pList->GetNameDisplay()), "121:" + std::string(Program(120)->GetProgramName()));
    m_pList->SelectCell(120, 2);
    EXPECT_EQ(Shown(m_pList->GetNameDisplay()), "------------");
    EXPECT_EQ(Shown(m_pList->GetCategoryDisplay()), "------");
    // GetSelectedProgram also returns 0 when nothing is selected, so its result alone can't be
    // told from program 0. Callers need IsAnyProgramSelected to know the difference.
    EXPECT_EQ(m_pList->GetSelectedProgram(), 0);
    EXPECT_FALSE(m_pList->IsAnyProgramSelected());
}

TEST_F(ProgramListLayerTest, TheCategoryHoldHighlightsTheProgramsWithTheFirstSelectedOnesKey)
{
    // Voice modes: 0 and 3 Single, 1 and 4 Layer, 2 Split; programmers
    // "Ann" and "Bo".
    const int modes[5] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 200; ++i) {
        SetParam(i, {0, 35, 0}, modes[i % 5]);
        Program(i)->SetProgrammerName(i % 2 == 0 ? "Ann" : "Bo");
    }
    // Looks at the first ten programs only; that covers two rounds of the voice modes and keeps
    // the expected lists short.
    auto held = [&] {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (m_pList->GetCellFlag(i) & CProgramListLayer::kCellCategoryHold)
                out.push_back(i);
        return out;
    };
    struct Case {
        const char* name;
        int hold;
        int previous;  // the program whose key was highlighted before, -1 none
        std::vector<int> selected;
        std::vector<int> after;  // among programs 0 to 9
    };
    // Programs 2 and 3 have different keys, so the first one's is used. Programs 0 and 3 share a
    // key, and then SetCategoryHoldFlag leaves the highlight as it was, which is still the one
    // made by program 2. An empty selection leaves it alone in the same way.
    const Case cases[] = {
        {"off", 0, -1, {1}, {}},
        {"category: every program", 1, -1, {1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"assign: the voice mode", 2, -1, {1}, {1, 4, 6, 9}},
        {"assign with two keys: the first's", 2, -1, {2, 3}, {2, 7}},
        {"assign, a later one with the first's key: unchanged", 2, 2, {0, 3}, {2, 7}},
        {"programmer", 3, -1, {4}, {0, 2, 4, 6, 8}},
        {"none selected: unchanged", 3, 1, {}, {1, 3, 5, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pWindow->GetBankList()->SetListInformation(CBankList::kListCategoryHoldMode, c.hold);
        // Makes the list read the hold mode from the library; writing the library value alone does
        // not reach GetCategoryHold.
        m_pList->ValueInitialize();
        EXPECT_EQ(m_pList->GetCategoryHold(), c.hold);
        // Both kinds of flag are cleared after ValueInitialize, so the result depends only on the
        // calls below and not on the previous case.
        m_pList->ClearCategoryHoldFlag();
        m_pList->ClearSelectedFlag();
        // Builds an earlier highlight and then clears the selection but not the hold flags. The
        // cases that expect no change need that highlight to survive, or they could not be told
        // from a cleared one.
        if (c.previous >= 0) {
            m_pList->SelectCell(c.previous, 0);
            m_pList->SetCategoryHoldFlag();
            m_pList->ClearSelectedFlag();
        }
        for (int i : c.selected)
            m_pList->SelectCell(i, 1);
        m_pList->SetCategoryHoldFlag();
        EXPECT_EQ(held(), c.after);
    }
}

TEST_F(ProgramListLayerTest, ACellIsDrawnWithItsFlagsFrameNumberBoxAndSeparators)
{
    m_pList->ChangeViewMode(0, true);
    m_pList->SelectCell(4, 0);
    m_pList->DrawCell(true, false);
    const int x = 23;
    // Rows are 12 pixels apart, so cell 4 starts at y = 179 and cell 6 at 203. Cell 4 is the
    // selected one and also ends a group of five; cell 6 is an ordinary cell to compare with.
    const int y4 = 131 + 12 * 4;
    const int y6 = 131 + 12 * 6;
    CHfcBmp* background = m_pList->GetBackground();
    ASSERT_NE(background, nullptr);
    // Frame and the line every five rows.
    EXPECT_TRUE(pixeltest::Colour(Pixel(x + 300, y4 + 12), 0xFF777777u));  // bottom of cell 4, top of cell 5
    EXPECT_TRUE(pixeltest::Colour(Pixel(x + 300, y4), 0xFF444444u));
    EXPECT_TRUE(pixeltest::Colour(Pixel(x, y6 + 6), 0xFF444444u));
    EXPECT_TRUE(pixeltest::Colour(Pixel(x + 930, y6 + 6), 0xFF444444u));
    // The selected cell is filled, the others show the panel; the number box
    // is its own fill.
    EXPECT_TRUE(pixeltest::Colour(Pixel(x + 300, y4 + 6), 0xFF999999u));
    // An unselected cell has no fill, so its pixel must equal the background picture at the same
    // place rather than a fixed colour.
    EXPECT_TRUE(pixeltest::Colour(Pixel(x + 300, y6 + 6), background->GetPixel(x + 300, y6 + 6)));
    EXPECT_TRUE(pixeltest::Colour(Pixel(x + 1, y6 + 1), Over(0xAAAAAAAAu, background->GetPixel(x + 1, y6 + 1))));
    // Drop target and category hold.
    m_pList->SelectCell(4, 2);
    m_pWindow->GetBankList()->SetListInformation(CBankList::kListCategoryHoldMode, 1);
    m_pList->ValueInitialize();
    ASSERT_TRUE(m_pList->GetCellFlag(6) & CProgramListLayer::kCellCategoryHold);
    m_pList->SelectCell(0, 2);
    m_pList->DrawCell(true, false);
    // The hold fill is translucent, so the expected colour is worked out from the background pixel
    // beneath it.
    EXPECT_TRUE(pixeltest::Colour(Pixel(x + 300, y6 + 6), Over(0x55B0B0B0u, background->GetPixel(x + 300, y6 + 6))));
    // Into a picture of its own (a drag image is drawn over the background).
    CHfcOffscreenContext image(200, 13);
    image.SetBrushColor(0xFF202020u);
    image.FillRect(0, 0, 200, 13);
    // This overload draws program 6 at the given place with the flags passed in, so the
    // drop-target fill appears without marking the cell in the list.
    m_pList->DrawCell(&image, 0, 0, 6, CProgramListLayer::kCellDropTarget, false);
    // The alpha 0xAA is 170, so red is (255 * 170 + 32 * 85 + 127) / 255 = 181 and green and blue
    // are 11, which gives 0xFFB50B0B.
    EXPECT_TRUE(pixeltest::Colour(image.GetBmp()->GetPixel(60, 1), Over(0xAAFF0000u, 0xFF202020u)));
    EXPECT_TRUE(pixeltest::Colour(image.GetBmp()->GetPixel(0, 6), 0xFF444444u));
}

TEST_F(ProgramListLayerTest, FavouritesShowTheirProgramNumbersAndThePageButtonsTheCurrentPage)
{
    CVxGlobalAccessor* global = VxGetGlobalAccessor();
    // The favourite's program is kept in the library's own global data, counted from 0, and
    // GetFavoriteProgram reads it back from there.
    global->SetParameter(m_pWindow->GetBankList()->GetGlobal(), kX8830GlobalGroupFavoriteProgram, 9, 141);
    EXPECT_EQ(m_pList->GetFavoriteProgram(9), 141);
    // Program 85 lies on page 85 / 40 = 2, so the view change below makes the third button, C, the
    // current one.
    m_pList->SelectCell(85, 0);
    m_pList->ChangeViewMode(0, true);
    EXPECT_EQ(m_pList->GetBankPage(), 2);
    // Slot 9: bank 2, favourite B.
    const int fx = 580 + 48;
    const int fy = 37 + 12;
    CHfcBmp* background = m_pList->GetBackground();
    EXPECT_TRUE(pixeltest::Colour(Pixel(fx, fy + 6), 0xFF444444u));
    EXPECT_TRUE(pixeltest::Colour(Pixel(fx + 37, fy + 6), 0xFF444444u));
    // This point lies past the line at 37 but still inside the slot, which is 48 wide. The slot is
    // not selected, so the background shows.
    EXPECT_TRUE(pixeltest::Colour(Pixel(fx + 42, fy + 6), background->GetPixel(fx + 42, fy + 6)));
    // Slot 0 is selected.
    EXPECT_TRUE(pixeltest::Colour(Pixel(581, 38), 0xFF999999u));
    // Page C is filled, page B framed only.
    EXPECT_TRUE(pixeltest::Colour(Pixel(580 + 2 * 76 + 2, 110), 0xFF999999u));
    EXPECT_TRUE(pixeltest::Colour(Pixel(580 + 76, 112), 0xFF444444u));
    EXPECT_TRUE(pixeltest::Colour(Pixel(580 + 76 + 2, 110), background->GetPixel(580 + 76 + 2, 110)));
    // View mode 1 has one page: no buttons.
    m_pList->ChangeViewMode(1, true);
    // The frame of button B stood at this pixel a moment ago, so finding the background here
    // proves that the change of view erased it.
    EXPECT_TRUE(pixeltest::Colour(Pixel(580 + 76, 112), background->GetPixel(580 + 76, 112)));
}

TEST_F(ProgramListLayerTest, AnIdleListDrawsNothingOnItsTicks)
{
    // The work left over from opening must be finished before the marks are set, or a late redraw
    // would paint over them and look like a failure.
    Settle();
    Tick();
    // Marks in the back buffer over a cell, a favourite and a control: a
    // tick that redrew any of them would paint over its mark.
    CHfcBmp* buffer = m_pList->GetBackBuffer()->GetBmp();
    // The marks lie in program cell 20 on page 0, in favourite slot 2 and in the strip of
    // controls. Their colour is one the test expects nowhere else in the list.
    const int marks[3][2] = {{300, 131 + 12 * 20 + 6}, {700, 43}, {300, 78}};
    for (const auto& m : marks)
        buffer->SetPixel(m[0], m[1], 0xFF12AB34u);
    for (int i = 0; i < 5; ++i)
        Tick();
    Deliver();
    for (const auto& m : marks)
        EXPECT_EQ(buffer->GetPixel(m[0], m[1]), 0xFF12AB34u) << m[0] << "," << m[1];
    // Checks the flags as well as the pixels: a cell left dirty on a page out of view would not
    // show in the marks.
    for (int i = 0; i < 200; ++i)
        ASSERT_FALSE(m_pList->GetCellFlag(i) & CProgramListLayer::kCellDirty) << i;
    // A change of one program redraws its cell only.
    m_pList->SelectCell(20, 0);
    m_pList->DrawCell(true, false);
    EXPECT_NE(buffer->GetPixel(marks[0][0], marks[0][1]), 0xFF12AB34u);
    EXPECT_EQ(buffer->GetPixel(marks[1][0], marks[1][1]), 0xFF12AB34u);
}

// Behind the global page the list is not drawn: a refresh takes the name
// display's texts and waits. Shown again, the list is drawn before anyone
// sees it: by its page's showing, at once by Show(true), or by its tick.
TEST_F(ProgramListLayerTest, AHiddenListIsDrawnWhenItIsShownAgain)
{
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    // Three ways back to view. The first two have to draw before they return; Show(false) may
    // leave the drawing to the timer, so that case calls OnTimer itself.
    const Case cases[] = {
        {"its page shown", [&] { m_pWindow->ChangeCurrentPage(0, false); }},
        {"shown at once", [&] { m_pList->Show(true); }},
        {"shown, then its tick",
         [&] {
             m_pList->Show(false);
             m_pList->OnTimer();
         }},
    };
    CHfcBmp* buffer = m_pList->GetBackBuffer()->GetBmp();
    const int mark[2] = {300, 131 + 12 * 20 + 6};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page 1 hides the list, and each round starts from that state. The mark set next is then
        // the only sign of whether anything was drawn.
        m_pWindow->ChangeCurrentPage(1, false);
        ASSERT_FALSE(m_pList->IsVisible());
        buffer->SetPixel(mark[0], mark[1], 0xFF12AB34u);
        // A new name each round, so text left over from the round before can't satisfy the check
        // of the display.
        const std::string name = "Hidden" + std::to_string(++round);
        Program(0)->SetProgramName(name.c_str());
        m_pList->Refresh();
        // Refresh must leave the hidden picture alone and still update the name display; the two
        // checks hold these halves apart.
        EXPECT_EQ(buffer->GetPixel(mark[0], mark[1]), 0xFF12AB34u);
        EXPECT_EQ(Shown(m_pList->GetNameDisplay()), "001:" + name);
        c.show();
        EXPECT_NE(buffer->GetPixel(mark[0], mark[1]), 0xFF12AB34u);
        // Nothing waits any more: a tick draws nothing.
        buffer->SetPixel(mark[0], mark[1], 0xFF12AB34u);
        m_pList->OnTimer();
        EXPECT_EQ(buffer->GetPixel(mark[0], mark[1]), 0xFF12AB34u);
        // Two of the cases show the list while the window still stands on page 1. Hiding it and
        // going back to page 0 brings list and window into step for the next round.
        m_pList->Hide(false);
        m_pWindow->ChangeCurrentPage(0, false);
    }
}

TEST_F(ProgramListLayerTest, WindowMessagesRedrawTheirProgramsAndBankMessagesForgetTheEditors)
{
    Settle();
    Program(3)->SetProgramName("Renamed");
    // A message 7 of another library changes nothing here; of this one it
    // redraws the program.
    const int library = m_pWindow->GetLibraryId();
    // Program messages carry the program first and the library third, while the messages sent
    // further down carry the library first. Using library + 1 addresses a different library.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmProgramParamChanged, 3, -1, library + 1, -1), nullptr);
    Deliver();
    EXPECT_FALSE(m_pList->GetCellFlag(3) & CProgramListLayer::kCellDirty);
    // Makes program 3 the selected one, since the name display checked below follows the
    // selection.
    m_pList->SelectCell(3, 0);
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmProgramNameChanged, 3, -1, library, 0), nullptr);
    Deliver();
    // The flag is clear again because the redraw has already taken place by the time Deliver
    // returns.
    EXPECT_FALSE(m_pList->GetCellFlag(3) & CProgramListLayer::kCellDirty);
    char shown[64] = {};
    m_pList->GetNameDisplay()->GetText(shown, sizeof(shown));
    EXPECT_STREQ(shown, "004:Renamed");

    // An editor record for program 7, moved by message 19 to 8, and
    // forgotten when the bank's data is replaced.
    tagTestWindowSetup spec;
    spec.iProgram = 7;
    auto* editor = new CTestWindow;
    ASSERT_TRUE(editor->Create("Edit", 30, 30, *m_pWindow->GetWindowParam(), spec));
    tagLibraryPageFactory factory{};
    // A lambda converts to a plain function pointer only if it captures nothing, so the window
    // reaches it through a static variable.
    static CBaseWindow* s_pMade;
    s_pMade = editor;
    factory.pfnCreateProgramEditWindow = [](const char*, int, int, const tagWindowParam&, int) { return s_pMade; };
    SetLibraryPageFactory(&factory);
    // Opening program 7 calls the factory and records the window it returns under that program.
    m_pList->OpenEditWindow(7);
    EXPECT_EQ(m_pList->GetEditWindow(7), editor);
    // The last two values are the old and the new program. The record moves from 7 to 8, so a
    // lookup of 7 must then find nothing.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmTargetProgramChanged, library, 1, 7, 8), nullptr);
    Deliver();
    EXPECT_EQ(m_pList->GetEditWindow(7), nullptr);
    EXPECT_EQ(m_pList->GetEditWindow(8), editor);
    // A second open brings the same window forward.
    m_pList->OpenEditWindow(8);
    EXPECT_EQ(m_pList->GetEditWindow(8), editor);
    // Replacing the bank's data drops the list's records of its editor windows, so the lookup
    // returns null afterwards.
    m_pRegistry->SendMessageToAllWindow(EfMakeMessage(kWmBankDataReplaced, library, -1, -1, 0), nullptr);
    Deliver();
    EXPECT_EQ(m_pList->GetEditWindow(8), nullptr);
    // The page shown is drawn again; the others when they are shown.
    for (int i = 0; i < 40; ++i)
        ASSERT_FALSE(m_pList->GetCellFlag(i) & CProgramListLayer::kCellDirty) << i;
}
