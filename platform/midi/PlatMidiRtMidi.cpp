/*
 * Lists the MIDI ports of the ALSA sequencer or of a JACK server through RtMidi and opens them for
 * clients. The backend holds one input and one output lister and, while a client is subscribed, a
 * thread that compares snapshots of the lists. A client holds at most one input and one output.
 * ALSA input goes from RtMidi's callback through a queue to the client's proc, while short
 * messages are sent on the caller's thread and SysEx on a worker, both under one output mutex.
 * Ports opened to connect to others are entered in a process-wide register that the listing
 * consults, and closing takes them out again.
 */
#include "platform/midi/PlatMidiRtMidi.h"

#include <RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/midi/PlatMidiJackInput.h"
#include "platform/midi/PlatMidiJackOutput.h"
#include "platform/midi/PlatMidiSendWorker.h"

namespace {

const char kListerClientName[] = "TL2SoundEditor";
const std::chrono::milliseconds kWatchInterval(500);

// The ports this process has opened to connect to others (client name,
// port name): they stay out of the lists, so that opening ports never moves
// the indices of the others. Published (virtual) ports are meant to be found
// and are listed.
std::mutex g_mOwnPorts;
// A multiset, because two clients may open ports under the same pair of names: closing one takes
// out one entry and the other port stays hidden.
std::multiset<std::pair<std::string, std::string>> g_aOwnPorts;

void AddOwnPort(const std::string& client, const std::string& port)
{
    std::lock_guard<std::mutex> lock(g_mOwnPorts);
    g_aOwnPorts.insert({client, port});
}

void RemoveOwnPort(const std::string& client, const std::string& port)
{
    std::lock_guard<std::mutex> lock(g_mOwnPorts);
    // Erasing through the iterator drops a single entry; erasing by value would drop the equal
    // ones of other clients too.
    auto it = g_aOwnPorts.find({client, port});
    if (it != g_aOwnPorts.end())
        g_aOwnPorts.erase(it);
}

// Checks the half-open range from..to. An empty range is false, so that a name ending in "12:" is
// not taken for one with ALSA numbers.
bool AllDigits(const std::string& s, size_t from, size_t to)
{
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

// The client name as listed (JACK's "-01" suffix already taken off).
bool IsOwnPort(const std::string& client, const std::string& port)
{
    std::lock_guard<std::mutex> lock(g_mOwnPorts);
    return g_aOwnPorts.count({client, port}) != 0;
}

// Registers a port as ours while it is being opened; unless kept, the claim
// is withdrawn on the way out, whichever way the opening fails.
class OwnPortClaim {
public:
    // The claim has to be made before the port is opened: the watcher lists from its own thread
    // and could otherwise see the new port for a moment and report a change. With claim false, as
    // for virtual ports, nothing is registered or withdrawn.
    OwnPortClaim(bool claim, const std::string& client, const std::string& port)
        : m_bArmed(claim), m_sClient(client), m_sPort(port)
    {
        if (claim)
            AddOwnPort(client, port);
    }
    ~OwnPortClaim()
    {
        if (m_bArmed)
            RemoveOwnPort(m_sClient, m_sPort);
    }
    // A copy would withdraw the same claim a second time and could take out another client's equal
    // entry.
    OwnPortClaim(const OwnPortClaim&) = delete;
    OwnPortClaim& operator=(const OwnPortClaim&) = delete;

    // Call it once the open has succeeded. From then on the client's m_sInPort or m_sOutPort
    // carries the duty to unregister the port on close.
    void Keep() { m_bArmed = false; }

private:
    bool m_bArmed;
    std::string m_sClient;
    std::string m_sPort;
};

// Publishes the port, or opens the system's port of RtMidi's name raw.
// False when that port is gone. RtMidi's errors are thrown.
bool OpenRtPort(RtMidi& midi, bool isVirtual, const std::string& raw, const std::string& portName)
{
    if (isVirtual) {
        midi.openVirtualPort(portName);
        return true;
    }
    // Our indices leave our own ports out; RtMidi's do not.
    const unsigned int n = midi.getPortCount();
    // The port is looked up by its raw name. If RtMidi lists one of our ports at 0 and a synth at
    // 1, the caller's index 0 means the synth, which RtMidi opens as 1.
    for (unsigned int i = 0; i < n; ++i) {
        if (midi.getPortName(i) == raw) {
            midi.openPort(i, portName);
            return true;
        }
    }
    return false;
}

// One listed port: the raw name finds it again when opening, the two split names serve for display
// and for the check against our own ports.
struct RawPort {
    std::string sRaw;  // RtMidi's name, unique for this run
    std::string sClient;
    std::string sPort;
};

// RtMidi names an ALSA port "client:port c:p" (the numbers change from run to
// run, so they stay out of the display name) and a JACK port "client:port".
RawPort SplitRawName(const std::string& raw, bool alsa)
{
    RawPort port;
    port.sRaw = raw;
    std::string name = raw;
    if (alsa) {
        // For "Synth:Port A 20:0" the last space stands before "20:0", both sides of that colon
        // are digits, and the name is cut to "Synth:Port A". A tail such as "A1:0" fails the digit
        // check and stays.
        const size_t space = name.rfind(' ');
        if (space != std::string::npos) {
            const size_t colon = name.find(':', space + 1);
            if (colon != std::string::npos && AllDigits(name, space + 1, colon) &&
                AllDigits(name, colon + 1, name.size()))
                name.resize(space);
        }
    }
    // The first colon divides the name, so further colons belong to the port: "a:b:c" gives client
    // "a" and port "b:c". Without a colon the client stays empty.
    const size_t colon = name.find(':');
    if (colon == std::string::npos) {
        port.sPort = name;
    } else {
        port.sClient = name.substr(0, colon);
        port.sPort = name.substr(colon + 1);
    }
    // JACK names a second client of one name "name-01" (RtMidi makes one
    // client per direction), in start order: the suffix would make names
    // change from run to run.
    const size_t n = port.sClient.size();
    // "synth-01" has n = 8: the dash is at 5 and the digits are at 6 and 7, so it shrinks to
    // "synth". With n > 3 at least one character is left, and a name of just "-01" is kept.
    if (!alsa && n > 3 && port.sClient[n - 3] == '-' && AllDigits(port.sClient, n - 2, n))
        port.sClient.resize(n - 3);
    return port;
}

// Steady clock time, so that a change of the system's date does not make stamps jump or run
// backwards.
uint64_t NowNs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Input from RtMidi's ALSA thread is queued and handed to the client's proc
// on a thread of our own, which CloseInput can stop without racing the MIDI
// system.
class InputPump {
public:
    // The proc is stored before the thread starts, so Run reads it without a lock. The thread gets
    // its own reference to the state and no pointer to the pump.
    explicit InputPump(PlatMidiClient::InputProc proc) : m_pState(std::make_shared<State>())
    {
        m_pState->fnProc = std::move(proc);
        m_tThread = std::thread(&InputPump::Run, m_pState);
    }
    ~InputPump()
    {
        // Stop joins unless this is the pump's own thread, that is, the proc is destroying its
        // pump. The thread is then detached and goes on with the shared state until Run sees
        // bStop.
        Stop();
        if (m_tThread.joinable())
            m_tThread.detach();
    }

    void Push(const std::vector<unsigned char>& bytes)
    {
        std::lock_guard<std::mutex> lock(m_pState->mMutex);
        if (m_pState->bStop)
            return;
        // The bytes are copied, since RtMidi's vector is only lent for the callback. The stamp is
        // taken here, so a slow proc does not shift the times of the messages waiting behind it.
        m_pState->aQueue.push_back(Packet{bytes, NowNs()});
        m_pState->cvQueue.notify_one();
    }

    // After it returns the proc is not running (unless called from it).
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_pState->mMutex);
            m_pState->bStop = true;
            // Messages still waiting are dropped and never reach the proc.
            m_pState->aQueue.clear();
            m_pState->cvQueue.notify_one();
        }
        // A thread that joins itself would deadlock, so a call from inside the proc only sets the
        // flag; Run returns when the proc comes back.
        if (m_tThread.joinable() && m_tThread.get_id() != std::this_thread::get_id())
            m_tThread.join();
    }

