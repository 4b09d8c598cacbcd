// Where everything of a library window stands: the window, the strip of page
// tabs along its top, and the program list under it (the grid of 200
// program cells, the 40 favourite slots, the page buttons, the two
// displays, three buttons and two switches). The pages draw from these
// numbers and the skin generator (tools/skin) paints the backgrounds from
// them, so a control moved here moves its label and its panel at the next
// build.
//
// Header only, no dependencies beyond the panel marks: the generator
// includes it without linking the program.
#pragma once
#include <cstdint>

#include "shell/PanelMark.h"

// ---- The window (its client area)

constexpr int32_t kLibraryWindowWidth = 982;
constexpr int32_t kLibraryWindowHeight = 667;

// ---- Page tabs (982 x 37 at the window's origin)

constexpr int32_t kPageSelectWidth = 982;
constexpr int32_t kPageSelectHeight = 37;
constexpr int32_t kPageSelectPageCount = 2;
// The two tabs: 69 x 29 with 8 pixels between them, the row 249 x 30 at
// (23, 6); the tab pictures come in a strip of the row's size, one frame per
// page shown.
constexpr int32_t kPageTabX = 23;
constexpr int32_t kPageTabY = 6;
constexpr int32_t kPageTabRowWidth = 249;
constexpr int32_t kPageTabRowHeight = 30;
constexpr int32_t kPageTabWidth = 69;
constexpr int32_t kPageTabHeight = 29;
constexpr int32_t kPageTabGap = 8;
// The label of a dragged tab stands this far into its picture.
constexpr int32_t kPageTabDragTextInset = 5;

// ---- Program list (982 x 630 under the tabs)

constexpr int32_t kProgramListX = 0;
constexpr int32_t kProgramListY = kPageSelectHeight;
constexpr int32_t kProgramListWidth = 982;
constexpr int32_t kProgramListHeight = 630;

// The grid of programs: 40 rows of 12 pixels, programs running down the
// columns. A cell is drawn 13 high, so neighbours share a line.
constexpr int32_t kProgramCellLeft = 23;
constexpr int32_t kProgramCellTop = 131;
constexpr int32_t kProgramCellHeight = 12;
constexpr int32_t kProgramCellDrawHeight = 13;
constexpr int32_t kProgramCellGap = 4;
constexpr int32_t kProgramRows = 40;
// Cell widths and programs per page of view modes 0, 1 and 2.
constexpr int32_t kProgramCellWidth[3] = {935, 188, 96};
constexpr int32_t kProgramCellsPerPage[3] = {40, 200, 400};
// Information columns of view modes 0, 1 and 2, and the characters a
// column's text keeps. View mode 0 keeps 17: its columns are 104 pixels
// apart, room for 17 characters of 6 before the next separator, so that
// "Scale: 3 Oct(Rev)" is read whole. View mode 1 keeps 12, but 13 of a
// category: its column has 82 pixels to the cell's frame, room for 13, so
// that "Strings / Pad" is read whole.
constexpr int32_t kProgramInfoColumns[3] = {8, 1, 0};
constexpr int32_t kProgramInfoChars[3] = {17, 12, 0};
constexpr int32_t kProgramInfoCategoryChars = 13;
// Inside a cell: the number box, the number, the name, the first column's
// separator and text, and the pitch of the columns.
constexpr int32_t kProgramNumberBoxWidth = 20;
constexpr int32_t kProgramNumberX = 2;
constexpr int32_t kProgramNameX = 25;
constexpr int32_t kProgramTextY = 3;
constexpr int32_t kProgramInfoSeparatorX = 100;
constexpr int32_t kProgramInfoTextX = 102;
constexpr int32_t kProgramInfoPitch = 104;

// Favourite slots: five rows (favourite banks 1 to 5) of eight (A to H).
constexpr int32_t kFavoriteLeft = 580;
constexpr int32_t kFavoriteTop = 37;
constexpr int32_t kFavoriteWidth = 48;
constexpr int32_t kFavoriteHeight = 12;
constexpr int32_t kFavoriteGap = 10;
constexpr int32_t kFavoriteColumns = 8;
constexpr int32_t kFavoriteCount = 40;
constexpr int32_t kFavoriteTextX = 10;

