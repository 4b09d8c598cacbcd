// SIGTERM and SIGINT as real processes get them: the first is a quit
// request that the main thread answers (an idle program quits in order),
// and the next one ends the process at once even when its main thread is
// busy and never sees the request, or the editor cannot quit yet because
// a box is up; then nothing is written, the settings neither.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

// Sends the two signals, the second once the first is taken; true when the
// process then ended by itself, promptly.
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

TEST(TerminationSignal, TheSecondEndsAProgramWhoseMainThreadIsBusy)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    struct Case {
        int first;
        int second;
    };
    const Case cases[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGTERM}, {SIGTERM, SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        CTestProcess p;
        ASSERT_TRUE(p.Start(tool, {"--busy"})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        EXPECT_TRUE(EndsOnTheSecond(p, c.first, c.second)) << p.GetOutput();
        EXPECT_EQ(p.GetOutput().find("quit requested"), std::string::npos) << "the main thread was busy";
    }
}

TEST(TerminationSignal, OneIsAQuitRequestThatAnIdleProgramAnswers)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        CTestProcess p;
        ASSERT_TRUE(p.Start(tool, {})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), sig);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        EXPECT_NE(p.GetOutput().find("quit requested\nended"), std::string::npos) << p.GetOutput();
    }
}

// The box of a start file that cannot be opened is up: the editor cannot
// quit before its start is done, and nobody answers the box here. The
// second SIGTERM ends it, the settings unwritten.
TEST(TerminationSignal, TheSecondEndsAnEditorThatCannotQuitYet)
{
    const std::string editor = TestBinPath("tl2editor");
    if (editor.empty())
        GTEST_SKIP() << "tl2editor is not built beside the tests";
    char made[] = "/tmp/tl2sigXXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    std::ofstream(folder + "/readme.txt") << "hello";
    CTestProcess p;
    ASSERT_TRUE(p.Start(editor, {folder + "/readme.txt"},
                        {{"TL2_MIDI_BACKEND", "none"},
                         {"QT_QPA_PLATFORM", "offscreen"},
                         {"XDG_CONFIG_HOME", folder},
                         {"TL2_INSTANCE_DIR", folder}}))
        << p.GetError();
    ASSERT_TRUE(p.WaitForLine("Not a Tolvane 2 file: \"readme.txt\"", kWaitMs)) << p.GetOutput();
    EXPECT_TRUE(EndsOnTheSecond(p, SIGTERM, SIGTERM)) << p.GetOutput();
    EXPECT_EQ(p.GetOutput().find("Tolvane 2 Sound Editor stopped"), std::string::npos) << p.GetOutput();
    EXPECT_FALSE(std::filesystem::exists(folder + "/VELNAR Tolvane 2 Sound Editor.json")) << "settings written";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