private:
    struct Packet {
        std::vector<unsigned char> aBytes;
        uint64_t uStamp;
    };
    struct State {
        PlatMidiClient::InputProc fnProc;
        std::mutex mMutex;
        std::condition_variable cvQueue;
        std::deque<Packet> aQueue;
        bool bStop = false;
    };

    static void Run(std::shared_ptr<State> state)
    {
        std::unique_lock<std::mutex> lock(state->mMutex);
        for (;;) {
            // The predicate is checked before sleeping, so a message pushed before the thread got
            // here is not missed. Stop is looked at first and wins over a filled queue.
            state->cvQueue.wait(lock, [&]() { return state->bStop || !state->aQueue.empty(); });
            if (state->bStop)
                return;
            Packet packet = std::move(state->aQueue.front());
            state->aQueue.pop_front();
            // The proc runs without the lock: RtMidi's thread can go on pushing meanwhile, and the
            // proc may itself call Stop, which takes this mutex.
            lock.unlock();
            if (state->fnProc && !packet.aBytes.empty())
                state->fnProc(packet.aBytes.data(), packet.aBytes.size(), packet.uStamp);
            lock.lock();
        }
    }

    std::shared_ptr<State> m_pState;
    std::thread m_tThread;
};

class PlatMidiRtBackend;

