/*
 * Connects a platform MIDI client to registered listeners and sends short and system exclusive
 * messages. Create makes the client, without which no port opens; Destroy closes both ports and
 * lets it go. Input packets enter at ParseMidiIn, which delivers short messages at once and hands
 * system exclusive bytes to AssembleSysEx, whose buffer persists between packets. Listeners are
 * called with m_gListeners held, while m_gStatus guards the receiving flag and the number of sends
 * under way.
 */
#include "framework/hfc/CHfcMidi.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/PlatStandardLines.h"
#include "platform/midi/PlatMidi.h"

namespace {

const char kInPortName[] = "HfcMidiInPort";
const char kOutPortName[] = "HfcMidiOutPort";

// Failure texts go nowhere unless TL2_MIDI_DEBUG is set in the environment.
void MidiDebug(const char* operation, const char* text)
{
    // Read once, on the first call: changing the variable later has no effect, and even an empty
    // value turns the output on.
    static const bool s_bOn = std::getenv("TL2_MIDI_DEBUG") != nullptr;
    if (s_bOn)
        PlatErrorPrintf("CHfcMidi::%s - %s", operation, text);
}

bool CopyName(const std::string& name, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    // One byte is kept for the terminator: with size 5, "Piano 1" becomes "Pian".
    const size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return true;
}

}  // namespace

CHfcMidi::CHfcMidi() : CHfcMidi(PlatMidiGetBackend()) {}

CHfcMidi::CHfcMidi(std::shared_ptr<PlatMidiBackend> backend) : m_pBackend(std::move(backend))
{
    // A null backend is replaced by the None kind, so the methods below use m_pBackend without a
    // test.
    if (!m_pBackend)
        m_pBackend = PlatMidiCreateBackend(PlatMidiBackendKind::None);
}

CHfcMidi::~CHfcMidi()
{
    // Closing the output can still report queued sends as failed, so registered listeners must be
    // alive at this point or already removed. Any derived part of the object is gone by now.
    MidiOutClose();
    MidiInClose();
    if (m_pClient)
        CHfcMidi::Destroy();
}

bool CHfcMidi::Create(const char* clientName)
{
    // A second Create is refused rather than replacing the client, because open ports hang on it;
    // call Destroy first.
    if (m_pClient) {
        MidiDebug("Create()", "Client is already created.");
        return false;
    }
    if (!clientName) {
        MidiDebug("Create()", "Failed to create CFString.");
        return false;
    }
    m_pClient = m_pBackend->CreateClient(clientName);
    if (!m_pClient) {
        MidiDebug("Create()", "Failed to call MIDIClientCreate().");
        return false;
    }
    m_sClientName = clientName;
    m_pClient->SetErrorProc([](const std::string& text) { MidiDebug("MIDI system", text.c_str()); });
    m_pClient->SetSetupChangedProc([this]() { OnSetupChanged(); });
    return true;
}

std::string CHfcMidi::GetStatusText() const
{
    return m_pBackend->GetStatusText();
}

bool CHfcMidi::Destroy()
{
    if (!m_pClient) {
        MidiDebug("Destroy()", "Client is not created yet.");
        return false;
    }
    // The callback holds this object's address, so it is detached before anything is torn down.
    m_pClient->SetSetupChangedProc(nullptr);
    // Disposing the client takes its ports with it; no callback follows.
    m_pClient->CloseOutput();
    m_pClient->CloseInput();
    m_pClient.reset();
    m_iInIndex = -1;
    m_iOutIndex = -1;
    m_sInName.clear();
    m_sOutName.clear();
    return true;
}

void CHfcMidi::OnMidiInRecv(int, unsigned char*) {}
void CHfcMidi::OnMidiInReceiving(int, unsigned char*) {}
// OnSendDone calls this hook or the next one before it tells the listeners, and without holding
// the listener lock.
void CHfcMidi::OnMidiOutSysExSendComplete(int) {}
void CHfcMidi::OnMidiOutSysExSendFailed(int) {}

