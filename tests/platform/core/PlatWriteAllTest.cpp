// A whole block to a descriptor: every byte arrives, in order, however
// often a signal interrupts the write and however little the reader takes
// at a time; a descriptor that takes nothing more says why.
#include "platform/core/PlatWriteAll.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Does nothing, but has to be installed: without a handler SIGUSR1 would end the process, and an
// ignored signal would not interrupt the write.
void Interrupted(int) {}

TEST(PlatWriteAll, EveryByteArrivesThroughSignalsAndShortWrites)
{
    struct Case {
        const char* what;
        PlatWriteWay way;
    };
    const Case cases[] = {{"a pipe", PlatWriteWay::kWrite}, {"a socket", PlatWriteWay::kSendNoSignal}};
    // A handler without SA_RESTART: a write it interrupts returns early,
    // having taken part of the block or nothing (EINTR).
    struct sigaction action = {};
    action.sa_handler = &Interrupted;
    struct sigaction old = {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);
    std::string block(size_t{4} << 20, '\0');
    // The letters step by 7 and shift by one more every 4093 bytes, so a piece lost, doubled or
    // out of place is likely to show. Byte 4093 is 'a', where the step alone would give 'z'.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fds[2] = {-1, -1};
        if (c.way == PlatWriteWay::kWrite) {
            ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
            ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
        } else {
            // In both cases fds[1] is written and fds[0] read, and the small buffer asked for
            // makes the 4 MiB block wait for the reader many times.
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
            const int small = 4096;
            ::setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        }
        std::string read;
        // A reader that takes a little at a time.
        std::thread reader([&] {
            char buffer[1500];
            for (;;) {
                const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
                // Zero is the end of the stream, which comes once the write end is closed. The
                // signals are aimed at the writer's thread alone, so they do not break off this
                // read.
                if (n <= 0)
                    break;
                read.append(buffer, static_cast<size_t>(n));
            }
        });
        std::atomic<bool> writing{true};
        size_t written = 0;
        std::thread writer([&] {
            written = PlatWriteAll(fds[1], block.data(), block.size(), c.way);
            writing = false;
        });
        const pthread_t target = writer.native_handle();
        std::thread signals([&] {
            while (writing) {
                ::pthread_kill(target, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        writer.join();
        signals.join();
        ::close(fds[1]);
        // Joined only after the write end is closed; before that the reader would wait for more
        // bytes and never finish.
        reader.join();
        ::close(fds[0]);
        EXPECT_EQ(written, block.size());
        // Compared inside EXPECT_TRUE, so that a failure prints the sizes and not two blocks of 4
        // MiB.
        EXPECT_TRUE(read == block) << read.size() << " of " << block.size() << " bytes, or not in order";
    }
    ::sigaction(SIGUSR1, &old, nullptr);
}

TEST(PlatWriteAll, ADescriptorThatTakesNothingMoreSaysWhy)
{
    struct Case {
        const char* what;
        PlatWriteWay way;
        int error;
    };
    const Case cases[] = {
        {"a full disk", PlatWriteWay::kWrite, ENOSPC},
        {"a socket whose peer has gone", PlatWriteWay::kSendNoSignal, EPIPE},
        {"no descriptor", PlatWriteWay::kWrite, EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays -1 in the last case, which is what gives EBADF.
        int fd = -1;
        int peer = -1;
        if (c.error == ENOSPC) {
            fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
            // Leaves out this case alone where the device cannot be opened; the others still run.
            if (fd < 0)
                continue;  // no /dev/full here
        } else if (c.error == EPIPE) {
            int fds[2];
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
            fd = fds[0];
            // With the peer closed a send fails with EPIPE, and kSendNoSignal keeps SIGPIPE from
            // ending the test.
            peer = fds[1];
            ::close(peer);
        }
        // Cleared first, so that the value checked below comes from this call and not from an
        // earlier one.
        errno = 0;
        // The result counts the bytes taken, here none; the reason is left in errno, which is read
        // before close can change it.
        EXPECT_EQ(PlatWriteAll(fd, "a line\n", 7, c.way), 0u);
        EXPECT_EQ(errno, c.error);
        if (fd >= 0)
            ::close(fd);
    }
}

}  // namespace
