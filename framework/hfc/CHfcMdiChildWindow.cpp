/*
 * Keeps the menu bar in step with the window. Each event handler runs the base window's handling
 * first, then switches bars, and returns the base's result.
 */
#include "framework/hfc/CHfcMdiChildWindow.h"

#include "framework/hfc/CHfcMdiFrameWindow.h"
#include "framework/hfc/CHfcMenuBar.h"

bool CHfcMdiChildWindow::Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                                CHfcMenuBar* menuBar, CHfcMdiFrameWindow* frame)
{
    m_pFrame = frame;
    const bool ok = CHfcWindow::Create(title, x, y, width, height, attributes, menuBar, frame,
                                       frame != nullptr ? frame->GetApp() : nullptr);
    // A failed creation leaves no pointer to the frame or its app behind.
    if (!ok) {
        m_pFrame = nullptr;
        m_pApp = nullptr;
    }
    return ok;
}

int32_t CHfcMdiChildWindow::OnMacActivated(PlatEvent& event)
{
    const int32_t r = CHfcWindow::OnMacActivated(event);
    // A child without a bar of its own leaves the current one showing.
    if (m_pMenuBar != nullptr)
        m_pMenuBar->SetMenuBar();
    return r;
}

int32_t CHfcMdiChildWindow::OnMacDeactivated(PlatEvent& event)
{
    const int32_t r = CHfcWindow::OnMacDeactivated(event);
    RestoreFrameMenuBarIfAlone();
    return r;
}

int32_t CHfcMdiChildWindow::OnMacClosed(PlatEvent& event)
{
    const int32_t r = CHfcWindow::OnMacClosed(event);
    RestoreFrameMenuBarIfAlone();
    return r;
}

// Another framework window in the list, active or not, keeps the frame's bar from coming back.
void CHfcMdiChildWindow::RestoreFrameMenuBarIfAlone()
{
    if (m_pFrame != nullptr && m_pFrame->GetActiveChildWindow() == nullptr)
        m_pFrame->RestoreMenuBar();
}
