// A platform window's client that handles nothing, and a menu bar of one
// menu with one item, for tests of what the platform does with a window.
#pragma once

#include <cstdint>

#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"

namespace plattest {

class CQuietClient : public PlatWindowClient {
public:
    int32_t OnPlatWindowEvent(PlatEvent&) override { return kPlatEventNotHandled; }
};

// A bar named `name` with a "File" menu holding "Open" (null when it could
// not be made); the caller disposes of it.
inline PlatMenuBarRef MakeOneMenuBar(const char* name)
{
    PlatMenuBarRef bar = PlatCreateMenuBar(name);
    PlatMenuRef file = PlatCreateMenu("File");
    if (bar == nullptr || file == nullptr || !PlatMenuInsertItem(file, 0, "Open", 0x6F70656E, 0) ||
        !PlatMenuBarAppendMenu(bar, file)) {
        if (bar != nullptr)
            PlatDisposeMenuBar(bar);
        return nullptr;
    }
    return bar;
}

}  // namespace plattest
