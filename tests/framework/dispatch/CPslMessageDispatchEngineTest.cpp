// The message-dispatch engine: timer ids and ticks, direct and posted
// messages in order from any thread, sends from inside a handler, re-entered
// flushes, destroyed engines, cancelled messages, and posting that never
// waits for a delivery.
#include "framework/dispatch/CPslMessageDispatchEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/qt/PlatEventLoop.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"
#include "tests/platform/qt/PumpUntil.h"

namespace {

using plattest::PumpUntil;

// Runs the dispatch engine on two kinds of loop. The EngineTest cases give it a FakeEventLoopPort
// that the test turns by hand, so posted events and ticks happen at chosen points; the
// EngineOnMainLoopTest cases build it without a port and pump the application's loop until a
// condition holds. In both, a RecordingListener is the receiving end: it stores a message together
// with whether it came in on the main thread, then calls an optional hook through which a test
// sends, pumps or waits from inside the delivery. Tests that use workers join them, or go through
// Count(), before reading the record.
struct Received {
    int32_t message, p1, p2, p3;
    void* ptr;
    bool onMain;
};

// The lock covers the list of messages but not the ticks or the hook. Set the hook before anything
// is sent, and read the ticks on the thread that runs the loop.
class RecordingListener : public CPslMessageDispatchListener {
public:
    // The default argument is evaluated on the constructing thread, so build the listener on the
    // thread expected to deliver; otherwise onMain comes out false.
    explicit RecordingListener(std::thread::id mainThread = std::this_thread::get_id()) : m_main(mainThread) {}

    void OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr) override
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            received.push_back({message, p1, p2, p3, ptr, std::this_thread::get_id() == m_main});
        }
        // The hook runs after the lock is released. A hook that sends directly re-enters this
        // method on the same thread, and std::mutex is not recursive, so holding the lock here
        // would deadlock.
        if (onMessage)
            onMessage(message);
    }
    void OnPslTimer(int32_t id) override { ticks.push_back(id); }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return received.size();
    }

    std::vector<Received> received;
    std::vector<int32_t> ticks;
    std::function<void(int32_t)> onMessage;

private:
    std::thread::id m_main;
    std::mutex m_lock;
};

class EngineTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the port must stay declared before the engine:
    // the engine's destructor still removes its platform timers from it.
    FakeEventLoopPort port;
    CPslMessageDispatchEngine engine{&port};
    RecordingListener listener;
};

TEST_F(EngineTest, TimerIdsRunFrom128To1151LowestFreeFirst)
{
    // 1024 timers fill the range: the first gets 128 and the last 128 + 1023 = 1151.
    for (int32_t i = 0; i < 1024; ++i) {
        int32_t id = -1;
        ASSERT_TRUE(engine.CreateTimer(&listener, &id));
        ASSERT_EQ(id, 128 + i);
    }
    int32_t id = -1;
    // With no id free the call fails and leaves the output variable as it was, here -1.
    EXPECT_FALSE(engine.CreateTimer(&listener, &id));
    EXPECT_EQ(id, -1);

    ASSERT_TRUE(engine.DestroyTimer(130));
    ASSERT_TRUE(engine.CreateTimer(&listener, &id));
    EXPECT_EQ(id, 130);

    // 900 is freed before 200, yet 200 is handed out first: the choice goes by lowest number, not
    // by the order of release.
    ASSERT_TRUE(engine.DestroyTimer(900));
    ASSERT_TRUE(engine.DestroyTimer(200));
    ASSERT_TRUE(engine.CreateTimer(&listener, &id));
    EXPECT_EQ(id, 200);
    ASSERT_TRUE(engine.CreateTimer(&listener, &id));
    EXPECT_EQ(id, 900);
}

TEST_F(EngineTest, UnknownTimerIdsAreRefused)
{
    // 127 and 1152 lie just outside the id range, while 128 and 1151 are its ends and are refused
    // because no timer holds them yet.
    for (int32_t id : {0, 127, 128, 1151, 1152, -1}) {
        EXPECT_FALSE(engine.SetTimerPeriod(id, 60)) << id;
        EXPECT_FALSE(engine.DestroyTimer(id)) << id;
    }
    int32_t id = 0;
    ASSERT_TRUE(engine.CreateTimer(&listener, &id));
    ASSERT_TRUE(engine.DestroyTimer(id));
    EXPECT_FALSE(engine.DestroyTimer(id));
    EXPECT_FALSE(engine.SetTimerPeriod(id, 60));
}

