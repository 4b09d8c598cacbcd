// The standard error's one writer (PlatErrorLine.h).
#include "platform/core/PlatErrorLine.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/PlatLineOutput.h"
#include "platform/core/PlatUtf8.h"

namespace {

constexpr int kStandardError = 2;

// The state behind every line, made once in Lines(). Both flags only ever go from false to true;
// they are atomic because one thread can be ending the process while others still write.
struct tagErrorLines {
    PlatLineOutput mOutput{kStandardError,
                           [](size_t count) {
                               // Words the notice that stands where lines were dropped; a count of
                               // 3 gives "(3 lines left out here: ...".
                               return "(" + std::to_string(count) +
                                      " lines left out here: the standard error was not being read)";
                           },
                           PlatLineOutput::kMaxWaitingBytes, false, PlatLineOutput::Descriptor::kUsedAsIs};
    // The process that made this object. A forked child inherits the number along with the rest of
    // the memory, so comparing it with getpid() tells the child from its parent.
    const pid_t iOwner = ::getpid();
    // The process is ending: each line is waited for ...
    std::atomic<bool> bEnded{false};
    // ... unless an end found nobody taking them.
    std::atomic<bool> bGivenUp{false};
};

// Declared ahead because the two need each other: Lines() registers it, and it calls Lines().
void FinishAtExit();

tagErrorLines& Lines()
{
    // Never destroyed: a line may come from a static destructor, or from a
    // thread still running while the process ends.
    static tagErrorLines* const s_pLines = [] {
        auto* lines = new tagErrorLines;
        // Registered with the first line, not at start-up, so a process that never uses this
        // writer gets no exit handler. Static objects built before that first line are destroyed
        // after the handler has run; their lines are the ones bEnded is for.
        std::atexit(&FinishAtExit);
        return lines;
    }();
    return *s_pLines;
}

// Waits for the lines put so far to be taken, and remembers a failure for good, so that lines
// arriving later during the exit don't each wait again for a reader that isn't there.
bool Finish(tagErrorLines& lines)
{
    const bool all = lines.mOutput.Finish(PlatLineOutput::kFinishIdleMs);
    if (!all)
        lines.bGivenUp = true;
    return all;
}

void FinishAtExit()
{
    tagErrorLines& lines = Lines();
    // Set before the wait, so that a line another thread puts while Finish runs, or after it, is
    // waited for by that thread itself.
    lines.bEnded = true;
    Finish(lines);
}

// A forked child's line, written by the child itself.
void WriteDirectly(std::string line)
{
    // The newline joins the text before writing, so that the two normally leave in one call and
    // another process's output is less likely to fall between them.
    line.push_back('\n');
    size_t done = 0;
    while (done < line.size()) {
        // A write may take only part: if 4 of 10 bytes go, the next call starts at offset 4 with 6
        // left. An interrupted call is repeated; any other error, or a result of 0, drops the
        // rest, so the loop can't spin.
        const ssize_t n = ::write(kStandardError, line.data() + done, line.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

}  // namespace

void PlatErrorLine(const std::string& text)
{
    // Comes before the pid test, as it may create the state: in a child forked before any line was
    // written, the object is made here with the child's own pid, and the child then uses mOutput
    // like any other process.
    tagErrorLines& lines = Lines();
    const std::string line = PlatOneLineText(text);
    // In a child forked later, mOutput is a copy of the parent's as it stood at the fork, perhaps
    // with the parent's lines still in it, so the child goes round it.
    if (::getpid() != lines.iOwner) {
        WriteDirectly(line);
        return;
    }
    lines.mOutput.Put(line.data(), line.size());
    // The exit handler may have finished already, and nothing after it would wait for this line.
    if (lines.bEnded && !lines.bGivenUp)
        Finish(lines);
}

void PlatErrorPrintf(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list again;
    // Formatting takes two passes, and vsnprintf uses up the list it is given, so the second pass
    // needs a copy made before the first.
    va_copy(again, args);
    // With no buffer and size 0 this only measures: the result is the full length without the
    // terminating NUL, or negative when the format can't be converted.
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (size < 0) {
        va_end(again);
        return;
    }
    // One more than the length for the NUL that vsnprintf writes: "%d lines" with 12 measures 8
    // and needs 9 bytes, or the last character would be cut off.
    std::vector<char> text(static_cast<size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    // The length is passed explicitly, which leaves the NUL out and keeps text after a zero byte
    // that "%c" may have produced.
    PlatErrorLine(std::string(text.data(), static_cast<size_t>(size)));
}

// Lets a caller wait before the exit handler does. False means that not all lines were taken, and
// it has a lasting effect: lines written after the exit handler has started are then put without a
// wait of their own.
bool PlatErrorLinesFinish()
{
    return Finish(Lines());
}
