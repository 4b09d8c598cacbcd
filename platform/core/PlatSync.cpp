/*
 * Blocks and releases threads through an owner-tracking mutex and a first-come semaphore, and
 * numbers threads. Both semaphore waits share one routine that takes a free count or joins a
 * queue; a signal hands its count straight to the head of that queue.
 */
#include "platform/core/PlatSync.h"

#include <algorithm>
#include <chrono>

bool PlatOwnerMutex::Lock()
{
    const std::thread::id self = std::this_thread::get_id();
    // Only the calling thread stores its own id here, so a match means it already holds the lock.
    if (m_idOwner.load() == self)
        return false;
    m_mMutex.lock();
    m_idOwner.store(self);
    return true;
}

bool PlatOwnerMutex::TryLock()
{
    const std::thread::id self = std::this_thread::get_id();
    if (m_idOwner.load() == self)
        return false;
    if (!m_mMutex.try_lock())
        return false;
    m_idOwner.store(self);
    return true;
}

bool PlatOwnerMutex::Unlock()
{
    if (m_idOwner.load() != std::this_thread::get_id())
        return false;
    // Cleared while still locked; after the unlock, this store could wipe the next owner's id.
    m_idOwner.store(std::thread::id());
    m_mMutex.unlock();
    return true;
}

bool PlatOwnerMutex::IsOwnedByCurrentThread() const
{
    return m_idOwner.load() == std::this_thread::get_id();
}

PlatSemaphore::PlatSemaphore(int32_t initialCount) : m_iCount(initialCount < 0 ? 0 : initialCount) {}

PlatSemaphore::~PlatSemaphore() = default;

bool PlatSemaphore::TakeOrWait(std::unique_lock<std::mutex>& lock, bool timed, uint32_t ms)
{
    // A free count is taken only when nobody queues before us.
    if (m_iCount > 0 && m_aWaiters.empty()) {
        --m_iCount;
        return true;
    }
    if (timed && ms == 0)
        return false;

    Waiter self;
    // The queue points into this stack frame, so the entry must leave it before the return: Signal
    // pops it when granting, a time-out erases it.
    m_aWaiters.push_back(&self);
    if (!timed) {
        m_cvGranted.wait(lock, [&] { return self.bGranted; });
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (m_cvGranted.wait_until(lock, deadline, [&] { return self.bGranted; }))
        return true;
    auto it = std::find(m_aWaiters.begin(), m_aWaiters.end(), &self);
    if (it != m_aWaiters.end())
        m_aWaiters.erase(it);
    return self.bGranted;
}

void PlatSemaphore::Wait()
{
    std::unique_lock<std::mutex> lock(m_mMutex);
    TakeOrWait(lock, false, 0);
}

bool PlatSemaphore::WaitFor(uint32_t ms)
{
    std::unique_lock<std::mutex> lock(m_mMutex);
    return TakeOrWait(lock, true, ms);
}

void PlatSemaphore::Signal()
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    if (!m_aWaiters.empty()) {
        Waiter* first = m_aWaiters.front();
        m_aWaiters.pop_front();
        first->bGranted = true;
        // Waiters share one condition variable but check their own flags, so waking just one could
        // miss the granted thread. With A and B queued at count 0, A returns, B sleeps on and the
        // count stays 0.
        m_cvGranted.notify_all();
        return;
    }
    if (m_iCount < INT32_MAX)
        ++m_iCount;
}

int32_t PlatSemaphore::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return m_iCount;
}

int32_t PlatSemaphore::GetWaiterCount() const
{
    std::lock_guard<std::mutex> lock(m_mMutex);
    return static_cast<int32_t>(m_aWaiters.size());
}

uint64_t PlatCurrentThreadId()
{
    static std::atomic<uint64_t> s_iNext{1};
    // Drawn on the thread's first call, counting from 1.
    thread_local uint64_t s_iMine = s_iNext.fetch_add(1);
    return s_iMine;
}