// At most one of m_pIn and m_pJackIn is set, and likewise for the output; m_pPump goes with m_pIn
// and m_pWorker with either output. Holding the backend by shared_ptr keeps it alive until its
// last client is gone.
class PlatMidiRtClient : public PlatMidiClient {
public:
    PlatMidiRtClient(std::shared_ptr<PlatMidiRtBackend> backend, const std::string& name);
    ~PlatMidiRtClient() override;

    bool OpenInput(int32_t index, const std::string& portName, InputProc proc) override;
    void CloseInput() override;
    bool InputIsOpen() const override { return m_pIn != nullptr || m_pJackIn != nullptr; }
    bool OpenOutput(int32_t index, const std::string& portName) override;
    void CloseOutput() override;
    bool OutputIsOpen() const override { return m_pOut != nullptr || m_pJackOut != nullptr; }
    bool SendShort(const uint8_t* data, size_t size) override;
    bool SendSysEx(std::vector<uint8_t> bytes, SendDoneProc done) override;
    bool OpenVirtualInput(const std::string& portName, InputProc proc) override;
    bool OpenVirtualOutput(const std::string& portName) override;
    void SetSetupChangedProc(SetupChangedProc proc) override;
    void SetErrorProc(ErrorProc proc) override;

    void CallSetupChanged();

private:
    static void OnRtInput(double, std::vector<unsigned char>* message, void* user);
    static void OnRtInError(RtMidiError::Type, const std::string& text, void* user);
    static void OnRtOutError(RtMidiError::Type, const std::string& text, void* user);
    void ReportError(const std::string& text);
    bool StartInput(int32_t index, const std::string& portName, InputProc proc, bool isVirtual);
    bool StartJackInput(const std::string& raw, const std::string& portName, InputProc proc, bool isVirtual);
    bool StartOutput(int32_t index, const std::string& portName, bool isVirtual);
    bool StartJackOutput(const std::string& raw, const std::string& portName, bool isVirtual);
    void StartSendWorker();
    bool SendLocked(const uint8_t* data, size_t size);

    std::shared_ptr<PlatMidiRtBackend> m_pBackend;
    std::string m_sName;

    std::unique_ptr<RtMidiIn> m_pIn;  // ALSA
    std::unique_ptr<InputPump> m_pPump;
    std::unique_ptr<PlatMidiJackInput> m_pJackIn;  // JACK: ours, not RtMidi's
    // Atomic, because RtMidi's error callback may raise it from the input thread while the opening
    // thread reads it.
    std::atomic<bool> m_bInError{false};
    std::string m_sInPort;  // registered as ours while open

    std::unique_ptr<RtMidiOut> m_pOut;               // ALSA
    std::unique_ptr<PlatMidiJackOutput> m_pJackOut;  // JACK: ours, not RtMidi's
    std::unique_ptr<PlatMidiSendWorker> m_pWorker;
    std::mutex m_mOut;  // one send at a time: RtMidi's output is not thread-safe
    bool m_bOutError = false;
    std::string m_sOutPort;

