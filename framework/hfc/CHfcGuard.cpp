/*
 * Passes each call to the mutex, which knows its owner.
 */
#include "framework/hfc/CHfcGuard.h"

bool CHfcGuard::Lock()
{
    return m_mMutex.Lock();
}

void CHfcGuard::Unlock()
{
    m_mMutex.Unlock();
}

bool CHfcGuard::IsOwner() const
{
    return m_mMutex.IsOwnedByCurrentThread();
}
