// The global page's CC-map sheet: the list of the 64 assignments, its
// refresh and the value dialog.
#include "pages/CGlobalEditCcMapPageLayer.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "controls/CCustomList.h"
#include "controls/CCustomPageButton.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "pages/CGlobalMapValueDialog.h"
#include "pages/GlobalEditTable.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/CSemaphoreLock.h"

namespace {

// The assignment a line remembers before its caption was made: no value
// the record holds, so that a line of Off (-1) is not made again on every
// refresh.
constexpr int kNoCaption = std::numeric_limits<int>::min();
// The highest controller number the instrument maps.
constexpr int kHighestCcNumber = 119;

// The hidden strip of list pages, below the list; its back comes from
// the background under it.
const tagHfcCtrlPageButtonParam kPageStripParam = {
    0,  357, 165, 16, kCcMapBackX, kCcMapBackY + 357, nullptr, nullptr, nullptr, nullptr, 6, 9, 60, 16, 0, -1,
    -1, 0,   0,   0};

}  // namespace

// Off, then the controller numbers in menu order; 96 to 101 are never offered.
// clang-format off
const int32_t CGlobalEditCcMapPageLayer::sm_aiCcNumberTable[kCcNumberCount] = {
    -1,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
    80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,
    102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
};
// clang-format on

// The list shows its cells over the background at its own place (the
// bitmaps are set when the page is made).
const tagHfcCtrlListParam CGlobalEditCcMapPageLayer::sm_mListParam = {kCcMapListX,
                                                                      kCcMapListY,
                                                                      kCcMapListWidth,
                                                                      kCcMapListHeight,
                                                                      kCcMapBackX + kCcMapListX,
                                                                      kCcMapBackY + kCcMapListY,
                                                                      nullptr,
                                                                      nullptr,
                                                                      nullptr,
                                                                      nullptr,
                                                                      6,
                                                                      9,
                                                                      0,
                                                                      kCcMapListColumns,
                                                                      kCcMapListRows,
                                                                      0,
                                                                      0,
                                                                      6,
                                                                      4,
                                                                      kHfcListColumnMajor,
                                                                      0,
                                                                      0xFF9B9B9Bu,
                                                                      0xFFFFE0DAu,
                                                                      0x77FF5555u};

CBaseLayer* CGlobalEditCcMapPageLayer::Make(CHfcWindow* window)
{
    return MakeGlobalPageLayer<CGlobalEditCcMapPageLayer>(window);
}

// A plain scan, since positions and numbers part ways: Off is at 0 and CC 0 at 1, so 95 is found
// at 96, but 102 at 97 and 119 at 114. The numbers 96 to 101 give -1, which here means not found
// and not Off.
int CGlobalEditCcMapPageLayer::FindCcNumber(int value)
{
    for (int i = 0; i < kCcNumberCount; ++i)
        if (sm_aiCcNumberTable[i] == value)
            return i;
    return -1;
}

std::string CGlobalEditCcMapPageLayer::MapCaption(const char* name, int value)
{
    // The longest caption is 24 characters of name, 7 of separator and label and 3 digits, 34 in
    // all, so the buffer has room to spare.
    char caption[64];
    // The test is by range and not by the table, so a stored 98 reads "CC# 98" although the menu
    // never offers it. A value of 7 reads "CC# 07", and -1 or 120 reads "Off".
    if (value >= 0 && value <= kHighestCcNumber)
        std::snprintf(caption, sizeof caption, "%-24.24s : CC# %02d", name != nullptr ? name : "", value);
    else
        std::snprintf(caption, sizeof caption, "%-24.24s : Off", name != nullptr ? name : "");
    return caption;
}

bool CGlobalEditCcMapPageLayer::Create(CHfcWindow* window)
{
    // When no bitmap is found for the colour scheme, the layer keeps the background it already
    // has.
    if (CHfcBmp* background = GlobalEditBackground())
        m_pBackground = background;
    const tagHfcRect rect{kCcMapPageX, kCcMapPageY, kCcMapPageX + kCcMapPageWidth, kCcMapPageY + kCcMapPageHeight};
    return CreateGlobalPageLayer(this, kWindowSubGlobalSheet, rect, window);
}

