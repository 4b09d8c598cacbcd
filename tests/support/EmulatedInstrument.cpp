// The emulated instrument of the MIDI tests (EmulatedInstrument.h).
#include "tests/support/EmulatedInstrument.h"

#include "platform/midi/PlatMidiLoopback.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The MIDI 1.0 wire: 31250 baud, ten bits a byte.
constexpr int64_t kWireBytesPerSecond = 3125;

// Scrambles a counter into a repeatable pseudo-random word. Each step can be undone in 32 bits, so
// different inputs give different words; the patterns below keep just the low byte, where values
// do repeat.
uint32_t Mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

}  // namespace

// Input comes through Receive, which assembles SysEx and hands it to OnSysEx on the caller's
// thread; replies go into m_queue and leave on m_thread. m_mutex guards the records, faults,
// settings, logs and queue, m_inputMutex the half-assembled input, and m_sendMutex the sender. The
// edit buffer starts with the same bytes as program 0.
CEmulatedInstrument::CEmulatedInstrument(int32_t channel)
    : m_channel(channel & 0x0F), m_editBuffer(MakeProgramPattern(0)), m_global(MakeGlobalPattern())
{
    m_programs.reserve(kVxNumPrograms);
    for (int32_t k = 0; k < kVxNumPrograms; ++k)
        m_programs.push_back(MakeProgramPattern(k));
    m_searchReply = tagVxSearchReply{uint8_t(m_channel), 0, 0, kVxSearchFamily, kVxSearchMember, 0x0200, 0x0001};
    // Started last, once the records and the search reply are filled in.
    m_thread = std::thread([this] { SenderLoop(); });
}

// The order matters: input is unhooked first, then the thread is stopped and joined, and the
// device is detached last because the sender still uses it until the join. Messages left in the
// queue are not sent.
CEmulatedInstrument::~CEmulatedInstrument()
{
    if (m_pDevice)
        m_pDevice->SetReceiveProc(nullptr);
    {
        // Set under the lock so that the sender thread cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cond.notify_all();
    m_thread.join();
    if (m_pDevice)
        m_pDevice->Detach();
}

// Wires both directions to a new loopback device. The sender holds a plain pointer, which stays
// valid because m_pDevice shares ownership of the device. The sender is in place before input is
// accepted, so the first request already has a way to be answered.
std::shared_ptr<PlatMidiLoopbackDevice> CEmulatedInstrument::AttachTo(PlatMidiLoopback& loopback,
                                                                      const std::string& client)
{
    std::shared_ptr<PlatMidiLoopbackDevice> device = loopback.AttachDevice(client);
    PlatMidiLoopbackDevice* raw = device.get();
    SetSender([raw](const uint8_t* bytes, size_t size) {
        raw->SendPackets({std::vector<uint8_t>(bytes, bytes + size)});
        return true;
    });
    device->SetReceiveProc([this](const uint8_t* bytes, size_t size) { Receive(bytes, size); });
    m_pDevice = device;
    return device;
}

void CEmulatedInstrument::SetSender(Sender sender)
{
    // SendPackets holds this mutex for a whole message, so a new sender takes over between
    // messages and never in the middle of one. For the same reason a sender must not call
    // SetSender itself.
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_sender = std::move(sender);
}

// The same k gives the same record each time, so a test can compute what it expects. Program 42 is
// named "Emu  042"; byte 8 of it comes from Mix(42008).
std::vector<uint8_t> CEmulatedInstrument::MakeProgramPattern(int32_t k)
{
    std::vector<uint8_t> r(kVxProgramRecordSize);
    // A readable name first ("Emu  000"), then bytes over the whole range.
    const char name[8] = {
        'E', 'm', 'u', ' ', ' ', char('0' + k / 100 % 10), char('0' + k / 10 % 10), char('0' + k % 10)};
    for (int i = 0; i < 8; ++i)
        r[size_t(i)] = uint8_t(name[i]);
    for (size_t i = 8; i < r.size(); ++i)
        r[i] = uint8_t(Mix(uint32_t(k) * 1000u + uint32_t(i)));
    return r;
}

// Counts up from a start of its own, 0x51000 (331776), and has no name in front.
std::vector<uint8_t> CEmulatedInstrument::MakeGlobalPattern()
{
    std::vector<uint8_t> r(kVxGlobalRecordSize);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = uint8_t(Mix(0x51000u + uint32_t(i)));
    return r;
}

int32_t CEmulatedInstrument::GetChannel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_channel;
}

