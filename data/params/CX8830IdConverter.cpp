#include "data/params/CX8830IdConverter.h"

#include "data/params/X8830Record.h"
#include "framework/hfc/HfcUtility.h"

namespace {
constexpr tagVxDeviceParamId kNone = CX8830IdConverter::kNoDeviceId;

bool IsTimbreGroup(uint32_t group)
{
    return group >= kX8830GroupTimbreCommon && group <= kX8830GroupTimbreIfx;
}
}  // namespace

constexpr tagVxDeviceParamId CX8830IdConverter::kNoDeviceId;

// One entry per descriptor row, in row order. For the per-timbre groups a's
// high nibble is left clear; the timbre goes in on conversion.
// clang-format off
const tagVxDeviceParamId CX8830IdConverter::sm_amProgCommonId[CX8830ParameterTable::kNumProgCommon] = {
    {0, 0},      //   0 "Program Name 1"
    {0, 1},      //   1 "Program Name 2"
    {0, 2},      //   2 "Program Name 3"
    {0, 3},      //   3 "Program Name 4"
    {0, 4},      //   4 "Program Name 5"
    {0, 5},      //   5 "Program Name 6"
    {0, 6},      //   6 "Program Name 7"
    {0, 7},      //   7 "Program Name 8"
    kNone,       //   8 "Program Name 9"
    kNone,       //   9 "Program Name 10"
    kNone,       //  10 "Program Name 11"
    kNone,       //  11 "Program Name 12"
    kNone,       //  12 "Category"
    kNone,       //  13 "Timbre Select"
    {0, 30},     //  14 "Scale Key"
    {0, 23},     //  15 "Scale"
    kNone,       //  16 "Illumination Mode"
    kNone,       //  17 "Panel Select"
    kNone,       //  18 "Drum Kit Timbre"
    kNone,       //  19 "Drum Kit Number"
    kNone,       //  20 "Drum Level"
    kNone,       //  21 "Drum Pan"
    kNone,       //  22 "Drum Note Shift"
    kNone,       //  23 "E.F. Input Source"
    kNone,       //  24 "E.F. Sensitivity"
    kNone,       //  25 "E.F. Response"
    kNone,       //  26 "E.F. Trigger Threshold"
    kNone,       //  27 "E.F. Trigger Note 1"
    kNone,       //  28 "E.F. Trigger Note 2"
    kNone,       //  29 "E.F. Trigger Note 3"
    kNone,       //  30 "E.F. Trigger Note 4"
    kNone,       //  31 "E.F. Trigger Note 5"
    kNone,       //  32 "E.F. Trigger Note 6"
    kNone,       //  33 "E.F. Trigger Note 7"
    kNone,       //  34 "E.F. Trigger Note 8"
    {0, 25},     //  35 "Voice Mode"
    {0, 24},     //  36 "Arpeggiator Timbre Assign"
    {0, 20},     //  37 "VCD Knob 1 Assign"
    {0, 21},     //  38 "VCD Knob 2 Assign"
    {0, 22},     //  39 "VCD Knob 3 Assign"
    kNone,       //  40 "VCD Knob 4 Assign"
    {0, 26},     //  41 "Timbre 2 MIDI Ch"
    {0, 27},     //  42 "Split Key"
    {0, 29},     //  43 "Octave"
    {112, 3},    //  44 "Long Ribbon Timbre Select"
    {112, 0},    //  45 "Long Ribbon Scale Type"
    {112, 1},    //  46 "Long Ribbon Scale Range"
    {112, 2},    //  47 "Long Ribbon (Pitch) Range"
    {112, 5},    //  48 "Long Ribbon Scale SW"
    {112, 6},    //  49 "Long Ribbon Scale Key"
    {112, 4},    //  50 "Short Ribbon Setting"
    {112, 8},    //  51 "Short Ribbon (Modulation) Lock"
    {112, 7},    //  52 "Short Ribbon (Modulation) Assign"
    {0, 28},     //  53 "CategoryNumber"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amTimbreCommonId[CX8830ParameterTable::kNumTimbreCommon] = {
    kNone,       //   0 "Timbre SW"
    kNone,       //   1 "Sub Output Select"
    kNone,       //   2 "Arpeggiator Assign"
    kNone,       //   3 "Out Balance"
    kNone,       //   4 "MIDI Channel"
    kNone,       //   5 "MIDI Filter Bend"
    kNone,       //   6 "MIDI Filter CC"
    kNone,       //   7 "MIDI Filter Pedal"
    kNone,       //   8 "MIDI Filter ModWheel"
    kNone,       //   9 "MIDI Filter Portamento SW"
    kNone,       //  10 "MIDI Filter Damper"
    kNone,       //  11 "MIDI Filter AfterTouch"
    kNone,       //  12 "MIDI Filter Program Change"
    kNone,       //  13 "Key Zone Bottom"
    kNone,       //  14 "Key Zone Top"
    kNone,       //  15 "Unison SW"
    {1, 8},      //  16 "Unison SW"
    {1, 9},      //  17 "Unison Detune"
    {1, 10},     //  18 "Unison Spread"
    {1, 16},     //  19 "Bend Range"
    {1, 17},     //  20 "Portamento Time"
    kNone,       //  21 "Portamento Curve"
    {1, 0},      //  22 "Knob 1 Assign"
    {1, 1},      //  23 "Knob 2 Assign"
    {1, 2},      //  24 "Knob 3 Assign"
    {1, 3},      //  25 "Knob 4 Assign"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amTimbreSynthId[CX8830ParameterTable::kNumTimbreSynth] = {
    kNone,       //   0 "Synth Name 1"
    kNone,       //   1 "Synth Name 2"
    kNone,       //   2 "Synth Name 3"
    kNone,       //   3 "Synth Name 4"
    kNone,       //   4 "Synth Name 5"
    kNone,       //   5 "Synth Name 6"
    kNone,       //   6 "Synth Name 7"
    kNone,       //   7 "Synth Name 8"
    kNone,       //   8 "Synth Name 9"
    kNone,       //   9 "Synth Name 10"
    kNone,       //  10 "Synth Name 11"
    kNone,       //  11 "Synth Name 12"
    {1, 11},     //  12 "Voice Assign"
    kNone,       //  13 "Trigger Mode"
    kNone,       //  14 "Key Priority"
    {1, 19},     //  15 "Analog Tuning"
    {1, 20},     //  16 "Transpose"
    {1, 21},     //  17 "Detune"
    {1, 22},     //  18 "Vibrato Intensity"
    {1, 23},     //  19 "OSC 1 Wave"
    kNone,       //  20 "OSC 1 Bus Select"
    {1, 24},     //  21 "OSC 1 Mod"
    {1, 25},     //  22 "OSC 1 Control 1"
    {1, 26},     //  23 "OSC 1 Control 2"
    {1, 27},     //  24 "OSC 1 PCM Wave"
    kNone,       //  25 "OSC 1 Drum PCM"
    {1, 32},     //  26 "OSC 2 Wave"
    {1, 33},     //  27 "OSC 2 Mod"
    {1, 34},     //  28 "OSC 2 Semitone"
    {1, 35},     //  29 "OSC 2 Tune"
    {1, 40},     //  30 "OSC 1 Level"
    {1, 41},     //  31 "OSC 2 Level"
    {1, 42},     //  32 "Noise Level"
    {1, 48},     //  33 "Filter Routing"
    kNone,       //  34 "Filter Link"
    {1, 49},     //  35 "Filter 1 Balance"
    {1, 50},     //  36 "Filter 1 Cutoff"
    {1, 51},     //  37 "Filter 1 Resonance"
    {1, 52},     //  38 "Filter 1 EG Int"
    {1, 53},     //  39 "Filter 1 Key Track"
    {1, 54},     //  40 "Filter 1 Velocity Sens"
    {1, 64},     //  41 "Filter 2 Type"
    {1, 66},     //  42 "Filter 2 Cutoff"
    {1, 67},     //  43 "Filter 2 Resonance"
    {1, 68},     //  44 "Filter 2 EG Int"
    {1, 69},     //  45 "Filter 2 Key Track"
    {1, 70},     //  46 "Filter 2 Velocity Sens"
    {1, 80},     //  47 "Level"
    {1, 82},     //  48 "Drive/WS Position"
    kNone,       //  49 "Drive/WS SW"
    {1, 81},     //  50 "Drive/WS Type"
    {1, 84},     //  51 "Drive/WS Depth"
    {1, 85},     //  52 "Pan"
    {1, 86},     //  53 "Key Track"
    {1, 87},     //  54 "Punch Level"
    {1, 96},     //  55 "Filter EG Attack"
    {1, 97},     //  56 "Filter EG Decay"
    {1, 98},     //  57 "Filter EG Sustain"
    {1, 99},     //  58 "Filter EG Release"
    kNone,       //  59 "Curve"
    {1, 100},    //  60 "Filter EG Velocity Intensity"
    kNone,       //  61 "Time Velo Sens"
    kNone,       //  62 "Time Key Track"
    {1, 112},    //  63 "Amp EG Attack"
    {1, 113},    //  64 "Amp EG Decay"
    {1, 114},    //  65 "Amp EG Sustain"
    {1, 115},    //  66 "Amp EG Release"
    kNone,       //  67 "Curve"
    {1, 116},    //  68 "Amp EG Velocity Intensity"
    kNone,       //  69 "Time Velo Sens"
    kNone,       //  70 "Time Key Track"
    {1, 128},    //  71 "Assignable EG Attack"
    {1, 129},    //  72 "Assignable EG Decay"
    {1, 130},    //  73 "Assignable EG Sustain"
    {1, 131},    //  74 "Assignable EG Release"
    kNone,       //  75 "Curve"
    {1, 132},    //  76 "Assignable EG Velocity Intensity"
    kNone,       //  77 "Time Velo Sens"
    kNone,       //  78 "Time Key Track"
    {1, 144},    //  79 "LFO 1 Wave"
    kNone,       //  80 "Shape"
    {1, 146},    //  81 "LFO 1 Frequency"
    {1, 147},    //  82 "LFO 1 BPM Sync"
    {1, 148},    //  83 "LFO 1 Key Sync"
    kNone,       //  84 "Init Phase"
    {1, 150},    //  85 "LFO 1 Sync Note"
    {1, 160},    //  86 "LFO 2 Wave"
    kNone,       //  87 "Shape"
    {1, 162},    //  88 "LFO 2 Frequency"
    {1, 163},    //  89 "LFO 2 BPM Sync"
    {1, 164},    //  90 "LFO 2 Key Sync"
    kNone,       //  91 "Init Phase"
    {1, 166},    //  92 "LFO 2 Sync Note"
    {2, 0},      //  93 "Patch 1 Source"
    {2, 4},      //  94 "Patch 2 Source"
    {2, 8},      //  95 "Patch 3 Source"
    {2, 12},     //  96 "Patch 4 Source"
    {2, 16},     //  97 "Patch 5 Source"
    {2, 20},     //  98 "Patch 6 Source"
    {2, 1},      //  99 "Patch 1 Destination"
    {2, 5},      // 100 "Patch 2 Destination"
    {2, 9},      // 101 "Patch 3 Destination"
    {2, 13},     // 102 "Patch 4 Destination"
    {2, 17},     // 103 "Patch 5 Destination"
    {2, 21},     // 104 "Patch 6 Destination"
    {2, 2},      // 105 "Patch 1 Intensity"
    {2, 6},      // 106 "Patch 2 Intensity"
    {2, 10},     // 107 "Patch 3 Intensity"
    {2, 14},     // 108 "Patch 4 Intensity"
    {2, 18},     // 109 "Patch 5 Intensity"
    {2, 22},     // 110 "Long Ribbon (Filter) Intensity"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amTimbreModSeqId[CX8830ParameterTable::kNumTimbreModSeq] = {
    // The mod sequencer has no instrument address.
    kNone,       //   0 "ModSeq SW"
    kNone,       //   1 "Type"
    kNone,       //   2 "Last Step"
    kNone,       //   3 "Run Mode"
    kNone,       //   4 "Key Sync"
    kNone,       //   5 "Resolution"
    kNone,       //   6 "ModSeq 1 Destination"
    kNone,       //   7 "ModSeq 2 Destination"
    kNone,       //   8 "ModSeq 3 Destination"
    kNone,       //   9 "ModSeq 1 Motion Type"
    kNone,       //  10 "ModSeq 2 Motion Type"
    kNone,       //  11 "ModSeq 3 Motion Type"
    kNone,       //  12 "ModSeq 1 Step 1 Value"
    kNone,       //  13 "ModSeq 1 Step 2 Value"
    kNone,       //  14 "ModSeq 1 Step 3 Value"
    kNone,       //  15 "ModSeq 1 Step 4 Value"
    kNone,       //  16 "ModSeq 1 Step 5 Value"
    kNone,       //  17 "ModSeq 1 Step 6 Value"
    kNone,       //  18 "ModSeq 1 Step 7 Value"
    kNone,       //  19 "ModSeq 1 Step 8 Value"
    kNone,       //  20 "ModSeq 1 Step 9 Value"
    kNone,       //  21 "ModSeq 1 Step 10 Value"
    kNone,       //  22 "ModSeq 1 Step 11 Value"
    kNone,       //  23 "ModSeq 1 Step 12 Value"
    kNone,       //  24 "ModSeq 1 Step 13 Value"
    kNone,       //  25 "ModSeq 1 Step 14 Value"
    kNone,       //  26 "ModSeq 1 Step 15 Value"
    kNone,       //  27 "ModSeq 1 Step 16 Value"
    kNone,       //  28 "ModSeq 2 Step 1 Value"
    kNone,       //  29 "ModSeq 2 Step 2 Value"
    kNone,       //  30 "ModSeq 2 Step 3 Value"
    kNone,       //  31 "ModSeq 2 Step 4 Value"
    kNone,       //  32 "ModSeq 2 Step 5 Value"
    kNone,       //  33 "ModSeq 2 Step 6 Value"
    kNone,       //  34 "ModSeq 2 Step 7 Value"
    kNone,       //  35 "ModSeq 2 Step 8 Value"
    kNone,       //  36 "ModSeq 2 Step 9 Value"
    kNone,       //  37 "ModSeq 2 Step 10 Value"
    kNone,       //  38 "ModSeq 2 Step 11 Value"
    kNone,       //  39 "ModSeq 2 Step 12 Value"
    kNone,       //  40 "ModSeq 2 Step 13 Value"
    kNone,       //  41 "ModSeq 2 Step 14 Value"
    kNone,       //  42 "ModSeq 2 Step 15 Value"
    kNone,       //  43 "ModSeq 2 Step 16 Value"
    kNone,       //  44 "ModSeq 3 Step 1 Value"
    kNone,       //  45 "ModSeq 3 Step 2 Value"
    kNone,       //  46 "ModSeq 3 Step 3 Value"
    kNone,       //  47 "ModSeq 3 Step 4 Value"
    kNone,       //  48 "ModSeq 3 Step 5 Value"
    kNone,       //  49 "ModSeq 3 Step 6 Value"
    kNone,       //  50 "ModSeq 3 Step 7 Value"
    kNone,       //  51 "ModSeq 3 Step 8 Value"
    kNone,       //  52 "ModSeq 3 Step 9 Value"
    kNone,       //  53 "ModSeq 3 Step 10 Value"
    kNone,       //  54 "ModSeq 3 Step 11 Value"
    kNone,       //  55 "ModSeq 3 Step 12 Value"
    kNone,       //  56 "ModSeq 3 Step 13 Value"
    kNone,       //  57 "ModSeq 3 Step 14 Value"
    kNone,       //  58 "ModSeq 3 Step 15 Value"
    kNone,       //  59 "ModSeq 3 Step 16 Value"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amTimbreIfxId[CX8830ParameterTable::kNumTimbreIfx] = {
    kNone,       //   0 "IFX SW"
    kNone,       //   1 "Type"
    kNone,       //   2 "Knob 1 Assign"
    kNone,       //   3 "Knob 2 Assign"
    kNone,       //   4 "Param 1"
    kNone,       //   5 "Param 2"
    kNone,       //   6 "Param 3"
    kNone,       //   7 "Param 4"
    kNone,       //   8 "Param 5"
    kNone,       //   9 "Param 6"
    kNone,       //  10 "Param 7"
    kNone,       //  11 "Param 8"
    kNone,       //  12 "Param 9"
    kNone,       //  13 "Param 10"
    kNone,       //  14 "Param 11"
    kNone,       //  15 "Param 12"
    kNone,       //  16 "Param 13"
    kNone,       //  17 "Param 14"
    kNone,       //  18 "Param 15"
    kNone,       //  19 "Param 16"
    kNone,       //  20 "Param 17"
    kNone,       //  21 "Param 18"
    kNone,       //  22 "Param 19"
    kNone,       //  23 "Param 20"
    kNone,       //  24 "IFX SW"
    kNone,       //  25 "Type"
    kNone,       //  26 "Knob 1 Assign"
    kNone,       //  27 "Knob 2 Assign"
    kNone,       //  28 "Param 1"
    kNone,       //  29 "Param 2"
    kNone,       //  30 "Param 3"
    kNone,       //  31 "Param 4"
    kNone,       //  32 "Param 5"
    kNone,       //  33 "Param 6"
    kNone,       //  34 "Param 7"
    kNone,       //  35 "Param 8"
    kNone,       //  36 "Param 9"
    kNone,       //  37 "Param 10"
    kNone,       //  38 "Param 11"
    kNone,       //  39 "Param 12"
    kNone,       //  40 "Param 13"
    kNone,       //  41 "Param 14"
    kNone,       //  42 "Param 15"
    kNone,       //  43 "Param 16"
    kNone,       //  44 "Param 17"
    kNone,       //  45 "Param 18"
    kNone,       //  46 "Param 19"
    kNone,       //  47 "Param 20"
    {9, 0},      //  48 "Low Frequency"
    {9, 1},      //  49 "Low Gain"
    {9, 2},      //  50 "High Frequency"
    {9, 3},      //  51 "High Gain"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amVocoderId[CX8830ParameterTable::kNumVocoder] = {
    {64, 0},     //   0 "Vocoder SW"
    kNone,       //   1 "Modulator Source"
    {64, 4},     //   2 "HPF Gate"
    kNone,       //   3 "Formant Data Play"
    kNone,       //   4 "Formant Motion Number"
    kNone,       //   5 "Input Source 2"
    {64, 1},     //   6 "Audio In Source"
    {64, 6},     //   7 "Gate Sens"
    {64, 7},     //   8 "Gate Threshold"
    {64, 8},     //   9 "HPF Level"
    {64, 9},     //  10 "Direct Level"
    {64, 10},    //  11 "Timbre 1 Level"
    {64, 11},    //  12 "Timbre 2 Level"
    {64, 12},    //  13 "Vocoder Level"
    {66, 1},     //  14 "Formant Shift"
    {66, 0},     //  15 "FC Mod Source"
    {66, 16},    //  16 "FC Offset"
    {66, 17},    //  17 "Resonance"
    {66, 18},    //  18 "FC Mod Int"
    {66, 19},    //  19 "E.F.Sens"
    kNone,       //  20 "Input Source 1"
    {65, 0},     //  21 "Band 1 Pan"
    {65, 2},     //  22 "Band 2 Pan"
    {65, 4},     //  23 "Band 3 Pan"
    {65, 6},     //  24 "Band 4 Pan"
    {65, 8},     //  25 "Band 5 Pan"
    {65, 10},    //  26 "Band 6 Pan"
    {65, 12},    //  27 "Band 7 Pan"
    {65, 14},    //  28 "Band 8 Pan"
    {65, 16},    //  29 "Band 9 Pan"
    {65, 18},    //  30 "Band 10 Pan"
    {65, 20},    //  31 "Band 11 Pan"
    {65, 22},    //  32 "Band 12 Pan"
    {65, 24},    //  33 "Band 13 Pan"
    {65, 26},    //  34 "Band 14 Pan"
    {65, 28},    //  35 "Band 15 Pan"
    {65, 30},    //  36 "Band 16 Pan"
    {65, 1},     //  37 "Band 1 Level"
    {65, 3},     //  38 "Band 2 Level"
    {65, 5},     //  39 "Band 3 Level"
    {65, 7},     //  40 "Band 4 Level"
    {65, 9},     //  41 "Band 5 Level"
    {65, 11},    //  42 "Band 6 Level"
    {65, 13},    //  43 "Band 7 Level"
    {65, 15},    //  44 "Band 8 Level"
    {65, 17},    //  45 "Band 9 Level"
    {65, 19},    //  46 "Band 10 Level"
    {65, 21},    //  47 "Band 11 Level"
    {65, 23},    //  48 "Band 12 Level"
    {65, 25},    //  49 "Band 13 Level"
    {65, 27},    //  50 "Band 14 Level"
    {65, 29},    //  51 "Band 15 Level"
    {65, 31},    //  52 "Band 16 Level"
    {67, 0},     //  53 "Band 1 Hold Data"
    {67, 1},     //  54 "Band 2 Hold Data"
    {67, 2},     //  55 "Band 3 Hold Data"
    {67, 3},     //  56 "Band 4 Hold Data"
    {67, 4},     //  57 "Band 5 Hold Data"
    {67, 5},     //  58 "Band 6 Hold Data"
    {67, 6},     //  59 "Band 7 Hold Data"
    {67, 7},     //  60 "Band 8 Hold Data"
    {67, 8},     //  61 "Band 9 Hold Data"
    {67, 9},     //  62 "Band 10 Hold Data"
    {67, 10},    //  63 "Band 11 Hold Data"
    {67, 11},    //  64 "Band 12 Hold Data"
    {67, 12},    //  65 "Band 13 Hold Data"
    {67, 13},    //  66 "Band 14 Hold Data"
    {67, 14},    //  67 "Band 15 Hold Data"
    {67, 15},    //  68 "Band 16 Hold Data"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amMfxId[CX8830ParameterTable::kNumMfx] = {
    kNone,       //   0 "MFX SW"
    {80, 1},     //   1 "FX 1 Type"
    {80, 2},     //   2 "Long Ribbon"
    {80, 3},     //   3 "Long Ribbon Polarity"
    {80, 16},    //   4 "Param 1"
    {80, 17},    //   5 "Param 2"
    {80, 18},    //   6 "Param 3"
    {80, 19},    //   7 "Param 4"
    {80, 20},    //   8 "Param 5"
    {80, 21},    //   9 "Param 6"
    {80, 22},    //  10 "Param 7"
    {80, 23},    //  11 "Param 8"
    {80, 24},    //  12 "Param 9"
    {80, 25},    //  13 "Param 10"
    {80, 26},    //  14 "Param 11"
    {80, 27},    //  15 "Param 12"
    {80, 28},    //  16 "Param 13"
    {80, 29},    //  17 "Param 14"
    {80, 30},    //  18 "Param 15"
    {80, 31},    //  19 "Param 16"
    {80, 32},    //  20 "Param 17"
    {80, 33},    //  21 "Param 18"
    {80, 34},    //  22 "Param 19"
    {80, 35},    //  23 "Param 20"
    kNone,       //  24 "MFX SW"
    {80, 49},    //  25 "FX 2 Type"
    {80, 50},    //  26 "Long Ribbon"
    {80, 51},    //  27 "Long Ribbon Polarity"
    {80, 64},    //  28 "Param 1"
    {80, 65},    //  29 "Param 2"
    {80, 66},    //  30 "Param 3"
    {80, 67},    //  31 "Param 4"
    {80, 68},    //  32 "Param 5"
    {80, 69},    //  33 "Param 6"
    {80, 70},    //  34 "Param 7"
    {80, 71},    //  35 "Param 8"
    {80, 72},    //  36 "Param 9"
    {80, 73},    //  37 "Param 10"
    {80, 74},    //  38 "Param 11"
    {80, 75},    //  39 "Param 12"
    {80, 76},    //  40 "Param 13"
    {80, 77},    //  41 "Param 14"
    {80, 78},    //  42 "Param 15"
    {80, 79},    //  43 "Param 16"
    {80, 80},    //  44 "Param 17"
    {80, 81},    //  45 "Param 18"
    {80, 82},    //  46 "Param 19"
    {80, 83},    //  47 "Param 20"
    kNone,       //  48 "Low Freq"
    kNone,       //  49 "Low Gain"
    kNone,       //  50 "High Freq"
    kNone,       //  51 "High Gain"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amArpCommonId[CX8830ParameterTable::kNumArpCommon] = {
    {96, 0},     //   0 "BPM"
    {96, 1},     //   1 "Arpeggiator SW"
    {96, 2},     //   2 "Key Sync"
    kNone,       //   3 "StepSeq Link"
    kNone,       //   4 "Link Last Step"
};

