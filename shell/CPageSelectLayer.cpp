// The page tabs of a library window: switching pages, the tick, and the
// banks dragged out of and dropped onto the tabs.
#include "shell/CPageSelectLayer.h"
#include "framework/services/tagWindowMessage.h"

#include <cstdlib>
#include <cstring>

#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "shell/AppGlobal.h"
#include "shell/CLibraryWindow.h"
#include "shell/CSemaphoreLock.h"
#include "shell/LibraryWindowLayout.h"
#include "shell/ShellUtility.h"

namespace {

// A drag begins once the pointer has left the press point this far
// (|dx| + |dy|).
constexpr int kDragDistance = 4;

// The tabs' background page and their frame strip.
constexpr char kPageName[] = "PageSelect";
constexpr char kTabStripName[] = "BitmapListPageSelectTab";

// The tabs only take clicks and drags: their pictures are the frame strip
// under them, so they draw nothing of their own (and clear nothing).
class CPageTabButtons : public CCustomPageButton {
public:
    void Draw(CHfcDrawContext*) override {}
    void Erase(CHfcDrawContext*) override {}
};

}  // namespace

// The null pictures are filled in by OnCreate in a copy of its own, because the bitmaps come from
// the layer being created.
const tagCustomBitmapListParam CPageSelectLayer::sm_mBitmapListParam = {
    kPageTabX, kPageTabY, nullptr, nullptr, kPageSelectPageCount, nullptr};

// The tabs start at the same kPageTabX and kPageTabY as the bitmap strip, whose picture shows
// through them. Moving one without the other would put the clickable areas beside their pictures.
const tagHfcCtrlPageButtonParam CPageSelectLayer::sm_mPageButtonParam = {kPageTabX,
                                                                         kPageTabY,
                                                                         kPageTabRowWidth,
                                                                         kPageTabRowHeight,
                                                                         kPageTabX,
                                                                         kPageTabY,
                                                                         nullptr,
                                                                         nullptr,
                                                                         nullptr,
                                                                         nullptr,
                                                                         6,
                                                                         9,
                                                                         kPageTabWidth,
                                                                         kPageTabHeight,
                                                                         kPageTabGap,
                                                                         0,
                                                                         0,
                                                                         0,
                                                                         0,
                                                                         1};

// The label drawn on the drag image, indexed by tab. Its order must match sm_aiBlockType: tab 0 is
// the program bank, tab 1 the global settings.
const char* const CPageSelectLayer::asDragNameTable[2] = {"PROGRAM", "GLOBAL"};

// Maps a tab to the type of block it stands for. Dragging out and dropping both use it, so a tab
// gives and takes the same type.
const uint32_t CPageSelectLayer::sm_aiBlockType[2] = {CBlockData::kTypeProgramSet, CBlockData::kTypeGlobal};

CPageSelectLayer::CPageSelectLayer()
{
    SetWindowSubId(kWindowSubMainPage);
}

CPageSelectLayer::~CPageSelectLayer()
{
    if (IsCreated())
        Destroy();
    // OnDestroy deletes both controls and sets the pointers to null, so these lines act only on
    // controls it has not released.
    delete m_pPageButton;
    delete m_pBitmapList;
}

CLibraryWindow* CPageSelectLayer::LibraryWindow() const
{
    // Gives null when the base window is not a library window, so callers test the result before
    // using it.
    return dynamic_cast<CLibraryWindow*>(GetBaseWindow());
}

bool CPageSelectLayer::Create(CHfcWindow* window)
{
    SetWindowSubId(kWindowSubMainPage);
    const bool created = CBaseLayer::Create(0, 0, kPageSelectWidth, kPageSelectHeight, window);
    RegistToWindowManager();
    SetInitialized(true);
    return created;
}

std::vector<std::string> CPageSelectLayer::GetBitmapNames(ColourScheme scheme)
{
    // The background and the logo depend on the colour scheme; the tab strip is the same for every
    // scheme.
    return {GetPageBackgroundName(kPageName, scheme), kTabStripName, GetColourSchemeLogo(scheme)};
}

