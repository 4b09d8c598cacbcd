// The standard outputs' writers (PlatStandardLines.h).
#include "platform/core/PlatStandardLines.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/PlatLineOutput.h"
#include "platform/core/PlatUtf8.h"
#include "platform/core/PlatWriteAll.h"

namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

struct tagLines {
    explicit tagLines(int fd)
        : mOutput(
              fd,
              [fd](size_t count) {
                  return "(" + std::to_string(count) + " lines left out here: the standard " +
                         (fd == kStandardError ? "error" : "output") + " was not being read)";
              },
              PlatLineOutput::kMaxWaitingBytes, false, PlatLineOutput::Descriptor::kUsedAsIs)
    {
    }
    PlatLineOutput mOutput;
    const pid_t iOwner = ::getpid();
    // An end found nobody taking the lines.
    std::atomic<bool> bGivenUp{false};
};

void FinishAtExit();

// The process is ending: each line is waited for, unless an end of its
// writer gave up.
std::atomic<bool> s_bEnded{false};

// Each writer starts with its first line. Never destroyed: a line may come
// from a static destructor, or from a thread still running while the
// process ends.
std::atomic<tagLines*> s_apLines[2] = {};

tagLines* Existing(int fd)
{
    return s_apLines[fd - kStandardOutput].load();
}

tagLines& Lines(int fd)
{
    static const bool s_bAtExit = [] {
        std::atexit(&FinishAtExit);
        return true;
    }();
    (void)s_bAtExit;
    tagLines* lines = Existing(fd);
    if (lines == nullptr) {
        // Made once, whichever thread comes first.
        static std::once_flag s_mOnce[2];
        std::call_once(s_mOnce[fd - kStandardOutput], [fd] { s_apLines[fd - kStandardOutput] = new tagLines(fd); });
        lines = Existing(fd);
    }
    return *lines;
}

// Nothing gone out counts from since, or, for a writer an end gave up on,
// from its last write.
bool Finish(tagLines& lines, std::chrono::steady_clock::time_point since)
{
    if (lines.bGivenUp)
        since = std::chrono::steady_clock::time_point();
    const bool all = lines.mOutput.Finish(PlatLineOutput::kFinishIdleMs, since);
    lines.bGivenUp = !all;
    return all;
}

// The writers that have started, with one deadline.
bool FinishBoth()
{
    const auto since = std::chrono::steady_clock::now();
    bool all = true;
    for (int fd : {kStandardOutput, kStandardError})
        if (tagLines* lines = Existing(fd))
            all = Finish(*lines, since) && all;
    return all;
}

void FinishAtExit()
{
    s_bEnded = true;
    FinishBoth();
}

// A forked child's line, written by the child itself.
void WriteDirectly(int fd, std::string line)
{
    line.push_back('\n');
    PlatWriteAll(fd, line.data(), line.size());
}

void PutLine(int fd, const std::string& text)
{
    tagLines& lines = Lines(fd);
    const std::string line = PlatOneLineText(text);
    if (::getpid() != lines.iOwner) {
        WriteDirectly(fd, line);
        return;
    }
    lines.mOutput.Put(line.data(), line.size());
    if (s_bEnded && !lines.bGivenUp)
        Finish(lines, std::chrono::steady_clock::now());
}

}  // namespace

void PlatErrorLine(const std::string& text)
{
    PutLine(kStandardError, text);
}

void PlatOutputLine(const std::string& text)
{
    PutLine(kStandardOutput, text);
}

void PlatErrorPrintf(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (size < 0) {
        va_end(again);
        return;
    }
    std::vector<char> text(static_cast<size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    PlatErrorLine(std::string(text.data(), static_cast<size_t>(size)));
}

PlatLineOutput& PlatStandardOutput()
{
    return Lines(kStandardOutput).mOutput;
}

bool PlatStandardLinesFinish()
{
    return FinishBoth();
}
