#pragma once
// The MIDI monitor: a tool window (600 x 178, "MIDI Monitor", kind 15)
// showing, as hexadecimal bytes, the last message the editor sent to the
// instrument and the last System Exclusive message it received. The MIDI
// manager hands it every message through the host's echo (set once here);
// the page redraws the two lines on the 60 ms tick. Its position goes to
// the settings whenever it moves; closing it turns its show flag off, while
// the frame closes it at quit without doing so.
//
// Open: constructs and creates the window under "MidiMonitorSemaphore" (the
// MIDI thread never sees a half-made window), keeps it in
// g_sGlobal.pMidiMonitorWindow, shows and activates it; an open monitor is
// only brought to the front.
//
// Threads: main thread, but for the Set and Clear operations, which the
// MIDI input thread calls with "MidiMonitorSemaphore" held.

#include <cstdint>

#include "shell/CToolWindow.h"

class CMidiMonitorLayer;

class CMidiMonitorWindow : public CToolWindow {
public:
    // The saved y of a monitor without a saved place.
    static constexpr int32_t kDefaultY = 200;

    CMidiMonitorWindow();
    ~CMidiMonitorWindow() override;

    // The monitor, opened (placed by the saved position in the frame's
    // client area) or brought to the front; null when it could not be made.
    static CMidiMonitorWindow* Open(CMdiFrameWindow* frame);
    // Where Open places it: x = right - 600 (saved -1) else the saved x
    // limited to right - 600, y = 200 (saved -1) else the saved y limited
    // to bottom - 200, each then at least 0.
    static void CalcOpenPosition(const tagHfcRect& client, int savedX, int savedY, int* x, int* y);

    // A new window number, the id {number, 0, 0, 0, 15, 0}, the window at
    // (x, y) with the main menu bar, the title, the registry, the show flag.
    bool Create(const char* title, int x, int y, const tagWindowParam& param);
    using CToolWindow::Create;

    bool OnCreate() override;
    void OnDestroy() override;
    void SetWindowTitle() override;

    // The pending lines of the page (caller holds "MidiMonitorSemaphore").
    void SetMidiInMessage(int length, const unsigned char* bytes);
    void SetMidiOutMessage(int length, const unsigned char* bytes);
    void ClearMidiInMessage();
    void ClearMidiOutMessage();

    CMidiMonitorLayer* GetMonitorLayer() const;
};
