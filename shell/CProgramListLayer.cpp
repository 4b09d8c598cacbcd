// The program list: its geometry in the three view modes, the drawing of
// program cells, favourites, page buttons and the name display, the
// information columns, the category highlight, the view changes, the
// controls, the editor-window records, the window messages and the tick.
#include "shell/CProgramListLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxGlobalAccessor.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/X8830Record.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcPopupMenu.h"
#include "framework/hfc/HfcBmpTextRun.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CPopupMenu.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/Utility.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/CLibraryWindow.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/ColourScheme.h"
#include "shell/LibraryPageFactory.h"

namespace {

// The parameters the information columns and the name display show.
constexpr tagVxCommonParamId kVoiceMode = {0, 35, 0};
constexpr tagVxCommonParamId kCategoryNumber = {0, 53, 0};
constexpr tagVxCommonParamId kArpeggiatorSwitch = {7, 1, 0};
constexpr tagVxCommonParamId kScaleType = {0, 45, 0};
constexpr tagVxCommonParamId kScaleRange = {0, 46, 0};
constexpr tagVxCommonParamId kPitchRange = {0, 47, 0};
constexpr tagVxCommonParamId kFilterIntensity = {2, 110, 0};
// Record byte 8 holds the voice mode in bits 7 and 6 (the "Assign" hold).
constexpr int kVoiceModeByte = 8;
constexpr int kVoiceModeShift = 6;
// Items 7 and 8 of GetInfoText are both cut to this length before the column width of the view
// applies.
constexpr int kTextCharsProgrammer = 16;
// A page turns once a drag has rested this long on its button: the sixth
// tick.
constexpr int kDragRestMs = 301;
// The view menu: one item per information item.
constexpr int kViewMenuItems = CProgramListLayer::kInfoItemCount;
// The texts of the empty displays.
constexpr char kNoCategory[] = "------";
// Shown with kNoCategory by UpdateNameDisplay when no program is selected.
constexpr char kNoProgram[] = "------------";
// The category-hold menu: ids 1 to 4.
constexpr const char* kCategoryHoldItems[4] = {"Off", "Category", "Assign", "Programmer"};

// The list's bitmaps, in the order OnCreate takes them (the background
// between the buttons and the LCD font).
enum ListBitmap { kBmpSwitch, kBmpLargeFont, kBmpSmallFont, kBmpPopup, kBmpFunction, kBmpEdit, kBmpLcdFont, kBmpCount };
// Indexed by ListBitmap, so the order of names and enum must agree. GetBitmapNames also relies on
// the LCD font being last, as it copies the names before it as one range.
const char* const kListBitmapName[kBmpCount] = {"SwitchOnOff",    "LcdCharLargeWhite", "LcdCharWhite", "ButtonPopup",
                                                "ButtonFunction", "ButtonEditLarge",   "LcdChar"};

// Sets or clears bits of a cell's flag word; only a real change marks the
// cell dirty, so that only what changed is drawn again.
void ChangeFlagWord(uint32_t& flag, uint32_t bits, bool on)
{
    // A cell that already has the bits in the wanted state is left alone, even if it is asked for
    // again. A selected cell that is deselected loses its bit and gains kCellDirty, and the next
    // DrawDirtyCells paints it.
    const uint32_t after = on ? (flag | bits) : (flag & ~bits);
    if (after != flag)
        flag = after | CProgramListLayer::kCellDirty;
}

// Turns any unknown mode, such as a damaged stored one, into the columns view, so that the result
// can index the per-mode tables.
int ViewModeOf(int mode)
{
    return mode == CProgramListLayer::kViewModeAll || mode == CProgramListLayer::kViewModeNames
               ? mode
               : CProgramListLayer::kViewModeColumns;
}

// A font picture stacks 128 glyphs from top to bottom, so its height is divided by 128: 1280 rows
// give glyphs 10 high. Without a font the height is 0.
int CharHeight(const CHfcBmp* font)
{
    return font != nullptr ? font->GetHeight() / 128 : 0;
}

// A page's texts hold thousands of glyphs: each text is one copy.
void Text(CHfcOffscreenContext* ctx, int x, int y, const char* text, CHfcBmp* font)
{
    if (font == nullptr || text == nullptr)
        return;
    HfcDrawBmpTextRun(ctx, x, y, text, static_cast<int>(std::strlen(text)), font, font->GetWidth(), CharHeight(font));
}

// Plain fills of one colour, composited with the colour's alpha. A cell
// takes a dozen of them and a page hundreds, so they are copies from a
// solid picture of the colour (the draw context's own blend loop), not
// shapes drawn by the window system one by one.
class CSolidFills {
public:
    // An opaque colour is written straight into the rows of the target; any other colour is
    // blended from a cached solid picture. An empty size or a missing context draws nothing.
    void Fill(CHfcOffscreenContext* ctx, int x, int y, int w, int h, uint32_t colour)
    {
        if (ctx == nullptr || w <= 0 || h <= 0)
            return;
        // An opaque colour replaces what is under it: the rows are set.
        CHfcBmp* target = ctx->GetBmp();
        if ((colour >> 24) == 0xFF && target != nullptr) {
            // The direct write has no clipping of its own, so the rectangle is cut to the picture
            // here: x = -2 with w = 10 fills columns 0 to 7. Without this the rows would be
            // written past their ends.
            const int left = std::max(x, 0);
            const int right = std::min(x + w, target->GetWidth());
            for (int row = std::max(y, 0); row < std::min(y + h, target->GetHeight()); ++row)
                if (left < right)
                    std::fill(target->Row(row) + left, target->Row(row) + right, colour);
            return;
        }
        // A height above 16 is copied in bands: 40 rows become copies of 16, 16 and 8.
        CHfcBmp* solid = Solid(colour);
        // Wider than any cell, taller than any frame: one copy does.
        for (int top = 0; top < h; top += kHeight)
            ctx->CopyBmp(x, y + top, w, h - top < kHeight ? h - top : kHeight, solid, 0, 0);
    }
    // The sides start one row below the top edge and end one above the bottom, so no corner pixel
    // is filled twice; a translucent colour would otherwise look stronger in the corners. The size
    // tests keep frames one or two pixels thick from drawing an edge twice.
    void Frame(CHfcOffscreenContext* ctx, int x, int y, int w, int h, uint32_t colour)
    {
        if (w <= 0 || h <= 0)
            return;
        Fill(ctx, x, y, w, 1, colour);
        if (h > 1)
            Fill(ctx, x, y + h - 1, w, 1, colour);
        if (h > 2) {
            Fill(ctx, x, y + 1, 1, h - 2, colour);
            if (w > 1)
                Fill(ctx, x + w - 1, y + 1, 1, h - 2, colour);
        }
    }

private:
    static constexpr int kWidth = kProgramListWidth;
    static constexpr int kHeight = 16;

    // Finds the picture of a colour or makes it at first use. The vector may move its entries when
    // it grows, but the bitmaps stay where they are behind their unique_ptr, so a pointer returned
    // earlier remains valid. Entries are not removed.
    CHfcBmp* Solid(uint32_t colour)
    {
        for (Entry& e : m_aEntries)
            if (e.uColour == colour)
                return e.pBmp.get();
        Entry e{colour, std::make_unique<CHfcBmp>()};
        e.pBmp->Create(kWidth, kHeight);
        for (int row = 0; row < kHeight; ++row)
            std::fill(e.pBmp->Row(row), e.pBmp->Row(row) + kWidth, colour);
        m_aEntries.push_back(std::move(e));
        return m_aEntries.back().pBmp.get();
    }

    struct Entry {
        uint32_t uColour;
        std::unique_ptr<CHfcBmp> pBmp;
    };
    std::vector<Entry> m_aEntries;
};

// One cache serves every list layer of the program, since the pictures depend on the colour alone.
CSolidFills& Fills()
{
    static CSolidFills fills;
    return fills;
}

void FillRect(CHfcOffscreenContext* ctx, int x, int y, int w, int h, uint32_t colour)
{
    Fills().Fill(ctx, x, y, w, h, colour);
}

void Frame(CHfcOffscreenContext* ctx, int x, int y, int w, int h, uint32_t colour)
{
    Fills().Frame(ctx, x, y, w, h, colour);
}

}  // namespace

