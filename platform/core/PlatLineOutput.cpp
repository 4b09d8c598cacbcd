// Lines written by a thread of their own (PlatLineOutput.h).
#include "platform/core/PlatLineOutput.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/core/PlatWriteAll.h"

namespace {

using Clock = std::chrono::steady_clock;

// One write at most: the end's wait sees progress this often.
constexpr size_t kWriteChunk = size_t{64} << 10;
// A store left this large by a burst is given back once written.
constexpr size_t kKeptCapacity = size_t{64} << 10;

// A held line, for what it costs to wait.
struct tagHeldLine {
    uint64_t uMark;
    size_t uSize;  // its bytes in the store, its newline included
};

// The lines of one kind (every member under the output's mutex).
struct tagKind {
    PlatLineOutput::LeftOutNote fNote;
    size_t uMaxWaiting = 0;
    std::string sWaiting;
    size_t uReleased = 0;  // the bytes of sWaiting the writer may take
    bool bHeld = false;
    // The lines of sWaiting after uReleased, in order (held only).
    std::deque<tagHeldLine> aHeld;
    size_t uLeftOut = 0;

    // What a line costs to wait: its bytes, and its place among the held.
    size_t Cost(size_t size) const { return size + 1 + (bHeld ? sizeof(tagHeldLine) : 0); }
    size_t WaitingCost() const { return sWaiting.size() + aHeld.size() * sizeof(tagHeldLine); }

    // The note of the lines left out, when it fits now; true when the
    // writer has lines to take where it had none.
    bool PutNote()
    {
        if (uLeftOut == 0)
            return false;
        const std::string note = fNote ? fNote(uLeftOut) : std::string();
        if (WaitingCost() + Cost(note.size()) > uMaxWaiting)
            return false;
        uLeftOut = 0;
        // In the place of the lines it stands for: it goes with the line
        // before it.
        return Append(note.data(), note.size(), 0);
    }

    // The line and its newline into the store; out at once unless held.
    bool Append(const char* text, size_t size, uint64_t mark)
    {
        if (size > 0)
            sWaiting.append(text, size);
        sWaiting.push_back('\n');
        if (!bHeld)
            return ReleaseUpTo(PlatLineOutput::kNoMark);
        aHeld.push_back({mark, size + 1});
        return false;
    }

    // The writer may take the held lines up to the last of mark upTo or
    // below (every line, for kNoMark).
    bool ReleaseUpTo(uint64_t upTo)
    {
        size_t released = uReleased;
        if (upTo == PlatLineOutput::kNoMark) {
            aHeld.clear();
            released = sWaiting.size();
        }
        while (!aHeld.empty() && aHeld.front().uMark <= upTo) {
            released += aHeld.front().uSize;
            aHeld.pop_front();
        }
        const bool wake = uReleased == 0 && released > 0;
        uReleased = released;
        return wake;
    }

    // What the writer may take, after what out holds.
    void TakeReleased(std::string& out)
    {
        if (uReleased == 0)
            return;
        if (out.empty() && uReleased == sWaiting.size()) {
            out.swap(sWaiting);
        } else {
            out.append(sWaiting, 0, uReleased);
            sWaiting.erase(0, uReleased);
        }
        uReleased = 0;
    }

    void Clear()
    {
        std::string().swap(sWaiting);
        aHeld.clear();
        uReleased = 0;
        uLeftOut = 0;
    }
};

}  // namespace

struct PlatLineOutput::tagState {
    std::mutex mMutex;
    std::condition_variable cvChanged;
    int iFd = -1;
    bool bOwnsFd = true;
    std::deque<tagKind> aKinds;  // a deque: a kind added keeps the others in place
    Clock::time_point tWritten;  // the last write that took bytes
    bool bWriting = false;
    bool bFailed = false;
    bool bStop = false;

    bool AnyReleased() const
    {
        return std::any_of(aKinds.begin(), aKinds.end(), [](const tagKind& k) { return k.uReleased > 0; });
    }

