// The services' small helpers: the drag weight of a range, the program
// number text, the half-open range test, the progress-semaphore test, and
// values under a lock.
#include "framework/services/Utility.h"

#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcSemaphore.h"
#include "shell/AppGlobal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Calls each helper with ordinary values and with those at the edges: empty, reversed and
// overflowing ranges, short or null buffers, a null lock. Most cases stand alone, but the
// semaphore test installs the application's hooks and sets g_sGlobal, and has to undo both.
TEST(ServiceUtility, DragParameterWeight)
{
    struct Case {
        int32_t min, max, weight;
    };
    // Only the span counts: 0..24 and -12..12 both give 5. Empty, reversed and very wide ranges
    // give 1, even where the span does not fit in 32 bits.
    for (const Case& c :
         {Case{0, 127, 1}, Case{0, 10, 12}, Case{0, 24, 5}, Case{5, 5, 1}, Case{0, 1, 12}, Case{-64, 63, 1},
          Case{0, 1000, 1}, Case{-12, 12, 5}, Case{10, 0, 1}, Case{INT32_MIN, INT32_MAX, 1}})
        EXPECT_EQ(AdjustDragParameterWeight(c.min, c.max), c.weight) << c.min << ".." << c.max;
}

TEST(ServiceUtility, ProgramNumberString)
{
    char buf[8];
    GetProgramNumberString(0, buf, sizeof buf);
    EXPECT_STREQ(buf, "001");
    GetProgramNumberString(199, buf, sizeof buf);
    EXPECT_STREQ(buf, "200");
    char small[3];
    GetProgramNumberString(41, small, sizeof small);
    // Index 41 is shown as "042"; three bytes hold two digits and the terminator.
    EXPECT_STREQ(small, "04");
    GetProgramNumberString(INT32_MAX, buf, sizeof buf);
    // The number is 2147483648, one more than an int32_t holds, cut to seven digits.
    EXPECT_STREQ(buf, "2147483");
    GetProgramNumberString(1, nullptr, 4);  // nothing, no crash
}

TEST(ServiceUtility, ContainIntIsHalfOpen)
{
    EXPECT_TRUE(ContainInt(0, 0, 10));
    EXPECT_TRUE(ContainInt(9, 0, 10));
    EXPECT_FALSE(ContainInt(10, 0, 10));
    EXPECT_FALSE(ContainInt(-1, 0, 10));
}

TEST(ServiceUtility, ProgressSemaphoreTest)
{
    InstallAppGlobalServiceHooks();
    EXPECT_FALSE(CheckProgressSemaphore()) << "no semaphore yet";
    CEfSemaphore progress(0, 1, "ProgressSemaphore");
    g_sGlobal.pProgressSemaphore = &progress;
    EXPECT_TRUE(CheckProgressSemaphore());
    EXPECT_TRUE(CheckProgressSemaphore()) << "released again at once";
    // Takes the only slot, so the check must fail without blocking.
    ASSERT_TRUE(progress.Wait());
    EXPECT_FALSE(CheckProgressSemaphore()) << "busy";
    progress.Signal();
    // Cleared before the local semaphore goes out of scope.
    g_sGlobal.pProgressSemaphore = nullptr;
    RemoveAppGlobalServiceHooks();
}

TEST(ServiceUtility, SafetyValuesUnderALock)
{
    CHfcSemaphore lock(0, 1);
    int32_t v = 0;
    SafetySetIntValue(&lock, v, 42);
    EXPECT_EQ(SafetyGetIntValue(&lock, v), 42);
    // A wait of zero succeeds only if set and get both released the lock.
    EXPECT_EQ(lock.Wait(0u), 0) << "the lock is free again";
    lock.Signal();
    // Without a lock the value is still written and read.
    SafetySetIntValue(nullptr, v, 7);
    EXPECT_EQ(SafetyGetIntValue(nullptr, v), 7);
}

}  // namespace
