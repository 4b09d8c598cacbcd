// The 60 ms tick: its two timer ids, its listeners in registration order,
// listeners removed or added while it ticks, its destruction, and ticks on
// the main loop.
#include "framework/services/CMMTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "platform/qt/PlatEventLoop.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"

namespace {

// Where listeners write their names, in the order called. Null means that ticks are not recorded.
// The fixture points it at its own vector for each test and clears it before that vector is gone.
std::vector<int>* g_calls = nullptr;

// Writes its name down before it runs onTick, so the recorded order holds even when onTick changes
// the list of listeners.
class TickListener : public CMMTimerListener {
public:
    explicit TickListener(int n) : name(n) {}
    void OnMMTimer(CMMTimer* timer) override
    {
        EXPECT_NE(timer, nullptr);
        if (g_calls)
            g_calls->push_back(name);
        if (onTick)
            onTick();
    }
    void OnMMTimerIdle(CMMTimer*) override { ADD_FAILURE() << "the tick never calls the idle hook"; }
    int name;
    std::function<void()> onTick;
};

class MMTimerTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }

    // Ticks the main timer as the loop would.
    void Tick() { timer.OnPslTimer(timer.GetMainTimerId()); }

    // The order of these members matters: each takes a pointer to the one before, and destruction
    // runs backwards, so the timer can still give its ids back to a living engine.
    FakeEventLoopPort port;
    CPslMessageDispatchEngine engine{&port};
    CMMTimer timer{&engine};
    std::vector<int> calls;
};

TEST_F(MMTimerTest, LifecycleTakesTwoIdsRunsAtSixtyAndGivesThemBack)
{
    EXPECT_FALSE(timer.Start(60));  // not created
    EXPECT_FALSE(timer.Destroy());
    ASSERT_TRUE(timer.Create());
    EXPECT_FALSE(timer.Create());
    EXPECT_EQ(timer.GetMainTimerId(), 128);
    EXPECT_EQ(timer.GetIdleTimerId(), 129);
    EXPECT_TRUE(port.LiveTimers().empty());  // created stopped

    ASSERT_TRUE(timer.Start(200));  // always 60 ms
    EXPECT_EQ(engine.GetTimerPeriod(timer.GetMainTimerId()), 60);
    ASSERT_EQ(port.LiveTimers().size(), 1u);
    EXPECT_EQ(port.LiveTimers()[0]->ms, 60);
    // The idle timer owns an id but is never started: its period stays 0 while the main timer
    // runs.
    EXPECT_EQ(engine.GetTimerPeriod(timer.GetIdleTimerId()), 0);

    ASSERT_TRUE(timer.Stop());
    EXPECT_EQ(engine.GetTimerPeriod(timer.GetMainTimerId()), 0);
    EXPECT_TRUE(port.LiveTimers().empty());
    ASSERT_TRUE(timer.Start(1));  // the id stayed
    EXPECT_EQ(engine.GetTimerPeriod(timer.GetMainTimerId()), 60);

    ASSERT_TRUE(timer.Destroy());
    EXPECT_TRUE(port.LiveTimers().empty());
    EXPECT_FALSE(timer.Stop());
    int32_t id = 0;
    // The engine hands out the lowest free id, so getting 128 again shows that Destroy returned
    // it.
    ASSERT_TRUE(engine.CreateTimer(nullptr, &id));
    EXPECT_EQ(id, 128);  // both ids are free again
}

TEST_F(MMTimerTest, CreateFailsWhenTheEngineHasNoIdsAndKeepsNone)
{
    int32_t id = 0;
    // Ids 128 to 1150 are taken by this loop, which leaves just one, 1151. Create needs two: it
    // gets the first and fails on the second, and must then return the first.
    for (int i = 0; i < 1023; ++i)
        ASSERT_TRUE(engine.CreateTimer(nullptr, &id));
    EXPECT_FALSE(timer.Create());
    EXPECT_EQ(timer.GetMainTimerId(), 0);
    EXPECT_EQ(timer.GetIdleTimerId(), 0);
    EXPECT_FALSE(timer.IsCreated());
    ASSERT_TRUE(engine.CreateTimer(nullptr, &id));  // the last id was given back
    EXPECT_EQ(id, 1151);
}

