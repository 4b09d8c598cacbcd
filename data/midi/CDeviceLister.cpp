// The device search over every MIDI port.
#include "data/midi/CDeviceLister.h"

#include "data/midi/CMidiManagerHost.h"
#include "data/midi/CVxMidiProtocol.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/hfc/CHfcMidiMessage.h"
#include "platform/midi/PlatMidi.h"

#include <algorithm>
#include <cstring>

namespace {

// dst must hold 256 bytes: a longer name is cut to 255 bytes so that the terminator fits, and a
// 300-byte name ends with its zero at index 255.
void CopyName(char* dst, const std::string& src)
{
    const size_t n = std::min<size_t>(src.size(), 255);
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

}  // namespace

bool CDeviceList::GetDeviceInfo(int32_t index, tagDeviceInfo& info) const
{
    if (index < 0 || index >= GetNumDevices())
        return false;
    info = m_aDevices[static_cast<size_t>(index)];
    return true;
}

CDeviceLister::CDeviceLister(unsigned timeoutMs, CMidiManagerHost* host, std::shared_ptr<PlatMidiBackend> backend)
    : m_uTimeoutMs(timeoutMs), m_pHost(host), m_pBackend(backend ? std::move(backend) : PlatMidiGetBackend()),
      m_pSemaphore(new CEfSemaphore(CHfcSemaphore::kPolicyFifo, 0, "DeviceLister::Semaphore"))
{
}

CDeviceLister::~CDeviceLister()
{
    delete m_pSemaphore;
}

bool CDeviceLister::SendSearchDeviceRequest(CHfcMidi* port, unsigned char echo)
{
    if (port == nullptr)
        return false;
    std::vector<uint8_t> m = CVxMidiProtocol::BuildSearchRequest(echo);
    return port->Out(static_cast<int>(m.size()), m.data());
}

int32_t CDeviceLister::GetReplyCount()
{
    std::lock_guard<std::mutex> lock(m_mLock);
    return m_iReplyCount;
}

int32_t CDeviceLister::GetAnsweredCount()
{
    std::lock_guard<std::mutex> lock(m_mLock);
    return static_cast<int32_t>(m_aAnswered.size());
}

void CDeviceLister::Execute(CDeviceList& list)
{
    // 1.
    bool progress = false;
    if (m_pHost != nullptr)
        progress = m_pHost->OpenProgress(nullptr, m_pHost->GetLocalizedString("TitleDeviceScan"));

    // 2. The lists are taken once: the indices of the replies refer to them.
    m_asSources = m_pBackend ? m_pBackend->ListSources() : std::vector<std::string>();
    m_asDestinations = m_pBackend ? m_pBackend->ListDestinations() : std::vector<std::string>();
    m_iNumSources = static_cast<int32_t>(m_asSources.size());
    m_iNumDestinations = static_cast<int32_t>(m_asDestinations.size());
    {
        // Reset before any port is opened, because from then on input threads may call TakeReply,
        // which drops replies while m_pList is null.
        std::lock_guard<std::mutex> lock(m_mLock);
        m_iReplyCount = 0;
        m_aAnswered.clear();
        m_bSignalled = false;
        m_pList = &list;
    }
    if (m_iNumSources == 0 || m_iNumDestinations == 0) {
        if (progress)
            m_pHost->CloseProgress();
        std::lock_guard<std::mutex> lock(m_mLock);
        m_pList = nullptr;
        return;
    }
    // A reply that completed an earlier search after its time-out leaves a signal behind, and the
    // wait below would end on it at once.
    while (m_pSemaphore->Wait(0u) == 0) {
    }

    // 3. Our own ports join no list, so opening them moves no index.
    for (int32_t i = 0; i < m_iNumSources; ++i) {
        // Every port object is in its vector before the first one is opened: the input threads
        // walk m_apSources without the lock, so it must not grow once messages can arrive.
        auto* port = new CHfcMidi(m_pBackend);
        port->Create("DeviceListerIn");
        port->AddListener(this);
        m_apSources.push_back(port);
    }
    for (int32_t j = 0; j < m_iNumDestinations; ++j) {
        auto* port = new CHfcMidi(m_pBackend);
        port->Create("DeviceListerOut");
        port->AddListener(this);
        m_apDestinations.push_back(port);
    }
    for (int32_t i = 0; i < m_iNumSources; ++i)
        m_apSources[static_cast<size_t>(i)]->MidiInOpen(i);
    for (int32_t j = 0; j < m_iNumDestinations; ++j)
        m_apDestinations[static_cast<size_t>(j)]->MidiOutOpen(j);

    // 4.
    if (progress) {
        m_pHost->SetProgressMax(1);
        m_pHost->SetProgress(0);
        m_pHost->ProcessMessage();
    }

    // 5. and 6.
    for (int32_t j = 0; j < m_iNumDestinations; ++j)
        SendSearchDeviceRequest(m_apDestinations[static_cast<size_t>(j)], static_cast<unsigned char>(j + 1));
    // TakeReply signals once all destinations have answered; otherwise the full time-out passes.
    // The replies collected so far stand either way, so the result is not looked at.
    m_pSemaphore->Wait(static_cast<uint32_t>(m_uTimeoutMs));

    // 7. Once every source is closed no reply can reach the list.
    if (progress)
        m_pHost->SetProgress(1);
    // The vector itself stays intact until the loop has closed every source, since a reply on a
    // still open one searches it for its port.
    for (CHfcMidi* port : m_apSources) {
        port->MidiInClose();
        port->Destroy();
        delete port;
    }
    for (CHfcMidi* port : m_apDestinations) {
        port->MidiOutClose();
        port->Destroy();
        delete port;
    }
    m_apSources.clear();
    m_apDestinations.clear();
    {
        // From here a TakeReply call finds no list and returns, so the caller's list is not
        // touched after Execute.
        std::lock_guard<std::mutex> lock(m_mLock);
        m_pList = nullptr;
    }
    if (progress)
        m_pHost->CloseProgress();
}

void CDeviceLister::OnHfcMidiInLongMessageReceived(CHfcMidi* port, CHfcMidiMessage& message)
{
    // The port object is turned back into its source index; a message from a port that is not in
    // the vector keeps -1 and is dropped.
    int32_t input = -1;
    for (size_t i = 0; i < m_apSources.size(); ++i) {
        if (m_apSources[i] == port)
            input = static_cast<int32_t>(i);
    }
    if (input >= 0)
        TakeReply(input, message.GetData(), static_cast<int32_t>(message.GetSize()));
}

void CDeviceLister::TakeReply(int32_t input, const uint8_t* bytes, int32_t size)
{
    tagVxSearchReply reply{};
    if (!CVxMidiProtocol::ReadSearchReply(bytes, size, &reply))
        return;
    // The echo names the destination asked; one that names none we asked is
    // no answer of ours.
    const int32_t output = static_cast<int32_t>(reply.echo) - 1;
    // Requests carry the index plus one: destination 0 is asked with echo 1, so echo 0 becomes -1
    // here and is refused. The checks also guard the name lookups below.
    if (output < 0 || output >= m_iNumDestinations || input < 0 || input >= m_iNumSources)
        return;
    CDeviceList::tagDeviceInfo info{};
    info.iFamily = reply.family;
    info.iMember = reply.member;
    info.iVersion2 = reply.version2;
    info.iVersion1 = reply.version1;
    info.iChannel = reply.channel;
    info.iFlag = reply.flag;
    info.iInputIndex = input;
    info.iOutputIndex = output;
    CopyName(info.szInputName, m_asSources[static_cast<size_t>(input)]);
    CopyName(info.szOutputName, m_asDestinations[static_cast<size_t>(output)]);

    bool signal = false;
    {
        std::lock_guard<std::mutex> lock(m_mLock);
        if (m_pList == nullptr)
            return;
        m_pList->AddDeviceInfo(info);
        ++m_iReplyCount;
        // Destinations answered, not replies: two instruments behind one
        // merger must not end the wait before the others have answered.
        m_aAnswered.insert(output);
        // With three destinations, replies with echoes 1, 1 and 2 give three replies but a set of
        // two, so the wait goes on; echo 3 completes it. m_bSignalled keeps further replies from
        // signalling again.
        if (!m_bSignalled && static_cast<int32_t>(m_aAnswered.size()) >= m_iNumDestinations) {
            m_bSignalled = true;
            signal = true;
        }
    }
    // Signalled after the lock is released, so the lock is held only for the list and the counts.
    if (signal)
        m_pSemaphore->Signal();
}
