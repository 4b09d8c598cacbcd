#pragma once
// An owner-aware mutex. Lock returns false, without locking, when the
// calling thread already owns the guard; a caller unlocks only when its own
// Lock returned true, so nested use on one thread works. Unlock from a
// thread that does not own the guard does nothing.

#include "platform/core/PlatSync.h"

class CHfcGuard {
public:
    CHfcGuard() = default;
    virtual ~CHfcGuard() = default;
    CHfcGuard(const CHfcGuard&) = delete;
    CHfcGuard& operator=(const CHfcGuard&) = delete;

    bool Lock();
    void Unlock();
    bool IsOwner() const;

    // Locks for a scope, unlocking only when this scope's Lock took it.
    class CScoped {
    public:
        explicit CScoped(CHfcGuard& guard) : m_rGuard(guard), m_bLocked(guard.Lock()) {}
        ~CScoped()
        {
            if (m_bLocked)
                m_rGuard.Unlock();
        }
        CScoped(const CScoped&) = delete;
        CScoped& operator=(const CScoped&) = delete;

    private:
        CHfcGuard& m_rGuard;
        bool m_bLocked;
    };

private:
    PlatOwnerMutex m_mMutex;
};
