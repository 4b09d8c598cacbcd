#pragma once
// A recursive mutex: the owning thread may lock again and must unlock as
// often as it locked.

#include <cstdint>

#include "platform/core/PlatSync.h"

class CHfcCriticalSection {
public:
    CHfcCriticalSection() = default;
    virtual ~CHfcCriticalSection() = default;
    CHfcCriticalSection(const CHfcCriticalSection&) = delete;
    CHfcCriticalSection& operator=(const CHfcCriticalSection&) = delete;

    // 0 on success, as the platform call returned.
    int32_t Lock();
    int32_t Unlock();
    bool TryLock();

private:
    PlatRecursiveMutex m_mMutex;
};
