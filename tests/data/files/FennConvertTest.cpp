// Conversion of Fenn program records, stage by stage and end to end.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/files/X3970ProgramConvert.h"

namespace {

// A Fenn source record with accessors by program and timbre offset, and
// the whole conversion as the importer runs it: the record starts as the
// first 352 source bytes.
struct FennProgram {
    X4490KAI_COMB_PARAM src{};
    X3970_COMB_PARAM mid{};
    X8830_COMB_PARAM dst{};
    tagX8830ConvertResult result;

    FennProgram() { std::memcpy(src.aData, "FennProg", 8); }
    uint8_t& S(int n) { return src.aData[n]; }
    // Offsets are those of the first timbre, counted from the start of the record, not of the
    // timbre. U(1, 97) is therefore source byte 228 + 97 = 325. In the result a timbre takes 96
    // bytes after a common part of 16, and k counts from the timbre's start, so K(1, 28) is byte
    // 16 + 96 + 28 = 140.
    uint8_t& U(int t, int n) { return src.aData[228 * t + n]; }
    uint8_t R(int n) const { return dst.aData[n]; }
    uint8_t K(int t, int k) const { return dst.aData[16 + 96 * t + k]; }
    std::string Name() const { return std::string(reinterpret_cast<const char*>(dst.aData), 8); }

    void Convert()
    {
        // The copy must come first: the conversion then writes over it, and bytes it does not
        // write keep their source values. Source bytes a test does not set are zero, apart from
        // the name.
        std::memcpy(dst.aData, src.aData, sizeof dst.aData);
        cnv_paramall_x4490kai_2_x3970(&src, &mid);
        ConvertProgram_x3970_to_x8830(&mid, &dst, &result);
    }
};

}  // namespace

TEST(FennConvert, TablesAreBoundedAndNeutralOutside)
{
    // Knob assignments: 0-36 and 43-45 kept, 41/42 swapped onto 38/37,
    // the rest none.
    for (int v = 0; v < 52; ++v) {
        int expected = 0;
        if (v <= 36 || (v >= 43 && v <= 45))
            expected = v;
        else if (v == 41)
            expected = 38;
        else if (v == 42)
            expected = 37;
        EXPECT_EQ(X3970ConvertKnobAssign(v), expected) << v;
    }
    const int modseq[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 0, 0};
    for (int v = 0; v < 15; ++v)
        EXPECT_EQ(X3970ConvertModSeqCode(v), modseq[v]) << v;
    const int formant[5] = {4, 5, 6, 3, 2};
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(X3970ConvertFormantShift(v), formant[v]) << v;

    // 52, 15 and 5 are the first values past each table. Outside it, knob assignments and sequence
    // codes give 0, but the formant shift gives 4, the same as its entry for 0.
    for (int v : {52, 127, 255, -1, 100000})
        EXPECT_EQ(X3970ConvertKnobAssign(v), 0) << v;
    for (int v : {15, 255, -1})
        EXPECT_EQ(X3970ConvertModSeqCode(v), 0) << v;
    for (int v : {5, 15, -1})
        EXPECT_EQ(X3970ConvertFormantShift(v), 4) << v;
}

TEST(FennConvert, Filter2Type3MarksTheNameAndKeepsTheRouting)
{
    FennProgram p;
    // The upper four bits hold the type and the lower four the routing. Type 3 is replaced by 0
    // and the routing stays, so 0x31 becomes 0x01. A mark replaces the whole name: its letter
    // stands in a fixed place and the other places become stars.
    p.U(0, 97) = 0x31;  // filter 2 type 3, routing 1
    p.Convert();
    EXPECT_TRUE(p.result.bFilter);
    EXPECT_EQ(p.K(0, 28), 0x01);
    EXPECT_EQ(p.Name(), "F*******");

    FennProgram second;
    second.U(1, 97) = 0x32;  // the same on timbre 2
    second.Convert();
    EXPECT_EQ(second.K(1, 28), 0x02);
    EXPECT_EQ(second.Name(), "F*******");
}

