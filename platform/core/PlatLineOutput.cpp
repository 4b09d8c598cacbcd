// Lines written by a thread of their own (PlatLineOutput.h).
#include "platform/core/PlatLineOutput.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

// One write at most: the end's wait sees progress this often.
constexpr size_t kWriteChunk = size_t{64} << 10;
// A store left this large by a burst is given back once written.
constexpr size_t kKeptCapacity = size_t{64} << 10;

// The mark of a line that only Release() lets out.
constexpr uint64_t kNoMark = UINT64_MAX;

// A held line, for what it costs to wait.
struct tagHeldLine {
    uint64_t uMark;
    size_t uSize;  // its bytes in the store, its newline included
};

}  // namespace

struct PlatLineOutput::tagState {
    std::mutex mMutex;
    std::condition_variable cvChanged;
    int iFd = -1;
    bool bOwnsFd = true;
    LeftOutNote fNote;
    size_t uMaxWaiting = 0;
    std::string sWaiting;
    size_t uReleased = 0;  // the bytes of sWaiting the writer may take
    bool bHeld = false;
    // The lines of sWaiting after uReleased, in order (held only).
    std::deque<tagHeldLine> aHeld;
    size_t uLeftOut = 0;
    uint64_t uWritten = 0;  // bytes gone out, for the end's wait
    bool bWriting = false;
    bool bFailed = false;
    bool bStop = false;

    // The note of the lines left out, when it fits now (mutex held).
    void PutNote()
    {
        if (uLeftOut == 0 || bFailed)
            return;
        const std::string note = fNote ? fNote(uLeftOut) : std::string();
        if (WaitingCost() + Cost(note.size()) > uMaxWaiting)
            return;
        // In the place of the lines it stands for: it goes with the line
        // before it.
        Append(note.data(), note.size(), 0);
        uLeftOut = 0;
    }

    // What a line costs to wait: its bytes, and its place among the held.
    size_t Cost(size_t size) const { return size + 1 + (bHeld ? sizeof(tagHeldLine) : 0); }
    size_t WaitingCost() const { return sWaiting.size() + aHeld.size() * sizeof(tagHeldLine); }

    // The line and its newline into the store; out at once unless held
    // (mutex held).
    void Append(const char* text, size_t size, uint64_t mark)
    {
        if (size > 0)
            sWaiting.append(text, size);
        sWaiting.push_back('\n');
        if (!bHeld) {
            ReleaseAll();
            return;
        }
        aHeld.push_back({mark, size + 1});
    }

    // The writer may take all that waits (mutex held).
    void ReleaseAll()
    {
        aHeld.clear();
        SetReleased(sWaiting.size());
    }

    // The writer may take the held lines up to the last of mark upTo or
    // below (mutex held).
    void ReleaseUpTo(uint64_t upTo)
    {
        size_t released = uReleased;
        while (!aHeld.empty() && aHeld.front().uMark <= upTo) {
            released += aHeld.front().uSize;
            aHeld.pop_front();
        }
        SetReleased(released);
    }

    void SetReleased(size_t released)
    {
        const bool wake = uReleased == 0 && released > 0;
        uReleased = released;
        if (wake)
            cvChanged.notify_all();
    }

    // Until what is released is written, the output failed, or nothing went
    // out for idleMs (lock held on the mutex); true when it was all written.
    bool WaitWritten(std::unique_lock<std::mutex>& lock, int32_t idleMs)
    {
        using Clock = std::chrono::steady_clock;
        uint64_t seen = uWritten;
        Clock::time_point until = Clock::now() + std::chrono::milliseconds(idleMs);
        for (;;) {
            if (bFailed)
                return false;
            if (!bWriting && uReleased == 0)
                return true;
            if (cvChanged.wait_until(lock, until) == std::cv_status::timeout && uWritten == seen)
                return false;
            if (uWritten != seen) {
                seen = uWritten;
                until = Clock::now() + std::chrono::milliseconds(idleMs);
            }
        }
    }

