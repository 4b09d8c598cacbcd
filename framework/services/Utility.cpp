/*
 * Small stateless helpers: semaphore-guarded access to an integer, a probe of the progress
 * semaphore, and number formatting and range arithmetic.
 */
#include "framework/services/Utility.h"

#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcSemaphore.h"
#include "framework/services/ServiceHooks.h"

#include <cstdio>

bool CheckProgressSemaphore()
{
    CEfSemaphore* s = ServiceProgressSemaphore();
    if (s == nullptr)
        return false;
    if (s->Wait(50u) != 0)
        return false;
    // Given back at once, so true means only that it was free at that moment; the caller does not
    // hold it.
    s->Signal();
    return true;
}

void SafetySetIntValue(CHfcSemaphore* lock, int32_t& variable, int32_t value)
{
    if (lock != nullptr)
        lock->Wait();
    variable = value;
    if (lock != nullptr)
        lock->Signal();
}

int32_t SafetyGetIntValue(CHfcSemaphore* lock, int32_t& variable)
{
    if (lock != nullptr)
        lock->Wait();
    // Copied before Signal(), so a writer that follows cannot change the result.
    int32_t value = variable;
    if (lock != nullptr)
        lock->Signal();
    return value;
}

void GetProgramNumberString(int32_t index, char* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1)
        return;
    // Widened before the addition, so the largest index cannot overflow. Index 0 gives "001".
    std::snprintf(buffer, static_cast<size_t>(size), "%03lld", static_cast<long long>(index) + 1);
}

int32_t AdjustDragParameterWeight(int32_t minimum, int32_t maximum)
{
    if (minimum == maximum)
        return 1;
    int64_t range = static_cast<int64_t>(maximum) - static_cast<int64_t>(minimum);
    // Whole-number division: 0 to 50 gives 2, while 0 to 200 gives 0 and is raised to 1, as is the
    // negative result of a reversed range.
    int64_t weight = 127 / range;
    if (weight < 1)
        weight = 1;
    if (weight > 12)
        weight = 12;
    return static_cast<int32_t>(weight);
}

bool ContainInt(int32_t value, int32_t low, int32_t high)
{
    return low <= value && value < high;
}

void forceUpdateWindow(CHfcWindow* /*window*/) {}
