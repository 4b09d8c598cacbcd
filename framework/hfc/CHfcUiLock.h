#pragma once
// The one interface lock: held around every change of layers, controls and
// list items so that no other thread sees them half changed. Recursive, so
// a change may make another.

#include "framework/hfc/CHfcCriticalSection.h"

class CHfcUiLock {
public:
    CHfcUiLock() { GetLock().Lock(); }
    ~CHfcUiLock() { GetLock().Unlock(); }
    CHfcUiLock(const CHfcUiLock&) = delete;
    CHfcUiLock& operator=(const CHfcUiLock&) = delete;

    // The shared mutex; built on first use so that static objects may take
    // the lock during start-up, and never destroyed.
    static CHfcCriticalSection& GetLock();
};
