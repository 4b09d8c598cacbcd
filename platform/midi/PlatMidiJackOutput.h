#pragma once
// Private to platform/midi: a JACK MIDI output port of our own, used by the
// JACK backend in place of RtMidi's output, whose process callback could
// still be reading its ring buffer after the buffer was freed on close (a
// crash seen when the device search closed its ports).
//
// Threads: Send queues each message into a ring buffer; JACK's process
// thread hands every whole message on as one event, and keeps back for the
// next cycle what does not fit into this cycle's buffer. Open, Close and
// Send are called from one thread at a time. Nothing here throws.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class PlatMidiJackOutput {
public:
    using ErrorProc = std::function<void(const std::string& text)>;

    PlatMidiJackOutput();
    // Closes.
    ~PlatMidiJackOutput();
    PlatMidiJackOutput(const PlatMidiJackOutput&) = delete;
    PlatMidiJackOutput& operator=(const PlatMidiJackOutput&) = delete;

    // Opens a JACK client named clientName (JACK adds "-01" and so on when
    // the name is taken) with one MIDI output port portName, and connects it
    // to the JACK port destination ("client:port"), returning once the
    // server runs the connection (or after a second); an empty destination
    // publishes the port for others to connect to. Problems go to error.
    // False when the server refused; nothing is left open.
    bool Open(const std::string& clientName, const std::string& portName, const std::string& destination,
              ErrorProc error);
    // The client leaves the server (its port with it); what was queued and
    // not yet sent is dropped. Nothing when closed.
    void Close();
    bool IsOpen() const { return m_pClient != nullptr; }

    // Queues one whole message for the next cycles. Waits up to a second
    // while the queue is full; false then, when closed, or for no bytes.
    bool Send(const uint8_t* data, size_t size);

private:
    struct State;
    static int OnProcess(uint32_t frames, void* state);

    void* m_pClient = nullptr;  // jack_client_t, kept out of this header
    std::shared_ptr<State> m_pState;
};
