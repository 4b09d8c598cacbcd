// Receiver of drags: windows, layers and controls follow and receive drags
// through these operations. Every default returns false; true means handled.
// A listener chooses the drop effect (0 none, 1 move, 2 copy, 3 alias) by
// writing it through `effect`. Modifiers: 1 Shift, 2 Command, 4 Option.
#pragma once

class CHfcDrag;
class CHfcDragFlavor;

class CHfcDragListener {
public:
    virtual ~CHfcDragListener() = default;
    virtual bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) { return false; }
    virtual bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcDragTrackingEnterWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcDragTrackingInWindowGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
    virtual bool OnHfcDragTrackingLeaveWindowGlobal(CHfcDrag*) { return false; }
    virtual bool OnHfcDragReceiveGlobal(CHfcDrag*, CHfcDragFlavor*, int, int, int, int*) { return false; }
};
