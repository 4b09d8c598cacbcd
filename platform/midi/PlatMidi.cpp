#include "platform/midi/PlatMidi.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/midi/PlatMidiLoopback.h"
#include "platform/midi/PlatMidiRtMidi.h"

namespace {

// The limit holds for each part separately, so a display name has at most 255 + 3 + 255 = 513
// bytes.
const size_t kMaxNamePart = 255;

// No MIDI system: no ports, nothing opens, and the status text says so.
class PlatMidiNoneClient : public PlatMidiClient {
public:
    bool OpenInput(int32_t, const std::string&, InputProc) override { return false; }
    void CloseInput() override {}
    bool InputIsOpen() const override { return false; }
    bool OpenOutput(int32_t, const std::string&) override { return false; }
    void CloseOutput() override {}
    bool OutputIsOpen() const override { return false; }
    bool SendShort(const uint8_t*, size_t) override { return false; }
    // Returning false drops the completion proc uncalled, as the interface promises for a send
    // that was not accepted.
    bool SendSysEx(std::vector<uint8_t>, SendDoneProc) override { return false; }
    bool OpenVirtualInput(const std::string&, InputProc) override { return false; }
    bool OpenVirtualOutput(const std::string&) override { return false; }
    void SetSetupChangedProc(SetupChangedProc) override {}
    void SetErrorProc(ErrorProc) override {}
};

class PlatMidiNoneBackend : public PlatMidiBackend {
public:
    // The reason is fixed at construction and only shows up inside the status text.
    explicit PlatMidiNoneBackend(std::string why) : m_sWhy(std::move(why)) {}
    PlatMidiBackendKind GetKind() const override { return PlatMidiBackendKind::None; }
    bool IsAvailable() const override { return false; }
    std::string GetStatusText() const override { return "No MIDI system (" + m_sWhy + "): running without MIDI ports"; }
    std::vector<std::string> ListSources() override { return {}; }
    std::vector<std::string> ListDestinations() override { return {}; }
    std::unique_ptr<PlatMidiClient> CreateClient(const std::string&) override
    {
        return std::make_unique<PlatMidiNoneClient>();
    }

private:
    std::string m_sWhy;
};

// Guards g_pBackend, for reading as well as for replacing it.
std::mutex g_mBackend;
std::shared_ptr<PlatMidiBackend> g_pBackend;

}  // namespace

std::string PlatMidiMakeDisplayName(const std::string& client, const std::string& port)
{
    return client.substr(0, kMaxNamePart) + " - " + port.substr(0, kMaxNamePart);
}

const char* PlatMidiBackendKindName(PlatMidiBackendKind kind)
{
    switch (kind) {
    case PlatMidiBackendKind::Alsa: return "alsa";
    case PlatMidiBackendKind::Jack: return "jack";
    case PlatMidiBackendKind::Loopback: return "loopback";
    case PlatMidiBackendKind::None: break;
    }
    return "none";
}

PlatMidiBackendKind PlatMidiChooseBackendKind()
{
    // A forced kind is returned without probing, so the backend made from it may still turn out to
    // be unavailable.
    if (const char* forced = std::getenv("TL2_MIDI_BACKEND")) {
        if (std::strcmp(forced, "alsa") == 0)
            return PlatMidiBackendKind::Alsa;
        if (std::strcmp(forced, "jack") == 0)
            return PlatMidiBackendKind::Jack;
        if (std::strcmp(forced, "loopback") == 0)
            return PlatMidiBackendKind::Loopback;
        if (std::strcmp(forced, "none") == 0)
            return PlatMidiBackendKind::None;
        // Anything else: choose as usual.
    }
    if (PlatMidiAlsaSequencerExists())
        return PlatMidiBackendKind::Alsa;
    if (PlatMidiJackServerRuns())
        return PlatMidiBackendKind::Jack;
    return PlatMidiBackendKind::None;
}

std::shared_ptr<PlatMidiBackend> PlatMidiCreateBackend(PlatMidiBackendKind kind)
{
    switch (kind) {
    case PlatMidiBackendKind::Alsa:
    case PlatMidiBackendKind::Jack: return PlatMidiCreateRtBackend(kind);
    case PlatMidiBackendKind::Loopback: return PlatMidiLoopback::Create();
    case PlatMidiBackendKind::None: break;
    }
    // The kind alone does not tell why there is no MIDI, so the variable is read again to word the
    // reason.
    const char* forced = std::getenv("TL2_MIDI_BACKEND");
    if (forced && std::strcmp(forced, "none") == 0)
        return std::make_shared<PlatMidiNoneBackend>("turned off by TL2_MIDI_BACKEND=none");
    return std::make_shared<PlatMidiNoneBackend>(
        "neither the ALSA sequencer /dev/snd/seq nor a JACK server is available");
}

std::shared_ptr<PlatMidiBackend> PlatMidiGetBackend()
{
    // The lock is held while the backend is made, so two first callers get the same one. Code that
    // runs during creation must not call back into this function, since the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(g_mBackend);
    if (!g_pBackend)
        g_pBackend = PlatMidiCreateBackend(PlatMidiChooseBackendKind());
    return g_pBackend;
}

void PlatMidiSetBackend(std::shared_ptr<PlatMidiBackend> backend)
{
    std::lock_guard<std::mutex> lock(g_mBackend);
    // Only this reference is given up: anyone holding the old backend keeps it alive. If this was
    // the last one, its destructor runs under the lock and must not ask for the process's backend.
    g_pBackend = std::move(backend);
}
