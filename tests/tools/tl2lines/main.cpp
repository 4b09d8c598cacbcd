// A program that says lines on its standard outputs the way the editor
// does, for the tests of the standard outputs' writers: the status log's
// echo (log lines from several threads, the program's own lines among
// them) and lines outside the log, from several threads at once, on the
// standard output; a line on the standard error. Then it ends as the
// editor ends: the echo goes, and the process's end waits for its lines.
//   tl2lines THREADS LINES
// Each of THREADS threads says LINES lines outside the log, "plain T N "
// and a long run of one letter; as many threads write LINES lines to the
// log, "log T N", and the main thread says "own N" through the echo now
// and then. Nothing else is printed.
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/services/CLogManager.h"
#include "platform/core/PlatStandardLines.h"
#include "shell/CLogEcho.h"

namespace {

// Longer than a pipe takes in one piece once it is nearly full.
constexpr size_t kPlainSize = 3000;

}  // namespace

int main(int argc, char** argv)
{
    const int threads = argc > 1 ? std::atoi(argv[1]) : 0;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 0;
    if (threads <= 0 || lines <= 0 || threads > 64 || lines > 100000) {
        PlatErrorLine("usage: tl2lines THREADS LINES");
        return 2;
    }
    PlatErrorLine("tl2lines: on the standard error");
    CLogManager log;
    CLogEcho echo;
    log.SetLineListener(&echo);
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([t, lines] {
            const std::string letters(kPlainSize, static_cast<char>('a' + t % 26));
            for (int n = 0; n < lines; ++n)
                PlatOutputLine("plain " + std::to_string(t) + " " + std::to_string(n) + " " + letters);
        });
        writers.emplace_back([t, lines, &log] {
            for (int n = 0; n < lines; ++n)
                log.AddLog(("log " + std::to_string(t) + " " + std::to_string(n)).c_str());
        });
    }
    // The main thread's own lines let out what the log holds so far.
    for (int n = 0; n < lines; n += 10)
        echo.Print(("own " + std::to_string(n / 10)).c_str());
    for (std::thread& w : writers)
        w.join();
    log.SetLineListener(nullptr);
    return 0;
}
