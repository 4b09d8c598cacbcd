// The base page: binding to window, bank and program, the bound-control
// array, the two ways out of an edit, the edit buffer's commands, drags over
// the page and the colour-scheme background.
#include "shell/CBaseLayer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "controls/CCustomControl.h"
#include "data/midi/CMidiManager.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxIdConverter.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CPopupMenu.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseWindow.h"
#include "shell/ColourScheme.h"
#include "shell/ShellUtility.h"

// The id stays six zeros until Create copies the window's numbers into it, so registering with the
// window manager has to wait until after Create.
CBaseLayer::CBaseLayer()
{
    SetWindowId(0, 0, 0, 0, 0, 0);
}

// Looks a glyph bitmap up by name on first use and keeps the pointer for later calls. A lookup
// that gave null is tried again next time. The index is not checked, so it must lie below
// kFontCount.
CHfcBmp* CBaseLayer::Font(FontIndex index) const
{
    static const char* const kNames[kFontCount] = {"LcdCharWhite", "LcdCharWhiteDim", "LcdCharWhiteBack",
                                                   "LcdCharWhiteSelected"};
    if (m_apFont[index] == nullptr)
        m_apFont[index] = GetBitmap(kNames[index]);
    return m_apFont[index];
}

CBaseLayer::~CBaseLayer()
{
    // The window manager holds this page's address, so the entry has to go before the object does.
    // A page that was never registered passes through without effect.
    DeleteFromWindowManager();
}

void CBaseLayer::SetWindowId(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5)
{
    ::SetWindowId(&m_sWindowId, w0, w1, w2, w3, w4, w5);
}

// Binds the page to its window before the base class creates the layer. If the window is not a
// CBaseWindow, the binding is skipped and the layer is still created, so the other methods must
// cope with null pointers.
bool CBaseLayer::Create(int x, int y, int width, int height, CHfcWindow* window)
{
    m_pWindow = dynamic_cast<CBaseWindow*>(window);
    if (m_pWindow != nullptr) {
        m_pWindowParam = m_pWindow->GetWindowParam();
        m_pBankList = m_pWindowParam->pBankList;
        m_iProgramIndex = m_pWindow->GetProgramIndex();
        m_iTimbre = m_pWindow->GetTimbre();
        // A non-zero m_iBank at this point is a request for a particular bank, set before Create.
        // It has to be read here, because m_iBank is overwritten below with the type of the bank
        // that was found.
        const bool ownBank = m_iBank != 0;
        m_pBank = ownBank ? (m_pBankList != nullptr ? m_pBankList->GetBank(m_iBank) : nullptr) : m_pWindowParam->pBank;
        const tagWindowId& id = m_pWindow->GetWindowId();
        m_sWindowId.windowNumber = id.windowNumber;
        m_sWindowId.bank = id.bank;
        m_sWindowId.program = id.program;
        m_sWindowId.timbre = id.timbre;
        // A page asked for a bank of its own keeps the kind it was given.
        if (!ownBank)
            m_sWindowId.kind = id.kind;
        if (m_pBank != nullptr) {
            // From here on m_iBank holds the bank's type, which the MIDI commands compare with
            // kTypeProgram.
            m_iBank = m_pBank->GetType();
            if (m_iBank == CBank::kTypeGlobal)
                m_pGlobal = m_pBank->GetGlobal();
            else if (m_iBank == CBank::kTypeProgram)
                TakeProgram();
        }
    }
    // Comes last so that anything the base class calls while creating the layer already finds the
    // bank, program and id in place.
    return CHfcWindowLayer::Create(x, y, width, height, window);
}

// Derives the program and its record from m_pBank and m_iProgramIndex. Run it again whenever
// either changes, or edits go on reaching the earlier program.
void CBaseLayer::TakeProgram()
{
    // Both pointers are cleared first, so that each early exit or failed lookup leaves null and
    // not the program bound before. An index of -1 means no program.
    m_pProgram = nullptr;
    m_pRecord = nullptr;
    if (m_pBank == nullptr || m_pBank->GetType() != CBank::kTypeProgram || m_iProgramIndex == -1)
        return;
    CProgramList* programs = m_pBank->GetProgramList();
    m_pProgram = programs != nullptr ? programs->GetProgram(m_iProgramIndex) : nullptr;
    m_pRecord = m_pProgram != nullptr ? m_pProgram->GetDataPtr() : nullptr;
}

