/*
 * Carries MIDI events from JACK's real-time thread to an ordinary reader thread, where the input
 * proc may take its time. OnProcess copies each event, with a header in front, into a lock-free
 * ring and posts a semaphore; State::Run wakes, drains the ring and calls the proc. The ring has
 * exactly one writer and one reader, which is what makes it work without a lock. Close stops the
 * writer first and the reader after it.
 */
#include "platform/midi/PlatMidiJackInput.h"

#include "platform/midi/PlatMidiJackConnection.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Room for a second or so of everything a MIDI cable can carry, many times
// over: the reader empties it as fast as the parser goes.
const size_t kRingSize = 256 * 1024;

// Precedes each event's bytes in the ring. It is copied as raw memory within one process, so
// padding does no harm.
struct tagEventHeader {
    uint32_t uSize;
    uint64_t uStamp;
};

uint64_t NowNs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

// Shared by the process callback (while the client is active), the reader
// thread (until it ends) and the owner.
struct PlatMidiJackInput::State {
    jack_port_t* pPort = nullptr;
    jack_ringbuffer_t* pRing = nullptr;
    sem_t mWake;
    std::atomic<bool> bStop{false};
    std::atomic<uint32_t> uLost{0};  // events that found the ring full
    PlatMidiClient::InputProc fnProc;
    ErrorProc fnError;
    std::thread tReader;

    State()
    {
        sem_init(&mWake, 0, 0);
        pRing = jack_ringbuffer_create(kRingSize);
    }
    ~State()
    {
        if (pRing != nullptr)
            jack_ringbuffer_free(pRing);
        sem_destroy(&mWake);
    }

    // Takes the shared_ptr by value: this reference keeps the ring and the proc alive when Close
    // detaches the thread from within the proc.
    static void Run(std::shared_ptr<State> state)
    {
        std::vector<uint8_t> bytes;
        uint32_t lostReported = 0;
        for (;;) {
            while (sem_wait(&state->mWake) != 0 && errno == EINTR) {
            }
            // Checked before the ring, so events still waiting at the stop are dropped.
            if (state->bStop)
                return;
            const uint32_t lost = state->uLost.load();
            // The counter only grows, and the last reported value is subtracted: 5 after 3 reports
            // 2 new losses. A loss alone posts nothing, so it is told at the next wake-up.
            if (lost != lostReported && state->fnError) {
                state->fnError("JACK MIDI input: " + std::to_string(lost - lostReported) +
                               " events lost (the input fell behind)");
                lostReported = lost;
            }
            // Whole events only: the process thread posts after writing one.
            tagEventHeader header;
            // The header is only peeked at until its bytes are there too. While draining after an
            // earlier post, the reader can meet a header whose event is still being written; it
            // then leaves both in place and waits for the next post.
            while (jack_ringbuffer_peek(state->pRing, reinterpret_cast<char*>(&header), sizeof(header)) ==
                       sizeof(header) &&
                   jack_ringbuffer_read_space(state->pRing) >= sizeof(header) + header.uSize) {
                jack_ringbuffer_read_advance(state->pRing, sizeof(header));
                bytes.resize(header.uSize);
                jack_ringbuffer_read(state->pRing, reinterpret_cast<char*>(bytes.data()), header.uSize);
                if (state->fnProc)
                    state->fnProc(bytes.data(), bytes.size(), header.uStamp);
                // The proc may just have called Close, and nothing may be delivered after that.
                if (state->bStop)
                    return;
            }
        }
    }
};

PlatMidiJackInput::PlatMidiJackInput() = default;

PlatMidiJackInput::~PlatMidiJackInput()
{
    Close();
}

int PlatMidiJackInput::OnProcess(uint32_t frames, void* arg)
{
    // JACK's real-time thread: no locks, no allocation.
    State* state = static_cast<State*>(arg);
    void* buffer = jack_port_get_buffer(state->pPort, frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    // One stamp serves all events of the cycle; their frame offsets within it are not used.
    const uint64_t stamp = NowNs();
    bool wrote = false;
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
            continue;
        const tagEventHeader header = {static_cast<uint32_t>(event.size), stamp};
        // Header and event go in together or not at all, since a partial write would make the
        // reader take event bytes for a header.
        if (jack_ringbuffer_write_space(state->pRing) < sizeof(header) + event.size) {
            state->uLost.fetch_add(1);
            continue;
        }
        jack_ringbuffer_write(state->pRing, reinterpret_cast<const char*>(&header), sizeof(header));
        jack_ringbuffer_write(state->pRing, reinterpret_cast<const char*>(event.buffer), event.size);
        wrote = true;
    }
    // One post is enough for the whole cycle, because the reader drains everything it finds.
    if (wrote)
        sem_post(&state->mWake);
    return 0;
}

bool PlatMidiJackInput::Open(const std::string& clientName, const std::string& portName, const std::string& source,
                             PlatMidiClient::InputProc proc, ErrorProc error)
{
    if (m_pClient != nullptr)
        return false;
    auto fail = [&error](const std::string& text) {
        if (error)
            error("JACK MIDI input: " + text);
        return false;
    };
    auto state = std::make_shared<State>();
    if (state->pRing == nullptr)
        return fail("no memory for the ring buffer");
    state->fnProc = std::move(proc);
    // Copied, not moved: fail still refers to error if the port cannot be opened.
    state->fnError = error;

    std::string failure;
    // JACK holds a bare pointer to the state, so the state must outlive the client; Close keeps to
    // that order.
    jack_client_t* client = PlatMidiJackOpenPort(clientName, portName, true, source, &PlatMidiJackInput::OnProcess,
                                                 state.get(), &state->pPort, &failure);
    if (client == nullptr)
        return fail(failure);
    // Events may arrive before this thread exists. They wait in the ring, and the semaphore keeps
    // the count of their posts, so the first sem_wait returns at once.
    state->tReader = std::thread(&State::Run, state);
    m_pClient = client;
    m_pState = std::move(state);
    return true;
}

void PlatMidiJackInput::Close()
{
    if (m_pClient == nullptr)
        return;
    // After it the process callback no longer runs.
    PlatMidiJackClosePort(static_cast<jack_client_t*>(m_pClient));
    m_pClient = nullptr;

    std::shared_ptr<State> state = std::move(m_pState);
    // Set before the post, so that the reader woken by it sees the flag instead of going back to
    // sleep.
    state->bStop = true;
    sem_post(&state->mWake);
    // A thread cannot join itself, so a Close from inside the proc lets it go; its own reference
    // frees the state when Run returns.
    if (state->tReader.get_id() == std::this_thread::get_id())
        state->tReader.detach();  // called from the proc: the thread ends after it
    else if (state->tReader.joinable())
        state->tReader.join();
}
