// A terminal window with an interactive shell (Terminal.h).
#include "tests/support/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Runs an interactive bash on a pseudo-terminal and drives it as someone at a keyboard would.
// Start forks the shell, Type writes command lines, and Read appends what the terminal shows to
// m_sOutput, which the waiting methods search. Nothing reads in the background, so output arrives
// only while a method calls Read. Jobs are known by their process group, and their state comes
// from /proc. The test makes itself a child subreaper, so jobs orphaned by the shell become its
// children; hence Close comes before WaitForJob.
constexpr int32_t kSliceMs = 20;
constexpr char kJobMark[] = "tl2job:";

// Stops at 0 once the deadline has passed: poll takes a negative timeout as "wait for ever".
int32_t LeftMs(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? int32_t(left) : 0;
}

// Fields of /proc/<pid>/stat after the command's name: [2] the process
// group, [5] the terminal's foreground group. Empty when it has gone.
std::vector<std::string> StatFields(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name may itself hold spaces and brackets, so the last ')' ends it: "42 (a) b) S 1 42
    // ..." gives [0] "S", [1] "1", [2] "42".
    const size_t name = all.rfind(')');
    std::vector<std::string> fields;
    if (name == std::string::npos)
        return fields;
    std::istringstream rest(all.substr(name + 1));
    for (std::string f; rest >> f;)
        fields.push_back(f);
    return fields;
}

}  // namespace

CTerminal::~CTerminal()
{
    EndAll();
}

