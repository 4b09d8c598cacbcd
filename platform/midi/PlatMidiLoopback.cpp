/*
 * Carries MIDI bytes between clients and attached devices inside one process, each direction over
 * a link with its own queue and a delivery thread started by the first send. A client's sends go
 * onto the device's destination link, whose thread calls the device's receive proc; a device's
 * sends go onto its source link, whose thread calls the inputs subscribed there. The port lists
 * share ownership of the links, so a client can hold a link that has already left the lists.
 * Detaching a device first removes its ports, then stops both links for good, then tells the
 * clients.
 */
#include "platform/midi/PlatMidiLoopback.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/midi/PlatMidiSendWorker.h"

using Clock = std::chrono::steady_clock;

// One direction of a device's link: a queue of timed packets and a thread
// that delivers them, in order, to the link's subscribers.
class PlatMidiLoopbackLink {
public:
    using Proc = std::function<void(const uint8_t*, size_t)>;

    PlatMidiLoopbackLink() = default;
    ~PlatMidiLoopbackLink() { Stop(); }

    uint64_t Subscribe(Proc proc)
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        // Ids start at 1, which leaves 0 free to mean "no subscription" in the device's
        // m_uReceiveId.
        const uint64_t id = ++m_uLastSubscriber;
        m_aSubscribers.push_back({id, std::make_shared<Proc>(std::move(proc))});
        return id;
    }

    // After it returns the proc is not running and will not be called (unless
    // called from inside a delivery).
    void Unsubscribe(uint64_t id)
    {
        {
            // The erase comes before the wait below: a delivery that starts after it no longer
            // sees the proc, and one that started earlier still holds m_mDeliver. m_mMutex is
            // released first because Run takes m_mDeliver and then m_mMutex; taking them the other
            // way round could deadlock.
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_aSubscribers.erase(std::remove_if(m_aSubscribers.begin(), m_aSubscribers.end(),
                                                [id](const Subscriber& s) { return s.uId == id; }),
                                 m_aSubscribers.end());
        }
        // On the delivery thread itself m_mDeliver is already held and is not recursive, so
        // waiting for it there would hang.
        if (std::this_thread::get_id() != m_idThread.load())
            std::lock_guard<std::mutex> wait(m_mDeliver);
    }

    int32_t GetSubscriberCount()
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        return static_cast<int32_t>(m_aSubscribers.size());
    }

    // Applies to later sends; packets already queued keep the due times they were given.
    void SetTiming(const PlatMidiLinkTiming& timing)
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        m_mTiming = timing;
    }

    // Queues the bytes, split by the timing; the number of the last packet
    // (0 when nothing was queued).
    uint64_t Send(const uint8_t* data, size_t size)
    {
        if (!data || !size)
            return 0;
        std::vector<std::vector<uint8_t>> packets;
        size_t step;
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            // With a limit of 4, a send of 10 bytes becomes packets of 4, 4 and 2; with 0 the step
            // is the whole size, giving one packet. The lock ends here because SendPackets takes
            // the same mutex.
            step = m_mTiming.maxPacketSize ? m_mTiming.maxPacketSize : size;
        }
        for (size_t i = 0; i < size; i += step)
            packets.emplace_back(data + i, data + std::min(size, i + step));
        return SendPackets(packets);
    }

    uint64_t SendPackets(const std::vector<std::vector<uint8_t>>& packets)
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        if (m_bStopped)
            return 0;
        const Clock::time_point now = Clock::now();
        // Starting no earlier than the end of the previous send keeps the due times from ever
        // going backwards, so Run need look only at the front of the queue.
        Clock::time_point at = std::max(now + std::chrono::milliseconds(m_mTiming.delayMs), m_tWireFree);
        uint64_t last = 0;
        for (const std::vector<uint8_t>& bytes : packets) {
            if (bytes.empty())
                continue;
            // 1000000 / 3125 is 320 us a byte. On an idle link with a delay of 5 ms, a packet of 3
            // bytes is due after 5.96 ms, and a second one in the same send adds its own bytes to
            // that; the delay is not added again.
            if (m_mTiming.wireRate)
                at += std::chrono::microseconds(1000000 / PlatMidiLoopback::kWireBytesPerSecond) * bytes.size();
            m_aQueue.push_back(Packet{++m_uLastQueued, at, bytes});
            last = m_uLastQueued;
        }
        m_tWireFree = at;
        if (last) {
            // Started under m_mMutex after the m_bStopped check, so no thread can appear once Stop
            // has set the flag.
            if (!m_tThread.joinable())
                m_tThread = std::thread([this]() { Run(); });
            m_cvQueue.notify_all();
        }
        return last;
    }

    // True once packet seq has been delivered; false when the link stopped
    // before that.
    bool WaitDelivered(uint64_t seq)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        // Stop clears the queue, so a dropped packet's number may never be reached; m_bStopped in
        // the condition keeps the caller from waiting forever.
        m_cvDelivered.wait(lock, [&]() { return m_uLastDelivered >= seq || m_bStopped; });
        return m_uLastDelivered >= seq;
    }

    bool WaitIdle(Clock::time_point until)
    {
        std::unique_lock<std::mutex> lock(m_mMutex);
        // A stopped link counts as idle, even when packets were dropped.
        return m_cvDelivered.wait_until(lock, until, [&]() { return m_uLastDelivered >= m_uLastQueued || m_bStopped; });
    }

    uint64_t GetDeliveredBytes()
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        return m_uDeliveredBytes;
    }

    // Drops what is queued and ends the thread; later sends are refused.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mMutex);
            m_bStopped = true;
            m_aQueue.clear();
            m_cvQueue.notify_all();
            m_cvDelivered.notify_all();
        }
        if (m_tThread.joinable()) {
            // A thread cannot join itself, which would happen when a subscriber stops the link
            // from inside a delivery. Detached, Run leaves its loop at the next m_bStopped check.
            if (m_tThread.get_id() == std::this_thread::get_id())
                m_tThread.detach();
            else
                m_tThread.join();
        }
    }

    bool IsStopped()
    {
        std::lock_guard<std::mutex> lock(m_mMutex);
        return m_bStopped;
    }

