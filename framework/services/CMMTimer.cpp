/*
 * Shares one periodic engine timer among a list of listeners. Create takes two timer ids from the
 * dispatch engine, Start gives the main one its period, and the engine's calls to OnPslTimer are
 * then passed on to the listeners. The mutex guards the list and its serials, while the ids and
 * the created flag are used without it.
 */
#include "framework/services/CMMTimer.h"

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/hfc/HfcUtility.h"

CMMTimer::CMMTimer(CPslMessageDispatchEngine* engine)
    : m_engine(engine ? engine : CPslMessageDispatchEngine::GetDefault())
{
}

CMMTimer::~CMMTimer()
{
    Destroy();
}

bool CMMTimer::Create()
{
    if (m_created || !m_engine)
        return false;
    const bool gotMain = m_engine->CreateTimer(this, &m_mainId);
    // The second id is asked for only once the first was granted, so a failure has at most the
    // main id to hand back.
    const bool gotIdle = gotMain && m_engine->CreateTimer(this, &m_idleId);
    if (!gotMain || !gotIdle) {
        // Give back the id that was granted rather than leaking it.
        if (gotMain)
            m_engine->DestroyTimer(m_mainId);
        m_mainId = 0;
        m_idleId = 0;
        return false;
    }
    m_created = true;
    return true;
}

bool CMMTimer::Destroy()
{
    if (!m_created)
        return false;
    m_engine->SetTimerPeriod(m_mainId, 0);
    m_engine->SetTimerPeriod(m_idleId, 0);
    m_engine->DestroyTimer(m_mainId);
    m_engine->DestroyTimer(m_idleId);
    m_mainId = 0;
    m_idleId = 0;
    m_created = false;
    return true;
}

bool CMMTimer::Start(int period)
{
    (void)period;
    if (!m_created)
        return false;
    return m_engine->SetTimerPeriod(m_mainId, kTickMs);
}

bool CMMTimer::Stop()
{
    if (!m_created)
        return false;
    return m_engine->SetTimerPeriod(m_mainId, 0);
}

void CMMTimer::AddListener(CMMTimerListener* listener)
{
    if (!listener)
        return;
    if (m_engine && !m_engine->isMessageThread())
        HfcDebugStr("[CMMTimer] This is not the message thread!!");
    std::lock_guard<std::mutex> lock(m_lock);
    m_listeners.push_back({listener, m_nextSerial++});
}

// Takes away one entry, the earliest: a listener added twice is still called once a tick
// afterwards.
void CMMTimer::DeleteListener(CMMTimerListener* listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
        if (it->listener == listener) {
            m_listeners.erase(it);
            return;
        }
    }
}

bool CMMTimer::IsListed(uint64_t serial)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const tagEntry& e : m_listeners)
        if (e.serial == serial)
            return true;
    return false;
}

void CMMTimer::OnPslTimer(int32_t timerId)
{
    if (!m_created || timerId != m_mainId)
        return;
    // Listeners may add or remove themselves or others while called: walk a
    // copy, and skip those removed since the pass began.
    std::vector<tagEntry> pass;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pass = m_listeners;
    }
    // The lock is free during the calls because std::mutex is not recursive and a listener may add
    // or delete here. If listener A removes and re-adds B, B's serial goes from 2 to, say, 3; this
    // pass still holds 2 and skips B until the next tick.
    for (const tagEntry& e : pass)
        if (IsListed(e.serial))
            e.listener->OnMMTimer(this);
}