const tagVxDeviceParamId CX8830IdConverter::sm_amArpParamId[CX8830ParameterTable::kNumArpParam] = {
    {97, 1},     //   0 "Resolution"
    {97, 0},     //   1 "Type"
    {97, 6},     //   2 "Latch"
    {97, 2},     //   3 "Octave Range"
    {97, 3},     //   4 "Last Step"
    {97, 4},     //   5 "GateTime"
    {97, 5},     //   6 "Swing"
    kNone,       //   7 "Scan Zone Bottom"
    kNone,       //   8 "Scan Zone Top"
    {97, 16},    //   9 "Step 1 SW"
    {97, 17},    //  10 "Step 2 SW"
    {97, 18},    //  11 "Step 3 SW"
    {97, 19},    //  12 "Step 4 SW"
    {97, 20},    //  13 "Step 5 SW"
    {97, 21},    //  14 "Step 6 SW"
    {97, 22},    //  15 "Step 7 SW"
    {97, 23},    //  16 "Step 8 SW"
    kNone,       //  17 "Step 9 SW"
    kNone,       //  18 "Step 10 SW"
    kNone,       //  19 "Step 11 SW"
    kNone,       //  20 "Step 12 SW"
    kNone,       //  21 "Step 13 SW"
    kNone,       //  22 "Step 14 SW"
    kNone,       //  23 "Step 15 SW"
    kNone,       //  24 "Step 16 SW"
    kNone,       //  25 "Step 17 SW"
    kNone,       //  26 "Step 18 SW"
    kNone,       //  27 "Step 19 SW"
    kNone,       //  28 "Step 20 SW"
    kNone,       //  29 "Step 21 SW"
    kNone,       //  30 "Step 22 SW"
    kNone,       //  31 "Step 23 SW"
    kNone,       //  32 "Step 24 SW"
    kNone,       //  33 "Step 25 SW"
    kNone,       //  34 "Step 26 SW"
    kNone,       //  35 "Step 27 SW"
    kNone,       //  36 "Step 28 SW"
    kNone,       //  37 "Step 29 SW"
    kNone,       //  38 "Step 30 SW"
    kNone,       //  39 "Step 31 SW"
    kNone,       //  40 "Step 32 SW"
    kNone,       //  41 "Step 1 GateTime"
    kNone,       //  42 "Step 2 GateTime"
    kNone,       //  43 "Step 3 GateTime"
    kNone,       //  44 "Step 4 GateTime"
    kNone,       //  45 "Step 5 GateTime"
    kNone,       //  46 "Step 6 GateTime"
    kNone,       //  47 "Step 7 GateTime"
    kNone,       //  48 "Step 8 GateTime"
    kNone,       //  49 "Step 9 GateTime"
    kNone,       //  50 "Step 10 GateTime"
    kNone,       //  51 "Step 11 GateTime"
    kNone,       //  52 "Step 12 GateTime"
    kNone,       //  53 "Step 13 GateTime"
    kNone,       //  54 "Step 14 GateTime"
    kNone,       //  55 "Step 15 GateTime"
    kNone,       //  56 "Step 16 GateTime"
    kNone,       //  57 "Step 17 GateTime"
    kNone,       //  58 "Step 18 GateTime"
    kNone,       //  59 "Step 19 GateTime"
    kNone,       //  60 "Step 20 GateTime"
    kNone,       //  61 "Step 21 GateTime"
    kNone,       //  62 "Step 22 GateTime"
    kNone,       //  63 "Step 23 GateTime"
    kNone,       //  64 "Step 24 GateTime"
    kNone,       //  65 "Step 25 GateTime"
    kNone,       //  66 "Step 26 GateTime"
    kNone,       //  67 "Step 27 GateTime"
    kNone,       //  68 "Step 28 GateTime"
    kNone,       //  69 "Step 29 GateTime"
    kNone,       //  70 "Step 30 GateTime"
    kNone,       //  71 "Step 31 GateTime"
    kNone,       //  72 "Step 32 GateTime"
    kNone,       //  73 "Step 1 Velocity"
    kNone,       //  74 "Step 2 Velocity "
    kNone,       //  75 "Step 3 Velocity"
    kNone,       //  76 "Step 4 Velocity"
    kNone,       //  77 "Step 5 Velocity"
    kNone,       //  78 "Step 6 Velocity"
    kNone,       //  79 "Step 7 Velocity"
    kNone,       //  80 "Step 8 Velocity"
    kNone,       //  81 "Step 9 Velocity"
    kNone,       //  82 "Step 10 Velocity"
    kNone,       //  83 "Step 11 Velocity"
    kNone,       //  84 "Step 12 Velocity"
    kNone,       //  85 "Step 13 Velocity"
    kNone,       //  86 "Step 14 Velocity"
    kNone,       //  87 "Step 15 Velocity"
    kNone,       //  88 "Step 16 Velocity"
    kNone,       //  89 "Step 17 Velocity"
    kNone,       //  90 "Step 18 Velocity"
    kNone,       //  91 "Step 19 Velocity"
    kNone,       //  92 "Step 20 Velocity"
    kNone,       //  93 "Step 21 Velocity"
    kNone,       //  94 "Step 22 Velocity"
    kNone,       //  95 "Step 23 Velocity"
    kNone,       //  96 "Step 24 Velocity"
    kNone,       //  97 "Step 25 Velocity"
    kNone,       //  98 "Step 26 Velocity"
    kNone,       //  99 "Step 27 Velocity"
    kNone,       // 100 "Step 28 Velocity"
    kNone,       // 101 "Step 29 Velocity"
    kNone,       // 102 "Step 30 Velocity"
    kNone,       // 103 "Step 31 Velocity"
    kNone,       // 104 "Step 32 Velocity"
};
// Automation index 0 to 7.
const tagVxCommonParamId CX8830IdConverter::sm_amVstIndexConvertTable[CX8830IdConverter::kNumAutomationIndexes] = {
    {0, 18, 0}, {0, 19, 0}, {0, 20, 0}, {0, 21, 0}, {0, 22, 0}, {1, 0, 0}, {2, 15, 0}, {2, 36, 0},
};
// clang-format on

