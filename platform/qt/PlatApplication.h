// Application-level event handlers, commands and quit requests.
// Qt-free header.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/qt/PlatWindow.h"

// A handler of application-level events: window events that no window
// handler took, and events that belong to no window (commands). The most
// recently installed handler sees an event first; a handler that returns
// kPlatEventNotHandled passes it on.
struct PlatAppHandler;
using PlatAppHandlerRef = PlatAppHandler*;
using PlatAppHandlerProc = std::function<int32_t(PlatEvent&)>;
PlatAppHandlerRef PlatInstallApplicationHandler(const std::vector<std::pair<uint32_t, uint32_t>>& kinds,
                                                PlatAppHandlerProc proc);
void PlatRemoveApplicationHandler(PlatAppHandlerRef handler);
int32_t PlatDispatchApplicationEvent(PlatEvent& event);

// A menu command (class 'cmds', kind 1). A 'quit' command that nobody
// handles becomes a quit request: quitting needs no handler of its own.
int32_t PlatSendCommand(uint32_t commandId);

// The quit request: the Quit command and the termination signals (below)
// all arrive here.
// The last handler set wins; without one a request ends the event loop.
using PlatQuitHandler = std::function<int32_t()>;
void PlatSetQuitHandler(PlatQuitHandler handler);
int32_t PlatRequestQuit();

// SIGTERM, SIGINT and SIGHUP (the terminal that started the program
// closed) become quit requests on the main thread, through a self-pipe
// watched by the loop. Once the main thread has handled one (the program
// quit, refused the quit, or the user cancelled it) it is done with: the
// next one is a quit request of its own. A SIGTERM or SIGINT that arrives
// while the previous one still waits for the main thread (a busy
// program), or while the quit it asked for is under way (its questions
// up), ends the process at once, as the signal's default does, writing
// nothing (no settings, no library). A SIGHUP then is let be: a closed
// terminal hangs up its foreground job twice (its shell, then the
// kernel). SIGHUP and SIGINT stay ignored when the program was started
// with them ignored (nohup; a script's background job). Call after
// PlatEventLoopInitialise; installing again starts afresh.
bool PlatInstallTerminationSignals();
void PlatRemoveTerminationSignals();
// The event loop has ended and the program ends in order (its settings
// being written): a signal now asks for nothing more and the first is let
// be; a SIGTERM or SIGINT after it ends the process at once (an end that
// is stuck). Main thread.
void PlatTerminationSignalsEnding();