bool CBaseLayer::Destroy(bool)
{
    return CHfcWindowLayer::Destroy();
}

bool CBaseLayer::OnDestroy()
{
    // Only the page's list of pointers is emptied; the controls themselves are not deleted here.
    RemoveAllCustomControls();
    return true;
}

// Tells the registered windows that this page's program has changed, passing the page itself as
// the sender.
void CBaseLayer::SendChangeParameterMessage(bool all)
{
    if (g_sGlobal.pWindowManager == nullptr)
        return;
    tagWindowMessage message;
    message.id = kWmProgramParamChanged;
    message.p1 = m_iProgramIndex;
    // p2 separates a change of the whole program (kAllParametersFlag) from a lesser one (-1).
    message.p2 = all ? kAllParametersFlag : -1;
    message.p3 = m_sWindowId.windowNumber;
    message.p4 = -1;
    g_sGlobal.pWindowManager->SendMessageToAllWindow(message, this);
}

// The window id and the last argument are ignored: the message goes through the same broadcast as
// the others.
void CBaseLayer::SendMessageToProgramWindow(tagWindowMessage message, tagWindowId, unsigned int)
{
    if (g_sGlobal.pWindowManager != nullptr)
        g_sGlobal.pWindowManager->SendMessageToAllWindow(message, this);
}

void CBaseLayer::OnMessageReceived(CWindowManager*, tagWindowMessage, CWindowManagerListener*) {}

void CBaseLayer::UpdateAllControls(bool redraw, bool)
{
    // The loop runs over a copy of the list, so an Update that adds or removes controls cannot
    // invalidate the iteration. The copy holds the same pointers, so no control may be deleted
    // while it runs.
    for (CHfcControl* control : std::vector<CHfcControl*>(GetControls()))
        control->Update(redraw, false);
    // One flush after the loop brings the changes of all controls to the screen together.
    flushUpdateRect();
}

void CBaseLayer::OnCommandMidiReceive()
{
    OnCommandMidiReceiveCurrent();
}

void CBaseLayer::OnCommandMidiTransmit()
{
    OnCommandMidiTransmitCurrent();
}

// Fetches the current program over MIDI into m_pProgram. It needs a program bank and an index
// other than -1, and a failed receive returns before any window is told.
void CBaseLayer::OnCommandMidiReceiveCurrent()
{
    if (m_iProgramIndex == -1 || m_iBank != CBank::kTypeProgram)
        return;
    CMidiManager* midi = MidiForCommand("ReceiveCurrentProgram");
    if (midi == nullptr)
        return;
    const tagCurrentProgramInfo info{1, m_sWindowId.windowNumber, m_iProgramIndex, m_pBankList};
    if (!midi->ReceiveProgramFromCurrent(info, m_pProgram))
        return;
    // Two messages follow a successful receive: the parameters as a whole have changed, and so has
    // the program's entry, for windows that show it without editing it.
    SendChangeParameterMessage(true);
    tagWindowMessage entry;
    entry.id = kWmProgramEntryChanged;
    entry.p1 = m_iProgramIndex;
    entry.p2 = -1;
    if (g_sGlobal.pWindowManager != nullptr)
        g_sGlobal.pWindowManager->SendMessageToAllWindow(entry, this);
}

void CBaseLayer::OnCommandMidiTransmitCurrent()
{
    if (m_iProgramIndex == -1 || m_iBank != CBank::kTypeProgram)
        return;
    CMidiManager* midi = MidiForCommand("TransmitCurrentProgram");
    if (midi == nullptr)
        return;
    const tagCurrentProgramInfo info{1, m_sWindowId.windowNumber, m_iProgramIndex, m_pBankList};
    midi->SendProgramToCurrent(info, m_pProgram, true);
}

bool CBaseLayer::hasMouseCapture()
{
    CHfcMouse* mouse = CHfcMouse::sm_pInstance;
    if (mouse == nullptr || mouse->GetCapture() == nullptr)
        return false;
    // The capture holder is compared with each control's listener base, so a capture held by
    // another page's control gives false.
    for (CHfcControl* control : GetControls())
        if (mouse->GetCapture() == static_cast<CHfcMouseListener*>(control))
            return true;
    return false;
}

