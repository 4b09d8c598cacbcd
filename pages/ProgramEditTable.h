// The program page's controls, in control-index order, and the marks its
// background draws from them (shell/EditControlTable.h). Header only: the
// skin generator includes it.
#pragma once
#include "shell/EditControlTable.h"

// The page's own edit kinds.
enum : int32_t {
    // Kinds share one column of the table with the common kEditKind values, so a new number must
    // not clash with those. A number has meaning only together with its page: 3 is a pop-up list
    // on the timbre synth page, and 257 is the randomise button there. Rows 7 to 15 use this kind.
    kProgramEditDisplay = 3,       // bitmap lists: shown, never written
    // Rows 47 and 48 both bind {4, 0}; kEditRowSecondTimbre is what marks the second timbre's
    // graph.
    kProgramEditEqGraph = 7,       // the timbre's EQ response
    // The graphs of both filters bind {2, 36}, so the binding cannot tell filter 1 from filter 2.
    // The row's class and this kind do.
    kProgramEditFilterGraphA = 8,  // filter 1 response
    kProgramEditFilterGraphB = 9,  // filter 2 response
    // The open kinds do not follow the order of their buttons: row 1 holds kProgramEditOpenEq1
    // (259) and row 2 holds kProgramEditOpenSynth2 (258). Take the window from the row's kind, not
    // from 257 plus the index: that sum fits the other five buttons but swaps these two.
    kProgramEditOpenSynth1 = 257,  // the buttons open the sub-windows
    kProgramEditOpenSynth2 = 258,
    kProgramEditOpenEq1 = 259,
    kProgramEditOpenEq2 = 260,
    kProgramEditOpenArp = 261,
    kProgramEditOpenVocoder = 262,
    kProgramEditOpenMfx = 263,
    // Three bars for each timbre, rows 41 to 43 and 44 to 46, over the same bindings {2, 30}, {2,
    // 31} and {2, 32}. The second three combine kEditRowReadOnly with kEditRowSecondTimbre, so
    // flags have to be tested bit by bit, not compared whole.
    kProgramEditMixerBar = 264,     // the mixer levels: shown, never written
    // Row 16 has an all-zero binding, as the buttons and drag strips do, so it is the kind that
    // makes it the name field. In text rows the w column counts characters, here 8, and h stays 0.
    kProgramEditName = 265,         // the program name, typed in place
    // The kind has to be checked before the binding is read, because the first word is not a
    // parameter group here. Row 57 with {6, 0, 0, 0} selects kProgramDisplayFx1Ribbon, while row
    // 32 with {6, 1, 0, 0} is an ordinary value field in group 6.
    kProgramEditTextDisplay = 266,  // a text chosen by the binding's first word
    kProgramEditKnobAssign = 267,   // a press offers the knob-assign menu
};

// What a text display shows: the first word of its binding.
enum : int32_t {
    // As this selector is 0, row 53's binding is all zeros and still asks for a text. Zeros alone
    // do not mean that a text display has nothing to show.
    kProgramDisplayArpType = 0,
    kProgramDisplayArpLatchKeySync = 1,
    kProgramDisplayVocoderSource = 2,
    // Row 56 needs this explicit selector: a binding left at zeros would select the arpeggiator
    // type instead.
    kProgramDisplayEmpty = 3,
    kProgramDisplayFx1Type = 4,
    kProgramDisplayFx2Type = 5,
    // The two ribbon texts stand to the right of the group 6 value fields on the same lines: row
    // 57 beside row 32 at y 439, row 58 beside row 33 at y 459. Move each pair together.
    kProgramDisplayFx1Ribbon = 6,
    kProgramDisplayFx2Ribbon = 7,
};

// A few control indexes the page and its tests name.
enum : int32_t {
    // These numbers are row positions counted from 0 and are kept in step with the table by hand.
    // A row inserted before row 34 would move the arpeggiator's switch to 35, the number that now
    // names the vocoder's, so every later index here has to be raised as well.
    kProgramCtlVoiceModeList = 7,
    kProgramCtlName = 16,
    kProgramCtlArpSwitch = 34,
    kProgramCtlVocoderSwitch = 35,
    // First of four LEDs on {0, 35}, the binding that row 7 displays. Each LED's arg is the value
    // it stands for, and the rows are in arg order, so value 2 (SPLIT) is at 37 + 2 = 39.
    // Reordering the LEDs breaks that sum.
    kProgramCtlFirstVoiceLed = 37,
    kProgramCtlEqGraph1 = 47,
    // The second timbre's graph directly follows the first's, so a timbre of 0 or 1 can be added
    // to the first index: 47 + 1 = 48.
    kProgramCtlEqGraph2 = 48,
    // In the four filter names the letter is the filter and the digit the timbre, and the timbre
    // changes fastest. Filter 2 of timbre 1 is therefore at 51, not 50.
    kProgramCtlFilterA1 = 49,
    kProgramCtlFilterA2 = 50,
    kProgramCtlFilterB1 = 51,
    kProgramCtlFilterB2 = 52,
    kProgramCtlFirstDisplay = 53,
    // The last six rows. The two timbre strips share arg 3 and are told apart by arg2, 0 and 1;
    // the other four each have an arg of their own and leave arg2 at 0.
    kProgramCtlFirstStrip = 59,
    // The static_assert below the table compares this with the number of rows, so adding or
    // removing a row without changing it stops the build. Swapping two rows keeps the count at 65
    // and compiles, so the named indexes must then be checked by hand.
    kProgramCtlCount = 65,
};