private:
    struct Packet {
        uint64_t uSeq;
        Clock::time_point tDue;
        std::vector<uint8_t> aBytes;
    };
    struct Subscriber {
        uint64_t uId;
        std::shared_ptr<Proc> pProc;
    };

    // Delivers packets one at a time until the link is stopped. Each wait is followed by a fresh
    // pass through the loop, so spurious wakeups, new packets and Stop all need no special
    // handling.
    void Run()
    {
        m_idThread.store(std::this_thread::get_id());
        std::unique_lock<std::mutex> lock(m_mMutex);
        for (;;) {
            if (m_bStopped)
                return;
            if (m_aQueue.empty()) {
                m_cvQueue.wait(lock);
                continue;
            }
            const Clock::time_point due = m_aQueue.front().tDue;
            if (Clock::now() < due) {
                m_cvQueue.wait_until(lock, due);
                continue;
            }
            Packet packet = std::move(m_aQueue.front());
            m_aQueue.pop_front();
            // Subscribers are called without m_mMutex, so they may send on this link or
            // unsubscribe from it.
            lock.unlock();
            {
                // Held from before the subscriber list is copied until the last call returns;
                // Unsubscribe relies on that to know that no copy still holds its proc.
                std::lock_guard<std::mutex> deliver(m_mDeliver);
                // The shared pointers keep a proc alive while it runs, even if it unsubscribes
                // itself.
                std::vector<std::shared_ptr<Proc>> procs;
                {
                    std::lock_guard<std::mutex> again(m_mMutex);
                    for (const Subscriber& s : m_aSubscribers)
                        procs.push_back(s.pProc);
                }
                for (const std::shared_ptr<Proc>& proc : procs)
                    (*proc)(packet.aBytes.data(), packet.aBytes.size());
            }
            lock.lock();
            // Counted after the subscribers have returned, so whatever they sent in answer is
            // already queued when a waiter wakes. A packet with no subscribers counts as delivered
            // too.
            m_uLastDelivered = packet.uSeq;
            m_uDeliveredBytes += packet.aBytes.size();
            m_cvDelivered.notify_all();
        }
    }

    std::mutex m_mMutex;    // queue, subscribers, timing, counters
    std::mutex m_mDeliver;  // held while subscribers are called
    std::condition_variable m_cvQueue;
    std::condition_variable m_cvDelivered;
    std::deque<Packet> m_aQueue;
    std::vector<Subscriber> m_aSubscribers;
    uint64_t m_uLastSubscriber = 0;
    PlatMidiLinkTiming m_mTiming;
    // Due time of the last packet queued, before which no later packet may be due; the initial
    // epoch value means the line is free.
    Clock::time_point m_tWireFree{};
    uint64_t m_uLastQueued = 0;
    uint64_t m_uLastDelivered = 0;
    uint64_t m_uDeliveredBytes = 0;
    bool m_bStopped = false;
    // Set by Run as it starts and atomic because Unsubscribe reads it without m_mMutex. Before the
    // first send it holds the id of no thread.
    std::atomic<std::thread::id> m_idThread{std::thread::id()};
    std::thread m_tThread;
};

