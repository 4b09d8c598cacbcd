// Shared pieces of the graph tests: comparing drawn colours, which pass
// through the framework's 16-bit blending and may differ from the colour
// asked for in the last bit.
#pragma once
#include <cstdint>
#include <cstdlib>

namespace ctltest
{
// Every channel (alpha included) within `tolerance` of the other colour's.
inline bool ColourNear(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

// The colour `part` of the way from `from` to `to`, opaque.
inline uint32_t ColourBetween(uint32_t from, uint32_t to, float part)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float f = static_cast<float>((from >> shift) & 0xFF), t = static_cast<float>((to >> shift) & 0xFF);
        out |= static_cast<uint32_t>(f + (t - f) * part + 0.5f) << shift;
    }
    return out;
}
}  // namespace ctltest
