#pragma once
// The MIDI system as the framework sees it: a backend (the ALSA sequencer,
// a JACK server, an in-process loopback for tests, or none) that makes
// clients; each client lists the sources and destinations by display name
// ("client - port"), connects at most one input to one source and aims at
// most one output at one destination.
//
// Threads: input arrives on a thread of the backend's own; the completion of
// an asynchronous SysEx send is reported on the backend's send worker; the
// setup-changed call comes from the backend's watcher thread (or from the
// thread that changed a loopback's ports). Everything else is called from
// one thread at a time (the main thread, in the program). Nothing here
// throws.
//
// Qt- and RtMidi-free on purpose: the framework includes this header.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class PlatMidiBackendKind { None, Alsa, Jack, Loopback };

// "client - port", each part cut to 255 characters; a missing part stays
// empty (" - port").
std::string PlatMidiMakeDisplayName(const std::string& client, const std::string& port);

// "none", "alsa", "jack", "loopback".
const char* PlatMidiBackendKindName(PlatMidiBackendKind kind);

class PlatMidiClient {
public:
    // Bytes of one packet as the system delivered it (may hold several
    // messages, or a part of a SysEx message); the time stamp is in
    // nanoseconds on the monotonic clock, 0 when unknown.
    using InputProc = std::function<void(const uint8_t* data, size_t size, uint64_t timeStamp)>;
    // Exactly one call per accepted SendSysEx: ok false when the bytes
    // could not be handed to the system.
    using SendDoneProc = std::function<void(bool ok, size_t size)>;
    using SetupChangedProc = std::function<void()>;
    using ErrorProc = std::function<void(const std::string& text)>;

    virtual ~PlatMidiClient() = default;

    // Connects an input port named portName to source index (of the
    // backend's ListSources) and delivers its input to proc. False when an input is
    // open, the index is out of range or the system refused.
    virtual bool OpenInput(int32_t index, const std::string& portName, InputProc proc) = 0;
    // After it returns no input call is running or will follow (unless it
    // is called from inside the input call itself). Nothing when closed.
    virtual void CloseInput() = 0;
    virtual bool InputIsOpen() const = 0;

    // Creates an output port named portName aimed at destination index.
    virtual bool OpenOutput(int32_t index, const std::string& portName) = 0;
    // Sends queued behind the one in progress complete with ok false; the one
    // in progress finishes first. No completion follows the return.
    virtual void CloseOutput() = 0;
    virtual bool OutputIsOpen() const = 0;

    // Sends one short message (or any bytes) at once. False when the output
    // is closed or the system refused.
    virtual bool SendShort(const uint8_t* data, size_t size) = 0;
    // Queues a SysEx message for the send worker, which sends it and then
    // calls done. False (and done never called) when the output is closed.
    virtual bool SendSysEx(std::vector<uint8_t> bytes, SendDoneProc done) = 0;

    // Publishes a port of this client that other programs connect to (the
    // emulated instrument's ports on JACK or ALSA): an input whose packets go
    // to proc, and an output that the sends go out of. They take the place
    // of OpenInput / OpenOutput and are closed by CloseInput / CloseOutput.
    // The loopback has none (it attaches devices instead): false.
    virtual bool OpenVirtualInput(const std::string& portName, InputProc proc) = 0;
    virtual bool OpenVirtualOutput(const std::string& portName) = 0;

    // Called when the list of sources or destinations has changed.
    virtual void SetSetupChangedProc(SetupChangedProc proc) = 0;
    // Called with the text of every error the system reports, on any thread.
    virtual void SetErrorProc(ErrorProc proc) = 0;
};

class PlatMidiBackend {
public:
    virtual ~PlatMidiBackend() = default;

    virtual PlatMidiBackendKind GetKind() const = 0;
    // False when there is no MIDI system: clients then list no ports and open
    // nothing, and the program goes on without MIDI.
    virtual bool IsAvailable() const = 0;
    // One line for the status log, e.g. "MIDI system: ALSA sequencer" or
    // "No MIDI system: ... running without MIDI ports".
    virtual std::string GetStatusText() const = 0;

    // Display names in the system's order, without this program's own ports
    // (so that opening ports never moves the indices of the others). Empty
    // when the system is unavailable.
    virtual std::vector<std::string> ListSources() = 0;
    virtual std::vector<std::string> ListDestinations() = 0;
    // A new client named clientName (as other programs see it). Never null.
    virtual std::unique_ptr<PlatMidiClient> CreateClient(const std::string& clientName) = 0;
};

// The kind the process uses: TL2_MIDI_BACKEND (loopback, alsa, jack, none)
// when set, else ALSA when its sequencer exists (/dev/snd/seq), else JACK
// when a JACK server answers, else none.
PlatMidiBackendKind PlatMidiChooseBackendKind();

// A new backend of the kind (a Loopback kind gives an empty loopback).
std::shared_ptr<PlatMidiBackend> PlatMidiCreateBackend(PlatMidiBackendKind kind);

// The process's backend, made from PlatMidiChooseBackendKind on first use.
std::shared_ptr<PlatMidiBackend> PlatMidiGetBackend();
// Replaces the process's backend (tests attach a loopback this way); null
// makes the next PlatMidiGetBackend choose again. Clients already made keep
// their backend.
void PlatMidiSetBackend(std::shared_ptr<PlatMidiBackend> backend);