namespace {
class PlatMidiLoopbackClient;
}

struct PlatMidiLoopback::Impl {
    struct Port {
        std::string sName;
        std::shared_ptr<PlatMidiLoopbackLink> pLink;
        // Tells Detach which entries belong to its device; it does not own the device.
        const PlatMidiLoopbackDevice* pDevice;
    };

    // Guards both port lists. It is released before setup-changed procs run, since they may list
    // or open ports, which locks it again.
    std::mutex mMutex;
    std::vector<Port> aSources;
    std::vector<Port> aDestinations;

    // Recursive so that a setup-changed proc can create or destroy a client, or replace its proc,
    // on the same thread. It guards aClients as well.
    std::recursive_mutex mNotify;  // held while setup-changed procs run
    std::vector<PlatMidiLoopbackClient*> aClients;

    std::shared_ptr<PlatMidiLoopbackLink> FindSource(int32_t index, std::string* name)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (index < 0 || index >= static_cast<int32_t>(aSources.size()))
            return nullptr;
        *name = aSources[index].sName;
        return aSources[index].pLink;
    }
    std::shared_ptr<PlatMidiLoopbackLink> FindDestination(int32_t index)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (index < 0 || index >= static_cast<int32_t>(aDestinations.size()))
            return nullptr;
        return aDestinations[index].pLink;
    }
    // The names of a port list, as listed.
    std::vector<std::string> Names(const std::vector<Port>& ports)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> names;
        for (const Port& p : ports)
            names.push_back(p.sName);
        return names;
    }
    // Defined after PlatMidiLoopbackClient, whose full definition it needs.
    void NotifySetupChanged();
};

namespace {

// One client's connections: at most one input and one output. Holding the backend by shared_ptr
// keeps the port lists and locks alive for as long as the client exists.
class PlatMidiLoopbackClient : public PlatMidiClient {
public:
    PlatMidiLoopbackClient(std::shared_ptr<PlatMidiLoopback> owner) : m_pOwner(std::move(owner))
    {
        PlatMidiLoopback::Impl& impl = m_pOwner->GetImpl();
        std::lock_guard<std::recursive_mutex> lock(impl.mNotify);
        impl.aClients.push_back(this);
    }

