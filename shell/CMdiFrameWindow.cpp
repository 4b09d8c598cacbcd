// The frame window: the lists of windows, the quit path and the
// main-window rectangle.
#include "shell/CMdiFrameWindow.h"

#include <algorithm>
#include <chrono>

#include "framework/hfc/CHfcAppBase.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "shell/AppGlobal.h"
#include "shell/CAppSettings.h"
#include "shell/CBaseWindow.h"
#include "shell/CSemaphoreLock.h"

namespace {

bool IsToolWindow(const CBaseWindow* window)
{
    const int32_t kind = window->GetWindowId().kind;
    return kind == kWindowKindMidiMonitor || kind == kWindowKindStatusLog || kind == kWindowKindVersion;
}

void EraseFirst(std::vector<CBaseWindow*>& list, CBaseWindow* window)
{
    auto it = std::find(list.begin(), list.end(), window);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

CMdiFrameWindow::CMdiFrameWindow() = default;

CMdiFrameWindow::~CMdiFrameWindow()
{
    *m_pAlive = false;
    // Windows left over would otherwise reach a frame that is gone.
    if (g_sGlobal.pFrameWindow == this)
        g_sGlobal.pFrameWindow = nullptr;
}

bool CMdiFrameWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                             CHfcMenuBar* menuBar)
{
    m_iX = x;
    m_iY = y;
    m_iWidth = width;
    m_iHeight = height;
    HandRectToSettings();
    if (!CHfcMdiFrameWindow::Create(title, x, y, width, height, attributes, menuBar))
        return false;
    Resize(width, height, false);
    return true;
}

void CMdiFrameWindow::OnSizeChanged(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
    HandRectToSettings();
}

void CMdiFrameWindow::HandRectToSettings()
{
    // The application object keeps the settings (CAppSettings is one of its
    // bases); any other application has none to keep.
    if (auto* settings = dynamic_cast<CAppSettings*>(GetApp()))
        settings->SetWindowRect(m_iX, m_iY, m_iWidth, m_iHeight);
}

void CMdiFrameWindow::GetMainWindowRect(int* x, int* y, int* width, int* height) const
{
    if (x != nullptr)
        *x = m_iX;
    if (y != nullptr)
        *y = m_iY;
    if (width != nullptr)
        *width = m_iWidth;
    if (height != nullptr)
        *height = m_iHeight;
}

void CMdiFrameWindow::AddLibraryWindow(CBaseWindow* window)
{
    if (window != nullptr)
        m_apLibraryWindow.push_back(window);
}

void CMdiFrameWindow::DeleteLibraryWindow(CBaseWindow* window)
{
    EraseFirst(m_apLibraryWindow, window);
}

CBaseWindow* CMdiFrameWindow::GetLibraryWindow(int index) const
{
    return index >= 0 && index < GetLibraryWindowCount() ? m_apLibraryWindow[static_cast<size_t>(index)] : nullptr;
}

void CMdiFrameWindow::addWindow(CBaseWindow* window)
{
    if (window != nullptr)
        m_apWindow.push_back(window);
}

void CMdiFrameWindow::removeWindow(CBaseWindow* window)
{
    const size_t before = m_apWindow.size();
    EraseFirst(m_apWindow, window);
    // A window that is gone cannot be asked to save at quit.
    EraseFirst(m_apLibraryWindow, window);
    if (m_apWindow.size() != before && m_apWindow.empty())
        ScheduleLastWindowCheck();
}

CBaseWindow* CMdiFrameWindow::GetWindow(int index) const
{
    return index >= 0 && index < GetWindowCount() ? m_apWindow[static_cast<size_t>(index)] : nullptr;
}

void CMdiFrameWindow::OnWindowShown(CBaseWindow*)
{
    m_bWindowShown = true;
}

void CMdiFrameWindow::ScheduleLastWindowCheck()
{
    // Before any window was shown (a first file that failed to open) and
    // while quitting, no window left is no reason to quit.
    if (!m_bWindowShown || m_bQuitting || m_bCheckPosted)
        return;
    m_bCheckPosted = true;
    std::weak_ptr<bool> alive = m_pAlive;
    const bool posted = PlatPostToMainThread([this, alive] {
        const std::shared_ptr<bool> frame = alive.lock();
        if (!frame || !*frame)
            return;
        m_bCheckPosted = false;
        if (m_apWindow.empty() && !m_bQuitting)
            OnLastWindowClosed();
    });
    if (!posted) {
        m_bCheckPosted = false;
        OnLastWindowClosed();
    }
}

void CMdiFrameWindow::OnLastWindowClosed()
{
    // Files a later start handed over while this window asked its question
    // open instead of the quit: that start was told they would. Once they
    // have opened, a window of theirs keeps the editor; should none open
    // (they came to nothing, or are still held back when the wait is over:
    // nobody could reach an editor without a window), it quits.
    CHfcAppBase* app = GetApp();
    if (app != nullptr && app->HasHandOversPending()) {
        if (m_iLastWindowWait == 0) {
            const std::weak_ptr<bool> alive = m_pAlive;
            m_iLastWindowWait = app->WaitForHandOvers(std::chrono::steady_clock::now() +
                                                          std::chrono::milliseconds(CHfcAppBase::GetHandOverWaitMs()),
                                                      [this, alive](bool) {
                                                          const std::shared_ptr<bool> frame = alive.lock();
                                                          if (!frame || !*frame)
                                                              return;
                                                          m_iLastWindowWait = 0;
                                                          if (m_apWindow.empty() && !m_bQuitting)
                                                              PlatRequestQuit();
                                                      });
        }
        return;
    }
    PlatRequestQuit();
}

bool CMdiFrameWindow::CloseAllWindow(CBaseWindow** kept)
{
    // A copy: a library window may open or close windows while it asks.
    const std::vector<CBaseWindow*> libraries = m_apLibraryWindow;
    for (CBaseWindow* library : libraries) {
        if (std::find(m_apLibraryWindow.begin(), m_apLibraryWindow.end(), library) == m_apLibraryWindow.end())
            continue;
        if (!library->CheckSaveChanges()) {
            if (kept != nullptr)
                *kept = library;
            return false;
        }
    }
    return true;
}

bool CMdiFrameWindow::OnClose()
{
    if (!CloseAllWindow())
        return false;
    CloseToolWindows();
    return true;
}

void CMdiFrameWindow::CloseToolWindows()
{
    m_bQuitting = true;
    // Closing a tool window turns its show flag off; at quit it must open
    // again at the next start, where it was.
    const tagToolWindowSetting monitor = g_sGlobal.sMidiMonitorWindow;
    const tagToolWindowSetting log = g_sGlobal.sStatusLogWindow;
    std::vector<CBaseWindow*> tools;
    for (CBaseWindow* window : m_apWindow)
        if (IsToolWindow(window))
            tools.push_back(window);
    for (CBaseWindow* window : tools)
        if (std::find(m_apWindow.begin(), m_apWindow.end(), window) != m_apWindow.end())
            window->CHfcWindow::Destroy();
    {
        // The MIDI thread reads this pointer under the monitor's semaphore.
        const CSemaphoreLock lock(g_sGlobal.pMidiMonitorSemaphore);
        g_sGlobal.pMidiMonitorWindow = nullptr;
    }
    g_sGlobal.pStatusLogWindow = nullptr;
    g_sGlobal.pVersionInfoWindow = nullptr;
    g_sGlobal.sMidiMonitorWindow = monitor;
    g_sGlobal.sStatusLogWindow = log;
}

bool CMdiFrameWindow::Destroy()
{
    CloseToolWindows();
    return CHfcMdiFrameWindow::Destroy();
}

void CMdiFrameWindow::OnActivated()
{
    if (auto* active = dynamic_cast<CBaseWindow*>(GetActiveChildWindow()))
        active->OnActivated();
}

void CMdiFrameWindow::OnDeactivated()
{
    for (CBaseWindow* window : std::vector<CBaseWindow*>(m_apWindow))
        if (window->GetEditType() == 2)
            window->OnDeactivated();
}
