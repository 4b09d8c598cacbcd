// A window's text-entry focus: one listener at a time receives the keys typed
// into the window through a hidden edit control that holds the window's
// keyboard focus. Replaced hidden controls are disposed of later by a timer,
// never inside one of their own events.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/hfc/CHfcKeyFocusListener.h"

class CHfcWindow;
struct PlatEvent;
struct PlatTimer;

class CHfcKeyFocus {
public:
    static const uint32_t sm_amMacEventList[4][2];

    CHfcKeyFocus();
    CHfcKeyFocus(const CHfcKeyFocus&) = delete;
    CHfcKeyFocus& operator=(const CHfcKeyFocus&) = delete;
    virtual ~CHfcKeyFocus();

    bool SetFocus(CHfcKeyFocusListener* listener, CHfcWindow* window);
    void ReleaseFocus();

    CHfcKeyFocusListener* GetListener() const { return m_pListener; }
    bool IsFocused() const { return m_bFocused; }
    bool HasEditControl() const { return m_pEditControl != nullptr; }
    // Hidden controls waiting for the deletion timer.
    size_t GetPendingDeleteCount() const { return m_apToDelete.size(); }

    // An event of the hidden control (keys while it holds the focus, and the
    // focus-part change 'cntl' 7). Returns 0 when handled.
    int32_t OnMacEvent(PlatEvent& event);
    // The hidden control gained (part -1) or lost (part 0) the keyboard focus,
    // for example to an in-place text field of the window.
    int32_t MacSetFocusPart(int part);
    // Disposes of the replaced hidden controls now (what the timer does).
    void DisposePendingControls();

private:
    struct EditControl {
        CHfcWindow* window;
        bool handlerInstalled;
    };

    bool CreateEditControl(CHfcWindow* window);
    void DestroyEditControl();
    void GiveFocusToEditControl();
    int32_t OnKey(PlatEvent& event);

    CHfcKeyFocusListener* m_pListener;
    bool m_bFocused;
    EditControl* m_pEditControl;
    std::vector<EditControl*> m_apToDelete;
    PlatTimer* m_pTimer;
};
