#include "platform/midi/PlatMidiJackOutput.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <chrono>
#include <thread>

#include "platform/midi/PlatMidiJackConnection.h"

namespace {

// Room for many libraries' worth of dumps: a send never waits in practice.
const size_t kRingSize = 256 * 1024;
const int32_t kFullWaitMs = 1000;

}  // namespace

// Shared by the process callback (while the client is active) and the owner.
struct PlatMidiJackOutput::State {
    jack_port_t* pPort = nullptr;
    jack_ringbuffer_t* pRing = nullptr;

    State() { pRing = jack_ringbuffer_create(kRingSize); }
    ~State()
    {
        if (pRing != nullptr)
            jack_ringbuffer_free(pRing);
    }
};

PlatMidiJackOutput::PlatMidiJackOutput() = default;

PlatMidiJackOutput::~PlatMidiJackOutput()
{
    Close();
}

int PlatMidiJackOutput::OnProcess(uint32_t frames, void* arg)
{
    // JACK's real-time thread: no locks, no allocation.
    State* state = static_cast<State*>(arg);
    void* buffer = jack_port_get_buffer(state->pPort, frames);
    jack_midi_clear_buffer(buffer);
    uint32_t size = 0;
    while (jack_ringbuffer_peek(state->pRing, reinterpret_cast<char*>(&size), sizeof(size)) == sizeof(size) &&
           jack_ringbuffer_read_space(state->pRing) >= sizeof(size) + size) {
        jack_midi_data_t* event = jack_midi_event_reserve(buffer, 0, size);
        if (event == nullptr)
            break;  // this cycle's buffer is full: the rest goes next cycle
        jack_ringbuffer_read_advance(state->pRing, sizeof(size));
        jack_ringbuffer_read(state->pRing, reinterpret_cast<char*>(event), size);
    }
    return 0;
}

bool PlatMidiJackOutput::Open(const std::string& clientName, const std::string& portName,
                              const std::string& destination, ErrorProc error)
{
    if (m_pClient != nullptr)
        return false;
    auto fail = [&error](const std::string& text) {
        if (error)
            error("JACK MIDI output: " + text);
        return false;
    };
    auto state = std::make_shared<State>();
    if (state->pRing == nullptr)
        return fail("no memory for the ring buffer");

    std::string failure;
    jack_client_t* client = PlatMidiJackOpenPort(clientName, portName, false, destination,
                                                 &PlatMidiJackOutput::OnProcess, state.get(), &state->pPort, &failure);
    if (client == nullptr)
        return fail(failure);
    m_pClient = client;
    m_pState = std::move(state);
    return true;
}

void PlatMidiJackOutput::Close()
{
    if (m_pClient == nullptr)
        return;
    // Once the process callback no longer runs the ring buffer may go.
    PlatMidiJackClosePort(static_cast<jack_client_t*>(m_pClient));
    m_pClient = nullptr;
    m_pState.reset();
}

bool PlatMidiJackOutput::Send(const uint8_t* data, size_t size)
{
    if (m_pClient == nullptr || data == nullptr || size == 0 || size > kRingSize / 2)
        return false;
    jack_ringbuffer_t* ring = m_pState->pRing;
    const uint32_t header = static_cast<uint32_t>(size);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFullWaitMs);
    while (jack_ringbuffer_write_space(ring) < sizeof(header) + size) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The process thread takes a message only once all of it is in.
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(&header), sizeof(header));
    jack_ringbuffer_write(ring, reinterpret_cast<const char*>(data), size);
    return true;
}
