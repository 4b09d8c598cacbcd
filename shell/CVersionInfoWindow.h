#pragma once
// The version window: the program's version over a picture (342 x 279,
// "Version", kind 21, close box only). The application opens it with the
// menu command 'Abou'; it is not in the window registry. Its page draws
// itself once, on its first tick. The window ignores its own deactivation.
//
// Threads: main thread only.

#include <cstdint>

#include "shell/CToolWindow.h"

// The version shown, and the publisher's line under it.
inline constexpr char kEditorVersion[] = "1.0.0.0";
inline constexpr char kPublisherNotice[] = "(C) VELNAR. Sound editor for the Tolvane 2.";

class CVersionInfoLayer : public CToolPageLayer {
public:
    CVersionInfoLayer();
    bool OnCreate() override;
    bool OnDestroy() override;
    // Holding "Semaphore": the first tick draws the background, the version
    // line and the publisher's line and copies the page; later ticks only
    // what changed (nothing).
    void OnTimer() override;
    // The version line as drawn: "Version 1.0.0.0".
    static void GetVersionText(char* text, int size);

protected:
    // The version line and the publisher's line.
    void DrawOverBackground() override;
};

class CVersionInfoWindow : public CToolWindow {
public:
    CVersionInfoWindow() = default;

    // The version window, opened centred on the window in front (whose
    // menu chose it), as the dialogs are, or in the frame's client area
    // when no window is shown; or brought to the front. Null when it could
    // not be made.
    static CVersionInfoWindow* Open(CMdiFrameWindow* frame);
    // Centred on `over` (the client area, or a window's place and size):
    // x = over's left + its width / 2 - 171 limited to the client's right -
    // 342, y = over's top + its height / 2 - 139 limited to the client's
    // bottom - 301, each then at least 0.
    static void CalcOpenPosition(const tagHfcRect& client, const tagHfcRect& over, int* x, int* y);

    bool Create(const char* title, int x, int y, const tagWindowParam& param);
    using CToolWindow::Create;
    bool OnCreate() override;
    void OnDestroy() override;
    void OnDeactivated() override {}
    void SetWindowTitle() override;
};
