// Runs the application's event loop until a condition holds, for tests that
// wait on work a timer or another thread hands to the main loop.
#pragma once
#include <chrono>
#include <thread>

#include "platform/qt/PlatEventLoop.h"

namespace plattest {

// Pumps the loop until pred holds; false once boundMs have passed (a
// generous bound, not a timing check).
template <class Pred>
bool PumpUntil(Pred pred, int boundMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        PlatProcessPendingEvents(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace plattest
