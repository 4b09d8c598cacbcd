// A terminal window as a user has one: an interactive bash on a
// pseudo-terminal of the test's own, typed at and read from, and closed as
// a window is closed. Closing lets go of the terminal's master side: the
// shell hears SIGHUP, hangs up its jobs and ends, and the kernel hangs up
// the foreground job once the shell has ended.
//
// The shell starts in a session of its own with every signal at its
// default and nothing blocked, as a terminal starts it, and with only the
// environment given (PATH, TERM and HOME added). While the object lives
// the test is the child subreaper: jobs that outlive the shell become the
// test's children, so WaitForJob tells how they ended. The shell and the
// jobs left are ended with the object, and by a guard when the test dies.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestProcess.h"

class CTerminal {
public:
    CTerminal() = default;
    ~CTerminal();
    CTerminal(const CTerminal&) = delete;
    CTerminal& operator=(const CTerminal&) = delete;

    // Opens the terminal and starts the shell in it, in folder (also its
    // HOME, where its history goes). False when it could not (GetError()).
    bool Start(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& env);

    // Types a line and Return.
    bool Type(const std::string& line);
    // Reads the terminal until what it showed holds text; false on
    // time-out or once the terminal is closed.
    bool WaitForOutput(const std::string& text, int32_t timeoutMs);

    // Starts a command line as a job in the background ("&"); its process
    // group (its first command's process id), or -1.
    pid_t StartJob(const std::string& commandLine, int32_t timeoutMs);
    // "fg": true once the job holds the terminal (the kernel's foreground
    // group), so that a hang-up reaches it as the terminal's own.
    bool BringToForeground(pid_t job, int32_t timeoutMs);

    // Closes the window, then waits for the shell to end: by then every
    // hang-up the closing sends has been sent.
    bool Close(int32_t timeoutMs);
    // After Close: waits for the job's first process to end; its wait
    // status, or kTakenByTheShell when it ended before the shell did (the
    // shell then took its status). False when it did not end within the
    // time.
    static constexpr int kTakenByTheShell = -1;
    bool WaitForJob(pid_t job, int32_t timeoutMs, int* status);

    const std::string& GetOutput() const { return m_sOutput; }
    const std::string& GetError() const { return m_sError; }

private:
    // Reads what the terminal shows within timeoutMs; false once closed.
    bool Read(int32_t timeoutMs);
    void EndAll();

    int m_iMaster = -1;
    pid_t m_iShell = -1;
    bool m_bShellReaped = false;
    std::vector<pid_t> m_aJobs;
    int m_iWasSubreaper = 0;
    bool m_bSubreaper = false;
    CGroupGuard m_mGuard;
    std::string m_sOutput;
    std::string m_sError;
};
