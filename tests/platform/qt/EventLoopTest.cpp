// The event loop: initialisation, posts from several threads in order,
// nested pumps, loop and idle timers and their removal, and synthetic input
// pausing the idle timers.
#include "platform/qt/PlatEventLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/platform/qt/PumpUntil.h"

namespace {

using plattest::PumpUntil;

// Drives the event loop from the main thread. Work is posted or timers are installed, then the
// test pumps events until a condition holds, since callbacks run only while the loop is being
// pumped or run. The tests share one initialised loop, so each removes its repeating timers and
// lets its posts arrive before its locals go away. Shutdown would destroy that shared loop and is
// therefore tried in a child process.
class EventLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test")); }
};

TEST_F(EventLoopTest, InitialiseIsIdempotentAndMarksMainThread)
{
    // The fixture has already initialised the loop, so this repeated call, without arguments, must
    // simply succeed.
    EXPECT_TRUE(PlatEventLoopInitialise());
    EXPECT_TRUE(PlatEventLoopIsInitialised());
    EXPECT_TRUE(PlatIsMainThread());
    // Starts as true so that false can only come from the worker's own answer.
    bool worker = true;
    std::thread([&] { worker = PlatIsMainThread(); }).join();
    EXPECT_FALSE(worker);
}

TEST_F(EventLoopTest, PostsFromSeveralThreadsArriveOnMainThreadInPostingOrderPerThread)
{
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    // The counters are atomic because a callback run on the wrong thread, the very failure looked
    // for, would otherwise race on them.
    std::atomic<int> offMain{0};
    std::atomic<int> total{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i)
                ASSERT_TRUE(PlatPostToMainThread([&, w, i] {
                    if (!PlatIsMainThread())
                        ++offMain;
                    seen[w].push_back(i);
                    ++total;
                }));
        });
    }
    // All workers finish before the first pump, so a post must queue its work and return without
    // waiting for the main thread to run it.
    for (auto& t : workers)
        t.join();
    ASSERT_TRUE(PumpUntil([&] { return total == kThreads * kEach; }));
    EXPECT_EQ(offMain, 0);
    // Only the order within one thread is promised; posts from different threads may interleave,
    // hence one list per worker.
    for (int w = 0; w < kThreads; ++w) {
        ASSERT_EQ(seen[w].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[w][i], i);
    }
}

TEST_F(EventLoopTest, PostedContextPointerTravelsWhole)
{
    // A value with high bits set: a truncated pointer would lose them.
    static void* received = nullptr;
    void* const sent = reinterpret_cast<void*>(uintptr_t(0x7ffe12345678abcdULL));
    // The variable is static because the callback is a plain function pointer and cannot capture.
    // Clearing it keeps a repeated run of the test from seeing the old value.
    received = nullptr;
    ASSERT_TRUE(PlatPostToMainThread([](void* ctx) { received = ctx; }, sent));
    ASSERT_TRUE(PumpUntil([&] { return received != nullptr; }));
    EXPECT_EQ(received, sent);
}

TEST_F(EventLoopTest, PostedCallbackRunsLaterNotInsideThePost)
{
    int order = 0, ran = 0;
    ASSERT_TRUE(PlatPostToMainThread([&] { ran = ++order; }));
    int afterPost = ++order;
    ASSERT_TRUE(PumpUntil([&] { return ran != 0; }));
    EXPECT_EQ(afterPost, 1);
    EXPECT_EQ(ran, 2);
}

TEST_F(EventLoopTest, NestedPumpFromInsidePostedCallbackDeliversTheRest)
{
    std::vector<int> order;
    ASSERT_TRUE(PlatPostToMainThread([&] {
        order.push_back(1);
        // A long operation pumping events from inside a handler.
        PumpUntil([&] { return order.size() >= 3; }, 2000);
        // Reached only after the inner pump has delivered 2 and 3. If nested pumping held back
        // queued posts, the pump would give up and 4 would follow 1 directly.
        order.push_back(4);
    }));
    ASSERT_TRUE(PlatPostToMainThread([&] { order.push_back(2); }));
    ASSERT_TRUE(PlatPostToMainThread([&] { order.push_back(3); }));
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(EventLoopTest, LoopTimerFiresThenRepeatsAndStopsWhenRemoved)
{
    int fires = 0;
    PlatTimerRef t = PlatInstallLoopTimer(5, 5, [&] { ++fires; });
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return fires >= 3; }));
    PlatRemoveTimer(t);
    const int atRemoval = fires;
    // A condition that never holds keeps the pump going up to its limit, giving a timer that
    // survived removal many chances to fire.
    PumpUntil([] { return false; }, 60);
    EXPECT_EQ(fires, atRemoval);
}

TEST_F(EventLoopTest, OneShotLoopTimerFiresOnce)
{
    int fires = 0;
    // A repeat interval of 0 makes the timer fire once. Its reference may still be removed after
    // that.
    PlatTimerRef t = PlatInstallLoopTimer(1, 0, [&] { ++fires; });
    ASSERT_TRUE(PumpUntil([&] { return fires >= 1; }));
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(fires, 1);
    PlatRemoveTimer(t);
}

