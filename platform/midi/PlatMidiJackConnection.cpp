#include "platform/midi/PlatMidiJackConnection.h"

#include <jack/jack.h>

#include <chrono>
#include <thread>

bool PlatMidiJackWaitForConnection(void* port, const std::string& far, int32_t timeoutMs)
{
    jack_port_t* own = static_cast<jack_port_t*>(port);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // JACK's queries wait a period themselves while a graph change is
    // pending, so the pause here is short.
    for (;;) {
        if (jack_port_connected_to(own, far.c_str()) != 0)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