bool CTerminal::Start(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& env)
{
    const std::string bash = FindInPath("bash");
    if (bash.empty()) {
        m_sError = "bash is not installed";
        return false;
    }
    // O_NOCTTY keeps the terminal from becoming the test's own. No other process may keep the
    // master open, or closing it would not hang up the shell.
    m_iMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char slave[128] = {};
    if (m_iMaster < 0 || ::grantpt(m_iMaster) != 0 || ::unlockpt(m_iMaster) != 0 ||
        ::ptsname_r(m_iMaster, slave, sizeof slave) != 0) {
        m_sError = std::string("pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    // Everything the child needs is made before the fork: it only calls
    // the kernel.
    std::vector<std::string> argStore = {bash, "--norc", "--noprofile", "-i"};
    std::vector<std::string> envStore;
    const char* path = std::getenv("PATH");
    envStore.push_back(std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"));
    envStore.push_back("TERM=dumb");
    envStore.push_back("HOME=" + folder);
    for (const auto& kv : env)
        envStore.push_back(kv.first + "=" + kv.second);
    // These point into the strings above, so both stores must be complete first: a growing vector
    // moves its strings.
    std::vector<char*> argv, envp;
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ::prctl(PR_GET_CHILD_SUBREAPER, &m_iWasSubreaper);
    m_bSubreaper = ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    const pid_t shell = ::fork();
    if (shell < 0) {
        m_sError = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    // setsid makes the child's pid its group id as well, which kill(-m_iShell) in EndAll relies
    // on. A failure in here shows only as exit code 126 (terminal), 125 (folder) or 127 (exec),
    // since Start returns true regardless.
    if (shell == 0) {
        ::setsid();
        // The first terminal a session leader opens is its own.
        const int tty = ::open(slave, O_RDWR);
        if (tty < 0)
            ::_exit(126);
        ::ioctl(tty, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd)
            ::dup2(tty, fd);
        ::syscall(SYS_close_range, 3L, long(~0u), 0L);
        // Ignored signals and the signal mask survive execve, so both are reset, or the shell and
        // its jobs would inherit the test's.
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig)
            ::sigaction(sig, &byDefault, nullptr);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(125);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    m_iShell = shell;
    m_mGuard.Start(shell);
    return true;
}

// False only when the master is closed. A timeout or a hang-up returns true, so a caller that
// loops needs its own deadline.
bool CTerminal::Read(int32_t timeoutMs)
{
    if (m_iMaster < 0)
        return false;
    pollfd p{m_iMaster, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return true;
    char buf[4096];
    const ssize_t n = ::read(m_iMaster, buf, sizeof buf);
    // poll returns at once on a hung-up terminal; the pause below keeps waiting callers from
    // spinning.
    if (n > 0)
        m_sOutput.append(buf, size_t(n));
    else if (n < 0 && errno == EIO)
        // Nothing holds the terminal any more.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, kSliceMs)));
    return true;
}

// A write may take only part of the line, so it goes on from done. The echo reaches m_sOutput only
// with a later Read.
bool CTerminal::Type(const std::string& line)
{
    if (m_iMaster < 0)
        return false;
    const std::string typed = line + "\n";
    size_t done = 0;
    while (done < typed.size()) {
        const ssize_t n = ::write(m_iMaster, typed.data() + done, typed.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Searches all output since Start, the echo of typed lines included, so text shown earlier matches
// at once.
bool CTerminal::WaitForOutput(const std::string& text, int32_t timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_sOutput.find(text) == std::string::npos) {
        if (LeftMs(until) == 0 || !Read(std::min(LeftMs(until), kSliceMs)))
            return false;
    }
    return true;
}

pid_t CTerminal::StartJob(const std::string& commandLine, int32_t timeoutMs)
{
    // Searching from here skips the marks of earlier jobs.
    const size_t from = m_sOutput.size();
    if (!Type(commandLine + " & echo " + kJobMark + "$!"))
        return -1;
    // The line typed shows the mark too, followed by "$!", not by digits.
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t last = -1;
    for (;;) {
        // The echoed "tl2job:$!" has no digits and is passed over; "tl2job:42" at the end of the
        // output may be half of 4242, so it waits for another Read.
        for (size_t at = m_sOutput.find(kJobMark, from); at != std::string::npos && last < 0;
             at = m_sOutput.find(kJobMark, at + 1)) {
            const size_t digits = at + std::strlen(kJobMark);
            size_t end = digits;
            while (end < m_sOutput.size() && std::isdigit(static_cast<unsigned char>(m_sOutput[end])))
                ++end;
            // Whole once the line's end is there.
            if (end > digits && end < m_sOutput.size())
                last = pid_t(std::atol(m_sOutput.substr(digits, end - digits).c_str()));
        }
        if (last > 0 || LeftMs(until) == 0 || !Read(std::min(LeftMs(until), kSliceMs)))
            break;
    }
    // "$!" is the last command of a pipeline; its group is the first's.
    const std::vector<std::string> fields = last > 0 ? StatFields(last) : std::vector<std::string>();
    // Also the case when the process has ended and been reaped before its stat was read.
    if (fields.size() < 3) {
        m_sError = "the job did not start: " + m_sOutput.substr(from);
        return -1;
    }
    // For "a | b &" with pids 500 and 501, "$!" is 501 and this field 500, the id by which signals
    // reach both.
    const pid_t job = pid_t(std::atol(fields[2].c_str()));
    m_aJobs.push_back(job);
    m_mGuard.Add(job);
    return job;
}

// "fg" without an argument takes bash's current job, so job should be the one started last. It has
// arrived when the terminal's foreground group is job; a leader that has gone ends the wait with
// false.
bool CTerminal::BringToForeground(pid_t job, int32_t timeoutMs)
{
    if (!Type("fg"))
        return false;
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::vector<std::string> fields = StatFields(job);
        if (fields.size() > 5 && fields[5] == std::to_string(job))
            return true;
        if (fields.empty() || LeftMs(until) == 0 || !Read(std::min(LeftMs(until), kSliceMs)))
            return false;
    }
}

// Closing the master hangs up the terminal, which sends SIGHUP to the shell. Read and Type return
// false from then on.
bool CTerminal::Close(int32_t timeoutMs)
{
    if (m_iMaster >= 0) {
        ::close(m_iMaster);
        m_iMaster = -1;
    }
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_bShellReaped && m_iShell > 0) {
        // An error counts as reaped too: there is no child left to wait for.
        if (::waitpid(m_iShell, nullptr, WNOHANG) != 0) {
            m_bShellReaped = true;
            break;
        }
        if (LeftMs(until) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Waits for the group's leader, whose pid is the job id. status must not be null, as one path
// writes to it directly.
bool CTerminal::WaitForJob(pid_t job, int32_t timeoutMs, int* status)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const pid_t got = ::waitpid(job, status, WNOHANG);
        if (got == job)
            return true;
        // Once the shell has gone what lives of its jobs is the test's.
        if (got < 0 && errno == ECHILD && m_bShellReaped && m_bSubreaper) {
            *status = kTakenByTheShell;
            return true;
        }
        // While the shell lives the job is its child, not the test's, so waitpid fails and this
        // returns false without waiting.
        if (got < 0 || LeftMs(until) == 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The shell is killed and reaped first, so that its jobs pass to the test while it is still
// subreaper. A second call finds nothing left to do.
void CTerminal::EndAll()
{
    if (m_iShell > 0 && !m_bShellReaped) {
        ::kill(-m_iShell, SIGKILL);
        ::waitpid(m_iShell, nullptr, 0);
        m_bShellReaped = true;
    }
    // The shell has gone: what is left of its jobs is the test's to reap.
    for (pid_t job : m_aJobs) {
        ::kill(-job, SIGKILL);
        // Collects each child in the group until waitpid finds none, so a pipeline leaves no
        // zombies.
        while (::waitpid(-job, nullptr, 0) > 0) {
        }
    }
    m_aJobs.clear();
    if (m_iMaster >= 0) {
        ::close(m_iMaster);
        m_iMaster = -1;
    }
    // Restored only after the reaping above, which needs the orphans to come here.
    if (m_bSubreaper)
        ::prctl(PR_SET_CHILD_SUBREAPER, m_iWasSubreaper);
    m_bSubreaper = false;
    m_mGuard.Dismiss();
}
