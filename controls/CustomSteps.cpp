// The wheel shared by the stepped controls.
#include "controls/CustomSteps.h"

#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/HfcUtility.h"

bool CustomWheelStep(CHfcControl* widget, bool enabled, int x, int y, int axis, int delta, int modifiers, int grid,
                     int step)
{
    CHfcControlListener* listener = widget->GetListener();
    if (listener != nullptr && listener->OnHfcCtrlMouseWheelMoved(widget, x, y, axis, delta, modifiers))
        return true;
    if (delta == 0 || !enabled)
        return false;
    const int i = widget->GetIntValue();
    // With grid and step 14, 20 goes to 28 or 0, and -20 to 0 or -28. Only the sign of delta
    // counts, so a large delta still moves one step.
    const int v = ClipInt((i - i % std::max(grid, 1)) + (delta > 0 ? step : -step), widget->GetMinIntValue(),
                          widget->GetMaxIntValue());
    if (v != i && listener != nullptr)
        listener->OnHfcCtrlIntValueChanged(widget, v);
    // The wheel counts as taken even when the value is already at its limit.
    return true;
}
