// The bytes the heap has handed out, for the tests of what a window keeps in
// memory. The sanitizers' allocator keeps books of its own that these do not
// see: there the tests that weigh memory are skipped.
#pragma once
#include <malloc.h>

#include <cstddef>

namespace testheap {

constexpr bool Known()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

// Small blocks in use and the blocks mapped on their own (large ones).
inline double InUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace testheap
