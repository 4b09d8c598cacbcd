// The MIDI manager: transactions, reply handling, ports, parameter changes
// and the echo to the monitor.
#include "data/midi/CMidiManager.h"

#include "data/midi/CDeviceLister.h"
#include "data/midi/CMidiManagerHost.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxIdConverter.h"
#include "data/params/CVxMidiException.h"
#include "data/params/CVxProgramAccessor.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/hfc/CHfcMidiMessage.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/HfcString.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CAlert.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CWindowManager.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

using Clock = std::chrono::steady_clock;

// Operation keys.
const char kKeyTransmitCurrent[] = "TransmitCurrentProgram";
const char kKeyWriteProgram[] = "WriteProgram";
const char kKeyReceiveCurrent[] = "ReceiveCurrentProgram";
const char kKeyReceiveProgram[] = "ReceiveProgram";
const char kKeyWriteGlobal[] = "WriteGlobal";
const char kKeyReceiveGlobal[] = "ReceiveGlobal";
const char kKeyWriteAllPrograms[] = "WriteAllPrograms";
const char kKeyReceiveAllPrograms[] = "ReceiveAllPrograms";
const char kKeyWriteAll[] = "WriteAll";
const char kKeyReceiveAll[] = "ReceiveAll";
const char kKeyDeviceInquiry[] = "DeviceInquiry";
const char kKeyPortOpen[] = "PortOpen";

// Text keys are put together from a prefix and an operation key: "Title" and "WriteProgram" give
// "TitleWriteProgram". A new operation key therefore needs a text for each prefix used with it.
juce::String Join(const char* prefix, const char* key)
{
    return juce::String(prefix) + juce::String(key);
}

}  // namespace

CMidiManager::CMidiManager(CHfcMidi* port, CMidiManagerHost* host) : m_pMidi(port), m_pHost(host)
{
    // A null host is replaced by a plain CMidiManagerHost owned here, so the rest of the class
    // calls m_pHost without testing it.
    if (m_pHost == nullptr) {
        m_pNullHost = std::make_unique<CMidiManagerHost>();
        m_pHost = m_pNullHost.get();
    }
    // The buffers are cleared before the manager becomes the port's listener, since messages can
    // come in from then on.
    m_mWorkProgram.Clear();
    m_mWorkGlobal.Clear();
    if (m_pMidi != nullptr)
        m_pMidi->SetListener(this);
}

CMidiManager::~CMidiManager()
{
    Destroy();
    if (m_pMidi != nullptr && m_pMidi->GetListener() == this)
        m_pMidi->SetListener(nullptr);
    // Parameter changes still queued for this object would otherwise be delivered to it after its
    // destruction.
    if (CPslMessageDispatchEngine* engine = m_pHost->GetDispatchEngine())
        engine->CancelMessages(this);
}

bool CMidiManager::Create()
{
    if (m_bCreated) {
        SetErrorText("CMidiManager::Create", "CMidiManager is already created.");
        return false;
    }
    m_pReplySemaphore = new CEfSemaphore(CHfcSemaphore::kPolicyFifo, 0, "Midi::Semaphore");
    // Starts at 1: the first transaction takes the single permit and EndTransaction gives it back.
    // Until Create has run the pointer is null and RunTransaction refuses.
    m_pExclusiveSemaphore = new CEfSemaphore(CHfcSemaphore::kPolicyFifo, 1, "Midi::ExclusiveSmephore");
    m_bCreated = true;
    return true;
}

// Does nothing when Create has not run or Destroy already did, so the destructor can call it after
// an explicit Destroy.
void CMidiManager::Destroy()
{
    if (!m_bCreated)
        return;
    CloseProgressDialog();
    delete m_pReplySemaphore;
    m_pReplySemaphore = nullptr;
    delete m_pExclusiveSemaphore;
    m_pExclusiveSemaphore = nullptr;
    m_bCreated = false;
}

void CMidiManager::SetErrorText(const char* where, const char* text)
{
    std::snprintf(m_szErrorText, sizeof m_szErrorText, "%s : %s", where, text);
    HfcDebugPrintf("%s", m_szErrorText);
}

juce::String CMidiManager::Localized(const juce::String& key)
{
    return m_pHost->GetLocalizedString(key.toRawUTF8());
}

void CMidiManager::GetState(int32_t* operation, int32_t* awaited, int32_t* status)
{
    // All three values are copied under one lock, so the caller gets a combination that existed at
    // one moment. A null pointer skips its value.
    std::lock_guard<std::mutex> lock(m_mState);
    if (operation != nullptr)
        *operation = m_iOperation;
    if (awaited != nullptr)
        *awaited = m_iAwaited;
    if (status != nullptr)
        *status = m_iStatus;
}

void CMidiManager::SetState(int32_t operation, int32_t awaited, int32_t status)
{
    std::lock_guard<std::mutex> lock(m_mState);
    m_iOperation = operation;
    m_iAwaited = awaited;
    m_iStatus = status;
}

// ---------------------------------------------------------------------------
// Transactions

