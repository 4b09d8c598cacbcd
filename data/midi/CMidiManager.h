#pragma once
// Every exchange with the instrument: the whole transactions (receive and
// send the edit buffer, one numbered program, the global data, all 200
// programs, all data) behind the progress dialog with Cancel; opening the
// ports on the instrument the device search found or on the saved names;
// each edit sent at once as a parameter change, and the instrument's own
// changes applied when the setting allows it; All Notes Off at exit; the
// echo of every message to the MIDI monitor.
//
// Threads: the transactions, the port opening and the sends run on the main
// thread. Replies arrive on the MIDI system's input thread, which recognises
// them, fills the work program or global record, sets the status and signals
// "Midi::Semaphore"; the main thread reads them only after its wait
// succeeded. A parameter change from the instrument is decoded on the input
// thread and applied on the main thread, posted through the dispatch engine.
//
// A transaction holds "Midi::ExclusiveSmephore" (tried for 50 ms: a second
// one is refused, not queued), stops the 60 ms tick and keeps the framework
// busy (CHfcModalBusy): while it pumps events between its steps no window
// closes by its close box and the application takes no command and no quit
// request. IsTransactionRunning tells the library windows the same. All of
// it is undone however the transaction ends: an exception from a step that
// is not a CVxMidiException (an allocation that failed, say) is shown as
// the internal error, and the next transaction runs as usual.
//
// The manager reaches the shell only through its CMidiManagerHost.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/midi/CVxMidiProtocol.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "framework/dispatch/CPslMessageDispatchListener.h"
#include "framework/hfc/CHfcMidiListener.h"

#include <juce_core/juce_core.h>

class CBank;
class CBankList;
class CDeviceLister;
class CEfSemaphore;
class CHfcMidi;
class CMMTimer;
class CMidiManagerHost;
class CProgramList;
class CVxMidiException;
struct tagCurrentProgramInfo;

class CMidiManager : public CHfcMidiListener, public CPslMessageDispatchListener {
public:
    // What the reply handlers look for.
    enum : int32_t {
        kOperationNone = 0,
        kOperationInquiry = 1,
        kOperationProgramSent = 2,
        kOperationGlobalSent = 3,
        kOperationProgramRequested = 5,
        kOperationGlobalRequested = 6,
    };
    enum : int32_t { kAwaitNothing = 0, kAwaitAcknowledge = 1, kAwaitDump = 3 };
    enum : int32_t { kStatusPending = 0, kStatusFailed = 1, kStatusDone = 3 };

    // The instrument answers in well under a second; 5 s leaves room for a
    // busy instrument and for the 413 bytes of a dump on the wire (132 ms).
    static constexpr uint32_t kReplyTimeoutMs = 5000;
    static constexpr uint32_t kExclusiveTimeoutMs = 50;
    static constexpr uint32_t kSearchTimeoutMs = 300;
    static constexpr int32_t kTickMs = 60;
    static constexpr int32_t kEditBuffer = -1;

    // The template table and its rows, as the protocol holds them.
    static constexpr const uint8_t (&sm_pMessage)[kVxMsgNumTemplates][32] = CVxMidiProtocol::sm_pMessage;
    static constexpr const int32_t (&sm_mMessageInfo)[kVxMsgNumTemplates][4] = CVxMidiProtocol::sm_mMessageInfo;

    // Makes the manager the port's only listener. host null: a host that has
    // nothing (no dialogs, no settings).
    explicit CMidiManager(CHfcMidi* port, CMidiManagerHost* host = nullptr);
    ~CMidiManager() override;
    CMidiManager(const CMidiManager&) = delete;
    CMidiManager& operator=(const CMidiManager&) = delete;

    // Makes the two semaphores; false when already created.
    bool Create();
    // Closes the progress dialog and deletes the semaphores; nothing when
    // not created.
    void Destroy();
    bool IsCreated() const { return m_bCreated; }
    bool IsMidiEnabled() const { return m_bPortsOpen && m_bCreated; }
    // True when a transaction could talk to the instrument; otherwise
    // false after the error box and the log line of code 2 ("no MIDI ports
    // are open") under the operation key, as the transaction itself would
    // show them. Every command that talks to the instrument asks this
    // first, before any question.
    bool CheckPortsOpen(const char* key);
    // True from the start of a transaction to its end: the window it fills
    // must not close and the application must not quit meanwhile.
    bool IsTransactionRunning() const { return m_bTransaction.load(); }