TEST_F(EventLoopTest, TimerMayRemoveItselfInsideItsCallback)
{
    int fires = 0;
    // Declared before the install call because the callback captures it by reference. The callback
    // first runs during the pump below, when the reference has been assigned.
    PlatTimerRef t = nullptr;
    t = PlatInstallLoopTimer(1, 1, [&] {
        ++fires;
        PlatRemoveTimer(t);
    });
    ASSERT_TRUE(PumpUntil([&] { return fires >= 1; }));
    PumpUntil([] { return false; }, 40);
    EXPECT_EQ(fires, 1);
    PlatRemoveTimer(t);  // already gone: ignored
}

TEST_F(EventLoopTest, TimersNeedTheMainThread)
{
    // A non-null start value proves that the worker's call returned null.
    PlatTimerRef t = reinterpret_cast<PlatTimerRef>(1);
    std::thread([&] { t = PlatInstallLoopTimer(1, 1, [] {}); }).join();
    EXPECT_EQ(t, nullptr);
}

TEST_F(EventLoopTest, IdleTimerStartsIdlesStopsOnInputAndStartsAgain)
{
    std::vector<PlatIdlePhase> phases;
    PlatTimerRef t = PlatInstallIdleTimer(20, 5, [&](PlatIdlePhase p) { phases.push_back(p); });
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return phases.size() >= 3; }));
    EXPECT_EQ(phases[0], PlatIdlePhase::Started);
    EXPECT_EQ(phases[1], PlatIdlePhase::Idling);

    // Input through the application's event delivery, seen by the filter.
    PlatSimulateKeyInput();
    // Input during idling brings one Stopped call. The next call, after a fresh idle delay, must
    // be Started again and not Idling.
    ASSERT_TRUE(PumpUntil([&] { return phases.back() == PlatIdlePhase::Stopped; }));
    const size_t stoppedAt = phases.size();
    ASSERT_TRUE(PumpUntil([&] { return phases.size() > stoppedAt; }));
    EXPECT_EQ(phases[stoppedAt], PlatIdlePhase::Started);
    PlatRemoveTimer(t);
}

TEST_F(EventLoopTest, IdleTimerWaitsWhileInputKeepsArriving)
{
    int calls = 0;
    PlatTimerRef t = PlatInstallIdleTimer(150, 10, [&](PlatIdlePhase) { ++calls; });
    // Input every few milliseconds, well inside the idle delay.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    // The input lasts 400 ms, well beyond the 150 ms delay, so the timer stays silent only if each
    // key press restarts the wait.
    while (std::chrono::steady_clock::now() < end) {
        PlatSimulateKeyInput();
        PlatProcessPendingEvents(5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
    PlatRemoveTimer(t);
}

TEST_F(EventLoopTest, QuitBeforeRunMakesRunReturnAtOnceAndQuitFromWorkerEndsRun)
{
    // A quit with no loop running is remembered with its code. The first run uses it up, otherwise
    // the second would return 7 at once instead of waiting for the worker's 3.
    PlatEventLoopQuit(7);
    EXPECT_EQ(PlatEventLoopRun(), 7);

    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PlatEventLoopQuit(3);
    });
    EXPECT_EQ(PlatEventLoopRun(), 3);
    worker.join();
}

TEST_F(EventLoopTest, NullPostsAreRefused)
{
    // The cast selects the overload that takes a function pointer and a context; the next line
    // covers the one taking a function object.
    EXPECT_FALSE(PlatPostToMainThread(PlatPostedProc(nullptr), nullptr));
    EXPECT_FALSE(PlatPostToMainThread(std::function<void()>()));
}

// Shutdown deletes the application object, so it runs in a process of its
// own: the other tests of this executable keep theirs.
bool ShutdownAndRestart()
{
    bool ran = false;
    int timerFires = 0;
    // This post and the timer below are left pending on purpose: nothing pumps before the
    // shutdown, so neither callback may ever run.
    bool ok = PlatPostToMainThread([&] { ran = true; });
    ok &= PlatInstallLoopTimer(1, 1, [&] { ++timerFires; }) != nullptr;
    PlatEventLoopShutdown();
    ok &= !PlatEventLoopIsInitialised();
    ok &= !PlatPostToMainThread([&] { ran = true; });
    ok &= PlatInstallLoopTimer(1, 1, [] {}) == nullptr;

    ok &= PlatEventLoopInitialise(0, nullptr, "tl2test");
    bool ranAfter = false;
    ok &= PlatPostToMainThread([&] { ranAfter = true; });
    for (int i = 0; i < 500 && !ranAfter; ++i)
        PlatProcessPendingEvents(10);
    // Further rounds after the new post has arrived give a leftover post or timer from before the
    // shutdown time to show itself.
    for (int i = 0; i < 5; ++i)
        PlatProcessPendingEvents(10);
    return ok && ranAfter && !ran && timerFires == 0;
}

TEST_F(EventLoopTest, ShutdownDiscardsPendingPostsRefusesNewOnesAndLoopCanStartAgain)
{
    // In this style the child process starts the test executable afresh instead of continuing from
    // a fork, so it does not inherit this process's threads and Qt state halfway through.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(ShutdownAndRestart() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