// Keeps the low four bits, so 17 becomes 1. The search reply carries its own copy of the channel,
// which has to change with it.
void CEmulatedInstrument::SetChannel(int32_t channel)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_channel = channel & 0x0F;
    m_searchReply.channel = uint8_t(m_channel);
}

// Returns a copy, so the caller can compare it while the instrument goes on taking dumps. A number
// out of range gives an empty vector.
std::vector<uint8_t> CEmulatedInstrument::GetProgram(int32_t k) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (k == kTargetEditBuffer)
        return m_editBuffer;
    if (k < 0 || k >= kVxNumPrograms)
        return {};
    return m_programs[size_t(k)];
}

// A record of the wrong size or a number out of range is ignored without notice. The size check
// keeps every stored record at full length, which the dump replies rely on.
void CEmulatedInstrument::SetProgram(int32_t k, const std::vector<uint8_t>& record)
{
    if (record.size() != size_t(kVxProgramRecordSize))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (k == kTargetEditBuffer)
        m_editBuffer = record;
    else if (k >= 0 && k < kVxNumPrograms)
        m_programs[size_t(k)] = record;
}

std::vector<uint8_t> CEmulatedInstrument::GetGlobal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_global;
}

void CEmulatedInstrument::SetGlobal(const std::vector<uint8_t>& record)
{
    if (record.size() != size_t(kVxGlobalRecordSize))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_global = record;
}

void CEmulatedInstrument::AddFault(const tagFault& fault)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.push_back(fault);
}

void CEmulatedInstrument::ClearFaults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.clear();
}

// Silence is an ordinary fault on kTargetAll. Turning it off removes all such entries, including
// ones added through AddFault, but leaves silence set for a single target.
void CEmulatedInstrument::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (silent) {
        m_faults.push_back({EFault::Silent, kTargetAll, 0});
        return;
    }
    // Runs from the end down, so erasing an entry does not shift those still to be looked at.
    for (size_t i = m_faults.size(); i-- > 0;)
        if (m_faults[i].kind == EFault::Silent && m_faults[i].target == kTargetAll)
            m_faults.erase(m_faults.begin() + long(i));
}

void CEmulatedInstrument::SetIdentityTwice(bool twice)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_identityTwice = twice;
}

void CEmulatedInstrument::SetIdentityFamily(int32_t family)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_identityFamily = family;
}

// The channel is left to SetChannel, and the echo is filled in from each request.
void CEmulatedInstrument::SetSearchReply(int32_t family, int32_t member, int32_t version1, int32_t version2)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchReply.family = family;
    m_searchReply.member = member;
    m_searchReply.version1 = version1;
    m_searchReply.version2 = version2;
}

void CEmulatedInstrument::SetSplit(size_t chunk, bool clockFirst)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_split = chunk;
    m_clockFirst = clockFirst;
}

void CEmulatedInstrument::SetWireRate(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wireRate = on;
}

// The hook is run without m_mutex held, so it may call the instrument's own getters and setters.
void CEmulatedInstrument::SetParameterHook(ParameterHook hook)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hook = std::move(hook);
}

void CEmulatedInstrument::SendParameterChange(int32_t a, int32_t b, int32_t value)
{
    // GetChannel has released m_mutex by the time Queue takes it; the mutex is not recursive, so
    // the two must not nest.
    Queue(CVxMidiProtocol::BuildParameterChange(GetChannel(), a, b, value));
}

void CEmulatedInstrument::SendRaw(const std::vector<uint8_t>& message, int32_t delayMs)
{
    Queue(message, delayMs);
}

std::vector<tagVxParameterChange> CEmulatedInstrument::GetParameterChanges() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parameterChanges;
}

std::vector<std::vector<uint8_t>> CEmulatedInstrument::GetReceivedSysEx() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

std::vector<std::vector<uint8_t>> CEmulatedInstrument::GetSentMessages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

int32_t CEmulatedInstrument::GetDroppedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

// Empties the logs alone: records, faults and queued replies stay. WaitForReceived counts from
// here again.
void CEmulatedInstrument::ClearLog()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parameterChanges.clear();
    m_received.clear();
    m_sent.clear();
    m_dropped = 0;
}

