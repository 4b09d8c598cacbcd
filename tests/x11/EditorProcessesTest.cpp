// The editor as the tests start it, on a display of the test's own and
// offscreen, makes no process of its own from its start to its quit: traced
// with strace, nothing forks (without a session bus libdbus would fork a
// bus launcher from a thread of the editor, and under the sanitizers such a
// fork can hang before its exec, holding the editor's lock file and the
// test's output). Skipped where Xvfb or strace is missing or cannot run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestProcess.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

constexpr int32_t kWaitMs = 120000;

// The trace's lines that made a process (a clone that is no thread, a
// fork), and after them what was run, for the failure message.
std::string ProcessesMade(const std::string& trace)
{
    std::string made, run;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const bool clone = line.find(" clone(") != std::string::npos || line.find(" clone3(") != std::string::npos;
        const bool fork = line.find(" fork(") != std::string::npos || line.find(" vfork(") != std::string::npos;
        if ((clone && line.find("CLONE_THREAD") == std::string::npos) || fork)
            made += "\n  " + line;
        else if (line.find(" execve(") != std::string::npos)
            run += "\n  " + line;
    }
    return made.empty() ? made : made + "\nand ran:" + run;
}

// A folder of the test's own, gone with it.
struct tagFolder {
    std::string sPath;
    ~tagFolder()
    {
        std::error_code ignored;
        if (!sPath.empty())
            std::filesystem::remove_all(sPath, ignored);
    }
};

}  // namespace

TEST(EditorProcesses, TheEditorATestStartsForksNothing)
{
    CXvfbDisplay display;
    std::string editor;
    TL2_START_EDITOR_DISPLAY(display, 1024, 768, kWaitMs, editor);
    const std::string strace = FindInPath("strace");
    if (strace.empty())
        GTEST_SKIP() << "strace is not installed (Debian package strace)";
    char made[] = "/tmp/tl2forkXXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const tagFolder folder{made};

    for (const char* platform : {"xcb", "offscreen"}) {
        SCOPED_TRACE(platform);
        const std::string home = folder.sPath + "/" + platform;
        std::filesystem::create_directories(home);
        const std::string trace = home + "/trace";
        CTestProcess program;
        program.Unset("WAYLAND_DISPLAY");
        ASSERT_TRUE(program.Start(strace, {"-f", "-qq", "-o", trace, "-e", "trace=process", editor},
                                  {{"DISPLAY", display.GetName()},
                                   {"QT_QPA_PLATFORM", platform},
                                   {"TL2_MIDI_BACKEND", "none"},
                                   {"XDG_CONFIG_HOME", home},
                                   {"TL2_INSTANCE_DIR", home}}))
            << program.GetError();
        if (!program.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) {
            program.Stop();
            std::ifstream in(trace);
            if (!in.good() || in.peek() == std::ifstream::traits_type::eof())
                GTEST_SKIP() << "strace cannot trace here: " << program.GetOutput();
            FAIL() << "the editor did not start: " << program.GetOutput();
        }
        // strace holds the signals meant for it while it traces into a
        // file: SIGTERM to the group quits the editor, and strace with it.
        program.Stop(kWaitMs);
        EXPECT_NE(program.GetOutput().find("Tolvane 2 Sound Editor stopped"), std::string::npos) << program.GetOutput();
        const std::string processes = ProcessesMade(trace);
        EXPECT_TRUE(processes.empty()) << "the editor made processes:" << processes;
    }
}
