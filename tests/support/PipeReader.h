// A pipe for a test to hand out as an output: a thread of the test's own
// reads it (from Start on) into a text, until every writer has closed it.
// Fill leaves it full, so that a write waits for a reader; CloseReader
// leaves it without one. And a terminal that was closed, as an output.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CPipeReader {
public:
    CPipeReader()
    {
        if (::pipe2(m_aiFd, O_CLOEXEC) != 0)
            m_aiFd[0] = m_aiFd[1] = -1;
    }
    ~CPipeReader()
    {
        CloseWriter();
        if (m_mThread.joinable())
            m_mThread.join();
        if (m_aiFd[0] >= 0)
            ::close(m_aiFd[0]);
    }
    CPipeReader(const CPipeReader&) = delete;
    CPipeReader& operator=(const CPipeReader&) = delete;

    // The writing end (-1: none, or closed here).
    int Writer() const { return m_aiFd[1]; }
    void CloseWriter()
    {
        if (m_aiFd[1] >= 0)
            ::close(m_aiFd[1]);
        m_aiFd[1] = -1;
    }
    // Nobody reads from now on (before Start): a write gives EPIPE.
    void CloseReader()
    {
        if (!m_mThread.joinable() && m_aiFd[0] >= 0)
            ::close(m_aiFd[0]);
        if (!m_mThread.joinable())
            m_aiFd[0] = -1;
    }
    // Lines of dashes until the pipe holds not one byte more (before Start).
    void Fill()
    {
        const int flags = ::fcntl(m_aiFd[1], F_GETFL);
        ::fcntl(m_aiFd[1], F_SETFL, flags | O_NONBLOCK);
        const std::string line = std::string(4095, '-') + "\n";
        while (::write(m_aiFd[1], line.data(), line.size()) > 0) {
        }
        // A write that fits the pipe's buffer goes in whole or not at all:
        // the last room goes byte by byte, so that not even a short line
        // finds a place.
        while (::write(m_aiFd[1], "\n", 1) > 0) {
        }
        ::fcntl(m_aiFd[1], F_SETFL, flags);
    }
    void Start()
    {
        if (m_aiFd[0] < 0 || m_mThread.joinable())
            return;
        m_mThread = std::thread([this] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(m_aiFd[0], buffer, sizeof buffer)) != 0;) {
                if (n > 0) {
                    std::lock_guard<std::mutex> lock(m_mMutex);
                    m_sText.append(buffer, static_cast<size_t>(n));
                    m_cvRead.notify_all();
                } else if (errno != EINTR) {
                    break;
                }
            }
        });
    }
    // Waits until what was read holds text (after Start); false at the
    // time-out.
    bool WaitFor(const std::string& text, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        return m_cvRead.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return m_sText.find(text) != std::string::npos; });
    }
    // Everything written, once every writer has closed (this one here).
    std::string Take()
    {
        CloseWriter();
        Start();
        if (m_mThread.joinable())
            m_mThread.join();
        return m_sText;
    }
    // The lines of a text, without their newlines; those of Fill left out.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
            const std::string line = text.substr(from, end - from);
            if (line.find_first_not_of('-') != std::string::npos || line.empty())
                lines.push_back(line);
            from = end + 1;
        }
        return lines;
    }

private:
    int m_aiFd[2] = {-1, -1};
    std::thread m_mThread;
    std::mutex m_mMutex;
    std::condition_variable m_cvRead;
    std::string m_sText;
};

// The one end of a terminal whose other end is closed, as a window's
// terminal is when the window goes: writes to it give EIO. -1 when none
// can be made.
inline int OpenClosedTerminal()
{
    const int other = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (other < 0)
        return -1;
    const int end =
        ::grantpt(other) == 0 && ::unlockpt(other) == 0 ? ::open(::ptsname(other), O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    ::close(other);
    return end;
}