bool CMidiManager::RunTransaction(const char* key, int32_t maximum, bool showPortError, const char* commentKey,
                                  const std::function<bool()>& body)
{
    // 1. One transaction at a time; a second one is refused silently.
    if (m_pExclusiveSemaphore == nullptr || m_pExclusiveSemaphore->Wait(m_uExclusiveTimeoutMs) != 0)
        return false;
    // The permit is held from here on; nothing may return before frameEnd below exists, or it
    // would not be given back.
    m_bTransaction = true;
    CHfcModalBusy busy;
    m_bReplacedData = false;
    CMMTimer* timer = m_pHost->GetTimer();

    // 8 and 9 run however the frame is left, an exception that is not ours
    // included: a lock left taken and a tick left stopped would refuse every
    // later transaction without a word.
    struct tagFrameEnd {
        CMidiManager* pManager;
        CMMTimer* pTimer;
        ~tagFrameEnd() { pManager->EndTransaction(pTimer); }
    } const frameEnd{this, timer};

    // 2. No window redraws on the tick meanwhile.
    if (timer != nullptr)
        timer->Stop();

    // 3.
    if (!(showPortError ? CheckPortsOpen(key) : IsMidiEnabled()))
        return false;
    // 7. Whatever a step raised ends the transaction with its error box;
    // anything but our own error is an internal one.
    const auto fail = [&](const CVxMidiException& e) {
        // The progress dialog goes first so that it is not open beside the error box;
        // EndTransaction's own close then finds nothing to do.
        CloseProgressDialog();
        ShowErrorDialog(key, e, true);
        return false;
    };
    const auto failInternally = [&](const char* what) {
        SetErrorText("CMidiManager::RunTransaction", what);
        return fail(CVxMidiException(CVxMidiException::kInternalError));
    };
    try {
        // 4.
        m_bContinue = true;
        // m_bContinue is already set when the dialog opens, so a stop requested from then on is
        // not overwritten.
        OpenProgressDialog(key);
        m_pHost->SetProgressMax(maximum);
        m_pHost->SetProgress(0);
        ProcessMessage();
        // 5.
        if (!DeviceInquiry())
            throw CVxMidiException(CVxMidiException::kDeviceInquiry);
        // 6.
        SetProgressComment(commentKey);
        ProcessMessage();
        // The body throws for a failed exchange and returns false for a stop by m_bContinue; its
        // result is the transaction's. The return value is formed before frameEnd runs
        // EndTransaction.
        return body();
    } catch (const CVxMidiException& e) {
        return fail(e);
    } catch (const std::exception& e) {
        return failInternally(e.what());
    } catch (const char* text) {
        return failInternally(text != nullptr ? text : "");
    } catch (...) {
        return failInternally("an unknown exception");
    }
}

void CMidiManager::EndTransaction(CMMTimer* timer)
{
    // 8.
    CloseProgressDialog();
    // 9.
    SetState(kOperationNone, kAwaitNothing, kStatusPending);
    if (timer != nullptr)
        timer->Start(kTickMs);
    m_bTransaction = false;
    // Given back last: once the permit is free another transaction may begin, and it must find the
    // dialog closed and the state reset.
    m_pExclusiveSemaphore->Signal();
}

bool CMidiManager::CheckPortsOpen(const char* key)
{
    if (IsMidiEnabled())
        return true;
    ShowErrorDialog(key, CVxMidiException(CVxMidiException::kDeviceNotSpecified), true);
    return false;
}

void CMidiManager::OpenProgressDialog(const char* key)
{
    if (m_bProgressOpen)
        return;
    // m_bProgressOpen takes the host's answer, so when no dialog could be shown the comment and
    // step calls do nothing.
    m_bProgressOpen = m_pHost->OpenProgress(this, Localized(Join("Title", key)));
}

void CMidiManager::CloseProgressDialog()
{
    if (!m_bProgressOpen)
        return;
    m_bProgressOpen = false;
    m_pHost->CloseProgress();
}

void CMidiManager::SetProgressComment(const char* key)
{
    if (m_bProgressOpen)
        m_pHost->SetProgressComment(Localized(Join("Progress", key)));
}

void CMidiManager::AdvanceProgress()
{
    if (m_bProgressOpen)
        m_pHost->SetProgress(m_pHost->GetProgress() + 1);
}

void CMidiManager::ProcessMessage()
{
    m_pHost->ProcessMessage();
}

bool CMidiManager::SendProgram(CProgram* program, int32_t number, bool showError)
{
    // kEditBuffer selects the instrument's current program instead of a stored slot, and with it
    // the operation key; the same key names the texts and the progress comment.
    const char* key = number == kEditBuffer ? kKeyTransmitCurrent : kKeyWriteProgram;
    return RunTransaction(key, 1, showError, key, [&] { return SendProgramBody(program, number, key); });
}

bool CMidiManager::ReceiveProgram(CProgram* program, int32_t number)
{
    const char* key = number == kEditBuffer ? kKeyReceiveCurrent : kKeyReceiveProgram;
    return RunTransaction(key, 1, true, key, [&] { return ReceiveProgramBody(program, number, key); });
}

bool CMidiManager::SendProgramToCurrent(const tagCurrentProgramInfo& info, CProgram* program, bool showError)
{
    if (program == nullptr)
        return false;
    // Only a program that reached the instrument is the one on it.
    if (!SendProgram(program, kEditBuffer, showError))
        return false;
    // SendProgramBody has already reported the program with a null info; this second call supplies
    // the caller's info.
    m_pHost->SetCurrentProgram(&info, program);
    return true;
}