    ~PlatMidiLoopbackClient() override
    {
        {
            // Once this block is done no setup-changed call can reach the client. Its lock is
            // dropped before the closes, because CloseInput can wait for a running delivery, and
            // that delivery may itself need mNotify.
            PlatMidiLoopback::Impl& impl = m_pOwner->GetImpl();
            std::lock_guard<std::recursive_mutex> lock(impl.mNotify);
            impl.aClients.erase(std::remove(impl.aClients.begin(), impl.aClients.end(), this), impl.aClients.end());
        }
        CloseOutput();
        CloseInput();
    }

    bool OpenInput(int32_t index, const std::string&, InputProc proc) override
    {
        if (m_pInLink)
            return false;
        std::string name;
        std::shared_ptr<PlatMidiLoopbackLink> link = m_pOwner->GetImpl().FindSource(index, &name);
        // A link found in the list may have been stopped since, when its device detached in
        // between.
        if (!link || link->IsStopped())
            return false;
        m_pInLink = link;
        m_uInId = link->Subscribe([proc](const uint8_t* data, size_t size) {
            // Stamped when the packet is delivered, in steady-clock nanoseconds, so delay and
            // pacing show up in the times.
            const uint64_t stamp = static_cast<uint64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
            if (proc)
                proc(data, size, stamp);
        });
        return true;
    }

    void CloseInput() override
    {
        if (!m_pInLink)
            return;
        m_pInLink->Unsubscribe(m_uInId);
        m_pInLink.reset();
    }

    // Tells whether OpenInput succeeded without a CloseInput since; a device that detaches does
    // not change it.
    bool InputIsOpen() const override { return m_pInLink != nullptr; }

    bool OpenOutput(int32_t index, const std::string&) override
    {
        if (m_pOutLink)
            return false;
        std::shared_ptr<PlatMidiLoopbackLink> link = m_pOwner->GetImpl().FindDestination(index);
        if (!link || link->IsStopped())
            return false;
        m_pOutLink = link;
        // The worker exists exactly while m_pOutLink is set, so checking the link covers both. Its
        // proc blocks until the last packet of the message is delivered: 100 bytes at the wire
        // rate take 32 ms. It yields false when the link is stopped before that.
        m_pWorker = std::make_unique<PlatMidiSendWorker>([link](const std::vector<uint8_t>& bytes) {
            const uint64_t seq = link->Send(bytes.data(), bytes.size());
            // Complete when the last byte has arrived, as on a wire.
            return seq != 0 && link->WaitDelivered(seq);
        });
        return true;
    }

    void CloseOutput() override
    {
        if (!m_pOutLink)
            return;
        m_pWorker->Stop();
        m_pWorker.reset();
        m_pOutLink.reset();
    }

    bool OutputIsOpen() const override { return m_pOutLink != nullptr; }

    bool SendShort(const uint8_t* data, size_t size) override
    {
        if (!m_pOutLink || !data || !size)
            return false;
        // Goes straight onto the link, not through the worker; true means queued, not yet arrived.
        return m_pOutLink->Send(data, size) != 0;
    }

    bool SendSysEx(std::vector<uint8_t> bytes, SendDoneProc done) override
    {
        if (!m_pOutLink)
            return false;
        return m_pWorker->Queue(std::move(bytes), std::move(done));
    }

    void SetSetupChangedProc(SetupChangedProc proc) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_pOwner->GetImpl().mNotify);
        m_fnSetupChanged = std::move(proc);
    }

    void SetErrorProc(ErrorProc) override {}
    // Ports here come from attached devices, so virtual ones are refused.
    bool OpenVirtualInput(const std::string&, InputProc) override { return false; }
    bool OpenVirtualOutput(const std::string&) override { return false; }

    // Under the owner's notify lock.
    void CallSetupChanged()
    {
        if (m_fnSetupChanged)
            m_fnSetupChanged();
    }