const tagVxDeviceParamId* CX8830IdConverter::GetGroupTable(uint32_t group)
{
    switch (group) {
    case 0: return sm_amProgCommonId;
    case 1: return sm_amTimbreCommonId;
    case 2: return sm_amTimbreSynthId;
    case 3: return sm_amTimbreModSeqId;
    case 4: return sm_amTimbreIfxId;
    case 5: return sm_amVocoderId;
    case 6: return sm_amMfxId;
    case 7: return sm_amArpCommonId;
    case 8: return sm_amArpParamId;
    default: return nullptr;
    }
}

CX8830IdConverter::CX8830IdConverter()
{
    const CX8830ParameterTable table;
    // Group and row order: equal pairs keep this order in the multimap, so a
    // look-up with lower_bound finds the first row inserted.
    for (uint32_t group = 0; group < kNumProgramGroups; ++group) {
        const int32_t rows = table.GetNumDescriptorsInGroup(group);
        m_aiNumRows[group] = rows;
        const tagVxDeviceParamId* pTable = GetGroupTable(group);
        for (int32_t row = 0; row < rows; ++row)
            m_mDeviceToCommon.emplace(pTable[row], tagVxCommonParamId{group, static_cast<uint32_t>(row), 0});
    }
    for (uint32_t i = 0; i < kNumAutomationIndexes; ++i)
        m_mCommonToIndex.emplace(sm_amVstIndexConvertTable[i], i);
}