bool CMidiManager::ReceiveProgramFromCurrent(const tagCurrentProgramInfo& info, CProgram* program)
{
    if (program == nullptr)
        return false;
    if (!ReceiveProgram(program, kEditBuffer))
        return false;
    m_pHost->SetCurrentProgram(&info, program);
    return true;
}

bool CMidiManager::SendGlobal(CGlobal* global)
{
    return RunTransaction(kKeyWriteGlobal, 1, true, kKeyWriteGlobal, [&] {
        // Tested inside the body, so a null global ends in the internal error box instead of a
        // plain false.
        if (global == nullptr)
            throw CVxMidiException(CVxMidiException::kInternalError);
        SendGlobalStep(global);
        ShowLogMessage(kKeyWriteGlobal, nullptr);
        return true;
    });
}

bool CMidiManager::ReceiveGlobal(CGlobal* global)
{
    return RunTransaction(kKeyReceiveGlobal, 1, true, kKeyReceiveGlobal, [&] {
        if (global == nullptr)
            throw CVxMidiException(CVxMidiException::kInternalError);
        ReceiveGlobalStep(global);
        ShowLogMessage(kKeyReceiveGlobal, nullptr);
        return true;
    });
}

bool CMidiManager::SendAllProgram(CBank* bank)
{
    return RunAllPrograms(kKeyWriteAllPrograms, bank, &CMidiManager::WriteAllLoop);
}

bool CMidiManager::ReceiveAllProgram(CBank* bank)
{
    return RunAllPrograms(kKeyReceiveAllPrograms, bank, &CMidiManager::ReceiveAllLoop);
}

bool CMidiManager::WriteAllData(CBankList* library)
{
    return RunAllData(kKeyWriteAll, library, true, false);
}

bool CMidiManager::ReceiveAllData(CBankList* library, bool interactive)
{
    return RunAllData(kKeyReceiveAll, library, interactive, true);
}

bool CMidiManager::RunAllPrograms(const char* key, CBank* bank, bool (CMidiManager::*loop)(CProgramList*))
{
    return RunTransaction(key, kVxNumPrograms, true, key, [&] {
        if (bank == nullptr || bank->GetType() != CBank::kTypeProgram || bank->GetProgramList() == nullptr)
            throw CVxMidiException(CVxMidiException::kInternalError);
        // False means stopped between programs; a failed exchange throws past this line and shows
        // the error box instead of the result message.
        const bool done = (this->*loop)(bank->GetProgramList());
        ShowResultMessage(key, done);
        return done;
    });
}

bool CMidiManager::RunAllData(const char* key, CBankList* library, bool interactive, bool receive)
{
    const char* loopKey = receive ? kKeyReceiveAllPrograms : kKeyWriteAllPrograms;
    // The maximum is one step per program plus one for the global data. loopKey names the comment
    // of the program phase; the global phase sets its own below.
    return RunTransaction(key, kVxNumPrograms + 1, interactive, loopKey, [&] {
        CProgramList* programs = library != nullptr ? library->GetProgramList() : nullptr;
        if (programs == nullptr)
            throw CVxMidiException(CVxMidiException::kInternalError);
        bool done = receive ? ReceiveAllLoop(programs) : WriteAllLoop(programs);
        if (done) {
            // Reached only after every program went through; a stop before that leaves the global
            // data untouched on both sides.
            CGlobal* global = library->GetGlobal();
            if (global == nullptr)
                throw CVxMidiException(CVxMidiException::kInternalError);
            SetProgressComment(receive ? kKeyReceiveGlobal : kKeyWriteGlobal);
            ProcessMessage();
            if (receive)
                ReceiveGlobalStep(global);
            else
                SendGlobalStep(global);
            done = m_bContinue.load();
        }
        if (interactive) {
            ShowResultMessage(key, done);
        } else {
            // The receive at start-up only logs its result.
            const juce::String line = Localized(Join(done ? "SuccessLog" : "FailedLog", key));
            LogPrintf("%s", line.toRawUTF8());
        }
        return done;
    });
}

bool CMidiManager::SendProgramBody(CProgram* program, int32_t number, const char* key)
{
    if (program == nullptr || number < kEditBuffer || number >= kVxNumPrograms)
        throw CVxMidiException(CVxMidiException::kInternalError);
    // The edit buffer has its own dump type and no slot number, so a negative number goes out as 0
    // in the message.
    const int32_t tmpl = number == kEditBuffer ? kVxMsgCurrentProgramDump : kVxMsgProgramDump;
    // Exchange returns only after an acceptance, so everything below happens for a program the
    // instrument took.
    Exchange(kOperationProgramSent, kAwaitAcknowledge, number,
             CVxMidiProtocol::BuildDump(tmpl, GetChannel(), number < 0 ? 0 : number, program->GetDataPtr(),
                                        kVxProgramRecordSize));
    m_pHost->SetProgress(1);
    ShowLogMessage(key, program->GetProgramName());
    if (number == kEditBuffer) {
        m_pHost->SetCurrentProgram(nullptr, program);
        program->InitializeOscCtrlValue();
    }
    return true;
}