TEST_F(EngineTest, PeriodInstallsTicksAndZeroStopsButKeepsTheId)
{
    int32_t id = 0;
    ASSERT_TRUE(engine.CreateTimer(&listener, &id));
    EXPECT_TRUE(port.LiveTimers().empty());  // registered stopped

    ASSERT_TRUE(engine.SetTimerPeriod(id, 60));
    ASSERT_EQ(port.LiveTimers().size(), 1u);
    EXPECT_EQ(port.LiveTimers()[0]->ms, 60);
    // Two firings of the same platform timer give two ticks, so a timer repeats until it is
    // stopped.
    port.FireAll();
    port.FireAll();
    EXPECT_EQ(listener.ticks, (std::vector<int32_t>{id, id}));

    // A new period replaces the platform timer.
    ASSERT_TRUE(engine.SetTimerPeriod(id, 25));
    ASSERT_EQ(port.LiveTimers().size(), 1u);
    EXPECT_EQ(port.LiveTimers()[0]->ms, 25);
    EXPECT_EQ(engine.GetTimerPeriod(id), 25);

    // A negative period counts as a stop as well, and it reads back as 0, not as -5.
    for (int32_t stop : {0, -5}) {
        ASSERT_TRUE(engine.SetTimerPeriod(id, 60));
        ASSERT_TRUE(engine.SetTimerPeriod(id, stop));
        EXPECT_TRUE(port.LiveTimers().empty());
        EXPECT_EQ(engine.GetTimerPeriod(id), 0);
    }
    listener.ticks.clear();
    port.FireAll();
    EXPECT_TRUE(listener.ticks.empty());

    // Still registered: it can run again, and its id is not handed out.
    EXPECT_TRUE(engine.SetTimerPeriod(id, 60));
    int32_t other = 0;
    ASSERT_TRUE(engine.CreateTimer(&listener, &other));
    EXPECT_NE(other, id);

    // The timer is running again at this point, with period 60, so destroying it has to take the
    // platform timer away too.
    ASSERT_TRUE(engine.DestroyTimer(id));
    EXPECT_TRUE(port.LiveTimers().empty());
}

TEST_F(EngineTest, EachTimerTicksItsOwnListener)
{
    RecordingListener second;
    int32_t a = 0, b = 0;
    ASSERT_TRUE(engine.CreateTimer(&listener, &a));
    ASSERT_TRUE(engine.CreateTimer(&second, &b));
    ASSERT_TRUE(engine.SetTimerPeriod(a, 10));
    ASSERT_TRUE(engine.SetTimerPeriod(b, 20));
    port.FireAll();
    EXPECT_EQ(listener.ticks, (std::vector<int32_t>{a}));
    EXPECT_EQ(second.ticks, (std::vector<int32_t>{b}));
}

// With failInstall set the port returns null instead of a timer. The engine keeps the period of 60
// and reports success, so a caller can't tell from the result. Destroying the id must then cope
// with having no platform timer, since the fake's RemoveTimer writes through the reference it is
// given.
TEST_F(EngineTest, FailedTimerInstallationStillReportsSuccessAndNeverTicks)
{
    int32_t id = 0;
    ASSERT_TRUE(engine.CreateTimer(&listener, &id));
    port.failInstall = true;
    EXPECT_TRUE(engine.SetTimerPeriod(id, 60));
    EXPECT_EQ(engine.GetTimerPeriod(id), 60);
    port.FireAll();
    EXPECT_TRUE(listener.ticks.empty());
    EXPECT_TRUE(engine.DestroyTimer(id));
}

TEST_F(EngineTest, DestructorRemovesPlatformTimers)
{
    // A separate engine on the fixture's port, so that it can be destroyed while the port lives on
    // to be inspected.
    auto own = std::make_unique<CPslMessageDispatchEngine>(&port);
    int32_t id = 0;
    ASSERT_TRUE(own->CreateTimer(&listener, &id));
    ASSERT_TRUE(own->SetTimerPeriod(id, 60));
    ASSERT_EQ(port.LiveTimers().size(), 1u);
    own.reset();
    EXPECT_TRUE(port.LiveTimers().empty());
}

