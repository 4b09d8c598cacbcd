// An emulated Tolvane 2 for the MIDI tests: it holds a channel, an edit
// buffer, 200 programs and a global record, reads the bytes that reach its
// input (packet by packet, from any thread) and answers as the instrument
// does: device search, Identity Request, dump requests, received dumps with
// their acknowledgements, parameter changes both ways. It answers only on its
// own channel. Faults can be switched on to test the editor's error paths.
//
// Answers go out on a sender thread of the instrument's own, so that a late
// dump or the wire rate never blocks the thread that delivered the request.
#pragma once

#include "data/midi/CVxMidiProtocol.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PlatMidiLoopback;
class PlatMidiLoopbackDevice;

class CEmulatedInstrument {
public:
    // Hands one packet to the wire; returns false when it could not be sent.
    using Sender = std::function<bool(const uint8_t* bytes, size_t size)>;
    // Called (on the receiving thread) for every parameter change taken.
    using ParameterHook = std::function<void(const tagVxParameterChange&)>;

    enum class EFault {
        Silent,       // no answer at all
        Refuse,       // answer with the refusal (24)
        Error,        // answer with the error report (26)
        ShortDump,    // a dump amount bytes short of its packed data (still ends in F7)
        LateDump,     // the answer waits amount milliseconds
        WrongNumber,  // a numbered dump carries the number + amount (mod 200)
    };
    // Fault targets besides a program number 0-199.
    enum : int32_t {
        kTargetEditBuffer = -1,
        kTargetGlobal = -2,
        kTargetAnyProgram = -3,  // every numbered program
        kTargetAll = -4,         // every message, the Identity Request and device search too
    };
    struct tagFault {
        EFault kind;
        int32_t target;
        int32_t amount;
    };

    // Largest SysEx message taken in; longer ones are dropped and counted.
    static constexpr size_t kMaxSysEx = 1024;

    explicit CEmulatedInstrument(int32_t channel = 0);
    ~CEmulatedInstrument();
    CEmulatedInstrument(const CEmulatedInstrument&) = delete;
    CEmulatedInstrument& operator=(const CEmulatedInstrument&) = delete;

    void SetSender(Sender sender);
    // Becomes a device of the loopback: its source "client - MIDI Out" carries
    // what the instrument sends, its destination "client - MIDI In" what it
    // receives. The device is detached when the instrument goes.
    std::shared_ptr<PlatMidiLoopbackDevice> AttachTo(PlatMidiLoopback& loopback,
                                                     const std::string& client = "Tolvane 2");
    // One packet as it arrived; SysEx messages may span packets.
    void Receive(const uint8_t* bytes, size_t size);

    int32_t GetChannel() const;
    void SetChannel(int32_t channel);

    // Program k (0-199), or the edit buffer for kTargetEditBuffer: 352 bytes.
    std::vector<uint8_t> GetProgram(int32_t k) const;
    void SetProgram(int32_t k, const std::vector<uint8_t>& record);
    std::vector<uint8_t> GetGlobal() const;
    void SetGlobal(const std::vector<uint8_t>& record);
    // The contents the instrument starts with: distinct per program, with
    // bytes above 7F so that the packing is exercised.
    static std::vector<uint8_t> MakeProgramPattern(int32_t k);
    static std::vector<uint8_t> MakeGlobalPattern();

    void AddFault(const tagFault& fault);
    void ClearFaults();
    void SetSilent(bool silent);
    void SetIdentityTwice(bool twice);
    // Family code of the Identity Reply (A2 is the instrument).
    void SetIdentityFamily(int32_t family);
    // The words of the device-search reply.
    void SetSearchReply(int32_t family, int32_t member, int32_t version1, int32_t version2);
    // Sends every SysEx in packets of chunk bytes with a timing clock F8 in the
    // middle of each packet; 0 sends each message as one packet. With
    // clockFirst the clock leads every packet after the first, so that the
    // last packet of a message begins with F8 and ends with F7.
    void SetSplit(size_t chunk, bool clockFirst = false);
    // Paces what it sends at the MIDI 1.0 wire rate of 3125 bytes a second.
    void SetWireRate(bool on);