bool CEmulatedInstrument::WaitUntilIdle(int32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough: m_busy covers the message already taken out of it but still
    // waiting for its delay or being sent.
    return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_queue.empty() && !m_busy; });
}

// count is the total in the log since the last ClearLog, not the number of further messages. A
// caller wanting one more passes the present size plus 1. False means the time ran out.
bool CEmulatedInstrument::WaitForReceived(size_t count, int32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this, count] { return m_received.size() >= count; });
}

// Input: short messages are ignored; real-time bytes inside a SysEx are
// skipped; any other status byte ends an open SysEx (an F0 starts a new one).
void CEmulatedInstrument::Receive(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr)
        return;
    // Finished messages are collected here and handled after m_inputMutex is released, so a hook
    // or a reply that leads to more input does not block on it.
    std::vector<std::vector<uint8_t>> complete;
    {
        std::lock_guard<std::mutex> lock(m_inputMutex);
        for (size_t i = 0; i < size; ++i) {
            const uint8_t b = bytes[i];
            if (b >= 0xF8)
                continue;
            // The assembly is a member, so a message may be spread over several calls. An F0
            // inside an open message drops what was gathered and starts afresh.
            if (b == 0xF0) {
                m_assembly.assign(1, b);
                m_inSysEx = true;
                m_overflow = false;
                continue;
            }
            if (!m_inSysEx)
                continue;
            if (b < 0x80 || b == 0xF7) {
                // Past the limit the bytes are thrown away but the message stays open, so its F7
                // still closes it and it is counted once in m_dropped instead of being handled cut
                // short.
                if (m_assembly.size() >= kMaxSysEx)
                    m_overflow = true;
                else
                    m_assembly.push_back(b);
                if (b == 0xF7) {
                    m_inSysEx = false;
                    if (m_overflow) {
                        std::lock_guard<std::mutex> lock2(m_mutex);
                        ++m_dropped;
                    } else
                        complete.push_back(std::move(m_assembly));
                    m_assembly.clear();
                }
                continue;
            }
            // Another status byte abandons the message.
            m_inSysEx = false;
            // Unlike an oversized message, an abandoned one is not counted as dropped.
            m_assembly.clear();
        }
    }
    for (const auto& m : complete)
        OnSysEx(m);
}

// The earliest added match wins. Called with m_mutex held; the result points into m_faults and is
// good only until the lock is released or the list changes.
const CEmulatedInstrument::tagFault* CEmulatedInstrument::FindFault(EFault kind, int32_t target) const
{
    for (const tagFault& f : m_faults) {
        if (f.kind != kind)
            continue;
        if (f.target == kTargetAll || f.target == target || (f.target == kTargetAnyProgram && target >= 0))
            return &f;
    }
    return nullptr;
}

// The order of the kinds decides, not the order in which they were added: with both Error and
// Silent set for a target, the target stays silent.
const CEmulatedInstrument::tagFault* CEmulatedInstrument::FindAnyFault(int32_t target) const
{
    for (EFault k : {EFault::Silent, EFault::Refuse, EFault::Error})
        if (const tagFault* f = FindFault(k, target))
            return f;
    return nullptr;
}

// Handles one complete message: search and identity requests are answered here, and family
// messages on the instrument's own channel go on to OnFamilyMessage. Messages for another channel,
// or arriving during full silence, have no effect but are still logged as received.
void CEmulatedInstrument::OnSysEx(const std::vector<uint8_t>& m)
{
    const uint8_t* p = m.data();
    const int32_t size = int32_t(m.size());
    bool family = false;
    int32_t echo = 0;
    int32_t deviceId = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool silent = false;
        // Only silence on kTargetAll counts here; silence for a single target is looked up when a
        // dump is requested or taken.
        for (const tagFault& f : m_faults)
            silent = silent || (f.kind == EFault::Silent && f.target == kTargetAll);
        if (CVxMidiProtocol::IsSearchRequest(p, size, &echo)) {
            if (!silent) {
                tagVxSearchReply r = m_searchReply;
                r.echo = uint8_t(echo);
                m_queue.push_back({CVxMidiProtocol::BuildSearchReply(r), 0});
            }
        } else if (CVxMidiProtocol::IsIdentityRequest(p, size, &deviceId)) {
            // 0x7F is the device ID that addresses every device; otherwise the ID has to be this
            // channel.
            if (!silent && (deviceId == 0x7F || deviceId == m_channel)) {
                const auto reply =
                    CVxMidiProtocol::BuildIdentityReply({m_channel, 0x42, m_identityFamily, 0x0001, 0x0001, 0x0002});
                m_queue.push_back({reply, 0});
                if (m_identityTwice)
                    m_queue.push_back({reply, 0});
            }
        } else {
            int32_t channel = -1;
            family = CVxMidiProtocol::IsFamilyMessage(p, size, &channel) && channel == m_channel && !silent;
        }
    }
    // Called outside the lock above, because OnFamilyMessage and what it calls lock m_mutex
    // themselves.
    if (family)
        OnFamilyMessage(m);
    // Logged once handled, so that a test that waits for it finds its effects.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.push_back(m);
    }
    m_cond.notify_all();
}