// Just the positions are fixed here; the pictures stay null and OnCreate puts them into a copy.
// The entries 0 to 2 of kProgramListControls are the buttons, 3 and 4 the switches, 5 and 6 the
// displays.
const tagCustomButtonParam CProgramListLayer::m_sButtonParam[kProgramListButtonCount] = {
    {kProgramListControls[0].iX, kProgramListControls[0].iY, nullptr, nullptr, nullptr},
    {kProgramListControls[1].iX, kProgramListControls[1].iY, nullptr, nullptr, nullptr},
    {kProgramListControls[2].iX, kProgramListControls[2].iY, nullptr, nullptr, nullptr},
};

const tagCustomSwitchParam CProgramListLayer::m_sSwitchParam[kProgramListSwitchCount] = {
    {kProgramListControls[3].iX, kProgramListControls[3].iY, nullptr, nullptr, nullptr},
    {kProgramListControls[4].iX, kProgramListControls[4].iY, nullptr, nullptr, nullptr},
};

const tagCustomEditTextParam CProgramListLayer::m_sEditTextParam[kProgramListDisplayCount] = {
    {kProgramListControls[5].iX, kProgramListControls[5].iY, nullptr, nullptr, kProgramListDisplayChars, 0, 127,
     nullptr, 0, nullptr},
    {kProgramListControls[6].iX, kProgramListControls[6].iY, nullptr, nullptr, kProgramListDisplayChars, 0, 127,
     nullptr, 0, nullptr},
};

// Indexed by control id in OnHfcCtrlIntValueChanged. OnCreate numbers the controls as it makes
// them, buttons 0 to 2 and then switches 3 and 4, so this order and the creation order must change
// together.
const CProgramListLayer::Handler CProgramListLayer::sm_apHandler[kProgramListButtonCount + kProgramListSwitchCount] = {
    &CProgramListLayer::OnMiscChanged,     &CProgramListLayer::OnInfoChanged,    &CProgramListLayer::OnEditChanged,
    &CProgramListLayer::OnAutoDumpChanged, &CProgramListLayer::OnViewAllChanged,
};

CProgramListLayer::CProgramListLayer()
{
    m_uCreateTime = HfcGetSystemTimeMs();
    SetBankField(CBank::kTypeProgram);
    SetWindowId(0, 0, -1, -1, kWindowKindLibrary, kWindowSubMainPage);
}

// Destroyed here and not left to a base destructor: virtual calls made from this point still reach
// this class's overrides, while in a base destructor they no longer would.
CProgramListLayer::~CProgramListLayer()
{
    if (IsCreated())
        Destroy();
}

bool CProgramListLayer::Create(CHfcWindow* window)
{
    const bool created =
        CBaseLayer::Create(kProgramListX, kProgramListY, kProgramListWidth, kProgramListHeight, window);
    RegistToWindowManager();
    SetInitialized(true);
    return created;
}

// The background name depends on the colour scheme and so cannot stand in the fixed table; it is
// put in between the button pictures and the LCD font, the order in which OnCreate asks for them.
std::vector<std::string> CProgramListLayer::GetBitmapNames(ColourScheme scheme)
{
    std::vector<std::string> names(kListBitmapName, kListBitmapName + kBmpLcdFont);
    names.push_back(GetPageBackgroundName("ProgramList", scheme, "Fav"));
    names.emplace_back(kListBitmapName[kBmpLcdFont]);
    return names;
}