void CGlobalEditCcMapPageLayer::DrawSheetBackground()
{
    // The top rows stay clear: the settings sheet's "CC# MAP" heading
    // lies under them.
    CHfcOffscreenContext* back = GetBackBuffer();
    // The target and the source both start kCcMapListY lower, and the height shrinks by as much,
    // so the picture stays aligned with the page around it.
    if (back != nullptr && m_pBackground != nullptr)
        back->CopyBmp(0, kCcMapListY, GetWidth(), GetHeight() - kCcMapListY, m_pBackground, kCcMapBackX,
                      kCcMapBackY + kCcMapListY);
}

bool CGlobalEditCcMapPageLayer::OnCreate()
{
    DrawSheetBackground();
    CHfcBmp* white = GetBitmap("LcdCharWhite");
    CHfcBmp* dim = GetBitmap("LcdCharWhiteDim");
    // Ids follow the order of creation: the strip takes 0 and the list 1. The counter advances
    // even if the strip could not be made.
    m_iControlCount = 0;

    tagHfcCtrlPageButtonParam strip = kPageStripParam;
    strip.pBmpFont = white;
    strip.pBmpFontSelected = white;
    strip.pBmpFontDisabled = dim;
    m_pPageButtons = AddGlobalPageStrip(this, strip, m_iControlCount++);

    // The table is const and its bitmap fields are null, so the bitmaps found at run time go into
    // a copy.
    tagHfcCtrlListParam list = sm_mListParam;
    list.pBmpBack = m_pBackground;
    list.pBmpFont = white;
    // White on the selected fill would read at 2.4:1: the dark LCD font.
    list.pBmpFontSelected = GetBitmap("LcdChar");
    list.pBmpFontDisabled = dim;
    auto* c = new CCustomList;
    if (c->Create(&list, m_iControlCount++, 0)) {
        m_pList = c;
        AddPageControl(c, c);
    } else {
        // m_pList stays null in this case and the sheet goes on without a list, which is why the
        // methods that use it test it first.
        delete c;
    }

    // Must come after both controls are made, because it fills the strip and the list.
    ValueInitialize();
    if (m_pPageButtons != nullptr)
        m_pPageButtons->Hide(false);
    m_bAlive = true;
    // Leaves the first full drawing to the next OnTimer call.
    m_bRedrawBackground = true;
    return true;
}

bool CGlobalEditCcMapPageLayer::OnDestroy()
{
    WaitInitializing();
    DeleteFromWindowManager();
    m_bAlive = false;
    // The keyboard service would otherwise keep a pointer to a deleted list. The focus is released
    // only if the list holds it, so that another control's focus is not taken away.
    if (CHfcKey::sm_pInstance != nullptr && m_pList != nullptr &&
        CHfcKey::sm_pInstance->GetFocus() == static_cast<CHfcKeyListener*>(m_pList))
        CHfcKey::sm_pInstance->ReleaseFocus();
    // The page's lists let go of the controls before these are deleted, so that they never hold
    // dead pointers.
    RemoveAllControls();
    RemoveAllCustomControls();
    if (m_pPageButtons != nullptr) {
        m_pPageButtons->Destroy();
        delete m_pPageButtons;
        m_pPageButtons = nullptr;
    }
    if (m_pList != nullptr) {
        m_pList->Destroy();
        delete m_pList;
        m_pList = nullptr;
    }
    return CBaseLayer::OnDestroy();
}

void CGlobalEditCcMapPageLayer::ValueInitialize()
{
    // Filling the controls is not an edit by the user, so modified notices are off meanwhile. The
    // earlier setting is put back at the end, whichever it was.
    const bool notify = GetNotifyModified();
    SetNotifyModified(false);
    if (m_pPageButtons != nullptr)
        m_pPageButtons->AddButton("Page 0", true, true);
    if (m_pList != nullptr) {
        for (int row = 0; row < kGlobalCcMapRows; ++row)
            if (CHfcCtrlListItem* item = m_pList->AddItem())
                item->SetUserValue(kNoCaption);
        m_pList->ClearItemSelected();
        m_pList->SetItemSelected(0, true);
    }
    m_iListPage = 0;
    // Every new line still carries kNoCaption, which no stored assignment equals, so this first
    // refresh makes all the captions.
    ListRefresh();
    if (m_pList != nullptr)
        m_pList->SetDirty(true);
    FocusList();
    SetNotifyModified(notify);
}