// The base page has no category names. It still zeroes the buffer, so a caller that ignores the
// false result reads an empty string.
bool CBaseLayer::GetCategoryName(char* buffer, int size, int)
{
    if (buffer != nullptr && size > 0)
        std::memset(buffer, 0, static_cast<size_t>(size));
    return false;
}

// Returns -1 without writing when no program is bound or the page is not writable. GetParameter
// has no such writable test, so a read-only page can still show its values.
int CBaseLayer::SetParameter(int group, int index, int value)
{
    if (m_pProgram == nullptr || !m_bWritable)
        return -1;
    return SetProgramParameter(m_pProgram, static_cast<int32_t>(group), static_cast<int32_t>(index), value);
}

int CBaseLayer::GetParameter(int group, int index)
{
    if (m_pProgram == nullptr)
        return -1;
    return GetProgramParameter(m_pProgram, static_cast<int32_t>(group), static_cast<int32_t>(index));
}

bool CBaseLayer::PreCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags)
{
    // Modifier 8 is the Control key: a Control-click is the right button.
    if ((flags & 8) == 0)
        return false;
    return OnHfcCtrlMouseRButtonDown(control, x, y, flags);
}

// Starts the rest period that TickDragHoverRaise measures. The false result leaves accepting the
// drag to pages that override this.
bool CBaseLayer::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int*)
{
    m_bDragOver = true;
    m_iHoverCount = 0;
    m_iDragX = x;
    m_iDragY = y;
    return false;
}

bool CBaseLayer::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int*)
{
    // Any movement restarts the count. That includes a count of -1, left by a raise, so moving and
    // then resting again can raise the window a second time.
    if (x != m_iDragX || y != m_iDragY) {
        m_iHoverCount = 0;
        m_iDragX = x;
        m_iDragY = y;
    }
    return false;
}

bool CBaseLayer::OnHfcDragTrackingLeaveWindow(CHfcDrag*)
{
    // Clearing the flag stops the hover count; otherwise the window could come forward after the
    // drag had left.
    m_bDragOver = false;
    return false;
}

bool CBaseLayer::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*)
{
    m_bDragOver = false;
    return false;
}

void CBaseLayer::Modified()
{
    if (m_bNotifyModified && m_pWindow != nullptr)
        m_pWindow->SetModified(true);
}

// Enters the control in the layer's list and, when custom is given, in the custom array too. A
// plain control can pass null for custom, which AddCustomControl ignores.
void CBaseLayer::AddPageControl(CHfcControl* control, CCustomControl* custom)
{
    if (control == nullptr)
        return;
    AddControl(control, false);
    AddCustomControl(custom);
    control->SetListener(this);
    control->Show(false);
}

void CBaseLayer::TickDragHoverRaise()
{
    // A drag rests this long before the window comes forward: six ticks.
    constexpr int kRaiseMs = 301;
    if (!m_bDragOver || m_iHoverCount < 0)
        return;
    // Time is counted in ticks, not read from a clock, so this has to be called once per timer
    // tick.
    m_iHoverCount += CMMTimer::kTickMs;
    if (m_iHoverCount < kRaiseMs)
        return;
    // -1 marks the raise as done, and the test at the top then skips further ticks until the drag
    // moves or enters again.
    m_iHoverCount = -1;
    if (m_pWindow != nullptr) {
        m_pWindow->Show();
        m_pWindow->Activate();
    }
}

bool CBaseLayer::AddCustomControl(CCustomControl* control)
{
    if (control == nullptr)
        return false;
    m_apCustomControl.push_back(control);
    return true;
}

// True means that other controls remain. With two in the array, removing the first gives true and
// removing the second gives false, the same answer as for a control that was not found.
bool CBaseLayer::RemoveCustomControl(CCustomControl* control)
{
    auto it = std::find(m_apCustomControl.begin(), m_apCustomControl.end(), control);
    if (it == m_apCustomControl.end())
        return false;
    m_apCustomControl.erase(it);
    if (m_apCustomControl.empty()) {
        // The array is freed with its last control.
        m_apCustomControl.shrink_to_fit();
        return false;
    }
    return true;
}

void CBaseLayer::RemoveAllCustomControls()
{
    m_apCustomControl.clear();
    m_apCustomControl.shrink_to_fit();
}

CHfcControl* CBaseLayer::GetControl(int index) const
{
    const std::vector<CHfcControl*>& controls = GetControls();
    return index >= 0 && index < static_cast<int>(controls.size()) ? controls[static_cast<size_t>(index)] : nullptr;
}