bool CMidiManager::ReceiveProgramBody(CProgram* program, int32_t number, const char* key)
{
    if (program == nullptr || number < kEditBuffer || number >= kVxNumPrograms)
        throw CVxMidiException(CVxMidiException::kInternalError);
    const std::vector<uint8_t> request =
        number == kEditBuffer ? CVxMidiProtocol::BuildMessage(kVxMsgCurrentProgramRequest, GetChannel())
                              : CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, GetChannel(), number);
    Exchange(kOperationProgramRequested, kAwaitDump, number, request);
    // The dump landed in m_mWorkProgram, and Exchange throws on a failure, so program keeps its
    // old content until a complete dump is there.
    program->AssignWithoutInfo(&m_mWorkProgram);
    // Stays set when a later step fails, since the program is overwritten already; RunTransaction
    // clears it at the next start.
    m_bReplacedData = true;
    m_pHost->SetProgress(1);
    ShowLogMessage(key, program->GetProgramName());
    return true;
}

void CMidiManager::SendGlobalStep(CGlobal* global)
{
    Exchange(
        kOperationGlobalSent, kAwaitAcknowledge, kEditBuffer,
        CVxMidiProtocol::BuildDump(kVxMsgGlobalDump, GetChannel(), 0, global->GetDataPtr(), global->GetDataSize()));
    AdvanceProgress();
}

void CMidiManager::ReceiveGlobalStep(CGlobal* global)
{
    Exchange(kOperationGlobalRequested, kAwaitDump, kEditBuffer,
             CVxMidiProtocol::BuildMessage(kVxMsgGlobalRequest, GetChannel()));
    global->Assign(&m_mWorkGlobal);
    m_bReplacedData = true;
    // The global step is the 201st: only the write advances past 200.
}

bool CMidiManager::WriteAllLoop(CProgramList* programs)
{
    for (int32_t i = 0; i < kVxNumPrograms; ++i) {
        // A stop takes effect only between two programs; the exchange under way is finished, and
        // programs already sent stay on the instrument.
        if (!m_bContinue)
            return false;
        CProgram* program = programs->GetProgram(i);
        Exchange(kOperationProgramSent, kAwaitAcknowledge, i,
                 CVxMidiProtocol::BuildDump(kVxMsgProgramDump, GetChannel(), i, program->GetDataPtr(),
                                            kVxProgramRecordSize));
        AdvanceProgress();
        ProcessMessage();
    }
    // Read again after the last program, so a stop during that one also counts as not done.
    return m_bContinue.load();
}

bool CMidiManager::ReceiveAllLoop(CProgramList* programs)
{
    for (int32_t i = 0; i < kVxNumPrograms; ++i) {
        if (!m_bContinue)
            return false;
        Exchange(kOperationProgramRequested, kAwaitDump, i,
                 CVxMidiProtocol::BuildMessage(kVxMsgProgramRequest, GetChannel(), i));
        // The record only: the programmer name, comment, priority and
        // category stay the library's, as a single receive keeps them.
        programs->GetProgram(i)->AssignWithoutInfo(&m_mWorkProgram);
        m_bReplacedData = true;
        AdvanceProgress();
        ProcessMessage();
    }
    return m_bContinue.load();
}

// ---------------------------------------------------------------------------
// Waiting for one answer

void CMidiManager::DrainReplySemaphore()
{
    // Wait gives 0 for each signal it takes, so the loop ends at the first poll that finds none.
    while (m_pReplySemaphore->Wait(0u) == 0) {
    }
}

int32_t CMidiManager::WaitForStatus()
{
    // The deadline is fixed once, so a stray signal does not lengthen the wait: with a time-out of
    // 1000 ms and a stray signal after 300 ms, the next wait gets 700 ms. Past the deadline one
    // last poll with 0 ms follows. The result is -1 for a time-out, else the status the input
    // thread stored.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_uReplyTimeoutMs);
    for (;;) {
        const auto now = Clock::now();
        const auto left = now < deadline ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now)
                                         : std::chrono::milliseconds(0);
        if (m_pReplySemaphore->Wait(uint32_t(left.count())) != 0)
            return -1;
        std::lock_guard<std::mutex> lock(m_mState);
        // A signal left over from an earlier answer that came too late
        // finds the status still pending: wait on for the real one.
        if (m_iStatus != kStatusPending)
            return m_iStatus;
    }
}

void CMidiManager::Exchange(int32_t operation, int32_t awaited, int32_t number, const std::vector<uint8_t>& message)
{
    // Signals left by a second or late answer would end this wait at once.
    DrainReplySemaphore();
    {
        // The state is set before the message goes out: the answer may arrive on the input thread
        // before SendBytes has returned, and with no operation set it would be ignored.
        std::lock_guard<std::mutex> lock(m_mState);
        m_iOperation = operation;
        m_iAwaited = awaited;
        m_iStatus = kStatusPending;
        m_iRequestedNumber = number;
    }
    // A failed send throws here. With the ports closed SendBytes returns without sending, and the
    // wait below then runs into its time-out.
    SendBytes(message);
    const int32_t status = WaitForStatus();
    if (status < 0)
        throw CVxMidiException(CVxMidiException::kTimeout);
    if (status == kStatusFailed)
        throw CVxMidiException(CVxMidiException::kReceiveError);
}

