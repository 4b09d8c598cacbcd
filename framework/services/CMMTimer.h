#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchListener.h"

class CMMTimer;
class CPslMessageDispatchEngine;

// Hears the 60 ms interface tick. The tick never calls OnMMTimerIdle.
class CMMTimerListener {
public:
    virtual ~CMMTimerListener() = default;
    virtual void OnMMTimer(CMMTimer* timer) { (void)timer; }
    virtual void OnMMTimerIdle(CMMTimer* timer) { (void)timer; }
};

// The interface's 60 ms tick on one of the dispatch engine's timers: calls
// OnMMTimer of every listener, in order of registration, on the main thread.
class CMMTimer : public CPslMessageDispatchListener {
public:
    static constexpr int32_t kTickMs = 60;

    // engine: null for CPslMessageDispatchEngine::GetDefault().
    explicit CMMTimer(CPslMessageDispatchEngine* engine = nullptr);
    ~CMMTimer() override;
    CMMTimer(const CMMTimer&) = delete;
    CMMTimer& operator=(const CMMTimer&) = delete;

    bool Create();
    bool Destroy();
    // Runs the tick at 60 ms whatever the period asked for.
    bool Start(int period);
    bool Stop();
    void IdleStart() {}
    void IdleStop() {}

    void AddListener(CMMTimerListener* listener);
    void DeleteListener(CMMTimerListener* listener);

    bool IsCreated() const { return m_created; }
    int32_t GetMainTimerId() const { return m_mainId; }
    int32_t GetIdleTimerId() const { return m_idleId; }

    void OnPslTimer(int32_t timerId) override;

private:
    struct tagEntry {
        CMMTimerListener* listener;
        uint64_t serial;  // tells a re-added listener from the one removed
    };
    bool IsListed(uint64_t serial);

    CPslMessageDispatchEngine* m_engine;
    std::mutex m_lock;  // AddListener may come from another thread
    std::vector<tagEntry> m_listeners;
    uint64_t m_nextSerial = 1;
    int32_t m_mainId = 0;
    int32_t m_idleId = 0;
    bool m_created = false;
};
