// A whole block to a descriptor (PlatWriteAll.h).
#include "platform/core/PlatWriteAll.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

size_t PlatWriteAll(int fd, const void* data, size_t size, PlatWriteWay way)
{
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = way == PlatWriteWay::kSendNoSignal ? ::send(fd, bytes + done, size - done, MSG_NOSIGNAL)
                                                             : ::write(fd, bytes + done, size - done);
        if (n > 0) {
            // With size 10 and a first call that takes 4, the next round passes bytes + 4 and a
            // length of 6.
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A result of 0 leaves errno as some earlier call set it, so it is cleared to keep the
            // caller from reading a stale error.
            if (n == 0)
                errno = 0;
            break;
        }
    }
    return done;
}
