#include "framework/services/CWindowManager.h"

#include <unordered_map>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/hfc/HfcUtility.h"

namespace {

// Every receiver that exists, with a serial that tells it from a later one
// built at the same address.
struct LiveListeners {
    std::mutex lock;
    std::unordered_map<const CWindowManagerListener*, uint64_t> serials;
    uint64_t next = 1;
};

LiveListeners& Live()
{
    static LiveListeners* live = new LiveListeners;  // receivers may outlive static destruction
    return *live;
}

void AddLive(const CWindowManagerListener* listener)
{
    LiveListeners& live = Live();
    std::lock_guard<std::mutex> lock(live.lock);
    live.serials[listener] = live.next++;
}

uint64_t LiveSerial(const CWindowManagerListener* listener)
{
    LiveListeners& live = Live();
    std::lock_guard<std::mutex> lock(live.lock);
    auto it = live.serials.find(listener);
    return it == live.serials.end() ? 0 : it->second;
}

}  // namespace

CWindowManagerListener::CWindowManagerListener()
{
    AddLive(this);
}

CWindowManagerListener::CWindowManagerListener(const CWindowManagerListener&)
{
    AddLive(this);
}

CWindowManagerListener::~CWindowManagerListener()
{
    LiveListeners& live = Live();
    std::lock_guard<std::mutex> lock(live.lock);
    live.serials.erase(this);
}

// A window message on its way through the engine's queue.
struct CWindowManager::tagTransit {
    tagWindowMessage message;
    CWindowManagerListener* target = nullptr;
    uint64_t targetLive = 0;    // the target's existence when sent
    uint64_t targetSerial = 0;  // its registration when sent, 0 when it had none
    CWindowManagerListener* sender = nullptr;
    bool broadcast = false;
};

CWindowManager::CWindowManager(CPslMessageDispatchEngine* engine)
    : m_engine(engine ? engine : CPslMessageDispatchEngine::GetDefault())
{
}

CWindowManager::~CWindowManager()
{
    // Messages still queued for us would otherwise reach a freed object.
    if (m_engine) {
        std::vector<CPslMessageDispatchEngine::tagQueueItem> dropped;
        m_engine->CancelMessages(this, &dropped);
        for (const auto& item : dropped)
            if (item.message == kDmWindowMessage)
                delete static_cast<tagTransit*>(item.ptr);
    }
}

bool CWindowManager::OnMessageThread() const
{
    return !m_engine || m_engine->isMessageThread();
}

bool CWindowManager::Create()
{
    if (m_created)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_registry.clear();
    m_created = true;
    return true;
}

bool CWindowManager::Destroy()
{
    if (!m_created)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_registry.clear();
    m_created = false;
    return true;
}

bool CWindowManager::AddWindow(CWindowManagerListener* parent, CWindowManagerListener* window, tagWindowId id)
{
    (void)parent;
    (void)id;
    if (!window)
        return false;
    if (!OnMessageThread())
        HfcDebugStr("[CWindowManager] This is not the message thread!!");
    std::lock_guard<std::mutex> lock(m_lock);
    m_registry.push_back({window, m_nextSerial++});
    return true;
}

bool CWindowManager::DeleteWindow(CWindowManagerListener* window)
{
    if (!OnMessageThread())
        HfcDebugStr("This is not the message thread!!");
    if (!window)
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_registry.begin(); it != m_registry.end(); ++it) {
        if (it->listener == window) {
            m_registry.erase(it);
            return true;
        }
    }
    return false;
}

int32_t CWindowManager::GetWindowCount()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int32_t>(m_registry.size());
}

bool CWindowManager::SendMessage(CWindowManagerListener* target, tagWindowMessage message,
                                 CWindowManagerListener* sender)
{
    if (!target || !m_engine)
        return false;
    const uint64_t live = LiveSerial(target);
    if (!live)
        return false;  // not a receiver that exists
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // The newest registration of the target is the one that must still
        // be there when the message arrives.
        for (auto it = m_registry.rbegin(); it != m_registry.rend() && !serial; ++it)
            if (it->listener == target)
                serial = it->serial;
    }
    auto* record = new tagTransit;
    record->message = message;
    record->target = target;
    record->targetLive = live;
    record->targetSerial = serial;
    record->sender = sender;
    record->broadcast = false;
    m_engine->SendMessage(this, kDmWindowMessage, 0, 0, 0, record, true);
    return true;
}

bool CWindowManager::SendMessageToAllWindow(tagWindowMessage message, CWindowManagerListener* sender)
{
    if (!m_engine)
        return false;
    auto* record = new tagTransit;
    record->message = message;
    record->sender = sender;
    record->broadcast = true;
    m_engine->SendMessage(this, kDmWindowMessage, 0, 0, 0, record, true);
    return true;
}

bool CWindowManager::IsRegistered(CWindowManagerListener* listener, uint64_t serial)
{
    if (!LiveSerial(listener))
        return false;  // deleted without leaving the registry
    std::lock_guard<std::mutex> lock(m_lock);
    for (const tagEntry& e : m_registry)
        if (e.serial == serial && e.listener == listener)
            return true;
    return false;
}

void CWindowManager::OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr)
{
    (void)p1, (void)p2, (void)p3;
    if (message != kDmWindowMessage || !ptr)
        return;
    auto* record = static_cast<tagTransit*>(ptr);
    Deliver(*record);
    delete record;
}

void CWindowManager::Deliver(const tagTransit& record)
{
    if (!record.broadcast) {
        // A target deleted since the send, or destroyed and so unregistered,
        // is not called.
        if (LiveSerial(record.target) != record.targetLive)
            return;
        if (record.targetSerial && !IsRegistered(record.target, record.targetSerial))
            return;
        record.target->OnMessageReceived(this, record.message, record.sender);
        return;
    }
    // Receivers may register or remove themselves or others while called:
    // walk a copy, newest first, and skip those removed since the pass began.
    std::vector<tagEntry> pass;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pass.assign(m_registry.rbegin(), m_registry.rend());
    }
    for (const tagEntry& e : pass)
        if (IsRegistered(e.listener, e.serial))
            e.listener->OnMessageReceived(this, record.message, record.sender);
}
