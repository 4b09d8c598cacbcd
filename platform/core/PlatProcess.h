#pragma once
// What every program of ours does first, before any file is written, and
// what it asks of processes and of its environment.
//
// Threads: call it once, on the main thread, before other threads start
// (signal dispositions are process-wide). Nothing here throws.

#include <cstddef>
#include <cstdint>

// Ignores SIGXFSZ, so that a write past the file-size limit (ulimit -f)
// fails with EFBIG like a full disk: the save in progress then reports its
// failure and removes its temporary file, where the signal's default action
// would kill the process in the middle of the save. Ignores SIGPIPE, so
// that a line on an output whose reader has gone (a pager quit, a tee
// ended with its terminal) is lost alone, not the program with it. A
// standard input, output or error the process was started without is
// opened on /dev/null, so that no file of the program takes its number.
// Raises the number of files the process may have open at once (its soft
// limit, `ulimit -n`) towards the hard one, to kPlatOpenFileGoal at most,
// as programs that open many files do; a higher soft limit stays.
void PlatStartProcess();

// What PlatStartProcess raises the open-file limit to, at most: far above
// the few dozen a program of ours holds open, and no more than FD_SETSIZE,
// so that a library that still waits with select() never meets a
// descriptor it cannot watch.
constexpr size_t kPlatOpenFileGoal = 1024;

// How many files the process may have open at once now (its soft limit);
// SIZE_MAX when there is no limit.
size_t PlatOpenFileLimit();

// Whether a process of that id lives now, ours or another user's (a zombie
// counts as living). Any thread; async-signal-safe.
bool PlatProcessIsAlive(int pid);

// The time asked for a wait, or the tests' shorter one from the environment
// variable named (whole milliseconds from 1 up; anything else is ignored, and
// it never makes a wait longer, nor one of 0 or less a wait at all).
int32_t PlatShortenedMs(const char* variable, int32_t asked);
