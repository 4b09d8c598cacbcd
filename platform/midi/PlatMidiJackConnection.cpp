/*
 * Builds a one-port JACK client step by step and undoes the finished steps when a later one fails.
 * The order is fixed: register the port, publish it through *port, set the callback, activate, and
 * only then connect, because JACK connects ports of active clients only.
 */
#include "platform/midi/PlatMidiJackConnection.h"

#include <jack/jack.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

const int32_t kConnectWaitMs = 1000;  // a few periods of a slow server

bool WaitForConnection(jack_port_t* own, const std::string& far, int32_t timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // JACK's queries wait a period themselves while a graph change is
    // pending, so the pause here is short.
    for (;;) {
        // Asked before the clock is looked at, so even a timeout of 0 gets one answer.
        if (jack_port_connected_to(own, far.c_str()) != 0)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

jack_client_t* PlatMidiJackOpenPort(const std::string& clientName, const std::string& portName, bool input,
                                    const std::string& far, JackProcessCallback process, void* arg, jack_port_t** port,
                                    std::string* error)
{
    // The one way out on failure. The client is shut down before *port is cleared, so a running
    // process callback never sees the pointer turn null; active says whether there is anything to
    // deactivate.
    auto fail = [error, port](jack_client_t* client, bool active, const std::string& text) -> jack_client_t* {
        if (client != nullptr) {
            if (active)
                jack_deactivate(client);
            jack_client_close(client);
        }
        *port = nullptr;
        if (error != nullptr)
            *error = text;
        return nullptr;
    };
    jack_status_t status;
    jack_client_t* client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
        return fail(nullptr, false, "cannot open a client (is the JACK server running?)");
    jack_port_t* own = jack_port_register(client, portName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                          input ? JackPortIsInput : JackPortIsOutput, 0);
    if (own == nullptr)
        return fail(client, false, "cannot register the port " + portName);
    *port = own;
    // The callback has to be set first: JACK refuses to change it on an active client.
    if (jack_set_process_callback(client, process, arg) != 0 || jack_activate(client) != 0)
        return fail(client, false, "cannot activate the client");
    if (!far.empty()) {
        const char* name = jack_port_name(own);
        // jack_connect takes the source first, then the destination: far feeds our input, while
        // our output feeds far.
        const int connected = input ? jack_connect(client, far.c_str(), name) : jack_connect(client, name, far.c_str());
        // EEXIST means the two ports are already connected, which is the state wanted here.
        if (connected != 0 && connected != EEXIST)
            return fail(client, true, (input ? "cannot connect " : "cannot connect to ") + far);
        // A late connection still carries what comes after it: waiting
        // longer fails nothing.
        WaitForConnection(own, far, kConnectWaitMs);
    }
    return client;
}

void PlatMidiJackClosePort(jack_client_t* client)
{
    jack_deactivate(client);
    jack_client_close(client);
}
