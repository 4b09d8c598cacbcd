// SIGTERM, SIGINT and SIGHUP as real processes get them: each is a quit
// request that the main thread answers (an idle program quits in order),
// and one the main thread has handled, refused or not, is done with: the
// next is a quit request again. A SIGTERM or SIGINT that comes while the
// last one still waits for a busy main thread, or while the quit it asked
// for asks its question, ends the process at once; then nothing is
// written, the settings neither. A SIGHUP then is let be: a terminal
// closed hangs up its foreground job twice. Once the loop has ended the
// first signal is let be.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/CAppSettings.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Terminal.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestProgram.h"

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
    case SIGPIPE: return "SIGPIPE";
    default: return std::to_string(sig);
    }
}

// What the tool says on its standard output, in order, each line with its
// newline: Qt's own messages, on the standard error, go out from a writer
// thread of their own and may come anywhere among them.
std::string Said(const std::string& out)
{
    static const char* const kSaid[] = {"running", "quit requested", "quit refused", "asking", "ending", "ended"};
    std::string said;
    size_t from = 0;
    for (size_t end = out.find('\n'); end != std::string::npos; from = end + 1, end = out.find('\n', from)) {
        const std::string line = out.substr(from, end - from);
        for (const char* own : kSaid) {
            if (line == own)
                said += line + "\n";
        }
    }
    return said;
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

// What a program that ended was ended by, for failure messages.
std::string Ended(int status)
{
    if (status == CTerminal::kTakenByTheShell)
        return "ended before its shell";
    if (WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    return WIFSIGNALED(status) ? "killed by " + Name(WTERMSIG(status)) : "status " + std::to_string(status);
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WaitForFileText(const std::string& path, const std::string& text, int32_t timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (FileText(path).find(text) == std::string::npos) {
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// How a terminal is closed on its foreground job.
struct Closing {
    const char* how;
    // The shell's hang-up and the kernel's race with each other and with
    // the program: a few closes for one.
    int times;
    int32_t pauseMs;  // between the start in the background and "fg"
    // An EXIT trap holds the shell's end up, and so the kernel's hang-up.
    bool slowShell;
};

// A terminal of the test's own, its programs in the folder (their
// settings, the one-editor lock), the job started in the background and
// then brought to the foreground.
::testing::AssertionResult StartInForeground(CTerminal& terminal, const std::string& folder, const Closing& closing,
                                             const std::string& line, pid_t* job)
{
    std::vector<std::pair<std::string, std::string>> env = {{"QT_QPA_PLATFORM", "offscreen"},
                                                            {"TL2_MIDI_BACKEND", "none"},
                                                            {"XDG_CONFIG_HOME", folder},
                                                            {"TL2_INSTANCE_DIR", folder}};
    for (const char* passed : {"TL2_RESOURCE_DIR", "DBUS_SESSION_BUS_ADDRESS", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(passed))
            env.emplace_back(passed, value);
    }
    if (!terminal.Start(folder, env))
        return ::testing::AssertionFailure() << terminal.GetError();
    if (closing.slowShell && !terminal.Type("trap 'sleep 0.2' EXIT"))
        return ::testing::AssertionFailure() << "the terminal takes nothing";
    *job = terminal.StartJob(line, kWaitMs);
    if (*job <= 0)
        return ::testing::AssertionFailure() << terminal.GetError();
    if (closing.pauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(closing.pauseMs));
    if (!terminal.BringToForeground(*job, kWaitMs))
        return ::testing::AssertionFailure() << "not in the foreground: " << terminal.GetOutput();
    return ::testing::AssertionSuccess();
}

struct SignalPair {
    int first;
    int second;
};
const SignalPair kPairs[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGTERM}, {SIGTERM, SIGINT},
                             {SIGHUP, SIGTERM},  {SIGTERM, SIGHUP}, {SIGHUP, SIGHUP}};
// Those whose second ends the process: a hang-up again does not.
const SignalPair kEndingPairs[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGTERM}, {SIGTERM, SIGINT}, {SIGHUP, SIGTERM}};

TEST(TerminationSignal, TheSecondEndsAProgramWhoseMainThreadIsBusy)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (const SignalPair& c : kEndingPairs) {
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
        EXPECT_NE(Said(p.GetOutput()).find("quit requested\nended\n"), std::string::npos) << p.GetOutput();
    }
}

// A signal ignored at the start stays ignored: the hang-up under nohup,
// the interrupt in a script's background job (the shell ignores it there).
// The others are caught, and a SIGTERM quits.
TEST(TerminationSignal, ASignalIgnoredAtTheStartStaysIgnored)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    const std::string sh = FindInPath("sh");
    ASSERT_FALSE(sh.empty());
    struct Case {
        const char* how;
        int ignored;  // 0: none
    };
    const Case cases[] = {{"as it is", 0}, {"under nohup", SIGHUP}, {"a script's background job", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        CTestProcess p;
        pid_t pid = -1;
        if (c.ignored == SIGINT) {
            ASSERT_TRUE(p.Start(sh, {"-c", "\"$0\" & echo \"pid $!\"; wait $!", tool})) << p.GetError();
            std::string line;
            while (pid < 0 && p.ReadLine(line, kWaitMs)) {
                if (line.rfind("pid ", 0) == 0)
                    pid = pid_t(std::stol(line.substr(4)));
            }
            ASSERT_GT(pid, 0) << p.GetOutput();
        } else {
            ASSERT_TRUE(StartWithHangUp(p, tool, {}, {}, c.ignored == SIGHUP)) << p.GetError();
            pid = p.GetPid();
        }
        if (p.GetOutput().find("running\n") == std::string::npos) {
            ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        }
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(Name(sig));
            EXPECT_EQ(InMask(pid, "SigCgt:", sig), sig != c.ignored);
            EXPECT_EQ(InMask(pid, "SigIgn:", sig), sig == c.ignored);
        }
        if (c.ignored != 0)
            ::kill(pid, c.ignored);
        ::kill(pid, SIGTERM);
        EXPECT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();
        const std::string& out = p.GetOutput();
        EXPECT_NE(Said(out).find("quit requested\nended\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("quit requested"), out.rfind("quit requested")) << "one quit request: " << out;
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
        EXPECT_NE(Said(p.GetOutput()).find("quit refused\nquit requested\nended\n"), std::string::npos)
            << p.GetOutput();
    }
}

// The quit a signal asked for asks its question, and nobody answers: the
// next signal ends the process at once, the question still up.
TEST(TerminationSignal, TheSecondEndsAProgramWhoseQuitAsksAQuestion)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    for (const SignalPair& c : kEndingPairs) {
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

// A hang-up that comes while the last signal still waits for a busy main
// thread, or while its quit asks its question, is the same hang-up again:
// the program goes on as it was, and a SIGTERM after it still ends it at
// once, by that SIGTERM.
TEST(TerminationSignal, AHangUpAgainIsLetBeWhileTheLastOneIsNotDoneWith)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    struct Case {
        const char* option;
        const char* waiting;  // what it says once the first is taken
    };
    const Case cases[] = {{"--busy", "running"}, {"--ask", "asking"}};
    for (const Case& c : cases) {
        for (int first : {SIGTERM, SIGHUP}) {
            SCOPED_TRACE(std::string(c.option) + ", " + Name(first) + " then SIGHUP");
            CTestProcess p;
            ASSERT_TRUE(StartWithHangUp(p, tool, {c.option})) << p.GetError();
            ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
            ::kill(p.GetPid(), first);
            if (std::string(c.waiting) != "running") {
                ASSERT_TRUE(p.WaitForLine(c.waiting, kWaitMs)) << p.GetOutput();
            }
            ASSERT_TRUE(WaitUntilTaken(p.GetPid(), first));
            ::kill(p.GetPid(), SIGHUP);
            ASSERT_TRUE(WaitUntilTaken(p.GetPid(), SIGHUP));
            ::kill(p.GetPid(), SIGTERM);
            EXPECT_EQ(p.WaitForExit(kWaitMs), -1) << p.GetOutput();
            EXPECT_EQ(p.GetTermSignal(), SIGTERM) << "ended by " << Name(p.GetTermSignal());
            EXPECT_EQ(p.GetOutput().find("quit requested"), std::string::npos) << p.GetOutput();
        }
    }
}

// Once the loop has ended the program ends in order: a signal then asks
// for nothing, and the first is let be; the next ends an end that is stuck.
TEST(TerminationSignal, WhileTheProgramEndsTheFirstIsLetBeAndTheNextEndsIt)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    struct Case {
        std::vector<int> whileEnding;
        int32_t status;  // -1: ended by the signal
    };
    // A hang-up again is no end that is stuck, whichever came first.
    const Case cases[] = {{{SIGTERM}, 0},
                          {{SIGTERM, SIGTERM}, -1},
                          {{SIGHUP, SIGHUP}, 0},
                          {{SIGTERM, SIGHUP}, 0},
                          {{SIGHUP, SIGTERM}, -1}};
    for (const Case& c : cases) {
        std::string trace;
        for (int sig : c.whileEnding)
            trace += Name(sig) + " ";
        SCOPED_TRACE(trace);
        CScratchFolder scratch("tl2sig");
        ASSERT_FALSE(scratch.Path().empty());
        const std::string done = scratch.Path() + "/done";
        CTestProcess p;
        ASSERT_TRUE(StartWithHangUp(p, tool, {"--end-when", done})) << p.GetError();
        ASSERT_TRUE(p.WaitForLine("running", kWaitMs)) << p.GetOutput();
        ::kill(p.GetPid(), SIGTERM);
        ASSERT_TRUE(p.WaitForLine("ending", kWaitMs)) << p.GetOutput();
        for (int sig : c.whileEnding) {
            ::kill(p.GetPid(), sig);
            ASSERT_TRUE(WaitUntilTaken(p.GetPid(), sig));
        }
        std::ofstream(done) << "done";
        EXPECT_EQ(p.WaitForExit(kWaitMs), c.status) << p.GetOutput();
        EXPECT_EQ(p.GetOutput().find("ended") != std::string::npos, c.status == 0) << p.GetOutput();
    }
}

// The terminal of a program in its foreground is closed: its shell hangs
// the job up, and the kernel again as the shell ends. That is one quit
// request: the quit's question stays up (a SIGTERM then ends the program
// at once, by that SIGTERM, as a second signal does).
TEST(TerminationSignal, ClosingTheTerminalOfAForegroundProgramLeavesItsQuestionUp)
{
    const std::string tool = TestBinPath("tl2quitsignal");
    ASSERT_FALSE(tool.empty());
    const Closing closings[] = {{"the shell ends at once", 3, 0, false},
                                {"a pause before fg", 1, 1000, false},
                                {"the shell is slow to end", 1, 0, true}};
    for (const Closing& c : closings) {
        for (int i = 1; i <= c.times; ++i) {
            SCOPED_TRACE(std::string(c.how) + ", close " + std::to_string(i));
            CScratchFolder folder("tl2hup");
            ASSERT_FALSE(folder.Path().empty());
            const std::string out = folder / "out";
            CTerminal terminal;
            pid_t job = -1;
            ASSERT_TRUE(StartInForeground(terminal, folder.Path(), c,
                                          Quoted(tool) + " --ask > " + Quoted(out) + " 2>&1", &job));
            ASSERT_TRUE(WaitForFileText(out, "running\n", kWaitMs)) << FileText(out);
            ASSERT_TRUE(terminal.Close(kWaitMs)) << "the shell did not end";
            ASSERT_TRUE(WaitForFileText(out, "asking\n", kWaitMs)) << FileText(out);
            ASSERT_TRUE(WaitUntilTaken(job, SIGHUP));
            int status = 0;
            if (terminal.WaitForJob(job, 0, &status)) {
                ADD_FAILURE() << "the hang-ups ended it: " << Ended(status) << "\n" << FileText(out);
                continue;
            }
            ::kill(job, SIGTERM);
            ASSERT_TRUE(terminal.WaitForJob(job, kWaitMs, &status));
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << Ended(status);
            EXPECT_EQ(FileText(out).find("quit requested"), std::string::npos) << FileText(out);
        }
    }
}

// The terminal of an idle editor in its foreground is closed: the editor
// quits in order, says so and writes its settings, with its output in a
// file, on the terminal that is gone, or through a tee that the closing
// ends first.
TEST(TerminationSignal, ClosingTheTerminalOfAnIdleEditorQuitsItInOrder)
{
    std::string editor;
    TL2_TEST_PROGRAM(editor, "tl2editor");
    struct Case {
        Closing closing;
        const char* output;  // after the command; OUT: the output file
        bool saysStopped;    // in the output file
    };
    const Case cases[] = {
        {{"its output in a file", 3, 0, false}, " > OUT 2>&1", true},
        {{"its output in a file, a pause before fg", 1, 1000, false}, " > OUT 2>&1", true},
        {{"its output in a file, the shell slow to end", 1, 0, true}, " > OUT 2>&1", true},
        {{"its output on the terminal", 1, 0, false}, "", false},
        {{"its output through tee", 1, 0, false}, " 2>&1 | tee OUT", false},
    };
    for (const Case& c : cases) {
        for (int i = 1; i <= c.closing.times; ++i) {
            SCOPED_TRACE(std::string(c.closing.how) + ", close " + std::to_string(i));
            CScratchFolder folder("tl2hup");
            ASSERT_FALSE(folder.Path().empty());
            const std::string out = folder / "out";
            std::string line = Quoted(editor) + c.output;
            const size_t at = line.find("OUT");
            if (at != std::string::npos)
                line.replace(at, 3, Quoted(out));
            CTerminal terminal;
            pid_t job = -1;
            ASSERT_TRUE(StartInForeground(terminal, folder.Path(), c.closing, line, &job));
            const char* started = "Tolvane 2 Sound Editor started";
            if (at != std::string::npos) {
                ASSERT_TRUE(WaitForFileText(out, started, kWaitMs)) << FileText(out);
            } else {
                ASSERT_TRUE(terminal.WaitForOutput(started, kWaitMs)) << terminal.GetOutput();
            }
            ASSERT_TRUE(terminal.Close(kWaitMs)) << "the shell did not end";
            int status = 0;
            ASSERT_TRUE(terminal.WaitForJob(job, kWaitMs, &status)) << "the editor did not end";
            // Only its output tells how an editor that ended before its
            // shell ended.
            if (status != CTerminal::kTakenByTheShell || !c.saysStopped) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Ended(status) << "\n" << FileText(out);
            }
            EXPECT_TRUE(std::filesystem::exists(folder / (std::string(kAppPreferencesDomain) + ".json")))
                << "no settings written";
            if (c.saysStopped) {
                EXPECT_NE(FileText(out).find("Tolvane 2 Sound Editor stopped"), std::string::npos) << FileText(out);
            }
        }
    }
}

}  // namespace
