// The timbre EQ page's controls, in control-index order, and the marks its
// background draws from them (shell/EditControlTable.h). Header only: the
// skin generator includes it.
#pragma once
#include "shell/EditControlTable.h"

// The edit kind of the response graph.
enum : int32_t { kTimbreEqEditGraphKind = 7 };

// clang-format off
inline constexpr tagEditControlRow kTimbreEqEditControls[] = {
    // class, x, y, w, h, {group, index, overlay, place}, kind, bitmap, dim, arg, arg2, flags, colour, label, label place
    {kEditCtlEditText, 267, 73, 8, 0, {4, 48, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "LO FREQ", kPanelLabelLeft},
    {kEditCtlEditText, 267, 92, 8, 0, {4, 49, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "LO GAIN", kPanelLabelLeft},
    {kEditCtlEditText, 267, 111, 8, 0, {4, 50, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "HI FREQ", kPanelLabelLeft},
    {kEditCtlEditText, 267, 131, 8, 0, {4, 51, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "HI GAIN", kPanelLabelLeft},
    {kEditCtlEqGraph, 19, 71, 181, 70, {4, 48, 0, 0}, kTimbreEqEditGraphKind, nullptr, nullptr, 0, 0, 0, 0, nullptr, kPanelLabelNone},
};
// clang-format on

inline constexpr auto kTimbreEqEditPanelMarks = MakeEditPanelMarks(kTimbreEqEditControls);
