// Application-level handlers, commands, the quit request and the
// termination signals that become quit requests.
#include "platform/qt/PlatApplication.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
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

// The self-pipe, made once and kept for the life of the process: a
// handler running on another thread may still write to it while the
// signals are removed.
int s_readFd = -1;
std::atomic<int> s_writeFd{-1};
QSocketNotifier* s_notifier = nullptr;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr size_t kSignalCount = std::size(kSignals);
// What each was before, and whether it is ours now.
struct sigaction s_oldActions[kSignalCount];
bool s_installed[kSignalCount] = {};

// Where the termination signals stand; the handler (on any thread) and
// the main thread move it on.
enum SignalState : int {
    kIdle,         // the next signal is a quit request
    kPending,      // written to the pipe; the main thread has not taken it
    kAsking,       // the main thread runs the quit it asked for
    kEnding,       // the loop has ended: the program ends in order
    kEndingAsked,  // ... and a signal came meanwhile
};
std::atomic<int> s_state{kIdle};
static_assert(std::atomic<int>::is_always_lock_free, "used inside a signal handler");

void OnSignal(int signal)
{
    // Only async-signal-safe work here.
    const int savedErrno = errno;
    int state = s_state.load();
    for (;;) {
        if (state != kIdle && state != kEnding) {
            // A hang-up again is the same hang-up, not a user insisting: a
            // closed terminal sends one from its shell and one from the
            // kernel as the shell ends.
            if (signal == SIGHUP)
                break;
            // The last one has not been handled yet, or the quit it asked
            // for is still asking: this one ends the process as the
            // signal's default does, writing nothing. It is delivered once
            // the handler returns.
            struct sigaction fallback = {};
            fallback.sa_handler = SIG_DFL;
            sigemptyset(&fallback.sa_mask);
            ::sigaction(signal, &fallback, nullptr);
            ::raise(signal);
            break;
        }
        const int next = state == kIdle ? kPending : kEndingAsked;
        if (s_state.compare_exchange_weak(state, next)) {
            const int fd = s_writeFd.load();
            if (next == kPending && fd >= 0) {
                const char byte = 1;
                ssize_t ignored = ::write(fd, &byte, 1);
                (void)ignored;
            }
            break;
        }
    }
    errno = savedErrno;
}

// Main thread, from the loop: the quit request a signal asked for.
void OnSignalWritten()
{
    char buf[16];
    while (::read(s_readFd, buf, sizeof(buf)) > 0) {
    }
    int expected = kPending;
    if (!s_state.compare_exchange_strong(expected, kAsking))
        return;  // the loop has ended, or nothing waits
    PlatRequestQuit();
    // Whether it quit, refused or was cancelled, this signal is done with.
    expected = kAsking;
    s_state.compare_exchange_strong(expected, kIdle);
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
    if (QCoreApplication::instance() == nullptr)
        return false;
    if (s_readFd < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        s_readFd = fds[0];
        s_writeFd = fds[1];
    }
    // What an earlier install left unread is no request now.
    char buf[16];
    while (::read(s_readFd, buf, sizeof(buf)) > 0) {
    }
    s_notifier = new QSocketNotifier(s_readFd, QSocketNotifier::Read);
    QObject::connect(s_notifier, &QSocketNotifier::activated, [] { OnSignalWritten(); });
    s_state = kIdle;
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        sigaddset(&sa.sa_mask, sig);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignalCount; ++i) {
        s_installed[i] = false;
        if (::sigaction(kSignals[i], nullptr, &s_oldActions[i]) != 0)
            continue;
        // Started with nohup (the hang-up), or as a script's background
        // job (the interrupt): the signal was meant to pass it by.
        if ((kSignals[i] == SIGHUP || kSignals[i] == SIGINT) && s_oldActions[i].sa_handler == SIG_IGN)
            continue;
        s_installed[i] = ::sigaction(kSignals[i], &sa, nullptr) == 0;
    }
    return true;
}

void PlatTerminationSignalsEnding()
{
    int state = s_state.load();
    while (state != kEnding && state != kEndingAsked) {
        // One that came before, or is still waiting, counts as the one let be.
        const int next = state == kIdle ? kEnding : kEndingAsked;
        if (s_state.compare_exchange_weak(state, next))
            break;
    }
}

void PlatRemoveTerminationSignals()
{
    if (s_notifier == nullptr)
        return;
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (s_installed[i])
            ::sigaction(kSignals[i], &s_oldActions[i], nullptr);
        s_installed[i] = false;
    }
    delete s_notifier;
    s_notifier = nullptr;
    s_state = kIdle;
}
