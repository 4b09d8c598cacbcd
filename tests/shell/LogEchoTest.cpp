// The status log on the standard output: every line once, in the order the
// log stored it, whatever thread wrote it and however many came at once,
// the lines the log held before the echo first, each once the main thread
// has done with what it tells of (window message 15 for it, not for an
// earlier line); a start with 64 libraries prints its 64 "File opened"
// lines with its own start and stop lines in their places; the echo's
// lines and the program's other lines on the standard output each whole
// and in their order, and an end with both outputs unread waiting once;
// and a full pipe nobody reads, one whose reader has gone or a terminal
// that was closed, as the standard output or as both outputs, neither hold
// up nor end the editor: it starts, answers hand-overs whose files say
// what they could not open, and ends in order on SIGTERM.
#include "shell/CLogEcho.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CWindowManager.h"
#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatLineOutput.h"
#include "shell/AppGlobal.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"
#include "tests/support/EditorProcessTest.h"
#include "tests/support/PipeReader.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TestProgram.h"

namespace {

constexpr int32_t kWaitMs = 30000;
constexpr char kStarted[] = "Tolvane 2 Sound Editor started";
constexpr char kStopped[] = "Tolvane 2 Sound Editor stopped";

// A log line without its time stamp ("hh:mm:ss  ").
std::string Text(const std::string& line)
{
    return line.size() >= 10 && line[2] == ':' && line[5] == ':' ? line.substr(10) : "(no stamp) " + line;
}

TEST(LogEcho, EveryLineOnceInTheLogsOrderFromAnyThreadAndAnyBurst)
{
    CPipeReader out;
    ASSERT_GE(out.Writer(), 0);
    out.Start();
    CLogManager log;
    log.AddLog("before the echo 1");
    log.AddLog("before the echo 2");
    constexpr int kBurst = 3000;
    {
        PlatLineOutput output(out.Writer(), nullptr);
        CLogEcho echo(output);
        out.CloseWriter();
        log.SetLineListener(&echo);
        echo.Print("Own line");
        // The MIDI thread and the main thread write at once.
        std::thread midi([&log] {
            for (int i = 0; i < kBurst; ++i)
                log.AddLog(("midi " + std::to_string(i)).c_str());
        });
        for (int i = 0; i < kBurst; ++i)
            log.AddLog(("main " + std::to_string(i)).c_str());
        midi.join();
        echo.Print("Own last line");
        log.SetLineListener(nullptr);
        log.AddLog("after the echo");
        EXPECT_TRUE(echo.Finish());
    }
    const std::vector<std::string> lines = CPipeReader::Lines(out.Take());
    ASSERT_EQ(lines.size(), 2u + 1 + 2 * kBurst + 1);
    EXPECT_EQ(Text(lines[0]), "before the echo 1");
    EXPECT_EQ(Text(lines[1]), "before the echo 2");
    EXPECT_EQ(lines[2], "Own line");
    EXPECT_EQ(lines.back(), "Own last line");
    int next[2] = {0, 0};
    for (size_t i = 3; i + 1 < lines.size(); ++i) {
        const std::string text = Text(lines[i]);
        const int writer = text.compare(0, 5, "midi ") == 0 ? 0 : 1;
        ASSERT_EQ(text, (writer == 0 ? "midi " : "main ") + std::to_string(next[writer])) << "line " << i;
        ++next[writer];
    }
    // In the order the log holds them: its fifty are the last fifty echoed.
    char held[CLogManager::kLineSize];
    ASSERT_TRUE(log.GetLog(held, sizeof held, 0));
    EXPECT_EQ(Text(held), "after the echo");
    for (int n = 1; n < CLogManager::kLineCount; ++n) {
        ASSERT_TRUE(log.GetLog(held, sizeof held, n));
        EXPECT_EQ(held, lines[lines.size() - 1 - static_cast<size_t>(n)]) << n;
    }
}

// Told of every window message 15 before the echo (the registry tells the
// newest receiver first): the main thread's handling of the line, before
// the echo lets it out.
class CBeforeTheEcho final : public CWindowManagerListener {
public:
    void OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*) override
    {
        if (message.id == kWmLogLineAdded && fnHandle)
            fnHandle(iHandled++);
    }
    std::function<void(int)> fnHandle;  // the how-manyth message 15, from 0
    int iHandled = 0;
};