// The graphs: the filter graphs' drawing area and handle range.
constexpr int32_t kProgramFilterGraphWidth = 60;
// Width and height go straight into the w and h of rows 49 to 52, so a change resizes all four
// graphs. With y 254 they end at 254 + 43 = 297, level with the EQ graphs (251 + 46) and 10 pixels
// above the ribbon strip at 307.
constexpr int32_t kProgramFilterGraphHeight = 43;
// Passed by the six mixer bars; the other rows of this table leave their colour at 0.
constexpr uint32_t kProgramMixerBarColour = 0xFFFF0000u;

// clang-format off
inline constexpr tagEditControlRow kProgramEditControls[] = {
    // class, x, y, w, h, {group, index, overlay, place}, kind, bitmap, dim, arg, arg2, flags, colour, label, label place
    {kEditCtlButton, 180, 134, 64, 15, {0, 0, 0, 0}, kProgramEditOpenSynth1, "ButtonEditSynth", "ButtonEditSynthDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 253, 134, 36, 15, {0, 0, 0, 0}, kProgramEditOpenEq1, "ButtonEditEq", "ButtonEditEqDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 473, 134, 64, 15, {0, 0, 0, 0}, kProgramEditOpenSynth2, "ButtonEditSynth", "ButtonEditSynthDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 546, 134, 36, 15, {0, 0, 0, 0}, kProgramEditOpenEq2, "ButtonEditEq", "ButtonEditEqDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 146, 409, 40, 15, {0, 0, 0, 0}, kProgramEditOpenArp, "ButtonEdit", "ButtonEditDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 301, 409, 40, 15, {0, 0, 0, 0}, kProgramEditOpenVocoder, "ButtonEdit", "ButtonEditDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 546, 409, 40, 15, {0, 0, 0, 0}, kProgramEditOpenMfx, "ButtonEdit", "ButtonEditDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 93, 61, 160, 56, {0, 35, 0, 0}, kProgramEditDisplay, "BitmapListVoiceMode", nullptr, 4, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 31, 184, 64, 32, {2, 19, 0, 0}, kProgramEditDisplay, "BitmapListOscWaveform", nullptr, 8, 0, 0, 0, "OSC 1", kPanelLabelAbove},
    {kEditCtlBitmapList, 104, 184, 64, 32, {2, 26, 0, 0}, kProgramEditDisplay, "BitmapListOscWaveform", nullptr, 8, 0, 0, 0, "OSC 2", kPanelLabelAbove},
    {kEditCtlBitmapList, 324, 184, 64, 32, {2, 19, 0, 0}, kProgramEditDisplay, "BitmapListOscWaveform", nullptr, 8, 0, kEditRowSecondTimbre, 0, "OSC 1", kPanelLabelAbove},
    {kEditCtlBitmapList, 397, 184, 64, 32, {2, 26, 0, 0}, kProgramEditDisplay, "BitmapListOscWaveform", nullptr, 8, 0, kEditRowSecondTimbre, 0, "OSC 2", kPanelLabelAbove},
    {kEditCtlBitmapList, 30, 219, 64, 14, {2, 21, 0, 0}, kProgramEditDisplay, "BitmapListOsc1Mod", nullptr, 4, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 103, 219, 64, 14, {2, 27, 0, 0}, kProgramEditDisplay, "BitmapListOsc2Mod", nullptr, 4, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 323, 219, 64, 14, {2, 21, 0, 0}, kProgramEditDisplay, "BitmapListOsc1Mod", nullptr, 4, 0, kEditRowSecondTimbre, 0, nullptr, kPanelLabelNone},
    {kEditCtlBitmapList, 396, 219, 64, 14, {2, 27, 0, 0}, kProgramEditDisplay, "BitmapListOsc2Mod", nullptr, 4, 0, kEditRowSecondTimbre, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 20, 14, 8, 0, {0, 0, 0, 0}, kProgramEditName, "LcdCharLargeWhite", "LcdCharLargeWhiteDim", 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 184, 10, 5, 0, {7, 0, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "BPM", kPanelLabelLeft},
    {kEditCtlEditText, 201, 22, 4, 0, {0, 43, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "OCTAVE", kPanelLabelLeft},
    {kEditCtlEditText, 489, 73, 14, 0, {0, 15, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SCALE", kPanelLabelAbove},
    {kEditCtlEditText, 489, 101, 14, 0, {0, 14, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SCALE KEY", kPanelLabelAbove},
    {kEditCtlEditText, 368, 73, 14, 0, {0, 42, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SPLIT KEY", kPanelLabelAbove},
    {kEditCtlEditText, 368, 101, 14, 0, {0, 41, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TIMBRE 2 MIDI CH", kPanelLabelAbove},
    {kEditCtlEditText, 62, 338, 11, 0, {0, 44, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "TIMBRE", kPanelLabelAbove},
    {kEditCtlEditText, 62, 363, 23, 0, {0, 45, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SCALE TYPE", kPanelLabelAbove},
    {kEditCtlEditText, 62, 388, 11, 0, {0, 49, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SCALE KEY", kPanelLabelAbove},
    {kEditCtlEditText, 244, 338, 20, 0, {0, 46, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SCALE RANGE", kPanelLabelAbove},
    {kEditCtlEditText, 244, 363, 20, 0, {0, 47, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "PITCH RANGE", kPanelLabelAbove},
    {kEditCtlEditText, 244, 388, 5, 0, {2, 110, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "FILTER INTENSITY", kPanelLabelAbove},
    {kEditCtlEditText, 426, 338, 11, 0, {0, 50, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "SETTING", kPanelLabelAbove},
    {kEditCtlEditText, 426, 363, 16, 0, {0, 52, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "ASSIGN", kPanelLabelAbove},
    {kEditCtlEditText, 426, 388, 11, 0, {0, 51, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "LOCK", kPanelLabelAbove},
    {kEditCtlEditText, 355, 439, 18, 0, {6, 1, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlEditText, 355, 459, 18, 0, {6, 25, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlSwitch, 15, 447, 0, 0, {7, 1, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "ON", kPanelLabelAbove},
    {kEditCtlSwitch, 204, 447, 0, 0, {5, 0, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "ON", kPanelLabelAbove},
    {kEditCtlSwitch, 15, 360, 0, 0, {0, 48, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "SCALE", kPanelLabelAbove},
    {kEditCtlLed, 19, 64, 0, 0, {0, 35, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 0, 0, 0, 0, "SINGLE", kPanelLabelRight},
    {kEditCtlLed, 19, 78, 0, 0, {0, 35, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 1, 0, 0, 0, "LAYER", kPanelLabelRight},
    {kEditCtlLed, 19, 91, 0, 0, {0, 35, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 2, 0, 0, 0, "SPLIT", kPanelLabelRight},
    {kEditCtlLed, 19, 104, 0, 0, {0, 35, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 3, 0, 0, 0, "MULTI", kPanelLabelRight},
    {kEditCtlValueBar, 215, 188, 62, 11, {2, 30, 0, 0}, kProgramEditMixerBar, "ValueBarMixer", nullptr, 0, 0, kEditRowReadOnly, kProgramMixerBarColour, "OSC 1", kPanelLabelLeft},
    {kEditCtlValueBar, 215, 202, 62, 11, {2, 31, 0, 0}, kProgramEditMixerBar, "ValueBarMixer", nullptr, 0, 0, kEditRowReadOnly, kProgramMixerBarColour, "OSC 2", kPanelLabelLeft},
    {kEditCtlValueBar, 215, 216, 62, 11, {2, 32, 0, 0}, kProgramEditMixerBar, "ValueBarMixer", nullptr, 0, 0, kEditRowReadOnly, kProgramMixerBarColour, "NOISE", kPanelLabelLeft},
    {kEditCtlValueBar, 508, 188, 62, 11, {2, 30, 0, 0}, kProgramEditMixerBar, "ValueBarMixer", nullptr, 0, 0, kEditRowReadOnly | kEditRowSecondTimbre, kProgramMixerBarColour, "OSC 1", kPanelLabelLeft},
    {kEditCtlValueBar, 508, 202, 62, 11, {2, 31, 0, 0}, kProgramEditMixerBar, "ValueBarMixer", nullptr, 0, 0, kEditRowReadOnly | kEditRowSecondTimbre, kProgramMixerBarColour, "OSC 2", kPanelLabelLeft},
    {kEditCtlValueBar, 508, 216, 62, 11, {2, 32, 0, 0}, kProgramEditMixerBar, "ValueBarMixer", nullptr, 0, 0, kEditRowReadOnly | kEditRowSecondTimbre, kProgramMixerBarColour, "NOISE", kPanelLabelLeft},
    {kEditCtlEqGraph, 181, 251, 101, 46, {4, 0, 0, 0}, kProgramEditEqGraph, nullptr, nullptr, 0, 0, kEditRowReadOnly, 0, "EQ", kPanelLabelAbove},
    {kEditCtlEqGraph, 474, 251, 101, 46, {4, 0, 0, 0}, kProgramEditEqGraph, nullptr, nullptr, 0, 0, kEditRowReadOnly | kEditRowSecondTimbre, 0, "EQ", kPanelLabelAbove},
    {kEditCtlFilterGraphA, 30, 254, kProgramFilterGraphWidth, kProgramFilterGraphHeight, {2, 36, 0, 0}, kProgramEditFilterGraphA, nullptr, nullptr, 0, 0, kEditRowReadOnly, 0, "FILTER 1", kPanelLabelAbove},
    {kEditCtlFilterGraphA, 323, 254, kProgramFilterGraphWidth, kProgramFilterGraphHeight, {2, 36, 0, 0}, kProgramEditFilterGraphA, nullptr, nullptr, 0, 0, kEditRowReadOnly | kEditRowSecondTimbre, 0, "FILTER 1", kPanelLabelAbove},
    {kEditCtlFilterGraphB, 103, 254, kProgramFilterGraphWidth, kProgramFilterGraphHeight, {2, 36, 0, 0}, kProgramEditFilterGraphB, nullptr, nullptr, 0, 0, kEditRowReadOnly, 0, "FILTER 2", kPanelLabelAbove},
    {kEditCtlFilterGraphB, 396, 254, kProgramFilterGraphWidth, kProgramFilterGraphHeight, {2, 36, 0, 0}, kProgramEditFilterGraphB, nullptr, nullptr, 0, 0, kEditRowReadOnly | kEditRowSecondTimbre, 0, "FILTER 2", kPanelLabelAbove},
    {kEditCtlStaticText, 61, 441, 18, 0, {kProgramDisplayArpType, 0, 0, 0}, kProgramEditTextDisplay, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 61, 456, 18, 0, {kProgramDisplayArpLatchKeySync, 0, 0, 0}, kProgramEditTextDisplay, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 250, 439, 11, 0, {kProgramDisplayVocoderSource, 0, 0, 0}, kProgramEditTextDisplay, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 250, 459, 11, 0, {kProgramDisplayEmpty, 0, 0, 0}, kProgramEditTextDisplay, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 469, 439, 18, 0, {kProgramDisplayFx1Ribbon, 0, 0, 0}, kProgramEditTextDisplay, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlStaticText, 469, 459, 18, 0, {kProgramDisplayFx2Ribbon, 0, 0, 0}, kProgramEditTextDisplay, nullptr, nullptr, 0, 0, kEditRowNoMark, 0, nullptr, kPanelLabelNone},
    {kEditCtlDragStrip, 7, 130, 88, 15, {0, 0, 0, 0}, kEditKindDragSource, nullptr, nullptr, 3, 0, 0, 0, "TIMBRE 1", kPanelLabelDefault},
    {kEditCtlDragStrip, 299, 130, 88, 15, {0, 0, 0, 0}, kEditKindDragSource, nullptr, nullptr, 3, 1, 0, 0, "TIMBRE 2", kPanelLabelDefault},
    {kEditCtlDragStrip, 7, 406, 106, 15, {0, 0, 0, 0}, kEditKindDragSource, nullptr, nullptr, 7, 0, 0, 0, "ARPEGGIATOR", kPanelLabelDefault},
    {kEditCtlDragStrip, 192, 406, 88, 15, {0, 0, 0, 0}, kEditKindDragSource, nullptr, nullptr, 6, 0, 0, 0, "VOCODER", kPanelLabelDefault},
    {kEditCtlDragStrip, 343, 406, 119, 15, {0, 0, 0, 0}, kEditKindDragSource, nullptr, nullptr, 5, 0, 0, 0, "MASTER EFFECT", kPanelLabelDefault},
    {kEditCtlDragStrip, 7, 307, 90, 15, {0, 0, 0, 0}, kEditKindDragSource, nullptr, nullptr, 9, 0, 0, 0, "RIBBON", kPanelLabelDefault},
};
// clang-format on

static_assert(sizeof(kProgramEditControls) / sizeof(kProgramEditControls[0]) == kProgramCtlCount,
              "one line per control of the page");

// Worked out at compile time from the table, so a row that is moved or relabelled needs no second
// edit here, but each entry must stay a constant expression. Whatever includes this header, the
// skin generator too, has to be rebuilt to pick up a changed row.
inline constexpr auto kProgramEditPanelMarks = MakeEditPanelMarks(kProgramEditControls);