// Takes the bitmaps first because the controls keep pointers to them, then makes the controls,
// then loads the library's values into them, and draws last.
bool CProgramListLayer::OnCreate()
{
    CHfcBmp* switchImage = GetBitmap(kListBitmapName[kBmpSwitch]);
    CHfcBmp* largeFont = GetBitmap(kListBitmapName[kBmpLargeFont]);
    CHfcBmp* smallFont = GetBitmap(kListBitmapName[kBmpSmallFont]);
    CHfcBmp* buttonImage[kProgramListButtonCount] = {GetBitmap(kListBitmapName[kBmpPopup]),
                                                     GetBitmap(kListBitmapName[kBmpFunction]),
                                                     GetBitmap(kListBitmapName[kBmpEdit])};
    ColourScheme scheme = ColourScheme::Red;
    // With an unknown scheme or a missing picture m_pBackground keeps its previous value;
    // RestoreBackground clears the area if that is null.
    if (GetColourScheme(g_sGlobal.iBackgroundColourInUse, &scheme))
        if (CHfcBmp* background = GetBitmap(GetPageBackgroundName("ProgramList", scheme, "Fav").c_str()))
            m_pBackground = background;
    m_pLcdFont = GetBitmap(kListBitmapName[kBmpLcdFont]);
    m_pLcdFontWhite = smallFont;
    m_uFrameColour = kProgramListFrameColour;
    m_uHoldColour = kProgramListHoldColour;
    m_uDropColour = kProgramListDropColour;
    m_uSelectColour = kProgramListSelectColour;
    m_uNumberColour = kProgramListNumberColour;

    m_iControlCount = 0;
    // Called only for a control whose Create succeeded. It hands the control to the page and
    // raises m_iControlCount, which is the id of the next control.
    auto take = [this](CHfcControl* control, CCustomControl* custom) {
        AddPageControl(control, custom);
        custom->SetValue(0);
        ++m_iControlCount;
    };
    for (int i = 0; i < kProgramListButtonCount; ++i) {
        // A copy is filled in, because the table is constant and shared by all list layers.
        tagCustomButtonParam param = m_sButtonParam[i];
        param.pBmpStrip = buttonImage[i];
        param.pBmpBack = m_pBackground;
        auto* button = new CCustomButton;
        // A control that cannot be made is dropped and its member is not set, which is why the
        // code that uses the controls tests them for null.
        if (!button->Create(&param, m_iControlCount, 0)) {
            delete button;
            continue;
        }
        m_apButton[i] = button;
        take(button, button);
    }
    for (int i = 0; i < kProgramListSwitchCount; ++i) {
        tagCustomSwitchParam param = m_sSwitchParam[i];
        param.pBmpStrip = switchImage;
        param.pBmpBack = m_pBackground;
        auto* control = new CCustomSwitch;
        if (!control->Create(&param, m_iControlCount, 0)) {
            delete control;
            continue;
        }
        m_apSwitch[i] = control;
        take(control, control);
    }
    // Pointers to the members let one loop make both displays; the name takes the large font and
    // the category the small one.
    CCustomEditText** displays[kProgramListDisplayCount] = {&m_pNameDisplay, &m_pCategoryDisplay};
    CHfcBmp* fonts[kProgramListDisplayCount] = {largeFont, smallFont};
    for (int i = 0; i < kProgramListDisplayCount; ++i) {
        tagCustomEditTextParam param = m_sEditTextParam[i];
        param.pBmpChar = fonts[i];
        param.pBmpBack = m_pBackground;
        auto* display = new CCustomEditText;
        // The displays only show text: a drag over them changes nothing.
        display->SetControlReadOnly(true);
        if (!display->Create(&param, m_iControlCount, 0)) {
            delete display;
            continue;
        }
        *displays[i] = display;
        take(display, display);
    }

    // The menu positions run from 0 to 3 but the item ids from 1 to 4, so an id is one more than
    // the hold mode's place in kCategoryHoldItems.
    m_pCategoryHoldMenu = new CHfcPopupMenu;
    if (m_pCategoryHoldMenu->Create(0)) {
        for (int i = 0; i < 4; ++i)
            m_pCategoryHoldMenu->InsertItem(i, i + 1, kCategoryHoldItems[i], 0);
    }

    ValueInitialize();
    Refresh();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

// Takes the view mode, the information flags and the category hold from the library, selects the
// first program and the first favourite, and leaves the drawing to the caller. Without a library
// the defaults are mode 0 and hold 0.
void CProgramListLayer::ValueInitialize()
{
    // Setting the stored values must not count as an edit by the user. The earlier state is kept
    // and put back at the end, instead of simply switching the notification on.
    const bool notify = GetNotifyModified();
    SetNotifyModified(false);
    CBankList* library = GetBankList();
    const int mode = library != nullptr ? library->GetListInformation(CBankList::kListViewMode) : 0;
    if (library != nullptr)
        m_iShowInfo = static_cast<uint32_t>(library->GetListInformation(
            mode != 0 ? CBankList::kListInfoFlagsViewMode1 : CBankList::kListInfoFlagsViewMode0));
    // Not refreshed here: OnCreate refreshes the page right after.
    ChangeViewMode(mode, false);
    m_iCategoryHold = library != nullptr ? library->GetListInformation(CBankList::kListCategoryHoldMode) : 0;
    SelectCell(0, 0);
    ClearFavoriteSelectedFlag();
    SelectFavoriteCell(0, 3);
    // Comes after both the hold mode and the selection are set, since the marks are worked out
    // from the two.
    SetCategoryHoldFlag();
    if (m_apSwitch[kSwitchAutoDump] != nullptr)
        m_apSwitch[kSwitchAutoDump]->SetValue(g_sGlobal.bAutoDumpEnabled ? 1 : 0);
    SetNotifyModified(notify);
}

bool CProgramListLayer::OnDestroy()
{
    // The page first waits for its own set-up to end and leaves the window registry before any
    // control is freed: a message handled later would reach UpdateNameDisplay with displays that
    // are gone.
    WaitInitializing();
    DeleteFromWindowManager();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(false);
    delete m_pCategoryHoldMenu;
    m_pCategoryHoldMenu = nullptr;
    // The array holds copies of the pointers, so the members have to be set to null separately
    // below; until then they still point to deleted controls.
    CHfcControl* controls[] = {m_apButton[0], m_apButton[1],  m_apButton[2],     m_apSwitch[0],
                               m_apSwitch[1], m_pNameDisplay, m_pCategoryDisplay};
    for (CHfcControl* control : controls) {
        if (control == nullptr)
            continue;
        control->Destroy();
        delete control;
    }
    for (CCustomButton*& button : m_apButton)
        button = nullptr;
    for (CCustomSwitch*& control : m_apSwitch)
        control = nullptr;
    m_pNameDisplay = nullptr;
    m_pCategoryDisplay = nullptr;
    return CBaseLayer::OnDestroy();
}

// ---- The library's data

CProgramList* CProgramListLayer::GetProgramList() const
{
    // Read from the library each time: a load swaps its banks.
    return GetBankList() != nullptr ? GetBankList()->GetProgramList() : nullptr;
}

CGlobal* CProgramListLayer::GetLibraryGlobal() const
{
    return GetBankList() != nullptr ? GetBankList()->GetGlobal() : nullptr;
}

CProgram* CProgramListLayer::GetListProgram(int index) const
{
    CProgramList* programs = GetProgramList();
    return programs != nullptr ? programs->GetProgram(index) : nullptr;
}

// The result is a zero-based program number. A slot out of range or missing global data gives 0,
// which DrawFavoriteCell shows as "001".
int CProgramListLayer::GetFavoriteProgram(int slot) const
{
    CGlobal* global = GetLibraryGlobal();
    CVxGlobalAccessor* accessor = VxGetGlobalAccessor();
    if (global == nullptr || accessor == nullptr || slot < 0 || slot >= kFavoriteCount)
        return 0;
    return accessor->GetParameter(global, kX8830GlobalGroupFavoriteProgram, static_cast<uint32_t>(slot));
}

// ---- Geometry and hit tests

bool CProgramListLayer::GetCellPosition(int index, int* x, int* y) const
{
    if (index < 0 || index >= kNumPrograms || m_iCellsPerPage <= 0)
        return false;
    // Programs run down a column before the next one starts: with 16 rows, place 18 on the page is
    // column 1, row 2. A program on another page has no position, and x and y are then left as
    // they were.
    const int page = index / m_iCellsPerPage;
    if (page != m_iBankPage)
        return false;
    const int k = index - page * m_iCellsPerPage;
    const int column = k / kProgramRows;
    const int row = k - kProgramRows * column;
    *x = m_iCellLeft + column * m_iCellWidth;
    *y = m_iCellTop + m_iCellHeight * row;
    return true;
}

// Favourites run along a row first, unlike the programs: with 4 columns, slot 5 is column 1, row
// 1. The slot is not checked here; callers pass one in range.
void CProgramListLayer::GetFavoritePosition(int slot, int* x, int* y) const
{
    *x = m_iFavoriteLeft + m_iFavoriteWidth * (slot % m_iFavoriteColumns);
    *y = m_iFavoriteTop + m_iFavoriteHeight * (slot / m_iFavoriteColumns);
}

// The reverse of GetCellPosition for the page now shown. The comparisons are strict, so a point
// exactly on the outer left or top edge misses. The gap after a cell counts as part of that cell,
// as the division uses the full cell pitch.
int CProgramListLayer::PointToIndex(int x, int y) const
{
    const int columns = m_iCellsPerPage / kProgramRows;
    if (!(m_iCellLeft < x && x < m_iCellLeft + columns * m_iCellWidth))
        return -1;
    if (!(m_iCellTop < y && y < m_iCellTop + kProgramRows * m_iCellHeight))
        return -1;
    const int column = (x - m_iCellLeft) / m_iCellWidth;
    const int row = (y - m_iCellTop) / m_iCellHeight;
    const int index = row + kProgramRows * column + m_iBankPage * m_iCellsPerPage;
    // View mode 2 has room for 400: its right half holds no program.
    return index < kNumPrograms ? index : -1;
}

int CProgramListLayer::PointToFavoriteIndex(int x, int y) const
{
    if (!(m_iFavoriteLeft < x && x < m_iFavoriteLeft + m_iFavoriteColumns * m_iFavoriteWidth))
        return -1;
    // The rows follow from the slots on a page and the columns: 16 slots in 8 columns make 2 rows.
    // The page number then shifts the result by whole pages.
    const int rows = m_iFavoriteCount / m_iFavoriteColumns;
    if (!(m_iFavoriteTop < y && y < m_iFavoriteTop + rows * m_iFavoriteHeight))
        return -1;
    const int column = (x - m_iFavoriteLeft) / m_iFavoriteWidth;
    const int row = (y - m_iFavoriteTop) / m_iFavoriteHeight;
    return m_iFavoritePage * m_iFavoriteCount + m_iFavoriteColumns * row + column;
}

// The number of buttons that can be hit depends on the view; the names view has none, so it gives
// -1 there whatever the point.
int CProgramListLayer::CheckOnBankButton(int x, int y) const
{
    int buttons = 0;
    if (m_iViewMode == kViewModeColumns)
        buttons = kPageButtonCount;
    else if (m_iViewMode == kViewModeAll)
        buttons = 1;
    if (!(m_iPageButtonTop < y && y < m_iPageButtonTop + m_iPageButtonHeight))
        return -1;
    for (int n = 0; n < buttons; ++n) {
        const int left = m_iPageButtonLeft + m_iPageButtonWidth * n;
        if (left < x && x < left + m_iPageButtonWidth)
            return n;
    }
    return -1;
}

// ---- Flags

uint32_t CProgramListLayer::GetCellFlag(int index) const
{
    return index >= 0 && index < kNumPrograms ? m_aiFlag[index] : 0;
}

uint32_t CProgramListLayer::GetFavoriteFlag(int slot) const
{
    return slot >= 0 && slot < kFavoriteCount ? m_aiFavoriteFlag[slot] : 0;
}

// An index out of range is ignored, so callers may pass the result of a hit test directly,
// including its -1.
void CProgramListLayer::ChangeCellFlag(int index, uint32_t bits, bool on)
{
    if (index >= 0 && index < kNumPrograms)
        ChangeFlagWord(m_aiFlag[index], bits, on);
}

void CProgramListLayer::ChangeFavoriteFlag(int slot, uint32_t bits, bool on)
{
    if (slot >= 0 && slot < kFavoriteCount)
        ChangeFlagWord(m_aiFavoriteFlag[slot], bits, on);
}

// Sets the bit directly, because ChangeFlagWord marks a cell only when another bit changes. Used
// when the data behind the cells has changed and their flags have not.
void CProgramListLayer::SetAllCellDirty()
{
    for (uint32_t& flag : m_aiFlag)
        flag |= kCellDirty;
}

void CProgramListLayer::ClearCellDirtyFlag()
{
    for (uint32_t& flag : m_aiFlag)
        flag &= ~kCellDirty;
}

void CProgramListLayer::ClearFavoriteCellDirtyFlag()
{
    for (uint32_t& flag : m_aiFavoriteFlag)
        flag &= ~kCellDirty;
}

// Goes through ChangeFlagWord, so only the cells that were selected become dirty and are drawn
// again.
void CProgramListLayer::ClearSelectedFlag()
{
    for (uint32_t& flag : m_aiFlag)
        ChangeFlagWord(flag, kCellSelected, false);
}

void CProgramListLayer::ClearFavoriteSelectedFlag()
{
    for (uint32_t& flag : m_aiFavoriteFlag)
        ChangeFlagWord(flag, kCellSelected, false);
}

void CProgramListLayer::ClearDropTargetFlag()
{
    for (uint32_t& flag : m_aiFlag)
        ChangeFlagWord(flag, kCellDropTarget, false);
}

void CProgramListLayer::ClearFavoriteDropTargetFlag()
{
    for (uint32_t& flag : m_aiFavoriteFlag)
        ChangeFlagWord(flag, kCellDropTarget, false);
}

// The lowest selected index. It is 0 both for the first program and for no selection, so a caller
// that must tell them apart asks IsAnyProgramSelected first.
int CProgramListLayer::GetSelectedProgram() const
{
    for (int i = 0; i < kNumPrograms; ++i)
        if ((m_aiFlag[i] & kCellSelected) != 0)
            return i;
    return 0;
}

int CProgramListLayer::GetSelectedFavorite() const
{
    for (int i = 0; i < kFavoriteCount; ++i)
        if ((m_aiFavoriteFlag[i] & kCellSelected) != 0)
            return i;
    return 0;
}

bool CProgramListLayer::IsAnyProgramSelected() const
{
    for (uint32_t flag : m_aiFlag)
        if ((flag & kCellSelected) != 0)
            return true;
    return false;
}

// Mode 0 makes the cell the only selected one, 1 adds it to the selection and 2 reverses it;
// another mode changes nothing. The cells are just marked here and appear with the next
// DrawDirtyCells or refresh, while the name display follows at once.
void CProgramListLayer::SelectCell(int index, int mode)
{
    if (index < 0 || index >= kNumPrograms)
        return;
    switch (mode) {
    case 0:
        ClearSelectedFlag();
        ChangeCellFlag(index, kCellSelected, true);
        break;
    case 1: ChangeCellFlag(index, kCellSelected, true); break;
    case 2: ChangeCellFlag(index, kCellSelected, (m_aiFlag[index] & kCellSelected) == 0); break;
    default: return;
    }
    UpdateNameDisplay();
}

// Favourites know a single selection only: mode 3 replaces it, and any other mode is ignored.
void CProgramListLayer::SelectFavoriteCell(int index, int mode)
{
    if (index < 0 || index >= kFavoriteCount || mode != 3)
        return;
    ClearFavoriteSelectedFlag();
    ChangeFavoriteFlag(index, kCellSelected, true);
}

// ---- Information columns

void CProgramListLayer::GetInfoText(int index, int item, char* buffer, int size) const
{
    // The buffer is emptied before anything can fail, so a caller that draws it after a missing
    // program or accessor gets an empty text.
    if (buffer == nullptr || size <= 0)
        return;
    buffer[0] = '\0';
    CProgram* program = GetListProgram(index);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (program == nullptr || accessor == nullptr)
        return;
    char text[256] = {};
    auto valueName = [&](const tagVxCommonParamId& id) {
        accessor->GetParameterValueString(program, id, text, static_cast<int32_t>(sizeof(text)));
    };
    // The sign is shown as a word: 2 gives "Scale: 2 Oct" and -2 gives "Scale: 2 Oct(Rev)".
    auto octaves = [&](const char* label, const tagVxCommonParamId& id) {
        const int value = accessor->GetParameter(program, id);
        std::snprintf(text, sizeof(text), "%s%d%s", label, std::abs(value), value < 0 ? " Oct(Rev)" : " Oct");
    };
    switch (item) {
    case 0: valueName(kVoiceMode); break;
    case 1: valueName(kCategoryNumber); break;
    case 2:
        std::snprintf(text, sizeof(text), "%s",
                      accessor->GetParameter(program, kArpeggiatorSwitch) == 1 ? "ARP ON" : "");
        break;
    case 3: valueName(kScaleType); break;
    case 4: octaves("Scale: ", kScaleRange); break;
    case 5: octaves("Pitch: ", kPitchRange); break;
    case 6: {
        const int value = accessor->GetParameter(program, kFilterIntensity);
        // A positive value gets its plus sign from the format and a negative one brings its own
        // minus: 5 gives "+5", 0 gives "+0" and -5 gives "-5". The view with a single wide column
        // set uses the shorter label.
        const char* label = m_iViewMode == kViewModeAll ? "FILTER: " : "\"FILTER\"Int: ";
        std::snprintf(text, sizeof(text), value >= 0 ? "%s+%d" : "%s%d", label, value);
        break;
    }
    case 7: std::snprintf(text, sizeof(text), "%.*s", kTextCharsProgrammer, program->GetProgrammerName()); break;
    case 8: std::snprintf(text, sizeof(text), "%.*s", kTextCharsProgrammer, program->GetComment()); break;
    default: break;
    }
    // Closes the text even if the accessor filled the whole buffer.
    text[sizeof(text) - 1] = '\0';
    const int mode = ViewModeOf(m_iViewMode);
    // The column width depends on the view, except that a category name is given at least
    // kProgramInfoCategoryChars. A width of 0 stays 0.
    int chars = kProgramInfoChars[mode];
    if (item == 1 && chars > 0)  // a category: its name whole
        chars = std::max(chars, kProgramInfoCategoryChars);
    // The smaller of column width and buffer counts, with one byte left for the terminator: width
    // 20 and a 16-byte buffer give 15 characters.
    const int limit = chars < size - 1 ? chars : size - 1;
    std::snprintf(buffer, static_cast<size_t>(size), "%.*s", limit, text);
}

// ---- Drawing

void CProgramListLayer::RestoreBackground(int x, int y, int width, int height)
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    if (ctx == nullptr)
        return;
    if (m_pBackground == nullptr || m_pBackground->IsEmpty()) {
        // Without a background picture the area is emptied instead, so that old glyphs and blended
        // fills do not remain under the new drawing.
        ctx->ClearRect(x, y, width, height);
        return;
    }
    // The copy takes the opaque rows of the background (all of the
    // editor's) whole, each row tested as it is copied: no pass over the
    // whole picture beforehand, which a new window paid for at its start.
    ctx->CopyBmp(x, y, width, height, m_pBackground, x, y);
}

