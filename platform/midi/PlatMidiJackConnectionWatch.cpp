/*
 * Detects a new connection by counting. The constructor records how many matching connections the
 * far port has, and WaitForMore polls until a fresh count exceeds that number. The watch must
 * therefore be constructed before the connection it waits for is made; otherwise that one is
 * already in the starting count. The free function at the end needs no count, since it can ask
 * about a port of its own client directly.
 */
#include "platform/midi/PlatMidiJackConnectionWatch.h"

#include <jack/jack.h>

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool AllDigits(const std::string& s, size_t from)
{
    // No digits at all is a no, so a name ending in a bare "-" does not match.
    if (from >= s.size())
        return false;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

// "client:port", "client-01:port" and so on.
bool IsPortOf(const std::string& full, const std::string& client, const std::string& port)
{
    // The first colon splits the name, so a port part may hold colons itself.
    const size_t colon = full.find(':');
    if (colon == std::string::npos || full.compare(colon + 1, std::string::npos, port) != 0)
        return false;
    const std::string name = full.substr(0, colon);
    if (name == client)
        return true;
    // For client "Synth", "Synth-01" passes: 8 characters are more than 6, '-' stands at index 5
    // and "01" follows from index 6. "Synth-" and "Synth-A" fail.
    return name.size() > client.size() + 1 && name.compare(0, client.size(), client) == 0 &&
           name[client.size()] == '-' && AllDigits(name, client.size() + 1);
}

// Polls test until it holds or timeoutMs has passed. JACK's own queries
// wait a period while a graph change is pending, so the pause here is short.
template <typename Test>
bool PollUntil(int32_t timeoutMs, Test test)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (test())
            return true;
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

PlatMidiJackConnectionWatch::PlatMidiJackConnectionWatch(const std::string& far, const std::string& clientName,
                                                         const std::string& portName)
    : m_sFar(far), m_sClient(clientName), m_sPort(portName)
{
    jack_status_t status;
    m_pClient = jack_client_open((clientName + "Watch").c_str(), JackNoStartServer, &status);
    // Stays -1 when the server or the far port cannot be found, which makes WaitForMore give up at
    // once.
    m_nBefore = Count();
}

PlatMidiJackConnectionWatch::~PlatMidiJackConnectionWatch()
{
    if (m_pClient != nullptr)
        jack_client_close(static_cast<jack_client_t*>(m_pClient));
}

// Gives -1 for "cannot tell" and 0 for a port that has no matching connection.
int32_t PlatMidiJackConnectionWatch::Count() const
{
    jack_client_t* client = static_cast<jack_client_t*>(m_pClient);
    if (client == nullptr)
        return -1;
    jack_port_t* far = jack_port_by_name(client, m_sFar.c_str());
    if (far == nullptr)
        return -1;
    const char** names = jack_port_get_all_connections(client, far);
    int32_t n = 0;
    // JACK returns null instead of an empty list when nothing is connected, hence the test on p
    // itself.
    for (const char** p = names; p != nullptr && *p != nullptr; ++p) {
        if (IsPortOf(*p, m_sClient, m_sPort))
            ++n;
    }
    jack_free(names);
    return n;
}

bool PlatMidiJackConnectionWatch::WaitForMore(int32_t timeoutMs)
{
    if (m_nBefore < 0)
        return false;
    // If the far port vanishes meanwhile, Count gives -1, which is never more than the start, and
    // the wait runs to its timeout.
    return PollUntil(timeoutMs, [this] { return Count() > m_nBefore; });
}

bool PlatMidiJackWaitForConnection(void* port, const std::string& far, int32_t timeoutMs)
{
    jack_port_t* own = static_cast<jack_port_t*>(port);
    return PollUntil(timeoutMs, [own, &far] { return jack_port_connected_to(own, far.c_str()) != 0; });
}