TEST(FennConvert, PcmWaveNumbersAndTheirMark)
{
    struct Case {
        int number;
        int expected;
        bool marked;
    };
    // A number can change without a mark: 10 becomes 38 and the name stays, while 35 becomes 12
    // and is marked.
    const Case cases[] = {{35, 12, true}, {10, 38, false}, {31, 2, true}, {0, 28, false}, {63, 63, false}};
    for (const Case& c : cases) {
        FennProgram p;
        p.U(0, 86) = 6;  // oscillator 1 plays a PCM wave
        p.U(0, 89) = static_cast<uint8_t>(c.number);
        p.Convert();
        EXPECT_EQ(p.K(0, 19), c.expected) << c.number;
        EXPECT_EQ(p.result.bPcm, c.marked) << c.number;
        EXPECT_EQ(p.Name(), c.marked ? "***P****" : "FennProg") << c.number;
    }

    // Numbers beyond the table, and PCM numbers of other waves, stay.
    FennProgram high;
    high.U(1, 86) = 6;
    high.U(1, 89) = 70;
    // Number 35 would become 12 for wave 6. With wave 2 it must stay 35, so the table depends on
    // the wave as well as the number.
    high.U(0, 86) = 2;
    high.U(0, 89) = 35;
    high.Convert();
    EXPECT_EQ(high.K(1, 19), 70);
    EXPECT_EQ(high.K(0, 19), 35);
    EXPECT_FALSE(high.result.bPcm);
}

TEST(FennConvert, DriveTypesAndVocoderMarks)
{
    // Drive type comes from U[110] (mode) and U[111] (type - 2).
    FennProgram twelve;
    twelve.U(0, 110) = 2;
    // A stored 10 is type 12 and a stored 9 is type 11. Both end as 11 in the result, but the
    // second alone sets the wave shaper flag and the W in the name.
    twelve.U(0, 111) = 10;
    twelve.Convert();
    EXPECT_EQ(twelve.K(0, 42), 11);
    EXPECT_FALSE(twelve.result.bWaveShaper);

    FennProgram eleven;
    eleven.U(1, 110) = 3;
    eleven.U(1, 111) = 9;
    eleven.Convert();
    EXPECT_EQ(eleven.K(1, 42), 11);
    EXPECT_TRUE(eleven.result.bWaveShaper);
    EXPECT_EQ(eleven.Name(), "*W******");

    FennProgram vocoder;
    vocoder.S(960) = 0xC2;
    vocoder.Convert();
    EXPECT_TRUE(vocoder.result.bVocoder);
    // Works out as 0x81: of 0xC1 the mask 0xA3 drops bit 6 and keeps bits 7 and 0.
    EXPECT_EQ(vocoder.R(208), (0xC1 & 0xA3));
    EXPECT_EQ(vocoder.Name(), "**V*****");

    FennProgram all;
    // Brings the four marks together, with the PCM wave on the second timbre and the others from
    // the first or the common part. Each keeps its own place in the one name: F, W, V, P.
    all.U(0, 97) = 0x30;
    all.U(0, 110) = 2;
    all.U(0, 111) = 9;
    all.S(960) = 0xF0;
    all.U(1, 86) = 6;
    all.U(1, 89) = 60;
    all.Convert();
    EXPECT_EQ(all.Name(), "FWVP****");
}

TEST(FennConvert, KnobAssignChangesLeaveTheName)
{
    FennProgram p;
    p.U(0, 76) = 41;
    p.U(0, 77) = 50;
    p.U(0, 78) = 200;  // beyond the table
    // The table itself would keep 9, yet the result at this place is 0: the fourth source byte is
    // not carried over as a knob assignment.
    p.U(0, 79) = 9;
    p.Convert();
    EXPECT_TRUE(p.result.bKnobAssign);
    EXPECT_EQ(p.K(0, 0), 38);
    EXPECT_EQ(p.K(0, 1), 0);
    EXPECT_EQ(p.K(0, 2), 0);
    EXPECT_EQ(p.K(0, 3), 0);
    EXPECT_EQ(p.Name(), "FennProg");

    FennProgram same;
    // 36 is the last value of the range kept as it is. The flag reports a changed assignment, not
    // merely one that is set.
    same.U(1, 76) = 36;
    same.Convert();
    EXPECT_FALSE(same.result.bKnobAssign);
}

