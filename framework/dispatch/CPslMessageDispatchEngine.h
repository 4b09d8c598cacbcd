#pragma once
#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

#include "framework/dispatch/CPslEventLoopPort.h"
#include "framework/dispatch/CPslMessageDispatchListener.h"
#include "framework/hfc/CHfcGuard.h"
#include "platform/core/PlatBytes.h"

// Delivers messages and timer ticks to listeners on the message thread (the
// thread that built the engine). A message sent on that thread without post
// is delivered at once; any other is queued and delivered later from the main
// loop, in posting order.
class CPslMessageDispatchEngine {
public:
    static constexpr int32_t kFirstTimerId = 128;
    static constexpr int32_t kTimerCount = 1024;  // ids 128 to 1151
    static constexpr uint32_t kMagic = PlatFourCC("Asyn");

    struct tagQueueItem {
        CPslMessageDispatchListener* listener = nullptr;
        int32_t message = 0;
        int32_t p1 = 0;
        int32_t p2 = 0;
        int32_t p3 = 0;
        void* ptr = nullptr;
    };

    // First-in-first-out list of queued messages with its own guard, so that
    // posting threads never wait for a delivery in progress.
    class CEventQueue {
    public:
        void Push(const tagQueueItem& item);
        int32_t Size();
        bool Pop(tagQueueItem* item);
        // Takes out every item for the listener, in order, into removed.
        void RemoveFor(CPslMessageDispatchListener* listener, std::vector<tagQueueItem>* removed);

    private:
        CHfcGuard m_guard;
        std::deque<tagQueueItem> m_items;
    };

    struct tagTimerEvent {
        CPslMessageDispatchListener* listener = nullptr;
        int32_t period = 0;  // ms, 0 = stopped
    };

    // port: the main loop to post to and take timers from; null for the
    // application's own loop.
    explicit CPslMessageDispatchEngine(CPslEventLoopPort* port = nullptr);
    virtual ~CPslMessageDispatchEngine();
    CPslMessageDispatchEngine(const CPslMessageDispatchEngine&) = delete;
    CPslMessageDispatchEngine& operator=(const CPslMessageDispatchEngine&) = delete;

    // Takes the lowest free id (128 to 1151) for the listener, stopped.
    // False when every id is in use.
    virtual bool CreateTimer(CPslMessageDispatchListener* listener, int32_t* id);
    // Below 1 stops the timer (the id stays); otherwise (re)starts it with
    // the period. False for an id that is not registered.
    virtual bool SetTimerPeriod(int32_t id, int32_t ms);
    // Stops and forgets the id. False for an id that is not registered.
    virtual bool DestroyTimer(int32_t id);
    // Any thread. The result carries no meaning.
    virtual int32_t SendMessage(CPslMessageDispatchListener* listener, int32_t message, int32_t p1, int32_t p2,
                                int32_t p3, void* ptr, bool post);

    bool isMessageThread() const;

    void RestartTimer(int32_t id, int32_t ms);
    void KillTimer(int32_t id);
    void KillAllTimers();

    // Delivers every queued message, including those queued meanwhile.
    // Re-entrant: a nested main loop inside a delivery may flush again.
    void OnFlushQueue();

    // Drops the queued messages for a listener that is going away; the
    // dropped items go to removed (when given) so their owner can free them.
    void CancelMessages(CPslMessageDispatchListener* listener, std::vector<tagQueueItem>* removed = nullptr);

    int32_t QueuedCount() { return m_queue.Size(); }
    int32_t GetTimerPeriod(int32_t id) const;

    // The engine built last that still lives (the application's one), or null.
    static CPslMessageDispatchEngine* GetDefault();

private:
    static void EventProc(void* context);
    void OnTimerProc(int32_t id);
    bool IsRegistered(int32_t id) const;
    int32_t Slot(int32_t id) const { return id - kFirstTimerId; }

    uint32_t m_magic = kMagic;
    CPslEventLoopPort* m_port;
    CEventQueue m_queue;
    tagTimerEvent m_timers[kTimerCount];
    bool m_registered[kTimerCount] = {};
    CPslEventLoopPort::TimerRef m_platformTimers[kTimerCount] = {};
    std::thread::id m_messageThread;
    CHfcGuard m_guard;
};
