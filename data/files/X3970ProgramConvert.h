#pragma once
// Conversion of a Fenn program into this instrument's 352-byte program
// record, in two stages: the Fenn storage layout (4490kai, 1820 bytes) into
// the intermediate layout of the model 3970 (456 bytes), and that into the
// record. Parameters without an exact counterpart are reported in
// tagX8830ConvertResult and marked in the program name.
//
// Every table lookup is bounded: a source code beyond a table takes the
// table's neutral entry (knob assignment: none; modulation-sequence code:
// off; formant shift: no shift).

#include <cstdint>

#include "data/params/X8830Record.h"

struct X4490KAI_COMB_PARAM {
    enum : int32_t { kSize = 1820, kTimbreStride = 228 };
    uint8_t aData[kSize];
};

struct X3970_COMB_PARAM {
    enum : int32_t { kSize = 456, kTimbreBase = 16, kTimbreStride = 164 };
    uint8_t aData[kSize];
};

// This instrument's program record (X8830Record.h), as the conversion
// writes it.
struct X8830_COMB_PARAM {
    uint8_t aData[kVxProgramRecordSize];
};

struct tagX8830ConvertResult {
    bool bFilter = false;      // "F" at name position 0
    bool bWaveShaper = false;  // "W" at position 1
    bool bKnobAssign = false;  // no mark
    bool bVocoder = false;     // "V" at position 2
    bool bPcm = false;         // "P" at position 3
};

// The intermediate record every first-stage conversion starts from.
extern const X3970_COMB_PARAM x3970_InitCombData_tbl;

// Lookups of the conversion tables, bounded as above.
int32_t X3970ConvertKnobAssign(int32_t value);
int32_t X3970ConvertModSeqCode(int32_t value);    // cnb_fcmodseq
int32_t X3970ConvertFormantShift(int32_t value);  // cnb_frmntsft

// First stage: fills dst from the initial record, then from src.
void cnv_paramall_x4490kai_2_x3970(const X4490KAI_COMB_PARAM* src, X3970_COMB_PARAM* dst);
void cnv_timbprm_x4490kai_2_x3970(uint32_t timbre, const X4490KAI_COMB_PARAM* src, X3970_COMB_PARAM* dst);

// Second stage: writes the bytes of dst that have a source in the
// intermediate record (the others keep what dst held) and sets the marks
// in the name. The result's flags are cleared first.
void ConvertProgram_x3970_to_x8830(const X3970_COMB_PARAM* src, X8830_COMB_PARAM* dst, tagX8830ConvertResult* result);
void ConvertTimbre(uint32_t timbre, const X3970_COMB_PARAM* src, X8830_COMB_PARAM* dst, tagX8830ConvertResult* result);