TEST_F(EngineTest, DirectSendOnMessageThreadIsHandledBeforeReturnPostedOneLater)
{
    int dummy = 0;
    engine.SendMessage(&listener, 5, 1, 2, 3, &dummy, false);
    ASSERT_EQ(listener.received.size(), 1u);
    // Nothing was posted to the loop: the direct send called the listener inside SendMessage.
    EXPECT_EQ(port.Pending(), 0u);
    // This reference points into the vector, so it is used only before the next message, whose
    // push_back may move the elements.
    const Received& r = listener.received[0];
    EXPECT_EQ(r.message, 5);
    EXPECT_EQ(r.p1, 1);
    EXPECT_EQ(r.p2, 2);
    EXPECT_EQ(r.p3, 3);
    EXPECT_EQ(r.ptr, &dummy);

    // The extreme values show that the parameters pass through the queue unchanged.
    engine.SendMessage(&listener, 6, -1, INT32_MIN, INT32_MAX, nullptr, true);
    EXPECT_EQ(listener.received.size(), 1u);  // not yet
    EXPECT_EQ(port.Pending(), 1u);
    port.RunAll();
    ASSERT_EQ(listener.received.size(), 2u);
    EXPECT_EQ(listener.received[1].message, 6);
    EXPECT_EQ(listener.received[1].p2, INT32_MIN);
    EXPECT_EQ(listener.received[1].p3, INT32_MAX);
}

TEST_F(EngineTest, PostedEventCarriesTheWholeEngineAddress)
{
    engine.SendMessage(&listener, 1, 0, 0, 0, nullptr, true);
    // The fake records the context of a post as a plain pointer, so the comparison below covers
    // the full width of the address.
    const std::vector<void*> contexts = port.Contexts();
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(contexts[0], static_cast<void*>(&engine));
}

TEST_F(EngineTest, ThreeMessagesFromAWorkerArriveInOrderInOneFlush)
{
    std::thread worker([&] {
        EXPECT_FALSE(engine.isMessageThread());
        for (int32_t m = 1; m <= 3; ++m)
            engine.SendMessage(&listener, m, m * 10, 0, 0, nullptr, false);  // off-thread: queued anyway
    });
    // Joining first makes it certain that the three sends are finished, and lets the test read the
    // record without the lock.
    worker.join();
    EXPECT_TRUE(listener.received.empty());
    ASSERT_EQ(port.Pending(), 3u);  // one event per message

    ASSERT_TRUE(port.RunOne());  // the first event delivers all three
    ASSERT_EQ(listener.received.size(), 3u);
    for (int32_t m = 1; m <= 3; ++m) {
        EXPECT_EQ(listener.received[m - 1].message, m);
        EXPECT_EQ(listener.received[m - 1].p1, m * 10);
        EXPECT_TRUE(listener.received[m - 1].onMain);
    }
    // Two events are left over from the three posts. They still run and are counted, but a flush
    // that finds an empty queue has to do nothing.
    EXPECT_EQ(port.RunAll(), 2);  // the later events find the queue empty
    EXPECT_EQ(listener.received.size(), 3u);
}

TEST_F(EngineTest, ListenerMaySendFromInsideItsHandler)
{
    std::vector<int32_t> order;
    listener.onMessage = [&](int32_t m) {
        order.push_back(m);
        if (m == 1) {
            engine.SendMessage(&listener, 2, 0, 0, 0, nullptr, true);   // after this handler, same flush
            engine.SendMessage(&listener, 3, 0, 0, 0, nullptr, false);  // at once, nested
            order.push_back(-1);
        }
    };
    engine.SendMessage(&listener, 1, 0, 0, 0, nullptr, true);
    ASSERT_TRUE(port.RunOne());
    // Message 1 is noted, 2 is queued, 3 is delivered inside its own SendMessage call, -1 marks
    // the end of the first handler, and then the flush goes on to 2. As RunOne ran a single event,
    // 2 must have come from the same flush.
    EXPECT_EQ(order, (std::vector<int32_t>{1, 3, -1, 2}));
}

