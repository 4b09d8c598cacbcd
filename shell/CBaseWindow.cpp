// The base window: placement, the tick, activation (key focus, menu state,
// the program sent to the instrument), forwarding, children and pop-up.
#include "shell/CBaseWindow.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "data/midi/CMidiManager.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CLogManager.h"
#include "platform/qt/PlatWindow.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseLayer.h"
#include "shell/CCustomMenu.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CMessageWindowLayer.h"
#include "shell/CValueDisplayLayer.h"
#include "shell/ShellUtility.h"

namespace {

// Menu states (CCustomMenu) of the kinds of window in front.
constexpr int32_t kMenuLibraryPrograms = 1;
constexpr int32_t kMenuEditing = 2;
constexpr int32_t kMenuLibraryGlobal = 12;
constexpr int32_t kMenuToolWindow = 13;
// GetWindowX5520Mode of a library window, and what it sends on page 0.
constexpr int kModeLibrary = 5;

}  // namespace

// The window joins the frame's list here, before Create has made a platform window, so the frame
// can hold a window that is not yet on screen. The first four id words stay -1 until the window
// gets its real id.
CBaseWindow::CBaseWindow() : m_sWindowParam{}
{
    SetWindowId(-1, -1, -1, -1, 0, 0);
    if (CMdiFrameWindow* frame = GetFrameWindow())
        frame->addWindow(this);
}

CBaseWindow::~CBaseWindow()
{
    // A window deleted without its OnDestroy (its Create failed) must not
    // stay on any list that would call it later.
    DeleteFromTimer();
    // After a normal OnDestroy the timer and registry pointers are already null, so this call and
    // the one before it do nothing then.
    DeleteFromWindowManager();
    if (CMdiFrameWindow* frame = GetFrameWindow())
        frame->removeWindow(this);
}

CMdiFrameWindow* CBaseWindow::GetFrameWindow() const
{
    return g_sGlobal.pFrameWindow;
}

void CBaseWindow::SetWindowId(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5)
{
    ::SetWindowId(&m_sWindowId, w0, w1, w2, w3, w4, w5);
}