bool CPageSelectLayer::OnCreate()
{
    LoadBackground(kPageName);
    // Each control that is created takes the next index, and a failed one leaves no gap: normally
    // the strip is 0 and the tabs are 1, but if the strip fails the tabs become 0.
    m_iNextControlIndex = 0;

    // The shared parameters are constant, so the bitmaps go into a local copy.
    tagCustomBitmapListParam strip = sm_mBitmapListParam;
    strip.pBmpStrip = GetBitmap(kTabStripName);
    strip.pBmpBack = GetBackground();
    m_pBitmapList = new CCustomBitmapList;
    // A strip that fails is not added to the page, but the object is kept: the pointer stays set
    // and OnDestroy deletes it.
    if (m_pBitmapList->Create(&strip, m_iNextControlIndex, 0)) {
        ++m_iNextControlIndex;
        AddPageControl(m_pBitmapList, m_pBitmapList);
    }
    m_pPageButton = new CPageTabButtons;
    if (m_pPageButton->Create(&sm_mPageButtonParam, m_iNextControlIndex, 0)) {
        ++m_iNextControlIndex;
        AddPageControl(m_pPageButton, m_pPageButton);
    }

    ValueInitialize();
    Refresh();
    // The library window learns of this layer only after both controls are made and hold the
    // current page; OnDestroy withdraws the pointer again.
    if (CLibraryWindow* library = LibraryWindow())
        library->SetPageSelectLayer(this);
    return true;
}

void CPageSelectLayer::ValueInitialize()
{
    if (m_pPageButton != nullptr) {
        // The old tabs are removed first, so that a repeated call does not add a second set.
        m_pPageButton->ClearButtons();
        // The label is not drawn, because CPageTabButtons overrides Draw with an empty body; the
        // loop only provides one clickable area per page.
        for (int page = 0; page < kPageSelectPageCount; ++page)
            m_pPageButton->AddButton("PAGE", true, true);
        m_pPageButton->SetValue(m_iCurrentPage);
    }
    if (m_pBitmapList != nullptr)
        m_pBitmapList->SetValue(m_iCurrentPage);
}

bool CPageSelectLayer::OnDestroy()
{
    WaitInitializing();
    // The layer leaves the window manager and the library window before its controls go, so that
    // neither still refers to a layer that is half taken down.
    DeleteFromWindowManager();
    if (CLibraryWindow* library = LibraryWindow())
        library->SetPageSelectLayer(nullptr);
    if (m_pPageButton != nullptr) {
        m_pPageButton->Destroy();
        delete m_pPageButton;
        m_pPageButton = nullptr;
    }
    if (m_pBitmapList != nullptr) {
        m_pBitmapList->Destroy();
        delete m_pBitmapList;
        m_pBitmapList = nullptr;
    }
    return CBaseLayer::OnDestroy();
}

void CPageSelectLayer::Refresh()
{
    // Only sets a flag. OnTimer does the drawing, so several calls between two ticks cost one full
    // redraw.
    m_bRedrawBackground = true;
}

void CPageSelectLayer::OnTimer()
{
    const CSemaphoreLock lock(g_sGlobal.pSemaphore);
    if (m_pPageButton != nullptr)
        m_pPageButton->OnIdle(CMMTimer::kTickMs);
    // The flag is copied and cleared before drawing; a Refresh during RedrawPage then sets it
    // again and is served on the next tick instead of being lost.
    const bool whole = m_bRedrawBackground;
    m_bRedrawBackground = false;
    RedrawPage(whole);
    // Only while something is dragged over the strip: a count left at 0
    // must not bring the window forward on its own.
    TickDragHoverRaise();
}

