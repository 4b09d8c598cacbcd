/*
 * Passes waits and signals on to the platform semaphore, turning a timed wait's outcome into 0 or
 * -1; the policy is kept to be reported back.
 */
#include "framework/hfc/CHfcSemaphore.h"

const int32_t CHfcSemaphore::sm_aiMacPolicies[2] = {0, 1};

CHfcSemaphore::CHfcSemaphore(int32_t policy, int32_t count)
    : m_iPolicy(policy == 1 ? sm_aiMacPolicies[1] : sm_aiMacPolicies[0]), m_mSemaphore(count)
{
}

CHfcSemaphore::~CHfcSemaphore() = default;

bool CHfcSemaphore::Wait()
{
    m_mSemaphore.Wait();
    return true;
}

int32_t CHfcSemaphore::Wait(uint32_t ms)
{
    return m_mSemaphore.WaitFor(ms) ? 0 : -1;
}

bool CHfcSemaphore::Signal()
{
    m_mSemaphore.Signal();
    return true;
}
