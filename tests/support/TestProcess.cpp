// Programs started by the tests (TestProcess.h).
#include "tests/support/TestProcess.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long a wait for output lasts before it looks whether the program has
// ended (what it left running may hold the pipe open after it).
constexpr int32_t kSliceMs = 50;
// How long the guard gives the group after SIGTERM.
constexpr int32_t kGuardGraceMs = 5000;

int32_t RemainingMs(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? int32_t(left) : 0;
}

// The guard of a program's group: a forked copy of the test that waits for
// the end of the lifeline (nobody but the test holds its writing end, so
// that comes when the test goes, however it goes) and then ends the group
// as Stop does, and every group the test told it of on the lifeline since
// (each a process id's bytes). Forked from a process that may have other
// threads, one of them perhaps inside the allocator: it calls the kernel
// directly, nothing that could wait for a lock.
[[noreturn]] void RunGuard(int lifeline, pid_t group)
{
    constexpr int kMaxGroups = 16;
    pid_t groups[kMaxGroups] = {group};
    int count = 1;
    // The signals meant for the test (Ctrl+C at its terminal) are not its.
    const uint64_t all = ~uint64_t(0);
    syscall(SYS_rt_sigprocmask, long(SIG_BLOCK), &all, nullptr, long(sizeof all));
    // A group of its own: one that ends the test's group leaves it its work.
    syscall(SYS_setpgid, 0L, 0L);
    // It keeps nothing open but the lifeline, not the test's output either,
    // whose end whoever runs the test waits for.
    if (lifeline != 0)
        syscall(SYS_dup3, long(lifeline), 0L, 0L);
    if (syscall(SYS_close_range, 1L, long(~0u), 0L) != 0) {
        for (long fd = 1; fd < 65536; ++fd)
            syscall(SYS_close, fd);
    }
    // The test writes a whole id at once: a pipe never splits that.
    pid_t told = 0;
    for (;;) {
        const long n = syscall(SYS_read, 0L, &told, long(sizeof told));
        if (n == long(sizeof told) && told > 0 && count < kMaxGroups)
            groups[count++] = told;
        else if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    for (int i = 0; i < count; ++i) {
        syscall(SYS_kill, -long(groups[i]), long(SIGTERM));
        syscall(SYS_kill, -long(groups[i]), long(SIGCONT));
    }
    const timespec step{0, 50 * 1000 * 1000};
    for (int32_t waited = 0; waited < kGuardGraceMs; waited += 50) {
        bool left = false;
        for (int i = 0; i < count; ++i)
            left = left || syscall(SYS_kill, -long(groups[i]), 0L) == 0;
        if (!left)
            syscall(SYS_exit_group, 0L);
        syscall(SYS_nanosleep, &step, nullptr);
    }
    for (int i = 0; i < count; ++i)
        syscall(SYS_kill, -long(groups[i]), long(SIGKILL));
    syscall(SYS_exit_group, 0L);
    __builtin_unreachable();
}

}  // namespace

CGroupGuard::~CGroupGuard()
{
    Dismiss();
}

bool CGroupGuard::Start(pid_t group)
{
    Dismiss();
    int lifeline[2];
    if (pipe2(lifeline, O_CLOEXEC) != 0)
        return false;
    const pid_t guard = fork();
    if (guard == 0)
        RunGuard(lifeline[0], group);
    close(lifeline[0]);
    if (guard < 0) {
        close(lifeline[1]);
        return false;
    }
    m_guard = guard;
    m_lifeline = lifeline[1];
    return true;
}

void CGroupGuard::Add(pid_t group)
{
    if (m_lifeline >= 0 && group > 0)
        (void)!write(m_lifeline, &group, sizeof group);
}

void CGroupGuard::Dismiss()
{
    if (m_guard > 0) {
        kill(m_guard, SIGKILL);
        waitpid(m_guard, nullptr, 0);
        m_guard = -1;
    }
    if (m_lifeline >= 0) {
        close(m_lifeline);
        m_lifeline = -1;
    }
}

CTestProcess::~CTestProcess()
{
    Stop();
}

bool CTestProcess::Start(const std::string& path, const std::vector<std::string>& args,
                         const std::vector<std::pair<std::string, std::string>>& env)
{
    if (m_pid > 0) {
        m_error = "already started";
        return false;
    }
    // Build argv and envp before forking: the child only calls exec.
    std::vector<std::string> argStore;
    argStore.push_back(path);
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const auto& kv : env)
            if (entry.compare(0, kv.first.size() + 1, kv.first + "=") == 0)
                replaced = true;
        for (const std::string& name : m_asUnset)
            if (entry.compare(0, name.size() + 1, name + "=") == 0)
                replaced = true;
        if (!replaced)
            envStore.push_back(entry);
    }
    for (const auto& kv : env)
        envStore.push_back(kv.first + "=" + kv.second);
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        m_error = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // Should the test die without its destructors, the program hears
        // of it at once (the guard then ends the rest of the group).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(126);
        setpgid(0, 0);
        dup2(m_iStandardOutput >= 0 ? m_iStandardOutput : fds[1], STDOUT_FILENO);
        dup2(m_iStandardError >= 0 ? m_iStandardError : fds[1], STDERR_FILENO);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, STDIN_FILENO);
        if (m_iStandardOutput == kClosed)
            close(STDOUT_FILENO);
        if (m_iStandardError == kClosed)
            close(STDERR_FILENO);
        if (!m_sWorkingFolder.empty() && chdir(m_sWorkingFolder.c_str()) != 0)
            _exit(125);
        if (m_uOpenFilesHard > 0) {
            const rlimit limit = {rlim_t(m_uOpenFilesSoft), rlim_t(m_uOpenFilesHard)};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
                _exit(124);
        }
        execve(path.c_str(), argv.data(), envp.data());
        const char msg[] = "exec failed\n";
        (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
        _exit(127);
    }
    // Also here: a signal to the group may come before the child is there.
    setpgid(pid, pid);
    close(fds[1]);
    m_fd = fds[0];
    m_pid = pid;
    m_reaped = false;
    m_iExitCode = -1;
    m_iTermSignal = 0;
    m_mGuard.Start(pid);
    return true;
}

