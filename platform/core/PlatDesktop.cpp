/*
 * Keeps two function pointers that the windowing layer installs and answers desktop queries by
 * calling them. Each query loads its pointer afresh and calls it on the caller's thread, so
 * nothing is cached and an answer is as current as the provider makes it. With no provider, or
 * when the bounds provider reports failure, fixed defaults are returned, so a caller needs no
 * error path.
 */
#include "platform/core/PlatDesktop.h"

#include <atomic>

namespace {
// Both start null by constant initialisation, so a query made from another file's static
// initialiser already finds a valid "no provider" state.
std::atomic<int32_t (*)()> s_pfnKeyModifiers{nullptr};
std::atomic<bool (*)(int32_t*, int32_t*, int32_t*, int32_t*)> s_pfnDisplay{nullptr};
}  // namespace

void PlatSetDesktopProviders(const PlatDesktopProviders& providers)
{
    // Only the pointers are copied, so the caller's struct may be a temporary, but the functions
    // must stay callable from then on. A null field takes that provider out again. The two stores
    // are separate: a reader between them can meet the new modifiers provider beside the old
    // display provider.
    s_pfnKeyModifiers.store(providers.pfnKeyModifiers);
    s_pfnDisplay.store(providers.pfnMainDisplayBounds);
}

int32_t PlatGetKeyModifiers()
{
    // Loaded once into a local, so that the pointer tested is the pointer called even if another
    // thread installs a new set in between.
    auto fn = s_pfnKeyModifiers.load();
    return fn != nullptr ? fn() : 0;
}

void PlatGetMainDisplayBounds(int32_t* left, int32_t* top, int32_t* width, int32_t* height)
{
    // The defaults go in before the call, so they stand when no provider is installed, and a
    // provider that returns true without setting one of the values leaves its default in place.
    int32_t l = 0, t = 0, w = 1920, h = 1080;
    auto fn = s_pfnDisplay.load();
    if (fn != nullptr && !fn(&l, &t, &w, &h)) {
        // A provider that fails may already have written some of the four, so all are set again: a
        // caller gets either the provider's bounds or 1920 x 1080 at the origin, not a mixture.
        l = 0;
        t = 0;
        w = 1920;
        h = 1080;
    }
    // Each result is optional: a caller that wants only the size passes null for left and top.
    if (left != nullptr)
        *left = l;
    if (top != nullptr)
        *top = t;
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}
