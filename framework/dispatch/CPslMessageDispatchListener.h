#pragma once
#include <cstdint>

// Receiver of dispatch-engine messages and timer ticks, always called on the
// message thread. Both operations do nothing unless overridden.
class CPslMessageDispatchListener {
public:
    virtual void OnPslTimer(int32_t timerId) { (void)timerId; }
    virtual void OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr)
    {
        (void)message, (void)p1, (void)p2, (void)p3, (void)ptr;
    }
    virtual ~CPslMessageDispatchListener() = default;
};
