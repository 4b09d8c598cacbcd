#pragma once
// The editor's frame window: the parent of every document window. It keeps
// the list of library windows and of every editor window in existence,
// remembers the main-window rectangle for the settings, asks every library
// window whether to save before the program quits, closes the tool windows
// at quit without forgetting that they were open, and passes activation to
// the editor window in front.
//
// On Linux the frame has no window of its own (there is no global menu bar
// to carry): every document window shows the main menu bar, and the program
// quits when its last window closes, as it does when Quit is chosen. The
// application's quit is one path for both:
//   CloseAllWindow()  every library window asked in turn; false: Cancel;
//   Destroy()         the tool windows closed keeping their settings, the
//                     event loop ended.
// The last window closing posts the application's quit request
// (OnLastWindowClosed), which runs that same path.
//
// One frame exists, made by the application at start-up and kept in
// g_sGlobal.pFrameWindow; windows list themselves with it when constructed
// and leave when destroyed (or deleted).
//
// Threads: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/hfc/CHfcMdiFrameWindow.h"

class CBaseWindow;

class CMdiFrameWindow : public CHfcMdiFrameWindow {
public:
    CMdiFrameWindow();
    ~CMdiFrameWindow() override;

    // Stores the rectangle and hands it to the application's settings.
    bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                CHfcMenuBar* menuBar) override;
    using CHfcMdiFrameWindow::Create;
    // Stores the size and hands the rectangle to the settings.
    void OnSizeChanged(int width, int height) override;
    void OnMoved(int, int) override {}

    // The library windows, in the order they opened. A library window is a
    // CBaseWindow whose CheckSaveChanges asks to save.
    void AddLibraryWindow(CBaseWindow* window);
    // Removes the first equal entry; the others stay, in order.
    void DeleteLibraryWindow(CBaseWindow* window);
    // Null outside 0 .. count - 1.
    CBaseWindow* GetLibraryWindow(int index) const;
    int GetLibraryWindowCount() const { return static_cast<int>(m_apLibraryWindow.size()); }

    // Every editor window in existence (null ignored; first equal entry
    // removed, from the library windows too).
    void addWindow(CBaseWindow* window);
    void removeWindow(CBaseWindow* window);
    int GetWindowCount() const { return static_cast<int>(m_apWindow.size()); }
    CBaseWindow* GetWindow(int index) const;
    // A window was shown: from now on the last one closing quits.
    void OnWindowShown(CBaseWindow* window);

    // Asks each library window in order whether it may close (save,
    // discard or cancel); the first Cancel (or a save that did not happen)
    // stops and gives false, that window in *kept when asked for.
    bool CloseAllWindow(CBaseWindow** kept = nullptr);
    // CloseAllWindow; then the tool windows are closed keeping their
    // settings; false when a library answered Cancel.
    bool OnClose() override;
    // The end of the frame at quit: the tool windows closed keeping their
    // settings, then the application's event loop ends.
    bool Destroy() override;
    // The active editor window hears the frame's activation; the editing
    // windows hear its deactivation.
    void OnActivated() override;
    void OnDeactivated() override;
    int Win32GetWindowMenuPosition() const { return 3; }

    void GetMainWindowRect(int* x, int* y, int* width, int* height) const;
    bool IsQuitting() const { return m_bQuitting; }

protected:
    // No window is left: the application's quit request, which asks and
    // ends as Quit does. Posted, so that a window closed and another opened
    // in one event (a file that failed to load) does not quit. Not while
    // files handed over wait to open: they open instead, and it quits only
    // when none of them opened a window, or they are still held back when
    // the wait for them is over (CHfcAppBase::kHandOverWaitMs): nobody can
    // reach an editor without a window.
    virtual void OnLastWindowClosed();

private:
    void HandRectToSettings();
    void ScheduleLastWindowCheck();
    void CloseToolWindows();

    int m_iX = 0;
    int m_iY = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<CBaseWindow*> m_apLibraryWindow;
    std::vector<CBaseWindow*> m_apWindow;
    bool m_bWindowShown = false;
    bool m_bQuitting = false;
    bool m_bCheckPosted = false;
    // The wait of a last window closed while handed-over files waited
    // (0: none).
    uint64_t m_iLastWindowWait = 0;
    // Posted checks find out whether the frame still exists.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
