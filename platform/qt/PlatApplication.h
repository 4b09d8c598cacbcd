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

// The quit request: the Quit command, SIGTERM and SIGINT all arrive here.
// The last handler set wins; without one a request ends the event loop.
using PlatQuitHandler = std::function<int32_t()>;
void PlatSetQuitHandler(PlatQuitHandler handler);
int32_t PlatRequestQuit();

// SIGTERM and SIGINT become quit requests on the main thread (through a
// self-pipe watched by the loop), the first of them only (until its quit
// is cancelled, below): any later one ends the process at once, as the
// signal's default does, writing nothing (no settings, no library). That
// is the way out of a program whose main thread is busy and never sees
// the request, or whose quit waits on a question. Call after
// PlatEventLoopInitialise; installing again counts afresh.
bool PlatInstallTerminationSignals();
void PlatRemoveTerminationSignals();
// The quit a signal asked for was put to the user, who cancelled it, and
// the program goes on: the next signal is a quit request again, with its
// questions, rather than the end of the process. Main thread.
void PlatTerminationSignalsAnswered();
