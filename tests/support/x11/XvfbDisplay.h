// A virtual X display of a test's own: an Xvfb server on a display number
// it picks itself (so tests running at once never share one), a connection
// to it, synthetic pointer and key input through the XTest extension, the
// screen's pixels read back, the window the keys go to (and the program
// that shows it), and on request a window manager (openbox) of the
// display's own, with each window's frame as the server has it. The server
// and the window manager are always ended with the object, each with its
// process group, and with the test should that die first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestProcess.h"
#include "tests/support/TestProgram.h"

class CXvfbDisplay;

// Starts the display for a test that shows a program on it: empty when it
// runs, else why the test cannot run here (to skip it with).
std::string StartTestDisplay(CXvfbDisplay& display, int32_t width, int32_t height, int32_t timeoutMs);

// For a test that shows the editor itself on a display of its own: finds
// tl2editor beside the tests (into the string editor) and starts the
// display, or ends the test (or its SetUp) as TL2_TEST_PROGRAM does, or
// skipped where the display cannot run here.
#define TL2_START_EDITOR_DISPLAY(display, width, height, timeoutMs, editor)                \
    do {                                                                                   \
        TL2_TEST_PROGRAM(editor, "tl2editor");                                             \
        const std::string noDisplay = StartTestDisplay(display, width, height, timeoutMs); \
        if (!noDisplay.empty())                                                            \
            GTEST_SKIP() << noDisplay;                                                     \
    } while (false)

// Until done() holds (true), looked at every 40 ms, or ms have passed
// (false): what a display shows comes in its own time.
bool WaitUntil(int32_t ms, const std::function<bool()>& done);

// A window on the screen as the X server has it: its frame (the window
// manager's window around it; without a window manager the window itself)
// and the client window inside it, in screen coordinates, and its title.
struct tagScreenWindow {
    std::string sTitle;
    int32_t iPid = 0;  // of the program that shows it (_NET_WM_PID); 0: unknown
    int32_t iFrameX = 0, iFrameY = 0, iFrameWidth = 0, iFrameHeight = 0;
    int32_t iClientX = 0, iClientY = 0, iClientWidth = 0, iClientHeight = 0;
};

class CXvfbDisplay {
public:
    CXvfbDisplay() = default;
    ~CXvfbDisplay();
    CXvfbDisplay(const CXvfbDisplay&) = delete;
    CXvfbDisplay& operator=(const CXvfbDisplay&) = delete;

    // The server program, searched on PATH; empty when it is not installed.
    static std::string FindServer();

    // Starts the server with one screen of that size at 24 bits and
    // connects to it. False, with the reason and the server's output in
    // GetError(), when it cannot start or be reached within timeoutMs.
    bool Start(int32_t width, int32_t height, int32_t timeoutMs);
    // Closes the connection and ends the window manager and the server.
    void Stop();

    // The window manager, searched on PATH; empty when it is not installed.
    static std::string FindWindowManager();
    // Starts the window manager on this display and waits until it manages
    // the screen. Empty once it does, else why it cannot (to skip with).
    std::string StartWindowManager(int32_t timeoutMs);

    // ":N", for DISPLAY.
    const std::string& GetName() const { return m_sName; }
    const std::string& GetError() const { return m_sError; }
    bool HasXTest() const { return m_bXTest; }

    // Input as a person gives it, each sent and waited for by the server
    // before the call returns. Buttons: 1 left, 2 middle, 3 right. Keys by
    // their X name ("Shift_L"); false for a name the keyboard lacks.
    void MovePointer(int32_t x, int32_t y);
    void Button(int32_t button, bool press);
    bool Key(const char* keysymName, bool press);
    bool GetPointer(int32_t* x, int32_t* y);
    // Waits until no client holds the pointer grabbed (a drag loop ending
    // lets go of it a moment after it has returned); false after timeoutMs.
    // A press before then would go to the grabbing window.
    bool WaitForPointerFree(int32_t timeoutMs);

    // The screen's pixels of a rectangle as 0xRRGGBB words, row by row;
    // false when the rectangle does not lie on the screen.
    bool ReadScreen(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<uint32_t>* pixels);
    int32_t GetScreenWidth() const;
    int32_t GetScreenHeight() const;

    // The windows shown on the screen (mapped top-level windows that carry
    // a title, bottom to top).
    std::vector<tagScreenWindow> ListWindows();
    // The window the keys go to now (the client window at the top of the
    // input focus, or under the pointer where the focus follows it), and
    // into *pid the program that shows it; 0 (and 0) for none. A key sent
    // before the window a test means has it goes elsewhere.
    unsigned long GetKeyboardWindow(int32_t* pid = nullptr);

private:
    CTestProcess m_mServer;
    CTestProcess m_mWindowManager;
    // The window manager's home, of its own: it writes a log and sessions
    // there, never into the home of whoever runs the tests.
    std::string m_sWindowManagerHome;
    void* m_pDisplay = nullptr;  // Display*: Xlib stays out of the header
    std::string m_sName;
    std::string m_sError;
    bool m_bXTest = false;
};
