// Semaphores, guards and critical sections: timed and untimed waits,
// signals from other threads, waiters served in arrival order, named
// semaphores, a guard's re-entry and owner rule, and the recursive UI lock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcCriticalSection.h"
#include "framework/hfc/CHfcGuard.h"
#include "framework/hfc/CHfcSemaphore.h"
#include "framework/hfc/CHfcUiLock.h"

namespace {

// Spins (without timing anything) until the semaphore has n blocked waiters.
void AwaitWaiters(const CHfcSemaphore& s, int32_t n)
{
    while (s.GetWaiterCount() < n)
        std::this_thread::yield();
}

}  // namespace

TEST(SemaphoreTest, TimedWaitZeroOnEmptyAndFull)
{
    CHfcSemaphore empty(0, 0);
    EXPECT_EQ(-1, empty.Wait(0u));
    EXPECT_EQ(0, empty.GetCount());

    CHfcSemaphore one(0, 1);
    EXPECT_EQ(0, one.Wait(0u));
    EXPECT_EQ(0, one.GetCount());
    EXPECT_EQ(-1, one.Wait(0u));
    EXPECT_TRUE(one.Signal());
    EXPECT_EQ(1, one.GetCount());
}

TEST(SemaphoreTest, UntimedWaitReturnsTrueAndTimedOneReturnsZero)
{
    CHfcSemaphore s(0, 2);
    EXPECT_TRUE(s.Wait());
    EXPECT_EQ(0, s.Wait(10u));
    EXPECT_EQ(-1, s.Wait(1u));  // time-out, no count left
}

TEST(SemaphoreTest, SignalFromAnotherThreadWakesWaiter)
{
    CHfcSemaphore s(0, 0);
    std::thread t([&] {
        AwaitWaiters(s, 1);
        s.Signal();
    });
    EXPECT_EQ(0, s.Wait(60000u));
    t.join();
    EXPECT_EQ(0, s.GetCount());
}

// Waiters are served in arrival order, for each policy value (7 is "any
// other" and must be first-in-first-out).
class SemaphorePolicyTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(SemaphorePolicyTest, WaitersServedInArrivalOrder)
{
    CHfcSemaphore s(GetParam(), 0);
    std::vector<int> order;
    std::mutex orderLock;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            s.Wait();
            std::lock_guard<std::mutex> g(orderLock);
            order.push_back(i);
        });
        AwaitWaiters(s, i + 1);  // thread i is queued before i + 1 starts
    }
    for (int i = 0; i < 4; ++i) {
        s.Signal();
        // Let the woken thread record itself before the next is woken.
        while (true) {
            std::lock_guard<std::mutex> g(orderLock);
            if (order.size() == static_cast<size_t>(i + 1))
                break;
        }
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), order);
}

INSTANTIATE_TEST_SUITE_P(Policies, SemaphorePolicyTest, ::testing::Values(0, 1, 7));

TEST(SemaphoreTest, FreeCountDoesNotOvertakeQueuedWaiter)
{
    CHfcSemaphore s(0, 0);
    std::atomic<bool> done{false};
    std::thread t([&] {
        s.Wait();
        done = true;
    });
    AwaitWaiters(s, 1);
    s.Signal();
    // The count went to the waiter, not to the pool.
    EXPECT_EQ(-1, s.Wait(0u));
    t.join();
    EXPECT_TRUE(done);
}

TEST(SemaphoreTest, TimedOutWaiterLeavesQueue)
{
    CHfcSemaphore s(0, 0);
    EXPECT_EQ(-1, s.Wait(5u));
    EXPECT_EQ(0, s.GetWaiterCount());
    s.Signal();
    EXPECT_EQ(1, s.GetCount());
}

TEST(SemaphoreTest, CountOneActsAsLock)
{
    CHfcSemaphore s(0, 1);
    int shared = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 2000; ++k) {
                s.Wait();
                ++shared;
                s.Signal();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(8000, shared);
    EXPECT_EQ(1, s.GetCount());
}

