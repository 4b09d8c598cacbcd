// The window registry and window messages: the records' layout, creation,
// registration, broadcasts newest first after the send returns, order,
// targeted messages, and receivers removed during a delivery.
#include "framework/services/CWindowManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"

namespace {

// Drives CWindowManager through a CPslMessageDispatchEngine on a fake event loop: a send only
// queues, and nothing arrives until the test runs the port. Each TestWindow that is called appends
// a Delivery to the vector g_log points to and then runs its optional hook, which is how tests act
// in the middle of a delivery. The fixture points g_log at its own log in SetUp and clears it in
// TearDown. Where several windows take part, their numbers rise in the order of registration, so
// 3, 2, 1 reads as newest first.
struct Delivery {
    int name;
    tagWindowMessage message;
    CWindowManagerListener* sender;
};

// Not owned; while it is null, deliveries still happen but are not recorded.
std::vector<Delivery>* g_log = nullptr;

class TestWindow final : public CWindowManagerListener {
public:
    explicit TestWindow(int n) : name(n) {}
    ~TestWindow() = default;
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override
    {
        EXPECT_NE(manager, nullptr);
        // Recorded before the hook runs, so the log keeps the order of arrival whatever the hook
        // sends, removes or frees.
        if (g_log)
            g_log->push_back({name, message, sender});
        if (onMessage)
            onMessage(message);
    }
    int name;
    // May be empty. It runs inside the manager's delivery, so registry changes made here hit a
    // broadcast that is still under way.
    std::function<void(tagWindowMessage)> onMessage;
};

tagWindowMessage Msg(int32_t id, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0)
{
    tagWindowMessage m;
    m.id = id;
    m.p1 = p1;
    m.p2 = p2;
    m.p3 = p3;
    m.p4 = p4;
    return m;
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log = &log;
        // Every test of this fixture starts with a created registry; a failure here skips the test
        // body.
        ASSERT_TRUE(manager.Create());
    }
    void TearDown() override { g_log = nullptr; }

    // The receivers' numbers in order of delivery, accumulated over the whole test, since the log
    // is not cleared between broadcasts.
    std::vector<int> Names() const
    {
        std::vector<int> n;
        for (const Delivery& d : log)
            n.push_back(d.name);
        return n;
    }

    // The order of these members matters: the engine holds a pointer to the port and the manager
    // one to the engine, and destruction in reverse order takes the manager away first.
    FakeEventLoopPort port;
    CPslMessageDispatchEngine engine{&port};
    CWindowManager manager{&engine};
    std::vector<Delivery> log;
    tagWindowId id;
};

TEST(WindowRecords, LayoutAndDefaults)
{
    tagWindowId id;
    // -1 marks an unset number, since 0 is the first window number handed out.
    EXPECT_EQ(id.windowNumber, -1);
    EXPECT_EQ(id.bank, -1);
    EXPECT_EQ(id.program, -1);
    EXPECT_EQ(id.timbre, -1);
    EXPECT_EQ(id.kind, 0);
    EXPECT_EQ(id.subId, 0);
    SetWindowId(&id, 2, 1, 130, 0, kWindowKindTimbreEq, kWindowSubMainPage);
    EXPECT_EQ(id.windowNumber, 2);
    EXPECT_EQ(id.bank, 1);
    EXPECT_EQ(id.program, 130);
    EXPECT_EQ(id.timbre, 0);
    // Written as plain numbers so that a changed value of the kind or sub-page constant is noticed
    // here.
    EXPECT_EQ(id.kind, 9);
    EXPECT_EQ(id.subId, 1);
    SetWindowId(nullptr, 0, 0, 0, 0, 0, 0);  // ignored
}

TEST_F(WindowManagerTest, CreateAndDestroyAreOneShot)
{
    // SetUp has already created the registry, so this is the second call. Destroy likewise works
    // once, after which Create is accepted again.
    EXPECT_FALSE(manager.Create());
    EXPECT_TRUE(manager.Destroy());
    EXPECT_FALSE(manager.Destroy());
    EXPECT_TRUE(manager.Create());
}