// Asks the instrument for its identity and gives true only for a reply of kVxIdentityFamily. A
// failed send, a time-out and a foreign family all end as false, so RunTransaction reports them as
// one error.
bool CMidiManager::DeviceInquiry()
{
    if (!IsMidiEnabled()) {
        const juce::String title = Localized(Join("Title", kKeyDeviceInquiry));
        const juce::String text =
            Localized(Join(CVxMidiException::sm_asMidiErrorString[CVxMidiException::kDeviceNotSpecified], "Log"));
        LogPrintf("%s - %s", title.toRawUTF8(), text.toRawUTF8());
        return false;
    }
    bool result = false;
    try {
        // Same order as in Exchange: drain, set the state, send. Here kAwaitNothing suffices
        // because OnIdentityReply tests the status only.
        DrainReplySemaphore();
        SetState(kOperationInquiry, kAwaitNothing, kStatusPending);
        if (m_bProgressOpen) {
            SetProgressComment(kKeyDeviceInquiry);
            ProcessMessage();
        }
        SendDeviceInquiryRequest();
        const int32_t status = WaitForStatus();
        if (status < 0)
            throw CVxMidiException(CVxMidiException::kTimeout);
        if (status == kStatusDone) {
            if (m_iFamily != kVxIdentityFamily)
                throw CVxMidiException(CVxMidiException::kNotTargetDevice);
            result = true;
        }
    } catch (const CVxMidiException&) {
        result = false;
    }
    // OnIdentityReply leaves the operation set, so it is reset here; a late identity reply is then
    // ignored by the switch in ReceiveSysEx.
    SetState(kOperationNone, kAwaitNothing, kStatusPending);
    return result;
}

// ---------------------------------------------------------------------------
// Results

void CMidiManager::ShowLogMessage(const char* key, const char* programName)
{
    juce::String line = Localized(Join("SuccessLog", key));
    if (programName != nullptr)
        line += " : " + HfcStringFromUtf8(programName);
    LogPrintf("%s", line.toRawUTF8());
}

void CMidiManager::ShowResultMessage(const char* key, bool success)
{
    // For "WriteAll" and success the log line uses TitleLogWriteAll and SuccessLogWriteAll, the
    // box TitleWriteAll and SuccessWriteAll.
    const juce::String title = Localized(Join("TitleLog", key));
    const juce::String text = Localized(Join(success ? "SuccessLog" : "FailedLog", key));
    LogPrintf("%s : %s", title.toRawUTF8(), text.toRawUTF8());
    CAlert alert;
    alert.ShowMessageBox(Localized(Join("Title", key)), Localized(Join(success ? "Success" : "Failed", key)), !success);
}

void CMidiManager::ShowErrorDialog(const char* key, const CVxMidiException& e, bool log)
{
    // The error string is itself a text key; the log version is found under the same key with
    // "Log" behind it, not before it as a prefix.
    const char* error = e.GetErrorString();
    CAlert alert;
    alert.ShowMessageBox(Localized(Join("Title", key)), Localized(error), true);
    if (log) {
        const juce::String title = Localized(Join("TitleLog", key));
        const juce::String text = Localized(Join(error, "Log"));
        LogPrintf("%s : %s", title.toRawUTF8(), text.toRawUTF8());
    }
}

// ---------------------------------------------------------------------------
// Sending

void CMidiManager::Echo(bool sent, const uint8_t* bytes, int32_t size)
{
    m_pHost->EchoToMonitor(sent, size, bytes);
}

void CMidiManager::SendBytes(const std::vector<uint8_t>& message)
{
    // Closed ports are not an error here: the message is dropped without an echo.
    if (message.empty() || !m_bPortsOpen)
        return;
    // Echoed before sending, so the monitor also shows a message whose sending then fails.
    Echo(true, message.data(), int32_t(message.size()));
    std::vector<uint8_t> copy = message;
    if (!m_pMidi->Out(int(copy.size()), copy.data()))
        throw CVxMidiException(CVxMidiException::kSendMessageFailed);
}

void CMidiManager::SendMessage(int32_t tmpl)
{
    SendBytes(CVxMidiProtocol::BuildMessage(tmpl, GetChannel()));
}

void CMidiManager::SendMessage(int32_t tmpl, int32_t number)
{
    SendBytes(CVxMidiProtocol::BuildMessage(tmpl, GetChannel(), number));
}

void CMidiManager::SendMessage(int32_t tmpl, int32_t number, const void* data, int32_t size)
{
    SendBytes(CVxMidiProtocol::BuildMessage(tmpl, GetChannel(), number, data, size));
}

void CMidiManager::SendDeviceInquiryRequest()
{
    SendBytes(CVxMidiProtocol::BuildIdentityRequest());
}

void CMidiManager::SendParameterChange(int32_t a, int32_t b, int32_t value)
{
    // Parameter changes go out without a transaction: no permit is taken, no answer is awaited and
    // a failed send is not reported.
    if (!IsMidiEnabled())
        return;
    std::vector<uint8_t> m = CVxMidiProtocol::BuildParameterChange(GetChannel(), a, b, value);
    Echo(true, m.data(), int32_t(m.size()));
    m_pMidi->Out(int(m.size()), m.data());
}

void CMidiManager::AllNoteOff()
{
    if (!m_bPortsOpen)
        return;
    for (const std::vector<uint8_t>& m : CVxMidiProtocol::BuildAllNotesOff()) {
        Echo(true, m.data(), int32_t(m.size()));
        // The port takes channel and status apart: a message B3 7B 00 goes out as channel 3,
        // status B0 and the data 7B and 00. Each message must have at least three bytes.
        m_pMidi->Out(m[0] & 0x0F, 0xB0, m[1], m[2]);
    }
}

