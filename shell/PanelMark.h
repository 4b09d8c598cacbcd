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

// A rectangle of the page, right and bottom exclusive; all 0 for none.
struct tagPanelBox {
    int32_t iLeft, iTop, iRight, iBottom;
};

// The sizes of the skin's bitmaps of each kind, taken where a record
// leaves its size 0, and the cells of the labels' and LCD fonts.
constexpr int32_t kPanelKnobSmallSize = 32;
constexpr int32_t kPanelKnobSize = 40;
constexpr int32_t kPanelKnobLargeSize = 48;
constexpr int32_t kPanelTextAdvance = 6;  // a glyph and a column of spacing
constexpr int32_t kPanelLineHeight = 9;   // one line of a text field
constexpr int32_t kPanelCapHeight = 7;    // capitals, digits and signs
// Only these glyphs reach below the capitals (the two rows of a line's foot).
constexpr const char* kPanelDescenders = ",;_gjpqy|";

constexpr int32_t PanelTextLength(const char* text)
{
    int32_t n = 0;
    while (text != nullptr && text[n] != 0)
        ++n;
    return n;
}

// The pixels a label covers: the last glyph's spacing column is not ink.
constexpr int32_t PanelTextWidth(const char* text)
{
    const int32_t n = PanelTextLength(text);
    return n > 0 ? n * kPanelTextAdvance - 1 : 0;
}

constexpr int32_t PanelTextHeight(const char* text)
{
    for (int32_t i = 0; text != nullptr && text[i] != 0; ++i)
        for (const char* d = kPanelDescenders; *d != 0; ++d)
            if (text[i] == *d)
                return kPanelLineHeight;
    return kPanelCapHeight;
}

constexpr bool PanelMarkIsKnob(int32_t kind)
{
    return kind == kPanelMarkKnobSmall || kind == kPanelMarkKnob || kind == kPanelMarkKnobLarge;
}

// Where the control of a mark lies: its record's size, or the kind's own.
constexpr tagPanelBox PanelMarkBox(const tagPanelMark& m)
{
    int32_t w = m.iWidth;
    int32_t h = m.iHeight;
    switch (m.iKind) {
    case kPanelMarkKnobSmall:
        w = w != 0 ? w : kPanelKnobSmallSize;
        h = h != 0 ? h : kPanelKnobSmallSize;
        break;
    case kPanelMarkKnob:
        w = w != 0 ? w : kPanelKnobSize;
        h = h != 0 ? h : kPanelKnobSize;
        break;
    case kPanelMarkKnobLarge:
        w = w != 0 ? w : kPanelKnobLargeSize;
        h = h != 0 ? h : kPanelKnobLargeSize;
        break;
    case kPanelMarkTextField:
        w = (w != 0 ? w : 1) * kPanelTextAdvance;
        h = h != 0 ? h : kPanelLineHeight;
        break;
    case kPanelMarkSwitch:
    case kPanelMarkButton:
        w = w != 0 ? w : 44;
        h = h != 0 ? h : 20;
        break;
    case kPanelMarkLed:
        w = w != 0 ? w : 32;
        h = h != 0 ? h : 12;
        break;
    case kPanelMarkSlider:
        w = w != 0 ? w : 22;
        h = h != 0 ? h : 95;
        break;
    default: break;
    }
    return tagPanelBox{m.iX, m.iY, m.iX + w, m.iY + h};
}

// The place a mark's label takes when its record says "default".
constexpr int32_t PanelLabelPlace(const tagPanelMark& m)
{
    if (m.iPlace != kPanelLabelDefault)
        return m.iPlace;
    if (m.iKind == kPanelMarkTextField)
        return kPanelLabelLeft;
    if (m.iKind == kPanelMarkLed)
        return kPanelLabelRight;
    return kPanelLabelAbove;
}

// Where the background prints a mark's label; all 0 for a mark without
// one. A strip's label lies inside the strip.
constexpr tagPanelBox PanelLabelBox(const tagPanelMark& m)
{
    const int32_t place = PanelLabelPlace(m);
    if (PanelTextLength(m.pLabel) == 0 || (place == kPanelLabelNone && m.iKind != kPanelMarkStrip))
        return tagPanelBox{0, 0, 0, 0};
    const tagPanelBox c = PanelMarkBox(m);
    const int32_t w = c.iRight - c.iLeft;
    const int32_t h = c.iBottom - c.iTop;
    const int32_t tw = PanelTextWidth(m.pLabel);
    const int32_t th = PanelTextHeight(m.pLabel);
    const bool knob = PanelMarkIsKnob(m.iKind);
    // A bare label stands at its point.
    int32_t x = m.iX;
    int32_t y = m.iY;
    if (m.iKind == kPanelMarkLabel) {
        // as it is
    } else if (m.iKind == kPanelMarkStrip) {
        x = m.iX + 9;
        y = m.iY + (h - kPanelCapHeight) / 2;
    } else if (place == kPanelLabelLeft) {
        x = m.iX - 8 - tw;
        y = m.iY + (h - kPanelCapHeight) / 2;
    } else if (place == kPanelLabelRight) {
        x = m.iX + w + 4;
        y = m.iY + (h - kPanelCapHeight) / 2;
    } else if (place == kPanelLabelBelow) {
        x = m.iX + (w - tw) / 2;
        y = m.iY + h + (knob ? 6 : 4);
    } else {
        x = m.iX + (w - tw) / 2;
        y = m.iY - (knob ? 14 : 11);
    }
    return tagPanelBox{x, y, x + tw, y + th};
}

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
