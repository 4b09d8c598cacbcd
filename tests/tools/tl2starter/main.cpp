// A test program that dies without its destructors, for the test of how the
// tests' programs end: it starts the program of its command line as a test
// does, says "started <pid>", passes on the program's lines (each after
// "program: ") and waits to be killed; it ends by itself only after the
// time-out, or once the program has ended ("ended <status>").
// With "--terminal FOLDER LINE" it starts LINE as the foreground job of a
// terminal of its own in FOLDER instead, says "started <job>" and waits to
// be killed.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/Terminal.h"
#include "tests/support/TestProcess.h"

namespace {

constexpr int32_t kTimeoutMs = 300000;

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tl2starter PROGRAM [ARGUMENT...] | --terminal FOLDER LINE\n");
        return 2;
    }
    if (std::string(argv[1]) == "--terminal" && argc == 4) {
        CTerminal terminal;
        const pid_t job = terminal.Start(argv[2], {}) ? terminal.StartJob(argv[3], kTimeoutMs) : -1;
        if (job <= 0 || !terminal.BringToForeground(job, kTimeoutMs)) {
            std::fprintf(stderr, "%s\n%s\n", terminal.GetError().c_str(), terminal.GetOutput().c_str());
            return 1;
        }
        Say("started " + std::to_string(job));
        // Reads the terminal, for nothing it will show, until the time-out.
        terminal.WaitForOutput("\n\x01", kTimeoutMs);
        return 0;
    }
    CTestProcess program;
    if (!program.Start(argv[1], std::vector<std::string>(argv + 2, argv + argc))) {
        std::fprintf(stderr, "%s\n", program.GetError().c_str());
        return 1;
    }
    Say("started " + std::to_string(program.GetPid()));
    std::string line;
    while (program.ReadLine(line, kTimeoutMs))
        Say("program: " + line);
    Say("ended " + std::to_string(program.WaitForExit(kTimeoutMs)));
    return 0;
}
