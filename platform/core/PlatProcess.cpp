#include "platform/core/PlatProcess.h"

#include <cerrno>
#include <csignal>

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