TEST_F(MMTimerTest, TickCallsListenersInRegistrationOrderOnlyOnTheMainTimer)
{
    ASSERT_TRUE(timer.Create());
    TickListener a(1), b(2);
    timer.AddListener(&a);
    timer.AddListener(nullptr);  // ignored
    timer.AddListener(&b);
    timer.AddListener(&a);  // no duplicate check
    ASSERT_TRUE(timer.Start(60));
    // Goes the whole way from the port through the engine to the timer, whereas Tick calls the
    // timer directly.
    port.FireAll();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));

    calls.clear();
    timer.OnPslTimer(timer.GetIdleTimerId());
    EXPECT_TRUE(calls.empty());

    // The list was a, b, a. Without its first entry it is b, a, hence 2 before 1 below.
    timer.DeleteListener(&a);  // the first entry only
    Tick();
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

TEST_F(MMTimerTest, ListenerRemovedDuringTheTickIsNotCalled)
{
    ASSERT_TRUE(timer.Create());
    TickListener a(1), b(2), c(3), d(4);
    timer.AddListener(&a);
    timer.AddListener(&b);
    timer.AddListener(&c);
    // Runs as the first listener of the tick, while b, c and the end of the list are still ahead.
    // The removal takes effect at once and b is skipped; the addition waits, so d is not called
    // although it now stands at the end.
    a.onTick = [&] {
        timer.DeleteListener(&b);
        timer.AddListener(&d);  // joins from the next tick
    };
    Tick();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    // Otherwise the second tick would add d once more.
    a.onTick = nullptr;
    Tick();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 4}));
}

TEST_F(MMTimerTest, ListenersAddedFromAnotherThreadDuringTicksAreKept)
{
    ASSERT_TRUE(timer.Create());
    constexpr int kCount = 500;
    std::vector<std::unique_ptr<TickListener>> listeners;
    for (int i = 0; i < kCount; ++i)
        listeners.push_back(std::make_unique<TickListener>(i));
    // How many listeners a tick meets while the worker is adding is a matter of timing, so these
    // ticks are not recorded.
    g_calls = nullptr;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (auto& l : listeners)
            timer.AddListener(l.get());
        // Set after the last addition, so the loop below goes on ticking for as long as the list
        // can still grow.
        done = true;
    });
    while (!done)
        Tick();
    worker.join();
    g_calls = &calls;
    // With the worker finished, one tick calls every registered listener once. A count below 500
    // would mean that an addition was lost.
    Tick();
    EXPECT_EQ(calls.size(), size_t(kCount));
}

TEST_F(MMTimerTest, DestructorDestroysTheTimers)
{
    {
        // Takes ids 128 and 129, since the fixture's own timer is never created here. The end of
        // the block stands in for both Stop and Destroy.
        CMMTimer local(&engine);
        ASSERT_TRUE(local.Create());
        ASSERT_TRUE(local.Start(60));
        EXPECT_EQ(port.LiveTimers().size(), 1u);
    }
    EXPECT_TRUE(port.LiveTimers().empty());
    int32_t id = 0;
    ASSERT_TRUE(engine.CreateTimer(nullptr, &id));
    EXPECT_EQ(id, 128);
}

TEST(MMTimerOnMainLoop, TicksArriveWhileIdleAndStopWithStop)
{
    ASSERT_TRUE(PlatEventLoopInitialise());
    // Has to exist before the timer, which is given no engine and looks for the default one.
    CPslMessageDispatchEngine engine;
    CMMTimer timer;  // takes the default engine
    ASSERT_TRUE(timer.Create());
    int ticks = 0;
    TickListener l(1);
    l.onTick = [&] { ++ticks; };
    timer.AddListener(&l);
    ASSERT_TRUE(timer.Start(60));
    // A limit and not a wait: three ticks need about 180 ms, and without it a timer that never
    // fires would hang the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ticks < 3 && std::chrono::steady_clock::now() < end)
        PlatProcessPendingEvents(20);
    EXPECT_GE(ticks, 3);
    ASSERT_TRUE(timer.Stop());
    const int stopped = ticks;
    // Longer than three periods of 60 ms, so a timer still running would show up in the count.
    const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < later)
        PlatProcessPendingEvents(20);
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