    // Guards m_fnError and is held while the proc runs, so the proc must not call SetErrorProc or
    // cause another error report on its own thread.
    std::mutex m_mError;
    ErrorProc m_fnError;
    SetupChangedProc m_fnSetupChanged;  // under the backend's notify lock
};

class PlatMidiRtBackend : public PlatMidiBackend, public std::enable_shared_from_this<PlatMidiRtBackend> {
public:
    PlatMidiRtBackend(PlatMidiBackendKind kind) : m_eKind(kind)
    {
        m_eApi = kind == PlatMidiBackendKind::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
        // Both checks come before RtMidi is touched. The backend is still a usable object when
        // they fail: its lists are empty and its clients refuse to open ports.
        if (kind == PlatMidiBackendKind::Alsa && !PlatMidiAlsaSequencerExists()) {
            m_sStatus = "No MIDI system (the ALSA sequencer /dev/snd/seq is missing): running without MIDI ports";
            return;
        }
        if (kind == PlatMidiBackendKind::Jack && !PlatMidiJackServerRuns()) {
            m_sStatus = "No MIDI system (no JACK server is running): running without MIDI ports";
            return;
        }
        try {
            m_pListIn = std::make_unique<RtMidiIn>(m_eApi, kListerClientName);
            m_pListIn->setErrorCallback(&PlatMidiRtBackend::OnListError, this);
            m_pListOut = std::make_unique<RtMidiOut>(m_eApi, kListerClientName);
            m_pListOut->setErrorCallback(&PlatMidiRtBackend::OnListError, this);
        } catch (const RtMidiError& e) {
            // Both listers go together: if the output one fails, the input one is already there
            // and would still list sources on a backend marked unavailable.
            m_pListIn.reset();
            m_pListOut.reset();
            m_sStatus = "No MIDI system (" + e.getMessage() + "): running without MIDI ports";
            return;
        }
        m_bAvailable = true;
        m_sStatus = kind == PlatMidiBackendKind::Jack ? "MIDI system: JACK" : "MIDI system: ALSA sequencer";
    }

    ~PlatMidiRtBackend() override
    {
        // The watcher captures a bare this, so it has to end before any member does. It also takes
        // m_mList while listing; joining it with that mutex held would deadlock.
        StopWatcher();
        std::lock_guard<std::mutex> lock(m_mList);
        m_pListIn.reset();
        m_pListOut.reset();
    }

    PlatMidiBackendKind GetKind() const override { return m_eKind; }
    bool IsAvailable() const override { return m_bAvailable; }
    std::string GetStatusText() const override { return m_sStatus; }
    RtMidi::Api GetApi() const { return m_eApi; }

    std::vector<std::string> ListSources() override { return Names(Enumerate(true)); }
    std::vector<std::string> ListDestinations() override { return Names(Enumerate(false)); }

    std::unique_ptr<PlatMidiClient> CreateClient(const std::string& clientName) override
    {
        // shared_from_this needs the backend to be owned by a shared_ptr already, as
        // PlatMidiCreateRtBackend sees to.
        return std::make_unique<PlatMidiRtClient>(shared_from_this(), clientName);
    }

    // The ports of the system without ours, in RtMidi's order.
    std::vector<RawPort> Enumerate(bool sources)
    {
        std::vector<RawPort> ports;
        // The watcher and the clients' threads share the two listers, so the count and the names
        // are read under one lock.
        std::lock_guard<std::mutex> lock(m_mList);
        RtMidi* lister = sources ? static_cast<RtMidi*>(m_pListIn.get()) : static_cast<RtMidi*>(m_pListOut.get());
        if (!lister)
            return ports;
        try {
            const unsigned int n = lister->getPortCount();
            for (unsigned int i = 0; i < n; ++i) {
                const std::string raw = lister->getPortName(i);
                if (raw.empty())
                    continue;  // vanished while we looked
                RawPort port = SplitRawName(raw, m_eApi == RtMidi::LINUX_ALSA);
                if (!IsOwnPort(port.sClient, port.sPort))
                    ports.push_back(port);
            }
        } catch (const RtMidiError&) {
            // A list cut short would still look valid, so an error part way gives an empty one.
            ports.clear();
        }
        return ports;
    }