// A line goes out when window message 15 for it has been handled, and not
// a line stored after it, whose message is still to come: one from the
// MIDI thread meanwhile, or one the main thread writes while it handles the
// first (a box opened there, and its nested loop).
TEST(LogEcho, ALineGoesOutOnceTheMainThreadHasDoneWithWhatItTellsOf)
{
    struct Case {
        const char* what;
        bool fromMidi;  // the second line: from the MIDI thread, else the main thread's
    };
    const Case cases[] = {{"a line from the MIDI thread meanwhile", true},
                          {"a line the main thread writes while it handles the first", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEventLoopPort port;
        CPslMessageDispatchEngine engine{&port};
        CWindowManager registry{&engine};
        ASSERT_TRUE(registry.Create());
        CLogManager log;
        InstallAppGlobalServiceHooks();
        g_sGlobal.pWindowManager = &registry;
        CPipeReader out;
        out.Start();
        {
            PlatLineOutput output(out.Writer(), nullptr);
            CLogEcho echo(output);
            echo.Listen(&registry);
            log.SetLineListener(&echo);
            CBeforeTheEcho main;
            registry.AddWindow(nullptr, &main, tagWindowId{});
            main.fnHandle = [&](int handled) {
                if (handled == 0) {
                    if (c.fromMidi)
                        std::thread([&log] { log.AddLog("Received program 001"); }).join();
                    else
                        log.AddLog("Received program 001");
                    return;
                }
                // The echo has had the first message, not yet this one.
                ASSERT_TRUE(out.WaitFor("Quit request ignored", kWaitMs));
                ASSERT_EQ(::write(out.Writer(), "between\n", 8), 8);
            };
            log.AddLog("Quit request ignored: a dialog is open");
            // Still inside the call that refused: the line waits.
            ASSERT_EQ(::write(out.Writer(), "refusing\n", 9), 9);
            engine.OnFlushQueue();
            EXPECT_EQ(main.iHandled, 2);
            EXPECT_TRUE(echo.Finish());
            log.SetLineListener(nullptr);
            registry.DeleteWindow(&main);
        }
        g_sGlobal.pWindowManager = nullptr;
        RemoveAppGlobalServiceHooks();
        const std::vector<std::string> lines = CPipeReader::Lines(out.Take());
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[0], "refusing");
        EXPECT_EQ(Text(lines[1]), "Quit request ignored: a dialog is open");
        EXPECT_EQ(lines[2], "between");
        EXPECT_EQ(Text(lines[3]), "Received program 001");
    }
}

// The status log's echo and the program's other lines on the standard
// output, from several threads at once, through a pipe that a long write
// goes into in parts: each line arrives whole, once, and each kind of line
// (each thread's) in its order.
TEST(LogEchoLines, BothKindsOfLinesOnTheStandardOutputArriveWholeInTheirOrder)
{
    std::string tool;
    TL2_TEST_PROGRAM(tool, "tl2lines");
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    CPipeReader error;
    error.Start();
    CTestProcess p;
    p.SetStandardError(error.Writer());
    ASSERT_TRUE(p.Start(tool, {std::to_string(kThreads), std::to_string(kLines)}, {})) << p.GetError();
    error.CloseWriter();
    ASSERT_EQ(p.WaitForExit(kWaitMs), 0) << error.Take();
    int plain[kThreads] = {};
    int logged[kThreads] = {};
    int own = 0;
    const std::vector<std::string> lines = CPipeReader::Lines(p.GetOutput());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        int t = -1;
        int n = -1;
        char letter = 0;
        if (std::sscanf(line.c_str(), "plain %d %d %c", &t, &n, &letter) == 3 && t >= 0 && t < kThreads) {
            const std::string whole = "plain " + std::to_string(t) + " " + std::to_string(plain[t]) + " " +
                                      std::string(3000, static_cast<char>('a' + t));
            ASSERT_TRUE(line == whole) << "line " << i << " is cut, or mixed with another: " << line.substr(0, 40)
                                       << "... (" << line.size() << " bytes)";
            ++plain[t];
        } else if (std::sscanf(Text(line).c_str(), "log %d %d", &t, &n) == 2 && t >= 0 && t < kThreads) {
            ASSERT_EQ(Text(line), "log " + std::to_string(t) + " " + std::to_string(logged[t])) << "line " << i;
            ++logged[t];
        } else {
            ASSERT_EQ(line, "own " + std::to_string(own)) << "line " << i << " is cut, or mixed with another";
            ++own;
        }
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(plain[t], kLines) << t;
        EXPECT_EQ(logged[t], kLines) << t;
    }
    EXPECT_EQ(own, kLines / 10);
}

