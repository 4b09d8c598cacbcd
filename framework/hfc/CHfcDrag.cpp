#include "framework/hfc/CHfcDrag.h"

#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcUtility.h"
#include "platform/qt/PlatClipboard.h"
#include "platform/qt/PlatInput.h"

CHfcDrag* CHfcDrag::sm_pInstance = nullptr;
int CHfcDrag::sm_iRefCount = 0;

namespace
{
// The window keeps the effect its last drag handler chose (GetDragEffect);
// the field is the window's own, reached here through a member pointer.
struct WindowEffect : CHfcWindow
{
    static int& Of(CHfcWindow* window) { return window->*(&WindowEffect::m_iDragEffect); }
};

// Drag calls carry Shift, Command and Option, never Control.
int DragModifiers(uint32_t platformModifiers)
{
    return CHfcMouse::MacConvertKeyModifiers(platformModifiers) & 7;
}

void CursorForEffect(int effect)
{
    // Theme cursors: 0 arrow, 1 copy arrow, 2 alias arrow.
    PlatSetThemeCursor(effect == 2 ? 1 : effect == 3 ? 2 : 0);
}

int32_t Receive(PlatWindow* platWindow, PlatDragMessage message, int32_t x, int32_t y, uint32_t modifiers,
                const PlatDragData& data)
{
    CHfcWindow* window = CHfcWindow::FromPlatWindow(platWindow);
    if (window == nullptr || CHfcDrag::sm_pInstance == nullptr)
        return 0;
    if (message == PlatDragMessage::Drop)
        return CHfcDrag::OnMacDragReceive(window, x, y, modifiers, data);
    return CHfcDrag::OnMacDragTracking(window, message, x, y, modifiers, data);
}
}  // namespace

bool CHfcDrag::Initialize()
{
    if (sm_pInstance == nullptr)
    {
        sm_pInstance = new CHfcDrag;
        PlatDragSetReceiver(Receive);
    }
    ++sm_iRefCount;
    return true;
}

void CHfcDrag::Uninitialize()
{
    if (sm_iRefCount <= 0)
        return;
    if (--sm_iRefCount == 0)
    {
        PlatDragSetReceiver(nullptr);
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
    for (const PlatDragItem& item : data.items)
    {
        for (const PlatDragFlavor& f : item.flavors)
        {
            if (f.type == CHfcDragFlavor::kFileType)
            {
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
    const int chosen = effect;
    CursorForEffect(chosen);
    return chosen;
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
    const int chosen = effect;
    PlatSetThemeCursor(0);
    // Only the four effects mean anything to the platform.
    return PlatEffectToDropAction(chosen) != 0 ? chosen : 0;
}