// ---- listeners

void CHfcMidi::AddListener(CHfcMidiListener* listener)
{
    CHfcGuard::CScoped lock(m_gListeners);
    // Duplicates are kept: a listener added twice is called twice and needs two removals.
    m_aListeners.push_back(listener);
}

void CHfcMidi::RemoveListener(CHfcMidiListener* listener)
{
    // Deliveries hold this lock for their whole walk. When another thread gets past it, no
    // callback is still running, and once its last entry is erased the listener may be destroyed.
    CHfcGuard::CScoped lock(m_gListeners);
    auto it = std::find(m_aListeners.begin(), m_aListeners.end(), listener);
    if (it != m_aListeners.end())
        m_aListeners.erase(it);
}

void CHfcMidi::ClearListeners()
{
    CHfcGuard::CScoped lock(m_gListeners);
    m_aListeners.clear();
}

void CHfcMidi::SetListener(CHfcMidiListener* listener)
{
    CHfcGuard::CScoped lock(m_gListeners);
    // Replaces the whole list, not just the first entry; null leaves it empty.
    m_aListeners.clear();
    if (listener)
        m_aListeners.push_back(listener);
}

CHfcMidiListener* CHfcMidi::GetListener()
{
    CHfcGuard::CScoped lock(m_gListeners);
    return m_aListeners.empty() ? nullptr : m_aListeners.front();
}

// ---- port lists

std::vector<std::string> CHfcMidi::ListSources()
{
    // Each call asks the backend again, so an index is good only for the list it was taken from.
    return m_pBackend->ListSources();
}

std::vector<std::string> CHfcMidi::ListDestinations()
{
    return m_pBackend->ListDestinations();
}

int CHfcMidi::GetNumMidiInDevices()
{
    return static_cast<int>(ListSources().size());
}

int CHfcMidi::GetNumMidiOutDevices()
{
    return static_cast<int>(ListDestinations().size());
}

bool CHfcMidi::GetMidiInDeviceName(int index, char* buffer, int size)
{
    const std::vector<std::string> names = ListSources();
    const bool inRange = index >= 0 && index < static_cast<int>(names.size());
    // An index out of range gives an empty name and still returns true; false means the buffer was
    // unusable.
    return CopyName(inRange ? names[index] : std::string(), buffer, size);
}

bool CHfcMidi::GetMidiOutDeviceName(int index, char* buffer, int size)
{
    const std::vector<std::string> names = ListDestinations();
    const bool inRange = index >= 0 && index < static_cast<int>(names.size());
    return CopyName(inRange ? names[index] : std::string(), buffer, size);
}

// ---- input

bool CHfcMidi::MidiInOpen(int index)
{
    if (MidiInIsOpen()) {
        MidiDebug("MidiInOpen()", "MIDI IN already opened.");
        return false;
    }
    const std::vector<std::string> names = ListSources();
    if (!m_pClient || index < 0 || index >= static_cast<int>(names.size())) {
        MidiDebug("MidiInOpen()", "Not found MIDI IN device.");
        return false;
    }
    // Input is closed, so the input thread cannot be touching the buffer.
    m_mSysEx.Reset();
    SetReceiving(false);
    // Packets may arrive as soon as the port opens, which is why the assembly buffer and the flag
    // are cleared before this call and not after it.
    const bool ok = m_pClient->OpenInput(index, kInPortName, [this](const uint8_t* data, size_t size, uint64_t) {
        ParseMidiIn(static_cast<int>(size), data);
    });
    if (!ok) {
        MidiDebug("MidiInOpen()", "Faild to MIDIPortConnectSource().");
        return false;
    }
    m_iInIndex = index;
    m_sInName = names[index];
    return true;
}