void CEmulatedInstrument::OnFamilyMessage(const std::vector<uint8_t>& m)
{
    const uint8_t* p = m.data();
    const int32_t size = int32_t(m.size());
    tagVxParameterChange change{};
    if (CVxMidiProtocol::ReadParameterChange(p, size, &change)) {
        ParameterHook hook;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_parameterChanges.push_back(change);
            // Copied so that it can be called after the lock is released, even if another thread
            // replaces the hook meanwhile.
            hook = m_hook;
        }
        m_cond.notify_all();
        if (hook)
            hook(change);
        return;
    }
    // A program request must be exactly 10 bytes: the number takes bytes 7 and 8 and the F7 byte
    // 9. One of another length gets no answer.
    if (CVxMidiProtocol::CheckMessage(kVxMsgCurrentProgramRequest, p, size))
        AnswerDumpRequest(kVxMsgCurrentProgramDump, kTargetEditBuffer);
    else if (CVxMidiProtocol::CheckMessage(kVxMsgProgramRequest, p, size) && size == 10)
        AnswerDumpRequest(kVxMsgProgramDump, CVxMidiProtocol::Read14(p + 7));
    else if (CVxMidiProtocol::CheckMessage(kVxMsgGlobalRequest, p, size))
        AnswerDumpRequest(kVxMsgGlobalDump, kTargetGlobal);
    else if (CVxMidiProtocol::CheckMessage(kVxMsgCurrentProgramDump, p, size) ||
             CVxMidiProtocol::CheckMessage(kVxMsgProgramDump, p, size) ||
             CVxMidiProtocol::CheckMessage(kVxMsgGlobalDump, p, size)) {
        const int32_t tmpl = CVxMidiProtocol::CheckMessage(kVxMsgCurrentProgramDump, p, size)
                                 ? int32_t(kVxMsgCurrentProgramDump)
                             : CVxMidiProtocol::CheckMessage(kVxMsgProgramDump, p, size) ? int32_t(kVxMsgProgramDump)
                                                                                         : int32_t(kVxMsgGlobalDump);
        TakeDump(tmpl, m);
    }
    // Everything else (the unused functions) the instrument ignores.
}

// Queues one reply. The range is checked before the faults, so a number out of range gets an error
// even under a silent fault, and m_programs is indexed only with valid numbers. WrongNumber,
// ShortDump and LateDump can all shape the same reply.
void CEmulatedInstrument::AnswerDumpRequest(int32_t tmpl, int32_t number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (tmpl == kVxMsgProgramDump && (number < 0 || number >= kVxNumPrograms)) {
        m_queue.push_back({CVxMidiProtocol::BuildMessage(kVxMsgError, m_channel), 0});
        m_cond.notify_all();
        return;
    }
    if (const tagFault* f = FindAnyFault(number)) {
        if (f->kind != EFault::Silent)
            m_queue.push_back(
                {CVxMidiProtocol::BuildMessage(f->kind == EFault::Refuse ? kVxMsgRefused : kVxMsgError, m_channel), 0});
        m_cond.notify_all();
        return;
    }
    const std::vector<uint8_t>& record = number == kTargetEditBuffer ? m_editBuffer
                                         : number == kTargetGlobal   ? m_global
                                                                     : m_programs[size_t(number)];
    int32_t sentNumber = number;
    if (const tagFault* f = FindFault(EFault::WrongNumber, number))
        sentNumber = (number + f->amount) % kVxNumPrograms;
    std::vector<uint8_t> dump =
        CVxMidiProtocol::BuildDump(tmpl, m_channel, sentNumber, record.data(), int32_t(record.size()));
    if (const tagFault* f = FindFault(EFault::ShortDump, number)) {
        // Takes bytes from the end of the data and keeps the F7. With a dump of 100 bytes, data at
        // 9 and a cut of 5, keep is 94 and bytes 94 to 98 go, leaving 95. A cut as long as the
        // data or longer removes all of it but not the header.
        const size_t cut = size_t(f->amount > 0 ? f->amount : 1);
        const size_t dataAt = size_t(CVxMidiProtocol::sm_mMessageInfo[tmpl][kVxMsgInfoData]);
        const size_t keep = dump.size() - 1 > dataAt + cut ? dump.size() - 1 - cut : dataAt;
        dump.erase(dump.begin() + long(keep), dump.end() - 1);
    }
    int32_t delay = 0;
    if (const tagFault* f = FindFault(EFault::LateDump, number))
        delay = f->amount;
    m_queue.push_back({std::move(dump), delay});
    m_cond.notify_all();
}