// Each line's user value remembers the assignment its caption was made for. If row 5 goes from 7
// to 11, only row 5 gets a new caption and is marked dirty. The name is not compared, so a changed
// name alone would not show.
void CGlobalEditCcMapPageLayer::ListRefresh()
{
    if (m_pList == nullptr)
        return;
    for (int row = 0; row < kGlobalCcMapRows; ++row) {
        CHfcCtrlListItem* item = m_pList->GetItem(row);
        if (item == nullptr)
            continue;
        const int value = GetGlobalParameter(kGlobalGroupCcMap, row);
        if (item->GetUserValue() == value)
            continue;
        item->SetCaption(MapCaption(GetMapName(row), value).c_str());
        // Must be set along with the caption, or the line would be made again on every refresh.
        item->SetUserValue(value);
        item->SetDirty(true);
    }
    m_pList->SetCurrentLine(m_iListPage * m_pList->GetNumViewLines());
}

void CGlobalEditCcMapPageLayer::CheckParameter()
{
    // While the page is not writable, SetGlobalParameter stores nothing, so a refresh cannot write
    // to the record. The old state is restored, and not simply true, so that a read-only page
    // stays read-only.
    const bool writable = IsWritable();
    SetWritable(false);
    ListRefresh();
    if (m_pList != nullptr)
        m_pList->SetDirty(true);
    SetWritable(writable);
}

void CGlobalEditCcMapPageLayer::SetListPage(int page)
{
    if (page == m_iListPage)
        return;
    // Stored before the strip is told: if the strip reports the change back through
    // OnHfcCtrlIntValueChanged, the nested call finds the same page and returns at once.
    m_iListPage = page;
    if (m_pPageButtons != nullptr)
        m_pPageButtons->SetIntValue(page, true);
    if (m_pList != nullptr)
        m_pList->SetCurrentLine(page * m_pList->GetNumViewLines());
}

int CGlobalEditCcMapPageLayer::GetMapValue(int row)
{
    // The -1 for a row outside the list is the same number as Off, so a caller that must tell them
    // apart checks the row itself.
    return row >= 0 && row < kGlobalCcMapRows ? GetGlobalParameter(kGlobalGroupCcMap, row) : -1;
}

const char* CGlobalEditCcMapPageLayer::GetMapName(int row)
{
    return row >= 0 && row < kGlobalCcMapRows ? GetGlobalParameterName(kGlobalGroupCcMap, row) : nullptr;
}

void CGlobalEditCcMapPageLayer::SetMapValue(int row, int value)
{
    if (row >= 0 && row < kGlobalCcMapRows)
        SetGlobalParameter(kGlobalGroupCcMap, row, value);
}