CCustomControl* CBaseLayer::GetCustomControl(int index) const
{
    return index >= 0 && index < GetCustomControlCount() ? m_apCustomControl[static_cast<size_t>(index)] : nullptr;
}

// Builds the parameter id for a control. On a page bound to a timbre, the timbre replaces the sub
// part of the control's own id, so one control layout serves each timbre; -1 keeps the id as it
// is.
tagVxCommonParamId CBaseLayer::GetControlCommonId(CCustomControl* control) const
{
    if (control == nullptr)
        return tagVxCommonParamId{0, 0, 0};
    tagVxCommonParamId id = control->GetControlInfo().id;
    if (m_iTimbre != -1)
        id.sub = static_cast<uint32_t>(m_iTimbre);
    return id;
}

void CBaseLayer::SendParameterChange(const tagVxCommonParamId& id, int value)
{
    CVxIdConverter* converter = VxGetIdConverter();
    CMidiManager* midi = g_sGlobal.pMidiManager;
    if (converter == nullptr || midi == nullptr)
        return;
    tagVxDeviceParamId address{0, 0};
    // A parameter without a device address is dropped silently and nothing is sent.
    if (!converter->CommonToDevice(id, address))
        return;
    midi->SendParameterChange(address.a, address.b, value);
}

bool CBaseLayer::TransmitCurrentProgram()
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    if (midi == nullptr || !midi->IsMidiEnabled())
        return false;
    const tagCurrentProgramInfo info{1, m_sWindowId.windowNumber, m_iProgramIndex, m_pBankList};
    const bool sent = midi->SendProgramToCurrent(info, m_pProgram, true);
    // The window is activated whether or not the send succeeded; the caller learns the outcome
    // from the return value.
    if (m_pWindow != nullptr)
        m_pWindow->Activate();
    return sent;
}

// Pages of edit type 2 or 5 follow a change of target program; others keep theirs. The index and
// the id change together, and TakeProgram comes last because it reads the new index.
void CBaseLayer::OnReceiveChangeTargetProgram(int program)
{
    const int type = GetEditType();
    if (type != 2 && type != 5)
        return;
    m_iProgramIndex = program;
    m_sWindowId.program = program;
    TakeProgram();
}

// Registers once: a second call returns false while m_pRegistry is set. Call it after Create,
// since the window and the id are passed on as they stand.
bool CBaseLayer::RegistToWindowManager()
{
    CWindowManager* registry = g_sGlobal.pWindowManager;
    if (registry == nullptr || m_pRegistry != nullptr)
        return false;
    if (!registry->AddWindow(m_pWindow, this, m_sWindowId))
        return false;
    m_pRegistry = registry;
    return true;
}

void CBaseLayer::DeleteFromWindowManager()
{
    // The remembered manager is called only while it is still the global one. If that has been
    // replaced or cleared, the pointer is just forgotten, as the object behind it may be gone.
    if (m_pRegistry != nullptr && m_pRegistry == g_sGlobal.pWindowManager)
        m_pRegistry->DeleteWindow(this);
    m_pRegistry = nullptr;
}

bool CBaseLayer::WaitInitializing()
{
    return WaitInitializing(CBaseWindow::kInitializeTimeoutMs);
}

