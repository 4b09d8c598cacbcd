/*
 * Turns a source record into the program record by copying whole blocks of bytes and then
 * correcting the bytes whose coding differs. The first stage starts from a fixed initial record,
 * fills in the common bytes, both timbres, the vocoder and the arpeggiator, and passes code
 * numbers through the lookup tables. The second stage takes its input from that intermediate
 * record alone; its timbre step raises flags in the result, and the name is marked last, once both
 * timbres have reported. The converters return without writing when an argument is null.
 */
#include "data/files/X3970ProgramConvert.h"

#include "data/model/CProgramParameterConverter.h"

#include <algorithm>
#include <cstring>

namespace {

// Fenn knob-assign numbers to ours; 0 is "no assignment".
// clang-format off
const uint8_t s_aiKnobAssignConvertTable[52] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
    36, 0,  0,  0,  0,  38, 37, 43, 44, 45, 0,  0,  0,  0,  0,  0,
};
// clang-format on

// Modulation-sequence destination codes; 0 is "off".
const uint8_t cnb_fcmodseq[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 0, 0};

// Formant shift codes; entry 0 (code 4) is no shift.
const uint8_t cnb_frmntsft[5] = {4, 5, 6, 3, 2};

uint8_t S(const X4490KAI_COMB_PARAM* src, int32_t n)
{
    return src->aData[n];
}

}  // namespace

// Only the bytes that the conversion reads without writing them first are
// meaningful here: the fixed bytes of each timbre and the arpeggiator tail.
static X3970_COMB_PARAM MakeInitCombData()
{
    X3970_COMB_PARAM t{};
    for (int32_t timbre = 0; timbre < 2; ++timbre) {
        // Offsets from T include the 16 common bytes before the first timbre, so T[16] is a
        // timbre's first byte and timbre 1's T[24] is byte 164 + 24 = 188.
        uint8_t* T = t.aData + X3970_COMB_PARAM::kTimbreStride * timbre;
        for (int32_t n : {24, 31, 43, 63, 69, 75, 81})
            T[n] = 0xFF;
    }
    // The first stage writes nothing past byte 452, so this value and the two zeros after it reach
    // the second stage as they are set here.
    t.aData[453] = 0xFF;
    return t;
}
const X3970_COMB_PARAM x3970_InitCombData_tbl = MakeInitCombData();

// 41 gives 38 and 42 gives 37, while 37 to 40 and 46 to 51 give 0, the same as a number past the
// table.
int32_t X3970ConvertKnobAssign(int32_t value)
{
    if (value < 0 || value >= 52)
        return 0;
    return s_aiKnobAssignConvertTable[value];
}

// Codes up to 8 keep their number; 9 gives 0, so 10, 11 and 12 move down to 9, 10 and 11.
int32_t X3970ConvertModSeqCode(int32_t value)
{
    if (value < 0 || value >= 15)
        return 0;
    return cnb_fcmodseq[value];
}

int32_t X3970ConvertFormantShift(int32_t value)
{
    if (value < 0 || value >= 5)
        return cnb_frmntsft[0];
    return cnb_frmntsft[value];
}

