/*
 * Forwards each call to the platform mutex; Lock and Unlock always return 0.
 */
#include "framework/hfc/CHfcCriticalSection.h"

int32_t CHfcCriticalSection::Lock()
{
    m_mMutex.Lock();
    return 0;
}

int32_t CHfcCriticalSection::Unlock()
{
    m_mMutex.Unlock();
    return 0;
}

bool CHfcCriticalSection::TryLock()
{
    return m_mMutex.TryLock();
}
