/*
 * Queues messages from any thread and hands them to listeners on the thread that built the engine.
 * SendMessage either calls the listener directly or pushes an item and posts EventProc, which
 * checks that the engine is still listed and drains the queue through OnFlushQueue. Timers are
 * slots in three parallel arrays indexed by id minus 128, and platform ticks come back through
 * OnTimerProc. Queue items and timer slots hold bare listener pointers, so a listener's timers
 * must be destroyed and its messages cancelled before it goes away.
 */
#include "framework/dispatch/CPslMessageDispatchEngine.h"

#include <algorithm>
#include <mutex>

namespace {

// Posted events name their engine by address; one that has been destroyed
// meanwhile is no longer listed here and its events are passed over.
std::mutex& LiveLock()
{
    // A function-local static is built on first use, so an engine constructed during static
    // initialisation already finds the lock.
    static std::mutex lock;
    return lock;
}

std::vector<CPslMessageDispatchEngine*>& LiveEngines()
{
    static std::vector<CPslMessageDispatchEngine*> engines;
    return engines;
}

}  // namespace

void CPslMessageDispatchEngine::CEventQueue::Push(const tagQueueItem& item)
{
    // The guard is released only if Lock reported it taken; the other guarded methods follow the
    // same pattern.
    const bool locked = m_guard.Lock();
    m_items.push_back(item);
    if (locked)
        m_guard.Unlock();
}

int32_t CPslMessageDispatchEngine::CEventQueue::Size()
{
    const bool locked = m_guard.Lock();
    const auto n = static_cast<int32_t>(m_items.size());
    if (locked)
        m_guard.Unlock();
    return n;
}

bool CPslMessageDispatchEngine::CEventQueue::Pop(tagQueueItem* item)
{
    const bool locked = m_guard.Lock();
    const bool any = !m_items.empty();
    if (any) {
        *item = m_items.front();
        m_items.pop_front();
    }
    if (locked)
        m_guard.Unlock();
    return any;
}

void CPslMessageDispatchEngine::CEventQueue::RemoveFor(CPslMessageDispatchListener* listener,
                                                       std::vector<tagQueueItem>* removed)
{
    const bool locked = m_guard.Lock();
    // A stable partition keeps posting order on both sides: with A1 B1 A2 queued, removing A
    // leaves B1 and hands over A1, A2.
    auto keep = std::stable_partition(m_items.begin(), m_items.end(),
                                      [listener](const tagQueueItem& i) { return i.listener != listener; });
    if (removed)
        removed->insert(removed->end(), keep, m_items.end());
    m_items.erase(keep, m_items.end());
    if (locked)
        m_guard.Unlock();
}

CPslMessageDispatchEngine::CPslMessageDispatchEngine(CPslEventLoopPort* port)
    : m_port(port ? port : &CPslEventLoopPort::Platform()), m_messageThread(std::this_thread::get_id())
{
    std::lock_guard<std::mutex> lock(LiveLock());
    LiveEngines().push_back(this);
}

CPslMessageDispatchEngine::~CPslMessageDispatchEngine()
{
    // Timers go first because their ticks capture this; leaving the list then makes events still
    // in the main loop pass this engine over.
    KillAllTimers();
    {
        std::lock_guard<std::mutex> lock(LiveLock());
        auto& engines = LiveEngines();
        engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
    }
    m_magic = 0;
}

CPslMessageDispatchEngine* CPslMessageDispatchEngine::GetDefault()
{
    std::lock_guard<std::mutex> lock(LiveLock());
    return LiveEngines().empty() ? nullptr : LiveEngines().back();
}

bool CPslMessageDispatchEngine::isMessageThread() const
{
    return std::this_thread::get_id() == m_messageThread;
}

bool CPslMessageDispatchEngine::IsRegistered(int32_t id) const
{
    // The range test must come before the array access, since Slot does no checking of its own.
    return id >= kFirstTimerId && id < kFirstTimerId + kTimerCount && m_registered[Slot(id)];
}

bool CPslMessageDispatchEngine::CreateTimer(CPslMessageDispatchListener* listener, int32_t* id)
{
    // Scanning from slot 0 means a destroyed id is soon given out again, so a caller must not keep
    // using an id after DestroyTimer. When all slots are taken, *id is left untouched.
    for (int32_t slot = 0; slot < kTimerCount; ++slot) {
        if (m_registered[slot])
            continue;
        m_registered[slot] = true;
        m_timers[slot].listener = listener;
        m_timers[slot].period = 0;
        m_platformTimers[slot] = nullptr;
        if (id)
            *id = kFirstTimerId + slot;
        return true;
    }
    return false;
}