void CMidiManager::SendShortMessage(int32_t status, int32_t data1, int32_t data2)
{
    if (!m_bPortsOpen)
        return;
    // The channel replaces the low half of status, and data loses its top bit: with channel 2,
    // status 95 hex becomes 92 hex, and a data value of 200 becomes 72.
    const uint8_t m[3] = {uint8_t((status & 0xF0) | (GetChannel() & 0x0F)), uint8_t(data1 & 0x7F),
                          uint8_t(data2 & 0x7F)};
    Echo(true, m, 3);
    m_pMidi->Out(GetChannel(), status & 0xF0, m[1], m[2]);
}

// ---------------------------------------------------------------------------
// Receiving (input thread)

void CMidiManager::OnHfcMidiInLongMessageReceived(CHfcMidi* port, CHfcMidiMessage& message)
{
    (void)port;
    ReceiveSysEx(message.GetData(), int32_t(message.GetSize()));
}

void CMidiManager::OnHfcMidiInReceiving(CHfcMidi* port, int length, unsigned char* data)
{
    (void)port, (void)data;
    m_bInMessage = length > 0;
}

void CMidiManager::ReceiveSysEx(const uint8_t* m, int32_t size)
{
    if (m == nullptr || size <= 0)
        return;
    Echo(false, m, size);
    int32_t channel = 0;
    // Any message of the family sets the channel, also outside a transaction, so a channel changed
    // at the instrument is followed.
    if (CVxMidiProtocol::IsFamilyMessage(m, size, &channel))
        m_iChannel = channel;

    bool signal = false;
    {
        // The handlers below run with m_mState held. They write the state fields directly, since
        // SetState would lock the same non-recursive mutex again. Each returns true only when it
        // has stored a final status.
        std::lock_guard<std::mutex> lock(m_mState);
        switch (m_iOperation) {
        case kOperationInquiry: signal = OnIdentityReply(m, size); break;
        case kOperationProgramSent:
        case kOperationGlobalSent: signal = OnAcknowledge(m, size); break;
        case kOperationProgramRequested: signal = OnProgramDump(m, size); break;
        case kOperationGlobalRequested: signal = OnGlobalDump(m, size); break;
        default: break;
        }
    }
    // Signalled after the lock is released, because the woken thread takes m_mState at once to
    // read the status.
    if (signal && m_pReplySemaphore != nullptr)
        m_pReplySemaphore->Signal();

    if (m_pHost->GetReceiveParameterChange())
        OnParameterChangeMessage(m, size);
}

bool CMidiManager::OnIdentityReply(const uint8_t* m, int32_t size)
{
    tagVxIdentityReply reply{};
    // One reply per inquiry: an instrument that answers twice signals once.
    if (m_iStatus != kStatusPending || !CVxMidiProtocol::ReadIdentityReply(m, size, &reply))
        return false;
    m_iChannel = reply.channel;
    m_iFamily = reply.family;
    m_iMember = reply.member;
    m_iVersion1 = reply.version1;
    m_iVersion2 = reply.version2;
    m_iStatus = kStatusDone;
    return true;
}

bool CMidiManager::OnAcknowledge(const uint8_t* m, int32_t size)
{
    // An acknowledgement counts only while one is awaited; after the first the state below is
    // cleared, so a second one gives no signal.
    if (m_iAwaited != kAwaitAcknowledge)
        return false;
    // A message that is neither acceptance, refusal nor error returns false without touching the
    // state, and the wait goes on.
    if (CVxMidiProtocol::CheckMessage(kVxMsgAccepted, m, size))
        m_iStatus = kStatusDone;
    else if (CVxMidiProtocol::CheckMessage(kVxMsgRefused, m, size) ||
             CVxMidiProtocol::CheckMessage(kVxMsgError, m, size))
        m_iStatus = kStatusFailed;
    else
        return false;
    m_iOperation = kOperationNone;
    m_iAwaited = kAwaitNothing;
    return true;
}

bool CMidiManager::OnProgramDump(const uint8_t* m, int32_t size)
{
    if (m_iAwaited != kAwaitDump)
        return false;
    // A refusal ends the wait at once as failed, so the caller need not sit out the time-out.
    if (CVxMidiProtocol::CheckMessage(kVxMsgRefused, m, size) || CVxMidiProtocol::CheckMessage(kVxMsgError, m, size)) {
        m_iStatus = kStatusFailed;
    } else if (m_iRequestedNumber == kEditBuffer) {
        if (!CVxMidiProtocol::CheckMessage(kVxMsgCurrentProgramDump, m, size))
            return false;
        // Failed is the default: a dump of the right kind that is not exact ends the wait with a
        // receive error, and the work program keeps its earlier content.
        m_iStatus = kStatusFailed;
        if (CVxMidiProtocol::IsExactDump(kVxMsgCurrentProgramDump, m, size)) {
            m_mWorkProgram.Clear();
            CVxMidiProtocol::ReadDump(kVxMsgCurrentProgramDump, m, size, m_mWorkProgram.GetDataPtr(),
                                      kVxProgramRecordSize);
            m_iStatus = kStatusDone;
        }
    } else {
        // Only the program asked for: a late dump of an earlier request (or
        // of another program) must not land in this slot.
        const int32_t numberAt = CVxMidiProtocol::sm_mMessageInfo[kVxMsgProgramDump][kVxMsgInfoNumber];
        // The two number bytes must lie inside the message before Read14 reads them: with numberAt
        // 6 the size must be at least 8. Any mismatch leaves the state alone, so the wait
        // continues for the right dump.
        if (!CVxMidiProtocol::CheckMessage(kVxMsgProgramDump, m, size) || size < numberAt + 2 ||
            CVxMidiProtocol::Read14(m + numberAt) != m_iRequestedNumber)
            return false;
        m_iStatus = kStatusFailed;
        if (CVxMidiProtocol::IsExactDump(kVxMsgProgramDump, m, size)) {
            m_mWorkProgram.Clear();
            CVxMidiProtocol::ReadDump(kVxMsgProgramDump, m, size, m_mWorkProgram.GetDataPtr(), kVxProgramRecordSize);
            m_iStatus = kStatusDone;
        }
    }
    // The request is over for failure and success alike. With the operation cleared a repeated
    // dump cannot write m_mWorkProgram while the main thread copies it.
    m_iOperation = kOperationNone;
    m_iAwaited = kAwaitNothing;
    return true;
}

