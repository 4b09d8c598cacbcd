// The defaults of the MIDI manager's host that reach the framework.
#include "data/midi/CMidiManagerHost.h"

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "platform/qt/PlatEventLoop.h"

void CMidiManagerHost::ProcessMessage()
{
    if (PlatEventLoopIsInitialised())
        PlatProcessPendingEvents();
}

CPslMessageDispatchEngine* CMidiManagerHost::GetDispatchEngine()
{
    return CPslMessageDispatchEngine::GetDefault();
}