bool CX8830IdConverter::CommonToDevice(const tagVxCommonParamId& common, tagVxDeviceParamId& device) const
{
    if (common.group >= kNumProgramGroups)
        return false;
    if (common.index >= static_cast<uint32_t>(m_aiNumRows[common.group]))
        return false;
    // Only two timbres exist; a larger sub would put a bogus nibble in a.
    if (IsTimbreGroup(common.group) && common.sub > 1)
        return false;
    tagVxDeviceParamId d = GetGroupTable(common.group)[common.index];
    if (IsTimbreGroup(common.group))
        d.a |= static_cast<int32_t>((common.sub * 16u + 16u) & 0xFFu);
    device = d;
    return true;
}

bool CX8830IdConverter::DeviceToCommon(const tagVxDeviceParamId& device, tagVxCommonParamId& common) const
{
    tagVxDeviceParamId key = device;
    uint32_t timbre = 0;
    const int32_t t = ((key.a >> 4) & 0x0F) - 1;
    if (t == 0 || t == 1) {
        key.a &= 0x0F;
        timbre = static_cast<uint32_t>(t);
    }

    const auto it = m_mDeviceToCommon.lower_bound(key);
    if (it == m_mDeviceToCommon.end() || !(it->first == key)) {
        HfcDebugPrintf("not found device id: %02x:%02x", static_cast<unsigned>(key.a), static_cast<unsigned>(key.b));
        return false;
    }
    common = it->second;
    // A timbre means nothing to the other groups; carrying it would give an
    // identifier that no control or page ever uses.
    common.sub = IsTimbreGroup(common.group) ? timbre : 0;
    return true;
}

bool CX8830IdConverter::CommonToIndex(const tagVxCommonParamId& common, uint32_t& index) const
{
    const auto it = m_mCommonToIndex.find(common);
    if (it == m_mCommonToIndex.end())
        return false;
    index = it->second;
    return true;
}

bool CX8830IdConverter::IndexToCommon(uint32_t index, tagVxCommonParamId& common) const
{
    if (index >= kNumAutomationIndexes)
        return false;
    common = sm_amVstIndexConvertTable[index];
    return true;
}

CVxIdConverter* VxCreateIdConverter()
{
    return CVxIdConverterSingleton<CX8830IdConverter>::CreateInstance();
}

void VxDestroyIdConverter()
{
    CVxIdConverterSingleton<CX8830IdConverter>::DestroyInstance();
}
