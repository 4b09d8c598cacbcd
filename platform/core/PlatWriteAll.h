#pragma once
// Writing a whole block to a descriptor: a write that a signal interrupts
// is made again, and one that takes only part of the block (a pipe, a
// socket, a disk filling up) goes on with the rest.
//
// Threads: any. Nothing here throws.

#include <cstddef>

// How the bytes go out.
enum class PlatWriteWay {
    kWrite,
    // A socket: a peer that has gone gives EPIPE, never SIGPIPE.
    kSendNoSignal,
};

// Writes size bytes of data to fd and returns how many went out: size, or
// fewer when a write failed (errno says why) or took nothing (errno is
// then 0). A descriptor that would block (EAGAIN) ends the loop too: the
// caller decides whether to wait for it.
size_t PlatWriteAll(int fd, const void* data, size_t size, PlatWriteWay way = PlatWriteWay::kWrite);
