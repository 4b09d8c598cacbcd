#include "data/params/CX8830ParameterTable.h"

// Group 1: per-timbre common settings. Offsets are within the timbre block.
// clang-format off
const tagVxParameterDescriptor CX8830ParameterTable::sm_amTableTimbreCommon[CX8830ParameterTable::kNumTimbreCommon] = {
    // name, supported, byte, shift, mask, min, max, centre, automation, kind, knob, key
    {"Timbre SW", 0, 0, 7, 0x01, 0, 1, 0, 1, kVxKindOnOff, -1, "OnOff"},
    {"Sub Output Select", 0, 0, 4, 0x01, 0, 1, 0, 0, kVxKindList, -1, "SubOutSelect"},
    {"Arpeggiator Assign", 0, 0, 2, 0x03, 0, 3, 0, 1, kVxKindList, -1, "ArpAssign"},
    {"Out Balance", 0, 2, 0, 0xFF, 0, 127, 0, 0, kVxKindValue, -1, "Value"},
    {"MIDI Channel", 0, 4, 0, 0xFF, 0, 16, 0, 0, kVxKindList, -1, "MidiCh"},
    {"MIDI Filter Bend", 0, 5, 7, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"MIDI Filter CC", 0, 5, 6, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"MIDI Filter Pedal", 0, 5, 5, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"MIDI Filter ModWheel", 0, 5, 4, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"MIDI Filter Portamento SW", 0, 5, 3, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"MIDI Filter Damper", 0, 5, 2, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"MIDI Filter AfterTouch", 0, 5, 1, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"MIDI Filter Program Change", 0, 5, 0, 0x01, 0, 1, 0, 0, kVxKindOnOff, -1, "OnOff"},
    {"Key Zone Bottom", 0, 6, 0, 0xFF, 0, 127, 0, 0, kVxKindValue, -1, "Note"},
    {"Key Zone Top", 0, 7, 0, 0xFF, 0, 127, 0, 0, kVxKindValue, -1, "Note"},
    {"Unison SW", 0, 8, 7, 0x01, 0, 1, 0, 1, kVxKindOnOff, -1, "OnOff"},
    {"Unison SW", 1, 4, 0, 0x0F, 0, 3, 0, 1, kVxKindList, -1, "UnisonVoice"},
    {"Unison Detune", 1, 5, 0, 0xFF, 0, 99, 0, 1, kVxKindValue, -1, "Value"},
    {"Unison Spread", 1, 6, 0, 0xFF, 0, 127, 0, 1, kVxKindValue, -1, "Value"},
    {"Bend Range", 1, 13, 0, 0xFF, -12, 12, 64, 1, kVxKindValue, -1, "Value"},
    {"Portamento Time", 1, 14, 0, 0xFF, 0, 127, 0, 1, kVxKindValue, 1, "Value"},
    {"Portamento Curve", 0, 13, 0, 0x0F, 0, 4, 0, 1, kVxKindList, -1, "Curve"},
    {"Knob 1 Assign", 0, 0, 0, 0xFF, 0, 54, 0, 0, kVxKindList, -1, "KnobAssign"},
    {"Knob 2 Assign", 0, 1, 0, 0xFF, 0, 54, 0, 0, kVxKindList, -1, "KnobAssign"},
    {"Knob 3 Assign", 0, 2, 0, 0xFF, 0, 54, 0, 0, kVxKindList, -1, "KnobAssign"},
    {"Knob 4 Assign", 0, 3, 0, 0xFF, 0, 55, 0, 0, kVxKindList, -1, "KnobAssign"},
};
// clang-format on
