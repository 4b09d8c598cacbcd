// Base of the controls whose press is an edit the page decides: the LED
// and the switch. A press (or a double click) takes the capture, begins an
// edit and reports the value with bit 31 set; the end of the press (the
// release, or the capture taken away by a hide, a disable, another holder
// or the window deactivated) reports the plain value and ends the edit,
// exactly once. Right presses and moves are passed to the listener and
// taken whatever it answers. The control never changes its own value.
//
// Threads: main thread only.
#pragma once
#include <cstdint>

#include "framework/hfc/CHfcControl.h"

class CHfcPressControl : public CHfcControl {
public:
    // The mark of a press in a value report.
    static constexpr int kPressBit = INT32_MIN;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // Between the press report and the end report.
    bool IsEditing() const { return m_bEditing; }

protected:
    // The base's part of Create for a control showing `values` values, each
    // `framesPerValue` frames of the vertical strip: a width or height of 0
    // comes from the strip (a count below 1 counts as 1), the int range is
    // 0 .. values - 1, no edit is open.
    void CreateFromStrip(int x, int y, int width, int height, const CHfcBmp* strip, int values, int framesPerValue,
                         int id, int data);
    // The look of a press: after the capture is taken, and before the
    // reports of its end.
    virtual void OnPressBegin() {}
    virtual void OnPressEnd() {}

private:
    bool m_bEditing = false;
};
