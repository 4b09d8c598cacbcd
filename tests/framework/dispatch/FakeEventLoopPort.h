// A main loop the tests turn by hand: posted calls wait until RunOne/RunAll,
// timers tick only when a test fires them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/dispatch/CPslEventLoopPort.h"

// Stands in for the platform's loop by storing what the engine asks for until a test runs it.
// Posted calls go through a locked queue, so workers may post while the test thread takes them
// out; the timers have no lock and belong to one thread. Removing a timer just marks it dead, and
// its object stays until the port is destroyed, so references held by the engine or a test remain
// valid.
class FakeEventLoopPort : public CPslEventLoopPort {
public:
    struct Timer {
        int32_t ms = 0;
        std::function<void()> tick;
        bool live = true;
    };

    bool Post(PostedProc proc, void* context) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posts.push_back({proc, context});
        m_contexts.push_back(context);
        return true;
    }

    TimerRef InstallTimer(int32_t ms, std::function<void()> tick) override
    {
        if (failInstall)
            return nullptr;
        auto t = std::make_unique<Timer>();
        t->ms = ms;
        t->tick = std::move(tick);
        m_timers.push_back(std::move(t));
        return m_timers.back().get();
    }

    void RemoveTimer(TimerRef timer) override { static_cast<Timer*>(timer)->live = false; }

    // Runs the oldest posted call; false when none is waiting.
    bool RunOne()
    {
        Posted p;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_posts.empty())
                return false;
            p = m_posts.front();
            m_posts.pop_front();
        }
        // The call is already off the queue and the lock is released, so it may post again or turn
        // the loop itself through a nested RunOne.
        p.proc(p.context);
        return true;
    }

    // Also runs calls that are posted while it drains, and counts them.
    int RunAll()
    {
        int n = 0;
        while (RunOne())
            ++n;
        return n;
    }

    size_t Pending()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_posts.size();
    }

    std::vector<void*> Contexts()
    {
        // Contexts stay listed after their calls have run.
        std::lock_guard<std::mutex> lock(m_lock);
        return m_contexts;
    }

    std::vector<Timer*> LiveTimers()
    {
        std::vector<Timer*> live;
        for (auto& t : m_timers)
            if (t->live)
                live.push_back(t.get());
        return live;
    }

    // Ticks every live timer once, as the loop would.
    void FireAll()
    {
        // The list is a snapshot. A timer removed by an earlier tick is skipped by the second
        // check, and one installed by a tick waits for the next FireAll.
        for (Timer* t : LiveTimers())
            if (t->live)
                t->tick();
    }

    bool failInstall = false;

private:
    struct Posted {
        PostedProc proc = nullptr;
        void* context = nullptr;
    };
    std::mutex m_lock;
    std::deque<Posted> m_posts;
    std::vector<void*> m_contexts;
    std::vector<std::unique_ptr<Timer>> m_timers;
};
