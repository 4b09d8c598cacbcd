// What every program of ours does first, and what it asks of processes.
#include "platform/core/PlatProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

void RaiseOpenFileLimit()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kPlatOpenFileGoal)
        return;
    const rlim_t goal = kPlatOpenFileGoal;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? goal : std::min(limit.rlim_max, goal);
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

void PlatStartProcess()
{
    // First: the descriptors opened below, and Qt's and GLib's later, each
    // take one of the limit.
    RaiseOpenFileLimit();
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

size_t PlatOpenFileLimit()
{
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    return static_cast<size_t>(limit.rlim_cur);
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