    // The transactions. number -1 is the edit buffer.
    bool SendProgram(CProgram* program, int32_t number, bool showError);
    bool ReceiveProgram(CProgram* program, int32_t number);
    // Send or receive the edit buffer; on success the program becomes the
    // one on the instrument (info is stored through the host).
    bool SendProgramToCurrent(const tagCurrentProgramInfo& info, CProgram* program, bool showError);
    bool ReceiveProgramFromCurrent(const tagCurrentProgramInfo& info, CProgram* program);
    bool SendGlobal(CGlobal* global);
    bool ReceiveGlobal(CGlobal* global);
    // The 200 programs of a program-set bank.
    bool SendAllProgram(CBank* bank);
    bool ReceiveAllProgram(CBank* bank);
    // Bank 1's programs and bank 2's global data; interactive clear is the
    // silent receive at start-up (errors still shown, results only logged).
    bool WriteAllData(CBankList* library);
    bool ReceiveAllData(CBankList* library, bool interactive);
    // Every transaction returns true only when it ran to its end: a
    // cancelled or failed one gives false. Whether the last receive replaced
    // any program or the global data (also when it was cancelled or failed
    // part way): the library window marks itself modified then.
    bool HasReplacedData() const { return m_bReplacedData; }

    // Cancel: the multi-step transaction stops before its next program.
    void TerminateProcess() { m_bContinue = false; }
    bool GetContinueFlag() const { return m_bContinue.load(); }

    // The identity check: true when the instrument answered with its
    // family. Also used before every transaction.
    bool DeviceInquiry();

    // Ports.
    bool MidiDeviceOpen();
    void MidiDeviceClose();
    bool MidiInOpenByIndex(int32_t index);
    bool MidiOutOpenByIndex(int32_t index);
    bool MidiInOpenByName(const char* name);
    bool MidiOutOpenByName(const char* name);
    void MidiInClose();
    void MidiOutClose();

    // Messages. Each sends nothing when the template is outside 0-15 or the
    // ports are not both open, echoes what it sends to the monitor, and
    // throws CVxMidiException 9 when the port refuses the send.
    void SendMessage(int32_t tmpl);
    void SendMessage(int32_t tmpl, int32_t number);
    void SendMessage(int32_t tmpl, int32_t number, const void* data, int32_t size);
    void SendDeviceInquiryRequest();
    // The 14-byte parameter change on the current channel; nothing unless
    // open and created; a failed send is ignored.
    void SendParameterChange(int32_t a, int32_t b, int32_t value);
    // Bn 7B 00 for n = 0 to 15 while open.
    void AllNoteOff();
    // A short message on the current channel, echoed.
    void SendShortMessage(int32_t status, int32_t data1, int32_t data2);
    void SendModeChange(int32_t mode) { (void)mode; }
    void SendProgramChange(int32_t program) { (void)program; }

    static bool CheckMessage(int32_t tmpl, const unsigned char* message, int32_t size, bool keepChannel = false)
    {
        return CVxMidiProtocol::CheckMessage(tmpl, message, size, keepChannel);
    }
    static int32_t CalcDumpMessageSize(int32_t n) { return CVxMidiProtocol::CalcDumpMessageSize(n); }
    std::vector<uint8_t> BuildMessage(int32_t tmpl, int32_t number) const
    {
        return CVxMidiProtocol::BuildMessage(tmpl, GetChannel(), number);
    }

    // Learned from every family message and the Identity Reply.
    int32_t GetChannel() const { return m_iChannel.load(); }
    int32_t GetFamily() const { return m_iFamily; }
    int32_t GetMember() const { return m_iMember; }
    int32_t GetVersion1() const { return m_iVersion1; }
    int32_t GetVersion2() const { return m_iVersion2; }
    const char* GetErrorText() const { return m_szErrorText; }

    // Operation, awaited reply and status, read under their lock.
    void GetState(int32_t* operation, int32_t* awaited, int32_t* status);

    // Time-outs of the transactions (tests use short ones).
    void SetReplyTimeout(uint32_t ms) { m_uReplyTimeoutMs = ms; }
    uint32_t GetReplyTimeout() const { return m_uReplyTimeoutMs; }
    void SetExclusiveTimeout(uint32_t ms) { m_uExclusiveTimeoutMs = ms; }
    void SetSearchTimeout(uint32_t ms) { m_uSearchTimeoutMs = ms; }
    uint32_t GetSearchTimeout() const { return m_uSearchTimeoutMs; }

    CHfcMidi* GetPort() const { return m_pMidi; }
    CMidiManagerHost* GetHost() const { return m_pHost; }

