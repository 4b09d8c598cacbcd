// Receiver of every report of a control (normally the page that owns it).
// A control never changes a model itself: it tells its listener what the user
// did, and the listener writes the parameter and sets the control back.
//
// Reports without a result are notices. For the operations that return bool,
// true from a mouse, key or drag offer means consumed: the control then does
// not handle the event itself. The Default...Required operations return true
// when they wrote a default value through `out`.
//
// Coordinates are those the control received (control-local for mouse and
// drag events); modifier bits are 1 Shift, 2 Command, 4 Option, 8 Control.
//
// Threads: main thread only, like the controls that call it.
#pragma once

class CHfcControl;
class CHfcDragFlavor;

class CHfcControlListener {
public:
    virtual ~CHfcControlListener() = default;

    virtual void OnHfcCtrlFloatValueChanged(CHfcControl*, float) {}
    virtual void OnHfcCtrlIntValueChanged(CHfcControl*, int) {}
    virtual void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) {}
    virtual bool OnHfcCtrlDefaultFloatValueRequired(CHfcControl*, float*) { return false; }
    virtual bool OnHfcCtrlDefaultIntValueRequired(CHfcControl*, int*) { return false; }
    virtual bool OnHfcCtrlDefaultPtrValueRequired(CHfcControl*, void*) { return false; }
    // A press-and-drag edit is bracketed by these two.
    virtual void OnHfcCtrlBeginEdit(CHfcControl*) {}
    virtual void OnHfcCtrlEndEdit(CHfcControl*) {}

    // Mouse offers (control, x, y, modifiers).
    virtual bool OnHfcCtrlMouseLButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonDoubleClick(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseRButtonLongDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseMove(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlMouseLostCapture(CHfcControl*) { return false; }
    // (control, x, y, axis, delta, modifiers)
    virtual bool OnHfcCtrlMouseWheelMoved(CHfcControl*, int, int, int, int, int) { return false; }

    // Drag offers (control, flavour, x, y, modifiers, effect); true accepts.
    virtual bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) { return false; }
    virtual bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor*, int, int, int, int*) { return false; }

    // Keys (control, key code, character, modifiers).
    virtual bool OnHfcCtrlKeyGetFocus(CHfcControl*) { return false; }
    virtual void OnHfcCtrlKeySetFocus(CHfcControl*) {}
    virtual void OnHfcCtrlKeyLostFocus(CHfcControl*) {}
    virtual bool OnHfcCtrlKeyDown(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyRepeat(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyUp(CHfcControl*, int, int, int) { return false; }
    virtual bool OnHfcCtrlKeyChar(CHfcControl*, int) { return false; }

    // A control's own event (control, event, value, pointer); each control
    // says what its events and the result mean.
    virtual bool OnHfcCtrlEvent(CHfcControl*, int, int, void*) { return false; }
};