bool CMidiManager::OnGlobalDump(const uint8_t* m, int32_t size)
{
    if (m_iAwaited != kAwaitDump)
        return false;
    if (CVxMidiProtocol::CheckMessage(kVxMsgRefused, m, size) || CVxMidiProtocol::CheckMessage(kVxMsgError, m, size)) {
        m_iStatus = kStatusFailed;
    } else if (CVxMidiProtocol::CheckMessage(kVxMsgGlobalDump, m, size)) {
        // As with programs, an inexact dump fails the request. No number is compared here, so the
        // message type alone identifies the answer.
        m_iStatus = kStatusFailed;
        if (CVxMidiProtocol::IsExactDump(kVxMsgGlobalDump, m, size)) {
            m_mWorkGlobal.Clear();
            CVxMidiProtocol::ReadDump(kVxMsgGlobalDump, m, size, m_mWorkGlobal.GetDataPtr(), kVxGlobalRecordSize);
            m_iStatus = kStatusDone;
        }
    } else {
        return false;
    }
    m_iOperation = kOperationNone;
    m_iAwaited = kAwaitNothing;
    return true;
}

// ---------------------------------------------------------------------------
// Parameter changes from the instrument

void CMidiManager::OnParameterChangeMessage(const uint8_t* m, int32_t size)
{
    tagVxParameterChange change{};
    if (!CVxMidiProtocol::ReadParameterChange(m, size, &change))
        return;
    // The program is written on the main thread only.
    CPslMessageDispatchEngine* engine = m_pHost->GetDispatchEngine();
    // Only the three numbers are handed over; the manager gets them back in OnPslMessageReceived.
    // Without an engine the change is dropped.
    if (engine != nullptr)
        engine->SendMessage(this, kMessageParameterChange, change.a, change.b, change.value, nullptr, true);
}

void CMidiManager::OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr)
{
    (void)ptr;
    if (message == kMessageParameterChange)
        ApplyParameterChange(p1, p2, p3);
}