// Page buttons A to E of view mode 0.
constexpr int32_t kPageButtonLeft = 580;
constexpr int32_t kPageButtonTop = 108;
constexpr int32_t kPageButtonWidth = 76;
constexpr int32_t kPageButtonHeight = 15;
constexpr int32_t kPageButtonGap = 6;
constexpr int32_t kPageButtonCount = 5;
constexpr int32_t kPageButtonTextX = 16;
constexpr int32_t kPageButtonTextY = 4;

// Everything above this line belongs to the favourites, the page buttons
// and the controls; the program grid lies below it.
constexpr int32_t kProgramListSplitY = kProgramCellTop;

// The list's colours (0xAARRGGBB).
constexpr uint32_t kProgramListFrameColour = 0xFF444444u;
constexpr uint32_t kProgramListHoldColour = 0x55B0B0B0u;
constexpr uint32_t kProgramListDropColour = 0xAAFF0000u;
constexpr uint32_t kProgramListSelectColour = 0xFF999999u;
constexpr uint32_t kProgramListNumberColour = 0xAAAAAAAAu;
constexpr uint32_t kProgramListSeparatorColour = 0xFF777777u;

// The list's controls in control order: three buttons, two switches, two
// displays. The images are bitmap names; a display's image is its font.
enum eProgramListControlKind : int32_t {
    kProgramListButton = 0,
    kProgramListSwitch = 1,
    kProgramListDisplay = 2,
};
struct tagProgramListControlRow {
    int32_t iKind;       // eProgramListControlKind
    int32_t iX, iY;      // in the layer
    const char* pImage;  // bitmap of the control (a display's font)
    int32_t iWidth;      // pixels of the control (a display: characters)
    int32_t iHeight;     // pixels
    const char* pLabel;  // printed on the panel above it; null: none
};
constexpr int32_t kProgramListButtonCount = 3;
constexpr int32_t kProgramListSwitchCount = 2;
constexpr int32_t kProgramListDisplayCount = 2;
constexpr int32_t kProgramListDisplayChars = 15;
inline constexpr tagProgramListControlRow kProgramListControls[] = {
    {kProgramListButton, 395, 69, "ButtonPopup", 44, 20, "VIEW"},
    {kProgramListButton, 291, 69, "ButtonFunction", 44, 20, "INFO"},
    // The edit button carries its name on its face.
    {kProgramListButton, 202, 69, "ButtonEditLarge", 72, 20, nullptr},
    {kProgramListSwitch, 447, 69, "SwitchOnOff", 44, 20, "AUTO DUMP"},
    {kProgramListSwitch, 343, 69, "SwitchOnOff", 44, 20, "VIEW ALL"},
    // The number and name of the first selected program, and its category.
    {kProgramListDisplay, 23, 65, "LcdCharLargeWhite", kProgramListDisplayChars, 18, nullptr},
    {kProgramListDisplay, 23, 55, "LcdCharWhite", kProgramListDisplayChars, 9, nullptr},
};
constexpr int32_t kProgramListControlCount = sizeof(kProgramListControls) / sizeof(kProgramListControls[0]);

constexpr tagPanelMark ProgramListMark(const tagProgramListControlRow& row)
{
    return row.iKind == kProgramListDisplay
               ? tagPanelMark{kPanelMarkLabel, row.iX, row.iY, 0, 0, nullptr, kPanelLabelNone}
               : tagPanelMark{row.iKind == kProgramListButton ? kPanelMarkButton : kPanelMarkSwitch,
                              row.iX,
                              row.iY,
                              row.iWidth,
                              row.iHeight,
                              row.pLabel,
                              kPanelLabelAbove};
}
inline constexpr auto kProgramListPanelMarks = MakePanelMarks(kProgramListControls, ProgramListMark);