TEST_F(WindowManagerTest, RegistrationRefusesNullAndAbsent)
{
    TestWindow a(1);
    EXPECT_FALSE(manager.AddWindow(nullptr, nullptr, id));
    EXPECT_FALSE(manager.DeleteWindow(nullptr));
    EXPECT_FALSE(manager.DeleteWindow(&a));
    EXPECT_TRUE(manager.AddWindow(nullptr, &a, id));
    // The first argument may be null or even the window itself. Adding the same window twice makes
    // two records, and each DeleteWindow removes one, so the third removal below fails.
    EXPECT_TRUE(manager.AddWindow(&a, &a, id));  // no duplicate check
    EXPECT_EQ(manager.GetWindowCount(), 2);
    EXPECT_TRUE(manager.DeleteWindow(&a));
    EXPECT_TRUE(manager.DeleteWindow(&a));
    EXPECT_FALSE(manager.DeleteWindow(&a));
}

TEST_F(WindowManagerTest, BroadcastReachesNewestFirstSenderIncludedAfterTheSendReturns)
{
    TestWindow a(1), b(2), c(3);
    for (TestWindow* w : {&a, &b, &c})
        ASSERT_TRUE(manager.AddWindow(nullptr, w, id));
    ASSERT_TRUE(manager.SendMessageToAllWindow(Msg(7, 12, -1, 0, -1), &a));
    EXPECT_TRUE(log.empty());  // never inside the sending call
    port.RunAll();
    EXPECT_EQ(Names(), (std::vector<int>{3, 2, 1}));
    // All three receivers get the same values and the original sender, including the sender's own
    // copy.
    for (const Delivery& d : log) {
        EXPECT_EQ(d.sender, &a);
        EXPECT_EQ(d.message.id, 7);
        EXPECT_EQ(d.message.p1, 12);
        EXPECT_EQ(d.message.p2, -1);
        EXPECT_EQ(d.message.p3, 0);
        EXPECT_EQ(d.message.p4, -1);
    }
}

TEST_F(WindowManagerTest, MessagesKeepTheirOrderAndOneSentDuringDeliveryFollowsInTheSameFlush)
{
    TestWindow a(1);
    ASSERT_TRUE(manager.AddWindow(nullptr, &a, id));
    a.onMessage = [&](tagWindowMessage m) {
        // Without this test message 3 would send another 3 on arrival and the flush would not end.
        if (m.id == 1)
            manager.SendMessage(&a, Msg(3), &a);
    };
    ASSERT_TRUE(manager.SendMessage(&a, Msg(1), nullptr));
    ASSERT_TRUE(manager.SendMessage(&a, Msg(2), nullptr));
    // Message 3 is sent while 1 is being delivered and queues behind 2, yet the flush already
    // running still picks it up.
    ASSERT_TRUE(port.RunOne());  // one flush delivers all three
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].message.id, 1);
    EXPECT_EQ(log[1].message.id, 2);
    EXPECT_EQ(log[2].message.id, 3);
}

TEST_F(WindowManagerTest, TargetedMessageReachesOnlyItsTarget)
{
    TestWindow a(1), b(2);
    ASSERT_TRUE(manager.AddWindow(nullptr, &a, id));
    ASSERT_TRUE(manager.AddWindow(nullptr, &b, id));
    // The sender is registered too, but unlike with a broadcast it gets no copy.
    ASSERT_TRUE(manager.SendMessage(&a, Msg(19, 0, 1, 5, 6), &b));
    port.RunAll();
    ASSERT_EQ(Names(), (std::vector<int>{1}));
    EXPECT_EQ(log[0].sender, &b);
    EXPECT_EQ(log[0].message.p4, 6);
}

TEST_F(WindowManagerTest, NullTargetIsRefusedAndNothingIsPosted)
{
    EXPECT_FALSE(manager.SendMessage(nullptr, Msg(7), nullptr));
    // The refusal comes before anything reaches the loop, so not even an empty flush is waiting.
    EXPECT_EQ(port.Pending(), 0u);
}

TEST_F(WindowManagerTest, ReceiverRemovedDuringBroadcastIsNotCalled)
{
    // C, the newest, is called first and closes B.
    TestWindow a(1), b(2), c(3);
    for (TestWindow* w : {&a, &b, &c})
        ASSERT_TRUE(manager.AddWindow(nullptr, w, id));
    // B's record disappears while the walk stands at C. B must be left out, and A, further on,
    // must still be reached.
    c.onMessage = [&](tagWindowMessage) { manager.DeleteWindow(&b); };
    manager.SendMessageToAllWindow(Msg(2), &c);
    port.RunAll();
    EXPECT_EQ(Names(), (std::vector<int>{3, 1}));
}

