#pragma once
// The application's main event loop: the application object, posted callbacks
// from any thread, loop timers and idle timers, and event pumping.
// Qt-free on purpose: the framework includes this, never Qt itself.
//
// Threads: everything here runs on the main thread (the one that called
// PlatEventLoopInitialise) except PlatPostToMainThread, PlatEventLoopQuit and
// PlatIsMainThread, which any thread may call.

#include <cstdint>
#include <functional>
#include <string>

// Creates the application object (a widgets application) when none exists,
// turns quit-on-last-window-closed off, installs the input filter that drives
// the idle timers and the receiver of posted callbacks. Call it once on the
// main thread before anything else here; later calls only return true.
// argc/argv may be 0/null (the loop then sees just a program name).
// appName, when given, becomes the application name. False when it could not
// be set up (called off the thread that owns an existing application).
// A start with no screen to make the application object for ends here,
// with status 1, saying why (see PlatSetNoScreenOptions). Without argv,
// the program's name for Qt is appName, else the name the process was
// started by.
bool PlatEventLoopInitialise(int argc = 0, char** argv = nullptr, const char* appName = nullptr);

// The same over the process's own command line (PlatCommandLine.h): the
// arguments before any "--" are handed to Qt, which takes its own options
// from them ("-platform offscreen", "-display :1", "-style fusion"; their
// values name no file, see PlatGetCommandLineFiles). A "-platform" or
// "-display" with its value names a screen as QT_QPA_PLATFORM and DISPLAY
// do.
bool PlatEventLoopInitialiseFromCommandLine(const char* appName = nullptr);

// How a start with no screen says why: no display named at all (none of
// DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM), nobody answering at the
// display named, one that took the connection and has not answered in
// 15 s (the reason is given on a thread of its own then), or a window
// system that does not start. The process then ends with status 1 (Qt
// itself would abort with advice that does not apply). The words that are
// the program's come from it.
struct PlatNoScreenOptions {
    // What the reasons call the program ("no display to show the program
    // on").
    std::string sNoun = "program";
    // The variable of the environment through which the tests shorten the
    // 15 s (PlatShortenedMs); empty: none does.
    std::string sWaitVariable;
    // Gets the reason, in our words; without it the reason alone goes to
    // the standard error.
    std::function<void(const std::string& why)> fnSay;
};
// Main thread, before PlatEventLoopInitialise.
void PlatSetNoScreenOptions(PlatNoScreenOptions options);

// True once PlatEventLoopInitialise has succeeded (and until shut-down).
bool PlatEventLoopIsInitialised();

// Main thread, after the loop has returned: removes every timer, the input
// filter and the receiver of posted callbacks (callbacks still queued are
// discarded; later posts return false), and deletes the application object
// when PlatEventLoopInitialise created it.
void PlatEventLoopShutdown();

// Runs the loop until PlatEventLoopQuit; returns the quit code.
int PlatEventLoopRun();

// Ends the outermost running loop with the code. Any thread; off the main
// thread it is posted and takes effect on the main thread.
void PlatEventLoopQuit(int code = 0);

// True on the main thread (the thread that initialised the loop).
bool PlatIsMainThread();

// True while a loop runs inside the main loop: a modal dialog, a tracked
// popup menu or a drag. Main thread; false before the loop runs.
bool PlatEventLoopIsNested();

// Handles the events pending now, then returns: for long operations that must
// keep the interface alive. maxMs > 0 bounds the time spent. Safe to call from
// inside an event handler and from a nested modal loop.
void PlatProcessPendingEvents(int maxMs = 0);

// One posted event per call, delivered on the main thread in posting order.
// The context pointer travels whole. Returns false (nothing posted, fn not
// called) before initialisation or after shut-down.
using PlatPostedProc = void (*)(void* context);
bool PlatPostToMainThread(PlatPostedProc fn, void* context);
bool PlatPostToMainThread(std::function<void()> fn);

// Timers (main thread only). A handle stays valid until PlatRemoveTimer; a
// timer may remove itself (or any other) from inside its own callback, and a
// removed timer is never called again.
struct PlatTimer;
using PlatTimerRef = PlatTimer*;

// Loop timer: first fire after firstMs, then every intervalMs (0: fires once).
// Null when the loop is not initialised or called off the main thread.
PlatTimerRef PlatInstallLoopTimer(int32_t firstMs, int32_t intervalMs, std::function<void()> proc);

// Idle timer: fires only while the user is idle. After delayMs without mouse
// or key input it is called with Started, then with Idling every intervalMs
// (0: no Idling calls); input then calls it with Stopped (soon after, from the
// loop, not from inside the input event) and the delay begins again.
enum class PlatIdlePhase : int32_t { Started = 1, Idling = 2, Stopped = 3 };
PlatTimerRef PlatInstallIdleTimer(int32_t delayMs, int32_t intervalMs, std::function<void(PlatIdlePhase)> proc);

// Removes a timer of either kind; null is ignored.
void PlatRemoveTimer(PlatTimerRef timer);

// Notes user input as the application-wide input filter does: the idle
// timers stop and wait for their delay again. For code that knows of input
// the filter cannot see, and for tests.
void PlatNoteUserInput();

// Sends one synthetic key press and release through the application's event
// delivery, so that it passes the input filter like real input. For tests:
// defined in the test support library (tl2_platform_testing).
void PlatSimulateKeyInput();