    // Everything in out, or false once the output fails (mutex not held).
    bool WriteAll(const std::string& out)
    {
        size_t done = 0;
        while (done < out.size()) {
            const size_t n = std::min(out.size() - done, kWriteChunk);
            const ssize_t written = ::write(iFd, out.data() + done, n);
            if (written > 0) {
                done += static_cast<size_t>(written);
                std::lock_guard<std::mutex> lock(mMutex);
                uWritten += static_cast<uint64_t>(written);
                cvChanged.notify_all();
                continue;
            }
            if (written < 0 && errno == EINTR)
                continue;
            // A descriptor made non-blocking by whoever shares it: wait here.
            if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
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
    s.fNote = std::move(note);
    s.uMaxWaiting = maxWaiting;
    s.bHeld = held;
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
        stuck = m_pState->bWriting || !m_pState->sWaiting.empty();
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
        s.cvChanged.wait(lock, [&s] { return s.bStop || s.uReleased > 0; });
        if (s.uReleased == 0)
            break;
        if (s.uReleased == s.sWaiting.size()) {
            out.swap(s.sWaiting);
        } else {
            out.assign(s.sWaiting, 0, s.uReleased);
            s.sWaiting.erase(0, s.uReleased);
        }
        s.uReleased = 0;
        s.bWriting = true;
        lock.unlock();
        const bool ok = s.WriteAll(out);
        out.clear();
        if (out.capacity() > kKeptCapacity)
            std::string().swap(out);
        lock.lock();
        s.bWriting = false;
        if (!ok) {
            s.bFailed = true;
            std::string().swap(s.sWaiting);
            s.aHeld.clear();
            s.uReleased = 0;
            s.uLeftOut = 0;
        } else {
            s.PutNote();
        }
        s.cvChanged.notify_all();
        if (!ok)
            break;
    }
    if (s.bOwnsFd)
        ::close(s.iFd);
    s.iFd = -1;
}

bool PlatLineOutput::Put(const char* text, size_t size)
{
    return Put(text, size, kNoMark);
}

bool PlatLineOutput::Put(const char* text, size_t size, uint64_t mark)
{
    tagState& s = *m_pState;
    std::lock_guard<std::mutex> lock(s.mMutex);
    if (s.bFailed)
        return false;
    s.PutNote();
    if (s.uLeftOut > 0 || s.WaitingCost() + s.Cost(size) > s.uMaxWaiting) {
        ++s.uLeftOut;
        return false;
    }
    s.Append(text, size, mark);
    return true;
}

void PlatLineOutput::Release()
{
    std::lock_guard<std::mutex> lock(m_pState->mMutex);
    m_pState->ReleaseAll();
}

void PlatLineOutput::Release(uint64_t upTo)
{
    std::lock_guard<std::mutex> lock(m_pState->mMutex);
    m_pState->ReleaseUpTo(upTo);
}

bool PlatLineOutput::Drain(int32_t idleMs)
{
    std::unique_lock<std::mutex> lock(m_pState->mMutex);
    return m_pState->WaitWritten(lock, idleMs);
}

bool PlatLineOutput::Finish(int32_t idleMs)
{
    using Clock = std::chrono::steady_clock;
    tagState& s = *m_pState;
    std::unique_lock<std::mutex> lock(s.mMutex);
    uint64_t seen = s.uWritten;
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(idleMs);
    for (;;) {
        if (s.bFailed)
            return false;
        s.PutNote();
        s.ReleaseAll();
        if (!s.bWriting && s.sWaiting.empty())
            return s.uLeftOut == 0;
        if (s.cvChanged.wait_until(lock, until) == std::cv_status::timeout && s.uWritten == seen)
            return false;
        if (s.uWritten != seen) {
            seen = s.uWritten;
            until = Clock::now() + std::chrono::milliseconds(idleMs);
        }
    }
}

bool PlatLineOutput::HasFailed() const
{
    std::lock_guard<std::mutex> lock(m_pState->mMutex);
    return m_pState->bFailed;
}
