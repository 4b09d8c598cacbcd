// The timbre synth page's controls, in control-index order, and the marks
// its background draws from them (shell/EditControlTable.h). Bindings are
// written with timbre 0; the page writes its own timbre into each. Header
// only: the skin generator includes it.
#pragma once
#include "shell/EditControlTable.h"

// The page's own edit kinds.
enum : int32_t {
    kTimbreEditKindList = 3,         // a picture strip whose press pops up the value names
    kTimbreEditKindEnvelope = 4,     // an envelope curve: its dragged points are written
    kTimbreEditKindLfo = 5,          // an LFO wave graph: display only
    kTimbreEditRandomize = 257,      // the randomise button (Shift: the simple randomiser)
    kTimbreEditOsc1CtrlLabel = 258,  // the names of OSC 1's two controls for its wave and mod
    kTimbreEditPcmUp = 259,          // the arrows that step OSC 1's PCM wave
    kTimbreEditPcmDown = 260,
};

// The LED groups: OSC 1 Mod picks one of four, each OSC 2 Mod LED is a bit.
enum : int32_t { kTimbreEditLedRadio = 0, kTimbreEditLedBits = 1 };

// The envelope curves: five points, handles of 7 pixels, the line's colour.
constexpr int32_t kTimbreEditEnvPoints = 5;
constexpr int32_t kTimbreEditEnvHandle = 7;
constexpr uint32_t kTimbreEditGraphColour = 0xFFD7D7D7u;
// The patch fields hold the longest source and destination ("Filter 2
// Cutoff" and its kind), and leave room for the intensity and its value.
constexpr int32_t kTimbreEditPatchChars = 20;
// The drive fields hold their longest names ("Post Filter") in a section
// narrow enough to leave the amplifier's values room inside its own.
constexpr int32_t kTimbreEditDriveChars = 14;

