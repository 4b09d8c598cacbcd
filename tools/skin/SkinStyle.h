// Colours of the skin. The controls and the fonts exist once for all three
// colour schemes, so their colours are fixed here; the page backgrounds come
// in three schemes (0 "Red": a deep red panel, 1 "Black", 2 "White"), so
// every text that a control draws lands on a part of the page that is dark
// in every scheme (LCD windows and display panels), and only the labels the
// background prints itself follow the scheme.
#pragma once
#include <cstdint>

#include "shell/ColourScheme.h"
#include "tools/skin/SkinImage.h"

namespace skin {
// Fixed colours.
constexpr uint32_t kAccent = Rgb(0xFF8C2E);      // lit LEDs, value arcs, selections
constexpr uint32_t kAccentDark = Rgb(0x33190C);  // unlit LED lens
constexpr uint32_t kLcdFill = Rgb(0x0E1215);     // every LCD window and display panel
constexpr uint32_t kLcdText = Rgb(0xECEEF0);     // "LcdCharWhite"
constexpr uint32_t kLcdTextDim = Rgb(0x6E767E);  // "LcdCharWhiteDim": disabled fields
constexpr uint32_t kInkText = Rgb(0x0A0A0A);     // "LcdChar": text on light fills
constexpr uint32_t kInkTextDim = Rgb(0x5C5C5C);
constexpr uint32_t kStrongText = Rgb(0xFFAA55);  // "LcdCharStrong": headings on display panels
constexpr uint32_t kStrongTextDim = Rgb(0x7A5A3A);
constexpr uint32_t kPositiveLcd = Rgb(0xC9D2C6);  // "LcdCharBack": a light LCD cell
constexpr uint32_t kKeyTop = Rgb(0x5B6067);       // push-button caps
constexpr uint32_t kKeyBottom = Rgb(0x3A3D42);
constexpr uint32_t kKeyEdge = Rgb(0x141517);
constexpr uint32_t kKeyText = Rgb(0xEDEFF1);

struct tagScheme {
    const char* pSuffix;  // appended to "BG_" + page name
    uint32_t uPanelTop, uPanelBottom;
    uint32_t uHeaderTop, uHeaderBottom;  // the title band along the top
    uint32_t uSectionFill, uSectionEdge, uSectionLight;
    uint32_t uLegend;    // section headings
    uint32_t uLabel;     // labels of controls
    uint32_t uMark;      // ticks, slots, grips
    uint32_t uLcdBezel;  // ring around LCD windows
};

// In the order of the schemes' stored numbers.
constexpr tagScheme kSchemes[kColourSchemeCount] = {
    // A red instrument panel: burgundy sections set into it, a darker band
    // along the top, warm white labels and amber headings.
    {GetColourSchemeSuffix(ColourScheme::Red), Rgb(0x761C23), Rgb(0x5C151B), Rgb(0x440E13), Rgb(0x360A0F),
     Rgb(0x4F1117), Rgb(0x270609), Rgb(0x95383F), Rgb(0xFFC46E), Rgb(0xF6E7E2), Rgb(0xD9A19B), Rgb(0x88313A)},
    {GetColourSchemeSuffix(ColourScheme::Black), Rgb(0x1B1B1C), Rgb(0x121213), Rgb(0x0B0B0C), Rgb(0x080808),
     Rgb(0x0F0F10), Rgb(0x000000), Rgb(0x2C2C2E), Rgb(0xF0A35A), Rgb(0xC6C6C6), Rgb(0x707070), Rgb(0x3C3F44)},
    {GetColourSchemeSuffix(ColourScheme::White), Rgb(0xE6E8EB), Rgb(0xD5D8DC), Rgb(0xC8CCD1), Rgb(0xBDC1C6),
     Rgb(0xEEF0F2), Rgb(0xA6ABB2), Rgb(0xFFFFFF), Rgb(0x6E3404), Rgb(0x1F2327), Rgb(0x6B717A), Rgb(0x8E949B)},
};
}  // namespace skin