TEST_F(EngineTest, FlushMayBeReenteredFromANestedLoop)
{
    std::vector<int32_t> order;
    listener.onMessage = [&](int32_t m) {
        order.push_back(m);
        if (m == 1) {
            // The outer flush is still in the middle of message 1. The nested events deliver 2 and
            // 3, and the outer flush then finds nothing left, hence 1, 2, 3, -1. This needs
            // message 1 to be off the queue before its handler runs, or the nested flush would
            // deliver it again.
            port.RunAll();  // a modal loop inside the handler
            order.push_back(-1);
        }
    };
    for (int32_t m = 1; m <= 3; ++m)
        engine.SendMessage(&listener, m, 0, 0, 0, nullptr, true);
    ASSERT_TRUE(port.RunOne());
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, -1}));
    EXPECT_EQ(engine.QueuedCount(), 0);
}

TEST_F(EngineTest, EventsForADestroyedEngineArePassedOver)
{
    auto own = std::make_unique<CPslMessageDispatchEngine>(&port);
    own->SendMessage(&listener, 1, 0, 0, 0, nullptr, true);
    own.reset();
    // The event outlives the engine, and its context is the old address. The count of 1 shows that
    // the posted call did run, so it has to find out that the engine is gone before using that
    // address.
    EXPECT_EQ(port.RunAll(), 1);
    EXPECT_TRUE(listener.received.empty());
}

TEST_F(EngineTest, CancelledMessagesAreHandedBackAndNotDelivered)
{
    RecordingListener other;
    int a = 0, b = 0;
    engine.SendMessage(&listener, 1, 0, 0, 0, &a, true);
    engine.SendMessage(&other, 2, 0, 0, 0, nullptr, true);
    engine.SendMessage(&listener, 3, 0, 0, 0, &b, true);
    std::vector<CPslMessageDispatchEngine::tagQueueItem> removed;
    // Removal goes by listener: messages 1 and 3 come back in the order they were queued, with the
    // ptr values they carried, and message 2 for the other listener stays in the queue.
    engine.CancelMessages(&listener, &removed);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].ptr, &a);
    EXPECT_EQ(removed[1].ptr, &b);
    port.RunAll();
    EXPECT_TRUE(listener.received.empty());
    ASSERT_EQ(other.received.size(), 1u);
}