    // Listener operations (input thread).
    void OnHfcMidiInLongMessageReceived(CHfcMidi* port, CHfcMidiMessage& message) override;
    void OnHfcMidiOutSysExSendComplete(CHfcMidi* port, int size) override { (void)port, (void)size; }
    void OnHfcMidiInReceiving(CHfcMidi* port, int length, unsigned char* data) override;
    // The posted parameter change (main thread).
    void OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr) override;

    // The receive path of one complete SysEx message (tests call it).
    void ReceiveSysEx(const uint8_t* bytes, int32_t size);
    // Applies a parameter change to the program on the instrument (main
    // thread): steps 2 to 6 of the receive. False when nothing was changed.
    bool ApplyParameterChange(int32_t a, int32_t b, int32_t value);

private:
    // Dispatch-engine message carrying a received parameter change.
    static constexpr int32_t kMessageParameterChange = 0x4D50;

    bool RunTransaction(const char* key, int32_t maximum, bool showPortError, const char* commentKey,
                        const std::function<bool()>& body);
    // The frame's last steps: the progress dialog closed, the state zeroed,
    // the tick started again and the lock released.
    void EndTransaction(CMMTimer* timer);
    bool RunAllPrograms(const char* key, CBank* bank, bool (CMidiManager::*loop)(CProgramList*));
    // Bank 1's programs, then (unless cancelled) bank 2's global data.
    bool RunAllData(const char* key, CBankList* library, bool interactive, bool receive);
    void OpenProgressDialog(const char* key);
    void CloseProgressDialog();
    void SetProgressComment(const char* key);
    void AdvanceProgress();
    void ProcessMessage();

    // One answer: state set, stray signals drained, the message sent, the
    // reply awaited. Throws 7 on time-out, 10 on a refusal or broken dump.
    void Exchange(int32_t operation, int32_t awaited, int32_t number, const std::vector<uint8_t>& message);
    void SetState(int32_t operation, int32_t awaited, int32_t status);
    void DrainReplySemaphore();
    // Waits until the status is no longer pending; -1 on time-out.
    int32_t WaitForStatus();
    void SendBytes(const std::vector<uint8_t>& message);

    bool SendProgramBody(CProgram* program, int32_t number, const char* key);
    bool ReceiveProgramBody(CProgram* program, int32_t number, const char* key);
    void SendGlobalStep(CGlobal* global);
    void ReceiveGlobalStep(CGlobal* global);
    bool WriteAllLoop(CProgramList* programs);
    bool ReceiveAllLoop(CProgramList* programs);

    void ShowLogMessage(const char* key, const char* programName);
    void ShowResultMessage(const char* key, bool success);
    void ShowErrorDialog(const char* key, const CVxMidiException& e, bool log);
    juce::String Localized(const juce::String& key);

    // Reply handlers, with the state lock held; true when the message was
    // recognised (the reply semaphore is then signalled).
    bool OnIdentityReply(const uint8_t* m, int32_t size);
    bool OnAcknowledge(const uint8_t* m, int32_t size);
    bool OnProgramDump(const uint8_t* m, int32_t size);
    bool OnGlobalDump(const uint8_t* m, int32_t size);
    void OnParameterChangeMessage(const uint8_t* m, int32_t size);

    void SetErrorText(const char* where, const char* text);
    void UpdatePortsOpen();
    void Echo(bool sent, const uint8_t* bytes, int32_t size);

    CHfcMidi* m_pMidi;
    CMidiManagerHost* m_pHost;
    std::unique_ptr<CMidiManagerHost> m_pNullHost;
    CEfSemaphore* m_pReplySemaphore = nullptr;
    CEfSemaphore* m_pExclusiveSemaphore = nullptr;
    bool m_bProgressOpen = false;
    char m_szErrorText[256] = {};
    std::atomic<bool> m_bContinue{false};
    bool m_bPortsOpen = false;
    bool m_bCreated = false;
    std::atomic<bool> m_bTransaction{false};
    std::atomic<bool> m_bInMessage{false};
    bool m_bReplacedData = false;

    std::mutex m_mState;  // operation, awaited, status, requested number, work records
    int32_t m_iOperation = kOperationNone;
    int32_t m_iAwaited = kAwaitNothing;
    int32_t m_iStatus = kStatusPending;
    int32_t m_iRequestedNumber = kEditBuffer;  // the program a dump must carry
    CProgram m_mWorkProgram;
    CGlobal m_mWorkGlobal;

    std::atomic<int32_t> m_iChannel{0};
    int32_t m_iFamily = 0;
    int32_t m_iMember = 0;
    int32_t m_iVersion1 = 0;
    int32_t m_iVersion2 = 0;

    uint32_t m_uReplyTimeoutMs = kReplyTimeoutMs;
    uint32_t m_uExclusiveTimeoutMs = kExclusiveTimeoutMs;
    uint32_t m_uSearchTimeoutMs = kSearchTimeoutMs;
};
