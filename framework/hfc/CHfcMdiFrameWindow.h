// The application's frame: it holds the main menu bar and the title, its
// window and client rectangles are the main display, and its Destroy ends the
// application's event loop. It has no platform window: every document window
// shows its own menu bar (Linux has no global one), and a strip of the
// frame's own would float over or under the desktop's panel.
#pragma once
#include <string>

#include "framework/hfc/CHfcWindow.h"

class CHfcMdiChildWindow;

class CHfcMdiFrameWindow : public CHfcWindow {
public:
    CHfcMdiFrameWindow();
    ~CHfcMdiFrameWindow() override;

    using CHfcWindow::Create;
    virtual bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar);
    virtual bool ActivateChildWindow(CHfcMdiChildWindow* child);

    bool Destroy() override;
    // Nothing to show or hide: true once created.
    bool Show() override;
    bool Hide() override;
    // The frame has no content of its own.
    bool Resize(int width, int height, bool unused) override;
    void GetWindowRect(tagHfcRect* rect) override;
    void GetClientRect(tagHfcRect* rect) override;

    CHfcWindow* GetActiveChildWindow();
    void SetApp(CHfcAppBase* app) { m_pApp = app; }
    // Installs the frame's menu bar again (no child window in front).
    void RestoreMenuBar();
    const char* GetFrameTitle() const { return m_sTitle.c_str(); }
    bool IsCreated() const { return m_bCreated; }

private:
    std::string m_sTitle;
    bool m_bCreated;
};