void CPageSelectLayer::ChangePage(int page)
{
    // The refusal comes before anything is changed, so the page number, the strip and the library
    // window do not drift apart.
    if (CDialogFlag::IsDialogShown())
        return;
    m_iCurrentPage = page;
    if (m_pBitmapList != nullptr)
        m_pBitmapList->SetValue(page);
    if (m_pPageButton != nullptr)
        m_pPageButton->SetValue(page);
    // The library window switches last, when the strip and the tabs already show the new page.
    if (CLibraryWindow* library = LibraryWindow())
        library->ChangeCurrentPage(page, false);
}

void CPageSelectLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    // Only the tabs switch pages; value changes of the bitmap strip are ignored here.
    if (control != nullptr && control == m_pPageButton)
        OnPageButtonChanged(control, value);
}

void CPageSelectLayer::OnPageButtonChanged(CHfcControl*, int value)
{
    // The value becomes the page number, and there are just the pages 0 and 1.
    if (value != 0 && value != 1)
        return;
    CPslMessageDispatchEngine* engine = g_sGlobal.pDispatchEngine;
    // On the message thread, or without an engine to ask, the page switches at once. From another
    // thread the value goes through the window manager as a message to this layer, and
    // OnMessageReceived does the switch.
    if (engine == nullptr || engine->isMessageThread()) {
        ChangePage(value);
        return;
    }
    if (g_sGlobal.pWindowManager != nullptr)
        g_sGlobal.pWindowManager->SendMessage(this, EfMakeMessage(kWmPageButton, value, -1, 0, 0), this);
}

void CPageSelectLayer::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* sender)
{
    // The sender must be this very layer, so the tabs of another library window sending the same
    // message do not switch this one.
    if (message.id == kWmPageButton && sender == static_cast<CWindowManagerListener*>(this))
        ChangePage(message.p1);
}

// ---- Dragging a bank out

int CPageSelectLayer::TabAt(int x, int y) const
{
    // Without tabs the answer is -1, which callers treat like a point outside them.
    return m_pPageButton != nullptr ? m_pPageButton->PointToIndex(x, y) : -1;
}

// A press only arms the drag and remembers the tab and the point, in page coordinates; MoveTo
// decides later whether a drag starts. A press beside the tabs arms nothing.
void CPageSelectLayer::PressAt(int x, int y)
{
    const int tab = TabAt(x, y);
    if (tab < 0)
        return;
    m_iPressedTab = tab;
    m_iTabPressX = x;
    m_iTabPressY = y;
    m_bDragArmed = true;
}

void CPageSelectLayer::MoveTo(int x, int y)
{
    if (!m_bDragArmed)
        return;
    // The horizontal and vertical distances are added: from the press point, 2 across and 1 down
    // make 3 and are still a click, while 2 and 2 make 4 and start the drag.
    if (std::abs(x - m_iTabPressX) + std::abs(y - m_iTabPressY) < kDragDistance)
        return;
    // Disarmed first, so that moves arriving during the drag cannot start a second one.
    // m_iPressedTab stays set because TrackDrag needs it.
    m_bDragArmed = false;
    TrackDrag(x, y);
}

void CPageSelectLayer::Disarm()
{
    // Clearing the pressed tab as well matters for drops: IsPossibleToDragReceive refuses them as
    // long as it is not -1.
    m_bDragArmed = false;
    m_iPressedTab = -1;
}

bool CPageSelectLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int)
{
    // The control reports positions relative to itself. Adding its corner gives page coordinates,
    // which TabAt expects: x 10 in a control whose left is 200 becomes 210.
    if (control != nullptr && control == m_pPageButton)
        PressAt(x + control->GetRect().left, y + control->GetRect().top);
    return false;
}

bool CPageSelectLayer::OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int)
{
    Disarm();
    return false;
}

bool CPageSelectLayer::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    Disarm();
    return false;
}

bool CPageSelectLayer::OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int)
{
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(CHfcControl::kCursorPointingHand);
    if (control != nullptr)
        MoveTo(x + control->GetRect().left, y + control->GetRect().top);
    return false;
}

