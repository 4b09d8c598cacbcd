#pragma once
// A counting semaphore. With count 1 it is a lock that can be tried with a
// time-out; with count 0 a signal from another thread to a waiting one.
// Note the two waits report success in opposite senses: Wait() returns
// true, Wait(ms) returns 0 (and -1 on time-out).

#include <cstdint>

#include "platform/core/PlatSync.h"

class CHfcSemaphore {
public:
    // Policy 1 asks for fixed-priority order, any other value for first in,
    // first out. Our threads share one priority, so both serve waiters in
    // arrival order.
    enum : int32_t { kPolicyFifo = 0, kPolicyFixedPriority = 1 };
    static const int32_t sm_aiMacPolicies[2];

    CHfcSemaphore(int32_t policy, int32_t count);
    virtual ~CHfcSemaphore();
    CHfcSemaphore(const CHfcSemaphore&) = delete;
    CHfcSemaphore& operator=(const CHfcSemaphore&) = delete;

    bool Wait();
    int32_t Wait(uint32_t ms);
    bool Signal();

    int32_t GetPolicy() const { return m_iPolicy; }
    int32_t GetCount() const { return m_mSemaphore.GetCount(); }
    int32_t GetWaiterCount() const { return m_mSemaphore.GetWaiterCount(); }

private:
    int32_t m_iPolicy;
    PlatSemaphore m_mSemaphore;
};
