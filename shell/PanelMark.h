// What a page's background shows under and beside one of its controls: the
// label printed on the panel and the mark drawn there (an LCD window behind
// a number field, the scale around a knob, the slot of a slider, the screen
// of a graph). The skin generator (tools/skin) paints page backgrounds
// from these records, so a page that keeps its control table as constants
// gets its labels where its controls are: move a control and the next build
// moves its label.
//
// Header only, no dependencies: the generator includes the pages' tables
// without linking the program.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

enum ePanelMarkKind : int32_t {
    kPanelMarkLabel = 0,       // only the label, at the given point
    kPanelMarkKnobSmall = 1,   // "KnobSmall": a scale of ticks around it
    kPanelMarkKnob = 2,        // "Knob"
    kPanelMarkKnobLarge = 3,   // "KnobLarge"
    kPanelMarkTextField = 4,   // a number or text field: an LCD window; width in characters
    kPanelMarkSwitch = 5,      // "SwitchOnOff", "TriggerButtonSmall": a bezel
    kPanelMarkLed = 6,         // "LedButtonLarge": label to its right by default
    kPanelMarkButton = 7,      // any push button: a bezel
    kPanelMarkSlider = 8,      // a vertical slider: the slot and its scale; width and height of the control
    kPanelMarkGraph = 9,       // a graph: a screen with a grid; width and height of the control
    kPanelMarkEqGraph = 10,    // an EQ graph: a screen with a logarithmic frequency grid
    kPanelMarkValueBar = 11,   // a value bar: its slot
    kPanelMarkStrip = 12,      // a block-drag strip: a labelled grip band; width and height of the strip
    kPanelMarkBitmapList = 13  // a picture strip: a bezel; width and height of the control
};

enum ePanelLabelPlace : int32_t {
    kPanelLabelDefault = 0,  // the kind's usual place: above knobs, sliders, switches and buttons,
                             // right of LEDs, left of text fields, inside strips
    kPanelLabelAbove = 1,
    kPanelLabelBelow = 2,
    kPanelLabelLeft = 3,
    kPanelLabelRight = 4,
    kPanelLabelNone = 5  // the mark without a label
};

struct tagPanelMark {
    int32_t iKind;       // ePanelMarkKind
    int32_t iX, iY;      // the control's top-left corner in the page
    int32_t iWidth;      // pixels (text fields: characters); 0: the kind's own size
    int32_t iHeight;     // pixels; 0: the kind's own size (text fields: one line)
    const char* pLabel;  // printed on the panel; null: none
    int32_t iPlace;      // ePanelLabelPlace
};

// Turns a page's constant control table into panel marks at compile time:
//   inline constexpr auto kArpPanelMarks = MakePanelMarks(kArpControls, [](const tagArpRow& r) {
//       return tagPanelMark{kPanelMarkKnobSmall, r.iX, r.iY, 0, 0, r.pLabel, kPanelLabelDefault};
//   });
template <class Row, std::size_t N, class ToMark, std::size_t... I>
constexpr std::array<tagPanelMark, N> MakePanelMarksImpl(const Row (&rows)[N], ToMark toMark, std::index_sequence<I...>)
{
    return {{toMark(rows[I])...}};
}

template <class Row, std::size_t N, class ToMark>
constexpr std::array<tagPanelMark, N> MakePanelMarks(const Row (&rows)[N], ToMark toMark)
{
    return MakePanelMarksImpl(rows, toMark, std::make_index_sequence<N>{});
}
