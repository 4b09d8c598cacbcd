// The master-effect page's controls, in control-index order, and the marks
// its background draws from them (shell/EditControlTable.h). The edit-kind
// word of every control is its row of the page's effect-parameter table
// (CMasterFxEditLayer::sm_amFxParamIdTable): 0 to 22 effect 1, 23 to 45
// effect 2, each the type, the long-ribbon assignment, its polarity and
// parameters 1 to 20. The parameter names and values stand where the grid
// puts them (parameter k of an effect in column k / 10, line k mod 10); the
// page shows those its effect type uses. Only the type fields are marked
// on the background (an LCD window, no label: the effect's heading names
// it, and a panel label would not read on the effect's dark screen in the
// light scheme); every other text depends on the type and is the page's.
// Header only: the skin generator includes it.
#pragma once
#include "shell/EditControlTable.h"

// Characters of the type fields and the parameter names, and of the values.
constexpr int32_t kMasterFxTypeChars = 22;
constexpr int32_t kMasterFxLabelChars = 22;
// Width in characters of the parameter and long-ribbon values. In the left column 20 characters
// have the 135 pixels from 179 to the next name at 314; in the right column they have 152, from
// 454 to the drag strip's right edge at 22 + 584 = 606, so the left column sets the limit. Text
// rows give their width in characters and a height of 0, while drag strips give both in pixels.
// Effect 2 repeats effect 1's parameters with the control index 20 higher, the row 23 higher and y
// 223 lower on the page: control 44, row 3, y 103 becomes control 64, row 26, y 326.
constexpr int32_t kMasterFxValueChars = 20;