// Draws in layers, each over the one before: frame, separators, category hold, drop frame,
// selection, number box, texts. The marks come from the flags argument and not from m_aiFlag,
// which lets PaintDragImage draw the same cell without any.
void CProgramListLayer::DrawCell(CHfcOffscreenContext* ctx, int x, int y, int index, uint32_t flags, bool copy)
{
    CProgram* program = GetListProgram(index);
    if (ctx == nullptr || program == nullptr)
        return;
    const int frameWidth = m_iCellWidth - m_iCellGap;
    const int h = kProgramCellDrawHeight;
    Frame(ctx, x, y, frameWidth, h, m_uFrameColour);
    // A line every five rows helps the eye along a column.
    if (index % 5 == 0)
        FillRect(ctx, x, y, frameWidth, 1, kProgramListSeparatorColour);
    // The fifth cell of a group has its line at the bottom and the next cell has one at the top,
    // so the lines of programs 005 and 006 face each other.
    if (index % 5 == 4)
        FillRect(ctx, x, y + h - 1, frameWidth, 1, kProgramListSeparatorColour);
    if ((flags & kCellCategoryHold) != 0)
        FillRect(ctx, x + 1, y + 1, frameWidth - 2, h - 2, m_uHoldColour);
    if ((flags & kCellDropTarget) != 0)
        Frame(ctx, x + 1, y + 1, frameWidth - 2, h - 2, m_uDropColour);
    // The selection fill needs the other font to stay readable; the name and the information texts
    // both follow this choice.
    CHfcBmp* font = m_pLcdFontWhite;
    if ((flags & kCellSelected) != 0) {
        FillRect(ctx, x + 1, y + 1, frameWidth - 2, h - 2, m_uSelectColour);
        font = m_pLcdFont;
    }
    // Painted after the selection, so the number keeps its own box and font whether the cell is
    // selected or not.
    FillRect(ctx, x + 1, y + 1, kProgramNumberBoxWidth, h - 2, m_uNumberColour);
    char text[64];
    std::snprintf(text, sizeof(text), "%03d", index + 1);
    Text(ctx, x + kProgramNumberX, y + kProgramTextY, text, m_pLcdFont);
    // Exactly eight characters: a shorter name is padded with spaces and a longer one is cut, so
    // the name field has the same width in each cell.
    std::snprintf(text, sizeof(text), "%-8.8s", program->GetProgramName());
    Text(ctx, x + kProgramNameX, y + kProgramTextY, text, font);

    const int mode = ViewModeOf(m_iViewMode);
    const int columns = kProgramInfoColumns[mode];
    // Runs on across the columns: each column takes the next set bit of m_iShowInfo. With bits 0
    // and 2 set (value 5), column 0 shows item 0, column 1 shows item 2, and the columns after
    // them have just their separator.
    int item = 0;
    for (int k = 0; k < columns; ++k) {
        const int sx = x + kProgramInfoSeparatorX + kProgramInfoPitch * k;
        FillRect(ctx, sx, y, 1, h, m_uFrameColour);
        while (item < kInfoItemCount && (m_iShowInfo & (1u << item)) == 0)
            ++item;
        if (item >= kInfoItemCount)
            continue;
        GetInfoText(index, item, text, sizeof(text));
        // The last column ends at the cell's frame, a character short of
        // the others: its text stops before the frame.
        const int textX = kProgramInfoTextX + kProgramInfoPitch * k;
        // The width stands in the divisor below, so a missing or empty font counts as one pixel
        // wide.
        const int charWidth = font != nullptr && font->GetWidth() > 0 ? font->GetWidth() : 1;
        // Whole characters that fit before the frame: a frame width of 200, a text at 150 and
        // glyphs of 6 leave 49 pixels, so 8 characters.
        const int room = (frameWidth - 1 - textX) / charWidth;
        if (room >= 0 && static_cast<int>(std::strlen(text)) > room)
            text[room] = '\0';
        Text(ctx, x + textX, y + kProgramTextY, text, font);
        ++item;
    }
    // The copy to the window is taken from the back buffer. A drawing into another context, such
    // as a drag image, has its own coordinates and must not cause one.
    if (copy && ctx == GetBackBuffer())
        CopyToWindow(x, y, m_iCellWidth - 1, h, false);
}