TEST(FennConvert, ProgramCommonArpeggiatorAndTempo)
{
    FennProgram p;
    p.S(9) = p.S(10) = p.S(11) = p.S(12) = 0x55;
    p.S(16) = 0x2B;
    p.S(17) = 0x47;
    p.S(20) = 60;
    p.S(21) = 0x03;
    p.S(280) = 5;
    // 1200 is 0x04B0, stored low byte first. Divided by 10 it gives 120, which fits the low byte
    // at 334 and leaves 335 at 0.
    p.S(1060) = 1200 & 0xFF;  // tempo 120.0 in tenths
    p.S(1061) = 1200 >> 8;
    p.S(1062) = 0xC0;
    p.S(1064) = 7;
    p.S(1065) = 9;
    // -5 halved towards zero is -2, stored around 64 as 62. Rounding down would give -3 and 61.
    p.S(1067) = 0xFB;  // -5: halved towards zero
    // Bit 7 of a step's byte switches it on. The steps at 1070, 1072 and 1077 are numbers 1, 3 and
    // 8, collected as bits 0, 2 and 7: 0x01 + 0x04 + 0x80 = 0x85.
    p.S(1070) = 0xFF;  // step 1 on, gate capped at 100
    p.S(1072) = 0x80;
    p.S(1077) = 0x85;
    p.Convert();

    EXPECT_EQ(p.R(8), 0x47);
    for (int n = 9; n <= 12; ++n)
        EXPECT_EQ(p.R(n), 0) << n;
    EXPECT_EQ(p.R(13), 5);
    EXPECT_EQ(p.R(14), 60);
    EXPECT_EQ(p.R(15), 0x3B);
    EXPECT_EQ(p.R(334), 120);
    EXPECT_EQ(p.R(335), 0);
    EXPECT_EQ(p.R(336), 0xC0);
    EXPECT_EQ(p.R(338), 7);
    EXPECT_EQ(p.R(339), 9);
    EXPECT_EQ(p.R(340), 100);
    EXPECT_EQ(p.R(341), 62);
    EXPECT_EQ(p.R(342), 0x85);  // steps 1, 3 and 8
    EXPECT_EQ(p.R(343), 0xFF);
    EXPECT_EQ(p.R(344), 0);
    EXPECT_EQ(p.R(345), 0);
}

TEST(FennConvert, TimbreFieldsFollowTheirRules)
{
    FennProgram p;
    p.U(0, 56) = 0x85;  // unison on, voices capped
    p.U(1, 56) = 0x05;  // unison off
    p.U(0, 80) = 0xC0;
    p.U(1, 80) = 0x40;
    p.U(0, 86) = 0x17;  // wave 7 becomes 5, mod kept
    p.U(1, 86) = 0x29;  // 8 and above become 7
    p.U(0, 110) = 0x31;
    // The second byte of the pair decides the result: code 3 becomes 4 when it is 1, and stays 3
    // when it is 64. The pair at 145 and 146 also gives 4, there with 127.
    p.U(0, 140) = 3;
    p.U(0, 141) = 1;
    p.U(1, 140) = 3;
    p.U(1, 141) = 64;
    p.U(0, 145) = 0x13;
    p.U(0, 146) = 127;
    p.U(0, 150) = 10;  // a modulation-sequence code
    p.U(0, 151) = 10;  // not one
    p.U(0, 165) = 14;
    p.U(0, 216) = 0x11;
    p.U(0, 219) = 0x44;
    p.Convert();

    // Bit 7 is the unison switch and the low bits are the voices. 0x85 gives 5 voices capped at 3,
    // while 0x05 has the switch off and gives 0.
    EXPECT_EQ(p.K(0, 4), 3);
    EXPECT_EQ(p.K(1, 4), 0);
    EXPECT_EQ(p.K(0, 7), 0x80);
    EXPECT_EQ(p.K(1, 7), 0x40);
    EXPECT_EQ(p.K(0, 8), 0xFF);
    EXPECT_EQ(p.K(0, 16), 0x15);
    EXPECT_EQ(p.K(1, 16), 0x27);
    EXPECT_EQ(p.K(0, 41), 0x30);
    EXPECT_EQ(p.K(0, 42), 1);
    EXPECT_EQ(p.K(0, 66), 4);
    EXPECT_EQ(p.K(1, 66), 3);
    EXPECT_EQ(p.K(0, 70), 4);
    EXPECT_EQ(p.K(0, 74), 9);
    EXPECT_EQ(p.K(0, 75), 10);
    EXPECT_EQ(p.K(0, 89), 0);
    EXPECT_EQ(p.K(0, 92), 0x11);
    EXPECT_EQ(p.K(0, 95), 0x44);
}