bool CPageSelectLayer::OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int)
{
    // The tabs take no moves of their own: they arrive here, over them too.
    const bool overTab = TabAt(x, y) >= 0;
    // Also sets the arrow again once the pointer has left the tabs.
    if (mouse != nullptr)
        mouse->SetCursorById(overTab ? CHfcControl::kCursorPointingHand : CHfcControl::kCursorArrow);
    MoveTo(x, y);
    return false;
}

void CPageSelectLayer::TrackDrag(int x, int y)
{
    const int tab = m_iPressedTab;
    CBlockAccessor* accessor = GetBlockAccessor();
    // Each way out of this method disarms, since a pressed tab left behind would make the tabs
    // refuse later drops.
    if (tab < 0 || tab > 1 || accessor == nullptr || GetBankList() == nullptr) {
        Disarm();
        return;
    }
    const uint32_t type = sm_aiBlockType[tab];
    CBlockData block = accessor->GetBlockData(GetBankList(), type, 0, 0, 0);
    // The clipboard type labels the dragged data, and the drop side looks for the same number.
    const uint32_t clipboardType = CBlockAccessor::GetClipboardType(type);

    // Half the row of tabs wide, as high: white, the bank's name in the
    // dark LCD font.
    const int width = kPageTabRowWidth / 2;
    const int height = kPageTabRowHeight;
    CHfcDragFlavor flavor;
    // Without a drag image, any data or a clipboard type no drag starts, and the code goes
    // straight to the clean-up.
    if (flavor.Create(width, height) && block.GetBlockDataSize() > 0 && clipboardType != 0) {
        if (CHfcOffscreenContext* image = flavor.GetDragImage()) {
            image->SetBrushColor(0xFFFFFFFFu);
            image->FillRect(0, 0, width, height);
            // If the font is missing, the drag still runs with a plain white image.
            if (CHfcBmp* font = GetBitmap("LcdChar")) {
                // A character cell is as wide as the font bitmap and a 128th of its height: a
                // bitmap 1280 high gives cells 10 high.
                const char* label = asDragNameTable[tab];
                image->DrawBmpText(kPageTabDragTextInset, kPageTabDragTextInset, label,
                                   static_cast<int>(std::strlen(label)), font, font->GetWidth(),
                                   font->GetHeight() / 128);
            }
        }
        // The block is a local of this method and so outlives the TrackDrag call below, which may
        // still need its bytes.
        flavor.AddData(clipboardType, block.GetData(), block.GetSize(), -1);
        const tagHfcRect& r = m_pPageButton->GetButton(tab)->sRect;
        // The offset places the image over the tab and not at the pointer: with the tab's left at
        // 100 and the pointer at 130 it is -30.
        flavor.TrackDrag(r.left - x, r.top - y);
    }
    flavor.Destroy();
    Disarm();
}

// ---- Dropping a bank on a tab

int CPageSelectLayer::IsPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int)
{
    // A pressed tab means that the drag started on these very tabs, so a bank cannot be dropped
    // back on the strip it came from.
    if (control == nullptr || control != m_pPageButton || flavor == nullptr || m_iPressedTab != -1)
        return 0;
    const int tab = TabAt(x + control->GetRect().left, y + control->GetRect().top);
    if (tab < 0 || tab > 1)
        return 0;
    const uint32_t wanted = CBlockAccessor::GetClipboardType(sm_aiBlockType[tab]);
    if (wanted == 0)
        return 0;
    // One matching entry is enough, wherever it stands in the drag. The result is 2 for an
    // acceptable drop and 0 for a refusal, and callers also report it as the effect.
    for (int i = 0; i < flavor->GetCount(); ++i)
        if (flavor->GetType(i) == wanted)
            return 2;
    return 0;
}

bool CPageSelectLayer::OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                                         int modifiers, int* effect)
{
    const int result = IsPossibleToDragReceive(control, flavor, x, y, modifiers);
    if (effect != nullptr)
        *effect = result;
    return result != 0;
}