    // RtMidi's name of the port at our index; false when there is none.
    bool RawNameAt(bool sources, int32_t index, std::string* raw)
    {
        // The ports are listed anew, so the index applies to the system as it is now, not to the
        // list the caller read earlier.
        const std::vector<RawPort> ports = Enumerate(sources);
        if (index < 0 || index >= static_cast<int32_t>(ports.size()))
            return false;
        *raw = ports[index].sRaw;
        return true;
    }

    // Setup-change watching: one thread polls the lists while any client
    // wants to hear of changes (RtMidi has no notification of its own).
    std::recursive_mutex& NotifyLock() { return m_mNotify; }

    void Subscribe(PlatMidiRtClient* client)
    {
        // Adding twice has no effect. The thread is started by the first subscriber on an
        // available backend; one still running is used again.
        std::lock_guard<std::recursive_mutex> lock(m_mNotify);
        if (std::find(m_aSubscribers.begin(), m_aSubscribers.end(), client) == m_aSubscribers.end())
            m_aSubscribers.push_back(client);
        if (m_bAvailable && !m_tWatcher.joinable()) {
            m_bWatcherStop = false;
            m_tWatcher = std::thread([this]() { Watch(); });
        }
    }

    void Unsubscribe(PlatMidiRtClient* client)
    {
        // The decision is made under the lock, but the thread is joined after releasing it: the
        // watcher takes the same lock to notify, and joining while holding it could wait forever.
        bool last;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mNotify);
            m_aSubscribers.erase(std::remove(m_aSubscribers.begin(), m_aSubscribers.end(), client),
                                 m_aSubscribers.end());
            last = m_aSubscribers.empty();
        }
        // A proc that unsubscribes the last client runs on the watcher thread, which cannot join
        // itself. The thread then polls on with no subscribers until a later StopWatcher.
        if (last && std::this_thread::get_id() != m_tWatcher.get_id())
            StopWatcher();
    }

private:
    // With a callback set, RtMidi hands its errors here instead of printing or throwing them. A
    // port that vanishes during a poll therefore passes quietly.
    static void OnListError(RtMidiError::Type, const std::string&, void*) {}

    static std::vector<std::string> Names(const std::vector<RawPort>& ports)
    {
        std::vector<std::string> names;
        for (const RawPort& p : ports)
            names.push_back(PlatMidiMakeDisplayName(p.sClient, p.sPort));
        return names;
    }

    // The prefix keeps directions apart: a port "A" that turns from source into destination
    // changes "iA" to "oA". Raw names are used, so a device that returns under new ALSA numbers
    // counts as a change.
    std::vector<std::string> Snapshot()
    {
        std::vector<std::string> all;
        for (const RawPort& p : Enumerate(true))
            all.push_back("i" + p.sRaw);
        for (const RawPort& p : Enumerate(false))
            all.push_back("o" + p.sRaw);
        return all;
    }

    void Watch()
    {
        // The starting state is read without a notification; only differences from it are
        // reported.
        std::vector<std::string> last = Snapshot();
        std::unique_lock<std::mutex> lock(m_mWatcher);
        while (!m_bWatcherStop) {
            // Sleeps for the interval but wakes at once when StopWatcher sets the flag, so closing
            // does not wait out the half second.
            m_cvWatcher.wait_for(lock, kWatchInterval, [this]() { return m_bWatcherStop; });
            if (m_bWatcherStop)
                break;
            // Listing and notifying run without m_mWatcher, so that StopWatcher can set its flag
            // meanwhile.
            lock.unlock();
            std::vector<std::string> now = Snapshot();
            if (now != last) {
                last.swap(now);
                std::lock_guard<std::recursive_mutex> notify(m_mNotify);
                // Goes by index, because a proc may subscribe or unsubscribe on this thread (the
                // lock is recursive) and that would invalidate iterators.
                for (size_t i = 0; i < m_aSubscribers.size(); ++i)
                    m_aSubscribers[i]->CallSetupChanged();
            }
            lock.lock();
        }
    }

    void StopWatcher()
    {
        {
            std::lock_guard<std::mutex> lock(m_mWatcher);
            m_bWatcherStop = true;
            m_cvWatcher.notify_all();
        }
        if (m_tWatcher.joinable())
            m_tWatcher.join();
    }

    PlatMidiBackendKind m_eKind;
    RtMidi::Api m_eApi;
    bool m_bAvailable = false;
    std::string m_sStatus;

    std::mutex m_mList;
    std::unique_ptr<RtMidiIn> m_pListIn;
    std::unique_ptr<RtMidiOut> m_pListOut;

    std::recursive_mutex m_mNotify;
    std::vector<PlatMidiRtClient*> m_aSubscribers;
    std::mutex m_mWatcher;
    std::condition_variable m_cvWatcher;
    bool m_bWatcherStop = false;
    std::thread m_tWatcher;
};

