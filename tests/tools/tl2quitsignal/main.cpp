// A program with the platform's quit signals and nothing else, for the
// test of SIGTERM, SIGINT and SIGHUP: it says "running" once its loop runs
// and "quit requested" when a quit request reaches its main thread, which
// then ends the loop ("ended", status 0). Options:
//   --busy          its main thread never comes back to the loop after
//                   "running";
//   --refuse-first  the first quit request is refused ("quit refused"), as
//                   an editor with a box open refuses it;
//   --ask           the quit asks a question first ("asking"), which
//                   nobody answers;
//   --end-when FILE once the loop has ended it ends in order ("ending"),
//                   handling events until FILE exists, as an editor does
//                   while it writes its settings.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"

namespace {

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    bool busy = false, refuse = false, ask = false;
    std::string endWhen;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--busy") == 0)
            busy = true;
        else if (std::strcmp(argv[i], "--refuse-first") == 0)
            refuse = true;
        else if (std::strcmp(argv[i], "--ask") == 0)
            ask = true;
        else if (std::strcmp(argv[i], "--end-when") == 0 && i + 1 < argc)
            endWhen = argv[++i];
        else
            return 2;
    }
    if (!PlatEventLoopInitialise())
        return 2;
    PlatSetQuitHandler([&refuse, ask] {
        if (refuse) {
            refuse = false;
            // Said once the request has returned, as the editor says it
            // through its log: a signal sent on reading it finds this one
            // handled.
            PlatPostToMainThread([] { Say("quit refused"); });
            return 0;
        }
        if (ask) {
            Say("asking");
            // A box's own loop that nobody ends: offscreen a box answers
            // itself, and this question must stay up.
            for (;;) {
                PlatProcessPendingEvents(5);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        Say("quit requested");
        PlatEventLoopQuit(0);
        return 0;
    });
    if (!PlatInstallTerminationSignals())
        return 2;
    PlatPostToMainThread([busy] {
        Say("running");
        // Busy for good, as a long computation or a parser that loops.
        volatile uint64_t spins = 0;
        while (busy)
            spins = spins + 1;
    });
    const int code = PlatEventLoopRun();
    if (!endWhen.empty()) {
        PlatTerminationSignalsEnding();
        Say("ending");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::access(endWhen.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < until) {
            PlatProcessPendingEvents(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    PlatRemoveTerminationSignals();
    Say("ended");
    return code;
}
