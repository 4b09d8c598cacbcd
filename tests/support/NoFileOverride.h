// Root reads every file whatever its mode. For the life of one of these the
// calling thread does not (its file-access capabilities are out of its
// effective set), so that a test run as root meets an unreadable file as a
// user does. Elsewhere it changes nothing. Header only.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

class CNoFileOverride {
public:
    CNoFileOverride()
    {
        m_sHeader.version = _LINUX_CAPABILITY_VERSION_3;
        m_sHeader.pid = 0;  // this thread
        if (::syscall(SYS_capget, &m_sHeader, m_asSaved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_asSaved[0], m_asSaved[1]};
        const uint32_t bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        lowered[0].effective &= ~bits;
        m_bLowered = ::syscall(SYS_capset, &m_sHeader, lowered) == 0;
    }
    ~CNoFileOverride()
    {
        if (m_bLowered)
            ::syscall(SYS_capset, &m_sHeader, m_asSaved);
    }
    CNoFileOverride(const CNoFileOverride&) = delete;
    CNoFileOverride& operator=(const CNoFileOverride&) = delete;

private:
    __user_cap_header_struct m_sHeader{};
    __user_cap_data_struct m_asSaved[2]{};
    bool m_bLowered = false;
};
