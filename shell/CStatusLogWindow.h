#pragma once
// The status log: a tool window (600 x 178, "Log", kind 19) that shows the
// newest lines of the status log and lights its LED for every new one. Its
// position goes to the settings whenever it moves; closing it turns its
// show flag off, while the frame closes it at quit without doing so.
//
// Open: makes the window, keeps it in g_sGlobal.pStatusLogWindow, shows and
// activates it; an open log is only brought to the front.
//
// Threads: main thread only.

#include <cstdint>

#include "shell/CToolWindow.h"

class CStatusLogLayer;

class CStatusLogWindow : public CToolWindow {
public:
    // The saved y of a log without a saved place.
    static constexpr int32_t kDefaultY = 0;

    CStatusLogWindow();

    // The status log, opened (placed by the saved position in the frame's
    // client area) or brought to the front; null when it could not be made.
    static CStatusLogWindow* Open(CMdiFrameWindow* frame);
    // x = right - 600 (saved -1) else the saved x limited to right - 600,
    // y = 0 (saved -1) else the saved y limited to bottom - 200, each then
    // at least 0.
    static void CalcOpenPosition(const tagHfcRect& client, int savedX, int savedY, int* x, int* y);

    // A new window number, the id {number, 0, 0, 0, 19, 0}, the window at
    // (x, y) with the main menu bar, the title, the registry, the show flag.
    bool Create(const char* title, int x, int y, const tagWindowParam& param);
    using CToolWindow::Create;

    bool OnCreate() override;
    void OnDestroy() override;
    void SetWindowTitle() override;

    CStatusLogLayer* GetLogLayer() const;
};