// clang-format off
inline constexpr tagEditControlRow kMasterFxEditControls[] = {
    // class, x, y, w, h, {group, index, overlay, place}, row, bitmap, dim, arg, arg2, flags, colour, label, label place
    // 0, 1: the effect types
    {kEditCtlEditText, 95, 77, kMasterFxTypeChars, 0, {0, 0, 0, 0}, 0, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 95, 298, kMasterFxTypeChars, 0, {0, 0, 0, 0}, 23, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    // 2, 3: the effects' drag strips, block type 4
    {kEditCtlDragStrip, 22, 61, 584, 214, {0, 0, 0, 0}, 0, nullptr, nullptr, 4, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlDragStrip, 22, 283, 584, 214, {0, 0, 0, 0}, 0, nullptr, nullptr, 4, 1, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    // 4 to 23: the parameter names of effect 1, placed by the grid
    {kEditCtlStaticText, 39, 103, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 3, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 116, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 4, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 129, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 5, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 142, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 6, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 155, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 7, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 168, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 8, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 181, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 9, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 194, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 10, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 207, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 11, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 220, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 12, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 103, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 13, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 116, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 14, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 129, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 15, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 142, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 16, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 155, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 17, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 168, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 18, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 181, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 19, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 194, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 20, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 207, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 21, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 220, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 22, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    // 24 to 43: the parameter names of effect 2, placed by the grid
    {kEditCtlStaticText, 39, 326, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 26, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 339, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 27, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 352, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 28, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 365, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 29, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 378, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 30, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 391, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 31, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 404, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 32, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 417, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 33, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 430, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 34, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 443, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 35, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 326, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 36, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 339, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 37, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 352, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 38, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 365, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 39, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 378, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 40, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 391, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 41, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 404, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 42, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 417, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 43, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 430, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 44, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 443, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 45, "LcdCharWhite", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    // 44 to 63: the parameter values of effect 1
    {kEditCtlEditText, 179, 103, kMasterFxValueChars, 0, {0, 0, 0, 0}, 3, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 116, kMasterFxValueChars, 0, {0, 0, 0, 0}, 4, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 129, kMasterFxValueChars, 0, {0, 0, 0, 0}, 5, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 142, kMasterFxValueChars, 0, {0, 0, 0, 0}, 6, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 155, kMasterFxValueChars, 0, {0, 0, 0, 0}, 7, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 168, kMasterFxValueChars, 0, {0, 0, 0, 0}, 8, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 181, kMasterFxValueChars, 0, {0, 0, 0, 0}, 9, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 194, kMasterFxValueChars, 0, {0, 0, 0, 0}, 10, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 207, kMasterFxValueChars, 0, {0, 0, 0, 0}, 11, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 220, kMasterFxValueChars, 0, {0, 0, 0, 0}, 12, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 103, kMasterFxValueChars, 0, {0, 0, 0, 0}, 13, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 116, kMasterFxValueChars, 0, {0, 0, 0, 0}, 14, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 129, kMasterFxValueChars, 0, {0, 0, 0, 0}, 15, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 142, kMasterFxValueChars, 0, {0, 0, 0, 0}, 16, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 155, kMasterFxValueChars, 0, {0, 0, 0, 0}, 17, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 168, kMasterFxValueChars, 0, {0, 0, 0, 0}, 18, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 181, kMasterFxValueChars, 0, {0, 0, 0, 0}, 19, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 194, kMasterFxValueChars, 0, {0, 0, 0, 0}, 20, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 207, kMasterFxValueChars, 0, {0, 0, 0, 0}, 21, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 220, kMasterFxValueChars, 0, {0, 0, 0, 0}, 22, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    // 64 to 83: the parameter values of effect 2
    {kEditCtlEditText, 179, 326, kMasterFxValueChars, 0, {0, 0, 0, 0}, 26, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 339, kMasterFxValueChars, 0, {0, 0, 0, 0}, 27, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 352, kMasterFxValueChars, 0, {0, 0, 0, 0}, 28, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 365, kMasterFxValueChars, 0, {0, 0, 0, 0}, 29, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 378, kMasterFxValueChars, 0, {0, 0, 0, 0}, 30, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 391, kMasterFxValueChars, 0, {0, 0, 0, 0}, 31, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 404, kMasterFxValueChars, 0, {0, 0, 0, 0}, 32, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 417, kMasterFxValueChars, 0, {0, 0, 0, 0}, 33, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 430, kMasterFxValueChars, 0, {0, 0, 0, 0}, 34, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 179, 443, kMasterFxValueChars, 0, {0, 0, 0, 0}, 35, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 326, kMasterFxValueChars, 0, {0, 0, 0, 0}, 36, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 339, kMasterFxValueChars, 0, {0, 0, 0, 0}, 37, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 352, kMasterFxValueChars, 0, {0, 0, 0, 0}, 38, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 365, kMasterFxValueChars, 0, {0, 0, 0, 0}, 39, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 378, kMasterFxValueChars, 0, {0, 0, 0, 0}, 40, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 391, kMasterFxValueChars, 0, {0, 0, 0, 0}, 41, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 404, kMasterFxValueChars, 0, {0, 0, 0, 0}, 42, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 417, kMasterFxValueChars, 0, {0, 0, 0, 0}, 43, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 430, kMasterFxValueChars, 0, {0, 0, 0, 0}, 44, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 443, kMasterFxValueChars, 0, {0, 0, 0, 0}, 45, "LcdCharWhiteBack", "LcdCharWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    // 84 to 87: the long ribbon of effect 1: assignment and its label, polarity and its label
    {kEditCtlEditText, 179, 247, kMasterFxValueChars, 0, {0, 0, 0, 0}, 1, "LcdCharWhiteBack", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 247, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 1, "LcdCharWhite", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 247, kMasterFxValueChars, 0, {0, 0, 0, 0}, 2, "LcdCharWhiteBack", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 247, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 2, "LcdCharWhite", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    // 88 to 91: the long ribbon of effect 2: assignment and its label, polarity and its label
    {kEditCtlEditText, 179, 472, kMasterFxValueChars, 0, {0, 0, 0, 0}, 24, "LcdCharWhiteBack", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 39, 472, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 24, "LcdCharWhite", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 454, 472, kMasterFxValueChars, 0, {0, 0, 0, 0}, 25, "LcdCharWhiteBack", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 314, 472, kMasterFxLabelChars, 0, {0, 0, 0, 0}, 25, "LcdCharWhite", nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
};
// clang-format on

inline constexpr auto kMasterFxEditPanelMarks = MakeEditPanelMarks(kMasterFxEditControls);