// Stores a dump and acknowledges it. Every failure returns before the store, so a refused or
// faulty dump leaves the old record as it was.
void CEmulatedInstrument::TakeDump(int32_t tmpl, const std::vector<uint8_t>& m)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (tmpl == kVxMsgProgramDump && m.size() < 10) {
        // Not even room for the number and the F7.
        Acknowledge(kVxMsgError, kTargetAnyProgram);
        return;
    }
    int32_t number = tmpl == kVxMsgCurrentProgramDump ? int32_t(kTargetEditBuffer)
                     : tmpl == kVxMsgGlobalDump       ? int32_t(kTargetGlobal)
                                                      : CVxMidiProtocol::Read14(m.data() + 7);
    if (tmpl == kVxMsgProgramDump && (number < 0 || number >= kVxNumPrograms)) {
        Acknowledge(kVxMsgError, number);
        return;
    }
    if (const tagFault* f = FindAnyFault(number)) {
        if (f->kind != EFault::Silent)
            Acknowledge(f->kind == EFault::Refuse ? kVxMsgRefused : kVxMsgError, number);
        return;
    }
    // Read into a record of its own first, so a dump that fails halfway cannot damage the stored
    // one.
    std::vector<uint8_t> record(size_t(tmpl == kVxMsgGlobalDump ? kVxGlobalRecordSize : kVxProgramRecordSize));
    // A dump too short for its record, or not ending in F7, is an error.
    if (m.back() != 0xF7 ||
        !CVxMidiProtocol::ReadDump(tmpl, m.data(), int32_t(m.size()), record.data(), int32_t(record.size()))) {
        Acknowledge(kVxMsgError, number);
        return;
    }
    if (number == kTargetEditBuffer)
        m_editBuffer = record;
    else if (number == kTargetGlobal)
        m_global = record;
    else
        m_programs[size_t(number)] = record;
    Acknowledge(kVxMsgAccepted, number);
}

// Called with m_mutex held.
void CEmulatedInstrument::Acknowledge(int32_t tmpl, int32_t target)
{
    int32_t delay = 0;
    if (const tagFault* f = FindFault(EFault::LateDump, target))
        delay = f->amount;
    m_queue.push_back({CVxMidiProtocol::BuildMessage(tmpl, m_channel), delay});
    m_cond.notify_all();
}

void CEmulatedInstrument::Queue(std::vector<uint8_t> bytes, int32_t delayMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({std::move(bytes), delayMs});
    }
    m_cond.notify_all();
}

// Sends the queue one message at a time in order. A delay starts when the message is taken out, so
// it also holds back everything queued behind it.
void CEmulatedInstrument::SenderLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_cond.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        tagOutgoing out = std::move(m_queue.front());
        m_queue.pop_front();
        // Set under the same lock as the pop, so WaitUntilIdle cannot find the queue empty and the
        // sender idle in between.
        m_busy = true;
        if (out.delayMs > 0) {
            const auto until = Clock::now() + std::chrono::milliseconds(out.delayMs);
            // Other notifications also wake this wait, but only m_stop or the end of the delay
            // gets past it; a stop drops the message.
            if (m_cond.wait_until(lock, until, [this] { return m_stop; }))
                return;
        }
        // Logged before it is sent, so a test that has received the message also finds it in the
        // log.
        m_sent.push_back(out.bytes);
        // SendPackets locks m_mutex itself, and the sender may lead straight back into Receive,
        // which needs it too.
        lock.unlock();
        SendPackets(out.bytes);
        lock.lock();
        m_busy = false;
        m_cond.notify_all();
    }
}