// A cell on another page returns before its dirty bit is cleared, so the mark is kept until that
// page is drawn. With force a clean cell is drawn too.
void CProgramListLayer::DrawCell(int index, bool copy, bool force)
{
    int x = 0;
    int y = 0;
    if (!GetCellPosition(index, &x, &y))
        return;
    if ((m_aiFlag[index] & kCellDirty) == 0 && !force)
        return;
    m_aiFlag[index] &= ~kCellDirty;
    // The background goes back first because the fills are blended: without it a translucent
    // colour would add up at each repaint and the old text would show through.
    RestoreBackground(x, y, m_iCellWidth - 1, kProgramCellDrawHeight);
    DrawCell(GetBackBuffer(), x, y, index, m_aiFlag[index], false);
    if (copy)
        CopyToWindow(x, y, m_iCellWidth - 1, kProgramCellDrawHeight, false);
}

// Goes through the cells of the current page and stops at the last program, since a view may have
// room for more cells than there are programs. Each cell is copied to the window on its own; the
// flush comes once, after the last.
void CProgramListLayer::DrawCell(bool flush, bool force)
{
    const int first = m_iBankPage * m_iCellsPerPage;
    for (int i = first; i < first + m_iCellsPerPage && i < kNumPrograms; ++i)
        DrawCell(i, true, force);
    if (flush)
        flushUpdateRect();
}

// Follows the layer order of the program cells, without separators or columns. The text is the
// number of the program the slot refers to, counted from 001.
void CProgramListLayer::DrawFavoriteCell(CHfcOffscreenContext* ctx, int x, int y, int slot, uint32_t flags, bool copy)
{
    if (ctx == nullptr)
        return;
    const int w = m_iFavoriteWidth - m_iFavoriteGap;
    const int h = kProgramCellDrawHeight;
    Frame(ctx, x, y, w, h, m_uFrameColour);
    if ((flags & kCellDropTarget) != 0)
        Frame(ctx, x + 1, y + 1, w - 2, h - 2, m_uDropColour);
    CHfcBmp* font = m_pLcdFontWhite;
    if ((flags & kCellSelected) != 0) {
        FillRect(ctx, x + 1, y + 1, w - 2, h - 2, m_uSelectColour);
        font = m_pLcdFont;
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%03d", GetFavoriteProgram(slot) + 1);
    Text(ctx, x + kFavoriteTextX, y + kProgramTextY, text, font);
    if (copy && ctx == GetBackBuffer())
        CopyToWindow(x, y, m_iFavoriteWidth, h, false);
}

void CProgramListLayer::DrawFavoriteCell(int slot, bool copy, bool force)
{
    if (slot < 0 || slot >= kFavoriteCount)
        return;
    // Unlike the program cells, the favourites have no page test here, so every dirty slot is
    // drawn.
    if ((m_aiFavoriteFlag[slot] & kCellDirty) == 0 && !force)
        return;
    m_aiFavoriteFlag[slot] &= ~kCellDirty;
    int x = 0;
    int y = 0;
    GetFavoritePosition(slot, &x, &y);
    RestoreBackground(x, y, m_iFavoriteWidth - 1, kProgramCellDrawHeight);
    DrawFavoriteCell(GetBackBuffer(), x, y, slot, m_aiFavoriteFlag[slot], false);
    if (copy)
        CopyToWindow(x, y, m_iFavoriteWidth - 1, kProgramCellDrawHeight, false);
}

void CProgramListLayer::DrawFavoriteCell(bool flush, bool force)
{
    for (int slot = 0; slot < kFavoriteCount; ++slot)
        DrawFavoriteCell(slot, true, force);
    if (flush)
        flushUpdateRect();
}

// Paints one cell at the origin of a separate context. Flags of 0 leave out selection, hold and
// drop marks, and the black frame goes on last, over the cell's own.
void CProgramListLayer::PaintDragImage(CHfcOffscreenContext* ctx, int index, bool favourite)
{
    if (ctx == nullptr)
        return;
    const int h = kProgramCellDrawHeight;
    const bool background = m_pBackground != nullptr && !m_pBackground->IsEmpty();
    if (!favourite) {
        // The cell on the grid's own background, framed in black so that it
        // reads over any cell it passes.
        const int w = m_iCellWidth + 1;
        if (background)
            ctx->CopyBmp(0, 0, w, h, m_pBackground, m_iCellLeft, m_iCellTop);
        DrawCell(ctx, 0, 0, index, 0, false);
        Frame(ctx, 0, 0, w, h, 0xFF000000u);
        return;
    }
    const int w = m_iFavoriteWidth - m_iFavoriteGap;
    if (background)
        ctx->CopyBmp(0, 0, w, h, m_pBackground, m_iFavoriteLeft, m_iFavoriteTop);
    DrawFavoriteCell(ctx, 0, 0, index, 0, false);
    Frame(ctx, 0, 0, w, h, 0xFF000000u);
}

// Programs and favourites are drawn without a flush and sent out together by the one at the end,
// so a change that touches both appears in a single step.
void CProgramListLayer::DrawDirtyCells()
{
    DrawCell(false, false);
    DrawFavoriteCell(false, false);
    flushUpdateRect();
}

void CProgramListLayer::DrawBankButton(bool copy)
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    if (ctx == nullptr || m_iCellsPerPage <= 0)
        return;
    // Whole-number division: a view with more cells than programs gives 0 pages and draws nothing,
    // one with exactly enough gives 1. A single page needs no choice, so its button area is just
    // restored.
    const int pages = kNumPrograms / m_iCellsPerPage;
    if (pages == 0)
        return;
    if (pages == 1) {
        RestoreBackground(m_iPageButtonLeft, m_iPageButtonTop, m_iPageButtonWidth, m_iPageButtonHeight);
    } else {
        for (int n = 0; n < pages; ++n) {
            const int x = m_iPageButtonLeft + m_iPageButtonWidth * n;
            const int y = m_iPageButtonTop;
            const int w = m_iPageButtonWidth - m_iPageButtonGap;
            RestoreBackground(x, y, m_iPageButtonWidth, m_iPageButtonHeight);
            Frame(ctx, x, y, w, m_iPageButtonHeight, m_uFrameColour);
            if (n == m_iBankPage)
                FillRect(ctx, x + 1, y + 1, w - 2, m_iPageButtonHeight - 2, m_uSelectColour);
            char text[16];
            // Page 0 is "Page A" and page 2 is "Page C".
            std::snprintf(text, sizeof(text), "Page %c", static_cast<char>('A' + n));
            Text(ctx, x + kPageButtonTextX, y + kPageButtonTextY, text, m_pLcdFont);
        }
    }
    // The full row of kPageButtonCount buttons is copied even when fewer were drawn.
    if (copy)
        CopyToWindow(m_iPageButtonLeft, m_iPageButtonTop, m_iPageButtonWidth * kPageButtonCount, m_iPageButtonHeight,
                     false);
}

