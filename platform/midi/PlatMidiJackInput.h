#pragma once
// Private to platform/midi: a JACK MIDI input port of our own, used by the
// JACK backend in place of RtMidi's input. Every JACK MIDI event is handed
// on as it came, one packet per event, so that the framework's parser joins
// the pieces of a SysEx message and each message goes on as soon as its last
// byte is in. (RtMidi's JACK input joins the pieces itself and holds a
// message back while the last piece begins with a real-time byte, or while
// an unterminated SysEx is followed by other messages, until some later
// event ends in F7.)
//
// Threads: JACK's process thread only copies the events into a ring buffer;
// a reader thread of ours hands them to the proc, in order. Open and Close
// are called from one thread at a time. Nothing here throws.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/midi/PlatMidi.h"

class PlatMidiJackInput {
public:
    using ErrorProc = std::function<void(const std::string& text)>;

    PlatMidiJackInput();
    // Closes.
    ~PlatMidiJackInput();
    PlatMidiJackInput(const PlatMidiJackInput&) = delete;
    PlatMidiJackInput& operator=(const PlatMidiJackInput&) = delete;

    // Opens a JACK client named clientName (JACK adds "-01" and so on when
    // the name is taken) with one MIDI input port portName, and connects the
    // JACK port source ("client:port") to it; an empty source publishes the
    // port for others to connect to. Problems go to error, on this thread or
    // the reader's. False when the server refused; nothing is left open.
    bool Open(const std::string& clientName, const std::string& portName, const std::string& source,
              PlatMidiClient::InputProc proc, ErrorProc error);
    // The client leaves the server (its port with it). After it returns no
    // input call is running or will follow (unless it is called from inside
    // the input call itself). Nothing when closed.
    void Close();
    bool IsOpen() const { return m_pClient != nullptr; }

private:
    struct State;
    static int OnProcess(uint32_t frames, void* state);

    void* m_pClient = nullptr;  // jack_client_t, kept out of this header
    std::shared_ptr<State> m_pState;
};
