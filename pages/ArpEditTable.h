// The arpeggiator page's controls, in control-index order, and the marks its
// background draws from them (shell/EditControlTable.h). Header only: the
// skin generator includes it.
#pragma once
#include "shell/EditControlTable.h"

// The rotate buttons' commands.
enum : int32_t { kArpEditRotateLeft = 257, kArpEditRotateRight = 258 };

// Room for the longest value name of the five fields ("Timbre 1+2").
constexpr int32_t kArpEditFieldChars = 10;
// The step switches' "TriggerButtonSmall" frames.
constexpr int32_t kArpEditStepSize = 20;

// clang-format off
inline constexpr tagEditControlRow kArpEditControls[] = {
    // class, x, y, w, h, {group, index, overlay, place}, kind, bitmap, dim, arg, arg2, flags, colour, label, label place
    {kEditCtlEditText, 31, 107, kArpEditFieldChars, 0, {8, 1, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TYPE", kPanelLabelAbove},
    {kEditCtlEditText, 31, 135, kArpEditFieldChars, 0, {8, 0, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "RESOLUTION", kPanelLabelAbove},
    {kEditCtlEditText, 109, 107, kArpEditFieldChars, 0, {8, 3, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "OCTAVE", kPanelLabelAbove},
    {kEditCtlEditText, 109, 135, kArpEditFieldChars, 0, {8, 4, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "LAST STEP", kPanelLabelAbove},
    {kEditCtlEditText, 31, 79, kArpEditFieldChars, 0, {0, 36, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TIMBRE", kPanelLabelAbove},
    {kEditCtlSwitch, 205, 74, 0, 0, {8, 2, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "LATCH", kPanelLabelDefault},
    {kEditCtlSwitch, 270, 74, 0, 0, {7, 2, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "KEY SYNC", kPanelLabelDefault},
    {kEditCtlSwitch, 129, 186, kArpEditStepSize, kArpEditStepSize, {8, 9, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "1", kPanelLabelAbove},
    {kEditCtlSwitch, 153, 186, kArpEditStepSize, kArpEditStepSize, {8, 10, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "2", kPanelLabelAbove},
    {kEditCtlSwitch, 177, 186, kArpEditStepSize, kArpEditStepSize, {8, 11, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "3", kPanelLabelAbove},
    {kEditCtlSwitch, 201, 186, kArpEditStepSize, kArpEditStepSize, {8, 12, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "4", kPanelLabelAbove},
    {kEditCtlSwitch, 225, 186, kArpEditStepSize, kArpEditStepSize, {8, 13, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "5", kPanelLabelAbove},
    {kEditCtlSwitch, 249, 186, kArpEditStepSize, kArpEditStepSize, {8, 14, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "6", kPanelLabelAbove},
    {kEditCtlSwitch, 273, 186, kArpEditStepSize, kArpEditStepSize, {8, 15, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "7", kPanelLabelAbove},
    {kEditCtlSwitch, 296, 186, kArpEditStepSize, kArpEditStepSize, {8, 16, 0, 0}, kEditKindToggle, "TriggerButtonSmall", "TriggerButtonSmallDim", 0, 0, 0, 0, "8", kPanelLabelAbove},
    {kEditCtlKnobSmall, 277, 113, 0, 0, {8, 6, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "SWING", kPanelLabelDefault},
    {kEditCtlKnobSmall, 210, 113, 0, 0, {8, 5, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "GATE", kPanelLabelDefault},
    {kEditCtlButton, 58, 190, 22, 16, {0, 0, 0, 0}, kArpEditRotateLeft, "ButtonArrowLeft", "ButtonArrowLeftDim", 0, 0, 0, 0, "ROTATE", kPanelLabelLeft},
    {kEditCtlButton, 90, 190, 22, 16, {0, 0, 0, 0}, kArpEditRotateRight, "ButtonArrowRight", "ButtonArrowRightDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
};
// clang-format on

inline constexpr auto kArpEditPanelMarks = MakeEditPanelMarks(kArpEditControls);