bool CMidiManager::ApplyParameterChange(int32_t a, int32_t b, int32_t value)
{
    int32_t index = -1;
    int32_t window = -1;
    // The program and its place are looked up when the change is applied, not when it arrived, so
    // a change goes to the program that is current by then.
    CProgram* program = m_pHost->GetCurrentProgram(&index, &window);
    if (program == nullptr)
        return false;
    CVxIdConverter* converter = VxGetIdConverter();
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    tagVxCommonParamId id{};
    // An address the converter does not know changes nothing and notifies nobody.
    if (converter == nullptr || accessor == nullptr || !converter->DeviceToCommon({a, b}, id))
        return false;
    accessor->SetParameter(program, id, value);
    CWindowManager* windows = m_pHost->GetWindowManager();
    tagWindowMessage changed;
    changed.id = kWmProgramParamChanged;
    changed.p1 = index;
    changed.p2 = -1;
    changed.p3 = window;
    changed.p4 = -1;
    // The value is set already, so a missing window manager only means that no window is told.
    if (windows != nullptr)
        windows->SendMessageToAllWindow(changed, nullptr);
    // Addresses with a 0 and b below kNameLength belong to the name. The name copy is refreshed
    // before the windows are told, and this happens for each such change, so a renaming sent in
    // several changes gives several messages.
    if (a == 0 && b < CProgram::kNameLength) {
        program->RefreshNameCopy();
        tagWindowMessage renamed;
        renamed.id = kWmProgramNameChanged;
        renamed.p1 = index;
        renamed.p2 = -1;
        renamed.p3 = -1;
        renamed.p4 = 0;
        if (windows != nullptr)
            windows->SendMessageToAllWindow(renamed, nullptr);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Ports

void CMidiManager::UpdatePortsOpen()
{
    // Both directions must be open: with the input open and the output closed the flag is false
    // and SendBytes sends nothing.
    m_bPortsOpen = m_pMidi != nullptr && m_pMidi->MidiInIsOpen() && m_pMidi->MidiOutIsOpen();
}

void CMidiManager::MidiInClose()
{
    if (m_pMidi != nullptr && m_pMidi->MidiInIsOpen())
        m_pMidi->MidiInClose();
    // One closed direction is enough to clear the flag, so no look at the other is needed.
    m_bPortsOpen = false;
}

void CMidiManager::MidiOutClose()
{
    if (m_pMidi != nullptr && m_pMidi->MidiOutIsOpen())
        m_pMidi->MidiOutClose();
    m_bPortsOpen = false;
}

void CMidiManager::MidiDeviceClose()
{
    MidiInClose();
    MidiOutClose();
}

bool CMidiManager::MidiInOpenByIndex(int32_t index)
{
    // The old input is closed first, so a failed open leaves no input open and m_bPortsOpen false.
    MidiInClose();
    if (m_pMidi == nullptr || !m_pMidi->MidiInOpen(index)) {
        SetErrorText("CMidiManager::MidiInOpenByIndex", "Can not open midi in device.");
        // The last argument keeps this out of the log; MidiDeviceOpen writes its own line for a
        // failed port.
        ShowErrorDialog(kKeyPortOpen, CVxMidiException(CVxMidiException::kOpenMidiInFailed), false);
        return false;
    }
    UpdatePortsOpen();
    return true;
}

bool CMidiManager::MidiOutOpenByIndex(int32_t index)
{
    MidiOutClose();
    if (m_pMidi == nullptr || !m_pMidi->MidiOutOpen(index)) {
        SetErrorText("CMidiManager::MidiOutOpenByIndex", "Can not open midi out device.");
        ShowErrorDialog(kKeyPortOpen, CVxMidiException(CVxMidiException::kOpenMidiOutFailed), false);
        return false;
    }
    UpdatePortsOpen();
    return true;
}

bool CMidiManager::MidiInOpenByName(const char* name)
{
    MidiInClose();
    // An empty name asks for no port: the close above was the whole work and counts as success.
    if (name == nullptr || name[0] == '\0')
        return true;
    if (m_pMidi == nullptr)
        return false;
    char buffer[256];
    const int n = m_pMidi->GetNumMidiInDevices();
    for (int i = 0; i < n; ++i) {
        // The first exact match wins when two devices share a name.
        if (m_pMidi->GetMidiInDeviceName(i, buffer, sizeof buffer) && std::strcmp(buffer, name) == 0)
            return MidiInOpenByIndex(i);
    }
    // No device of that name: false without an error box, unlike a device that is found and fails
    // to open.
    return false;
}

bool CMidiManager::MidiOutOpenByName(const char* name)
{
    MidiOutClose();
    if (name == nullptr || name[0] == '\0')
        return true;
    if (m_pMidi == nullptr)
        return false;
    char buffer[256];
    const int n = m_pMidi->GetNumMidiOutDevices();
    for (int i = 0; i < n; ++i) {
        if (m_pMidi->GetMidiOutDeviceName(i, buffer, sizeof buffer) && std::strcmp(buffer, name) == 0)
            return MidiOutOpenByIndex(i);
    }
    return false;
}

bool CMidiManager::MidiDeviceOpen()
{
    // Our own ports are closed before the search, which opens every port for itself.
    MidiDeviceClose();
    if (m_pMidi == nullptr)
        return false;
    if (!m_pHost->GetMidiDeviceAutoScan()) {
        // An empty name means no port: nothing is opened and nothing logged
        // as opened.
        const std::string in = m_pHost->GetMidiInDevice();
        if (!in.empty()) {
            if (MidiInOpenByName(in.c_str()))
                LogPrintf("%s %s", "MIDI input port: ", in.c_str());
            else
                LogPrintf("%s (%s)", "Failed to open MIDI input port.", in.c_str());
        }
        // The output is tried whatever became of the input; the result is true only when both are
        // open.
        const std::string out = m_pHost->GetMidiOutDevice();
        if (!out.empty()) {
            if (MidiOutOpenByName(out.c_str()))
                LogPrintf("%s %s", "MIDI output port: ", out.c_str());
            else
                LogPrintf("%s (%s)", "Failed to open MIDI output port.", out.c_str());
        }
        return m_bPortsOpen;
    }

    CDeviceList devices;
    // The search must use this port's backend, since the indices it finds are handed to m_pMidi
    // below.
    CDeviceLister lister(m_uSearchTimeoutMs, m_pHost, m_pMidi->GetBackend());
    lister.Execute(devices);
    CDeviceList::tagDeviceInfo found{};
    bool haveOne = false;
    for (int32_t i = 0; i < devices.GetNumDevices() && !haveOne; ++i) {
        CDeviceList::tagDeviceInfo info{};
        // The first instrument with the wanted family and member and a version1 of at least
        // kVxSearchMinVersion is taken; the list is in order of arrival, so among several matching
        // instruments the fastest wins.
        if (devices.GetDeviceInfo(i, info) && info.iFamily == kVxSearchFamily && info.iMember == kVxSearchMember &&
            info.iVersion1 >= kVxSearchMinVersion) {
            found = info;
            haveOne = true;
        }
    }
    if (!haveOne) {
        const juce::String text = Localized("MidiErrorDeviceNotFoundLog");
        LogPrintf("%s", text.toRawUTF8());
        return m_bPortsOpen;
    }
    if (MidiInOpenByIndex(found.iInputIndex))
        LogPrintf("%s %s", "MIDI input port: ", found.szInputName);
    else
        LogPrintf("%s (%s)", "Failed to open MIDI input port.", found.szInputName);
    if (MidiOutOpenByIndex(found.iOutputIndex))
        LogPrintf("%s %s", "MIDI output port: ", found.szOutputName);
    else
        LogPrintf("%s (%s)", "Failed to open MIDI output port.", found.szOutputName);
    return m_bPortsOpen;
}
