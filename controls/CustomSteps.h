// The steps of the stepped controls. The seven-unit scheme of the knobs and
// number fields: one parameter step is 7 x W widget units for an effective
// weight W > 0 and 7 / -W units for W < 0, so that a parameter of any range
// takes a comparable mouse travel (the widgets move 7 units per pixel); a
// weight of 0 converts as 1, and all divisions truncate toward zero, left to
// right. And the wheel they share.
#pragma once
#include <algorithm>

class CHfcControl;

// A parameter distance to widget units.
inline int WeightToUnits(int value, int weight)
{
    return weight < 0 ? value * 7 / -weight : value * 7 * std::max(weight, 1);
}

// Widget units back to a parameter distance.
inline int WeightFromUnits(int units, int weight)
{
    return weight < 0 ? (units / 7) * -weight : units / 7 / std::max(weight, 1);
}

// One parameter step in widget units, never 0.
inline int WeightStepUnits(int weight)
{
    return weight < 0 ? std::max(7 / -weight, 1) : 7 * std::max(weight, 1);
}

// The wheel of a stepped control: the listener's offer first; no motion or a
// disabled control is not taken (false); else the widget value, first put on
// the grid of `grid` units (the remainder keeps its sign), moves by `step`
// up or down within the widget range and is reported when it changed. The
// control does not set its own value.
bool CustomWheelStep(CHfcControl* widget, bool enabled, int x, int y, int axis, int delta, int modifiers, int grid,
                     int step);