// Only SysEx is split. A message of 10 bytes with a chunk of 4 goes out as pieces of 4, 4 and 2,
// each with one clock added: at positions 2, 2 and 1, or 2, 0 and 0 with clockFirst.
void CEmulatedInstrument::SendPackets(const std::vector<uint8_t>& bytes)
{
    size_t chunk;
    bool clockFirst;
    bool wire;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        chunk = m_split;
        clockFirst = m_clockFirst;
        wire = m_wireRate;
    }
    std::vector<std::vector<uint8_t>> packets;
    if (chunk == 0 || bytes.empty() || bytes[0] != 0xF0)
        packets.push_back(bytes);
    else
        for (size_t i = 0; i < bytes.size(); i += chunk) {
            const size_t n = std::min(chunk, bytes.size() - i);
            std::vector<uint8_t> p(bytes.begin() + long(i), bytes.begin() + long(i + n));
            // A timing clock inside the open message, never before its F0.
            const size_t at = i == 0 ? std::max<size_t>(1, n / 2) : clockFirst ? 0 : n / 2;
            p.insert(p.begin() + long(at), 0xF8);
            packets.push_back(std::move(p));
        }
    auto next = Clock::now();
    std::lock_guard<std::mutex> lock(m_sendMutex);
    for (const auto& p : packets) {
        if (wire) {
            std::this_thread::sleep_until(next);
            // Added to the planned time, not to the present one, so late wake-ups do not add up. A
            // packet of 5 bytes takes 1600 microseconds.
            next += std::chrono::microseconds(int64_t(p.size()) * 1000000 / kWireBytesPerSecond);
        }
        if (m_sender)
            m_sender(p.data(), p.size());
    }
    // Waits out the last packet too, so the next message cannot start before this one would have
    // left the wire.
    if (wire)
        std::this_thread::sleep_until(next);
}

// The receiving end for tests: gathers SysEx across calls, keeps short messages and counts
// real-time bytes apart, so a clock inside a SysEx does not show up in it. Each call counts as one
// packet.
void CSysExCollector::Feed(const uint8_t* bytes, size_t size)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_packets;
        for (size_t i = 0; i < size; ++i) {
            const uint8_t b = bytes[i];
            if (b >= 0xF8) {
                ++m_clocks;
                continue;
            }
            if (b == 0xF0) {
                m_assembly.assign(1, b);
                m_open = true;
            } else if (m_open && (b < 0x80 || b == 0xF7)) {
                m_assembly.push_back(b);
                if (b == 0xF7) {
                    m_messages.push_back(std::move(m_assembly));
                    m_assembly.clear();
                    m_open = false;
                }
            } else if (b >= 0x80) {
                m_open = false;
                m_assembly.clear();
                // Short messages are kept as they are, one per status byte.
                const size_t len = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 2 : 3;
                // A short message cut off by the end of the packet is not kept. Otherwise i moves
                // to its last byte and the loop steps past it: C0 05 moves it by 1.
                if (i + len <= size) {
                    m_messages.emplace_back(bytes + i, bytes + i + len);
                    i += len - 1;
                }
            }
        }
    }
    m_cond.notify_all();
}

// The sender refers to this collector, which must therefore outlive its use by the instrument.
CEmulatedInstrument::Sender CSysExCollector::AsSender()
{
    return [this](const uint8_t* bytes, size_t size) {
        Feed(bytes, size);
        return true;
    };
}

bool CSysExCollector::WaitFor(size_t count, int32_t timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [this, count] { return m_messages.size() >= count; });
}

std::vector<std::vector<uint8_t>> CSysExCollector::GetMessages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

size_t CSysExCollector::GetNumPackets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_packets;
}

size_t CSysExCollector::GetNumClocks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clocks;
}

// Also forgets a half-gathered SysEx; the rest of it is then ignored up to the next status byte.
void CSysExCollector::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
    m_assembly.clear();
    m_open = false;
    m_packets = 0;
    m_clocks = 0;
}
