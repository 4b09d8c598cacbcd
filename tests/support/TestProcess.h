// A program started by a test: its standard output (and error) are read
// through a pipe. The program runs in a process group of its own, and the
// group (the program and whatever it started) is always ended with the
// object: by the group's id, SIGTERM, then SIGKILL after a grace period.
// Should the test die without its destructors, a guard process of the
// test's own ends the group just the same.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A guard of the test's own: should the test die without its destructors,
// it ends the process group it was started for, and every group added to
// it since (a terminal's shell and its jobs), as CTestProcess::Stop does.
// Dismissed, or gone with the object, it ends nothing.
class CGroupGuard {
public:
    CGroupGuard() = default;
    ~CGroupGuard();
    CGroupGuard(const CGroupGuard&) = delete;
    CGroupGuard& operator=(const CGroupGuard&) = delete;

    bool Start(pid_t group);
    void Add(pid_t group);
    void Dismiss();

private:
    pid_t m_guard = -1;
    // The guard acts when this pipe's other end sees the test go; what is
    // written into it are the groups added.
    int m_lifeline = -1;
};

class CTestProcess {
public:
    CTestProcess() = default;
    ~CTestProcess();
    CTestProcess(const CTestProcess&) = delete;
    CTestProcess& operator=(const CTestProcess&) = delete;

    // Starts path with the arguments (argv[0] is path) and the environment
    // of this process plus the given variables. False when it could not be
    // started (the reason in GetError()).
    bool Start(const std::string& path, const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& env = {});

    // A variable of this process that the program is not to see (before
    // Start).
    void Unset(const std::string& name) { m_asUnset.push_back(name); }
    // The folder the program starts in (before Start; default: this
    // process's).
    void SetWorkingFolder(const std::string& folder) { m_sWorkingFolder = folder; }
    // The program's standard output goes to fd, not to the pipe read here
    // (before Start; its standard error is still read).
    void SetStandardOutput(int fd) { m_iStandardOutput = fd; }
    // The same for its standard error (before Start; its standard output is
    // still read, unless given elsewhere too).
    void SetStandardError(int fd) { m_iStandardError = fd; }
    // For SetStandardOutput and SetStandardError: the program starts with
    // that descriptor closed (as `2>&-` starts it).
    static constexpr int kClosed = -2;
    // The program starts with these limits of open files (before Start;
    // `ulimit -Sn soft -Hn hard` in its shell).
    void SetOpenFileLimit(uint64_t soft, uint64_t hard)
    {
        m_uOpenFilesSoft = soft;
        m_uOpenFilesHard = hard;
    }

    // Reads the output and waits, up to timeoutMs in all, for the program
    // to end by itself; its exit status, or -1 when it ended by a signal or
    // had to be stopped at the limit. What the program left running is
    // ended then, and does not hold the wait up by holding the output open.
    int32_t WaitForExit(int32_t timeoutMs);
    // The signal that ended the program, once it has ended; 0 when it
    // exited by itself.
    int GetTermSignal() const { return m_iTermSignal; }

    // The next line of output, without its newline; false on time-out or
    // when the output ended (the program has ended and its lines are read).
    bool ReadLine(std::string& line, int32_t timeoutMs);
    // Reads lines until one contains text; false on time-out or end.
    bool WaitForLine(const std::string& text, int32_t timeoutMs);
    // Everything read so far, for failure messages.
    const std::string& GetOutput() const { return m_output; }
    const std::string& GetError() const { return m_error; }

    bool IsRunning();
    // SIGTERM (and SIGCONT, for a stopped one) to the group, up to graceMs
    // for the program to end, then SIGKILL to the group; reaps it.
    void Stop(int32_t graceMs = 5000);
    // SIGSTOP to the program, then up to timeoutMs until it has stopped:
    // a signal sent is not yet taken, and a program on another processor
    // goes on meanwhile. False when it did not stop.
    bool Suspend(int32_t timeoutMs = 10000);
    // The program's process id, also its group's.
    pid_t GetPid() const { return m_pid; }

private:
    bool FillBuffer(int32_t timeoutMs);
    // Reads what the pipe holds now, without waiting.
    void Drain();
    // True once the program has ended (it may not be reaped yet).
    bool HasEnded();
    // The program has ended: ends the rest of its group and the guard, and
    // reaps it.
    void Finish();

    pid_t m_pid = -1;
    CGroupGuard m_mGuard;
    int m_fd = -1;
    bool m_reaped = false;
    int32_t m_iExitCode = -1;
    int m_iTermSignal = 0;
    std::string m_buffer;
    std::string m_output;
    std::string m_error;
    std::vector<std::string> m_asUnset;
    std::string m_sWorkingFolder;
    int m_iStandardOutput = -1;
    int m_iStandardError = -1;
    uint64_t m_uOpenFilesSoft = 0;  // 0: as this process has them
    uint64_t m_uOpenFilesHard = 0;
};

// The path of a program built beside the tests (env TL2_BIN_DIR, else the
// folder of the running test executable), or empty when it is not there.
std::string TestBinPath(const std::string& name);
// Searches PATH for an executable; empty when there is none.
std::string FindInPath(const std::string& name);
