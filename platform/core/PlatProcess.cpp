// What every program of ours does first, and what it asks of processes.
#include "platform/core/PlatProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

void PlatStartProcess()
{
    // A standard descriptor the process was started without (`2>&-`) would
    // go to the next file opened: the lines meant for the terminal would
    // land in a library being saved, or in the event loop's own
    // descriptors. The empty device holds its place.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            (void)::dup2(opened, fd);
            ::close(opened);
        }
    }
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