// Restores everything below the split line, which wipes cells whose dirty bit is clear; they must
// therefore be drawn with force. DrawFavoriteList does the same above the line.
void CProgramListLayer::DrawList()
{
    RestoreBackground(0, kProgramListSplitY, kProgramListWidth, kProgramListHeight - kProgramListSplitY);
    DrawCell(false, true);
}

void CProgramListLayer::DrawFavoriteList()
{
    RestoreBackground(0, 0, kProgramListWidth, kProgramListSplitY);
    DrawFavoriteCell(false, true);
}

void CProgramListLayer::Refresh()
{
    // Nobody sees a hidden page: a new window's list, made before it is
    // shown, is drawn once, by the refresh of its showing.
    if (!IsVisible()) {
        // The texts of the displays are brought up to date even while hidden; the drawing is owed
        // and is made up for by Show or by the next tick on which the page is visible.
        UpdateNameDisplay();
        m_bRefreshPending = true;
        return;
    }
    m_bRefreshPending = false;
    // The two lists restore the background of the whole page between them, so the page buttons and
    // the controls have to follow.
    DrawList();
    DrawFavoriteList();
    DrawBankButton(false);
    UpdateNameDisplay();
    // The controls stood on the part of the background just restored: they
    // are drawn again at once, so the window never shows the page without
    // them. A window not shown yet is composed whole when it is shown: the
    // page is only marked for it, or the window would be composed twice.
    SetControlsDirty(true);
    CopyToWindow(false);
    CBaseWindow* window = GetBaseWindow();
    if (window != nullptr && !window->IsShown()) {
        // The loop walks a copy of the control list, so a change to the list during an Update
        // cannot upset it.
        for (CHfcControl* control : std::vector<CHfcControl*>(GetControls()))
            control->Update(false, false);
    } else {
        UpdateAllControls(false, false);
    }
    m_bRefreshed = true;
}

bool CProgramListLayer::Show(bool now)
{
    // The special path is for an immediate showing with a refresh still owed; any other call is
    // the base's alone. The layer is made visible without drawing first, because Refresh on a
    // hidden page would merely set the pending mark again.
    if (!m_bRefreshPending || !now)
        return CBaseLayer::Show(now);
    // Composed at once: drawn first (the refresh's flush composes it).
    if (!CBaseLayer::Show(false))
        return false;
    Refresh();
    return true;
}

// Shows the lowest selected program, for example "005:" followed by its name for index 4, and
// dashes when nothing is selected. A missing program leaves the category empty and the name at its
// number.
void CProgramListLayer::UpdateNameDisplay()
{
    char category[256] = {};
    char name[64] = {};
    if (IsAnyProgramSelected()) {
        const int first = GetSelectedProgram();
        CProgram* program = GetListProgram(first);
        CVxProgramAccessor* accessor = VxGetProgramAccessor();
        if (program != nullptr && accessor != nullptr)
            accessor->GetParameterValueString(program, kCategoryNumber, category,
                                              static_cast<int32_t>(sizeof(category)));
        std::snprintf(name, sizeof(name), "%03d:%s", first + 1, program != nullptr ? program->GetProgramName() : "");
    } else {
        std::snprintf(category, sizeof(category), "%s", kNoCategory);
        std::snprintf(name, sizeof(name), "%s", kNoProgram);
    }
    auto show = [](CCustomEditText* display, char* text) {
        if (display == nullptr)
            return;
        // The text is set only if it differs from the one shown, so repeated calls from messages
        // and refreshes do not cause needless redraws.
        char shown[256] = {};
        display->GetText(shown, sizeof(shown));
        if (std::strcmp(shown, text) != 0)
            display->SetPtrValue(text, true);
    };
    show(m_pCategoryDisplay, category);
    show(m_pNameDisplay, name);
}

// ---- View mode and information

void CProgramListLayer::ChangeViewMode(int mode, bool refresh)
{
    // Read before the page size changes; the page to show is worked out from it below, so that the
    // selected program stays in view.
    const int first = GetSelectedProgram();
    CBankList* library = GetBankList();
    mode = ViewModeOf(mode);
    m_iCellsPerPage = kProgramCellsPerPage[mode];
    m_iCellWidth = kProgramCellWidth[mode];
    // The names view has no information columns. The other two each have their own stored set of
    // flags, which is loaded on entering the view, and they bring the view switch in line with the
    // mode.
    switch (mode) {
    case kViewModeNames: m_iShowInfo = 0; break;
    case kViewModeAll:
        if (library != nullptr)
            m_iShowInfo = static_cast<uint32_t>(library->GetListInformation(CBankList::kListInfoFlagsViewMode1));
        if (m_apSwitch[kSwitchViewAll] != nullptr)
            m_apSwitch[kSwitchViewAll]->SetValue(1);
        break;
    default:
        if (library != nullptr)
            m_iShowInfo = static_cast<uint32_t>(library->GetListInformation(CBankList::kListInfoFlagsViewMode0));
        if (m_apSwitch[kSwitchViewAll] != nullptr)
            m_apSwitch[kSwitchViewAll]->SetValue(0);
        break;
    }
    // With 64 cells a page, program index 70 lands on page 1. m_iCellsPerPage must already hold
    // the new view's value.
    m_iBankPage = first / m_iCellsPerPage;
    m_iViewMode = mode;
    DrawBankButton(false);
    // The mode is stored twice: in the program's settings and in the library's own list
    // information, from which ValueInitialize reads it.
    g_sGlobal.iProgramListMode = mode;
    if (library != nullptr)
        library->SetListInformation(CBankList::kListViewMode, mode);
    if (refresh)
        Refresh();
}

// The argument is a mask with one bit, not an item number. What it does depends on the view: one
// item at a time in the all view, several in the columns view. The result is stored separately for
// each of the two views.
void CProgramListLayer::ChangeShowInfo(int bit)
{
    const uint32_t b = static_cast<uint32_t>(bit);
    CBankList* library = GetBankList();
    if (m_iViewMode == kViewModeAll) {
        // Choosing the item already shown switches it off; choosing another one replaces it.
        m_iShowInfo = (m_iShowInfo & b) != 0 ? 0u : b;
        g_sGlobal.iProgramListShowInfo4Lines = static_cast<int32_t>(m_iShowInfo);
        if (library != nullptr)
            library->SetListInformation(CBankList::kListInfoFlagsViewMode1, static_cast<int32_t>(m_iShowInfo));
    } else if (m_iViewMode == kViewModeColumns) {
        if ((m_iShowInfo & b) != 0) {
            m_iShowInfo &= ~b;
        } else {
            // The lowest seven shown stay: eight columns at most.
            uint32_t kept = 0;
            // If items 0 to 7 are shown (0xFF) and item 8 is chosen, the loop keeps 0 to 6 (0x7F)
            // and the result is 0x17F: item 7 makes room.
            int count = 0;
            for (int n = 0; n < kInfoItemCount && count < kProgramInfoColumns[0] - 1; ++n) {
                if ((m_iShowInfo & (1u << n)) != 0) {
                    kept |= 1u << n;
                    ++count;
                }
            }
            m_iShowInfo = kept | b;
        }
        g_sGlobal.iProgramListShowInfo2Lines = static_cast<int32_t>(m_iShowInfo);
        if (library != nullptr)
            library->SetListInformation(CBankList::kListInfoFlagsViewMode0, static_cast<int32_t>(m_iShowInfo));
    }
    g_sGlobal.iProgramListShowInfo = static_cast<int32_t>(m_iShowInfo);
    Refresh();
}

