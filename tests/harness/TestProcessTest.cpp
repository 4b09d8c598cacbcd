// How the programs the tests start end: with the test's handle of one, its
// whole process group ends, what the program started included, whether the
// program ended by itself, was stopped, or the test died without its
// destructors; and a program that has ended is seen to end though what it
// left running holds its output open. So for the jobs of a terminal of the
// test's own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/ScratchFolder.h"
#include "tests/support/Terminal.h"
#include "tests/support/TestProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWaitMs = 30000;
// A child that ignores SIGTERM, as a hung one does, and holds the output
// open; its id on a line of its own.
constexpr char kChild[] = "trap '' TERM; sleep 600 & echo child $!; ";

// True once the process is gone, or only waits to be reaped.
bool Gone(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    if (!std::getline(stat, all))
        return true;
    const size_t name = all.rfind(')');
    return name == std::string::npos || name + 2 >= all.size() || all[name + 2] == 'Z';
}

// Waits for the process to go; a test that fails here ends it itself.
bool GoneWithin(pid_t pid, int32_t ms)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!Gone(pid)) {
        if (Clock::now() >= until) {
            ::kill(pid, SIGKILL);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A job that the hang-up passes by, as one under nohup.
constexpr char kDeaf[] = "sh -c \"trap '' HUP; exec sleep 600\"";

// Waits until the job ignores the hang-up (its shell has run the trap).
bool DeafWithin(pid_t pid, int32_t ms)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigIgn:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) & (1u << (SIGHUP - 1))) != 0)
                return true;
        }
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The number after `prefix` on the next line that starts with it; 0 when
// none came.
pid_t IdAfter(CTestProcess& p, const std::string& prefix)
{
    std::string line;
    while (p.ReadLine(line, kWaitMs)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return pid_t(std::stol(line.substr(prefix.size())));
    }
    return 0;
}

}  // namespace

TEST(TestProcess, WhatAProgramLeftRunningEndsWithIt)
{
    const std::string sh = FindInPath("sh");
    ASSERT_FALSE(sh.empty());
    struct Case {
        const char* name;
        const char* rest;
        bool stop;
    };
    const Case cases[] = {
        {"the program ends by itself", "exit 3", false},
        {"the program is stopped, ignoring SIGTERM", "wait", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestProcess p;
        ASSERT_TRUE(p.Start(sh, {"-c", std::string(kChild) + c.rest})) << p.GetError();
        const pid_t child = IdAfter(p, "child ");
        ASSERT_GT(child, 0) << p.GetOutput();
        if (c.stop) {
            p.Stop(200);
            EXPECT_FALSE(p.IsRunning());
        } else {
            // Not held up by the child's hold on the output.
            EXPECT_EQ(p.WaitForExit(kWaitMs), 3) << p.GetOutput();
        }
        EXPECT_TRUE(GoneWithin(child, kWaitMs)) << "the child was left running";
    }
}

// The test here is tl2starter, killed with its program and the program's
// child running, both ignoring SIGTERM.
TEST(TestProcess, WhatATestThatDiesLeftRunningEnds)
{
    const std::string starter = TestBinPath("tl2starter");
    ASSERT_FALSE(starter.empty()) << "tl2starter is not built beside the tests";
    CTestProcess test;
    ASSERT_TRUE(test.Start(starter, {FindInPath("sh"), "-c", std::string(kChild) + "wait"})) << test.GetError();
    const pid_t program = IdAfter(test, "started ");
    const pid_t child = IdAfter(test, "program: child ");
    ASSERT_GT(program, 0) << test.GetOutput();
    ASSERT_GT(child, 0) << test.GetOutput();
    ASSERT_EQ(::kill(test.GetPid(), SIGKILL), 0);
    EXPECT_TRUE(GoneWithin(program, kWaitMs)) << "the program was left running";
    EXPECT_TRUE(GoneWithin(child, kWaitMs)) << "the program's child was left running";
    EXPECT_EQ(test.WaitForExit(kWaitMs), -1);
}

// A terminal of the test's own: closing it hangs up its foreground job, the
// test sees how a job that outlives its shell ends, and what the terminal
// leaves running ends with it, also when the test dies without its
// destructors.
TEST(Terminal, ClosingItHangsUpItsForegroundJobAndWhatOutlivesItEndsWithIt)
{
    struct Case {
        const char* line;
        bool hungUp;  // false: it outlives the terminal's closing
    };
    const Case cases[] = {{"sleep 600", true}, {kDeaf, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CScratchFolder folder("tl2term");
        ASSERT_FALSE(folder.Path().empty());
        pid_t job = -1;
        {
            CTerminal terminal;
            ASSERT_TRUE(terminal.Start(folder.Path(), {})) << terminal.GetError();
            job = terminal.StartJob(c.line, kWaitMs);
            ASSERT_GT(job, 0) << terminal.GetError();
            ASSERT_TRUE(terminal.BringToForeground(job, kWaitMs)) << terminal.GetOutput();
            if (!c.hungUp) {
                ASSERT_TRUE(DeafWithin(job, kWaitMs));
            }
            ASSERT_TRUE(terminal.Close(kWaitMs));
            int status = 0;
            if (c.hungUp) {
                ASSERT_TRUE(terminal.WaitForJob(job, kWaitMs, &status));
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
                continue;
            }
            EXPECT_FALSE(terminal.WaitForJob(job, 0, &status));
            EXPECT_FALSE(Gone(job));
        }
        EXPECT_TRUE(GoneWithin(job, kWaitMs)) << "left running";
    }
}

// The test here is tl2starter with a terminal, killed with a job in it
// that the hang-up passes by.
TEST(Terminal, WhatATestThatDiesLeftRunningInItsTerminalEnds)
{
    const std::string starter = TestBinPath("tl2starter");
    ASSERT_FALSE(starter.empty()) << "tl2starter is not built beside the tests";
    CScratchFolder folder("tl2term");
    ASSERT_FALSE(folder.Path().empty());
    CTestProcess test;
    ASSERT_TRUE(test.Start(starter, {"--terminal", folder.Path(), kDeaf})) << test.GetError();
    const pid_t job = IdAfter(test, "started ");
    ASSERT_GT(job, 0) << test.GetOutput();
    ASSERT_TRUE(DeafWithin(job, kWaitMs));
    ASSERT_EQ(::kill(test.GetPid(), SIGKILL), 0);
    EXPECT_TRUE(GoneWithin(job, kWaitMs)) << "the terminal's job was left running";
    EXPECT_EQ(test.WaitForExit(kWaitMs), -1);
}
