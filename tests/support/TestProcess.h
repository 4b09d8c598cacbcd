// A program started by a test: its standard output (and error) are read
// through a pipe, and the process is always ended when the object goes, by
// its own process id (SIGTERM, then SIGKILL after a grace period).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // The program in a process group of its own (before Start), for a test
    // that stops it: the kernel sends SIGHUP and SIGCONT to a stopped group
    // that has no parent outside it in its session (as when the tests run
    // in the background), but never to this one while the test runs.
    void SetOwnProcessGroup() { m_bOwnProcessGroup = true; }

    // Reads all the output and waits, up to timeoutMs in all, for the
    // program to end by itself; its exit status, or -1 when it ended by a
    // signal or had to be stopped at the limit.
    int32_t WaitForExit(int32_t timeoutMs);

    // The next line of output, without its newline; false on time-out or
    // when the output ended.
    bool ReadLine(std::string& line, int32_t timeoutMs);
    // Reads lines until one contains text; false on time-out or end.
    bool WaitForLine(const std::string& text, int32_t timeoutMs);
    // Everything read so far, for failure messages.
    const std::string& GetOutput() const { return m_output; }
    const std::string& GetError() const { return m_error; }

    bool IsRunning();
    // SIGTERM, up to graceMs for it to end, then SIGKILL; reaps it.
    void Stop(int32_t graceMs = 2000);
    pid_t GetPid() const { return m_pid; }

private:
    bool FillBuffer(int32_t timeoutMs);

    pid_t m_pid = -1;
    int m_fd = -1;
    bool m_reaped = false;
    std::string m_buffer;
    std::string m_output;
    std::string m_error;
    std::vector<std::string> m_asUnset;
    std::string m_sWorkingFolder;
    bool m_bOwnProcessGroup = false;
};

// The path of a program built beside the tests (env TL2_BIN_DIR, else the
// folder of the running test executable), or empty when it is not there.
std::string TestBinPath(const std::string& name);
// Searches PATH for an executable; empty when there is none.
std::string FindInPath(const std::string& name);
