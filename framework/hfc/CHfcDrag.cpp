#include "framework/hfc/CHfcDrag.h"

#include <memory>

#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/qt/PlatClipboard.h"

CHfcDrag* CHfcDrag::sm_pInstance = nullptr;
int CHfcDrag::sm_iRefCount = 0;

namespace {
// The window keeps the effect its last drag handler chose (GetDragEffect);
// the field is the window's own, reached here through a member pointer.
struct WindowEffect : CHfcWindow {
    static int& Of(CHfcWindow* window) { return window->*(&WindowEffect::m_iDragEffect); }
};

// Drag calls carry Shift, Command and Option, never Control.
int DragModifiers(uint32_t platformModifiers)
{
    return CHfcMouse::MacConvertKeyModifiers(platformModifiers) & 7;
}

// The data of the drag in progress, read once on entering a window and
// kept until it leaves or drops, not read again on every move.
struct CurrentDrag {
    const void* platformData = nullptr;
    std::shared_ptr<const PlatDragData> data;
};

CurrentDrag& Current()
{
    static CurrentDrag current;
    return current;
}

void OnWindowDrag(PlatWindow* platWindow, PlatDragEvent& event)
{
    event.effect = 0;
    CHfcWindow* window = CHfcWindow::FromPlatWindow(platWindow);
    CurrentDrag& current = Current();
    const auto message = static_cast<PlatDragMessage>(event.message);
    if (message == PlatDragMessage::EnterWindow || !current.data || current.platformData != event.data) {
        auto parsed = std::make_shared<PlatDragData>();
        PlatDragReadPlatformData(event.data, parsed.get());
        current.data = std::move(parsed);
        current.platformData = event.data;
    }
    // Held here: a handler may start another drag, which replaces ours.
    const std::shared_ptr<const PlatDragData> data = current.data;
    if (message == PlatDragMessage::LeaveWindow || message == PlatDragMessage::Drop)
        current = CurrentDrag();
    if (window == nullptr || CHfcDrag::sm_pInstance == nullptr)
        return;
    if (message == PlatDragMessage::Drop)
        event.effect = CHfcDrag::OnMacDragReceive(window, event.x, event.y, event.modifiers, *data);
    else
        event.effect = CHfcDrag::OnMacDragTracking(window, message, event.x, event.y, event.modifiers, *data);
}
}  // namespace

bool CHfcDrag::Initialize()
{
    if (sm_pInstance == nullptr) {
        sm_pInstance = new CHfcDrag;
        PlatSetWindowDragHandler(OnWindowDrag);
    }
    ++sm_iRefCount;
    return true;
}

void CHfcDrag::Uninitialize()
{
    if (sm_iRefCount <= 0)
        return;
    if (--sm_iRefCount == 0) {
        PlatSetWindowDragHandler(nullptr);
        Current() = CurrentDrag();
        delete sm_pInstance;
        sm_pInstance = nullptr;
    }
}

unsigned int CHfcDrag::RegisterType(const char* name)
{
    return PlatRegisterFlavor(name);
}

bool CHfcDrag::MacBuildFlavor(const PlatDragData& data, CHfcDragFlavor* flavor)
{
    if (flavor == nullptr || !flavor->Create(32, 32))
        return false;
    flavor->SetReceived(true);
    if (data.damagedFlavors > 0)
        HfcDebugPrintf("Failed to get a drag data.");
    int index = 0;
    for (const PlatDragItem& item : data.items) {
        for (const PlatDragFlavor& f : item.flavors) {
            if (f.type == CHfcDragFlavor::kFileType) {
                if (flavor->AddMacFSRef(f.path.c_str(), index))
                    ++index;
                continue;
            }
            // The received data is only read by the listeners.
            void* bytes = const_cast<uint8_t*>(f.data.data());
            if (flavor->AddData(f.type, bytes, static_cast<int>(f.data.size()), index))
                ++index;
            else
                HfcDebugPrintf("Failed to get a drag data.");
        }
    }
    return true;
}

int32_t CHfcDrag::OnMacDragTracking(CHfcWindow* window, PlatDragMessage message, int32_t x, int32_t y,
                                    uint32_t modifiers, const PlatDragData& data)
{
    if (window == nullptr || sm_pInstance == nullptr)
        return 0;
    if (message != PlatDragMessage::EnterWindow && message != PlatDragMessage::InWindow &&
        message != PlatDragMessage::LeaveWindow)
        return 0;
    const int mods = DragModifiers(modifiers);
    int& effect = WindowEffect::Of(window);
    effect = 0;
    CHfcDragFlavor flavor;
    if (!MacBuildFlavor(data, &flavor))
        return 0;
    if (message == PlatDragMessage::EnterWindow)
        window->OnHfcDragTrackingEnterWindowGlobal(sm_pInstance, &flavor, x, y, mods, &effect);
    else if (message == PlatDragMessage::InWindow)
        window->OnHfcDragTrackingInWindowGlobal(sm_pInstance, &flavor, x, y, mods, &effect);
    else
        window->OnHfcDragTrackingLeaveWindowGlobal(sm_pInstance);
    // The window shows the effect's cursor (arrow, copy or alias arrow).
    return effect;
}

int32_t CHfcDrag::OnMacDragReceive(CHfcWindow* window, int32_t x, int32_t y, uint32_t modifiers,
                                   const PlatDragData& data)
{
    if (window == nullptr || sm_pInstance == nullptr)
        return 0;
    const int mods = DragModifiers(modifiers);
    int& effect = WindowEffect::Of(window);
    effect = 0;
    CHfcDragFlavor flavor;
    if (!MacBuildFlavor(data, &flavor))
        return 0;
    window->OnHfcDragReceiveGlobal(sm_pInstance, &flavor, x, y, mods, &effect);
    // Only the four effects mean anything to the platform.
    return PlatEffectToDropAction(effect) != 0 ? effect : 0;
}