// Runs the dialog on a local block and touches the record only after OK with a different choice.
// The table position and the raw value both go in, so an assignment the table lacks can be shown
// and kept.
void CGlobalEditCcMapPageLayer::ExecuteMapEdit(int row)
{
    if (row < 0 || row >= kGlobalCcMapRows)
        return;
    tagGlobalMapValueBlock block{};
    block.iKind = kMapValueKind;
    std::snprintf(block.szTitle, sizeof block.szTitle, "%s", "CC# Map");
    const char* name = GetMapName(row);
    std::snprintf(block.szName, sizeof block.szName, "%s", name != nullptr ? name : "");
    const int current = GetMapValue(row);
    const int position = FindCcNumber(current);
    // An assignment outside the table is offered after it, as it is.
    block.iIndex = position >= 0 ? position : kCcNumberCount;
    block.iValue = current;
    CGlobalMapValueDialog dialog;
    // The library window is preferred as the dialog's parent; the page's own parent window serves
    // when there are no window parameters.
    CHfcWindow* parent = m_pWindowParam != nullptr ? m_pWindowParam->pLibraryWindow : GetParentWindow();
    // Any result but 1 leaves the assignment as it was.
    if (dialog.Execute(parent, &block) != 1)
        return;
    // Turns the chosen position back into an assignment: 0 gives -1 (Off), 97 gives 102, and 115,
    // one past the table, gives the stored value unchanged. Any other position counts as Off.
    const int value = block.iIndex >= 0 && block.iIndex < kCcNumberCount ? sm_aiCcNumberTable[block.iIndex]
                      : block.iIndex == kCcNumberCount                   ? current
                                                                         : -1;
    // OK on the assignment the line has changes nothing.
    if (value == current)
        return;
    // The write comes before the message, because receivers read the record again when it arrives.
    SetMapValue(row, value);
    SendChangeGlobalParameterMessage();
    Modified();
}

// The meaning of the value depends on the event: the new selection state for a select, the row for
// an activation (-1 for none), the wanted line for a scroll. The item pointer is used by the
// select event only.
void CGlobalEditCcMapPageLayer::OnListEvent(int event, int value, void* item)
{
    auto* listItem = static_cast<CHfcCtrlListItem*>(item);
    switch (event) {
    case CHfcCtrlList::kEventSelect:
        if (listItem != nullptr)
            listItem->SetSelected(value != 0);
        break;
    case CHfcCtrlList::kEventSelectDone:
        if (m_pList != nullptr)
            m_pList->SetDirty(true);
        break;
    case CHfcCtrlList::kEventActivate:
        if (value != -1)
            ExecuteMapEdit(value);
        break;
    case CHfcCtrlList::kEventScroll:
        // The count of visible lines is a divisor below, so a list showing none is skipped.
        if (m_pList != nullptr && m_pList->GetNumViewLines() > 0) {
            m_pList->SetCurrentLine(value);
            SetListPage(m_pList->GetCurrentLine() / m_pList->GetNumViewLines());
        }
        break;
    default: break;
    }
}

bool CGlobalEditCcMapPageLayer::OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* ptr)
{
    if (control != nullptr && control == m_pList)
        OnListEvent(event, value, ptr);
    // False is returned for the list's events as well, although they were handled above.
    return false;
}

void CGlobalEditCcMapPageLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    if (control != nullptr && control == m_pPageButtons)
        SetListPage(value);
}

void CGlobalEditCcMapPageLayer::OnHfcCtrlEndEdit(CHfcControl*)
{
    // Whichever control ended its edit, the keyboard goes back to the list.
    FocusList();
}

void CGlobalEditCcMapPageLayer::OnActivate()
{
    FocusList();
}

void CGlobalEditCcMapPageLayer::FocusList()
{
    // The key service needs the platform window as well as the listener, so without a parent
    // window the focus stays where it is.
    CHfcWindow* window = GetParentWindow();
    if (CHfcKey::sm_pInstance != nullptr && m_pList != nullptr && window != nullptr)
        CHfcKey::sm_pInstance->SetFocus(m_pList, window->GetPlatWindow());
}

void CGlobalEditCcMapPageLayer::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    // Any library's: the list compares each line's value anyway.
    if (message.id == kWmGlobalParamChanged || message.id == kWmBankDataReplaced)
        CheckParameter();
}

void CGlobalEditCcMapPageLayer::OnTimer()
{
    // Held until the function returns, on both paths, so all the drawing happens under the shared
    // semaphore.
    const CSemaphoreLock lock(g_sGlobal.pSemaphore);
    if (!m_bRedrawBackground) {
        UpdateAllControls(false, true);
        return;
    }
    m_bRedrawBackground = false;
    DrawSheetBackground();
    // The fresh background has just covered the controls in the back buffer, so all of them must
    // be drawn again before the copy to the window.
    SetControlsDirty(true);
    UpdateAllControls(false, false);
    CopyToWindow(true);
}