    // Wakes the writer for lines it may take now (mutex held).
    void Wake(bool wake)
    {
        if (wake)
            cvChanged.notify_all();
    }

    // Until what is let out is written (finishing: every line put, each
    // kind's note too), the output fails, or nothing has gone out for
    // idleMs since the later of since and the last write (lock held on the
    // mutex); true when it was all written (finishing: none left out).
    bool WaitWritten(std::unique_lock<std::mutex>& lock, int32_t idleMs, Clock::time_point since, bool finishing)
    {
        for (;;) {
            if (bFailed)
                return false;
            if (finishing) {
                for (tagKind& k : aKinds) {
                    Wake(k.PutNote());
                    Wake(k.ReleaseUpTo(kNoMark));
                }
            }
            const bool done = finishing ? std::all_of(aKinds.begin(), aKinds.end(),
                                                      [](const tagKind& k) { return k.sWaiting.empty(); })
                                        : !AnyReleased();
            if (!bWriting && done)
                return !finishing ||
                       std::all_of(aKinds.begin(), aKinds.end(), [](const tagKind& k) { return k.uLeftOut == 0; });
            const Clock::time_point until = std::max(since, tWritten) + std::chrono::milliseconds(idleMs);
            if (Clock::now() >= until)
                return false;
            cvChanged.wait_until(lock, until);
        }
    }

    // Everything in out, or false once the output fails (mutex not held).
    bool WriteOut(const std::string& out)
    {
        size_t done = 0;
        while (done < out.size()) {
            const size_t n = std::min(out.size() - done, kWriteChunk);
            const size_t written = PlatWriteAll(iFd, out.data() + done, n);
            const int error = errno;
            if (written > 0) {
                done += written;
                std::lock_guard<std::mutex> lock(mMutex);
                tWritten = Clock::now();
                cvChanged.notify_all();
            }
            if (written == n)
                continue;
            // A descriptor made non-blocking by whoever shares it: wait here.
            if (error == EAGAIN || error == EWOULDBLOCK) {
                pollfd p{iFd, POLLOUT, 0};
                if (::poll(&p, 1, -1) >= 0 || errno == EINTR)
                    continue;
            }
            return false;
        }
        return true;
    }
};

PlatLineOutput::PlatLineOutput(int fd, LeftOutNote note, size_t maxWaiting, bool held, Descriptor descriptor)
    : m_pState(std::make_shared<tagState>())
{
    tagState& s = *m_pState;
    s.aKinds.emplace_back();
    s.aKinds.back().fNote = std::move(note);
    s.aKinds.back().uMaxWaiting = maxWaiting;
    s.aKinds.back().bHeld = held;
    s.bOwnsFd = descriptor == Descriptor::kCopied;
    if (s.bOwnsFd)
        s.iFd = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 3) : -1;
    else
        s.iFd = fd >= 0 && ::fcntl(fd, F_GETFD) != -1 ? fd : -1;
    if (s.iFd < 0) {
        s.bFailed = true;
        return;
    }
    try {
        m_mWriter = std::thread(&PlatLineOutput::Run, m_pState);
    } catch (...) {
        if (s.bOwnsFd)
            ::close(s.iFd);
        s.iFd = -1;
        s.bFailed = true;
    }
}

PlatLineOutput::~PlatLineOutput()
{
    Finish(kFinishIdleMs);
    if (!m_mWriter.joinable())
        return;
    bool stuck = false;
    {
        std::lock_guard<std::mutex> lock(m_pState->mMutex);
        m_pState->bStop = true;
        stuck = m_pState->bWriting || std::any_of(m_pState->aKinds.begin(), m_pState->aKinds.end(),
                                                  [](const tagKind& k) { return !k.sWaiting.empty(); });
        m_pState->cvChanged.notify_all();
    }
    // Held up by its reader: joining would wait as long. It keeps its
    // state and its own descriptor.
    if (stuck)
        m_mWriter.detach();
    else
        m_mWriter.join();
}