// Writes T[16] to T[107] and T[156] to T[159]. The bytes between keep what dst held, which is why
// the caller copies the initial record first.
void cnv_timbprm_x4490kai_2_x3970(uint32_t timbre, const X4490KAI_COMB_PARAM* src, X3970_COMB_PARAM* dst)
{
    if (timbre > 1 || src == nullptr || dst == nullptr)
        return;
    const uint8_t* U = src->aData + X4490KAI_COMB_PARAM::kTimbreStride * timbre;
    uint8_t* T = dst->aData + X3970_COMB_PARAM::kTimbreStride * timbre;

    std::memcpy(T + 16, U + 76, 4);
    // Bit 7 decides whether the low nibble counts: 0x85 gives min(5, 2) + 1 = 3, while 0x05 gives
    // 0.
    T[20] = (U[56] & 0x80) ? static_cast<uint8_t>(std::min(U[56] & 15, 2) + 1) : 0;
    T[21] = U[57];
    T[22] = U[58];
    T[23] = (U[80] & 0x80) ? 0x80 : (U[80] & 0x40) ? 0x40 : 0;
    T[24] = 0xFF;
    std::memcpy(T + 25, U + 82, 4);
    T[29] = U[59];
    T[30] = U[60];
    T[31] = 0xFF;
    // Only the low nibble is renumbered, 7 to 5 and 8 to 15 all to 7: U[86] = 0x27 is stored as
    // 0x25.
    int32_t wave = U[86] & 15;
    if (wave == 7)
        wave = 5;
    else if (wave >= 8)
        wave = 7;
    T[32] = static_cast<uint8_t>((U[86] & 0x30) | wave);
    std::memcpy(T + 33, U + 87, 3);
    T[36] = 0;
    T[37] = U[91] & 0x33;
    std::memcpy(T + 38, U + 92, 5);
    T[43] = 0xFF;
    T[44] = U[97] & 0x33;
    std::memcpy(T + 45, U + 98, 12);
    T[57] = U[110] & 0x30;
    // Values 2 and 3 both take the type from U[111], moved up by 2 to stay clear of 0 and 1. A low
    // nibble of 10 is stored as 12, which ConvertTimbre turns into 11.
    const int32_t route = U[110] & 3;
    T[58] = route == 0 ? 0 : route == 1 ? 1 : static_cast<uint8_t>((U[111] & 15) + 2);
    std::memcpy(T + 59, U + 112, 4);
    T[63] = 0xFF;
    std::memcpy(T + 64, U + 116, 4);
    T[68] = U[121];
    T[69] = 0xFF;
    std::memcpy(T + 70, U + 124, 4);
    T[74] = U[129];
    T[75] = 0xFF;
    std::memcpy(T + 76, U + 132, 4);
    T[80] = U[137];
    T[81] = 0xFF;
    // Code 3 becomes 4 only when the byte after it is 0, 1 or 127; otherwise the low nibble passes
    // unchanged.
    auto lfoWave = [](uint8_t wave, uint8_t next) -> uint8_t {
        const uint8_t w = wave & 15;
        return (w == 3 && (next < 2 || next == 127)) ? 4 : w;
    };
    T[82] = lfoWave(U[140], U[141]);
    T[83] = U[142];
    T[84] = U[143] & 0xE0;
    T[85] = U[144] & 0x1F;
    T[86] = lfoWave(U[145], U[146]);
    T[87] = U[147];
    T[88] = U[148] & 0xE0;
    T[89] = U[149] & 0x1F;
    std::memcpy(T + 90, U + 150, 18);
    // Each of the six groups of three bytes starts with a code to translate; its other two bytes
    // stay as copied.
    for (int32_t n = 90; n <= 105; n += 3)
        T[n] = static_cast<uint8_t>(X3970ConvertModSeqCode(T[n]));
    std::memcpy(T + 156, U + 216, 4);
}

void cnv_paramall_x4490kai_2_x3970(const X4490KAI_COMB_PARAM* src, X3970_COMB_PARAM* dst)
{
    if (src == nullptr || dst == nullptr)
        return;
    *dst = x3970_InitCombData_tbl;
    uint8_t* I = dst->aData;

    std::memcpy(I, src->aData, 8);
    I[8] = S(src, 17);
    I[13] = S(src, 280);
    I[14] = S(src, 20);
    // The cast drops what the shift pushes past bit 7, so two low nibbles meet here: 0x13 and 0x25
    // give 0x35.
    I[15] = static_cast<uint8_t>((S(src, 21) << 4) | (S(src, 16) & 15));
    for (uint32_t timbre = 0; timbre < 2; ++timbre)
        cnv_timbprm_x4490kai_2_x3970(timbre, src, dst);

    I[344] = static_cast<uint8_t>((S(src, 960) & 0xF0) | ((S(src, 960) & 3) ? 1 : 0));
    I[345] = S(src, 961);
    std::memcpy(I + 346, src->aData + 962, 6);
    std::memcpy(I + 352, src->aData + 968, 32);
    // The two nibbles are translated separately: in 0x2A, shift code 2 gives 6 and sequence code
    // 10 gives 9, so 0x69 is stored.
    I[384] = static_cast<uint8_t>((X3970ConvertFormantShift(S(src, 1000) >> 4) << 4) |
                                  X3970ConvertModSeqCode(S(src, 1000) & 15));
    I[386] = S(src, 1001);
    I[387] = S(src, 1002);
    I[388] = S(src, 1003);
    I[389] = S(src, 1004);
    std::memcpy(I + 390, src->aData + 1006, 32);
    // Low byte first, and the division drops the remainder: 0xB5 0x04 is 1205 and becomes 120.
    const int32_t tempo = (S(src, 1060) | (S(src, 1061) << 8)) / 10;
    I[444] = static_cast<uint8_t>(tempo & 0xFF);
    I[445] = static_cast<uint8_t>(tempo >> 8);
    I[446] = S(src, 1062);
    I[448] = S(src, 1064);
    I[449] = S(src, 1065);
    // Bit 7 of this byte is a step switch, gathered below, so it is masked off before the cap at
    // 100.
    I[450] = static_cast<uint8_t>(std::min(S(src, 1070) & 0x7F, 100));
    // Maps -128 to 0, 0 to 64 and 127 to 127; the division rounds toward zero, so -1 also gives
    // 64.
    I[451] = static_cast<uint8_t>(static_cast<int8_t>(S(src, 1067)) / 2 + 64);
    uint8_t steps = 0;
    for (int32_t k = 0; k < 8; ++k)
        if (S(src, 1070 + k) & 0x80)
            steps |= static_cast<uint8_t>(1 << k);
    I[452] = steps;
}