private:
    std::shared_ptr<PlatMidiLoopback> m_pOwner;
    std::shared_ptr<PlatMidiLoopbackLink> m_pInLink;
    uint64_t m_uInId = 0;
    std::shared_ptr<PlatMidiLoopbackLink> m_pOutLink;
    std::unique_ptr<PlatMidiSendWorker> m_pWorker;
    SetupChangedProc m_fnSetupChanged;
};

}  // namespace

void PlatMidiLoopback::Impl::NotifySetupChanged()
{
    std::lock_guard<std::recursive_mutex> lock(mNotify);
    // Goes by index because a proc may create a client, and the growing vector would invalidate
    // iterators.
    for (size_t i = 0; i < aClients.size(); ++i)
        aClients[i]->CallSetupChanged();
}

// ---- device

PlatMidiLoopbackDevice::PlatMidiLoopbackDevice(std::weak_ptr<PlatMidiLoopback> owner, std::string client,
                                               std::string sourcePort, std::string destinationPort)
    : m_pOwner(std::move(owner)), m_sClient(std::move(client)), m_sSourcePort(std::move(sourcePort)),
      m_sDestinationPort(std::move(destinationPort)), m_pSource(std::make_shared<PlatMidiLoopbackLink>()),
      m_pDestination(std::make_shared<PlatMidiLoopbackLink>())
{
}

// The port lists hold a plain pointer to the device, so its entries must be gone before it is.
PlatMidiLoopbackDevice::~PlatMidiLoopbackDevice()
{
    Detach();
}

std::string PlatMidiLoopbackDevice::GetSourceName() const
{
    return PlatMidiMakeDisplayName(m_sClient, m_sSourcePort);
}

std::string PlatMidiLoopbackDevice::GetDestinationName() const
{
    return PlatMidiMakeDisplayName(m_sClient, m_sDestinationPort);
}

void PlatMidiLoopbackDevice::SetReceiveProc(ReceiveProc proc)
{
    // Guards m_uReceiveId. Unsubscribe waits for a running call of the old proc, so when called
    // from another thread the old and new procs do not overlap.
    std::lock_guard<std::mutex> lock(m_mDetach);
    if (m_uReceiveId)
        m_pDestination->Unsubscribe(m_uReceiveId);
    m_uReceiveId = 0;
    if (proc)
        m_uReceiveId = m_pDestination->Subscribe(std::move(proc));
}

void PlatMidiLoopbackDevice::Send(const uint8_t* data, size_t size)
{
    // After Detach the link refuses the bytes, and they are dropped without notice.
    m_pSource->Send(data, size);
}

void PlatMidiLoopbackDevice::SendPackets(const std::vector<std::vector<uint8_t>>& packets)
{
    m_pSource->SendPackets(packets);
}

void PlatMidiLoopbackDevice::SetTimingToEditor(const PlatMidiLinkTiming& timing)
{
    m_pSource->SetTiming(timing);
}

void PlatMidiLoopbackDevice::SetTimingFromEditor(const PlatMidiLinkTiming& timing)
{
    m_pDestination->SetTiming(timing);
}

// Both links share one deadline, so the total wait stays within ms. The destination goes first
// because a receive proc may answer on the source: once the destination is idle those answers are
// queued, and the second wait covers them. The other order could miss an echo still to be sent.
bool PlatMidiLoopbackDevice::WaitIdle(uint32_t ms)
{
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    const bool a = m_pDestination->WaitIdle(until);
    const bool b = m_pSource->WaitIdle(until);
    return a && b;
}

int32_t PlatMidiLoopbackDevice::GetConnectedInputCount() const
{
    return m_pSource->GetSubscriberCount();
}

uint64_t PlatMidiLoopbackDevice::GetReceivedByteCount() const
{
    // Includes packets that arrived while no receive proc was set.
    return m_pDestination->GetDeliveredBytes();
}

