#pragma once
// Desktop facts that only the windowing layer knows (the modifier keys held
// now, the main display's bounds), handed to the Qt-free framework through
// providers that the windowing layer installs when it starts. Until then the
// modifiers read 0 and the display is 1920 x 1080 at the origin.

#include <cstdint>

struct PlatDesktopProviders {
    // Modifier bits held now: 1 Shift, 2 Command, 4 Option, 8 Control.
    int32_t (*pfnKeyModifiers)() = nullptr;
    // The main display's bounds; false when unknown.
    bool (*pfnMainDisplayBounds)(int32_t* left, int32_t* top, int32_t* width, int32_t* height) = nullptr;
};

void PlatSetDesktopProviders(const PlatDesktopProviders& providers);
int32_t PlatGetKeyModifiers();
void PlatGetMainDisplayBounds(int32_t* left, int32_t* top, int32_t* width, int32_t* height);