// If the engine held its queue lock while calling the listener, the worker's send would block on
// it while the handler waits for the worker. The wait is limited to ten seconds, so such a
// deadlock ends as a failed expectation and not as a test that hangs.
TEST_F(EngineTest, PostingThreadNeverWaitsForADeliveryInProgress)
{
    std::mutex m;
    std::condition_variable cv;
    bool workerReturned = false;
    bool sawWorkerReturnInsideDelivery = false;
    std::thread worker;
    listener.onMessage = [&](int32_t msg) {
        // Message 2 must not start a second worker: assigning to a std::thread that is still
        // joinable calls std::terminate.
        if (msg != 1)
            return;
        // Still inside this delivery: a worker posts and must get through.
        worker = std::thread([&] {
            engine.SendMessage(&listener, 2, 0, 0, 0, nullptr, false);
            // The flag changes under the mutex the waiter uses, so the wake-up can't fall between
            // its check of the flag and its sleep.
            std::lock_guard<std::mutex> lock(m);
            workerReturned = true;
            cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(m);
        // The wait gives up m while it sleeps, which lets the worker set the flag. If the worker
        // was quicker, the condition already holds and the wait returns at once.
        sawWorkerReturnInsideDelivery = cv.wait_for(lock, std::chrono::seconds(10), [&] { return workerReturned; });
    };
    engine.SendMessage(&listener, 1, 0, 0, 0, nullptr, true);
    // One event is enough: the worker queued message 2 before the first handler returned, so the
    // running flush picks it up. The worker's own event is left in the port.
    port.RunOne();
    worker.join();
    EXPECT_TRUE(sawWorkerReturnInsideDelivery);
    ASSERT_EQ(listener.Count(), 2u);  // the worker's message came in the same flush
    EXPECT_EQ(listener.received[1].message, 2);
}

TEST_F(EngineTest, NullListenerIsIgnored)
{
    engine.SendMessage(nullptr, 1, 0, 0, 0, nullptr, true);
    // The direct form is checked as well, because it would otherwise call through the null
    // pointer.
    engine.SendMessage(nullptr, 1, 0, 0, 0, nullptr, false);
    EXPECT_EQ(port.Pending(), 0u);
    EXPECT_EQ(engine.QueuedCount(), 0);
}

TEST_F(EngineTest, PostsFromManyThreadsWhileFlushingKeepEachThreadsOrder)
{
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<int32_t>> seen(kThreads);
    listener.onMessage = nullptr;
    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kThreads; ++w)
        workers.emplace_back([&, w] {
            // The message number is the worker's index and p1 its running count, so the order
            // within a thread can be rebuilt from the record afterwards.
            for (int32_t i = 0; i < kEach; ++i)
                engine.SendMessage(&listener, w, i, 0, 0, nullptr, true);
            ++done;
        });
    // A worker raises done after its last send, so once done reaches 4 no more events can appear,
    // and the test of Pending then covers what is left. RunOne returns at once when nothing waits,
    // so the loop spins while the workers are still busy.
    while (done < kThreads || port.Pending())
        port.RunOne();
    for (auto& t : workers)
        t.join();
    port.RunAll();
    ASSERT_EQ(listener.received.size(), size_t(kThreads * kEach));
    for (const Received& r : listener.received) {
        EXPECT_TRUE(r.onMain);
        seen[r.message].push_back(r.p1);
    }
    // Messages of different threads may interleave in any way; what must hold is that each
    // thread's 2000 arrive complete and as 0, 1, 2 and so on.
    for (int w = 0; w < kThreads; ++w) {
        ASSERT_EQ(seen[w].size(), size_t(kEach));
        for (int32_t i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[w][i], i);
    }
}

// The same engine on the application's own main loop.
class EngineOnMainLoopTest : public ::testing::Test {
protected:
    // The engines of these tests take no port, so the application's loop has to exist before the
    // first of them is built. It is set up once for the whole suite.
    static void SetUpTestSuite() { ASSERT_TRUE(PlatEventLoopInitialise()); }
};

TEST_F(EngineOnMainLoopTest, WorkerMessagesArriveOnMainThreadInOrder)
{
    CPslMessageDispatchEngine engine;
    RecordingListener listener;
    std::thread worker([&] {
        for (int32_t m = 1; m <= 3; ++m)
            engine.SendMessage(&listener, m, 0, 0, 0, nullptr, false);
    });
    // The worker has finished before the loop is pumped, so its three messages must wait in the
    // queue without being lost.
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return listener.Count() == 3; }));
    for (int32_t m = 1; m <= 3; ++m) {
        EXPECT_EQ(listener.received[m - 1].message, m);
        EXPECT_TRUE(listener.received[m - 1].onMain);
    }
}

TEST_F(EngineOnMainLoopTest, PostedMessageWaitsForTheSendersHandlerToReturn)
{
    CPslMessageDispatchEngine engine;
    RecordingListener listener;
    bool senderReturned = false;
    bool seenAfterReturn = false;
    listener.onMessage = [&](int32_t m) {
        if (m == 1) {
            engine.SendMessage(&listener, 2, 0, 0, 0, nullptr, true);
            // This is set after SendMessage has returned. Had message 2 been delivered inside that
            // call, its handler would have seen false.
            senderReturned = true;
        } else {
            seenAfterReturn = senderReturned;
        }
    };
    engine.SendMessage(&listener, 1, 0, 0, 0, nullptr, true);
    ASSERT_TRUE(PumpUntil([&] { return listener.Count() == 2; }));
    EXPECT_TRUE(seenAfterReturn);
}

TEST_F(EngineOnMainLoopTest, TimerTicksOnTheLoopAndStopsAtPeriodZero)
{
    CPslMessageDispatchEngine engine;
    RecordingListener listener;
    int32_t id = 0;
    ASSERT_TRUE(engine.CreateTimer(&listener, &id));
    ASSERT_TRUE(engine.SetTimerPeriod(id, 5));
    ASSERT_TRUE(PumpUntil([&] { return listener.ticks.size() >= 3; }));
    for (int32_t t : listener.ticks)
        EXPECT_EQ(t, id);
    ASSERT_TRUE(engine.SetTimerPeriod(id, 0));
    // The count is taken after the stop, so ticks that came in before it don't matter.
    const size_t stopped = listener.ticks.size();
    // The condition is never true, so the loop runs to the limit given as 40, against a period of
    // 5. A timer that was still installed would have had time to tick.
    PumpUntil([] { return false; }, 40);
    EXPECT_EQ(listener.ticks.size(), stopped);
}

}  // namespace
