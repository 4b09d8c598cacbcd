#include "framework/hfc/CHfcMdiFrameWindow.h"

#include <cstring>

#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "platform/core/PlatDesktop.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"

namespace
{
constexpr int kFrameStripWidth = 480;
}

CHfcMdiFrameWindow::CHfcMdiFrameWindow() : m_bCreated(false) {}

CHfcMdiFrameWindow::~CHfcMdiFrameWindow() = default;

bool CHfcMdiFrameWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                                CHfcMenuBar* menuBar)
{
    (void)x;
    (void)y;
    (void)width;
    (void)height;
    (void)attributes;
    m_sTitle.assign(title != nullptr ? title : "", title != nullptr ? strnlen(title, 255) : 0);
    // The frame is a strip at the top of the screen, without a title bar
    // (the window manager would put one above the screen's edge). Quit
    // closes the application.
    if (m_pPlatWindow == nullptr)
    {
        m_pPlatWindow = PlatCreateWindow(this, 0, 22, kFrameStripWidth, 0,
                                         MacAttrToWindowAttributes(1) | kPlatWindowAttrNoTitleBar);
        if (m_pPlatWindow != nullptr)
            PlatSetWindowTitle(m_pPlatWindow, m_sTitle);
    }
    m_pMenuBar = menuBar;
    InstallMenuBar(menuBar);
    // The strip is its menu bar alone: its top edge is the screen's.
    if (m_pPlatWindow != nullptr)
        PlatMoveWindowContent(m_pPlatWindow, 0, PlatGetWindowMenuBarHeight(m_pPlatWindow));
    m_bCreated = true;
    return true;
}

bool CHfcMdiFrameWindow::ActivateChildWindow(CHfcMdiChildWindow* child)
{
    if (child == nullptr || child->GetPlatWindow() == nullptr)
        return false;
    PlatSelectWindow(child->GetPlatWindow());
    return true;
}

bool CHfcMdiFrameWindow::Destroy()
{
    PlatEventLoopQuit(0);
    return true;
}

bool CHfcMdiFrameWindow::Show()
{
    return m_pPlatWindow != nullptr && PlatShowWindow(m_pPlatWindow);
}

bool CHfcMdiFrameWindow::Hide()
{
    return m_pPlatWindow != nullptr && PlatHideWindow(m_pPlatWindow);
}

bool CHfcMdiFrameWindow::Resize(int, int, bool)
{
    return false;
}

void CHfcMdiFrameWindow::GetWindowRect(tagHfcRect* rect)
{
    GetClientRect(rect);
}

void CHfcMdiFrameWindow::GetClientRect(tagHfcRect* rect)
{
    if (rect == nullptr)
        return;
    int32_t l = 0, t = 0, w = 0, h = 0;
    PlatGetMainDisplayBounds(&l, &t, &w, &h);
    *rect = tagHfcRect{l, t, l + w, t + h};
}

int32_t CHfcMdiFrameWindow::OnMacClose(PlatEvent&)
{
    // Closing the frame is quitting; the application decides (and may refuse).
    PlatPostToMainThread([] { PlatRequestQuit(); });
    return 0;
}

int32_t CHfcMdiFrameWindow::OnMacDispose(PlatEvent&)
{
    // The frame lives for the whole run; its strip only goes with it.
    m_pPlatWindow = nullptr;
    return 0;
}

CHfcWindow* CHfcMdiFrameWindow::GetActiveChildWindow()
{
    for (PlatWindow* w : PlatGetWindowsFrontToBack())
    {
        CHfcWindow* win = FromPlatWindow(w);
        if (win != nullptr && win != this)
            return win;
    }
    return nullptr;
}

void CHfcMdiFrameWindow::RestoreMenuBar()
{
    if (m_pMenuBar != nullptr)
        m_pMenuBar->SetMenuBar();
}
