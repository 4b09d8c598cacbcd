// Receiver of mouse events. Every operation does nothing and returns false;
// true means consumed and stops the routing. Local forms take the receiver's
// coordinates, Global forms screen coordinates.
#pragma once
#include <cstdint>

class CHfcMouse;
struct PlatEvent;

// A subclass overrides just the events it consumes and inherits false for the rest. Many names are
// overloaded by argument count, so overriding one form hides the others of that name in the
// subclass, and a wrong count adds a new function instead of overriding.
class CHfcMouseListener {
public:
    // CHfcMouse keeps plain pointers to its capture holder and extra listeners, so a receiver must
    // give up both roles before it is destroyed.
    virtual ~CHfcMouseListener() = default;

    virtual bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDown(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonUp(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDown(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDoubleClick(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonUp(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMove(CHfcMouse*, int, int, int) { return false; }

    virtual bool OnHfcMouseLButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
    // Carries no position; a receiver can ask the mouse object for GetScreenPoint and
    // GetModifiers, which give what was last recorded there.
    virtual bool OnHfcMouseLButtonDownGlobal(CHfcMouse*) { return false; }
    virtual bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse*) { return false; }
    // CHfcMouse::OnMacEvent calls this on the capture holder for a release that no window routed,
    // passing screen x, screen y and the modifier bits of MacConvertKeyModifiers.
    virtual bool OnHfcMouseLButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseLButtonUpGlobal(CHfcMouse*) { return false; }
    virtual bool OnHfcMouseRButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDownGlobal(CHfcMouse*) { return false; }
    virtual bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonDoubleClickGlobal(CHfcMouse*) { return false; }
    virtual bool OnHfcMouseRButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseRButtonUpGlobal(CHfcMouse*) { return false; }
    virtual bool OnHfcMouseMButtonDownGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDownGlobal(CHfcMouse*) { return false; }
    virtual bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonDoubleClickGlobal(CHfcMouse*) { return false; }
    virtual bool OnHfcMouseMButtonUpGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMButtonUpGlobal(CHfcMouse*) { return false; }
    // Reaches the capture holder the same way; returning true stops a kind 5 event, but has no
    // effect on kind 6.
    virtual bool OnHfcMouseMoveGlobal(CHfcMouse*, int, int, int) { return false; }
    virtual bool OnHfcMouseMoveGlobal(CHfcMouse*) { return false; }

    virtual bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int, int, int) { return false; }
    virtual bool OnHfcMouseWheelMovedGlobal(CHfcMouse*, int, int, int, int, int) { return false; }
    virtual bool OnHfcMouseWheelMoved(CHfcMouse*, int, int, int) { return false; }
    // SetCapture calls this with the new holder already recorded, ReleaseCapture while this
    // receiver is still the holder. Both ignore the result.
    virtual bool OnHfcMouseLostCapture(CHfcMouse*) { return false; }
    // Called only when the mouse object was created with allEvents false, and with its listener
    // lock held; true keeps the event from the listeners after this one.
    virtual bool OnHfcMouseMacMouseMove(CHfcMouse*, PlatEvent*) { return false; }
};
