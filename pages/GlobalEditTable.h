// The global settings page's layout: where its three layers lie in the
// library window and in the background picture, the settings sheet's table
// of headings, names, number fields and user-scale cells, the frame's four
// function buttons, and the marks the background draws from them. Header
// only: the skin generator includes it without linking the program.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "shell/PanelMark.h"

// The frame lies at (0, 37) of the library window, 982 x 630, and draws the
// background at its own origin; the two sheets lie inside it.
constexpr int32_t kGlobalEditX = 0;
constexpr int32_t kGlobalEditY = 37;
constexpr int32_t kGlobalEditWidth = 982;
constexpr int32_t kGlobalEditHeight = 630;

// The settings sheet: its rectangle in the window, its origin in the
// background picture, and its grid.
constexpr int32_t kGlobalSheetX = 28;
constexpr int32_t kGlobalSheetY = 170;
constexpr int32_t kGlobalSheetWidth = 550;
constexpr int32_t kGlobalSheetHeight = 490;
constexpr int32_t kGlobalSheetBackX = kGlobalSheetX - kGlobalEditX;
constexpr int32_t kGlobalSheetBackY = kGlobalSheetY - kGlobalEditY;
constexpr int32_t kGlobalColumnWidth = 251;
constexpr int32_t kGlobalRowHeight = 13;
constexpr int32_t kGlobalValueOffset = 150;  // from a name to its number field
constexpr int32_t kGlobalNameChars = 24;
constexpr int32_t kGlobalFieldChars = 14;
constexpr int32_t kGlobalScaleChars = 3;
// The one-octave keyboard under the user-scale cells, in the sheet.
constexpr int32_t kGlobalKeyboardX = 0;
constexpr int32_t kGlobalKeyboardY = 130;

// The CC-map sheet: its rectangle in the window and its origin in the
// background; its list lies at (0, 12) of it, under the heading's row.
constexpr int32_t kCcMapPageX = 530;
constexpr int32_t kCcMapPageY = 170;
constexpr int32_t kCcMapPageWidth = 440;
constexpr int32_t kCcMapPageHeight = 470;
constexpr int32_t kCcMapBackX = kCcMapPageX - kGlobalEditX;
constexpr int32_t kCcMapBackY = kCcMapPageY - kGlobalEditY;
constexpr int32_t kCcMapListX = 0;
constexpr int32_t kCcMapListY = 12;
constexpr int32_t kCcMapListWidth = 430;
constexpr int32_t kCcMapListHeight = 450;
constexpr int32_t kCcMapListColumns = 2;
constexpr int32_t kCcMapListRows = 32;
// The rule the background draws between the list's two columns.
constexpr uint32_t kCcMapRuleColour = 0xFF4A4A55u;

// The global record's groups the page shows (the global parameter ids).
enum : int32_t {
    kGlobalGroupGlobal = 0,
    kGlobalGroupMidi = 1,
    kGlobalGroupMidiFilter = 2,
    kGlobalGroupUserScale = 3,
    kGlobalGroupLongRibbon = 4,
    kGlobalGroupCcMap = 5,
    kGlobalGroupFavoriteProgram = 6,
};
constexpr int32_t kGlobalCcMapRows = 64;

// What a sheet entry makes.
enum : int32_t {
    kGlobalEntryGrid = 0,       // a heading, or a name and its number field, on the grid
    kGlobalEntryScaleCell = 1,  // a number field over the keyboard picture
};

// What a sheet control does: headings and names only show, fields edit.
enum : int32_t {
    kGlobalEditKindHeading = 0,
    kGlobalEditKindName = 1,
    kGlobalEditKindField = 2,
};

// One sheet entry. Grid entries give a column (0 to 2) and a row (0 to 36);
// user-scale cells give x and y in pixels above the keyboard picture's top.
struct tagGlobalControlTable {
    int32_t iKind;
    int32_t iColumn;
    int32_t iRow;
    int32_t bHeading;
    int32_t iGroup;
    int32_t iIndex;
    char szLabel[24];
};

// The number of entries (headings, parameters and cells).
constexpr int32_t kGlobalControlTableSize = 77;

