// Tests over a run of 0xAARRGGBB pixels that let the bitmap copies take a
// whole row at once: the loops are branch-free, so the compiler checks
// several pixels per step.
#pragma once
#include <cstdint>

// Every pixel's alpha is 255 (true for an empty run).
inline bool HfcIsOpaqueRun(const uint32_t* pixels, int count)
{
    uint32_t all = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i)
        all &= pixels[i];
    return (all >> 24) == 0xFF;
}

// Every pixel's alpha is 0 (true for an empty run).
inline bool HfcIsTransparentRun(const uint32_t* pixels, int count)
{
    uint32_t any = 0;
    for (int i = 0; i < count; ++i)
        any |= pixels[i];
    return (any >> 24) == 0;
}