bool CHfcMidi::MidiInOpen(const char* displayName)
{
    if (!displayName)
        return false;
    const std::vector<std::string> names = ListSources();
    // Devices sharing a name cannot be told apart here: the first match is opened.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == displayName)
            return MidiInOpen(static_cast<int>(i));
    }
    MidiDebug("MidiInOpen()", "Not found MIDI IN device.");
    return false;
}

bool CHfcMidi::MidiInIsOpen() const
{
    return m_pClient && m_pClient->InputIsOpen();
}

void CHfcMidi::MidiInClose()
{
    if (!MidiInIsOpen())
        return;
    // Closed before the buffer is reset, because the input thread fills that buffer without a
    // lock. A message cut off here is discarded without being counted as abandoned.
    m_pClient->CloseInput();
    m_iInIndex = -1;
    m_sInName.clear();
    m_mSysEx.Reset();
    SetReceiving(false);
}

// ---- output

bool CHfcMidi::MidiOutOpen(int index)
{
    if (MidiOutIsOpen()) {
        MidiDebug("MidiOutOpen()", "MIDI OUT already opened.");
        return false;
    }
    const std::vector<std::string> names = ListDestinations();
    if (!m_pClient || index < 0 || index >= static_cast<int>(names.size())) {
        MidiDebug("MidiOutOpen()", "Not found MIDI Out device.");
        return false;
    }
    if (!m_pClient->OpenOutput(index, kOutPortName)) {
        MidiDebug("MidiOutOpen()", "Faild to MIDIOutputPortCreate().");
        return false;
    }
    m_iOutIndex = index;
    m_sOutName = names[index];
    return true;
}

bool CHfcMidi::MidiOutOpen(const char* displayName)
{
    if (!displayName)
        return false;
    const std::vector<std::string> names = ListDestinations();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == displayName)
            return MidiOutOpen(static_cast<int>(i));
    }
    MidiDebug("MidiOutOpen()", "Not found MIDI Out device.");
    return false;
}

bool CHfcMidi::MidiOutIsOpen() const
{
    return m_pClient && m_pClient->OutputIsOpen();
}

void CHfcMidi::MidiOutClose()
{
    if (!MidiOutIsOpen())
        return;
    // Sends still queued end as failures before this returns.
    m_pClient->CloseOutput();
    m_iOutIndex = -1;
    m_sOutName.clear();
}

bool CHfcMidi::Out(int channel, int status, int data1, int data2)
{
    // Status 0x90 on channel 2 becomes 0x92. Only the low four bits of the channel count, so 16
    // lands on channel 0.
    return Out(static_cast<unsigned char>((status & 0xF0) | (channel & 0x0F)), static_cast<unsigned char>(data1),
               static_cast<unsigned char>(data2));
}

bool CHfcMidi::Out(unsigned char status, unsigned char data1, unsigned char data2)
{
    if (!MidiOutIsOpen())
        return false;
    const unsigned char bytes[3] = {status, data1, data2};
    // The status decides how many of the three bytes go out: 0xC0 sends two and ignores data2. A
    // refused send is only logged; false from this method means that no output is open.
    if (!m_pClient->SendShort(bytes, static_cast<size_t>(GetMessageLength(status))))
        MidiDebug("Out()", "Faild to send MIDI Short Message.");
    return true;
}

bool CHfcMidi::Out(int size, unsigned char* bytes)
{
    if (!MidiOutIsOpen())
        return false;
    if (size <= 0 || !bytes)
        return false;
    {
        // Counted before the request is made, since its completion may run before SendSysEx
        // returns. Counting afterwards would let OnSendDone find 0, skip its decrement and leave
        // the count stuck at 1.
        CHfcGuard::CScoped lock(m_gStatus);
        ++m_iTransmitting;
    }
    // The request owns this copy, so the caller may reuse its bytes once this returns.
    std::vector<uint8_t> copy(bytes, bytes + size);
    const bool started = m_pClient->SendSysEx(std::move(copy), [this](bool ok, size_t sent) { OnSendDone(ok, sent); });
    if (!started) {
        // The copy went with the refused request; nothing will complete.
        CHfcGuard::CScoped lock(m_gStatus);
        --m_iTransmitting;
        ++m_uFailedSends;
        MidiDebug("Out()", "Faild to send MIDI SysEx Message.");
        return false;
    }
    return true;
}

