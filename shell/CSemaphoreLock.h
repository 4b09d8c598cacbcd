#pragma once
// Holds one of the application's named semaphores (used as locks) for a
// scope, and releases it only when it was taken: a missing semaphore (the
// application has not made it, as in most tests) or a failed wait leaves
// the count alone, so a lock is never handed back twice.
//
// Threads: any; the semaphore itself is the only shared state.

#include "framework/ef/CEfSemaphore.h"

class CSemaphoreLock {
public:
    explicit CSemaphoreLock(CEfSemaphore* semaphore) : m_pSemaphore(semaphore)
    {
        if (m_pSemaphore != nullptr && !m_pSemaphore->Wait())
            m_pSemaphore = nullptr;
    }
    ~CSemaphoreLock() { Release(); }
    CSemaphoreLock(const CSemaphoreLock&) = delete;
    CSemaphoreLock& operator=(const CSemaphoreLock&) = delete;

    bool IsHeld() const { return m_pSemaphore != nullptr; }
    // Releases before the end of the scope (once).
    void Release()
    {
        if (m_pSemaphore != nullptr)
            m_pSemaphore->Signal();
        m_pSemaphore = nullptr;
    }

private:
    CEfSemaphore* m_pSemaphore;
};
