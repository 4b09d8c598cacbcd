// The shape of every editing page's control table: one constant table per
// page (pages/<Page>Table.h), one line per control, in control-index order.
// A line says where the control stands, how big it is, which parameter it
// is bound to, its edit kind, its bitmaps and the label the page's
// background prints beside it. The page builds its controls from the table
// (CEditLayerBase::CreateControlsFromTable) and the skin generator paints
// the page's background from the same table (MakeEditPanelMarks), so a
// control and its label never drift apart.
//
// A table reads like the parameter tables:
//   // clang-format off
//   inline constexpr tagEditControlRow kArpControls[] = {
//       // class, x, y, w, h, {group, index, overlay, place}, kind, bitmap, dim, arg, arg2, flags, colour, label, label place
//       {kEditCtlEditText, 31, 107, 10, 0, {8, 1, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TYPE", kPanelLabelAbove},
//   };
//   // clang-format on
//   inline constexpr auto kArpPanelMarks = MakeEditPanelMarks(kArpControls);
//
// Header only, no dependencies beyond the panel marks: the skin generator
// includes the pages' tables without linking the program.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/PanelMark.h"

// Which bound control a line makes.
enum eEditControlClass : int32_t {
    kEditCtlKnobSmall = 0,    // CCustomKnob on "KnobSmall" (101 frames)
    kEditCtlKnob = 1,         // CCustomKnob on "Knob"
    kEditCtlKnobLarge = 2,    // CCustomKnob on "KnobLarge"
    kEditCtlEditText = 3,     // CCustomEditText; width = characters; bitmap = font (null: the page's LCD font)
    kEditCtlStaticText = 4,   // CCustomStaticText; width = characters; bitmap = font (null: the page's LCD font)
    kEditCtlSwitch = 5,       // CCustomSwitch, two states
    kEditCtlLed = 6,          // CCustomLed; arg = the value it stands for, arg2 = its group
    kEditCtlButton = 7,       // CCustomButton, an up and a down image
    kEditCtlSlider = 8,       // CCustomSlider; width x height of the slot; arg = thumb travel (0: the height)
    kEditCtlValueBar = 9,     // CCustomValueBar; colour = the bar's (0: the bitmap only)
    kEditCtlBitmapList = 10,  // CCustomBitmapList; arg = frames of the strip
    kEditCtlDragStrip = 11,   // CCustomDragReceiver; arg = block type, arg2 = block number
    kEditCtlEqGraph = 12,     // CCustomEqGraph, the two shelving bands of a timbre
    // From here on the page makes the control itself (CreateTableControl):
    // the graphs whose blocks carry more than a line can.
    kEditCtlPageOwn = 100,
    kEditCtlEnvelopeCurve = 100,
    kEditCtlLfoGraph = 101,
    kEditCtlFilterGraphA = 102,
    kEditCtlFilterGraphB = 103,
};

// The edit kinds of the program-editing pages: what a value change means.
enum eEditKind : int32_t {
    kEditKindValue = 0,   // the reported value, converted by the control, is written
    kEditKindToggle = 1,  // a press writes 1 minus the control's value
    kEditKindRadio = 2,   // a press writes the LED's own value
    kEditKindDragSource = 10,
    kEditKindPageFirst = 257,  // and up: commands the page handles itself
};

// Flags of a line.
enum : uint32_t {
    kEditRowReadOnly = 1u,  // SetControlReadOnly(true) after the binding
    kEditRowVertical = 2u,  // value bars: fill upwards
    kEditRowCentred = 4u,   // value bars: fill from the middle
    kEditRowNoMark = 8u,    // the background draws nothing for it
    // The binding is of timbre 2: a page without a timbre of its own (the
    // program page) shows both. A page with one writes its own instead.
    kEditRowSecondTimbre = 16u,
};

// The parameter a control shows and whether the value overlay prints it.
// Timbre groups are written with timbre 0: the page writes its own timbre
// (or the line says kEditRowSecondTimbre).
struct tagEditBinding {
    int32_t iGroup;
    int32_t iIndex;
    int32_t iValueDisplay;     // non-zero: the overlay prints the value text
    int32_t iDisplayPosition;  // where (CCustomControl::GetValueTextOrigin)
};

struct tagEditControlRow {
    int32_t iClass;           // eEditControlClass
    int32_t iX, iY;           // top-left corner in the page
    int32_t iWidth, iHeight;  // pixels (text fields: characters, one line); 0: the bitmap's own size
    tagEditBinding sBinding;  // {0, 0, 0, 0} for a control without a parameter
    int32_t iEditKind;        // eEditKind, or the page's own command
    const char* pBitmap;      // strip or font; null: the class's usual one
    const char* pBitmapDim;   // shown while disabled; null: none (hidden, or half opacity)
    int32_t iArg;             // by class, see eEditControlClass
    int32_t iArg2;
    uint32_t uFlags;      // kEditRow...
    uint32_t uColour;     // by class, 0xAARRGGBB
    const char* pLabel;   // printed on the background; null: none
    int32_t iLabelPlace;  // ePanelLabelPlace
};

// The panel mark the background draws for a line.
constexpr int32_t EditControlMarkKind(int32_t editClass)
{
    switch (editClass) {
    case kEditCtlKnobSmall: return kPanelMarkKnobSmall;
    case kEditCtlKnob: return kPanelMarkKnob;
    case kEditCtlKnobLarge: return kPanelMarkKnobLarge;
    case kEditCtlEditText:
    case kEditCtlStaticText: return kPanelMarkTextField;
    case kEditCtlSwitch: return kPanelMarkSwitch;
    case kEditCtlLed: return kPanelMarkLed;
    case kEditCtlButton: return kPanelMarkButton;
    case kEditCtlSlider: return kPanelMarkSlider;
    case kEditCtlValueBar: return kPanelMarkValueBar;
    case kEditCtlBitmapList: return kPanelMarkBitmapList;
    case kEditCtlDragStrip: return kPanelMarkStrip;
    case kEditCtlEqGraph: return kPanelMarkEqGraph;
    case kEditCtlEnvelopeCurve:
    case kEditCtlLfoGraph:
    case kEditCtlFilterGraphA:
    case kEditCtlFilterGraphB: return kPanelMarkGraph;
    default: return kPanelMarkLabel;
    }
}

constexpr tagPanelMark EditControlPanelMark(const tagEditControlRow& row)
{
    if ((row.uFlags & kEditRowNoMark) != 0)
        return tagPanelMark{kPanelMarkLabel, row.iX, row.iY, 0, 0, nullptr, kPanelLabelNone};
    return tagPanelMark{
        EditControlMarkKind(row.iClass), row.iX, row.iY, row.iWidth, row.iHeight, row.pLabel, row.iLabelPlace};
}

// The background's marks of a page's table, at compile time.
template <std::size_t N>
constexpr std::array<tagPanelMark, N> MakeEditPanelMarks(const tagEditControlRow (&rows)[N])
{
    return MakePanelMarks(rows, EditControlPanelMark);
}