// The item ids equal the item numbers, so a check mark and the final choice can both use 1 << n.
// Nothing opens while CheckProgressSemaphore refuses.
void CProgramListLayer::ExecuteViewMenu(int x, int y)
{
    if (!CheckProgressSemaphore())
        return;
    CPopupMenu menu;
    if (!menu.Create(0))
        return;
    CTNWResource* strings = g_sGlobal.pResource;
    for (int n = 0; n < kViewMenuItems; ++n) {
        char key[32];
        std::snprintf(key, sizeof(key), "ProgListViewMenu%02d", n);
        menu.InsertItem(n, n, strings != nullptr ? strings->GetLocalizedString(key) : juce::String(key));
        menu.CheckItem(n, (m_iShowInfo & (1u << n)) != 0);
    }
    // The layer's top is added to y because the menu is placed in the coordinates of the parent
    // window.
    const int chosen = menu.TrackPopup(x, y + kProgramListY, GetParentWindow(), 0);
    menu.Destroy();
    // Only a result that is an item id has an effect: 3 becomes the mask 8 for ChangeShowInfo.
    if (chosen >= 0 && chosen < kViewMenuItems)
        ChangeShowInfo(1 << chosen);
}

// Redraws the page buttons but not the cells; the caller refreshes the list afterwards. The page
// number is taken as given, so it must be one that the current view has.
void CProgramListLayer::ChangeBankPage(int page)
{
    m_iBankPage = page;
    DrawBankButton(true);
}

// ---- Category highlight

void CProgramListLayer::GetCategory(tagCategoryHoldInfo* info, int index)
{
    if (info == nullptr)
        return;
    // The key is a number (kind 0) or a name (kind 1). It is reset first, so a missing program
    // gives the valid key 0 of kind 0.
    info->iKind = 0;
    info->iNumber = 0;
    info->szName[0] = '\0';
    CProgram* program = GetListProgram(index);
    if (program == nullptr)
        return;
    switch (m_iCategoryHold) {
    // The top two bits of the byte as a number from 0 to 3: 0x85 gives 2.
    case kHoldAssign: info->iNumber = (program->GetDataPtr()[kVoiceModeByte] >> kVoiceModeShift) & 0x03; break;
    case kHoldProgrammer:
        info->iKind = 1;
        std::snprintf(info->szName, sizeof(info->szName), "%s", program->GetProgrammerName());
        break;
    default:
        // "Category" gives every program the same key.
        break;
    }
}

// Keys of different kinds are unequal even if the unused fields agree. Names must match exactly,
// including upper and lower case.
bool CProgramListLayer::CategoryCompare(const tagCategoryHoldInfo* a, const tagCategoryHoldInfo* b)
{
    if (a == nullptr || b == nullptr || a->iKind != b->iKind)
        return false;
    if (a->iKind == 1)
        return std::strcmp(a->szName, b->szName) == 0;
    return a->iNumber == b->iNumber;
}

// Needs the selection and m_iCategoryHold in place, so it is called after either changes. With no
// program selected the present marks stay.
void CProgramListLayer::SetCategoryHoldFlag()
{
    if (m_iCategoryHold == kHoldOff) {
        ClearCategoryHoldFlag();
        return;
    }
    int first = -1;
    for (int i = 0; i < kNumPrograms; ++i)
        if ((m_aiFlag[i] & kCellSelected) != 0) {
            first = i;
            break;
        }
    if (first < 0)
        return;
    tagCategoryHoldInfo key;
    GetCategory(&key, first);
    tagCategoryHoldInfo other;
    for (int i = first + 1; i < kNumPrograms; ++i) {
        if ((m_aiFlag[i] & kCellSelected) == 0)
            continue;
        GetCategory(&other, i);
        if (CategoryCompare(&key, &other))
            return;
    }
    // Programs on other pages get their marks as well. ChangeCellFlag makes only those cells dirty
    // whose mark really changes.
    for (int i = 0; i < kNumPrograms; ++i) {
        GetCategory(&other, i);
        ChangeCellFlag(i, kCellCategoryHold, CategoryCompare(&key, &other));
    }
}

void CProgramListLayer::ClearCategoryHoldFlag()
{
    for (int i = 0; i < kNumPrograms; ++i)
        ChangeCellFlag(i, kCellCategoryHold, false);
}

// Handles bank 0 only. A program that is not on the page shown needs nothing here, because turning
// to its page draws all cells with force.
void CProgramListLayer::OnParameterChanged(int bank, int index, int)
{
    if (bank != 0 || index < 0 || index >= kNumPrograms)
        return;
    int x = 0;
    int y = 0;
    if (!GetCellPosition(index, &x, &y))
        return;
    // The dirty bit is set by hand, since the program's data changed but none of its flags did.
    // The hold marks are renewed before drawing, as the new value may belong to another category.
    m_aiFlag[index] |= kCellDirty;
    SetCategoryHoldFlag();
    DrawDirtyCells();
}

// ---- Controls

void CProgramListLayer::EndNameEditing()
{
    if (m_pNameDisplay != nullptr && m_pNameDisplay->IsEditing())
        m_pNameDisplay->LeaveEdit();
}

void CProgramListLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    if (control == nullptr || !CheckProgressSemaphore())
        return;
    // The id selects the handler. The two displays have ids above the range of the table and are
    // turned away here, as is every input while CheckProgressSemaphore refuses.
    const int id = control->GetId();
    if (id < 0 || id >= kProgramListButtonCount + kProgramListSwitchCount)
        return;
    (this->*sm_apHandler[id])(control, value);
}

bool CProgramListLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int)
{
    if (!CheckProgressSemaphore())
        return false;
    // A press anywhere but on the name display ends the editing of the name. The event is not
    // consumed, so the pressed control still gets it.
    if (control != static_cast<CHfcControl*>(m_pNameDisplay))
        EndNameEditing();
    return false;
}

// Gives the keyboard back to the list once a display has finished editing.
void CProgramListLayer::OnHfcCtrlEndEdit(CHfcControl*)
{
    if (CHfcKey::sm_pInstance != nullptr && GetParentWindow() != nullptr)
        CHfcKey::sm_pInstance->SetFocus(this, GetParentWindow()->GetPlatWindow());
}

// Only value 0 opens the menu, at the top left corner of the button; the other values the button
// reports are ignored.
void CProgramListLayer::OnMiscChanged(CHfcControl* control, int value)
{
    if (value != 0 || control == nullptr)
        return;
    ExecuteViewMenu(control->GetRect().left, control->GetRect().top);
    SetWheelFocus();
}

void CProgramListLayer::OnInfoChanged(CHfcControl*, int value)
{
    if (value != 0 || !IsAnyProgramSelected())
        return;
    ExecuteChangeInfo();
}

void CProgramListLayer::OnEditChanged(CHfcControl*, int value)
{
    // The test for a selection is needed because GetSelectedProgram also gives 0 when nothing is
    // selected, and the first program would be opened.
    if (value != 0 || !IsAnyProgramSelected())
        return;
    OpenEditWindow(GetSelectedProgram());
}

void CProgramListLayer::OnAutoDumpChanged(CHfcControl*, int value)
{
    CCustomSwitch* control = m_apSwitch[kSwitchAutoDump];
    if (value < 0 || control == nullptr)
        return;
    // The new state is the opposite of what the switch shows, whatever value was reported; a
    // negative value is ignored above. The switch and the setting are then kept equal.
    const int now = control->GetValue() != 0 ? 0 : 1;
    control->SetValue(now);
    g_sGlobal.bAutoDumpEnabled = now != 0;
}

void CProgramListLayer::OnViewAllChanged(CHfcControl*, int value)
{
    CCustomSwitch* control = m_apSwitch[kSwitchViewAll];
    if (value < 0 || control == nullptr)
        return;
    // Read before the switch is turned, as it decides the view as well: off leads to the all view,
    // on leads back to the columns.
    const bool wasOff = control->GetValue() == 0;
    control->SetValue(wasOff ? 1 : 0);
    ChangeViewMode(wasOff ? kViewModeAll : kViewModeColumns, true);
}

// ---- Editor windows

CBaseWindow* CProgramListLayer::GetEditWindow(int index)
{
    if (index < 0 || index >= kNumPrograms || m_apEditWindow[index] == nullptr)
        return nullptr;
    // A window that went without telling us is no longer one.
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    if (frame != nullptr) {
        bool alive = false;
        for (int i = 0; i < frame->GetWindowCount() && !alive; ++i)
            alive = frame->GetWindow(i) == m_apEditWindow[index];
        if (!alive)
            m_apEditWindow[index] = nullptr;
    }
    return m_apEditWindow[index];
}