// ---- client

PlatMidiRtClient::PlatMidiRtClient(std::shared_ptr<PlatMidiRtBackend> backend, const std::string& name)
    : m_pBackend(std::move(backend)), m_sName(name)
{
}

PlatMidiRtClient::~PlatMidiRtClient()
{
    // Unsubscribing comes first, so that the watcher cannot call a client whose ports are already
    // being taken down.
    SetSetupChangedProc(nullptr);
    CloseOutput();
    CloseInput();
}

void PlatMidiRtClient::ReportError(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mError);
    if (m_fnError)
        m_fnError(text);
}

void PlatMidiRtClient::OnRtInput(double, std::vector<unsigned char>* message, void* user)
{
    auto* pump = static_cast<InputPump*>(user);
    if (message && pump)
        pump->Push(*message);
}

void PlatMidiRtClient::OnRtInError(RtMidiError::Type, const std::string& text, void* user)
{
    auto* self = static_cast<PlatMidiRtClient*>(user);
    self->m_bInError = true;
    self->ReportError(text);
}

void PlatMidiRtClient::OnRtOutError(RtMidiError::Type, const std::string& text, void* user)
{
    auto* self = static_cast<PlatMidiRtClient*>(user);
    self->m_bOutError = true;  // set inside the send, under m_mOut
    self->ReportError(text);
}

bool PlatMidiRtClient::StartJackInput(const std::string& raw, const std::string& portName, InputProc proc,
                                      bool isVirtual)
{
    auto in = std::make_unique<PlatMidiJackInput>();
    OwnPortClaim claim(!isVirtual, m_sName, portName);
    if (!in->Open(m_sName, portName, raw, std::move(proc), [this](const std::string& text) { ReportError(text); }))
        return false;
    m_pJackIn = std::move(in);
    claim.Keep();
    // The name is left empty for a virtual port, which was not registered; CloseInput then has
    // nothing to withdraw.
    m_sInPort = isVirtual ? std::string() : portName;
    return true;
}

bool PlatMidiRtClient::StartInput(int32_t index, const std::string& portName, InputProc proc, bool isVirtual)
{
    // One input at a time: an open one must be closed first, and a second open fails without
    // touching it.
    if (InputIsOpen() || !m_pBackend->IsAvailable())
        return false;
    std::string raw;
    if (!isVirtual && !m_pBackend->RawNameAt(true, index, &raw))
        return false;
    // RtMidi's JACK input joins SysEx pieces itself and holds messages back;
    // ours hands every event on as it came.
    if (m_pBackend->GetApi() == RtMidi::UNIX_JACK)
        return StartJackInput(raw, portName, std::move(proc), isVirtual);
    std::unique_ptr<RtMidiIn> in;
    auto pump = std::make_unique<InputPump>(std::move(proc));
    OwnPortClaim claim(!isVirtual, m_sName, portName);
    try {
        in = std::make_unique<RtMidiIn>(m_pBackend->GetApi(), m_sName);
        m_bInError = false;
        // From here on RtMidi reports errors to the callback instead of throwing, so m_bInError is
        // needed next to the catch, which covers the constructor.
        in->setErrorCallback(&PlatMidiRtClient::OnRtInError, this);
        // RtMidi drops SysEx, timing and active sensing by default; this lets all three through.
        in->ignoreTypes(false, false, false);
        // Set before the port opens, so that the first message already goes to the pump and not
        // into RtMidi's own queue.
        in->setCallback(&PlatMidiRtClient::OnRtInput, pump.get());
        if (!OpenRtPort(*in, isVirtual, raw, portName))
            return false;
    } catch (const RtMidiError& e) {
        ReportError(e.getMessage());
        return false;
    }
    // isPortOpen tells only of ports opened by openPort, so for a virtual port the error flag
    // alone decides.
    if (m_bInError || (!isVirtual && !in->isPortOpen())) {
        in.reset();
        return false;
    }
    m_pPump = std::move(pump);
    m_pIn = std::move(in);
    claim.Keep();
    m_sInPort = isVirtual ? std::string() : portName;
    return true;
}