// Waits for m_bInitialized while messages keep flowing. Handlers can therefore run inside this
// call, and the page's state may differ when it returns.
bool CBaseLayer::WaitInitializing(uint32_t timeoutMs)
{
    const uint32_t start = HfcGetSystemTimeMs();
    while (!m_bInitialized) {
        if (HfcGetSystemTimeMs() - start >= timeoutMs) {
            LogPrintf("A page of window %d did not finish opening.", static_cast<int>(m_sWindowId.windowNumber));
            return false;
        }
        // Messages must be processed here, or an opening step that depends on them could not
        // finish. The short sleep keeps the loop from occupying the processor.
        ProcessMessage();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void CBaseLayer::SetWindowMessage(const char* line1, const char* line2, CHfcControl* control)
{
    if (m_pWindow == nullptr)
        return;
    m_pWindow->SetWindowControl(control);
    m_pWindow->SetMessage(line1, line2);
}

void CBaseLayer::flushUpdateRect()
{
    if (GetParentWindow() != nullptr)
        GetParentWindow()->FlushUpdateRect();
}

bool CBaseLayer::GetProgramName(char* buffer, int size)
{
    // The buffer needs one byte more than the name: nine for eight characters. On failure it is
    // left untouched.
    if (buffer == nullptr || size < CProgram::kNameLength + 1 || m_pProgram == nullptr)
        return false;
    // The name is the record's first eight characters.
    std::memcpy(buffer, m_pProgram->GetDataPtr(), CProgram::kNameLength);
    // The record stores the name without a terminator, so it is added here.
    buffer[CProgram::kNameLength] = '\0';
    return true;
}

CHfcBmp* CBaseLayer::LoadBackground(const char* pageName)
{
    ColourScheme scheme = ColourScheme::Red;
    // The Red above is just a starting value for the call to fill. Without a page name or a known
    // colour number the present background stays, as it does when the bitmap is not found.
    if (pageName == nullptr || !GetColourScheme(g_sGlobal.iBackgroundColourInUse, &scheme))
        return m_pBackground;
    if (CHfcBmp* background = GetBitmap(GetPageBackgroundName(pageName, scheme).c_str()))
        m_pBackground = background;
    return m_pBackground;
}

void CBaseLayer::DrawBackground(bool logo)
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    if (ctx == nullptr)
        return;
    if (m_pBackground != nullptr && !m_pBackground->IsEmpty())
        ctx->CopyBmp(0, 0, m_pBackground->GetWidth(), m_pBackground->GetHeight(), m_pBackground, 0, 0);
    // The logo goes on after the bitmap, which would otherwise cover it.
    if (logo)
        DrawLogo(ctx, GetWidth());
}

void CBaseLayer::RedrawPage(bool whole, bool logo)
{
    if (whole) {
        DrawBackground(logo);
        // The fresh background has painted over the controls in the back buffer, so they must all
        // be marked for drawing again before UpdateAllControls runs.
        SetControlsDirty(true);
        // Marked, not painted: the flush after the controls paints it once.
        CopyToWindow(false);
    }
    UpdateAllControls(false, false);
}

// ---------------------------------------------------------------------------
// Presses, block drags and popups of the editing pages

void CBaseLayer::RecordPress(CHfcControl* control, int x, int y)
{
    if (m_iControlUnderCursor == -1 || control == nullptr)
        return;
    m_iPressX = x;
    m_iPressY = y;
    m_bPressArmed = true;
    // The control's id is kept, not its pointer. DragPressedControl later uses it as a position in
    // the control list, so ids on such a page must match the order in which controls were added.
    m_iPressedControl = control->GetId();
}

void CBaseLayer::ClearPress()
{
    m_iPressedControl = -1;
    m_bPressArmed = false;
    m_iPressX = 0;
    m_iPressY = 0;
}

// Turns a recorded press into a drag once the pointer has moved far enough, and leaves starting
// the drag to track. Until then the press stays armed for the next movement.
bool CBaseLayer::DragPressedControl(int x, int y, int flags, const std::function<bool(CHfcControl*, int, int)>& track)
{
    if (!m_bPressArmed || m_iPressedControl == -1)
        return false;
    // The distance is the sum of both axes: from (10, 10) to (13, 14) counts as 3 + 4 = 7.
    if (std::abs(x - m_iPressX) + std::abs(y - m_iPressY) < kDragStartDistance)
        return false;
    CHfcControl* pressed = GetControl(m_iPressedControl);
    if (pressed == nullptr) {
        HfcDebugPrintf("Failed to get the dragging control.");
        return false;
    }
    const bool started = track(pressed, m_iPressX, m_iPressY);
    // The control stops its own tracking of the press.
    if (started)
        pressed->OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, x, y, flags);
    // Cleared only after track has returned: a drop on this same page during the drag reads
    // m_iPressedControl in ReceiveBlocks to know that the drag began here.
    ClearPress();
    return started;
}

// Drags a block's bytes under a plain white image the size of the control. It returns true however
// the drag ended, so the result says that a drag was started, not that it was dropped.
bool CBaseLayer::TrackBlockDrag(CHfcControl* control, const CBlockData& block, int x, int y)
{
    CHfcDragFlavor flavor;
    flavor.Create(control->GetWidth(), control->GetHeight());
    if (CHfcOffscreenContext* image = flavor.GetDragImage()) {
        image->SetBrushColor(0xFFFFFFFFu);
        image->FillRect(0, 0, control->GetWidth(), control->GetHeight());
    }
    flavor.AddData(CBlockAccessor::GetClipboardType(block.GetBlockType()), const_cast<uint8_t*>(block.GetData()),
                   block.GetSize(), -1);
    // The press point is passed negated, so a press at (30, 12) gives the offset (-30, -12). The
    // flavor is destroyed only after tracking has returned.
    flavor.TrackDrag(-x, -y);
    flavor.Destroy();
    return true;
}