// clang-format off
inline constexpr tagGlobalControlTable kGlobalControlTable[kGlobalControlTableSize] = {
    // kind, column or x, row or y, heading, group, index, label
    {kGlobalEntryGrid, 0, 0, 1, 0, 0, "GLOBAL"},
    {kGlobalEntryGrid, 0, 1, 0, kGlobalGroupGlobal, 0, ""},   // Master Tune
    {kGlobalEntryGrid, 0, 2, 0, kGlobalGroupGlobal, 1, ""},   // Transpose
    {kGlobalEntryGrid, 0, 3, 0, kGlobalGroupGlobal, 7, ""},   // Velocity Curve
    {kGlobalEntryGrid, 0, 4, 0, kGlobalGroupGlobal, 5, ""},   // Position
    {kGlobalEntryGrid, 0, 5, 0, kGlobalGroupGlobal, 8, ""},   // Battery Type
    {kGlobalEntryGrid, 0, 6, 0, kGlobalGroupGlobal, 3, ""},   // Power Saving
    {kGlobalEntryGrid, 0, 7, 0, kGlobalGroupGlobal, 9, ""},   // Auto Power Off
    {kGlobalEntryGrid, 1, 0, 1, 0, 0, "MIDI"},
    {kGlobalEntryGrid, 1, 1, 0, kGlobalGroupMidi, 0, ""},     // Global MIDI Channel
    {kGlobalEntryGrid, 1, 2, 0, kGlobalGroupMidi, 1, ""},     // Local Control
    {kGlobalEntryGrid, 1, 3, 0, kGlobalGroupMidi, 3, ""},     // MIDI Clock
    {kGlobalEntryGrid, 1, 4, 0, kGlobalGroupMidi, 4, ""},     // MIDI Control 1
    {kGlobalEntryGrid, 1, 5, 0, kGlobalGroupMidi, 5, ""},     // MIDI Control 2
    {kGlobalEntryGrid, 1, 6, 0, kGlobalGroupMidi, 6, ""},     // MIDI Control 3
    {kGlobalEntryGrid, 1, 8, 1, 0, 0, "MIDI FILTER"},
    {kGlobalEntryGrid, 1, 9, 0, kGlobalGroupMidiFilter, 3, ""},   // Program Change
    {kGlobalEntryGrid, 1, 10, 0, kGlobalGroupMidiFilter, 2, ""},  // Control Change
    {kGlobalEntryGrid, 1, 11, 0, kGlobalGroupMidiFilter, 1, ""},  // Pitch Bend
    {kGlobalEntryGrid, 0, 9, 1, 0, 0, "USER SCALE"},
    {kGlobalEntryScaleCell, 9, 52, 0, kGlobalGroupUserScale, 0, ""},    // C
    {kGlobalEntryScaleCell, 23, 23, 0, kGlobalGroupUserScale, 1, ""},   // C#
    {kGlobalEntryScaleCell, 42, 52, 0, kGlobalGroupUserScale, 2, ""},   // D
    {kGlobalEntryScaleCell, 62, 23, 0, kGlobalGroupUserScale, 3, ""},   // D#
    {kGlobalEntryScaleCell, 75, 52, 0, kGlobalGroupUserScale, 4, ""},   // E
    {kGlobalEntryScaleCell, 108, 52, 0, kGlobalGroupUserScale, 5, ""},  // F
    {kGlobalEntryScaleCell, 118, 23, 0, kGlobalGroupUserScale, 6, ""},  // F#
    {kGlobalEntryScaleCell, 143, 52, 0, kGlobalGroupUserScale, 7, ""},  // G
    {kGlobalEntryScaleCell, 161, 23, 0, kGlobalGroupUserScale, 8, ""},  // G#
    {kGlobalEntryScaleCell, 176, 52, 0, kGlobalGroupUserScale, 9, ""},  // A
    {kGlobalEntryScaleCell, 202, 23, 0, kGlobalGroupUserScale, 10, ""}, // A#
    {kGlobalEntryScaleCell, 209, 52, 0, kGlobalGroupUserScale, 11, ""}, // B
    {kGlobalEntryGrid, 1, 13, 1, 0, 0, "LONG RIBBON"},
    {kGlobalEntryGrid, 1, 14, 0, kGlobalGroupLongRibbon, 0, ""},
    {kGlobalEntryGrid, 1, 15, 0, kGlobalGroupLongRibbon, 1, ""},
    {kGlobalEntryGrid, 0, 16, 1, 0, 0, "FAVORITE PROGRAM"},
    {kGlobalEntryGrid, 0, 17, 0, kGlobalGroupFavoriteProgram, 0, ""},
    {kGlobalEntryGrid, 0, 18, 0, kGlobalGroupFavoriteProgram, 1, ""},
    {kGlobalEntryGrid, 0, 19, 0, kGlobalGroupFavoriteProgram, 2, ""},
    {kGlobalEntryGrid, 0, 20, 0, kGlobalGroupFavoriteProgram, 3, ""},
    {kGlobalEntryGrid, 0, 21, 0, kGlobalGroupFavoriteProgram, 4, ""},
    {kGlobalEntryGrid, 0, 22, 0, kGlobalGroupFavoriteProgram, 5, ""},
    {kGlobalEntryGrid, 0, 23, 0, kGlobalGroupFavoriteProgram, 6, ""},
    {kGlobalEntryGrid, 0, 24, 0, kGlobalGroupFavoriteProgram, 7, ""},
    {kGlobalEntryGrid, 0, 25, 0, kGlobalGroupFavoriteProgram, 8, ""},
    {kGlobalEntryGrid, 0, 26, 0, kGlobalGroupFavoriteProgram, 9, ""},
    {kGlobalEntryGrid, 0, 27, 0, kGlobalGroupFavoriteProgram, 10, ""},
    {kGlobalEntryGrid, 0, 28, 0, kGlobalGroupFavoriteProgram, 11, ""},
    {kGlobalEntryGrid, 0, 29, 0, kGlobalGroupFavoriteProgram, 12, ""},
    {kGlobalEntryGrid, 0, 30, 0, kGlobalGroupFavoriteProgram, 13, ""},
    {kGlobalEntryGrid, 0, 31, 0, kGlobalGroupFavoriteProgram, 14, ""},
    {kGlobalEntryGrid, 0, 32, 0, kGlobalGroupFavoriteProgram, 15, ""},
    {kGlobalEntryGrid, 0, 33, 0, kGlobalGroupFavoriteProgram, 16, ""},
    {kGlobalEntryGrid, 0, 34, 0, kGlobalGroupFavoriteProgram, 17, ""},
    {kGlobalEntryGrid, 0, 35, 0, kGlobalGroupFavoriteProgram, 18, ""},
    {kGlobalEntryGrid, 0, 36, 0, kGlobalGroupFavoriteProgram, 19, ""},
    {kGlobalEntryGrid, 1, 17, 0, kGlobalGroupFavoriteProgram, 20, ""},
    {kGlobalEntryGrid, 1, 18, 0, kGlobalGroupFavoriteProgram, 21, ""},
    {kGlobalEntryGrid, 1, 19, 0, kGlobalGroupFavoriteProgram, 22, ""},
    {kGlobalEntryGrid, 1, 20, 0, kGlobalGroupFavoriteProgram, 23, ""},
    {kGlobalEntryGrid, 1, 21, 0, kGlobalGroupFavoriteProgram, 24, ""},
    {kGlobalEntryGrid, 1, 22, 0, kGlobalGroupFavoriteProgram, 25, ""},
    {kGlobalEntryGrid, 1, 23, 0, kGlobalGroupFavoriteProgram, 26, ""},
    {kGlobalEntryGrid, 1, 24, 0, kGlobalGroupFavoriteProgram, 27, ""},
    {kGlobalEntryGrid, 1, 25, 0, kGlobalGroupFavoriteProgram, 28, ""},
    {kGlobalEntryGrid, 1, 26, 0, kGlobalGroupFavoriteProgram, 29, ""},
    {kGlobalEntryGrid, 1, 27, 0, kGlobalGroupFavoriteProgram, 30, ""},
    {kGlobalEntryGrid, 1, 28, 0, kGlobalGroupFavoriteProgram, 31, ""},
    {kGlobalEntryGrid, 1, 29, 0, kGlobalGroupFavoriteProgram, 32, ""},
    {kGlobalEntryGrid, 1, 30, 0, kGlobalGroupFavoriteProgram, 33, ""},
    {kGlobalEntryGrid, 1, 31, 0, kGlobalGroupFavoriteProgram, 34, ""},
    {kGlobalEntryGrid, 1, 32, 0, kGlobalGroupFavoriteProgram, 35, ""},
    {kGlobalEntryGrid, 1, 33, 0, kGlobalGroupFavoriteProgram, 36, ""},
    {kGlobalEntryGrid, 1, 34, 0, kGlobalGroupFavoriteProgram, 37, ""},
    {kGlobalEntryGrid, 1, 35, 0, kGlobalGroupFavoriteProgram, 38, ""},
    {kGlobalEntryGrid, 1, 36, 0, kGlobalGroupFavoriteProgram, 39, ""},
    {kGlobalEntryGrid, 2, 0, 1, 0, 0, "CC# MAP"},
};
// clang-format on

