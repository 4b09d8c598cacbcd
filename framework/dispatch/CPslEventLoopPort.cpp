/*
 * Adapts the platform event loop's free functions to the port interface through one object without
 * state.
 */
#include "framework/dispatch/CPslEventLoopPort.h"

#include "platform/qt/PlatEventLoop.h"

namespace {

class CPlatformLoopPort : public CPslEventLoopPort {
public:
    bool Post(PostedProc proc, void* context) override { return PlatPostToMainThread(proc, context); }

    // The platform calls back once per idle phase; the wrapper drops the phase, so a tick cannot
    // tell a start from a stop.
    TimerRef InstallTimer(int32_t ms, std::function<void()> tick) override
    {
        // Start, every interval and the stop on input are each one tick.
        return PlatInstallIdleTimer(ms, ms, [tick = std::move(tick)](PlatIdlePhase) { tick(); });
    }

    void RemoveTimer(TimerRef timer) override { PlatRemoveTimer(static_cast<PlatTimerRef>(timer)); }
};

}  // namespace

CPslEventLoopPort& CPslEventLoopPort::Platform()
{
    static CPlatformLoopPort port;
    return port;
}