bool PlatMidiRtClient::OpenInput(int32_t index, const std::string& portName, InputProc proc)
{
    return StartInput(index, portName, std::move(proc), false);
}

bool PlatMidiRtClient::OpenVirtualInput(const std::string& portName, InputProc proc)
{
    return StartInput(0, portName, std::move(proc), true);
}

void PlatMidiRtClient::CloseInput()
{
    if (!InputIsOpen())
        return;
    if (m_pJackIn) {
        m_pJackIn->Close();
        m_pJackIn.reset();
    } else {
        try {
            // The order matters: RtMidi's callback holds a bare pointer to the pump, so the input
            // has to be gone before the pump is. Since the proc runs on the pump's thread, it may
            // close the input itself without RtMidi's thread waiting for its own end.
            m_pIn->cancelCallback();
            m_pIn->closePort();
        } catch (const RtMidiError& e) {
            ReportError(e.getMessage());
        }
        m_pIn.reset();  // RtMidi's own input thread ends here
        m_pPump->Stop();
        m_pPump.reset();
    }
    if (!m_sInPort.empty())
        RemoveOwnPort(m_sName, m_sInPort);
    m_sInPort.clear();
}

void PlatMidiRtClient::StartSendWorker()
{
    // The worker locks m_mOut for each message, so a short message can go between two SysEx
    // messages but not into the middle of one.
    m_pWorker = std::make_unique<PlatMidiSendWorker>([this](const std::vector<uint8_t>& bytes) {
        std::lock_guard<std::mutex> send(m_mOut);
        return SendLocked(bytes.data(), bytes.size());
    });
}

bool PlatMidiRtClient::StartJackOutput(const std::string& raw, const std::string& portName, bool isVirtual)
{
    auto out = std::make_unique<PlatMidiJackOutput>();
    std::lock_guard<std::mutex> lock(m_mOut);
    OwnPortClaim claim(!isVirtual, m_sName, portName);
    if (!out->Open(m_sName, portName, raw, [this](const std::string& text) { ReportError(text); }))
        return false;
    m_pJackOut = std::move(out);
    claim.Keep();
    m_sOutPort = isVirtual ? std::string() : portName;
    // Started with m_mOut held; this does not block, since the worker's thread only begins with
    // the first queued message.
    StartSendWorker();
    return true;
}

bool PlatMidiRtClient::StartOutput(int32_t index, const std::string& portName, bool isVirtual)
{
    if (OutputIsOpen() || !m_pBackend->IsAvailable())
        return false;
    std::string raw;
    if (!isVirtual && !m_pBackend->RawNameAt(false, index, &raw))
        return false;
    // RtMidi's JACK output frees its ring buffer while its process callback
    // may still read it; ours stops the callback first.
    if (m_pBackend->GetApi() == RtMidi::UNIX_JACK)
        return StartJackOutput(raw, portName, isVirtual);
    std::unique_ptr<RtMidiOut> out;
    std::lock_guard<std::mutex> lock(m_mOut);
    OwnPortClaim claim(!isVirtual, m_sName, portName);
    try {
        out = std::make_unique<RtMidiOut>(m_pBackend->GetApi(), m_sName);
        m_bOutError = false;
        out->setErrorCallback(&PlatMidiRtClient::OnRtOutError, this);
        if (!OpenRtPort(*out, isVirtual, raw, portName))
            return false;
    } catch (const RtMidiError& e) {
        ReportError(e.getMessage());
        return false;
    }
    if (m_bOutError || (!isVirtual && !out->isPortOpen()))
        return false;
    m_pOut = std::move(out);
    claim.Keep();
    m_sOutPort = isVirtual ? std::string() : portName;
    StartSendWorker();
    return true;
}

bool PlatMidiRtClient::OpenOutput(int32_t index, const std::string& portName)
{
    return StartOutput(index, portName, false);
}