// Both outputs in a full pipe that nobody reads: the end waits for them at
// once, one wait for the reader, not a wait for each output and one more
// for the echo.
TEST(LogEchoLines, AnEndWithBothOutputsUnreadWaitsOnceForBoth)
{
    std::string tool;
    TL2_TEST_PROGRAM(tool, "tl2lines");
    CPipeReader pipe;
    pipe.Fill();
    CTestProcess p;
    p.SetStandardOutput(pipe.Writer());
    p.SetStandardError(pipe.Writer());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(p.Start(tool, {"1", "1"}, {})) << p.GetError();
    pipe.CloseWriter();
    EXPECT_EQ(p.WaitForExit(kWaitMs), 0);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GE(took, PlatLineOutput::kFinishIdleMs) << "the end waits for a reader";
    EXPECT_LT(took, PlatLineOutput::kFinishIdleMs * 3 / 2) << "the end waits for each output in turn";
}

// The editor as a process, with a folder of libraries of its own.
class LogEchoProcess : public CEditorProcessTest {
protected:
    LogEchoProcess() : CEditorProcessTest("tl2echo") {}
    void SetUp() override
    {
        CEditorProcessTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_FALSE(m_mLibraries.Path().empty());
    }
    // count libraries named "Library NN.tolvane2_all", in their order.
    std::vector<std::string> MakeLibraries(int count)
    {
        std::vector<std::string> paths;
        for (int i = 1; i <= count; ++i) {
            const std::string name = "Library " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".tolvane2_all";
            EXPECT_TRUE(SaveTestLibrary(m_mLibraries / name)) << name;
            paths.push_back(m_mLibraries / name);
        }
        return paths;
    }

    CScratchFolder m_mLibraries{"tl2echo"};
};

TEST_F(LogEchoProcess, AStartWithSixtyFourLibrariesPrintsEveryLineOnceInOrder)
{
    const std::vector<std::string> files = MakeLibraries(64);
    CTestProcess p;
    ASSERT_TRUE(Start(p, files)) << p.GetError();
    ASSERT_TRUE(p.WaitForLine(kStarted, kWaitMs)) << p.GetOutput();
    ::kill(p.GetPid(), SIGTERM);
    ASSERT_EQ(p.WaitForExit(kWaitMs), 0) << p.GetOutput();

    const std::vector<std::string> lines = CPipeReader::Lines(p.GetOutput());
    std::vector<size_t> opened;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("File opened") != std::string::npos)
            opened.push_back(i);
    ASSERT_EQ(opened.size(), files.size()) << p.GetOutput();
    for (size_t k = 0; k < opened.size(); ++k)
        EXPECT_EQ(Text(lines[opened[k]]), "File opened \"" + std::filesystem::path(files[k]).filename().string() + "\"")
            << k;
    // The editor's own lines where they came: the start is done once the
    // first library is open, the stop after everything.
    const auto at = [&lines](const std::string& text) {
        return static_cast<size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
    };
    const auto midi = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("No MIDI system") != std::string::npos; });
    ASSERT_NE(midi, lines.end()) << p.GetOutput();
    EXPECT_LT(static_cast<size_t>(midi - lines.begin()), opened.front());
    EXPECT_LT(opened.front(), at(kStarted));
    EXPECT_LT(at(kStarted), opened[1]);
    EXPECT_LT(opened.back(), at(kStopped));
    EXPECT_LT(at(kStopped), lines.size()) << p.GetOutput();
}

