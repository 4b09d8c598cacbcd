#include "framework/hfc/CHfcKeyFocus.h"

#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcUiLock.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatWindow.h"

// Pairs of event class and kind, the same ones that OnMacEvent accepts.
const uint32_t CHfcKeyFocus::sm_amMacEventList[4][2] = {
    {kPlatClassControl, 7}, {kPlatClassKeyboard, 1}, {kPlatClassKeyboard, 2}, {kPlatClassKeyboard, 3}};

namespace {
// The events' virtual key codes (PlatInput.h) to the framework's key codes.
int ConvertKeyCode(uint32_t virtualKey)
{
    // A key outside this table gives 0; the listener still gets its character code as a separate
    // argument.
    switch (virtualKey) {
    case 51: return 8;
    case 53: return 27;
    case 76: return 13;
    case 117: return 46;
    case 123: return 37;
    case 124: return 39;
    case 125: return 40;
    case 126: return 38;
    default: return 0;
    }
}
}  // namespace

CHfcKeyFocus::CHfcKeyFocus() : m_pListener(nullptr), m_bFocused(false), m_pEditControl(nullptr), m_pTimer(nullptr) {}

CHfcKeyFocus::~CHfcKeyFocus()
{
    CHfcUiLock lock;
    // The timer goes first, because its callback holds this object's address. The listener is not
    // told.
    if (m_pTimer != nullptr) {
        PlatRemoveTimer(m_pTimer);
        m_pTimer = nullptr;
    }
    delete m_pEditControl;
    m_pEditControl = nullptr;
    for (EditControl* c : m_apToDelete)
        delete c;
    m_apToDelete.clear();
}

bool CHfcKeyFocus::SetFocus(CHfcKeyFocusListener* listener, CHfcWindow* window)
{
    CHfcUiLock lock;
    if (listener == nullptr || window == nullptr)
        return false;
    // The same listener keeps its control, and hears of the focus again only if it had lost it.
    if (listener == m_pListener && m_pEditControl != nullptr) {
        GiveFocusToEditControl();
        return true;
    }
    // Take the keyboard focus away from the hidden control: its listener hears it.
    if (m_bFocused)
        MacSetFocusPart(0);
    // Cleared only after the call above, which needs m_pListener to reach the old listener. From
    // here until the new one is set, nobody is told anything.
    m_pListener = nullptr;
    if (m_pEditControl != nullptr)
        DestroyEditControl();
    m_pListener = listener;
    if (!CreateEditControl(window)) {
        m_pListener = nullptr;
        return false;
    }
    GiveFocusToEditControl();
    return true;
}

void CHfcKeyFocus::ReleaseFocus()
{
    CHfcUiLock lock;
    CHfcKeyFocusListener* listener = m_pListener;
    if (listener == nullptr)
        return;
    // Cleared before the call, so a ReleaseFocus from inside the listener's handler finds nothing
    // to do and returns.
    m_pListener = nullptr;
    m_bFocused = false;
    listener->OnHfcKeyLostFocus(this);
    DestroyEditControl();
}

bool CHfcKeyFocus::CreateEditControl(CHfcWindow* window)
{
    // The old control must be retired first; one that is still in place makes this fail.
    if (window == nullptr || m_pEditControl != nullptr)
        return false;
    m_pEditControl = new EditControl{window, true};
    return true;
}

void CHfcKeyFocus::DestroyEditControl()
{
    if (m_pEditControl == nullptr)
        return;
    // The window's keyboard focus goes to no part; the handler is removed
    // first, so nobody hears of it.
    m_pEditControl->handlerInstalled = false;
    m_bFocused = false;
    // Queued, not deleted, since the call may come from inside one of this control's own events.
    m_apToDelete.push_back(m_pEditControl);
    m_pEditControl = nullptr;
    // The timer runs only while something waits for it: idle costs nothing.
    if (m_pTimer == nullptr)
        m_pTimer = PlatInstallLoopTimer(1000, 1000, [this] { DisposePendingControls(); });
}

void CHfcKeyFocus::DisposePendingControls()
{
    CHfcUiLock lock;
    for (EditControl* c : m_apToDelete)
        delete c;
    // With the list empty the timer has no work; the next DestroyEditControl installs a new one.
    m_apToDelete.clear();
    if (m_pTimer != nullptr) {
        PlatRemoveTimer(m_pTimer);
        m_pTimer = nullptr;
    }
}

void CHfcKeyFocus::GiveFocusToEditControl()
{
    if (m_pEditControl == nullptr)
        return;
    if (!m_bFocused)
        MacSetFocusPart(-1);
}

// Part 0 takes the focus away and -1 gives it. Other parts change nothing but still return 0, as
// handled. The flag is set before the listener is called, so IsFocused is already right inside its
// handler.
int32_t CHfcKeyFocus::MacSetFocusPart(int part)
{
    CHfcUiLock lock;
    if (m_pEditControl == nullptr || !m_pEditControl->handlerInstalled)
        return kPlatEventNotHandled;
    if (part == 0) {
        m_bFocused = false;
        if (m_pListener != nullptr)
            m_pListener->OnHfcKeyLostFocus(this);
    } else if (part == -1) {
        m_bFocused = true;
        if (m_pListener != nullptr)
            m_pListener->OnHfcKeySetFocus(this);
    }
    return 0;
}

int32_t CHfcKeyFocus::OnMacEvent(PlatEvent& e)
{
    CHfcUiLock lock;
    if (m_pEditControl == nullptr || !m_pEditControl->handlerInstalled)
        return kPlatEventNotHandled;
    if (e.eventClass == kPlatClassControl && e.kind == 7)
        return MacSetFocusPart(e.part);
    if (e.eventClass == kPlatClassKeyboard && e.kind >= 1 && e.kind <= 3)
        return OnKey(e);
    return kPlatEventNotHandled;
}

// Kind 1 is a key down, 2 a repeat and 3 a key up. Down and repeat may be followed by a character
// call; key up never is.
int32_t CHfcKeyFocus::OnKey(PlatEvent& e)
{
    if (m_pListener == nullptr)
        return kPlatEventNotHandled;
    int ch = e.charCode;
    // Character 3 is passed on as 13, matching ConvertKeyCode, which turns virtual key 76 into 13
    // as well.
    if (ch == 3)
        ch = 13;
    const int key = ConvertKeyCode(e.keyCode);
    const int modifiers = CHfcMouse::MacConvertKeyModifiers(e.modifiers);
    if (e.kind == 3)
        return m_pListener->OnHfcKeyUp(this, ch, key, modifiers) ? 0 : kPlatEventNotHandled;
    // The listener may release the focus from inside its handler.
    CHfcKeyFocusListener* listener = m_pListener;
    bool handled = (e.kind == 1) ? listener->OnHfcKeyDown(this, ch, key, modifiers)
                                 : listener->OnHfcKeyRepeat(this, ch, key, modifiers);
    // Only characters 32 to 126 are sent as text, and only if the first call left this listener in
    // place. Either call returning true makes the event handled.
    if (ch >= 32 && ch <= 126 && m_pListener == listener)
        handled = listener->OnHfcKeyChar(this, ch) || handled;
    return handled ? 0 : kPlatEventNotHandled;
}
