#include "platform/core/PlatProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

void PlatStartProcess()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    (void)::sigaction(SIGXFSZ, &ignore, nullptr);
    (void)::sigaction(SIGPIPE, &ignore, nullptr);
}

bool PlatProcessIsAlive(int pid)
{
    // EPERM: it lives, as another user's.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

int32_t PlatShortenedMs(const char* variable, int32_t asked)
{
    const char* cut = variable != nullptr ? std::getenv(variable) : nullptr;
    if (asked <= 0 || cut == nullptr || *cut == '\0' || std::strlen(cut) > 9 ||
        std::strspn(cut, "0123456789") != std::strlen(cut))
        return asked;
    const int32_t ms = static_cast<int32_t>(std::atol(cut));
    return ms >= 1 && ms < asked ? ms : asked;
}