// One editor per program: if one is open it is brought to the front. Otherwise the factory makes a
// new one, provided that factory, library window, program and bank all exist.
void CProgramListLayer::OpenEditWindow(int index)
{
    if (index < 0 || index >= kNumPrograms)
        return;
    if (CBaseWindow* open = GetEditWindow(index)) {
        open->Show();
        open->Activate();
        return;
    }
    const tagLibraryPageFactory* factory = GetLibraryPageFactory();
    CBaseWindow* library = GetBaseWindow();
    CProgram* program = GetListProgram(index);
    if (factory == nullptr || factory->pfnCreateProgramEditWindow == nullptr || library == nullptr ||
        program == nullptr || GetBankList() == nullptr)
        return;
    // A copy of the library window's parameters, in which only the bank is replaced, so the editor
    // works on the same library. It opens 30 pixels right of and below the library window.
    tagWindowParam param = *library->GetWindowParam();
    param.pBank = GetBankList()->GetBank(CBank::kTypeProgram);
    int x = 0;
    int y = 0;
    library->GetWindowPosition(&x, &y);
    CBaseWindow* window = factory->pfnCreateProgramEditWindow(program->GetProgramName(), x + 30, y + 30, param, index);
    if (window == nullptr)
        return;
    // Recorded before it is shown, so a call to GetEditWindow made during Show or Activate already
    // finds it.
    m_apEditWindow[index] = window;
    window->Show();
    window->Activate();
}

void CProgramListLayer::CloseEditWindow(int index, bool)
{
    if (index < 0 || index >= kNumPrograms)
        return;
    // Waits until a running operation has released the semaphore and gives it back at once: the
    // wait is the purpose, not holding it.
    if (CEfSemaphore* progress = g_sGlobal.pProgressSemaphore) {
        if (progress->Wait())
            progress->Signal();
    }
    CBaseWindow* window = GetEditWindow(index);
    // Cleared before Destroy, so that anything called back while the window goes down no longer
    // finds it here and cannot destroy it a second time.
    m_apEditWindow[index] = nullptr;
    if (window != nullptr)
        window->Destroy(false);
}

// Used when the whole set goes: each editor is told that its parent closes before it is destroyed,
// which CloseEditWindow does not do.
void CProgramListLayer::CloseAllEditWindows()
{
    for (int i = 0; i < kNumPrograms; ++i) {
        CBaseWindow* window = GetEditWindow(i);
        m_apEditWindow[i] = nullptr;
        if (window == nullptr)
            continue;
        window->OnParentClose();
        window->Destroy(false);
    }
}

// For a window that goes by its own decision: the records are cleared and the window itself is not
// touched.
void CProgramListLayer::ForgetEditWindow(CBaseWindow* window)
{
    if (window == nullptr)
        return;
    for (CBaseWindow*& record : m_apEditWindow)
        if (record == window)
            record = nullptr;
}

// Moves an editor window's record from program p3 to program p4. From 4 to 9, a window already
// open on 9 is closed and the moved one takes its place. Equal numbers are refused, or the record
// would be cleared for nothing.
void CProgramListLayer::OnReceiveChangeTargetProgram(tagWindowMessage* message)
{
    if (message == nullptr)
        return;
    const int from = message->p3;
    const int to = message->p4;
    if (from < 0 || from >= kNumPrograms || to < 0 || to >= kNumPrograms || from == to)
        return;
    CBaseWindow* moving = GetEditWindow(from);
    m_apEditWindow[from] = nullptr;
    if (moving == nullptr)
        return;
    if (GetEditWindow(to) != nullptr)
        CloseEditWindow(to, false);
    m_apEditWindow[to] = moving;
}

void CProgramListLayer::SetDragProgramItem(tagDragProgramItem* item, CProgram* program)
{
    if (item == nullptr || program == nullptr)
        return;
    program->GetProgramBlockBytes(item->aProgramBlock);
}

void CProgramListLayer::GetDropProgramItem(CProgram* program, const tagDragProgramItem* item)
{
    if (item == nullptr || program == nullptr)
        return;
    program->SetProgramBlockBytes(item->aProgramBlock);
}

// ---- Messages and tick

void CProgramListLayer::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* sender)
{
    // The library number of this page; the messages go to all windows, and several cases below use
    // it to pick out those for this library.
    const int library = GetWindowId().windowNumber;
    switch (message.id) {
    case kWmProgramParamChanged:
        // A parameter message from this layer itself has been dealt with already. One for this
        // library goes on into the name cases, where p1 is the program index.
        if (sender == static_cast<CWindowManagerListener*>(this) || message.p3 != library)
            return;
        [[fallthrough]];
    case kWmProgramNameChanged:
    case kWmProgramNameChangedAlt:
        if (message.p1 < 0 || message.p1 >= kNumPrograms)
            return;
        m_aiFlag[message.p1] |= kCellDirty;
        SetCategoryHoldFlag();
        DrawDirtyCells();
        UpdateNameDisplay();
        return;
    case kWmProgramRefresh:
        if (message.p1 < 0 || message.p1 >= kNumPrograms)
            return;
        // Only these three pairs of p2 and p3 cause a redraw; other refresh messages leave the
        // cell as it is.
        if ((message.p2 == 96 && message.p3 == 1) || (message.p2 == 0 && message.p3 == 25) ||
            (message.p2 == 64 && message.p3 == 0)) {
            m_aiFlag[message.p1] |= kCellDirty;
            DrawDirtyCells();
        }
        return;
    case kWmBankDataReplacedAlt:
    case kWmBankDataReplaced:
        if (message.p1 != library)
            return;
        // The editors go first, since the programs they were opened on have been replaced.
        // Favourites are marked too, because a replaced bank may be the global data that holds
        // them.
        for (int i = 0; i < kNumPrograms; ++i)
            CloseEditWindow(i, false);
        SetAllCellDirty();
        for (uint32_t& flag : m_aiFavoriteFlag)
            flag |= kCellDirty;
        SetCategoryHoldFlag();
        DrawDirtyCells();
        UpdateNameDisplay();
        // Ends the hover count of a drag, so that the next tick does not turn the page or raise
        // the window for a drop that is over.
        m_bDragOver = false;
        return;
    case kWmTargetProgramChanged:
        if (message.p2 == 1 && message.p1 == library)
            OnReceiveChangeTargetProgram(&message);
        return;
    case kWmRedrawAll:
        SetAllCellDirty();
        DrawDirtyCells();
        UpdateNameDisplay();
        return;
    default: return;
    }
}

// Runs on each tick while a drag is over the page. Off the buttons the time goes back to 0, so
// short passes do not add up; after a page turn it also starts again, so the next turn needs
// another full rest.
void CProgramListLayer::TickDragOver()
{
    const int button = CheckOnBankButton(GetDragX(), GetDragY());
    if (button >= 0) {
        m_iPageHoverTime += CMMTimer::kTickMs;
        if (m_iPageHoverTime >= kDragRestMs) {
            m_iPageHoverTime = 0;
            m_iBankPage = button;
            DrawBankButton(true);
            Refresh();
        }
    } else {
        m_iPageHoverTime = 0;
    }
    TickDragHoverRaise();
}

void CProgramListLayer::OnTimer()
{
    // A refresh owed from the hidden time is made up for before anything else, so that the
    // controls are updated on top of a complete page.
    if (m_bRefreshPending && IsVisible())
        Refresh();
    if (m_pNameDisplay != nullptr)
        m_pNameDisplay->OnIdle(CMMTimer::kTickMs);
    if (m_bDragOver)
        TickDragOver();
    // A refresh drew its controls at once: drawn again they would look the
    // same, so the tick after it draws, as every tick, what changed since
    // (and paints what a refresh before the showing left marked).
    m_bRefreshed = false;
    UpdateAllControls(false, false);
}

// An activated page takes the keyboard and draws itself whole, which also catches up on changes
// made while it was not active.
void CProgramListLayer::OnActivate()
{
    if (CHfcKey::sm_pInstance != nullptr && GetParentWindow() != nullptr)
        CHfcKey::sm_pInstance->SetFocus(this, GetParentWindow()->GetPlatWindow());
    Refresh();
}
