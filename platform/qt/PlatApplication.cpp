#include "platform/qt/PlatApplication.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "platform/qt/PlatEventLoop.h"

struct PlatAppHandler {
    std::vector<std::pair<uint32_t, uint32_t>> kinds;
    PlatAppHandlerProc proc;
};

namespace {
std::vector<PlatAppHandler*> s_handlers;  // newest last
PlatQuitHandler s_quit;

int s_pipe[2] = {-1, -1};
QSocketNotifier* s_notifier = nullptr;
struct sigaction s_oldTerm;
struct sigaction s_oldInt;
// SIGTERM and SIGINT received since they were installed.
std::atomic<int> s_signals{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted inside a signal handler");

void OnSignal(int signal)
{
    // Only async-signal-safe work here.
    if (s_signals.fetch_add(1) > 0) {
        // The first is still waiting for a busy main thread, or its quit
        // is stuck: this one ends the process as the signal's default
        // does, writing nothing. It is delivered once the handler returns.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const char byte = 1;
    ssize_t ignored = ::write(s_pipe[1], &byte, 1);
    (void)ignored;
}
}  // namespace

PlatAppHandlerRef PlatInstallApplicationHandler(const std::vector<std::pair<uint32_t, uint32_t>>& kinds,
                                                PlatAppHandlerProc proc)
{
    auto* h = new PlatAppHandler{kinds, std::move(proc)};
    s_handlers.push_back(h);
    return h;
}

void PlatRemoveApplicationHandler(PlatAppHandlerRef handler)
{
    auto it = std::find(s_handlers.begin(), s_handlers.end(), handler);
    if (it == s_handlers.end())
        return;
    s_handlers.erase(it);
    delete handler;
}

int32_t PlatDispatchApplicationEvent(PlatEvent& event)
{
    // A handler may install or remove handlers: walk a copy, skipping removed ones.
    const std::vector<PlatAppHandler*> snapshot = s_handlers;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        PlatAppHandler* h = *it;
        if (std::find(s_handlers.begin(), s_handlers.end(), h) == s_handlers.end())
            continue;
        const bool wanted = std::any_of(h->kinds.begin(), h->kinds.end(), [&](const auto& k) {
            return k.first == event.eventClass && k.second == event.kind;
        });
        if (!wanted || !h->proc)
            continue;
        const int32_t r = h->proc(event);
        if (r != kPlatEventNotHandled)
            return r;
    }
    return kPlatEventNotHandled;
}

int32_t PlatSendCommand(uint32_t commandId)
{
    PlatEvent e;
    e.eventClass = kPlatClassCommand;
    e.kind = 1;
    e.commandId = commandId;
    const int32_t r = PlatDispatchApplicationEvent(e);
    if (r == kPlatEventNotHandled && commandId == PlatFourCC("quit"))
        return PlatRequestQuit();
    return r;
}

void PlatSetQuitHandler(PlatQuitHandler handler)
{
    s_quit = std::move(handler);
}

int32_t PlatRequestQuit()
{
    if (s_quit) {
        // Copy: the handler may replace itself.
        PlatQuitHandler h = s_quit;
        return h();
    }
    PlatEventLoopQuit(0);
    return 0;
}

bool PlatInstallTerminationSignals()
{
    if (s_notifier != nullptr)
        return true;
    if (QCoreApplication::instance() == nullptr || ::pipe(s_pipe) != 0)
        return false;
    for (int fd : s_pipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    s_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read);
    QObject::connect(s_notifier, &QSocketNotifier::activated, [] {
        char buf[16];
        while (::read(s_pipe[0], buf, sizeof(buf)) > 0) {
        }
        PlatRequestQuit();
    });
    s_signals = 0;
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, &s_oldTerm);
    ::sigaction(SIGINT, &sa, &s_oldInt);
    return true;
}

void PlatTerminationSignalsAnswered()
{
    s_signals = 0;
}

void PlatRemoveTerminationSignals()
{
    if (s_notifier == nullptr)
        return;
    ::sigaction(SIGTERM, &s_oldTerm, nullptr);
    ::sigaction(SIGINT, &s_oldInt, nullptr);
    delete s_notifier;
    s_notifier = nullptr;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}
