// SIGTERM, SIGINT and SIGHUP as real processes get them: each is a quit
// request that the main thread answers (an idle program quits in order),
// and one the main thread has handled, refused or not, is done with: the
// next is a quit request again. A signal that comes while the last one
// still waits for a busy main thread, or while the quit it asked for asks
// its question, ends the process at once; then nothing is written, the
// settings neither. Once the loop has ended the first signal is let be.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/support/TestProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWaitMs = 30000;
// A process that ends at once ends well within this.
constexpr auto kPromptly = std::chrono::seconds(5);

// True once no signal sig waits for the process any more: it has been
// taken, so that the next one of its kind is a signal of its own and not
// merged into the first.
bool WaitUntilTaken(pid_t pid, int sig)
{
    const auto until = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Clock::now() < until) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        bool pending = false;
        while (std::getline(status, line)) {
            if (line.rfind("ShdPnd:", 0) == 0 || line.rfind("SigPnd:", 0) == 0)
                pending = pending || ((std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1u) != 0;
        }
        if (!pending)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

std::string Name(int sig)
{
    switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return std::to_string(sig);
    }
}

// Starts the program with SIGHUP as given (default or ignored, as nohup
// leaves it), whatever this process was started with.
bool StartWithHangUp(CTestProcess& p, const std::string& path, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& env = {}, bool ignored = false)
{
    struct sigaction wanted = {};
    wanted.sa_handler = ignored ? SIG_IGN : SIG_DFL;
    sigemptyset(&wanted.sa_mask);
    struct sigaction old = {};
    ::sigaction(SIGHUP, &wanted, &old);
    const bool started = p.Start(path, args, env);
    ::sigaction(SIGHUP, &old, nullptr);
    return started;
}

// A line of the process's signal masks ("SigCgt:" caught, "SigIgn:"
// ignored) holds sig.
bool InMask(pid_t pid, const char* mask, int sig)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(mask, 0) == 0)
            return ((std::stoull(line.substr(std::strlen(mask)), nullptr, 16) >> (sig - 1)) & 1u) != 0;
    }
    return false;
}

// Sends the second signal once the first is taken; true when the process
// then ended by itself, promptly.
bool EndsOnTheSecond(CTestProcess& p, int first, int second)
{
    ::kill(p.GetPid(), first);
    if (!WaitUntilTaken(p.GetPid(), first))
        return false;
    const auto sent = Clock::now();
    ::kill(p.GetPid(), second);
    // -1: it ended by the signal (a stop at the limit would come later).
    return p.WaitForExit(kWaitMs) == -1 && Clock::now() - sent < kPromptly;
}

struct SignalPair {
    int first;
    int second;
};
const SignalPair kPairs[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGTERM}, {SIGTERM, SIGINT},
                             {SIGHUP, SIGTERM},  {SIGTERM, SIGHUP}, {SIGHUP, SIGHUP}};

TEST(TerminationSignal, TheSecondEndsAProgramWhoseMainThreadIsBusy)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (const SignalPair& c : kPairs) {
        SCOPED_TRACE(Name(c.first) + " then " + Name(c.second));
        CTestProcess p;
        ASSERT_TRUE(StartWithHangUp(p, tool, {"--busy"})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        EXPECT_TRUE(EndsOnTheSecond(p, c.first, c.second)) << p.GetOutput();
        EXPECT_EQ(p.GetOutput().find("quit requested"), std::string::npos) << "the main thread was busy";
    }
}

TEST(TerminationSignal, OneIsAQuitRequestThatAnIdleProgramAnswers)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Name(sig));
        CTestProcess p;
        ASSERT_TRUE(StartWithHangUp(p, tool, {})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), sig);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        EXPECT_NE(p.GetOutput().find("quit requested\nended"), std::string::npos) << p.GetOutput();
    }
}

// Started with the hang-up ignored (nohup), the program leaves it so; it
// catches the three otherwise.
TEST(TerminationSignal, TheHangUpStaysIgnoredWhenTheProgramWasStartedSo)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "nohup" : "default");
        CTestProcess p;
        ASSERT_TRUE(StartWithHangUp(p, tool, {}, {}, ignored)) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        EXPECT_TRUE(InMask(p.GetPid(), "SigCgt:", SIGTERM));
        EXPECT_TRUE(InMask(p.GetPid(), "SigCgt:", SIGINT));
        EXPECT_EQ(InMask(p.GetPid(), "SigCgt:", SIGHUP), !ignored);
        EXPECT_EQ(InMask(p.GetPid(), "SigIgn:", SIGHUP), ignored);
        ::kill(p.GetPid(), SIGTERM);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
    }
}

// The program refused the first quit (a box was open): that signal is
// done with, and the next one, however much later, is a quit request of
// its own, not the end of the process.
TEST(TerminationSignal, AfterARefusedQuitTheNextIsAQuitRequestAgain)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (const SignalPair& c : kPairs) {
        SCOPED_TRACE(Name(c.first) + " then " + Name(c.second));
        CTestProcess p;
        ASSERT_TRUE(StartWithHangUp(p, tool, {"--refuse-first"})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), c.first);
        ASSERT_TRUE(p.WaitForLine("quit refused", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), c.second);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        EXPECT_NE(p.GetOutput().find("quit refused\nquit requested\nended"), std::string::npos) << p.GetOutput();
    }
}

// The quit a signal asked for asks its question, and nobody answers: the
// next signal ends the process at once, the question still up.
TEST(TerminationSignal, TheSecondEndsAProgramWhoseQuitAsksAQuestion)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (const SignalPair& c : kPairs) {
        SCOPED_TRACE(Name(c.first) + " then " + Name(c.second));
        CTestProcess p;
        ASSERT_TRUE(StartWithHangUp(p, tool, {"--ask"})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), c.first);
        ASSERT_TRUE(p.WaitForLine("asking", kWaitMs)) << p.GetOutput();
        const auto sent = Clock::now();
        ::kill(p.GetPid(), c.second);
        EXPECT_EQ(p.WaitForExit(kWaitMs), -1) << p.GetOutput();
        EXPECT_LT(Clock::now() - sent, kPromptly);
        EXPECT_EQ(p.GetOutput().find("quit requested"), std::string::npos) << p.GetOutput();
    }
}

// Once the loop has ended the program ends in order: a signal then asks
// for nothing, and the first is let be; the next ends an end that is stuck.
TEST(TerminationSignal, WhileTheProgramEndsTheFirstIsLetBeAndTheNextEndsIt)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    struct Case {
        int signalsWhileEnding;
        int32_t status;  // -1: ended by the signal
    };
    const Case cases[] = {{1, 0}, {2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signalsWhileEnding);
        CScratchFolder scratch("tl2sig");
        ASSERT_FALSE(scratch.Path().empty());
        const std::string done = scratch.Path() + "/done";
        CTestProcess p;
        ASSERT_TRUE(StartWithHangUp(p, tool, {"--end-when", done})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), SIGTERM);
        ASSERT_TRUE(p.WaitForLine("ending", kWaitMs)) << p.GetOutput();
        for (int i = 0; i < c.signalsWhileEnding; ++i) {
            ::kill(p.GetPid(), SIGTERM);
            ASSERT_TRUE(WaitUntilTaken(p.GetPid(), SIGTERM));
        }
        std::ofstream(done) << "done";
        EXPECT_EQ(p.WaitForExit(kWaitMs), c.status) << p.GetOutput();
        EXPECT_EQ(p.GetOutput().find("ended") != std::string::npos, c.status == 0) << p.GetOutput();
    }
}

}  // namespace