// Places the window inside the frame's client area, then makes it and connects it to its parent
// and the tick. The position asked for can therefore differ from the one used, and m_iX and m_iY
// keep the one used.
bool CBaseWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                         CHfcMenuBar* menuBar, CHfcMdiFrameWindow* frame)
{
    tagHfcRect client{0, 0, 0, 0};
    GetFrameClientRect(&client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    // A window that would cross the right edge is pushed back from it: with w = 1000, x = 700 and
    // width = 400, 1100 is too far, so left becomes 600 less the margin.
    int left = x + width > w ? w - width - kFitMargin : x;
    int top = y + height > h ? h - height - kFitMargin : y;
    // The limit at 0 comes last, so a window larger than the frame keeps its top-left corner
    // reachable: width 1200 in 1000 would give a negative left, which becomes 0.
    left = std::max(left, 0);
    top = std::max(top, 0);

    const bool created = CHfcMdiChildWindow::Create(title, left, top, width, height, attributes, menuBar, frame);
    if (created) {
        m_iX = left;
        m_iY = top;
        tagHfcRect bounds{0, 0, 0, 0};
        GetWindowRect(&bounds);
        // The window can report a top other than the one it was given. The difference is kept so
        // that OnMoved can turn a reported top back into the coordinates Create takes.
        m_iTopOffset = bounds.top - top;
    }
    // Brings the value layers that exist by now in line with the global switch.
    ShowValueLayer(true);
    if (m_sWindowParam.pParent != nullptr)
        m_sWindowParam.pParent->AddChildWindow(this);
    // The test for null keeps the window from being entered twice. The timer is remembered so that
    // DeleteFromTimer can tell whether it is still the application's. Ticks may arrive from here
    // on, but OnMMTimer drops them until the window is active, open and shown.
    if (g_sGlobal.pTimer != nullptr && m_pTickTimer == nullptr) {
        g_sGlobal.pTimer->AddListener(this);
        m_pTickTimer = g_sGlobal.pTimer;
    }
    return created;
}

// Makes a window without a program: parameters and id first, then the platform window, then the
// registry entry and the tick.
bool CBaseWindow::CreateToolWindow(const char* title, int x, int y, const tagWindowParam& param, int32_t kind,
                                   int width, int height, unsigned int attributes, bool registry)
{
    // Must precede Create, which reads the parent from these parameters to join its list of
    // children.
    m_sWindowParam = param;
    m_iX = x;
    m_iY = y;
    m_iProgramIndex = -1;
    m_iTimbre = -1;
    const int32_t number = g_sGlobal.pWindowManager != nullptr ? g_sGlobal.pWindowManager->TakeNextWindowNumber() : 0;
    // The id has to be complete before RegistToWindowManager, which passes it to the registry.
    // Without a registry the window number is 0.
    SetWindowId(number, 0, 0, 0, kind, 0);
    const bool created = Create(title, x, y, width, height, attributes, g_sGlobal.apMenuBar[1], param.pFrame);
    if (created)
        SetWindowTitle();
    if (registry)
        RegistToWindowManager();
    SetTimerActive(true);
    SetInitialized(true);
    return created;
}

bool CBaseWindow::Destroy(bool)
{
    // OnClose decides: when it answers false the window stays and nothing is torn down. The form
    // here agrees and clears m_bOpen, which stops the ticks before the window goes.
    if (!OnClose())
        return false;
    return CHfcMdiChildWindow::Destroy();
}

void CBaseWindow::OnMMTimer(CMMTimer*)
{
    // All three flags must hold, so a window that is still being built, closing or hidden does no
    // periodic work. The pop-up is served before the page.
    if (!m_bTimerActive || !m_bOpen || !m_bShown)
        return;
    if (m_pMessageLayer != nullptr)
        m_pMessageLayer->OnTimer();
    if (m_pMainLayer != nullptr)
        m_pMainLayer->OnTimer();
}

void CBaseWindow::OnMMTimerIdle(CMMTimer*)
{
    if (!m_bTimerActive || !m_bOpen || !m_bShown)
        return;
    // The pop-up has no part in the idle pass.
    if (m_pMainLayer != nullptr)
        m_pMainLayer->OnIdle();
}

CBaseWindow* CBaseWindow::DataOwner() const
{
    // A library window names itself: forwarding to it would call itself.
    CBaseWindow* owner = m_sWindowParam.pLibraryWindow;
    // Null for a library window too, so the forwarding methods here do nothing for it: its
    // modified state and its save and load commands need overrides of their own.
    return owner != this ? owner : nullptr;
}

void CBaseWindow::SetModified(bool modified)
{
    if (CBaseWindow* owner = DataOwner())
        owner->SetModified(modified);
}

bool CBaseWindow::GetModified()
{
    CBaseWindow* owner = DataOwner();
    // Without an owner the answer is false, and SetModified has nowhere to record a change.
    return owner != nullptr && owner->GetModified();
}

// The library window's operation of the same name, nothing without one.
#define BASE_WINDOW_TO_OWNER(Name)            \
    void CBaseWindow::Name()                  \
    {                                         \
        if (CBaseWindow* owner = DataOwner()) \
            owner->Name();                    \
    }
BASE_WINDOW_TO_OWNER(OnCommandSave)
BASE_WINDOW_TO_OWNER(OnCommandLoad)
BASE_WINDOW_TO_OWNER(OnCommandSaveAs)
BASE_WINDOW_TO_OWNER(OnCommandMidiReceiveAllData)
BASE_WINDOW_TO_OWNER(OnCommandMidiWriteAllData)
#undef BASE_WINDOW_TO_OWNER

void CBaseWindow::OnCommandFileReport()
{
    // Goes to the page, unlike the save and load commands, which go to the library window.
    if (m_pMainLayer != nullptr)
        m_pMainLayer->OnCommandFileReport();
}

// The page's operation of the same name, nothing without a page.
#define BASE_WINDOW_TO_PAGE(Name)    \
    void CBaseWindow::Name()         \
    {                                \
        if (m_pMainLayer != nullptr) \
            m_pMainLayer->Name();    \
    }
BASE_WINDOW_TO_PAGE(OnCommandMidiReceive)
BASE_WINDOW_TO_PAGE(OnCommandMidiTransmit)
BASE_WINDOW_TO_PAGE(OnCommandMidiReceiveAll)
BASE_WINDOW_TO_PAGE(OnCommandMidiTransmitAll)
BASE_WINDOW_TO_PAGE(OnCommandMidiReceiveSelected)
BASE_WINDOW_TO_PAGE(OnCommandMidiTransmitSelected)
BASE_WINDOW_TO_PAGE(OnCommandMidiReceiveCurrent)
BASE_WINDOW_TO_PAGE(OnCommandMidiTransmitCurrent)
BASE_WINDOW_TO_PAGE(OnCommandEditClearWindowPosition)
#undef BASE_WINDOW_TO_PAGE

void CBaseWindow::OnCommandCloseWindow()
{
    // Runs before the close is asked for, so it happens even when OnClose then refuses and the
    // window stays.
    OnParentClose();
    Destroy(false);
}

void CBaseWindow::OnParameterChanged(int a, int b, int c)
{
    if (m_pMainLayer != nullptr)
        m_pMainLayer->OnParameterChanged(a, b, c);
}

void CBaseWindow::SendMessageToAllChildWindow(int id, int p1, int p2)
{
    // Not limited to m_apChildWindow: the message takes the same route as the one to the bank
    // windows and reaches the windows in the registry.
    SendMessageToAllBankWindow(id, p1, p2);
}

void CBaseWindow::SendMessageToAllBankWindow(int id, int p1, int p2)
{
    if (g_sGlobal.pWindowManager == nullptr)
        return;
    tagWindowMessage message;
    message.id = id;
    message.p1 = p1;
    message.p2 = p2;
    // This window goes along as the sender, which OnMessageReceived hands to the receivers.
    g_sGlobal.pWindowManager->SendMessageToAllWindow(message, this);
}

// Messages are ignored at this level; a window that reacts to them overrides this.
void CBaseWindow::OnMessageReceived(CWindowManager*, tagWindowMessage, CWindowManagerListener*) {}

bool CBaseWindow::hasMouseCapture()
{
    if (m_pMainLayer != nullptr && m_pMainLayer->hasMouseCapture())
        return true;
    // The value layers lie outside the page and have controls of their own, so they are asked
    // separately. The pop-up is not asked.
    for (CValueDisplayLayer* layer : m_apValueLayer)
        if (layer != nullptr && layer->hasMouseCapture())
            return true;
    return false;
}

bool CBaseWindow::Show()
{
    if (!CHfcMdiChildWindow::Show())
        return false;
    // Set only once the platform has shown the window, because this flag lets ticks through to the
    // page.
    m_bShown = true;
    if (CMdiFrameWindow* frame = GetFrameWindow())
        frame->OnWindowShown(this);
    return true;
}

bool CBaseWindow::Hide()
{
    // Cleared before the platform call, so the page gets no more ticks whatever that call returns.
    m_bShown = false;
    return CHfcMdiChildWindow::Hide();
}

bool CBaseWindow::OnCreate()
{
    return CHfcMdiChildWindow::OnCreate();
}

// Cuts every way in first (ticks, messages, the frame's list), then takes the layers off and
// deletes them, then undoes the parent and child links. The base class comes last, while the steps
// before it still have a whole window to work with.
void CBaseWindow::OnDestroy()
{
    m_bTimerActive = false;
    m_bShown = false;
    DeleteFromTimer();
    DeleteFromWindowManager();
    if (CMdiFrameWindow* frame = GetFrameWindow())
        frame->removeWindow(this);
    // The layers leave the window's list before they are deleted below; otherwise the list would
    // hold pointers to freed layers.
    RemoveAllLayers(false);
    // The window owns its two value layers, its pop-up and its page. Each pointer is set to null
    // after the delete, so later tests for null stay valid.
    for (int slot = 1; slot >= 0; --slot) {
        if (m_apValueLayer[slot] != nullptr) {
            m_apValueLayer[slot]->Destroy(false);
            delete m_apValueLayer[slot];
            m_apValueLayer[slot] = nullptr;
        }
    }
    if (m_pMessageLayer != nullptr) {
        m_pMessageLayer->Destroy();
        delete m_pMessageLayer;
        m_pMessageLayer = nullptr;
    }
    if (m_pMainLayer != nullptr) {
        m_pMainLayer->Destroy(false);
        delete m_pMainLayer;
        m_pMainLayer = nullptr;
    }
    // Children still open outlive this window: they must not call it back.
    for (CBaseWindow* child : m_apChildWindow)
        child->m_sWindowParam.pParent = nullptr;
    m_apChildWindow.clear();
    // When the parent closed first, its own OnDestroy has already set this pointer to null and the
    // call is skipped. Otherwise the parent must drop this window from its list before the window
    // is deleted.
    if (m_sWindowParam.pParent != nullptr)
        m_sWindowParam.pParent->DeleteChildWindow(this);
    m_sWindowParam.pParent = nullptr;
    CHfcMdiChildWindow::OnDestroy();
}

void CBaseWindow::OnActivated()
{
    // 1. Keys go to the page.
    if (CHfcKey::sm_pInstance != nullptr) {
        // Released even when there is no page, so that keys do not keep going to a layer of the
        // window that was in front before.
        CHfcKey::sm_pInstance->ReleaseFocus();
        if (m_pMainLayer != nullptr)
            CHfcKey::sm_pInstance->SetFocus(m_pMainLayer, GetPlatWindow());
    }
    // 2, 3. The menus of this kind of window.
    if (CCustomMenu* menu = g_sGlobal.pMenu) {
        menu->CheckItem(PlatFourCC("ShVL"), kShowValueLayerItem, g_sGlobal.bShowValueLayer);
        // A library window on a page other than the program list or the global page leaves the
        // menu state as it was.
        switch (m_sWindowId.kind) {
        case kWindowKindLibrary:
            if (m_iCurrentPage == kPageProgramList)
                menu->SetMenuStatus(kMenuLibraryPrograms);
            else if (m_iCurrentPage == kPageGlobal)
                menu->SetMenuStatus(kMenuLibraryGlobal);
            break;
        case kWindowKindMidiMonitor:
        case kWindowKindStatusLog:
        case kWindowKindVersion: menu->SetMenuStatus(kMenuToolWindow); break;
        default: menu->SetMenuStatus(kMenuEditing); break;
        }
    }
    CMidiManager* midi = g_sGlobal.pMidiManager;
    if (midi == nullptr)
        return;
    // 4. The instrument's mode (it sends nothing).
    int mode = GetWindowX5520Mode();
    // A mode of -1 is not passed on. For a library window, mode 5 is passed as 0 on the program
    // list, not at all on the global page, and as 5 on any other page.
    if (mode != -1 && !(mode == kModeLibrary && m_iCurrentPage == kPageGlobal)) {
        if (mode == kModeLibrary && m_iCurrentPage == kPageProgramList)
            mode = 0;
        midi->SendModeChange(mode);
    }
    // 5. The program of an editing window goes to the instrument, unless it
    // is there already.
    if (m_pMainLayer == nullptr || m_pMainLayer->GetProgram() == nullptr)
        return;
    // Both the window number and the program index must match. A second window showing the same
    // program therefore sends it again when it comes to the front, as does the same window after
    // moving to another program.
    const tagCurrentProgramInfo& current = g_sGlobal.sCurrent;
    if (current.bSet != 0 && current.iWindowNumber == m_sWindowId.windowNumber &&
        current.iProgramIndex == m_iProgramIndex)
        return;
    // Describes where the program comes from, in the same form as the record compared above: the
    // set mark, window number, program index and the page's bank list.
    tagCurrentProgramInfo info{1, m_sWindowId.windowNumber, m_iProgramIndex, m_pMainLayer->GetBankList()};
    midi->SendProgramToCurrent(info, m_pMainLayer->GetProgram(), false);
}

void CBaseWindow::OnDeactivated()
{
    if (CHfcKey::sm_pInstance != nullptr)
        CHfcKey::sm_pInstance->ReleaseFocus();
    // Key focus and mouse capture are shared by the whole application. A capture left in place
    // would keep mouse events going to a control of a window no longer in front. The page is told
    // last, when both are gone.
    if (CHfcMouse::sm_pInstance != nullptr && CHfcMouse::sm_pInstance->GetCapture() != nullptr)
        CHfcMouse::sm_pInstance->ReleaseCapture();
    if (m_pMainLayer != nullptr)
        m_pMainLayer->OnDeactivate();
}

void CBaseWindow::OnMoved(int, int)
{
    // The arguments are not used; the position is read from the window itself. With an offset of
    // 22, a reported top of 162 is stored as 140, which Create could take again as y.
    tagHfcRect bounds{0, 0, 0, 0};
    GetWindowRect(&bounds);
    m_iX = bounds.left;
    m_iY = bounds.top - m_iTopOffset;
}

bool CBaseWindow::OnClose()
{
    // From here the tick and idle passes are dropped.
    m_bOpen = false;
    return true;
}

void CBaseWindow::AddChildWindow(CBaseWindow* child)
{
    if (child == nullptr)
        return;
    // The list does not own the children and does not look for duplicates: a child added twice
    // would need two calls of DeleteChildWindow.
    m_apChildWindow.push_back(child);
}

void CBaseWindow::DeleteChildWindow(CBaseWindow* child)
{
    auto it = std::find(m_apChildWindow.begin(), m_apChildWindow.end(), child);
    // An unknown child is ignored. Removing one moves the later children down by one index, so a
    // loop over GetChildWindow that closes children must allow for that.
    if (it != m_apChildWindow.end())
        m_apChildWindow.erase(it);
    if (m_apChildWindow.empty())
        m_apChildWindow.shrink_to_fit();
}

CBaseWindow* CBaseWindow::GetChildWindow(int index) const
{
    return index >= 0 && index < GetChildWindowCount() ? m_apChildWindow[static_cast<size_t>(index)] : nullptr;
}

bool CBaseWindow::RegistToWindowManager()
{
    CWindowManager* registry = g_sGlobal.pWindowManager;
    if (registry == nullptr || m_pRegistry != nullptr)
        return false;
    // May be null for a window without a parent. The id is handed over as it is now, so
    // SetWindowId has to come before this call.
    CWindowManagerListener* parent = m_sWindowParam.pParent;
    if (!registry->AddWindow(parent, this, m_sWindowId))
        return false;
    // Kept only after a successful entry, so DeleteFromWindowManager never removes an entry that
    // was not made. It also makes a second call return false.
    m_pRegistry = registry;
    return true;
}

void CBaseWindow::DeleteFromWindowManager()
{
    // The registry is gone already when the application took it down first.
    if (m_pRegistry != nullptr && m_pRegistry == g_sGlobal.pWindowManager)
        m_pRegistry->DeleteWindow(this);
    m_pRegistry = nullptr;
}

void CBaseWindow::DeleteFromTimer()
{
    // The remembered pointer is used only while it is still the application's timer; after a
    // shutdown that replaced or cleared the timer it is just forgotten.
    if (m_pTickTimer != nullptr && m_pTickTimer == g_sGlobal.pTimer)
        m_pTickTimer->DeleteListener(this);
    m_pTickTimer = nullptr;
}

bool CBaseWindow::WaitInitializing(uint32_t timeoutMs)
{
    const uint32_t start = HfcGetSystemTimeMs();
    while (!m_bInitialized) {
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 it gives 32. With a timeout of 0, a window not yet initialised fails at once.
        if (HfcGetSystemTimeMs() - start >= timeoutMs) {
            char title[256] = {};
            GetTitle(title, sizeof(title));
            LogPrintf("The window \"%s\" did not finish opening.", title);
            return false;
        }
        // Events must be handled while waiting, or whatever finishes the opening through them
        // could not run. Handlers can therefore run inside this call, and callers must expect
        // state to change across it.
        ProcessMessage();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void CBaseWindow::ShowValueLayer(bool redraw)
{
    for (CValueDisplayLayer* layer : m_apValueLayer) {
        // Layers already in the wanted state are left alone, which avoids needless redraws.
        if (layer == nullptr || layer->IsVisible() == g_sGlobal.bShowValueLayer)
            continue;
        if (g_sGlobal.bShowValueLayer)
            layer->Show(redraw);
        else
            layer->Hide(redraw);
    }
}

void CBaseWindow::GetWindowPosition(int* x, int* y)
{
    if (x != nullptr)
        *x = m_iX;
    if (y != nullptr)
        *y = m_iY;
}

void CBaseWindow::OnReceiveChangeTargetProgram(int program)
{
    // Only program-editing windows (edit type 2) follow the move.
    if (GetEditType() != 2)
        return;
    // The index and the id change together. OnActivated compares this index with the program last
    // sent, so a new value makes the next activation send the program again.
    m_iProgramIndex = program;
    m_sWindowId.program = program;
}

bool CBaseWindow::SetTitleUnicode(const juce::String& title)
{
    // The UTF-8 text belongs to the string passed in and is valid for the length of the call.
    return GetPlatWindow() != nullptr && SetTitle(title.toRawUTF8());
}

juce::String CBaseWindow::GetTitleUnicode()
{
    char title[256] = {};
    // Without a platform window, or when the title cannot be read, the result is an empty string.
    if (GetPlatWindow() == nullptr || !GetTitle(title, sizeof(title)))
        return {};
    return HfcStringFromUtf8(title);
}

CValueDisplayLayer* CBaseWindow::GetValueLayer(int slot) const
{
    return slot == 0 || slot == 1 ? m_apValueLayer[slot] : nullptr;
}

void CBaseWindow::SetValueLayer(int slot, CValueDisplayLayer* layer)
{
    // OnDestroy deletes what the slots hold, so a layer set here passes to the window. A layer
    // already in the slot is not deleted by this call, and another slot number is ignored.
    if (slot == 0 || slot == 1)
        m_apValueLayer[slot] = layer;
}

void CBaseWindow::CreateMessageWindow(tagMessageWindowParam* param)
{
    // One pop-up at a time: a second request keeps the first and its parameters. With tips
    // switched off none is made.
    if (!g_sGlobal.bShowTipsLayer || m_pMessageLayer != nullptr)
        return;
    tagHfcRect client{0, 0, 0, 0};
    GetClientRect(&client);
    auto* layer = new CMessageWindowLayer;
    if (!layer->Create(this, client.right, client.bottom, param)) {
        // A Create that failed part way may have put the layer on the window's list, so it is
        // taken off before the delete.
        RemoveLayer(layer, false);
        delete layer;
        return;
    }
    // On top of every layer there is, and shown (Create did both).
    m_pMessageLayer = layer;
}

void CBaseWindow::DeleteMessageWindow()
{
    if (m_pMessageLayer == nullptr)
        return;
    // Off the window's list first, so that the window cannot draw or call a deleted layer. The
    // null pointer at the end lets CreateMessageWindow make a new one.
    RemoveLayer(m_pMessageLayer, false);
    m_pMessageLayer->Destroy();
    delete m_pMessageLayer;
    m_pMessageLayer = nullptr;
}

// The pop-up's operation of the same name, nothing without one.
#define BASE_WINDOW_TO_POPUP(Signature, Call) \
    void CBaseWindow::Signature               \
    {                                         \
        if (m_pMessageLayer != nullptr)       \
            m_pMessageLayer->Call;            \
    }
// Callers need not know whether tips are switched on: CreateMessageWindow leaves the pointer null
// then, and these calls have no effect.
BASE_WINDOW_TO_POPUP(SetMessage(const char* line1, const char* line2), SetMessage(line1, line2))
BASE_WINDOW_TO_POPUP(ShowMessage(), ShowMessage())
BASE_WINDOW_TO_POPUP(HideMessage(), HideMessage())
BASE_WINDOW_TO_POPUP(SetWindowControl(CHfcControl* control), SetWindowControl(control))
BASE_WINDOW_TO_POPUP(SetWindowPosition(int x, int y, int width, int height), SetWindowPosition(x, y, width, height))
BASE_WINDOW_TO_POPUP(SetModePosition(int mode), SetModePosition(mode))
BASE_WINDOW_TO_POPUP(SetModeWidth(int mode), SetModeWidth(mode))
BASE_WINDOW_TO_POPUP(SetTimeOut(int timeOut), SetTimeOut(timeOut))
#undef BASE_WINDOW_TO_POPUP
