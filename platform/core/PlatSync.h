#pragma once
// The thread primitives under the framework's locks and semaphores: a
// recursive mutex, a mutex that knows its owning thread, and a counting
// semaphore whose timed wait runs on the monotonic clock (a
// change of the wall clock never stretches or cuts a time-out short).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class PlatRecursiveMutex {
public:
    PlatRecursiveMutex() = default;
    PlatRecursiveMutex(const PlatRecursiveMutex&) = delete;
    PlatRecursiveMutex& operator=(const PlatRecursiveMutex&) = delete;

    void Lock() { m_mMutex.lock(); }
    void Unlock() { m_mMutex.unlock(); }
    bool TryLock() { return m_mMutex.try_lock(); }

private:
    std::recursive_mutex m_mMutex;
};

// A plain mutex that records its owner. Lock from the owner is refused
// (false) rather than deadlocking; Unlock from any other thread is ignored.
class PlatOwnerMutex {
public:
    PlatOwnerMutex() = default;
    PlatOwnerMutex(const PlatOwnerMutex&) = delete;
    PlatOwnerMutex& operator=(const PlatOwnerMutex&) = delete;

    bool Lock();
    bool TryLock();
    bool Unlock();
    bool IsOwnedByCurrentThread() const;

private:
    std::mutex m_mMutex;
    std::atomic<std::thread::id> m_idOwner{std::thread::id()};
};

// Counting semaphore. Waiters are served strictly in arrival order: a count
// signalled while threads wait goes to the one that has waited longest.
class PlatSemaphore {
public:
    explicit PlatSemaphore(int32_t initialCount);
    ~PlatSemaphore();
    PlatSemaphore(const PlatSemaphore&) = delete;
    PlatSemaphore& operator=(const PlatSemaphore&) = delete;

    void Wait();
    // True when a count was taken within ms milliseconds (0: only if one is
    // free now).
    bool WaitFor(uint32_t ms);
    void Signal();

    int32_t GetCount() const;        // free counts
    int32_t GetWaiterCount() const;  // threads blocked in a wait

private:
    struct Waiter {
        bool bGranted = false;
    };
    bool TakeOrWait(std::unique_lock<std::mutex>& lock, bool timed, uint32_t ms);

    mutable std::mutex m_mMutex;
    std::condition_variable m_cvGranted;
    int32_t m_iCount;
    std::deque<Waiter*> m_aWaiters;
};

// A small number standing for the calling thread, stable for its lifetime.
uint64_t PlatCurrentThreadId();
