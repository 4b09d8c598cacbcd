// The thread primitives: a semaphore that never goes negative, many
// producers and consumers, and the owner-aware mutex.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/core/PlatSync.h"

TEST(PlatSyncTest, SemaphoreCountsAndNeverGoesNegative)
{
    // Any start below zero is held as 0, so the two signals further down bring the count to 2 and
    // not to -3.
    PlatSemaphore s(-5);  // a negative start is no count at all
    EXPECT_EQ(0, s.GetCount());
    // A wait of zero time only polls: with nothing to take it returns false at once and leaves the
    // count as it was.
    EXPECT_FALSE(s.WaitFor(0));
    s.Signal();
    s.Signal();
    EXPECT_EQ(2, s.GetCount());
    EXPECT_TRUE(s.WaitFor(0));
    s.Wait();
    EXPECT_EQ(0, s.GetCount());
}

TEST(PlatSyncTest, ManyProducersAndConsumers)
{
    PlatSemaphore s(0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // Four consumers take 500 each, exactly the 2000 the producers give. One signal lost
            // would leave a consumer in Wait and the join would hang, so the counts must stay
            // equal.
            for (int k = 0; k < 500; ++k)
                s.Wait();
        });
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int k = 0; k < 500; ++k)
                s.Signal();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(0, s.GetCount());
    EXPECT_EQ(0, s.GetWaiterCount());
}

TEST(PlatSyncTest, OwnerMutexAndThreadIds)
{
    PlatOwnerMutex m;
    EXPECT_FALSE(m.Unlock());  // not the owner
    EXPECT_TRUE(m.Lock());
    // The lock does not nest: its owner gets false instead of a deadlock, and the refused calls
    // add nothing to undo, so the single Unlock below frees it.
    EXPECT_FALSE(m.Lock());
    EXPECT_FALSE(m.TryLock());
    // Starts as true, so that only the refusal in the other thread can make it false.
    bool other = true;
    std::thread t([&] { other = m.TryLock(); });
    t.join();
    EXPECT_FALSE(other);
    EXPECT_TRUE(m.Unlock());
    EXPECT_TRUE(m.TryLock());
    EXPECT_TRUE(m.Unlock());

    std::set<uint64_t> ids;
    ids.insert(PlatCurrentThreadId());
    EXPECT_EQ(PlatCurrentThreadId(), *ids.begin());
    std::vector<std::thread> threads;
    std::vector<uint64_t> seen(4);
    // Each thread writes an element of its own and the vector is read after the joins, so no lock
    // is needed.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { seen[static_cast<size_t>(i)] = PlatCurrentThreadId(); });
    for (auto& th : threads)
        th.join();
    ids.insert(seen.begin(), seen.end());
    EXPECT_EQ(5u, ids.size());
}