bool PlatMidiRtClient::OpenVirtualOutput(const std::string& portName)
{
    return StartOutput(0, portName, true);
}

void PlatMidiRtClient::CloseOutput()
{
    if (!OutputIsOpen())
        return;
    // The worker is stopped before m_mOut is taken: its current send needs that mutex, and Stop
    // waits for the send to end. Messages still queued are reported as failed from here.
    m_pWorker->Stop();
    m_pWorker.reset();
    std::lock_guard<std::mutex> lock(m_mOut);
    if (m_pJackOut) {
        m_pJackOut->Close();
        m_pJackOut.reset();
    } else {
        try {
            m_pOut->closePort();
        } catch (const RtMidiError& e) {
            ReportError(e.getMessage());
        }
        m_pOut.reset();
    }
    if (!m_sOutPort.empty())
        RemoveOwnPort(m_sName, m_sOutPort);
    m_sOutPort.clear();
}

// The caller holds m_mOut. Empty or null data is refused without an error report; other failures
// go to the error proc, which must not send or close the output from there.
bool PlatMidiRtClient::SendLocked(const uint8_t* data, size_t size)
{
    if (!data || !size)
        return false;
    if (m_pJackOut) {
        if (m_pJackOut->Send(data, size))
            return true;
        ReportError("JACK MIDI output: the message could not be queued (the server takes nothing)");
        return false;
    }
    if (!m_pOut)
        return false;
    // Cleared for each message, since RtMidi tells of a failed send through OnRtOutError and
    // sendMessage then returns normally.
    m_bOutError = false;
    try {
        m_pOut->sendMessage(data, size);
    } catch (const RtMidiError& e) {
        ReportError(e.getMessage());
        return false;
    }
    return !m_bOutError;
}

// May wait while the worker is sending a SysEx message, as both need m_mOut.
bool PlatMidiRtClient::SendShort(const uint8_t* data, size_t size)
{
    std::lock_guard<std::mutex> lock(m_mOut);
    return SendLocked(data, size);
}

bool PlatMidiRtClient::SendSysEx(std::vector<uint8_t> bytes, SendDoneProc done)
{
    if (!OutputIsOpen())
        return false;
    // True means queued only; whether it was sent comes through done. On false, done is not
    // called.
    return m_pWorker->Queue(std::move(bytes), std::move(done));
}

void PlatMidiRtClient::SetSetupChangedProc(SetupChangedProc proc)
{
    const bool subscribe = static_cast<bool>(proc);
    {
        // Under the notify lock the old proc cannot be running on the watcher thread, so after
        // this its captured data is no longer used by a call from there.
        std::lock_guard<std::recursive_mutex> lock(m_pBackend->NotifyLock());
        m_fnSetupChanged = std::move(proc);
    }
    if (subscribe)
        m_pBackend->Subscribe(this);
    else
        m_pBackend->Unsubscribe(this);
}

void PlatMidiRtClient::SetErrorProc(ErrorProc proc)
{
    std::lock_guard<std::mutex> lock(m_mError);
    m_fnError = std::move(proc);
}

void PlatMidiRtClient::CallSetupChanged()
{
    // The proc can be empty here: SetSetupChangedProc clears it before it unsubscribes, and the
    // watcher may notify in between.
    if (m_fnSetupChanged)
        m_fnSetupChanged();
}

}  // namespace

bool PlatMidiAlsaSequencerExists()
{
    // Asks for read and write access, so a device this user may not open counts as absent too.
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

bool PlatMidiJackServerRuns()
{
    // A JACK 2 server listens on /dev/shm/jack_<server>_<uid>_0. Looking for
    // it is quiet, where a failed client open prints to the terminal.
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    std::string name = "/dev/shm/jack_";
    // An empty variable counts as unset. Without a server name and with user id 1000 the path is
    // /dev/shm/jack_default_1000_0.
    name += server && *server ? server : "default";
    name += "_" + std::to_string(static_cast<unsigned long>(::getuid())) + "_0";
    return ::access(name.c_str(), F_OK) == 0;
}

std::shared_ptr<PlatMidiBackend> PlatMidiCreateRtBackend(PlatMidiBackendKind kind)
{
    return std::make_shared<PlatMidiRtBackend>(kind);
}