bool CTestProcess::FillBuffer(int32_t timeoutMs)
{
    if (m_fd < 0)
        return false;
    pollfd p{m_fd, POLLIN, 0};
    const int r = poll(&p, 1, timeoutMs);
    if (r <= 0)
        return false;
    char buf[4096];
    const ssize_t n = read(m_fd, buf, sizeof buf);
    if (n <= 0) {
        close(m_fd);
        m_fd = -1;
        return false;
    }
    m_buffer.append(buf, size_t(n));
    m_output.append(buf, size_t(n));
    return true;
}

void CTestProcess::Drain()
{
    // Bounded: what the program left running might write for ever.
    for (int i = 0; i < 1024 && FillBuffer(0); ++i) {
    }
}

bool CTestProcess::HasEnded()
{
    if (m_pid <= 0 || m_reaped)
        return true;
    siginfo_t info{};
    if (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        // Reaped by someone else: its group's id may be another's by now.
        m_reaped = true;
        m_mGuard.Dismiss();
        return true;
    }
    return info.si_pid == m_pid;
}

void CTestProcess::Finish()
{
    if (m_pid <= 0 || m_reaped)
        return;
    // Until it is reaped the program keeps its id, so the group's id is
    // still its own: what it left running is ended by it.
    kill(-m_pid, SIGKILL);
    m_mGuard.Dismiss();
    int status = 0;
    if (waitpid(m_pid, &status, 0) == m_pid) {
        m_iExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_iTermSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    m_reaped = true;
}

bool CTestProcess::ReadLine(std::string& line, int32_t timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t nl = m_buffer.find('\n');
        if (nl != std::string::npos) {
            line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return true;
        }
        if (m_fd < 0)
            return false;
        const int32_t left = RemainingMs(until);
        if (FillBuffer(std::min(left, kSliceMs)) || m_fd < 0)
            continue;
        if (HasEnded()) {
            // All it wrote is in the pipe by now; what it left running and
            // holding the pipe open is ended, not waited for.
            Drain();
            Finish();
            Drain();
            if (m_buffer.find('\n') != std::string::npos)
                continue;
            return false;
        }
        if (left == 0)
            return false;
    }
}

bool CTestProcess::WaitForLine(const std::string& text, int32_t timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (ReadLine(line, RemainingMs(until)))
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

int32_t CTestProcess::WaitForExit(int32_t timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!HasEnded()) {
        const int32_t left = RemainingMs(until);
        if (left == 0) {
            Stop(0);
            return -1;
        }
        if (m_fd >= 0)
            FillBuffer(std::min(left, kSliceMs));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 5)));
    }
    Drain();
    Finish();
    Drain();
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    return m_iExitCode;
}

bool CTestProcess::IsRunning()
{
    if (m_pid <= 0 || m_reaped)
        return false;
    if (!HasEnded())
        return true;
    Finish();
    return false;
}

bool CTestProcess::Suspend(int32_t timeoutMs)
{
    if (m_pid <= 0 || m_reaped || ::kill(m_pid, SIGSTOP) != 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The state follows the name, which may hold anything but ends at
        // the last ')'.
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t name = stat.rfind(')');
        if (name == std::string::npos || name + 2 >= stat.size())
            return false;
        if (stat[name + 2] == 'T')
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CTestProcess::Stop(int32_t graceMs)
{
    if (m_pid > 0 && !m_reaped && !HasEnded()) {
        // SIGCONT after it: a stopped program takes the SIGTERM too.
        kill(-m_pid, SIGTERM);
        kill(-m_pid, SIGCONT);
        const auto until = Clock::now() + std::chrono::milliseconds(graceMs);
        while (!HasEnded() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!HasEnded()) {
            kill(-m_pid, SIGKILL);
            siginfo_t info{};
            waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOWAIT);
        }
    }
    Finish();
    m_mGuard.Dismiss();
    if (m_fd >= 0) {
        // Keep what is left for failure messages.
        Drain();
        close(m_fd);
        m_fd = -1;
    }
}

std::string TestBinPath(const std::string& name)
{
    std::string dir;
    if (const char* env = std::getenv("TL2_BIN_DIR"); env != nullptr && *env != '\0')
        dir = env;
    else {
        // The tools are built beside the test executables.
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            return {};
        dir.assign(self, size_t(n));
        dir.erase(dir.find_last_of('/') == std::string::npos ? 0 : dir.find_last_of('/'));
    }
    const std::string path = dir + "/" + name;
    return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

std::string FindInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string all = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= all.size()) {
        const size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + name;
            struct stat st;
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}