int CHfcMidi::Out(CHfcMidiMessage& message)
{
    // The result is 0 whatever happens to the send; a caller that needs to know uses the other
    // overloads.
    if (message.IsSysEx()) {
        Out(static_cast<int>(message.GetSize()), message[0]);
    } else if (message.GetStatusByte() >= 0x80) {
        // An empty message or a meta event has no status byte to send.
        Out(message.GetStatusByte(), message.GetParam1(), message.GetParam2());
    }
    return 0;
}

void CHfcMidi::OnSendDone(bool ok, size_t size)
{
    const int n = static_cast<int>(size);
    if (ok) {
        OnMidiOutSysExSendComplete(n);
    } else {
        ++m_uFailedSends;
        MidiDebug("Out()", "SysEx send failed.");
        OnMidiOutSysExSendFailed(n);
    }
    {
        CHfcGuard::CScoped lock(m_gListeners);
        for (size_t i = 0; i < m_aListeners.size(); ++i) {
            if (ok)
                m_aListeners[i]->OnHfcMidiOutSysExSendComplete(this, n);
            else
                m_aListeners[i]->OnHfcMidiOutSysExSendFailed(this, n);
        }
    }
    // Lowered last, so IsSysExTransmitting stays true until the hook and the listeners have been
    // told. The listener lock was released with its own block, so the two locks are not held
    // together here.
    CHfcGuard::CScoped lock(m_gStatus);
    if (m_iTransmitting > 0)
        --m_iTransmitting;
}

bool CHfcMidi::IsSysExReceiving()
{
    CHfcGuard::CScoped lock(m_gStatus);
    return m_bReceiving;
}

bool CHfcMidi::IsSysExTransmitting()
{
    CHfcGuard::CScoped lock(m_gStatus);
    // With two sends under way this stays true until both have completed or failed.
    return m_iTransmitting > 0;
}

void CHfcMidi::SetReceiving(bool receiving)
{
    CHfcGuard::CScoped lock(m_gStatus);
    m_bReceiving = receiving;
}

uint32_t CHfcMidi::GetDroppedSysExCount() const
{
    // Dropped messages outgrew the size limit; abandoned ones were within it but were interrupted
    // by another status byte.
    return m_uDropped.load();
}

uint32_t CHfcMidi::GetAbandonedSysExCount() const
{
    return m_uAbandoned.load();
}

uint32_t CHfcMidi::GetFailedSysExSendCount() const
{
    return m_uFailedSends.load();
}

void CHfcMidi::OnSetupChanged()
{
    CHfcGuard::CScoped lock(m_gListeners);
    for (size_t i = 0; i < m_aListeners.size(); ++i)
        m_aListeners[i]->OnHfcMidiNotification(this, 0, 0);
}

// ---- the parser

int CHfcMidi::GetMessageLength(unsigned char status)
{
    if (status >= 0xF8)
        return 1;
    // The low four bits hold the channel and are masked off, so 0xC5 is treated as 0xC0 and gives
    // 2.
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 2;
    default: break;
    }
    if (status == 0xF1 || status == 0xF3)
        return 2;
    return 3;
}

void CHfcMidi::DeliverShort(const unsigned char* data, int length)
{
    // Bytes the message does not use stay 0, so all three can be read for a shorter one. length
    // must be 1 to 3, or the copy would overrun the array.
    unsigned char bytes[3] = {0, 0, 0};
    std::memcpy(bytes, data, static_cast<size_t>(length));
    CHfcMidiMessage message(bytes, static_cast<uint32_t>(length));
    CHfcGuard::CScoped lock(m_gListeners);
    // By index: a listener that breaks the rule and edits the list must not
    // send the walk past the end.
    for (size_t i = 0; i < m_aListeners.size(); ++i) {
        CHfcMidiListener* listener = m_aListeners[i];
        // Every listener gets both forms, the object and then the raw bytes; one that acts on both
        // handles the message twice.
        listener->OnHfcMidiInShortMessage(this, message);
        listener->OnHfcMidiInShortMessage(this, length, bytes);
    }
}

