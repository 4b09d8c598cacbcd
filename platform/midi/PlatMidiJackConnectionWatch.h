#pragma once
// Private to platform/midi: waits until a new JACK connection is in the
// graph the server runs. jack_connect returns once the server has taken the
// connection, but the server switches to the new graph only at the start of
// a later cycle (several, when cycles run late), and a message sent before
// then goes nowhere: the first request after opening a port was lost.

#include <cstdint>
#include <string>

class PlatMidiJackConnectionWatch {
public:
    // Counts the connections of the JACK port far ("client:port") to ports
    // named portName of clients named clientName (JACK's "-01" and so on
    // allowed), on a client of its own.
    PlatMidiJackConnectionWatch(const std::string& far, const std::string& clientName, const std::string& portName);
    ~PlatMidiJackConnectionWatch();
    PlatMidiJackConnectionWatch(const PlatMidiJackConnectionWatch&) = delete;
    PlatMidiJackConnectionWatch& operator=(const PlatMidiJackConnectionWatch&) = delete;

    // True once the graph the server runs has more such connections than at
    // the start; false after timeoutMs, or when the server cannot be asked.
    bool WaitForMore(int32_t timeoutMs);

private:
    int32_t Count() const;

    void* m_pClient = nullptr;  // jack_client_t, kept out of this header
    std::string m_sFar;
    std::string m_sClient;
    std::string m_sPort;
    int32_t m_nBefore = -1;
};

// The same for a port of our own client: true once the graph the server runs
// connects port (a jack_port_t) and far.
bool PlatMidiJackWaitForConnection(void* port, const std::string& far, int32_t timeoutMs);
