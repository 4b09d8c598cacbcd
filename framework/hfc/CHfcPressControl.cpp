// The press-and-release edit of the LED and the switch.
#include "framework/hfc/CHfcPressControl.h"

#include <algorithm>

#include "framework/hfc/CHfcBmp.h"

// Sets up a control with values from 0 to values - 1 and runs its edit from press to release. A
// zero width or height is taken from the strip, whose frame count is values times framesPerValue,
// so 2 values of 3 frames make 6. A press captures the mouse, begins an edit and reports the value
// with kPressBit set. The edit ends in the lost-capture handler, which reports the plain value and
// then the end.
void CHfcPressControl::CreateFromStrip(int x, int y, int width, int height, const CHfcBmp* strip, int values,
                                       int framesPerValue, int id, int data)
{
    values = std::max(values, 1);
    if (width == 0)
        width = strip != nullptr ? strip->GetWidth() : 0;
    if (height == 0)
        height = StripFrameHeight(strip, values * framesPerValue);
    CreateBase(x, y, width, height, id, data);
    SetMinIntValue(0, true);
    SetMaxIntValue(values - 1, true);
    m_bEditing = false;
}

bool CHfcPressControl::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    // When the offer is taken, no capture or edit starts here.
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    ReleaseKeySingletonFocus();
    // A press that finds this control still holding the capture ends that edit first.
    CaptureMouse();
    OnPressBegin();
    m_bEditing = true;
    ReportBeginEdit();
    ReportIntValue(m_iValue | kPressBit);
    return true;
}

bool CHfcPressControl::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcPressControl::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    // Does not end the edit itself; that is left to OnHfcMouseLostCapture, so a capture lost in
    // another way ends it alike.
    ReleaseMouseCapture();
    return true;
}

bool CHfcPressControl::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    OfferRButtonDown(x, y, modifiers);
    return true;
}

bool CHfcPressControl::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    OfferMouseMove(x, y, modifiers);
    return true;
}

bool CHfcPressControl::OnHfcMouseLostCapture(CHfcMouse*)
{
    // Without a running edit there is nothing to end, which keeps begin and end reports paired.
    // The flag is cleared before the reports, so a nested call returns here.
    if (!m_bEditing)
        return true;
    m_bEditing = false;
    OnPressEnd();
    ReportIntValue(m_iValue);
    ReportEndEdit();
    return true;
}