TEST(FennConvert, VocoderBlockAndEffectsAndUntouchedBytes)
{
    FennProgram p;
    // Each byte holds the low 8 bits of its own offset, so a result byte tells where it came from.
    for (int n = 961; n <= 1037; ++n)
        p.S(n) = static_cast<uint8_t>(n);
    p.S(1000) = 0x1A;
    p.S(1005) = 0xEE;  // no place in the result
    // A marker that Convert copies into the same places of the result. What still reads 0xA5
    // afterwards was not written by the conversion.
    for (int n = 286; n <= 351; ++n)
        p.S(n) = 0xA5;
    p.Convert();

    // Bytes 961 to 999 move down by 752. Result byte 249 has no source and is 0, so 1001 to 1004
    // move down by 751; dropping 1005 restores the distance of 752 for 1006 to 1037.
    EXPECT_EQ(p.R(209), static_cast<uint8_t>(961));
    EXPECT_EQ(p.R(247), static_cast<uint8_t>(999));
    // 0x1A holds formant shift 1 and sequence code 10. Their tables give 5 and 9, hence 0x59. For
    // 0x7F below, both parts lie outside and give 4 and 0, hence 0x40.
    EXPECT_EQ(p.R(248), 0x59);
    EXPECT_EQ(p.R(249), 0);
    EXPECT_EQ(p.R(250), static_cast<uint8_t>(1001));
    EXPECT_EQ(p.R(253), static_cast<uint8_t>(1004));
    EXPECT_EQ(p.R(254), static_cast<uint8_t>(1006));
    EXPECT_EQ(p.R(285), static_cast<uint8_t>(1037));

    for (int n : {286, 288, 289, 290, 310, 312, 313, 315})
        EXPECT_EQ(p.R(n), 0) << n;
    // Bytes the conversion has no source for keep the source record's.
    for (int n : {287, 291, 309, 311, 314, 333, 337, 346, 351})
        EXPECT_EQ(p.R(n), 0xA5) << n;

    FennProgram wild;
    wild.S(1000) = 0x7F;  // formant and sequence codes beyond their tables
    wild.Convert();
    EXPECT_EQ(wild.R(248), 0x40);
}

TEST(FennConvert, InitialIntermediateRecordAndNullArguments)
{
    EXPECT_EQ(x3970_InitCombData_tbl.aData[453], 0xFF);
    EXPECT_EQ(x3970_InitCombData_tbl.aData[24], 0xFF);
    EXPECT_EQ(x3970_InitCombData_tbl.aData[164 + 81], 0xFF);

    X8830_COMB_PARAM dst{};
    tagX8830ConvertResult result;
    result.bPcm = true;
    // Null arguments, and timbre 2 where 0 and 1 exist, must make the functions return without
    // writing. The result starts as zeros, so a byte that is no longer 0 would show a write.
    cnv_paramall_x4490kai_2_x3970(nullptr, nullptr);
    ConvertProgram_x3970_to_x8830(nullptr, &dst, &result);
    ConvertTimbre(2, &x3970_InitCombData_tbl, &dst, &result);
    for (uint8_t b : dst.aData)
        EXPECT_EQ(b, 0);
}
