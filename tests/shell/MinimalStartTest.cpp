// The program as a user starts it: the status log and the MIDI port come up
// whether or not a MIDI system exists, and SIGTERM stops it in order with
// exit code 0; "--version" prints the name and version and nothing starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TestProcess.h"

// POSIX leaves the declaration of this variable to the program. Start copies it so that the child
// inherits the environment of the tests.
extern char** environ;

namespace
{
// The editor with its output on a pipe; killed by its id if a test fails.
class EditorProcess
{
public:
    // The id is positive only while the child has not been waited for. The check matters, since
    // kill with -1 would signal every process the user may signal. Waiting after the kill leaves
    // no zombie behind.
    ~EditorProcess()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            close(m_fd);
    }

    bool Start(const std::string& path, const std::vector<std::string>& env,
               const std::vector<std::string>& args = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Only standard output goes into the pipe; standard error stays that of the tests.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> vars;
        for (char** e = environ; *e != nullptr; ++e)
            vars.emplace_back(*e);
        for (const std::string& v : env)
            vars.push_back(v);
        // The pointers refer to the characters inside vars, so they are collected only once vars
        // is complete: a later push_back could move the strings. The same holds for words and argv
        // below.
        std::vector<char*> envp;
        for (std::string& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        // By convention the first argument is the program's own path.
        std::vector<std::string> words{path};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its copy of the write end. Otherwise read would not see the end
        // of the output when the child exits, and WaitFor would sit out its whole limit.
        close(fds[1]);
        m_fd = fds[0];
        // After a failed spawn the id is unspecified, and the destructor must not act on it.
        if (rc != 0)
            m_pid = -1;
        return rc == 0;
    }

    // Reads until a line holds text; false at the end of the output or
    // after a generous limit (the test then fails, it never hangs).
    bool WaitFor(const std::string& text)
    {
        // One deadline serves the whole call, however many reads it takes; the time left is worked
        // out again before each poll.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;)
        {
            size_t pos;
            // Lines already received are searched before more is read. Each one moves to m_lines
            // as it is looked at, so a later call searches only behind the last match, and
            // successive calls also check the order of the lines.
            while ((pos = m_pending.find('\n')) != std::string::npos)
            {
                std::string line = m_pending.substr(0, pos);
                m_pending.erase(0, pos + 1);
                m_lines.push_back(line);
                if (line.find(text) != std::string::npos)
                    return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buf[512];
            const ssize_t n = read(m_fd, buf, sizeof buf);
            // Zero is the end of the output and a negative value an error. A last line without its
            // newline stays in m_pending, where Output still shows it.
            if (n <= 0)
                return false;
            m_pending.append(buf, static_cast<size_t>(n));
        }
    }

    // SIGTERM, then the exit status (-1 unless it exited normally).
    int Terminate()
    {
        kill(m_pid, SIGTERM);
        return Wait();
    }

    // The exit status once it ended by itself (-1 unless it exited normally).
    int Wait()
    {
        int status = 0;
        const pid_t pid = m_pid;
        // The id is cleared before waiting, so the destructor cannot signal a number the system
        // may have given to another process.
        m_pid = -1;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    // This holds only what WaitFor has read so far.
    std::string Output() const
    {
        std::string all;
        for (const std::string& l : m_lines)
            all += l + "\n";
        return all + m_pending;
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_pending;
    std::vector<std::string> m_lines;
};

struct StartCase
{
    const char* backend;
    const char* statusLine;
};

// GoogleTest prints the parameter with this operator when a case fails.
std::ostream& operator<<(std::ostream& out, const StartCase& c)
{
    return out << "TL2_MIDI_BACKEND=" << c.backend;
}

class MinimalStart : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(MinimalStart, ReportsTheMidiSystemAndStopsInOrderOnSigterm)
{
    const std::string editor = TestBinPath("tl2editor");
    if (editor.empty())
        GTEST_SKIP() << "tl2editor is not built beside the tests";
    EditorProcess p;
    ASSERT_TRUE(p.Start(editor, {std::string("TL2_MIDI_BACKEND=") + GetParam().backend, "QT_QPA_PLATFORM=offscreen"}));
    ASSERT_TRUE(p.WaitFor(GetParam().statusLine)) << p.Output();
    ASSERT_TRUE(p.WaitFor("Tolvane 2 Sound Editor started")) << p.Output();
    EXPECT_EQ(p.Terminate(), 0) << p.Output();
    // The line can be read after the process has ended, because the pipe keeps what was written to
    // it.
    EXPECT_TRUE(p.WaitFor("Tolvane 2 Sound Editor stopped")) << p.Output();
}

TEST(MinimalStartVersion, PrintsNameAndVersionAndExits)
{
    const std::string editor = TestBinPath("tl2editor");
    if (editor.empty())
        GTEST_SKIP() << "tl2editor is not built beside the tests";
    struct Case
    {
        std::vector<std::string> args;
    };
    // The option must also work when a file argument comes before it.
    const Case cases[] = {{{"--version"}}, {{"Lib.tolvane2_all", "--version"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.size());
        EditorProcess p;
        ASSERT_TRUE(p.Start(editor, {"TL2_MIDI_BACKEND=none"}, c.args));
        ASSERT_TRUE(p.WaitFor("Tolvane 2 Sound Editor ")) << p.Output();
        EXPECT_EQ(p.Wait(), 0) << p.Output();
        // The process has exited, so this call reads to the end of the output and returns false
        // without waiting for the limit. It also makes Output complete for the checks below.
        EXPECT_FALSE(p.WaitFor("started")) << p.Output();
        const std::string out = p.Output();
        // The 7 skips "Editor " itself. All that follows must be digits, dots and newlines with
        // exactly two dots, so 1.2.3 passes and any further text fails.
        const std::string version = out.substr(out.find("Editor ") + 7);
        EXPECT_EQ(version.find_first_not_of("0123456789.\n"), std::string::npos) << out;
        EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backends, MinimalStart,
    ::testing::Values(StartCase{"none", "No MIDI system (turned off by TL2_MIDI_BACKEND=none): running without MIDI ports"},
                      StartCase{"loopback", "MIDI system: in-process loopback"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.backend); });
}  // namespace
