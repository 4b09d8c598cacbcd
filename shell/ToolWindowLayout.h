// Where the controls of the tool windows stand: the MIDI monitor's two
// message lines, the status log's nine text lines and its LED, the version
// window's two lines. The pages
// build their controls from these rows and the skin generator (tools/skin)
// draws the windows' backgrounds from them, so a line moved here moves its
// screen and its legend at the next build.
//
// Header only, no dependencies beyond the panel marks.
#pragma once
#include <cstdint>

#include "shell/PanelMark.h"

// One line of LCD characters (6 x 9 pixels each) at a point of the page.
struct tagToolTextRow {
    int32_t iX, iY;
    int32_t iChars;
};

// ---- MIDI monitor (600 x 178)

constexpr int32_t kMidiMonitorWidth = 600;
constexpr int32_t kMidiMonitorHeight = 178;
// The IN line (last SysEx received) and the OUT line (last message sent).
inline constexpr tagToolTextRow kMidiMonitorLines[2] = {{23, 88, 94}, {23, 133, 94}};
// The displays' (unused) number range.
constexpr int32_t kMidiMonitorTextMin = 0;
constexpr int32_t kMidiMonitorTextMax = 127;

// A line's screen and its legend above its left end.
constexpr tagPanelMark MidiMonitorScreen(const tagToolTextRow& row)
{
    return tagPanelMark{kPanelMarkTextField, row.iX, row.iY, row.iChars, 0, nullptr, kPanelLabelNone};
}
constexpr tagPanelMark MidiMonitorLegend(const tagToolTextRow& row, const char* text)
{
    return tagPanelMark{kPanelMarkLabel, row.iX - 4, row.iY - 19, 0, 0, text, kPanelLabelDefault};
}
inline constexpr tagPanelMark kMidiMonitorPanelMarks[] = {
    MidiMonitorScreen(kMidiMonitorLines[0]),
    MidiMonitorLegend(kMidiMonitorLines[0], "IN  - LAST SYSTEM EXCLUSIVE RECEIVED"),
    MidiMonitorScreen(kMidiMonitorLines[1]),
    MidiMonitorLegend(kMidiMonitorLines[1], "OUT - LAST MESSAGE SENT"),
};

// ---- Status log (600 x 178)

constexpr int32_t kStatusLogWidth = 600;
constexpr int32_t kStatusLogHeight = 178;
// Nine lines, the oldest at the top, 10 pixels apart.
constexpr int32_t kStatusLogLineCount = 9;
constexpr int32_t kStatusLogLineSpacing = 10;
inline constexpr tagToolTextRow kStatusLogFirstLine = {19, 65, 92};
// The LED that lights when a line is added and fades step by step: its
// place, where its back image comes from, and its 16 frames.
struct tagToolLedRow {
    int32_t iX, iY;
    int32_t iBackX, iBackY;
    int32_t iFrames;
};
inline constexpr tagToolLedRow kStatusLogLed = {571, 49, 571, 49, 16};

// ---- Version window (342 x 279)

constexpr int32_t kVersionInfoWidth = 342;
constexpr int32_t kVersionInfoHeight = 279;
// The version line and the publisher's line, in the page's LCD font.
inline constexpr tagToolTextRow kVersionInfoLines[2] = {{30, 228, 47}, {30, 246, 47}};