TEST_F(WindowManagerTest, ReceiverDeletedDuringBroadcastIsNotCalled)
{
    TestWindow a(1), c(3);
    // Held by pointer so that the hook can free it in mid-broadcast. The registry then still has a
    // record of it, and the walk must notice that the window is gone without calling it.
    auto b = std::make_unique<TestWindow>(2);
    for (TestWindow* w : {&a, b.get(), &c})
        ASSERT_TRUE(manager.AddWindow(nullptr, w, id));
    // Deleted without leaving the registry first.
    c.onMessage = [&](tagWindowMessage) { b.reset(); };
    manager.SendMessageToAllWindow(Msg(2), nullptr);
    port.RunAll();
    EXPECT_EQ(Names(), (std::vector<int>{3, 1}));
}

TEST_F(WindowManagerTest, ReceiverRegisteredDuringBroadcastWaitsForTheNextOne)
{
    TestWindow a(1), d(4);
    ASSERT_TRUE(manager.AddWindow(nullptr, &a, id));
    a.onMessage = [&](tagWindowMessage m) {
        // Only the first message registers D, so the second broadcast finds it exactly once.
        if (m.id == 1)
            manager.AddWindow(nullptr, &d, id);
    };
    manager.SendMessageToAllWindow(Msg(1), nullptr);
    port.RunAll();
    // D is now the newest window but was not there when this broadcast began, so only A is called.
    EXPECT_EQ(Names(), (std::vector<int>{1}));
    manager.SendMessageToAllWindow(Msg(2), nullptr);
    port.RunAll();
    // The leading 1 is left from the first broadcast; the second adds 4 and then 1, newest first.
    EXPECT_EQ(Names(), (std::vector<int>{1, 4, 1}));
}

TEST_F(WindowManagerTest, QueuedMessageForADestroyedWindowIsDropped)
{
    auto closing = std::make_unique<TestWindow>(1);
    ASSERT_TRUE(manager.AddWindow(nullptr, closing.get(), id));
    // The target is valid at the moment of sending, so the send succeeds; whether it still exists
    // is decided at delivery.
    ASSERT_TRUE(manager.SendMessage(closing.get(), Msg(7), nullptr));
    // The window closes (and is freed) before the loop delivers.
    manager.DeleteWindow(closing.get());
    closing.reset();
    port.RunAll();
    EXPECT_TRUE(log.empty());

    // Freed while still registered: dropped just the same.
    auto leaked = std::make_unique<TestWindow>(2);
    ASSERT_TRUE(manager.AddWindow(nullptr, leaked.get(), id));
    ASSERT_TRUE(manager.SendMessage(leaked.get(), Msg(7), nullptr));
    leaked.reset();
    port.RunAll();
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowManagerTest, QueuedMessageForAnUnregisteredWindowIsDroppedButUnregisteredTargetsStillWork)
{
    // Neither window is registered when the loop runs, but only one message is dropped. Absence
    // from the registry at delivery is therefore not enough to drop one: it matters that the
    // target was registered when the message was sent.
    TestWindow closed(1), helper(2);
    ASSERT_TRUE(manager.AddWindow(nullptr, &closed, id));
    ASSERT_TRUE(manager.SendMessage(&closed, Msg(7), nullptr));
    manager.DeleteWindow(&closed);  // the window was destroyed; its object lingers
    // A receiver that never registered (a layer messaging itself) is reached.
    ASSERT_TRUE(manager.SendMessage(&helper, Msg(24, 3, -1), &helper));
    port.RunAll();
    ASSERT_EQ(Names(), (std::vector<int>{2}));
    EXPECT_EQ(log[0].message.p1, 3);
}

