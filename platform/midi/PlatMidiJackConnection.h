#pragma once
// Private to platform/midi: waiting for a new JACK connection. jack_connect
// returns once the server has taken the connection, but the server runs the
// new graph only from a later cycle (several, when cycles run late), and a
// message sent before then goes nowhere: the first request after opening a
// port was lost.

#include <cstdint>
#include <string>

// True once the graph the server runs connects port (a jack_port_t of ours)
// and the port far ("client:port"); false after timeoutMs.
bool PlatMidiJackWaitForConnection(void* port, const std::string& far, int32_t timeoutMs);
