// A limit to how far this process may write into a file, for the tests of
// a write that fails part way: for the life of one of these a write past
// the limit fails (EFBIG) instead of ending the process (SIGXFSZ is
// ignored), and the limit first is as it was. Lower sets it for the whole
// process, from any thread, a save's hook included; the end (or Restore)
// puts it and the signal back. Header only.
#pragma once

#include <sys/resource.h>

#include <csignal>

class CFileSizeLimit {
public:
    CFileSizeLimit()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        m_bIgnored = ::sigaction(SIGXFSZ, &ignore, &m_sSignal) == 0;
        m_bSaved = ::getrlimit(RLIMIT_FSIZE, &m_sLimit) == 0;
    }
    ~CFileSizeLimit() { Restore(); }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsReady() const { return m_bIgnored && m_bSaved; }
    // No file grows past bytes from now on.
    static bool Lower(rlim_t bytes)
    {
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
        limit.rlim_cur = bytes;
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit and the signal as they were.
    void Restore()
    {
        if (m_bSaved)
            (void)::setrlimit(RLIMIT_FSIZE, &m_sLimit);
        if (m_bIgnored)
            (void)::sigaction(SIGXFSZ, &m_sSignal, nullptr);
        m_bSaved = m_bIgnored = false;
    }

private:
    struct sigaction m_sSignal {};
    rlimit m_sLimit{};
    bool m_bIgnored = false;
    bool m_bSaved = false;
};