// Flags are only set here, not cleared, so what timbre 0 reports survives the call for timbre 1.
void ConvertTimbre(uint32_t timbre, const X3970_COMB_PARAM* src, X8830_COMB_PARAM* dst, tagX8830ConvertResult* result)
{
    if (timbre > 1 || src == nullptr || dst == nullptr || result == nullptr)
        return;
    const uint8_t* T = src->aData + X3970_COMB_PARAM::kTimbreStride * timbre;
    uint8_t* B = dst->aData + kX8830TimbreBase + kX8830TimbreSize * timbre;

    // B[n] now holds T[n + 16], and the corrections below work on the record in place.
    std::memcpy(B, T + 16, 92);
    for (int32_t k = 0; k < 3; ++k) {
        const uint8_t converted = static_cast<uint8_t>(X3970ConvertKnobAssign(B[k]));
        // Any renumbering raises the flag, not just a lost assignment: 41 turned into 38 counts
        // too.
        if (converted != B[k])
            result->bKnobAssign = true;
        B[k] = converted;
    }
    B[3] = 0;
    // Fenn numbers its PCM waves as our first parameter version did.
    if ((B[16] & 15) == 6 && B[19] < 64) {
        bool approximate = false;
        B[19] = static_cast<uint8_t>(CProgramParameterConverter::ConvertPcmWave1To2(B[19], &approximate));
        if (approximate)
            result->bPcm = true;
    }
    if ((B[28] & 0x30) == 0x30) {
        B[28] &= 3;
        result->bFilter = true;
    }
    // Fenn's type 12 is our 11; Fenn's own 11 has no counterpart.
    if ((B[42] & 15) == 12)
        B[42] = 11;
    else if ((B[42] & 15) == 11)
        result->bWaveShaper = true;
    std::memcpy(B + 92, T + 156, 4);
}

void ConvertProgram_x3970_to_x8830(const X3970_COMB_PARAM* src, X8830_COMB_PARAM* dst, tagX8830ConvertResult* result)
{
    if (src == nullptr || dst == nullptr || result == nullptr)
        return;
    *result = tagX8830ConvertResult{};
    const uint8_t* I = src->aData;
    uint8_t* R = dst->aData;

    std::memcpy(R, I, 16);
    std::memset(R + 9, 0, 4);
    for (uint32_t timbre = 0; timbre < kX8830NumTimbres; ++timbre)
        ConvertTimbre(timbre, src, dst, result);

    std::memcpy(R + kX8830VocoderBase, I + 344, kX8830VocoderSize);
    // The mask clears bit 6, so the test below reads I[344] instead: 0xC1 is stored as 0x81 and
    // still raises the flag.
    R[kX8830VocoderBase] &= 0xA3;
    R[249] = 0;
    if (I[344] >= 192)
        result->bVocoder = true;

    for (int32_t n : {286, 288, 289, 290, 310, 312, 313, 315})
        R[n] = 0;

    R[kX8830ArpTempoByte] = I[444];
    R[kX8830ArpTempoByte + 1] = I[445];
    R[kX8830ArpCommonBase] = I[446];
    std::memcpy(R + kX8830ArpBase, I + 448, kX8830ArpSize);

    // bKnobAssign alone leaves the name as copied. The filter and PCM flags together give
    // F**P****.
    if (result->bFilter || result->bWaveShaper || result->bVocoder || result->bPcm) {
        std::memset(R, '*', 8);
        if (result->bFilter)
            R[0] = 'F';
        if (result->bWaveShaper)
            R[1] = 'W';
        if (result->bVocoder)
            R[2] = 'V';
        if (result->bPcm)
            R[3] = 'P';
    }
}