void CHfcMidi::ParseMidiIn(int length, const unsigned char* data)
{
    if (!data || length <= 0)
        return;
    int pos = 0;
    // One packet may hold several messages: F0 01 F7 90 3C 40 gives a system exclusive message of
    // three bytes, then a short one of three.
    while (pos < length) {
        if (m_mSysEx.bInMessage) {
            // This can consume 0 bytes, when the first is another status such as 0x90. bInMessage
            // is false by then, so the next pass parses that byte as a new message and the loop
            // still moves on.
            pos += AssembleSysEx(length - pos, data + pos);
            continue;
        }
        const unsigned char status = data[pos];
        if (status < 0x80) {
            ++pos;  // no running status: a data byte without its status is dropped
            continue;
        }
        if (status == 0xF0) {
            m_mSysEx.Reset();
            // pos stays on the F0, because AssembleSysEx accepts one only as the first byte of its
            // chunk.
            pos += AssembleSysEx(length - pos, data + pos);
            continue;
        }
        const int n = GetMessageLength(status);
        if (length - pos < n)
            return;  // a message cut by the packet's end is not carried over
        DeliverShort(data + pos, n);
        pos += n;
    }
}

// Returns the bytes it consumed; the parser goes on with the rest.
int CHfcMidi::AssembleSysEx(int length, const unsigned char* chunk)
{
    // The state in m_mSysEx carries a message across packets: F0 01 02 followed by 03 F7 consumes
    // 3 and then 2 bytes, and delivers the five bytes once, as a single message.
    for (int i = 0; i < length; ++i) {
        const unsigned char b = chunk[i];
        // An F0 further into the chunk falls to the last branch, which returns its index, and the
        // parser then calls again with the F0 in front.
        if (b < 0x80 || (b == 0xF0 && i == 0)) {
            if (b == 0xF0 && m_mSysEx.bInMessage) {
                // A new message begins before the old one ended: keep the two
                // apart rather than merging two dumps into one.
                if (m_mSysEx.bOverflow)
                    ++m_uDropped;
                else
                    ++m_uAbandoned;
                m_mSysEx.Reset();
            }
            // Set on a message's first byte only, which spares taking the status lock for each
            // later one.
            if (!m_mSysEx.bInMessage)
                SetReceiving(true);
            m_mSysEx.bInMessage = true;
            // An oversized message is still followed to its end, or its remaining bytes would be
            // parsed as stray data.
            if (m_mSysEx.bOverflow)
                continue;
            // Were the limit 8, a seventh byte would still be stored and an eighth refused, so
            // that with its F7 a message reaches the limit but never passes it.
            if (m_mSysEx.aBytes.size() + 1 >= kMaxSysExSize) {
                // No room left for this byte and the F7: longer than any
                // dump, so discard to its end and count it.
                m_mSysEx.bOverflow = true;
                m_mSysEx.aBytes.clear();
                continue;
            }
            m_mSysEx.aBytes.push_back(b);
        } else if (b == 0xF8) {
            // A timing clock may come in the middle of a message: it is passed on at once, left
            // out of the stored bytes, and assembly goes on.
            DeliverShort(&b, 1);
        } else if (b == 0xF7) {
            if (m_mSysEx.bOverflow) {
                ++m_uDropped;
                m_mSysEx.Reset();
                SetReceiving(false);
                return i + 1;
            }
            m_mSysEx.aBytes.push_back(b);
            m_mSysEx.bInMessage = false;
            {
                std::vector<unsigned char> copy(m_mSysEx.aBytes);
                CHfcMidiMessage message(copy.data(), static_cast<uint32_t>(copy.size()));
                unsigned char* chunkStart = const_cast<unsigned char*>(chunk);
                CHfcGuard::CScoped lock(m_gListeners);
                // Listeners work on the copy, not on the assembly buffer. Each first gets the
                // closing chunk, up to and including the F7, and then the whole message in both
                // forms.
                for (size_t k = 0; k < m_aListeners.size(); ++k) {
                    CHfcMidiListener* listener = m_aListeners[k];
                    listener->OnHfcMidiInLongMessageReceiving(this, i + 1, chunkStart);
                    listener->OnHfcMidiInLongMessageReceived(this, message);
                    listener->OnHfcMidiInLongMessageReceived(this, static_cast<int>(copy.size()), copy.data());
                }
            }
            m_mSysEx.Reset();
            SetReceiving(false);
            return i + 1;
        } else {
            // Any other status byte abandons the message and is parsed anew.
            if (m_mSysEx.bOverflow)
                ++m_uDropped;
            else
                ++m_uAbandoned;
            m_mSysEx.Reset();
            SetReceiving(false);
            // Returns i and not i + 1, leaving the status byte for the parser: from 01 02 90 3C 40
            // this takes 2 bytes, and 90 3C 40 is then delivered as a short message.
            return i;
        }
    }
    // The packet ended before the message did, so listeners hear of progress. They get the raw
    // chunk, which may still contain F8 bytes already delivered on their own.
    if (m_mSysEx.bInMessage && !m_mSysEx.bOverflow) {
        unsigned char* chunkStart = const_cast<unsigned char*>(chunk);
        CHfcGuard::CScoped lock(m_gListeners);
        for (size_t k = 0; k < m_aListeners.size(); ++k)
            m_aListeners[k]->OnHfcMidiInLongMessageReceiving(this, length, chunkStart);
    }
    return length;
}

