/*
 * Stands in for a main window without creating one: it keeps the title and menu bar, answers size
 * questions from the main display, and finds or raises child windows through the platform's window
 * list. Create must run before Show and Hide return true.
 */
#include "framework/hfc/CHfcMdiFrameWindow.h"

#include <cstring>

#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "platform/core/PlatDesktop.h"
#include "platform/qt/PlatEventLoop.h"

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
    // At most 255 bytes are kept, so a title of 300 loses its last 45; null gives an empty title.
    m_sTitle.assign(title != nullptr ? title : "", title != nullptr ? strnlen(title, 255) : 0);
    // No platform window: the bar becomes the application's current one.
    m_pMenuBar = menuBar;
    InstallMenuBar(menuBar);
    m_bCreated = true;
    return true;
}

bool CHfcMdiFrameWindow::ActivateChildWindow(CHfcMdiChildWindow* child)
{
    // A child whose platform window does not exist cannot be raised.
    if (child == nullptr || child->GetPlatWindow() == nullptr)
        return false;
    PlatSelectWindow(child->GetPlatWindow());
    return true;
}

bool CHfcMdiFrameWindow::Destroy()
{
    // Only asks the event loop to end; the frame's own state, IsCreated included, stays as it is.
    PlatEventLoopQuit(0);
    return true;
}

bool CHfcMdiFrameWindow::Show()
{
    return m_bCreated;
}

bool CHfcMdiFrameWindow::Hide()
{
    return m_bCreated;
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
    // Origin and size become edges: a 1920 by 1080 display at 0, 0 gives right 1920 and bottom
    // 1080.
    PlatGetMainDisplayBounds(&l, &t, &w, &h);
    *rect = tagHfcRect{l, t, l + w, t + h};
}

CHfcWindow* CHfcMdiFrameWindow::GetActiveChildWindow()
{
    // The first match is the frontmost. Platform windows with no framework window behind them are
    // passed over.
    for (PlatWindow* w : PlatGetWindowsFrontToBack()) {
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