void PlatLineOutput::Run(std::shared_ptr<tagState> state)
{
    // A reader that has gone gives EPIPE here, not a signal that ends the
    // process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    tagState& s = *state;
    std::string out;
    std::unique_lock<std::mutex> lock(s.mMutex);
    for (;;) {
        s.cvChanged.wait(lock, [&s] { return s.bStop || s.AnyReleased(); });
        if (!s.AnyReleased())
            break;
        // Whole lines of each kind, one kind after the other.
        for (tagKind& k : s.aKinds)
            k.TakeReleased(out);
        s.bWriting = true;
        lock.unlock();
        const bool ok = s.WriteOut(out);
        out.clear();
        if (out.capacity() > kKeptCapacity)
            std::string().swap(out);
        lock.lock();
        s.bWriting = false;
        if (!ok) {
            s.bFailed = true;
            for (tagKind& k : s.aKinds)
                k.Clear();
        } else {
            for (tagKind& k : s.aKinds)
                k.PutNote();
        }
        s.cvChanged.notify_all();
        if (!ok)
            break;
    }
    if (s.bOwnsFd)
        ::close(s.iFd);
    s.iFd = -1;
}

PlatLineOutput::Kind PlatLineOutput::AddKind(LeftOutNote note, bool held, size_t maxWaiting)
{
    std::lock_guard<std::mutex> lock(m_pState->mMutex);
    tagKind& k = m_pState->aKinds.emplace_back();
    k.fNote = std::move(note);
    k.uMaxWaiting = maxWaiting;
    k.bHeld = held;
    return m_pState->aKinds.size() - 1;
}

bool PlatLineOutput::Put(const char* text, size_t size)
{
    return Put(kFirstKind, text, size, kNoMark);
}

bool PlatLineOutput::Put(const char* text, size_t size, uint64_t mark)
{
    return Put(kFirstKind, text, size, mark);
}

bool PlatLineOutput::Put(Kind kind, const char* text, size_t size, uint64_t mark)
{
    tagState& s = *m_pState;
    std::lock_guard<std::mutex> lock(s.mMutex);
    if (s.bFailed || kind >= s.aKinds.size())
        return false;
    tagKind& k = s.aKinds[kind];
    s.Wake(k.PutNote());
    if (k.uLeftOut > 0 || k.WaitingCost() + k.Cost(size) > k.uMaxWaiting) {
        ++k.uLeftOut;
        return false;
    }
    s.Wake(k.Append(text, size, mark));
    return true;
}

void PlatLineOutput::Release()
{
    Release(kFirstKind, kNoMark);
}

void PlatLineOutput::Release(uint64_t upTo)
{
    Release(kFirstKind, upTo);
}

void PlatLineOutput::Release(Kind kind, uint64_t upTo)
{
    tagState& s = *m_pState;
    std::lock_guard<std::mutex> lock(s.mMutex);
    if (kind < s.aKinds.size())
        s.Wake(s.aKinds[kind].ReleaseUpTo(upTo));
}

bool PlatLineOutput::Drain(int32_t idleMs)
{
    std::unique_lock<std::mutex> lock(m_pState->mMutex);
    return m_pState->WaitWritten(lock, idleMs, Clock::now(), false);
}

bool PlatLineOutput::Finish(int32_t idleMs)
{
    return Finish(idleMs, Clock::now());
}

bool PlatLineOutput::Finish(int32_t idleMs, std::chrono::steady_clock::time_point since)
{
    std::unique_lock<std::mutex> lock(m_pState->mMutex);
    return m_pState->WaitWritten(lock, idleMs, since, true);
}

bool PlatLineOutput::HasFailed() const
{
    std::lock_guard<std::mutex> lock(m_pState->mMutex);
    return m_pState->bFailed;
}
