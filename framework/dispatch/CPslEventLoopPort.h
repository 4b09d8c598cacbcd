#pragma once
#include <cstdint>
#include <functional>

// What the dispatch engine needs of the platform's main loop: one posted
// callback per message and periodic timers. The default port is the
// application's event loop; tests may hand the engine a port of their own.
class CPslEventLoopPort {
public:
    using PostedProc = void (*)(void* context);
    using TimerRef = void*;

    virtual ~CPslEventLoopPort() = default;

    // Queues one call of proc(context) on the main thread, after the calls
    // posted before it. False when nothing could be posted.
    virtual bool Post(PostedProc proc, void* context) = 0;

    // Installs a timer whose first delay and interval are both ms; tick is
    // called on the main thread. Null when the timer could not be installed.
    virtual TimerRef InstallTimer(int32_t ms, std::function<void()> tick) = 0;

    // Removes a timer; its tick is not called again.
    virtual void RemoveTimer(TimerRef timer) = 0;

    // The application's main loop. Its timers are idle timers: they tick when
    // the user has been idle for ms, then every ms while idling, and once
    // more when input arrives and stops them.
    static CPslEventLoopPort& Platform();
};