// Offers the dropped blocks to take one by one until one is accepted. The return value is false in
// every case; what happened is told through result.
bool CBaseLayer::ReceiveBlocks(CHfcDragFlavor* flavor, int flags, int* result,
                               const std::function<bool(CBlockData&, int)>& take)
{
    // Mode 3 means that no press is recorded on this page, so the drag came from elsewhere. For a
    // drag of its own, flag 4 selects mode 1, and without it the mode is 2.
    const int mode = m_iPressedControl == -1 ? 3 : ((flags & 4) != 0 ? 1 : 2);
    bool taken = false;
    if (result != nullptr)
        *result = 0;
    for (int i = 0; flavor != nullptr && i < flavor->GetCount() && !taken; ++i) {
        const int size = flavor->GetDataSize(i);
        if (size <= 0)
            continue;
        CBlockData block;
        block.SetSize(size, true);
        if (flavor->GetData(i, block.GetData(), size))
            taken = take(block, mode);
    }
    // Mode 1 reports 2 and mode 2 reports 1. A drop from elsewhere leaves the 0 set above, even
    // when the block was taken.
    if (taken && result != nullptr && mode != 3)
        *result = mode == 1 ? 2 : 1;
    return false;
}

// Reduces the answer's bits and the modifier flags to one result. With answer 3, flag 4 gives 2,
// while flags 6 give 1 if commandMoves is set and 2 if not. Answer 2 gives 1 whatever the flags,
// and answer 0 refuses.
int CBaseLayer::DragAcceptance(int answer, int flags, bool commandMoves)
{
    if (answer == 1)
        return 2;
    if (commandMoves && (flags & answer & 2) != 0)
        return 1;
    if ((flags & 4) != 0 && (answer & 1) != 0)
        return 2;
    return answer != 0 ? 1 : 0;
}

bool CBaseLayer::AnswerDragTracking(int acceptance, int* result)
{
    if (result != nullptr)
        *result = acceptance;
    return acceptance != 0;
}

int CBaseLayer::TrackPopupAtControl(CHfcControl* control, const std::vector<std::string>& items, int checked)
{
    CPopupMenu menu;
    menu.Create(0);
    // Position and id are both the index in items, so the choice can be used directly as an index.
    for (size_t i = 0; i < items.size(); ++i)
        menu.InsertItemWithId(static_cast<int32_t>(i), static_cast<int32_t>(i), HfcStringFromUtf8(items[i]));
    menu.CheckItem(checked, true);
    // The control's rectangle is relative to the page and the page's to the window, so the two are
    // added: a page at 100 with a control at 20 opens the menu at 120.
    const int x = GetRect().left + control->GetRect().left;
    const int y = GetRect().top + control->GetRect().top;
    const int choice = menu.TrackPopup(x, y, GetParentWindow(), checked);
    menu.Destroy();
    return choice;
}

// Lets the user pick a parameter's value from a menu of its value texts. Nothing is stored here:
// the caller gets the new value, or -1 when there is nothing to change.
int CBaseLayer::TrackValueNames(CHfcControl* control, const tagVxCommonParamId& id)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr)
        return -1;
    // The value texts are at most this long.
    constexpr int kTextSize = 256;
    std::vector<std::string> items;
    // Values run from 0 up to and including the maximum, so an item's index is the value itself. A
    // maximum of 3 gives four items.
    for (int i = 0; i <= accessor->GetParameterMax(m_pProgram, id); ++i) {
        // The text is cleared for each value, so one without a text still adds an empty item and
        // the later indexes do not shift.
        char text[kTextSize] = {};
        accessor->GetParameterValueString(m_pProgram, id, i, text, kTextSize);
        items.emplace_back(text);
    }
    const int current = accessor->GetParameter(m_pProgram, id);
    const int choice = TrackPopupAtControl(control, items, current);
    // A dismissed menu and a choice of the present value both give -1, which spares the caller a
    // needless edit.
    return choice >= 0 && choice != current ? choice : -1;
}