// clang-format off
inline constexpr tagEditControlRow kTimbreEditControls[] = {
    // class, x, y, w, h, {group, index, overlay, place}, kind, bitmap, dim, arg, arg2, flags, colour, label, label place
    {kEditCtlBitmapList, 22, 158, 60, 12, {2, 19, 0, 0}, kTimbreEditOsc1CtrlLabel, "BitmapListOsc1Ctrl1", nullptr, 11, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 85, 158, 60, 12, {2, 19, 0, 0}, kTimbreEditOsc1CtrlLabel, "BitmapListOsc1Ctrl2", nullptr, 11, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 173, 284, 120, 62, {2, 33, 0, 0}, kTimbreEditKindList, "BitmapListFilterRouting", nullptr, 4, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 21, 71, 64, 32, {2, 19, 0, 0}, kTimbreEditKindList, "BitmapListOscWaveform", nullptr, 8, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 21, 259, 64, 32, {2, 26, 0, 0}, kTimbreEditKindList, "BitmapListOscWaveform", nullptr, 8, 0, 0, 0, nullptr, kPanelLabelNone},
    // 5: the number and name fields; the PCM wave's holds its longest name, "Synth Triangle"
    {kEditCtlEditText, 24, 108, 8, 0, {2, 19, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 24, 139, 14, 0, {2, 24, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "PCM WAVE", kPanelLabelAbove},
    {kEditCtlEditText, 24, 296, 8, 0, {2, 26, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 20, 524, 8, 0, {2, 16, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TRANSPOSE", kPanelLabelAbove},
    {kEditCtlEditText, 389, 184, 5, 0, {2, 41, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TYPE", kPanelLabelLeft},
    {kEditCtlEditText, 692, 139, kTimbreEditDriveChars, 0, {2, 48, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "POSITION", kPanelLabelAbove},
    {kEditCtlEditText, 191, 414, 8, 0, {2, 79, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "WAVE", kPanelLabelAbove},
    {kEditCtlEditText, 287, 457, 5, 0, {2, 85, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "NOTE", kPanelLabelAbove},
    {kEditCtlEditText, 261, 414, 8, 0, {2, 83, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "KEY SYNC", kPanelLabelAbove},
    {kEditCtlEditText, 191, 524, 8, 0, {2, 86, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "WAVE", kPanelLabelAbove},
    {kEditCtlEditText, 287, 567, 5, 0, {2, 92, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "NOTE", kPanelLabelAbove},
    {kEditCtlEditText, 261, 524, 8, 0, {2, 90, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "KEY SYNC", kPanelLabelAbove},
    {kEditCtlEditText, 589, 408, kTimbreEditPatchChars, 0, {2, 93, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SOURCE 1", kPanelLabelLeft},
    {kEditCtlEditText, 589, 444, kTimbreEditPatchChars, 0, {2, 94, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SOURCE 2", kPanelLabelLeft},
    {kEditCtlEditText, 589, 480, kTimbreEditPatchChars, 0, {2, 95, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SOURCE 3", kPanelLabelLeft},
    {kEditCtlEditText, 589, 516, kTimbreEditPatchChars, 0, {2, 96, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SOURCE 4", kPanelLabelLeft},
    {kEditCtlEditText, 589, 552, kTimbreEditPatchChars, 0, {2, 97, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SOURCE 5", kPanelLabelLeft},
    {kEditCtlEditText, 589, 423, kTimbreEditPatchChars, 0, {2, 99, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "DEST", kPanelLabelLeft},
    {kEditCtlEditText, 589, 459, kTimbreEditPatchChars, 0, {2, 100, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "DEST", kPanelLabelLeft},
    {kEditCtlEditText, 589, 495, kTimbreEditPatchChars, 0, {2, 101, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "DEST", kPanelLabelLeft},
    {kEditCtlEditText, 589, 531, kTimbreEditPatchChars, 0, {2, 102, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "DEST", kPanelLabelLeft},
    {kEditCtlEditText, 589, 567, kTimbreEditPatchChars, 0, {2, 103, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "DEST", kPanelLabelLeft},
    {kEditCtlEditText, 90, 414, 8, 0, {1, 16, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "UNISON", kPanelLabelAbove},
    {kEditCtlEditText, 692, 111, kTimbreEditDriveChars, 0, {2, 50, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TYPE", kPanelLabelAbove},
    {kEditCtlEditText, 20, 414, 8, 0, {2, 12, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "ASSIGN", kPanelLabelAbove},
    {kEditCtlEditText, 90, 524, 8, 0, {1, 19, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "BEND", kPanelLabelAbove},
    {kEditCtlEditText, 178, 351, 17, 0, {2, 33, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 314, 351, 3, 0, {2, 55, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "A", kPanelLabelLeft},
    {kEditCtlEditText, 350, 351, 3, 0, {2, 56, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "D", kPanelLabelLeft},
    {kEditCtlEditText, 387, 351, 3, 0, {2, 57, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "S", kPanelLabelLeft},
    {kEditCtlEditText, 422, 351, 3, 0, {2, 58, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "R", kPanelLabelLeft},
    {kEditCtlEditText, 478, 351, 3, 0, {2, 60, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "VEL", kPanelLabelLeft},
    {kEditCtlEditText, 569, 234, 3, 0, {2, 63, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "A", kPanelLabelLeft},
    {kEditCtlEditText, 605, 234, 3, 0, {2, 64, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "D", kPanelLabelLeft},
    {kEditCtlEditText, 641, 234, 3, 0, {2, 65, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "S", kPanelLabelLeft},
    {kEditCtlEditText, 677, 234, 3, 0, {2, 66, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "R", kPanelLabelLeft},
    {kEditCtlEditText, 732, 234, 3, 0, {2, 68, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "VEL", kPanelLabelLeft},
    {kEditCtlEditText, 569, 351, 3, 0, {2, 71, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "A", kPanelLabelLeft},
    {kEditCtlEditText, 605, 351, 3, 0, {2, 72, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "D", kPanelLabelLeft},
    {kEditCtlEditText, 641, 351, 3, 0, {2, 73, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "S", kPanelLabelLeft},
    {kEditCtlEditText, 677, 351, 3, 0, {2, 74, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "R", kPanelLabelLeft},
    {kEditCtlEditText, 732, 351, 3, 0, {2, 76, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "VEL", kPanelLabelLeft},
    // 47: the BPM sync switches
    {kEditCtlSwitch, 190, 455, 44, 20, {2, 82, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "BPM SYNC", kPanelLabelAbove},
    {kEditCtlSwitch, 190, 565, 44, 20, {2, 89, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "BPM SYNC", kPanelLabelAbove},
    // 49: the knobs; the value overlay prints every one at its lower right, but the voice row's and
    // OSC 1's controls' below (no room between them, or before the mixer for "LPF 63"), Balance's
    // left of its top (its names run to 13 characters) and the pitch row's and LFO 2's over their
    // foot (the window ends below them)
    {kEditCtlKnobSmall, 19, 447, 0, 0, {1, 17, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "DETUNE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 69, 447, 0, 0, {1, 18, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "SPREAD", kPanelLabelAbove},
    {kEditCtlKnobSmall, 119, 447, 0, 0, {2, 15, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "ANALOG", kPanelLabelAbove},
    {kEditCtlKnobSmall, 19, 559, 0, 0, {2, 17, 1, 7}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "DETUNE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 69, 559, 0, 0, {2, 18, 1, 7}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "VIBRATO", kPanelLabelAbove},
    {kEditCtlKnobSmall, 119, 559, 0, 0, {1, 20, 1, 7}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "PORTA", kPanelLabelAbove},
    {kEditCtlKnobSmall, 39, 171, 0, 0, {2, 22, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlKnobSmall, 101, 171, 0, 0, {2, 23, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlKnobSmall, 39, 341, 0, 0, {2, 28, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "SEMITONE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 102, 341, 0, 0, {2, 29, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "TUNE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 389, 72, 0, 0, {2, 35, 1, 1}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "BALANCE", kPanelLabelAbove},
    {kEditCtlKnobLarge, 244, 112, 0, 0, {2, 36, 1, 0}, kEditKindValue, "KnobLarge", "KnobLargeDim", 0, 0, 0, 0, "CUTOFF", kPanelLabelAbove},
    {kEditCtlKnobLarge, 316, 112, 0, 0, {2, 37, 1, 0}, kEditKindValue, "KnobLarge", "KnobLargeDim", 0, 0, 0, 0, "RESONANCE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 456, 72, 0, 0, {2, 38, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "EG INT", kPanelLabelAbove},
    {kEditCtlKnobSmall, 389, 122, 0, 0, {2, 39, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "KEY TRACK", kPanelLabelAbove},
    {kEditCtlKnobSmall, 456, 122, 0, 0, {2, 40, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "VELOCITY", kPanelLabelAbove},
    {kEditCtlKnobLarge, 244, 219, 0, 0, {2, 42, 1, 0}, kEditKindValue, "KnobLarge", "KnobLargeDim", 0, 0, 0, 0, "CUTOFF", kPanelLabelAbove},
    {kEditCtlKnobLarge, 316, 219, 0, 0, {2, 43, 1, 0}, kEditKindValue, "KnobLarge", "KnobLargeDim", 0, 0, 0, 0, "RESONANCE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 456, 179, 0, 0, {2, 44, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "EG INT", kPanelLabelRight},
    {kEditCtlKnobSmall, 389, 229, 0, 0, {2, 45, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "KEY TRACK", kPanelLabelAbove},
    {kEditCtlKnobSmall, 456, 229, 0, 0, {2, 46, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "VELOCITY", kPanelLabelAbove},
    {kEditCtlKnobSmall, 178, 72, 0, 0, {2, 30, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "OSC 1", kPanelLabelAbove},
    {kEditCtlKnobSmall, 178, 123, 0, 0, {2, 31, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "OSC 2", kPanelLabelAbove},
    {kEditCtlKnobSmall, 178, 179, 0, 0, {2, 32, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "NOISE", kPanelLabelAbove},
    {kEditCtlKnobSmall, 557, 72, 0, 0, {2, 47, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "LEVEL", kPanelLabelAbove},
    {kEditCtlKnobSmall, 619, 72, 0, 0, {2, 52, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "PAN", kPanelLabelAbove},
    {kEditCtlKnobSmall, 619, 122, 0, 0, {2, 51, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "WS DEPTH", kPanelLabelAbove},
    {kEditCtlKnobSmall, 557, 122, 0, 0, {2, 53, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "KEY TRACK", kPanelLabelAbove},
    {kEditCtlKnobSmall, 178, 229, 0, 0, {2, 54, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "PUNCH", kPanelLabelAbove},
    {kEditCtlKnobSmall, 245, 447, 0, 0, {2, 81, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "FREQ", kPanelLabelAbove},
    {kEditCtlKnobSmall, 245, 558, 0, 0, {2, 88, 1, 7}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "FREQ", kPanelLabelAbove},
    // 80: the patch intensities, beside the fields of their patch
    {kEditCtlKnobSmall, 718, 409, 0, 0, {2, 105, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "INT", kPanelLabelAbove},
    {kEditCtlKnobSmall, 718, 445, 0, 0, {2, 106, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlKnobSmall, 718, 481, 0, 0, {2, 107, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlKnobSmall, 718, 517, 0, 0, {2, 108, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlKnobSmall, 718, 553, 0, 0, {2, 109, 1, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    // 85: OSC 1 Mod, one LED for each value
    {kEditCtlLed, 91, 70, 0, 0, {2, 21, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 0, kTimbreEditLedRadio, 0, 0, "WAVE", kPanelLabelRight},
    {kEditCtlLed, 91, 83, 0, 0, {2, 21, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 1, kTimbreEditLedRadio, 0, 0, "CROSS", kPanelLabelRight},
    {kEditCtlLed, 91, 96, 0, 0, {2, 21, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 2, kTimbreEditLedRadio, 0, 0, "UNISON", kPanelLabelRight},
    {kEditCtlLed, 91, 109, 0, 0, {2, 21, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 3, kTimbreEditLedRadio, 0, 0, "VPM", kPanelLabelRight},
    // 89: OSC 2 Mod, the ring bit and the sync bit
    {kEditCtlLed, 91, 270, 0, 0, {2, 27, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 0, kTimbreEditLedBits, 0, 0, "RING", kPanelLabelRight},
    {kEditCtlLed, 91, 283, 0, 0, {2, 27, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 1, kTimbreEditLedBits, 0, 0, "SYNC", kPanelLabelRight},
    // 91: the envelope curves and the LFO graphs
    {kEditCtlEnvelopeCurve, 299, 284, 199, 63, {2, 55, 0, 0}, kTimbreEditKindEnvelope, nullptr, nullptr, kTimbreEditEnvPoints, kTimbreEditEnvHandle, 0, kTimbreEditGraphColour, nullptr, kPanelLabelNone},
    {kEditCtlEnvelopeCurve, 554, 167, 199, 63, {2, 63, 0, 0}, kTimbreEditKindEnvelope, nullptr, nullptr, kTimbreEditEnvPoints, kTimbreEditEnvHandle, 0, kTimbreEditGraphColour, nullptr, kPanelLabelNone},
    {kEditCtlEnvelopeCurve, 554, 284, 199, 63, {2, 71, 0, 0}, kTimbreEditKindEnvelope, nullptr, nullptr, kTimbreEditEnvPoints, kTimbreEditEnvHandle, 0, kTimbreEditGraphColour, nullptr, kPanelLabelNone},
    {kEditCtlLfoGraph, 352, 404, 137, 63, {2, 81, 0, 0}, kTimbreEditKindLfo, nullptr, nullptr, 0, 0, 0, kTimbreEditGraphColour, nullptr, kPanelLabelNone},
    {kEditCtlLfoGraph, 352, 514, 137, 63, {2, 88, 0, 0}, kTimbreEditKindLfo, nullptr, nullptr, 0, 0, 0, kTimbreEditGraphColour, nullptr, kPanelLabelNone},
    // 96: the buttons
    {kEditCtlButton, 11, 9, 64, 20, {0, 0, 0, 0}, kTimbreEditRandomize, "ButtonRandomize", "ButtonRandomizeDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 138, 136, 22, 16, {0, 0, 0, 0}, kTimbreEditPcmUp, "ButtonArrowRight", "ButtonArrowRightDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 114, 136, 22, 16, {0, 0, 0, 0}, kTimbreEditPcmDown, "ButtonArrowLeft", "ButtonArrowLeftDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
};
// clang-format on

inline constexpr auto kTimbreEditPanelMarks = MakeEditPanelMarks(kTimbreEditControls);
