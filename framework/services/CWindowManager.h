#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchListener.h"
#include "framework/services/tagWindowMessage.h"

class CPslMessageDispatchEngine;
class CWindowManager;

// A receiver of window messages (windows, pages and a few services).
// Not deleted through this interface, hence no virtual destructor. Each one
// is known to the registry while it exists, so that a message still queued
// for a receiver that has gone is dropped instead of reaching freed memory.
class CWindowManagerListener {
public:
    CWindowManagerListener();
    CWindowManagerListener(const CWindowManagerListener&);
    CWindowManagerListener& operator=(const CWindowManagerListener&) { return *this; }

    virtual void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender)
    {
        (void)manager, (void)message, (void)sender;
    }

protected:
    ~CWindowManagerListener();
};

// The registry of window-message receivers. Every window message is posted
// through the dispatch engine, so it is handled later on the main thread,
// never inside the call that sent it.
class CWindowManager : public CPslMessageDispatchListener {
public:
    // engine: null for CPslMessageDispatchEngine::GetDefault().
    explicit CWindowManager(CPslMessageDispatchEngine* engine = nullptr);
    ~CWindowManager() override;
    CWindowManager(const CWindowManager&) = delete;
    CWindowManager& operator=(const CWindowManager&) = delete;

    bool Create();
    bool Destroy();
    bool IsCreated() const { return m_created; }

    // Registers a receiver (parent and id are not kept; no duplicate check).
    bool AddWindow(CWindowManagerListener* parent, CWindowManagerListener* window, tagWindowId id);
    // Removes the first registration of the receiver.
    bool DeleteWindow(CWindowManagerListener* window);

    // To one receiver; false for a null target. The message is dropped when
    // the target no longer exists at delivery, or was registered when sent
    // and has left the registry since (its window was destroyed).
    bool SendMessage(CWindowManagerListener* target, tagWindowMessage message, CWindowManagerListener* sender);
    // To every registered receiver, the sender included, newest first.
    bool SendMessageToAllWindow(tagWindowMessage message, CWindowManagerListener* sender);

    // Window numbers for library and tool windows, counting from 0.
    int32_t GetNextWindowNumber() const { return m_nextWindowNumber; }
    int32_t TakeNextWindowNumber() { return m_nextWindowNumber++; }

    int32_t GetWindowCount();

    void OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr) override;

private:
    struct tagEntry {
        CWindowManagerListener* listener;
        uint64_t serial;  // tells a new registration at a reused address from the old one
    };
    struct tagTransit;

    void Deliver(const tagTransit& record);
    bool IsRegistered(CWindowManagerListener* listener, uint64_t serial);
    bool OnMessageThread() const;

    CPslMessageDispatchEngine* m_engine;
    std::mutex m_lock;  // registrations may come from other threads
    std::vector<tagEntry> m_registry;
    uint64_t m_nextSerial = 1;
    std::atomic<int32_t> m_nextWindowNumber{0};
    bool m_created = false;
};
