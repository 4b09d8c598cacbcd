// Programs started by the tests (TestProcess.h).
#include "tests/support/TestProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int32_t RemainingMs(Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return left > 0 ? int32_t(left) : 0;
}

}  // namespace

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
        // Should the test die without its destructors, the program still ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(126);
        if (m_bOwnProcessGroup)
            (void)setpgid(0, 0);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0)
            dup2(devnull, STDIN_FILENO);
        if (!m_sWorkingFolder.empty() && chdir(m_sWorkingFolder.c_str()) != 0)
            _exit(125);
        execve(path.c_str(), argv.data(), envp.data());
        const char msg[] = "exec failed\n";
        (void)!write(STDERR_FILENO, msg, sizeof msg - 1);
        _exit(127);
    }
    close(fds[1]);
    m_fd = fds[0];
    m_pid = pid;
    m_reaped = false;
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
        if (!FillBuffer(RemainingMs(until))) {
            if (m_fd < 0 || RemainingMs(until) == 0)
                return false;
        }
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
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_fd >= 0 && RemainingMs(until) > 0)
        FillBuffer(RemainingMs(until));
    if (m_pid <= 0 || m_reaped)
        return -1;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid)
            break;
        if (r < 0 || RemainingMs(until) == 0) {
            Stop(0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_reaped = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool CTestProcess::IsRunning()
{
    if (m_pid <= 0 || m_reaped)
        return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_reaped = true;
        return false;
    }
    return true;
}

void CTestProcess::Stop(int32_t graceMs)
{
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGTERM);
        const auto until = Clock::now() + std::chrono::milliseconds(graceMs);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (Clock::now() >= until) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_reaped = true;
    }
    if (m_fd >= 0) {
        // Keep what is left for failure messages.
        while (FillBuffer(0)) {
        }
        if (m_fd >= 0)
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
