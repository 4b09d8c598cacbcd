// The MIDI monitor window: opening, the echo from the MIDI manager, the
// saved position and show flag.
#include "shell/CMidiMonitorWindow.h"

#include "shell/AppGlobal.h"
#include "shell/CAppMidiHost.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CMidiMonitorLayer.h"
#include "shell/CSemaphoreLock.h"
#include "shell/ShellUtility.h"
#include "shell/ToolWindowLayout.h"

namespace {

// The host calls this with "MidiMonitorSemaphore" held and the window open.
void EchoToMonitor(CMidiMonitorWindow* window, bool sent, int32_t length, const uint8_t* bytes)
{
    // A sent message goes to the OUT line, a received one to the IN line; the semaphore the host
    // already holds covers the write to the page's pending text.
    if (sent)
        window->SetMidiOutMessage(length, bytes);
    else
        window->SetMidiInMessage(length, bytes);
}

}  // namespace

CMidiMonitorWindow::CMidiMonitorWindow() : CToolWindow(&g_sGlobal.sMidiMonitorWindow)
{
    // The procedure gets its window as an argument and keeps nothing itself, so a later monitor
    // merely installs the same function again.
    CAppMidiHost::SetMonitorEchoProc(&EchoToMonitor);
}

CMidiMonitorWindow::~CMidiMonitorWindow() = default;

void CMidiMonitorWindow::CalcOpenPosition(const tagHfcRect& client, int savedX, int savedY, int* x, int* y)
{
    CalcToolWindowPosition(client, kMidiMonitorWidth, kDefaultY, savedX, savedY, x, y);
}

CMidiMonitorWindow* CMidiMonitorWindow::Open(CMdiFrameWindow* frame)
{
    // With a monitor already open the call ends here, before the saved setting is used or the
    // semaphore is taken.
    if (CMidiMonitorWindow* open = BringToFront(g_sGlobal.pMidiMonitorWindow))
        return open;
    tagToolWindowSetting& setting = g_sGlobal.sMidiMonitorWindow;
    // This has to come before OpenNew, which takes iX and iY from the same setting.
    PlaceFromSetting(setting, kMidiMonitorWidth, kDefaultY);
    // The MIDI thread sees the window only once it is whole.
    const CSemaphoreLock lock(g_sGlobal.pMidiMonitorSemaphore);
    return OpenNew(g_sGlobal.pMidiMonitorWindow, frame, "MIDI Monitor", setting.iX, setting.iY);
}

bool CMidiMonitorWindow::Create(const char* title, int x, int y, const tagWindowParam& param)
{
    return CreateTool(title, x, y, param, kWindowKindMidiMonitor, kMidiMonitorWidth, kMidiMonitorHeight,
                      kDocumentAttributes, true);
}

bool CMidiMonitorWindow::OnCreate()
{
    if (!CBaseWindow::OnCreate())
        return false;
    auto* page = new CMidiMonitorLayer;
    if (!page->Create(0, 0, kMidiMonitorWidth, kMidiMonitorHeight, this)) {
        // The page becomes the main layer only further down, so a page that could not be created
        // is taken down and deleted here, and the window's creation fails with it.
        page->Destroy(false);
        delete page;
        return false;
    }
    SetMainLayer(page);
    page->Show(false);
    return true;
}

void CMidiMonitorWindow::OnDestroy()
{
    LeaveTool();
    {
        // A message arriving now must not reach the page being destroyed.
        const CSemaphoreLock lock(g_sGlobal.pMidiMonitorSemaphore);
        // The global is cleared only if it names this window, so another monitor registered there
        // stays reachable.
        if (g_sGlobal.pMidiMonitorWindow == this)
            g_sGlobal.pMidiMonitorWindow = nullptr;
    }
    // The inner block has released the semaphore by now, and the cleared pointer keeps this window
    // from being found through the global during the teardown.
    CBaseWindow::OnDestroy();
}

void CMidiMonitorWindow::SetWindowTitle()
{
    SetTitle("MIDI Monitor");
}

CMidiMonitorLayer* CMidiMonitorWindow::GetMonitorLayer() const
{
    // The cast is unchecked and relies on OnCreate installing a CMidiMonitorLayer as the main
    // layer. Callers test the result for null.
    return static_cast<CMidiMonitorLayer*>(GetMainLayer());
}

void CMidiMonitorWindow::SetMidiInMessage(int length, const unsigned char* bytes)
{
    // Without a page the message is simply dropped.
    if (CMidiMonitorLayer* page = GetMonitorLayer())
        page->SetMidiInMessage(length, bytes);
}

void CMidiMonitorWindow::SetMidiOutMessage(int length, const unsigned char* bytes)
{
    if (CMidiMonitorLayer* page = GetMonitorLayer())
        page->SetMidiOutMessage(length, bytes);
}

void CMidiMonitorWindow::ClearMidiInMessage()
{
    if (CMidiMonitorLayer* page = GetMonitorLayer())
        page->ClearMidiInMessage();
}

void CMidiMonitorWindow::ClearMidiOutMessage()
{
    if (CMidiMonitorLayer* page = GetMonitorLayer())
        page->ClearMidiOutMessage();
}