TEST_F(LogEchoProcess, AnOutputThatTakesNothingHoldsUpAndEndsNothing)
{
    enum class EOutput { kNobodyReads, kReaderGone, kTerminalClosed };
    struct Case {
        const char* what;
        EOutput output;
        // The standard error goes there too (else to the test).
        bool error;
    };
    const Case cases[] = {
        {"a full pipe nobody reads", EOutput::kNobodyReads, false},
        {"a pipe whose reader has gone", EOutput::kReaderGone, false},
        {"a terminal that was closed", EOutput::kTerminalClosed, false},
        {"both outputs in a full pipe nobody reads", EOutput::kNobodyReads, true},
        {"both outputs in a pipe whose reader has gone", EOutput::kReaderGone, true},
        {"both outputs on a terminal that was closed", EOutput::kTerminalClosed, true},
    };
    // Each file that cannot be opened is a box that nobody can see: a line
    // on the standard error, and one in the status log.
    const std::string missing = m_mLibraries / "missing.tolvane2_all";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string settings = m_mConfig / "VELNAR Tolvane 2 Sound Editor.json";
        std::filesystem::remove(settings);
        CPipeReader pipe;
        int terminal = -1;
        int given = pipe.Writer();
        if (c.output == EOutput::kTerminalClosed) {
            given = terminal = OpenClosedTerminal();
            ASSERT_GE(terminal, 0);
        } else if (c.output == EOutput::kNobodyReads) {
            pipe.Fill();
        }
        CTestProcess editor;
        editor.SetStandardOutput(given);
        if (c.error)
            editor.SetStandardError(given);
        ASSERT_TRUE(Start(editor, {missing})) << editor.GetError();
        pipe.CloseWriter();
        if (c.output == EOutput::kReaderGone)
            pipe.CloseReader();
        if (terminal >= 0)
            ::close(terminal);
        // Started: a later start, once it holds the lock, hands over to it.
        for (int waited = 0; PlatInstanceLockHolder(m_mMeeting.Path()) != editor.GetPid(); waited += 10) {
            ASSERT_LT(waited, kWaitMs) << editor.GetOutput();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Hand-overs are answered while the lines wait, the last one too.
        for (const std::vector<std::string>& files : {std::vector<std::string>{missing}, {missing}, {}}) {
            CTestProcess later;
            ASSERT_TRUE(Start(later, files)) << later.GetError();
            EXPECT_EQ(later.WaitForExit(kWaitMs), 0) << later.GetOutput() << editor.GetOutput();
        }
        ::kill(editor.GetPid(), SIGTERM);
        EXPECT_EQ(editor.WaitForExit(kWaitMs), 0) << editor.GetOutput();
        EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings written at the end";
    }
}

// A later start with both its outputs in a full pipe that nobody reads (a
// file manager's start whose log reader hangs): it hands its file over and
// ends, its line about it left to the pipe.
TEST_F(LogEchoProcess, AStartWhoseOutputNobodyReadsHandsOverAndEnds)
{
    const std::vector<std::string> files = MakeLibraries(1);
    CTestProcess editor;
    ASSERT_TRUE(Start(editor, {})) << editor.GetError();
    ASSERT_TRUE(editor.WaitForLine(kStarted, kWaitMs)) << editor.GetOutput();
    CPipeReader pipe;
    pipe.Fill();
    CTestProcess later;
    later.SetStandardOutput(pipe.Writer());
    later.SetStandardError(pipe.Writer());
    ASSERT_TRUE(Start(later, files)) << later.GetError();
    pipe.CloseWriter();
    EXPECT_EQ(later.WaitForExit(kWaitMs), 0);
    EXPECT_TRUE(editor.WaitForLine("File opened", kWaitMs)) << editor.GetOutput();
    ::kill(editor.GetPid(), SIGTERM);
    EXPECT_EQ(editor.WaitForExit(kWaitMs), 0) << editor.GetOutput();
}

}  // namespace