// ---- 7-in-8 packing

void CHfcMidi::MemoryToMidi(unsigned char* dst, const unsigned char* src, int n)
{
    if (!dst || !src)
        return;
    // MIDI data bytes must stay below 0x80, so each group of up to seven bytes is led by a header
    // collecting their top bits, bit j for byte j: 81 02 83 becomes 05 01 02 03. dst needs
    // CalcDumpMessageSize(n) bytes and must not overlap src, which is still being read while dst
    // is written.
    for (int i = 0; i < n; i += 7) {
        const int k = std::min(7, n - i);
        unsigned char header = 0;
        for (int j = 0; j < k; ++j) {
            header |= static_cast<unsigned char>((src[i + j] >> 7) << j);
            dst[1 + j] = src[i + j] & 0x7F;
        }
        dst[0] = header;
        // The last group may be short: ten bytes take 8 and then 4.
        dst += k + 1;
    }
}

void CHfcMidi::MidiToMemory(unsigned char* dst, const unsigned char* src, int n)
{
    if (!dst || !src)
        return;
    // n counts the unpacked bytes, not the packed ones, so src must hold CalcDumpMessageSize(n)
    // bytes. Header 05 puts the top bit back on the first and third bytes, turning 01 02 03 into
    // 81 02 83 again.
    for (int i = 0; i < n; i += 7) {
        const int k = std::min(7, n - i);
        const unsigned char header = src[0];
        for (int j = 0; j < k; ++j)
            dst[i + j] = static_cast<unsigned char>(src[1 + j] | (((header >> j) & 1) << 7));
        src += k + 1;
    }
}

int CHfcMidi::CalcDumpMessageSize(int n)
{
    if (n <= 0)
        return 0;
    // A full group of seven takes 8 bytes, and a remainder takes its own length plus a header: 7
    // gives 8, and 10 gives 8 + 4 = 12.
    return 8 * (n / 7) + (n % 7 ? n % 7 + 1 : 0);
}
