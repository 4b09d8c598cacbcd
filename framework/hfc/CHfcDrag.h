// The drag service: a process-wide, reference-counted token that names the
// service in the drag listener calls, the registry of drag type names, and
// the routing of incoming drags to the windows. While the token exists every
// framework window follows and receives drags: the drag is unpacked into a
// temporary received CHfcDragFlavor and offered to the window's global drag
// operations (layers bottom first, then the window itself).
#pragma once
#include <cstdint>

#include "platform/qt/PlatDrag.h"

class CHfcDragFlavor;
class CHfcWindow;

class CHfcDrag {
public:
    static bool Initialize();
    static void Uninitialize();
    static CHfcDrag* sm_pInstance;
    static int sm_iRefCount;

    // The same registry as CHfcClipboard::RegisterType: one id per name,
    // serving both the clipboard and drag and drop.
    static unsigned int RegisterType(const char* name);

    // Unpacks a platform drag into a received flavour: every flavour of
    // every item becomes an entry (files as file entries), numbered by the
    // entries added so far. The data stays in `data`, which must outlive
    // the flavour's use.
    static bool MacBuildFlavor(const PlatDragData& data, CHfcDragFlavor* flavor);

    // The window's tracking handler (enter 2, in window 3, leave 4) and
    // receive handler: modifiers as the platform's word, point in screen
    // coordinates. They return the effect the window's handlers chose.
    static int32_t OnMacDragTracking(CHfcWindow* window, PlatDragMessage message, int32_t x, int32_t y,
                                     uint32_t modifiers, const PlatDragData& data);
    static int32_t OnMacDragReceive(CHfcWindow* window, int32_t x, int32_t y, uint32_t modifiers,
                                    const PlatDragData& data);

private:
    CHfcDrag() = default;
    ~CHfcDrag() = default;
};