void PlatMidiLoopbackDevice::Detach()
{
    {
        // Lets a second call, such as the destructor's after an explicit Detach, return at once.
        // The lock is not kept for the rest, as Stop joins the delivery threads and a receive proc
        // there may be waiting for it in SetReceiveProc.
        std::lock_guard<std::mutex> lock(m_mDetach);
        if (m_bDetached)
            return;
        m_bDetached = true;
    }
    // Null once the backend is gone; clients keep the backend alive, so then there is nobody left
    // to tell.
    std::shared_ptr<PlatMidiLoopback> owner = m_pOwner.lock();
    if (owner) {
        PlatMidiLoopback::Impl& impl = owner->GetImpl();
        std::lock_guard<std::mutex> lock(impl.mMutex);
        auto mine = [this](const PlatMidiLoopback::Impl::Port& p) { return p.pDevice == this; };
        impl.aSources.erase(std::remove_if(impl.aSources.begin(), impl.aSources.end(), mine), impl.aSources.end());
        impl.aDestinations.erase(std::remove_if(impl.aDestinations.begin(), impl.aDestinations.end(), mine),
                                 impl.aDestinations.end());
    }
    // Comes after the removal, so clients can no longer find the ports, and before the notice, so
    // clients told of the change find both links already stopped.
    m_pSource->Stop();
    m_pDestination->Stop();
    if (owner)
        owner->GetImpl().NotifySetupChanged();
}

// ---- backend

PlatMidiLoopback::PlatMidiLoopback() : m_pImpl(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
PlatMidiLoopback::~PlatMidiLoopback() = default;

std::shared_ptr<PlatMidiLoopback> PlatMidiLoopback::Create()
{
    // The constructor is private, so make_shared cannot reach it. The shared_ptr must exist before
    // CreateClient or AttachDevice is called, as both draw on it.
    return std::shared_ptr<PlatMidiLoopback>(new PlatMidiLoopback());
}

std::string PlatMidiLoopback::GetStatusText() const
{
    return "MIDI system: in-process loopback";
}

std::vector<std::string> PlatMidiLoopback::ListSources()
{
    return m_pImpl->Names(m_pImpl->aSources);
}

std::vector<std::string> PlatMidiLoopback::ListDestinations()
{
    return m_pImpl->Names(m_pImpl->aDestinations);
}

std::unique_ptr<PlatMidiClient> PlatMidiLoopback::CreateClient(const std::string&)
{
    return std::make_unique<PlatMidiLoopbackClient>(shared_from_this());
}

// The caller must keep the returned pointer: the lists do not own the device, and its ports vanish
// when the last reference goes.
std::shared_ptr<PlatMidiLoopbackDevice> PlatMidiLoopback::AttachDevice(const std::string& client,
                                                                       const std::string& sourcePort,
                                                                       const std::string& destinationPort)
{
    std::shared_ptr<PlatMidiLoopbackDevice> device(
        new PlatMidiLoopbackDevice(weak_from_this(), client, sourcePort, destinationPort));
    {
        std::lock_guard<std::mutex> lock(m_pImpl->mMutex);
        m_pImpl->aSources.push_back({device->GetSourceName(), device->m_pSource, device.get()});
        m_pImpl->aDestinations.push_back({device->GetDestinationName(), device->m_pDestination, device.get()});
    }
    m_pImpl->NotifySetupChanged();
    return device;
}

std::shared_ptr<PlatMidiLoopbackDevice> PlatMidiLoopback::AttachEcho(const std::string& client)
{
    std::shared_ptr<PlatMidiLoopbackDevice> device = AttachDevice(client);
    // The source link is the device's own; sending on it from the
    // destination's thread needs no lock of the device.
    std::shared_ptr<PlatMidiLoopbackLink> source = device->m_pSource;
    // Capturing the device instead would make a cycle, from device to destination link to proc and
    // back, and it would never be destroyed. The echo passes through the source's own timing, so a
    // packet limit set there splits it again.
    device->SetReceiveProc([source](const uint8_t* data, size_t size) { source->Send(data, size); });
    return device;
}