TEST_F(WindowManagerTest, DestroyedRegistryDeliversNoBroadcast)
{
    TestWindow a(1);
    ASSERT_TRUE(manager.AddWindow(nullptr, &a, id));
    manager.SendMessageToAllWindow(Msg(15), nullptr);
    // The broadcast is already queued when the registry goes; the manager object lives on, but
    // there is no one left to deliver to.
    ASSERT_TRUE(manager.Destroy());
    port.RunAll();
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowManagerTest, DeletedManagerLeavesNothingQueuedForItself)
{
    TestWindow a(1);
    // A manager of its own, on the shared engine, so that it can be deleted while the fixture
    // stays whole.
    auto own = std::make_unique<CWindowManager>(&engine);
    ASSERT_TRUE(own->Create());
    ASSERT_TRUE(own->AddWindow(nullptr, &a, id));
    own->SendMessageToAllWindow(Msg(7), nullptr);
    own->SendMessage(&a, Msg(2), nullptr);
    // Both messages are withdrawn here, even the one aimed at window A, which is still alive.
    own.reset();
    port.RunAll();  // would reach the freed manager
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.QueuedCount(), 0);
}

TEST_F(WindowManagerTest, MessagesFromAWorkerThreadArriveOnTheMainThreadInOrder)
{
    TestWindow a(1);
    ASSERT_TRUE(manager.AddWindow(nullptr, &a, id));
    const std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    // Once false it stays false, so a single delivery on the wrong thread is enough to fail.
    a.onMessage = [&](tagWindowMessage) { allOnMain &= std::this_thread::get_id() == mainThread; };
    std::thread worker([&] {
        for (int32_t i = 0; i < 3; ++i)
            manager.SendMessageToAllWindow(Msg(7, i), nullptr);
    });
    // Joined before the loop runs, so all three messages are queued by then and the empty log
    // shows that the worker delivered none itself.
    worker.join();
    EXPECT_TRUE(log.empty());
    port.RunAll();
    ASSERT_EQ(log.size(), 3u);
    // p1 carries the number of the send, so arrival in order reads 0, 1, 2.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(log[i].message.p1, i);
    EXPECT_TRUE(allOnMain);
}

TEST_F(WindowManagerTest, RegistrationFromAnotherThreadDuringBroadcastsIsSafe)
{
    // Appends off the main thread (reported, still done) while the main
    // thread walks the registry.
    constexpr int kWindows = 300;
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < kWindows; ++i)
        windows.push_back(std::make_unique<TestWindow>(100 + i));
    // How many windows a broadcast meets during the race depends on timing, so recording is off
    // until the worker has finished. It is switched off before the thread starts.
    g_log = nullptr;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (auto& w : windows)
            manager.AddWindow(nullptr, w.get(), id);
        done = true;
    });
    while (!done) {
        manager.SendMessageToAllWindow(Msg(15), nullptr);
        port.RunAll();
    }
    // From here on the registry is stable and exact counts make sense: 300 records, then 300
    // deliveries of one broadcast into a log still empty.
    worker.join();
    EXPECT_EQ(manager.GetWindowCount(), kWindows);
    g_log = &log;
    manager.SendMessageToAllWindow(Msg(15), nullptr);
    port.RunAll();
    EXPECT_EQ(log.size(), size_t(kWindows));
    // The windows are freed when this test returns, before the manager, so their records are taken
    // out first.
    for (auto& w : windows)
        manager.DeleteWindow(w.get());
}

TEST_F(WindowManagerTest, WindowNumbersCountFromZero)
{
    // Get only looks; Take returns the current number and then moves on, so the calls give 0, 0, 1
    // and 2.
    EXPECT_EQ(manager.GetNextWindowNumber(), 0);
    EXPECT_EQ(manager.TakeNextWindowNumber(), 0);
    EXPECT_EQ(manager.TakeNextWindowNumber(), 1);
    EXPECT_EQ(manager.GetNextWindowNumber(), 2);
}

TEST_F(WindowManagerTest, OtherDispatchMessagesAreIgnored)
{
    TestWindow a(1);
    ASSERT_TRUE(manager.AddWindow(nullptr, &a, id));
    // Sent to the manager itself through the engine, past its own sending methods; a number it
    // does not handle must not turn into a delivery to a window.
    engine.SendMessage(&manager, 28, 0, 0, 0, nullptr, true);
    port.RunAll();
    EXPECT_TRUE(log.empty());
}

}  // namespace