// The top-left corner of an entry's first control in the sheet: a heading
// or name on the grid, a cell over the keyboard.
constexpr int32_t GlobalEntryX(const tagGlobalControlTable& entry)
{
    return entry.iKind == kGlobalEntryScaleCell ? kGlobalKeyboardX + entry.iColumn : entry.iColumn * kGlobalColumnWidth;
}
constexpr int32_t GlobalEntryY(const tagGlobalControlTable& entry)
{
    return entry.iKind == kGlobalEntryScaleCell ? kGlobalKeyboardY + entry.iRow : entry.iRow * kGlobalRowHeight;
}

// The frame's function buttons, in control order 1 to 4 (control 0 is the
// page-button strip), at their places in the page: 56 apart, so that
// "RECEIVE" and "TRANSMIT" above them read as two labels.
enum : int32_t { kGlobalButtonLoad = 0, kGlobalButtonSave = 1, kGlobalButtonReceive = 2, kGlobalButtonTransmit = 3 };
struct tagGlobalButtonRow {
    int32_t iX, iY;
    const char* pLabel;  // printed above it on the background
};
// clang-format off
inline constexpr tagGlobalButtonRow kGlobalEditButtons[4] = {
    {398, 69, "LOAD"},
    {454, 69, "SAVE"},
    {286, 69, "RECEIVE"},
    {342, 69, "TRANSMIT"},
};
// clang-format on
constexpr int32_t kGlobalButtonWidth = 44;
constexpr int32_t kGlobalButtonHeight = 20;

// The background's marks: a bezel and a label for each function button.
inline constexpr auto kGlobalEditPanelMarks = MakePanelMarks(kGlobalEditButtons, [](const tagGlobalButtonRow& r) {
    return tagPanelMark{kPanelMarkButton, r.iX, r.iY, kGlobalButtonWidth, kGlobalButtonHeight, r.pLabel,
                        kPanelLabelAbove};
});
