// The vocoder page's controls, in control-index order, and the marks its
// background draws from them (shell/EditControlTable.h). The page has no
// timbre: every binding keeps sub-id 0. Header only: the skin generator
// includes it.
#pragma once
#include "shell/EditControlTable.h"

// The band hold values: the bars bound to them are read-only and never
// show the pop-up.
constexpr int32_t kVocoderEditHoldFirst = 53;
// The last hold value, inclusive: 53 to 68 makes sixteen values, one for each bar at the end of
// the table, and 53 follows directly on 52, the last band level. The rows keep the order of the
// values, so value v belongs to control v - 53 + 51 and stands at x = 479 + 12 * (v - 53): 68 is
// control 66 at x = 659. The rows spell their indices out and don't use these two constants, so a
// bar added, removed or renumbered there needs the range changed by hand. kEditRowReadOnly is
// likewise set row by row and doesn't follow from the range.
constexpr int32_t kVocoderEditHoldLast = 68;

// clang-format off
inline constexpr tagEditControlRow kVocoderEditControls[] = {
    // class, x, y, w, h, {group, index, overlay, place}, kind, bitmap, dim, arg, arg2, flags, colour, label, label place
    {kEditCtlEditText, 93, 83, 17, 0, {5, 6, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "AUDIO IN", kPanelLabelAbove},
    {kEditCtlEditText, 219, 83, 25, 0, {5, 15, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "FC MOD SOURCE", kPanelLabelAbove},
    {kEditCtlSwitch, 91, 181, 44, 20, {5, 2, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "HPF GATE", kPanelLabelAbove},
    // 3: the knobs of the carrier, modulator, filter and output; the overlay prints each at its lower right,
    // those of the narrow carrier and output sections below them, inside their section
    {kEditCtlKnobSmall, 96, 124, 0, 0, {5, 7, 1, 2}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "SENS", kPanelLabelAbove},
    {kEditCtlKnobSmall, 154, 124, 0, 0, {5, 8, 1, 2}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "THRESHOLD", kPanelLabelAbove},
    {kEditCtlKnobSmall, 417, 159, 0, 0, {5, 10, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "DIRECT", kPanelLabelAbove},
    {kEditCtlKnobSmall, 154, 175, 0, 0, {5, 9, 1, 2}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "HPF LEVEL", kPanelLabelAbove},
    {kEditCtlKnobSmall, 345, 175, 0, 0, {5, 18, 1, 2}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "MOD INT", kPanelLabelAbove},
    {kEditCtlKnobSmall, 284, 175, 0, 0, {5, 19, 1, 2}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "E.F.SENS", kPanelLabelAbove},
    {kEditCtlKnobSmall, 345, 124, 0, 0, {5, 17, 1, 2}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "RESONANCE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 29, 159, 0, 0, {5, 12, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "TIMBRE 2", kPanelLabelAbove},
    {kEditCtlKnobSmall, 29, 89, 0, 0, {5, 11, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "TIMBRE 1", kPanelLabelAbove},
    {kEditCtlKnobSmall, 417, 89, 0, 0, {5, 13, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "VOCODER", kPanelLabelAbove},
    {kEditCtlKnobSmall, 284, 124, 0, 0, {5, 16, 1, 2}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "OFFSET", kPanelLabelAbove},
    // 14: band 1 to 16 pan, the overlay centred below, between the knob and its fader
    {kEditCtlKnobSmall, 79, 246, 0, 0, {5, 21, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "1", kPanelLabelAbove},
    {kEditCtlKnobSmall, 116, 246, 0, 0, {5, 22, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "2", kPanelLabelAbove},
    {kEditCtlKnobSmall, 153, 246, 0, 0, {5, 23, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "3", kPanelLabelAbove},
    {kEditCtlKnobSmall, 190, 246, 0, 0, {5, 24, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "4", kPanelLabelAbove},
    {kEditCtlKnobSmall, 227, 246, 0, 0, {5, 25, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "5", kPanelLabelAbove},
    {kEditCtlKnobSmall, 264, 246, 0, 0, {5, 26, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "6", kPanelLabelAbove},
    {kEditCtlKnobSmall, 301, 246, 0, 0, {5, 27, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "7", kPanelLabelAbove},
    {kEditCtlKnobSmall, 338, 246, 0, 0, {5, 28, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "8", kPanelLabelAbove},
    {kEditCtlKnobSmall, 375, 246, 0, 0, {5, 29, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "9", kPanelLabelAbove},
    {kEditCtlKnobSmall, 412, 246, 0, 0, {5, 30, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "10", kPanelLabelAbove},
    {kEditCtlKnobSmall, 449, 246, 0, 0, {5, 31, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "11", kPanelLabelAbove},
    {kEditCtlKnobSmall, 486, 246, 0, 0, {5, 32, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "12", kPanelLabelAbove},
    {kEditCtlKnobSmall, 523, 246, 0, 0, {5, 33, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "13", kPanelLabelAbove},
    {kEditCtlKnobSmall, 560, 246, 0, 0, {5, 34, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "14", kPanelLabelAbove},
    {kEditCtlKnobSmall, 597, 246, 0, 0, {5, 35, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "15", kPanelLabelAbove},
    {kEditCtlKnobSmall, 634, 246, 0, 0, {5, 36, 1, 5}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "16", kPanelLabelAbove},
    // 30: band 1 to 16 level, the overlay below the left edge
    {kEditCtlSlider, 79, 291, 22, 95, {5, 37, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, "LEVEL", kPanelLabelLeft},
    {kEditCtlSlider, 116, 291, 22, 95, {5, 38, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 153, 291, 22, 95, {5, 39, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 190, 291, 22, 95, {5, 40, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 227, 291, 22, 95, {5, 41, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 264, 291, 22, 95, {5, 42, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 301, 291, 22, 95, {5, 43, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 338, 291, 22, 95, {5, 44, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 375, 291, 22, 95, {5, 45, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 412, 291, 22, 95, {5, 46, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 449, 291, 22, 95, {5, 47, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 486, 291, 22, 95, {5, 48, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 523, 291, 22, 95, {5, 49, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 560, 291, 22, 95, {5, 50, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 597, 291, 22, 95, {5, 51, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlSlider, 634, 291, 22, 95, {5, 52, 1, 6}, kEditKindValue, "VerticalSliderTop", "VerticalSliderTopDim", 95, 0, 0, 0, nullptr, kPanelLabelNone},
    // 46: Formant Shift, +2 at the top
    {kEditCtlLed, 222, 128, 32, 0, {5, 14, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 2, 0, 0, 0, "+2", kPanelLabelRight},
    {kEditCtlLed, 222, 141, 32, 0, {5, 14, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 1, 0, 0, 0, "+1", kPanelLabelRight},
    {kEditCtlLed, 222, 154, 32, 0, {5, 14, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 0, 0, 0, 0, "0", kPanelLabelRight},
    {kEditCtlLed, 222, 167, 32, 0, {5, 14, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", -1, 0, 0, 0, "-1", kPanelLabelRight},
    {kEditCtlLed, 222, 180, 32, 0, {5, 14, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", -2, 0, 0, 0, "-2", kPanelLabelRight},
    // 51: band 1 to 16 hold, filled from the bottom
    {kEditCtlValueBar, 479, 86, 12, 96, {5, 53, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 491, 86, 12, 96, {5, 54, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 503, 86, 12, 96, {5, 55, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 515, 86, 12, 96, {5, 56, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 527, 86, 12, 96, {5, 57, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 539, 86, 12, 96, {5, 58, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 551, 86, 12, 96, {5, 59, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 563, 86, 12, 96, {5, 60, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 575, 86, 12, 96, {5, 61, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 587, 86, 12, 96, {5, 62, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 599, 86, 12, 96, {5, 63, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 611, 86, 12, 96, {5, 64, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 623, 86, 12, 96, {5, 65, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 635, 86, 12, 96, {5, 66, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 647, 86, 12, 96, {5, 67, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
    {kEditCtlValueBar, 659, 86, 12, 96, {5, 68, 0, 0}, kEditKindValue, "FormantHoldBar", nullptr, 0, 0, kEditRowReadOnly | kEditRowVertical, 0, nullptr, kPanelLabelNone},
};
// clang-format on

inline constexpr auto kVocoderEditPanelMarks = MakeEditPanelMarks(kVocoderEditControls);
