#pragma once
// Lines for the standard output (or another descriptor), written by a
// thread of this object's own: whoever hands a line over never waits for
// the reader, however slow, stopped or gone it is. The lines go out whole,
// once each, in the order they were handed over.
//
// Lines of several kinds may share the descriptor (the status log's echo
// and the program's other lines on the standard output): each kind keeps
// its own order, bound, note and hold, and neither waits for the other's
// release; the one thread writes them all, so that no line is ever cut by
// another in the middle, whatever the reader (a pipe takes a long write in
// parts). A line of one kind put before a line of another may come after
// it.
//
// What waits for the reader is bounded: past the bound, while the reader
// takes nothing, lines are left out and counted, and once there is room
// again a note made by the owner says how many were left out there. An
// output that fails (a pipe whose reader has gone, a terminal hung up) is
// given up: nothing more is written or kept, and the process lives on (the
// writer holds SIGPIPE back on its own thread).
//
// Held, the lines put wait (within the same bound, a held line counting a
// few bytes more) until the owner releases them: they go out once its
// caller has done with what they tell of, never before. A line may carry a
// mark (a number that grows from line to line, such as the status log's
// line number): releasing up to a mark lets out, in order, the lines of
// that mark or lower, and stops at the first of a higher one, so that a
// line put after the one whose event is done waits for its own.
//
// Threads: AddKind, Put, Release, Drain, Finish and HasFailed from any
// thread. Nothing here throws but std::bad_alloc (AddKind).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class PlatLineOutput {
public:
    // The note standing for count lines left out (without its newline).
    using LeftOutNote = std::function<std::string(size_t count)>;
    // A kind of line of the output; the first is made with it.
    using Kind = size_t;
    static constexpr Kind kFirstKind = 0;
    // The mark of a line put without one: only a release of every line
    // (Release(), or a release up to kNoMark) lets it out.
    static constexpr uint64_t kNoMark = UINT64_MAX;

    // Bytes that may wait for a reader that takes nothing (and as many
    // again on their way out): a burst of thousands of lines fits many
    // times over, a pipe nobody reads costs no more.
    static constexpr size_t kMaxWaitingBytes = size_t{4} << 20;
    // How long the end waits for a reader that takes nothing: the program
    // then ends, and what the reader did not take is lost.
    static constexpr int32_t kFinishIdleMs = 2000;

    // How the writer holds its descriptor: a copy of its own (the caller
    // may close its descriptor at any time), or the very one, never closed
    // here, so that the lines follow it wherever it points when they are
    // written (a test that captures the standard error points it at a file
    // for a while).
    enum class Descriptor { kCopied, kUsedAsIs };

    // The first kind's note, bound and hold (held: its lines wait for
    // Release).
    PlatLineOutput(int fd, LeftOutNote note, size_t maxWaiting = kMaxWaitingBytes, bool held = false,
                   Descriptor descriptor = Descriptor::kCopied);
    // Finish(kFinishIdleMs); a writer still held up by its reader is left
    // to the end of the process.
    ~PlatLineOutput();
    PlatLineOutput(const PlatLineOutput&) = delete;
    PlatLineOutput& operator=(const PlatLineOutput&) = delete;

    // Another kind of line on the same descriptor, with its own note, bound
    // and hold.
    Kind AddKind(LeftOutNote note, bool held, size_t maxWaiting = kMaxWaitingBytes);

    // The text and a newline, of the first kind; false when it was left out
    // (no room, or the output has failed). Held, it waits for Release().
    bool Put(const char* text, size_t size);
    // The same, held until Release() or a Release(upTo) of at least mark
    // (and until every line before it is let out).
    bool Put(const char* text, size_t size, uint64_t mark);
    // The same of that kind.
    bool Put(Kind kind, const char* text, size_t size, uint64_t mark);
    // The lines of the first kind put so far may go out (held only).
    void Release();
    // The lines of the first kind put so far, in order, up to the last
    // whose mark is upTo or below, may go out; the first of a higher mark,
    // or of none, and every line after it, still wait (held only).
    void Release(uint64_t upTo);
    // The same of that kind.
    void Release(Kind kind, uint64_t upTo);
    // Waits until every line let out so far is written, the output has
    // failed, or nothing has gone out for idleMs; true when all of it was
    // written. Held lines stay held.
    bool Drain(int32_t idleMs);
    // Releases everything put, of every kind, and waits as Drain does.
    bool Finish(int32_t idleMs);
    // The same, nothing having gone out counted from since or the last
    // write, whichever is later: outputs ended together wait for their
    // readers at once, not one after the other.
    bool Finish(int32_t idleMs, std::chrono::steady_clock::time_point since);
    bool HasFailed() const;

private:
    struct tagState;
    static void Run(std::shared_ptr<tagState> state);

    std::shared_ptr<tagState> m_pState;
    std::thread m_mWriter;
};