    void SetParameterHook(ParameterHook hook);
    // The instrument's own edits, reported to the editor.
    void SendParameterChange(int32_t a, int32_t b, int32_t value);
    // Any bytes, as one message through the sender thread (split as set).
    void SendRaw(const std::vector<uint8_t>& message, int32_t delayMs = 0);

    std::vector<tagVxParameterChange> GetParameterChanges() const;
    std::vector<std::vector<uint8_t>> GetReceivedSysEx() const;
    std::vector<std::vector<uint8_t>> GetSentMessages() const;
    int32_t GetDroppedCount() const;
    void ClearLog();

    // Waits until everything queued has gone out.
    bool WaitUntilIdle(int32_t timeoutMs);
    // Waits until at least count SysEx messages have been received and
    // handled in all.
    bool WaitForReceived(size_t count, int32_t timeoutMs);

private:
    struct tagOutgoing {
        std::vector<uint8_t> bytes;
        int32_t delayMs;
    };

    void OnSysEx(const std::vector<uint8_t>& m);
    void OnFamilyMessage(const std::vector<uint8_t>& m);
    void AnswerDumpRequest(int32_t tmpl, int32_t number);
    void TakeDump(int32_t tmpl, const std::vector<uint8_t>& m);
    // The first fault of that kind for the target (a program number, or a
    // kTarget value); kTargetAll faults apply to every target.
    const tagFault* FindFault(EFault kind, int32_t target) const;
    const tagFault* FindAnyFault(int32_t target) const;
    void Acknowledge(int32_t tmpl, int32_t target);
    void Queue(std::vector<uint8_t> bytes, int32_t delayMs = 0);
    void SenderLoop();
    void SendPackets(const std::vector<uint8_t>& bytes);

    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    int32_t m_channel;
    std::vector<uint8_t> m_editBuffer;
    std::vector<std::vector<uint8_t>> m_programs;
    std::vector<uint8_t> m_global;
    std::vector<tagFault> m_faults;
    bool m_identityTwice = false;
    int32_t m_identityFamily = kVxIdentityFamily;
    tagVxSearchReply m_searchReply;
    size_t m_split = 0;
    bool m_clockFirst = false;
    bool m_wireRate = false;
    ParameterHook m_hook;
    std::vector<tagVxParameterChange> m_parameterChanges;
    std::vector<std::vector<uint8_t>> m_received;
    std::vector<std::vector<uint8_t>> m_sent;
    int32_t m_dropped = 0;

    // Input assembly (receiving thread only, guarded by m_inputMutex so that
    // packets from two threads never interleave).
    std::mutex m_inputMutex;
    std::vector<uint8_t> m_assembly;
    bool m_inSysEx = false;
    bool m_overflow = false;

    // Sender thread.
    std::mutex m_sendMutex;  // held while a packet is handed to the sender
    Sender m_sender;
    std::deque<tagOutgoing> m_queue;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
    std::shared_ptr<PlatMidiLoopbackDevice> m_pDevice;
};

// The test's side of the wire: collects the packets an instrument sends and
// assembles them into complete SysEx messages (real-time bytes noted and
// skipped), so that tests can wait for answers.
class CSysExCollector {
public:
    void Feed(const uint8_t* bytes, size_t size);
    CEmulatedInstrument::Sender AsSender();
    bool WaitFor(size_t count, int32_t timeoutMs);
    std::vector<std::vector<uint8_t>> GetMessages() const;
    size_t GetNumPackets() const;
    size_t GetNumClocks() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<uint8_t> m_assembly;
    bool m_open = false;
    std::vector<std::vector<uint8_t>> m_messages;
    size_t m_packets = 0;
    size_t m_clocks = 0;
};