bool CPslMessageDispatchEngine::SetTimerPeriod(int32_t id, int32_t ms)
{
    if (!IsRegistered(id))
        return false;
    if (ms < 1) {
        // Only the platform timer goes; registration and listener stay, so a later positive period
        // starts the same id again.
        KillTimer(id);
        m_timers[Slot(id)].period = 0;
    } else {
        // A failed installation leaves the id without a platform timer.
        RestartTimer(id, ms);
        m_timers[Slot(id)].period = ms;
    }
    return true;
}

bool CPslMessageDispatchEngine::DestroyTimer(int32_t id)
{
    if (!IsRegistered(id))
        return false;
    KillTimer(id);
    m_registered[Slot(id)] = false;
    m_timers[Slot(id)] = tagTimerEvent{};
    return true;
}

int32_t CPslMessageDispatchEngine::GetTimerPeriod(int32_t id) const
{
    return IsRegistered(id) ? m_timers[Slot(id)].period : 0;
}

void CPslMessageDispatchEngine::RestartTimer(int32_t id, int32_t ms)
{
    if (!IsRegistered(id))
        return;
    // Removing the old platform timer first keeps at most one per id. The new tick captures the
    // id, and the listener is looked up when it fires.
    KillTimer(id);
    m_platformTimers[Slot(id)] = m_port->InstallTimer(ms, [this, id] { OnTimerProc(id); });
}

void CPslMessageDispatchEngine::KillTimer(int32_t id)
{
    if (id < kFirstTimerId || id >= kFirstTimerId + kTimerCount)
        return;
    CPslEventLoopPort::TimerRef& timer = m_platformTimers[Slot(id)];
    if (timer) {
        m_port->RemoveTimer(timer);
        timer = nullptr;
    }
}

void CPslMessageDispatchEngine::KillAllTimers()
{
    for (int32_t slot = 0; slot < kTimerCount; ++slot)
        if (m_platformTimers[slot])
            KillTimer(kFirstTimerId + slot);
}

void CPslMessageDispatchEngine::OnTimerProc(int32_t id)
{
    // A tick is dropped once its id has been destroyed or its platform timer killed.
    if (m_magic != kMagic || !IsRegistered(id) || !m_platformTimers[Slot(id)])
        return;
    if (CPslMessageDispatchListener* listener = m_timers[Slot(id)].listener)
        listener->OnPslTimer(id);
}

int32_t CPslMessageDispatchEngine::SendMessage(CPslMessageDispatchListener* listener, int32_t message, int32_t p1,
                                               int32_t p2, int32_t p3, void* ptr, bool post)
{
    if (!listener)
        return 0;
    if (!post && isMessageThread()) {
        // A direct delivery bypasses the queue, so it overtakes messages posted earlier that are
        // still waiting. The engine's guard is held throughout the listener's call.
        const bool locked = m_guard.Lock();
        listener->OnPslMessageReceived(message, p1, p2, p3, ptr);
        if (locked)
            m_guard.Unlock();
        return 0;
    }
    tagQueueItem item;
    item.listener = listener;
    item.message = message;
    item.p1 = p1;
    item.p2 = p2;
    item.p3 = p3;
    item.ptr = ptr;
    // The item must be in the queue before the event is posted, or the event could run first and
    // find nothing.
    m_queue.Push(item);
    // One event per message; each carries the engine's whole address. An
    // event that finds the queue already emptied does nothing.
    m_port->Post(&CPslMessageDispatchEngine::EventProc, this);
    return 0;
}

void CPslMessageDispatchEngine::EventProc(void* context)
{
    CPslMessageDispatchEngine* engine = nullptr;
    {
        // The context is only compared as an address until it is found in the list, so a destroyed
        // engine is not dereferenced. The lock ends before the flush because a listener may call
        // GetDefault or build an engine, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(LiveLock());
        auto& engines = LiveEngines();
        if (std::find(engines.begin(), engines.end(), context) != engines.end())
            engine = static_cast<CPslMessageDispatchEngine*>(context);
    }
    if (engine && engine->m_magic == kMagic)
        engine->OnFlushQueue();
}

void CPslMessageDispatchEngine::OnFlushQueue()
{
    const bool locked = m_guard.Lock();
    tagQueueItem item;
    // Pop copies the item out and releases the queue's guard before the delivery, so other threads
    // can push and the listener can cancel messages meanwhile. With three messages queued, the
    // first event delivers all three.
    while (m_queue.Pop(&item))
        item.listener->OnPslMessageReceived(item.message, item.p1, item.p2, item.p3, item.ptr);
    if (locked)
        m_guard.Unlock();
}

void CPslMessageDispatchEngine::CancelMessages(CPslMessageDispatchListener* listener,
                                               std::vector<tagQueueItem>* removed)
{
    // This reaches only items still queued; one already popped is with its listener. The ptr of a
    // dropped item is not freed here, so pass removed when it owns something.
    m_queue.RemoveFor(listener, removed);
}
