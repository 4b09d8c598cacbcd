// A program with the platform's quit signals and nothing else, for the
// test of SIGTERM and SIGINT: it says "running" once its loop runs and
// "quit requested" when a quit request reaches its main thread, which
// then ends the loop ("ended", status 0). With --busy its main thread
// never comes back to the loop after "running".
#include <cstdint>
#include <cstdio>
#include <cstring>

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
    const bool busy = argc > 1 && std::strcmp(argv[1], "--busy") == 0;
    if (!PlatEventLoopInitialise())
        return 2;
    PlatSetQuitHandler([] {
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
    PlatRemoveTerminationSignals();
    Say("ended");
    return code;
}