TEST(SemaphoreTest, NamedSemaphore)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"ProgressSemaphore", "ProgressSemaphore"},
        {nullptr, "Untitled"},
        {"", ""},
        {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
        {"100%s%d", "100%s%d"},  // a name is text, never a format
    };
    for (const Case& c : cases) {
        CEfSemaphore s(0, 1, c.name);
        EXPECT_STREQ(c.expected, s.GetMyName()) << (c.name ? c.name : "(null)");
    }
    CEfSemaphore s(0, 1, "Midi::Semaphore");
    EXPECT_EQ(0, s.Wait(0u));
    EXPECT_EQ(-1, s.Wait(0u));
    EXPECT_TRUE(s.Signal());
    EXPECT_TRUE(s.Wait());
}

TEST(GuardTest, ReentryOnOwnerThreadReturnsFalse)
{
    CHfcGuard g;
    ASSERT_TRUE(g.Lock());
    EXPECT_TRUE(g.IsOwner());
    bool inner = g.Lock();
    EXPECT_FALSE(inner);
    if (inner)
        g.Unlock();  // the pattern: unlock only what this call took
    EXPECT_TRUE(g.IsOwner());
    g.Unlock();
    EXPECT_FALSE(g.IsOwner());
    EXPECT_TRUE(g.Lock());
    g.Unlock();
}

TEST(GuardTest, UnlockFromNonOwnerLeavesItLocked)
{
    CHfcGuard g;
    ASSERT_TRUE(g.Lock());
    std::thread t([&] {
        g.Unlock();  // ignored
        EXPECT_FALSE(g.IsOwner());
    });
    t.join();
    EXPECT_TRUE(g.IsOwner());

    // Another thread still cannot take it until the owner unlocks.
    std::atomic<bool> taken{false};
    CHfcSemaphore started(0, 0);
    std::thread u([&] {
        started.Signal();
        if (g.Lock()) {
            taken = true;
            g.Unlock();
        }
    });
    started.Wait();
    EXPECT_FALSE(taken);
    g.Unlock();
    u.join();
    EXPECT_TRUE(taken);
}

TEST(GuardTest, ScopedNests)
{
    CHfcGuard g;
    {
        CHfcGuard::CScoped outer(g);
        {
            CHfcGuard::CScoped inner(g);
            EXPECT_TRUE(g.IsOwner());
        }
        EXPECT_TRUE(g.IsOwner());  // the inner scope took nothing, released nothing
    }
    EXPECT_FALSE(g.IsOwner());
}

TEST(CriticalSectionTest, RecursiveAndTry)
{
    CHfcCriticalSection cs;
    EXPECT_EQ(0, cs.Lock());
    EXPECT_EQ(0, cs.Lock());
    EXPECT_TRUE(cs.TryLock());
    bool otherTook = true;
    std::thread t([&] { otherTook = cs.TryLock(); });
    t.join();
    EXPECT_FALSE(otherTook);
    EXPECT_EQ(0, cs.Unlock());
    EXPECT_EQ(0, cs.Unlock());
    EXPECT_EQ(0, cs.Unlock());
    std::thread u([&] {
        otherTook = cs.TryLock();
        if (otherTook)
            cs.Unlock();
    });
    u.join();
    EXPECT_TRUE(otherTook);
}

TEST(CriticalSectionTest, UiLockIsRecursiveAndShared)
{
    {
        CHfcUiLock a;
        CHfcUiLock b;  // a change may make another
        bool otherTook = true;
        std::thread t([&] { otherTook = CHfcUiLock::GetLock().TryLock(); });
        t.join();
        EXPECT_FALSE(otherTook);
    }
    bool took = false;
    std::thread t([&] {
        took = CHfcUiLock::GetLock().TryLock();
        if (took)
            CHfcUiLock::GetLock().Unlock();
    });
    t.join();
    EXPECT_TRUE(took);
}