bool CPageSelectLayer::OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                                      int modifiers, int* effect)
{
    // The test is repeated on each move, because the pointer can pass from one tab to the other
    // without leaving the control.
    return OnHfcCtrlDragTrackingEnterControl(control, flavor, x, y, modifiers, effect);
}

bool CPageSelectLayer::OnHfcCtrlDragTrackingLeaveControl(CHfcControl*)
{
    // There is nothing to undo, since entering and moving keep no state.
    return false;
}

bool CPageSelectLayer::OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                            int* effect)
{
    // The drop repeats the test made while tracking. It also ensures that the tab found below is 0
    // or 1, so it can index sm_aiBlockType.
    if (IsPossibleToDragReceive(control, flavor, x, y, modifiers) == 0)
        return false;
    const int tab = TabAt(x + control->GetRect().left, y + control->GetRect().top);
    // Only the tab's own bank: a drop on the program tab never replaces the
    // global settings, nor the other way round, whatever else the drag
    // carries first.
    const uint32_t wanted = sm_aiBlockType[tab];
    // For a drag that carries a global block and then a program block, a drop on tab 0 skips the
    // first and takes the second. An entry that is empty or cannot be read is passed over too, but
    // the first block read decides the result.
    for (int i = 0; i < flavor->GetCount(); ++i) {
        if (flavor->GetType(i) != CBlockAccessor::GetClipboardType(wanted)) {
            CLibraryWindow::Debug("Internal Error: unknown drag flavor type...");
            continue;
        }
        // The order of the tests below matters: the block must have its size before the data is
        // copied into it.
        const int32_t size = flavor->GetDataSize(i);
        CBlockData block;
        if (size <= 0 || !block.SetSize(size, true) || !flavor->GetData(i, block.GetData(), size))
            continue;
        // A block that is not whole is refused by the accessor: the bank
        // stays as it was.
        const bool done = wanted == CBlockData::kTypeProgramSet ? OnDropProgram(block) : OnDropGlobal(block);
        // The effect is written only on success; otherwise the caller's value stays.
        if (done && effect != nullptr)
            *effect = 2;
        return done;
    }
    return false;
}

bool CPageSelectLayer::OnDropProgram(CBlockData& block)
{
    // If the accessor refuses the block, the method returns before any message is sent or the
    // library is marked as modified.
    CBlockAccessor* accessor = GetBlockAccessor();
    if (accessor == nullptr || !accessor->SetBlockData(GetBankList(), block, CBlockData::kTypeProgramSet, 0, 0, 0))
        return false;
    // The instrument no longer holds what the library has at that place.
    if (g_sGlobal.sCurrent.pBankList == GetBankList()) {
        g_sGlobal.sCurrent = tagCurrentProgramInfo{0, -1, -1, nullptr};
        g_sGlobal.pCurrentProgram = nullptr;
    }
    // Sent after the reset, so windows reacting to it no longer find the old current program.
    SendChangeBankParameterMessage();
    Modified();
    return true;
}

// Works like OnDropProgram but leaves the current program alone, because no program was replaced.
bool CPageSelectLayer::OnDropGlobal(CBlockData& block)
{
    CBlockAccessor* accessor = GetBlockAccessor();
    if (accessor == nullptr || !accessor->SetBlockData(GetBankList(), block, CBlockData::kTypeGlobal, 0, 0, 0))
        return false;
    SendChangeBankParameterMessage();
    Modified();
    return true;
}

void CPageSelectLayer::SendChangeBankParameterMessage()
{
    // The message goes to all windows and carries this window's number, which tells them whose
    // bank was replaced.
    if (g_sGlobal.pWindowManager != nullptr)
        g_sGlobal.pWindowManager->SendMessageToAllWindow(
            EfMakeMessage(kWmBankDataReplaced, GetWindowId().windowNumber, -1, -1, 0), this);
}
