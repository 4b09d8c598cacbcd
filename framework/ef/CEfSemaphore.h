#pragma once
// A semaphore with a name (the first 31 characters given, or "Untitled").

#include "framework/ef/CEfObject.h"
#include "framework/hfc/CHfcSemaphore.h"

class CEfSemaphore : public CHfcSemaphore, public CEfObject {
public:
    CEfSemaphore(int32_t policy, int32_t count, const char* name);
    ~CEfSemaphore() override;

    bool Wait() { return CHfcSemaphore::Wait(); }
    int32_t Wait(uint32_t ms) { return CHfcSemaphore::Wait(ms); }
    bool Signal() { return CHfcSemaphore::Signal(); }
};
