// The program accessor: clipping, the oscillator-control forms, the shared
// long-ribbon intensity, master-effect writes, value texts, enable rules,
// counts and the singleton.
#include "data/params/CX8830ProgramAccessor.h"

#include "data/params/CX8830ProgramData.h"
#include "framework/ef/CEfStringTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

tagVxCommonParamId Id(uint32_t group, uint32_t index, uint32_t sub = 0)
{
    return tagVxCommonParamId{group, index, sub};
}

// Timbre block byte of timbre t.
int TB(int t, int offset)
{
    // The record starts with 16 common bytes, followed by two blocks of 96: timbre 0 covers bytes
    // 16 to 111 and timbre 1 covers 112 to 207. TB(1, 24) is 16 + 96 + 24 = 136.
    return 16 + 96 * t + offset;
}

// Accessor and record are plain members, made anew for each test, so neither the singleton nor the
// shipped string table is involved. Get, Set and Text go through the accessor with its clipping
// and side effects, while Rec and Osc touch the bytes directly and bypass both.
class ProgramAccessorTest : public ::testing::Test {
protected:
    unsigned char* Rec() { return static_cast<unsigned char*>(m_data.GetDataPtr()); }
    int32_t Get(uint32_t g, uint32_t i, uint32_t s = 0) { return m_acc.GetParameter(&m_data, Id(g, i, s)); }
    void Set(uint32_t g, uint32_t i, int32_t v, uint32_t s = 0) { m_acc.SetParameter(&m_data, Id(g, i, s), v); }
    std::string Text(uint32_t g, uint32_t i, int32_t v, uint32_t s = 0)
    {
        char buf[64];
        m_acc.GetParameterValueString(&m_data, Id(g, i, s), v, buf, static_cast<int32_t>(sizeof buf));
        return buf;
    }
    // Wave and mod of oscillator 1, written straight into the record.
    void Osc(int t, int wave, int mod) { Rec()[TB(t, 16)] = static_cast<unsigned char>((mod << 4) | wave); }

    CX8830ProgramAccessor m_acc;
    CX8830ProgramData m_data;
};

// A string table for the list texts, installed as the process's table for
// the test's lifetime.
class ScopedStringTable {
public:
    // Tests here run without a string table of their own, so list texts would come out as bare
    // numbers. The old pointer, which may be null, is put back in the destructor body, before
    // m_table itself is destroyed, so the process is not left with a pointer to a dead table.
    ScopedStringTable()
    {
        m_pSaved = CEfStringTable::sm_pInstance;
        CEfStringTable::sm_pInstance = &m_table;
    }
    ~ScopedStringTable() { CEfStringTable::sm_pInstance = m_pSaved; }
    CEfStringTable& Table() { return m_table; }

private:
    CEfStringTable m_table;
    CEfStringTable* m_pSaved;
};

// An accessor whose key and minimum are given, to reach every formatter.
class KeyedAccessor : public CX8830ProgramAccessor {
public:
    // The key picks the formatter, and the minimum decides between signed and unsigned text and
    // shifts the index into string lists. Both are overridden because GetParameterValueString asks
    // for them through these virtual methods; the row id passed in then no longer matters for
    // either.
    const char* m_pszKey = "Value";
    int32_t m_iMin = 0;
    const char* GetStringTableKey(CVxProgramData*, const tagVxCommonParamId&) override { return m_pszKey; }
    int32_t GetParameterMin(CVxProgramData*, const tagVxCommonParamId&) override { return m_iMin; }
};

}  // namespace

TEST_F(ProgramAccessorTest, OscillatorControlRangesFollowWaveAndMod)
{
    struct Case {
        int wave, mod;
        // c1 and c2 are the limits of "OSC 1 Control 1" (row 22) and "OSC 1 Control 2" (row 23);
        // modmax is the upper limit of the mod row 21. Waves 0 to 3 allow mods 0 to 3, waves 4 to
        // 7 allow just 0. Mod 3 narrows control 2 to 0..31, and a control without a use has the
        // range 0..0.
        int c1min, c1max, c2min, c2max, modmax;
    };
    const Case cases[] = {
        {0, 0, 0, 127, 0, 127, 3},  {1, 1, 0, 127, 0, 127, 3},  {2, 2, 0, 127, 0, 127, 3}, {3, 3, 0, 127, 0, 31, 3},
        {4, 0, 0, 127, -63, 63, 0}, {5, 0, 0, 127, -63, 63, 0}, {6, 0, 0, 0, 0, 0, 0},     {7, 0, -63, 63, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Osc(1, c.wave, c.mod);
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " mod " + std::to_string(c.mod));
        EXPECT_EQ(m_acc.GetParameterMin(&m_data, Id(2, 22, 1)), c.c1min);
        EXPECT_EQ(m_acc.GetParameterMax(&m_data, Id(2, 22, 1)), c.c1max);
        EXPECT_EQ(m_acc.GetParameterMin(&m_data, Id(2, 23, 1)), c.c2min);
        EXPECT_EQ(m_acc.GetParameterMax(&m_data, Id(2, 23, 1)), c.c2max);
        EXPECT_EQ(m_acc.GetParameterMax(&m_data, Id(2, 21, 1)), c.modmax);
    }
}

TEST_F(ProgramAccessorTest, OscillatorControlStoredForms)
{
    // The stored byte depends on the range in force. With mod 3, control 2 is kept times four, so
    // 31 becomes 124 and reads back as 124 / 4 = 31. Signed ranges are kept with 64 added, so -63
    // becomes 1 and 10 becomes 74. An unused control is first clipped to 0 and then stored in the
    // form its wave uses, which gives 0 for wave 6 but 64 for control 2 of wave 7.
    struct Case {
        int wave, mod, ctrl;
        int32_t value;
        int stored;
        int32_t readBack;
    };
    // clang-format off
    const Case cases[] = {
        {0, 3, 23, 31, 124, 31},  // value x 4
        {0, 3, 23, 40, 124, 31},  // clipped to 31 first
        {0, 0, 23, 100, 100, 100},
        {7, 0, 22, -63, 1, -63},  // value + 64
        {7, 0, 22, 63, 127, 63},
        {4, 0, 23, -63, 1, -63},
        {5, 0, 23, 10, 74, 10},
        {6, 0, 22, 50, 0, 0},     // range 0..0
        {7, 0, 23, 10, 64, 0},    // range 0..0, stored + 64
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " ctrl " + std::to_string(c.ctrl) + " value " +
                     std::to_string(c.value));
        // Wave and mod have to be in the record before the control is written, since the accessor
        // takes both the range and the stored form from them.
        Osc(0, c.wave, c.mod);
        Set(2, c.ctrl, c.value);
        EXPECT_EQ(Rec()[TB(0, c.ctrl == 22 ? 17 : 18)], c.stored);
        EXPECT_EQ(Get(2, c.ctrl), c.readBack);
    }
}

TEST_F(ProgramAccessorTest, OscillatorControlNamesAndKeys)
{
    // One row carries a different name for each use of the control. Among the basic waves 0 to 3
    // the mod matters too: wave 1 calls control 1 "Pulse Width" with mod 0 but "Mod.Depth" with
    // mod 1. Wave 9 is not a known wave and gives a null name.
    struct Case {
        int wave, mod;
        const char* n1;
        const char* n2;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, "Waveform", "LFO 1 Mod Int"}, {2, 0, "Waveform", "LFO 1 Mod Int"},
        {1, 0, "Pulse Width", "LFO 1 Mod Int"}, {3, 0, "Wave Shape", "Wave Shape Mod Int"},
        {1, 1, "Mod.Depth", "LFO 1 Mod Int"}, {2, 2, "Detune", "Unison Phase"},
        {3, 3, "Mod.Depth", "Mod.Harmonics"}, {4, 0, "Formant Width", "Formant Shift"},
        {5, 0, "Resonance", "LPF/HPF Balance"}, {6, 0, "---", "---"},
        {7, 0, "Gain", "---"}, {9, 0, nullptr, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        Osc(0, c.wave, c.mod);
        SCOPED_TRACE("wave " + std::to_string(c.wave) + " mod " + std::to_string(c.mod));
        const char* n1 = m_acc.GetParameterName(&m_data, Id(2, 22));
        const char* n2 = m_acc.GetParameterName(&m_data, Id(2, 23));
        // A null name is turned into "(null)" on both sides, so that an expected null compares as
        // text like the rest.
        EXPECT_STREQ(n1 ? n1 : "(null)", c.n1 ? c.n1 : "(null)");
        EXPECT_STREQ(n2 ? n2 : "(null)", c.n2 ? c.n2 : "(null)");
    }
    Osc(0, 5, 0);
    EXPECT_STREQ(m_acc.GetStringTableKey(&m_data, Id(2, 23)), "NoiseFltBalance");
    Osc(0, 2, 3);
    EXPECT_STREQ(m_acc.GetStringTableKey(&m_data, Id(2, 23)), "VpmHarmonics");
    // The string key changes along with the name, and the formatter with the key: under
    // "VpmHarmonics" the value 0 is shown as 1. Row 30, further down, is not a control row and
    // keeps its fixed name whatever the wave is.
    EXPECT_EQ(Text(2, 23, 0), "1");
    Osc(0, 2, 0);
    EXPECT_STREQ(m_acc.GetStringTableKey(&m_data, Id(2, 23)), "Value");
    EXPECT_STREQ(m_acc.GetParameterName(&m_data, Id(2, 30)), "OSC 1 Level");
}

TEST_F(ProgramAccessorTest, WaveAboveThreeClearsTheMod)
{
    Osc(0, 0, 2);
    // The byte starts as 0x20, with mod 2 in the upper nibble and wave 0 in the lower. Writing
    // wave 5 has to clear bits 4 and 5 as well, because waves above 3 have no mod other than 0.
    Set(2, 19, 5);
    EXPECT_EQ(Get(2, 19), 5);
    EXPECT_EQ(Get(2, 21), 0);
    EXPECT_EQ(Rec()[TB(0, 16)] & 0x30, 0);
    // A mod write is clipped to 0..0 while the wave is not a basic one.
    Set(2, 21, 3);
    EXPECT_EQ(Get(2, 21), 0);
}

TEST_F(ProgramAccessorTest, LongRibbonFilterIntensityWritesBothTimbres)
{
    // Both timbres share this value, so a write through either sub lands in both blocks, at 107
    // and at 107 + 96 = 203. It is kept with 64 added: 10 becomes 74, and -100 is clipped to -63
    // and becomes 1.
    Set(2, 110, 10, 0);
    EXPECT_EQ(Rec()[107], 74);
    EXPECT_EQ(Rec()[203], 74);
    Set(2, 110, -100, 1);
    EXPECT_EQ(Rec()[107], 1);
    EXPECT_EQ(Rec()[203], 1);
}

TEST_F(ProgramAccessorTest, ClippingAndPlaceholders)
{
    Set(0, 43, 9);  // Octave -3..3
    EXPECT_EQ(Get(0, 43), 3);
    Set(0, 43, -9);
    EXPECT_EQ(Get(0, 43), -3);
    // The octave sits in the low nibble with 8 added, so -3 is stored as 5. The initial program's
    // 0x08 at this byte is therefore octave 0.
    EXPECT_EQ(Rec()[8] & 0x0F, 5);

    // A stored value outside the range reads clipped; the byte stays.
    Rec()[TB(0, 44)] = 0;  // Pan 1..127
    EXPECT_EQ(Get(2, 52), 1);
    EXPECT_EQ(Rec()[TB(0, 44)], 0);

    // Placeholder rows read 0 and write nothing.
    unsigned char before[352];
    // The whole record is compared after the five writes, so a stray write anywhere in it would be
    // caught, not just one at the expected place.
    std::memcpy(before, Rec(), 352);
    Set(0, 12, 5);  // "Category" placeholder
    Set(2, 13, 1);  // "Trigger Mode" placeholder
    Set(3, 1, 2);   // mod-sequence group: not stored at all
    Set(9, 0, 1);
    Set(2, 19, 3, 2);  // no third timbre
    EXPECT_EQ(std::memcmp(before, Rec(), 352), 0);
    EXPECT_EQ(Get(0, 12), 0);

    // Null data object.
    EXPECT_EQ(m_acc.GetParameter(nullptr, Id(2, 52)), 0);
    m_acc.SetParameter(nullptr, Id(2, 19), 3);
    // Group 2 has 111 rows, 0 to 110, so 111 is the first index without a descriptor. Such an id
    // gives neutral answers: range end 0, a null name and knob assignment -1.
    EXPECT_FALSE(m_acc.GetParameterDescriptor(Id(2, 111)));
    EXPECT_EQ(m_acc.GetParameterMax(&m_data, Id(2, 111)), 0);
    EXPECT_EQ(m_acc.GetParameterName(&m_data, Id(9, 0)), nullptr);
    EXPECT_EQ(m_acc.GetParameterKnobAssign(&m_data, Id(9, 0)), -1);
}

TEST_F(ProgramAccessorTest, SixteenBitFields)
{
    Set(7, 0, 300);
    EXPECT_EQ(Rec()[334], 0x2C);
    EXPECT_EQ(Rec()[335], 0x01);
    Set(7, 0, 1000);
    EXPECT_EQ(Get(7, 0), 300);
    // A stored tempo of 0 lies below the row's minimum of 20, so reads return 20.
    // GetCommonParameter clips in the same way as GetParameter.
    Rec()[334] = 0;
    Rec()[335] = 0;
    EXPECT_EQ(Get(7, 0), 20);
    EXPECT_EQ(m_acc.GetCommonParameter(&m_data, Id(7, 0)), 20);
    // GetVocoderParameter and SetVocoderParameter serve the 16-bit rows of group 5. 32767 needs
    // both bytes, so a store of one byte could not bring it back. For a row that is not 16 bits
    // wide the getter gives 0.
    m_acc.SetVocoderParameter(&m_data, Id(5, 53), 32767);
    EXPECT_EQ(m_acc.GetVocoderParameter(&m_data, Id(5, 53)), 32767);
    EXPECT_EQ(m_acc.GetVocoderParameter(&m_data, Id(5, 19)), 0);  // not a 16-bit field
}

TEST_F(ProgramAccessorTest, EffectTypeChoiceAndParameters)
{
    // Effect 2 to "Delay": the type's initial values, assignment 31, polarity 0.
    Rec()[313] = 0x1F;
    // Choosing a type rewrites the effect's whole block: assignment byte 312, polarity byte 313
    // and the 20 parameter bytes from 314 on. The polarity byte was filled with 0x1F just before
    // so that its reset can be seen. Effect 1 has the same layout starting at 288.
    Set(6, 25, 6);
    const int expected[20] = {30, 0, 1, 64, 45, 45, 7, 5, 5, 90, 0, 127, 127, 0, 0, 0, 0, 0, 0, 0};
    for (int p = 0; p < 20; ++p)
        EXPECT_EQ(Rec()[314 + p], expected[p]) << "param " << p;
    EXPECT_EQ(Rec()[312] & 0x1F, 31);
    EXPECT_EQ(Rec()[313] & 0x1F, 0);
    EXPECT_EQ(Get(6, 28), 30);
    // Range, name and formatter of an effect parameter row come from the chosen type, not from the
    // row alone. With "Delay" the first parameter is "Dry/Wet" up to 100, and 30 is shown as dry
    // part 100 - 30 against wet part 30.
    EXPECT_EQ(m_acc.GetParameterMax(&m_data, Id(6, 28)), 100);
    EXPECT_STREQ(m_acc.GetParameterName(&m_data, Id(6, 28)), "Dry/Wet");
    EXPECT_EQ(Text(6, 28, 30), "70:30");

    // "Filter" on effect 1 with the long ribbon on "LFO Frequency" (9):
    // tempo sync moves it to "LFO Sync Note" (10) and back.
    Set(6, 1, 2);
    Set(6, 2, 9);
    // Parameter rows of effect 1 start at 4, so 4 + 8 is parameter 8, the sync switch of this
    // type. Writing it also moves the ribbon assignment, because the frequency it pointed to is
    // disabled while synced.
    Set(6, 4 + 8, 1);
    EXPECT_EQ(Get(6, 2), 10);
    Set(6, 4 + 8, 0);
    EXPECT_EQ(Get(6, 2), 9);
    Set(6, 4 + 8, 1);
    // Assigning the frequency while sync is already on is redirected to the note as well, so the
    // order of the two writes does not change the result.
    Set(6, 2, 9);
    EXPECT_EQ(Get(6, 2), 10);
    EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(6, 4 + 9)));  // frequency off while synced
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(6, 4 + 10)));

    // "Mod Intensity" of the Filter: raw 1 reads -63 through the type's centre.
    Rec()[286 + 4 + 6] = 0x01;
    // Byte 296 is parameter 6 of effect 1 (290 + 6). The type gives this parameter the centre 64,
    // so raw 1 reads as 1 - 64 = -63.
    EXPECT_EQ(Get(6, 4 + 6), -63);

    // "Effect Off": every parameter 0, range 0..0, not enabled.
    Set(6, 1, 0);
    for (int p = 0; p < 20; ++p) {
        EXPECT_EQ(Rec()[290 + p], 0);
        EXPECT_EQ(m_acc.GetParameterMax(&m_data, Id(6, 4 + p)), 0);
        EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(6, 4 + p)));
    }
    // The type row stays enabled with the effect off; it is the way back to another type. The
    // assignment becomes 0 here, where "Delay" above set it to 31.
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(6, 1)));
    EXPECT_EQ(Rec()[288] & 0x1F, 0);
}

TEST_F(ProgramAccessorTest, EffectInitialBytesStayInRangeAndAStoredPolarityTwoIsKept)
{
    // Chorus lists "LFO Spread" as 82, the stored form of its maximum 18
    // (the byte Modulation Delay and Tremolo store for their initial 18):
    // choosing Chorus stores 0x52, the byte the instrument expects, not 0x92.
    Set(6, 1, 11);
    int spreadParam = -1;
    // The parameter is searched by name under the type just chosen. strcmp needs a non-null name
    // for each of the 20 rows, so the unused rows of the type must have a name too.
    for (int p = 0; p < 20; ++p)
        if (std::strcmp(m_acc.GetParameterName(&m_data, Id(6, 4 + p)), "LFO Spread") == 0)
            spreadParam = p;
    // ASSERT, because with -1 the checks below would read byte 289, the polarity, in place of a
    // parameter.
    ASSERT_GE(spreadParam, 0);
    EXPECT_EQ(spreadParam, 3);
    // 0x52 is 82, that is 18 with the centre 64 added. The centre must not be added a second time
    // when the type's initial bytes are copied in: 82 + 64 would be 146, or 0x92.
    EXPECT_EQ(Rec()[290 + spreadParam], 0x52);
    EXPECT_EQ(Get(6, 4 + spreadParam), 18);
    Set(6, 4, 50);  // another parameter of the same effect
    EXPECT_EQ(Rec()[290 + spreadParam], 0x52);
    // The same for effect 2, and the Chorus's other initial bytes as listed.
    Set(6, 25, 11);
    const uint8_t chorus[8] = {50, 63, 28, 0x52, 53, 55, 100, 64 + 8};
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(Rec()[314 + p], chorus[p]) << "parameter " << p;
    // Every type's initial bytes read back inside their rows' ranges.
    for (int type = 0; type < 18; ++type) {
        Set(6, 1, type);
        for (int p = 0; p < 20; ++p) {
            // The raw byte is read and the centre taken off by hand, because Get would clip and so
            // hide an initial byte that is out of range. For the Chorus spread this is 82 - 64 =
            // 18.
            const int32_t raw = Rec()[290 + p];
            const int32_t centre = m_acc.GetParameterCenter(&m_data, Id(6, 4 + p));
            EXPECT_GE(raw - centre, m_acc.GetParameterMin(&m_data, Id(6, 4 + p))) << type << "/" << p;
            EXPECT_LE(raw - centre, m_acc.GetParameterMax(&m_data, Id(6, 4 + p))) << type << "/" << p;
        }
    }

    // A stored polarity of 2 (initial program) reads 1 and survives writes.
    Rec()[289] = 0x02;
    // Clipping happens on the returned value, not in the record. A write to another row of the
    // effect must leave byte 289 as it is, or loading and editing a program would change settings
    // nobody touched.
    EXPECT_EQ(Get(6, 3), 1);
    Set(6, 4, 60);
    EXPECT_EQ(Rec()[289], 0x02);
}

TEST_F(ProgramAccessorTest, FxIdMapping)
{
    int32_t effect = -1;
    bool flag = false;
    // Parameter rows start at 4 for effect 1 and at 28 for effect 2, so row 30 is parameter 30 -
    // 28 = 2 of the effect numbered 1. Row 2 belongs to an effect but lies before its parameters:
    // the index is -1, yet the effect number is still set.
    EXPECT_EQ(m_acc.FxCommonIdToParamIndex(Id(6, 30), effect, flag), 2);
    EXPECT_EQ(effect, 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(m_acc.FxCommonIdToParamIndex(Id(6, 2), effect, flag), -1);
    EXPECT_EQ(effect, 0);
    // The earlier calls have left true in the flag, so it is cleared by hand before checking that
    // an id outside group 6 does not set it.
    flag = false;
    EXPECT_EQ(m_acc.FxCommonIdToParamIndex(Id(2, 30), effect, flag), -1);
    EXPECT_FALSE(flag);
    tagVxCommonParamId id = Id(6, 26);
    // The id passed in serves as input too: its row tells which effect is meant. Row 26 belongs to
    // effect 2 and gives 28 + 5 = 33, row 3 belongs to effect 1 and gives 4 + 5 = 9. Outside group
    // 6 the index becomes 0.
    m_acc.FxParamIndexToCommonId(id, 5);
    EXPECT_EQ(id.index, 33u);
    id = Id(6, 3);
    m_acc.FxParamIndexToCommonId(id, 5);
    EXPECT_EQ(id.index, 9u);
    id = Id(2, 3);
    m_acc.FxParamIndexToCommonId(id, 5);
    EXPECT_EQ(id.index, 0u);
    int32_t type = -1;
    Set(6, 25, 16);
    const tagVxFxTypeDescriptor* t = m_acc.FxGetFxTypeDescriptor(&m_data, Id(6, 40), type);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(type, 16);
    EXPECT_STREQ(t->pszName, "Ring Modulator");
    EXPECT_EQ(m_acc.FxGetFxTypeDescriptor(&m_data, Id(2, 40), type), nullptr);
    EXPECT_EQ(m_acc.FxGetFxParamDescriptor(&m_data, Id(6, 26)), nullptr);
    EXPECT_STREQ(m_acc.FxGetFxParamDescriptor(&m_data, Id(6, 30))->pszName, "Fixed Frequency");
    // Ring modulator with "OSC Mode" 1: fixed frequency off, note offset and fine on.
    Set(6, 29, 1);
    EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(6, 30)));
    EXPECT_FALSE(m_acc.GetFxParamKnobAssignable(&m_data, Id(6, 30)));
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(6, 31)));
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(6, 32)));
    EXPECT_TRUE(m_acc.GetFxParamKnobAssignable(&m_data, Id(2, 30)));
    EXPECT_EQ(Text(6, 32, 0), "0 cent");
    EXPECT_EQ(Text(6, 32, 1), "+2 cent");
    EXPECT_EQ(Text(6, 32, -3), "-6 cent");
}

TEST_F(ProgramAccessorTest, EnableRules)
{
    // Each case writes one controlling row and asks whether a dependent row is enabled. The pairs
    // pin the exact switching value, as with (5, 53), which needs 127 in (5, 19), while (5, 68) is
    // off at 126. A controlling row does not switch itself off, and the switch of one timbre does
    // not enable the row of the other.
    struct Case {
        tagVxCommonParamId id;
        tagVxCommonParamId setup;  // written directly before the check
        int32_t value;
        bool enabled;
    };
    // Group 99 does not exist and marks the cases that need no setup write.
    const tagVxCommonParamId none = Id(99, 0);
    // Voice mode 1 (layer) unless the case sets it, so timbre 2 is live.
    // clang-format off
    const Case cases[] = {
        {Id(0, 41), Id(0, 35), 3, true},   {Id(0, 41), Id(0, 35), 2, false},
        {Id(0, 42), Id(0, 35), 2, true},   {Id(0, 42), Id(0, 35), 3, false},
        {Id(0, 44), Id(0, 48), 1, true},   {Id(0, 49), Id(0, 48), 0, false},
        {Id(0, 46), Id(0, 48), 0, false},  {Id(0, 47), Id(0, 48), 0, true},
        {Id(1, 17, 1), Id(1, 16, 1), 0, false}, {Id(1, 18, 1), Id(1, 16, 1), 2, true},
        {Id(1, 17, 0), Id(1, 16, 1), 2, false},
        {Id(2, 24), Id(2, 19), 6, true},   {Id(2, 22), Id(2, 19), 6, false},
        {Id(2, 23), Id(2, 19), 7, false},  {Id(2, 22), Id(2, 19), 7, true},
        {Id(2, 23), Id(2, 19), 5, true},   {Id(2, 24), Id(2, 19), 2, false},
        {Id(2, 41), Id(2, 33), 0, false},  {Id(2, 46), Id(2, 33), 1, true},
        {Id(2, 47), Id(2, 33), 0, true},   {Id(2, 40), Id(2, 33), 0, true},
        {Id(2, 51), Id(2, 50), 0, false},  {Id(2, 48), Id(2, 50), 3, true},
        {Id(2, 81), Id(2, 82), 1, false},  {Id(2, 85), Id(2, 82), 1, true},
        {Id(2, 85), Id(2, 82), 0, false},  {Id(2, 81), Id(2, 82), 0, true},
        {Id(2, 84), Id(2, 83), 1, true},   {Id(2, 84), Id(2, 83), 0, false},
        {Id(2, 88), Id(2, 89), 0, true},   {Id(2, 92), Id(2, 89), 0, false},
        {Id(2, 92), Id(2, 89), 1, true},   {Id(2, 91), Id(2, 90), 2, true},
        {Id(5, 53), Id(5, 19), 127, true}, {Id(5, 68), Id(5, 19), 126, false},
        {Id(5, 19), Id(5, 19), 0, true},
        {Id(3, 1), none, 0, false},        // mod-sequence rows are placeholders
        {Id(4, 48), none, 0, true},        // supported insert-effect row
        {Id(4, 1), none, 0, false},
        {Id(7, 0), none, 0, true},         {Id(8, 0), none, 0, true},
        {Id(9, 0), none, 0, false},        {Id(0, 8), none, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new record for each case keeps one setup from leaking into the next. The direct form
        // writes just the field, without side effects such as the cleared mod. Voice mode goes
        // first, so that a case whose setup is voice mode itself can overwrite it.
        CX8830ProgramData data;
        m_acc.SetParameterDirect(&data, Id(0, 35), 1);
        if (c.setup.group != 99)
            m_acc.SetParameterDirect(&data, c.setup, c.value);
        SCOPED_TRACE("(" + std::to_string(c.id.group) + "," + std::to_string(c.id.index) + "," +
                     std::to_string(c.id.sub) + ")");
        EXPECT_EQ(m_acc.IsEnable(&data, c.id), c.enabled);
    }
}

TEST_F(ProgramAccessorTest, ArpeggiatorStepSwitchesFollowLastStep)
{
    // "Last Step" counts from 0 while the step names count from 1. Row 8 + n is step n, enabled
    // when n - 1 is not above the last step: for step 5, 4 <= 4 holds and 4 <= 3 does not.
    Set(8, 4, 4);
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(8, 13)));  // "Step 5 SW"
    Set(8, 4, 3);
    EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(8, 13)));
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(8, 12)));
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(8, 9)));
}

TEST_F(ProgramAccessorTest, TimbreTwoReadsButIsDisabledInSingleMode)
{
    Rec()[TB(1, 24)] = 99;  // "OSC 1 Level" of timbre 2
    Set(0, 35, 0);
    EXPECT_EQ(Get(2, 30, 1), 99);
    // Single mode disables the second timbre's rows in groups 1, 2 and 4 but does not hide the
    // stored value. A sub of 2 stays disabled even in layer mode, as there is no third timbre.
    EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(2, 30, 1)));
    EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(1, 5, 1)));
    EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(4, 48, 1)));
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(2, 30, 0)));
    Set(0, 35, 1);
    EXPECT_TRUE(m_acc.IsEnable(&m_data, Id(2, 30, 1)));
    EXPECT_FALSE(m_acc.IsEnable(&m_data, Id(2, 30, 2)));
}

TEST_F(ProgramAccessorTest, ParameterCounts)
{
    EXPECT_EQ(m_acc.GetNumAllParameters(), 783);
    EXPECT_EQ(m_acc.GetNumAllAutomationParameters(), 274);
    EXPECT_EQ(m_acc.GetNumAllParameters(), 783);  // cached
    EXPECT_EQ(m_acc.GetNumParameterGroups(), 10);
    EXPECT_EQ(m_acc.GetNumDescriptorsInGroup(2), 111);
    EXPECT_EQ(m_acc.GetNumFxTypes(), 18);
    EXPECT_EQ(m_acc.GetNumFxParams(3), 20);
    EXPECT_STREQ(m_acc.GetFxTypeDescriptor(11)->pszName, "Chorus");
    EXPECT_EQ(m_acc.GetFxParamDescriptor(18, 0), nullptr);
}

TEST_F(ProgramAccessorTest, FloatMappingIsInverseAndSafeForEmptyRanges)
{
    // "OSC 1 Control 1" with wave 6 has the range 0..0.
    Osc(0, 6, 0);
    // With minimum equal to maximum there is no span to divide by. The mapping gives 0.0 one way
    // and the sole value 0 the other way.
    EXPECT_EQ(m_acc.ParameterValueIntToFloat(&m_data, Id(2, 22), 0), 0.0f);
    EXPECT_EQ(m_acc.ParameterValueFloatToInt(&m_data, Id(2, 22), 0.7f), 0);
    // A row without a descriptor (0..0).
    EXPECT_EQ(m_acc.ParameterValueIntToFloat(&m_data, Id(9, 0), 5), 0.0f);
    // The full range is tried because a single value could come back one step low: v is mapped to
    // (v + 63) / 126, which is often not exact in float, so the way back has to round and not cut
    // off. The ends are -63 at 0.0 and 63 at 1.0.
    for (int32_t v = -63; v <= 63; ++v) {
        const float f = m_acc.ParameterValueIntToFloat(&m_data, Id(2, 29), v);  // OSC 2 Tune
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_EQ(m_acc.ParameterValueFloatToInt(&m_data, Id(2, 29), f), v);
    }
    m_acc.SetParameterByFloat(&m_data, Id(2, 29), 1.0f);
    EXPECT_EQ(Get(2, 29), 63);
    EXPECT_FLOAT_EQ(m_acc.GetParameterByFloat(&m_data, Id(2, 29)), 1.0f);
}

TEST_F(ProgramAccessorTest, FormatterTexts)
{
    // Several keys scale the value: "Bpm" is in tenths, so 1205 is 120.5; "FxdBValue" is in
    // halves, so -3 is -1.5dB; "FxLfoSpread" is times ten, so -18 is -180; "FxEqQ" is (value + 5)
    // / 10, so 95 is 10.0; "FxRotorBalance" starts at 0.50 for 1 and rises by 0.02, so 26 is 1.00.
    // "PanValue" counts from 64, so 127 is R63.
    struct Case {
        const char* key;
        int32_t min, value;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"Value", -63, 0, "+0"},          {"Value", -63, -5, "-5"},          {"Value", 0, 0, "0"},
        {"PanValue", 1, 64, "CNT"},       {"PanValue", 1, 0, "L64"},         {"PanValue", 1, 127, "R63"},
        {"PercentValue", 0, 40, "40%"},   {"Bpm", 0, 1205, "120.5"},         {"Bpm", 0, 4425, "442.5"},
        {"FxWetDry", 0, 0, "Dry"},        {"FxWetDry", 0, 100, "Wet"},       {"FxWetDry", 0, 30, "70:30"},
        {"FxLfoSpread", -18, 0, "+0\t"},  {"FxLfoSpread", -18, 3, "+30\t"},  {"FxLfoSpread", -18, -18, "-180\t"},
        {"FxGainAdjust", -41, -41, "-Inf"}, {"FxGainAdjust", -41, 5, "+5dB"}, {"FxGainAdjust", -41, 0, "0dB"},
        {"FxGainAdjust", -41, -3, "-3dB"},
        {"FxFineValue", -50, 0, "0 cent"}, {"FxFineValue", -50, 5, "+10 cent"},
        {"FxRotorBalance", 0, 0, "Stop"}, {"FxRotorBalance", 0, 1, "0.50"}, {"FxRotorBalance", 0, 26, "1.00"},
        {"FxRotorRatio", 0, 0, "Rotor"},  {"FxRotorRatio", 0, 100, "Horn"},  {"FxRotorRatio", 0, 30, "30:70"},
        {"FxVoiceCtrl", -63, 63, "Top"},  {"FxVoiceCtrl", -63, -63, "Bottom"}, {"FxVoiceCtrl", -63, 0, "Center"},
        {"FxVoiceCtrl", -63, 5, "+5"},    {"FxVoiceCtrl", -63, -5, "-5"},
        {"FxdBValue", -36, -3, "-1.5dB"}, {"FxdBValue", -36, 0, "+0.0dB"},   {"FxdBValue", -36, 36, "+18.0dB"},
        {"FxdBValue", -36, -1, "-0.5dB"},
        {"FxEqQ", 0, 5, "1.0"},           {"FxEqQ", 0, 0, "0.5"},            {"FxEqQ", 0, 95, "10.0"},
        {"KHzValue", 0, 12, "12KHz"},
        {"ArpSwing", -50, -10, "-20%"},   {"ArpSwing", -50, 0, "+0%"},       {"ArpSwing", -50, 25, "+50%"},
        {"VpmHarmonics", 0, 0, "1"},
        {"NoSuchKey", 0, 7, "7"},         {"NoSuchKey", -63, 0, "63"},       {nullptr, 0, 3, "3"},
    };
    // clang-format on
    KeyedAccessor acc;
    for (const Case& c : cases) {
        // The minimum changes the text as well as the key: "Value" 0 is "+0" under a negative
        // minimum and "0" otherwise. An unknown key falls back to the list index, so 0 with
        // minimum -63 prints 63.
        acc.m_pszKey = c.key;
        acc.m_iMin = c.min;
        char buf[64];
        acc.GetParameterValueString(&m_data, Id(2, 30), c.value, buf, static_cast<int32_t>(sizeof buf));
        EXPECT_STREQ(buf, c.text) << (c.key ? c.key : "(null)") << " " << c.value;
    }
}

TEST_F(ProgramAccessorTest, ListTextsFromTheStringTable)
{
    ScopedStringTable st;
    // Strings added under one key are numbered in the order they are added, so "Saw" is entry 0
    // and "Pulse" is entry 1. The lists are left short on purpose to reach the fallback to a
    // number.
    st.Table().AddString("Osc1Wave", "Saw");
    st.Table().AddString("Osc1Wave", "Pulse");
    st.Table().AddString("FltKeyTrack", "-63 first");
    st.Table().AddString("KnobAssignLfoSync", "LFO1 Sync Note");
    st.Table().AddString("KnobAssignLfoSync", "LFO2 Sync Note");
    st.Table().AddString("KnobAssign", "Off");
    EXPECT_EQ(Text(2, 19, 1), "Pulse");
    EXPECT_EQ(Text(2, 19, 5), "5");            // entry missing: the index
    EXPECT_EQ(Text(2, 39, -63), "-63 first");  // index = value - min
    EXPECT_EQ(Text(2, 39, -62), "1");
    EXPECT_EQ(Text(2, 79, 2), "2");  // key missing

    // Value form of the text: the current value.
    Rec()[TB(0, 16)] = 1;
    char buf[32];
    m_acc.GetParameterValueString(&m_data, Id(2, 19), buf, static_cast<int32_t>(sizeof buf));
    EXPECT_STREQ(buf, "Pulse");

    // Knob-assign texts 27 and 28 follow the LFO sync switches of the timbre.
    EXPECT_EQ(Text(1, 22, 27), "27");
    Rec()[TB(0, 68)] = 0x80;
    EXPECT_EQ(Text(1, 22, 27), "LFO1 Sync Note");
    EXPECT_EQ(Text(1, 22, 28), "28");
    Rec()[TB(1, 72)] = 0x80;
    EXPECT_EQ(Text(1, 22, 28, 1), "LFO2 Sync Note");
    EXPECT_EQ(Text(1, 22, 28, 0), "28");
    EXPECT_EQ(Text(1, 22, 0), "Off");
}

TEST_F(ProgramAccessorTest, TabRuleStaysInsideTheBuffer)
{
    ScopedStringTable st;
    // Entries 0 to 17 are short numbers and entry 18 has 31 characters. The string made by
    // to_string dies at the end of the statement, so the test relies on AddString keeping a copy.
    for (int i = 0; i < 19; ++i)
        st.Table().AddString("LfoInitPhase",
                             i == 18 ? "123456789012345678901234567890X" : std::to_string(i * 10).c_str());
    KeyedAccessor acc;
    acc.m_pszKey = "LfoInitPhase";
    char buf[40];

    // The buffer is filled with Z so that any write past the given length shows. With 40 bytes
    // there is room for the text, the tab that this key adds, and the terminator.
    std::memset(buf, 'Z', sizeof buf);
    acc.GetParameterValueString(&m_data, Id(2, 30), 9, buf, 40);
    EXPECT_STREQ(buf, "90\t");

    // Exactly room for the text: no tab, nothing past len.
    std::memset(buf, 'Z', sizeof buf);
    // Two digits and the terminator take up all 3 bytes, so the tab has to be dropped.
    acc.GetParameterValueString(&m_data, Id(2, 30), 9, buf, 3);
    EXPECT_STREQ(buf, "90");
    EXPECT_EQ(buf[3], 'Z');

    // A cut text fills the buffer: no tab either.
    std::memset(buf, 'Z', sizeof buf);
    acc.GetParameterValueString(&m_data, Id(2, 30), 18, buf, 8);
    EXPECT_STREQ(buf, "1234567");
    EXPECT_EQ(buf[8], 'Z');

    // 31 characters: no tab.
    acc.GetParameterValueString(&m_data, Id(2, 30), 18, buf, 40);
    EXPECT_STREQ(buf, "123456789012345678901234567890X");

    acc.m_pszKey = "FxLfoSpread";
    std::memset(buf, 'Z', sizeof buf);
    acc.GetParameterValueString(&m_data, Id(2, 30), -18, buf, 5);
    EXPECT_STREQ(buf, "-180");
    EXPECT_EQ(buf[5], 'Z');
    // "-180" with its terminator needs 5 bytes, and one byte more is what makes room for the tab.
    acc.GetParameterValueString(&m_data, Id(2, 30), -18, buf, 6);
    EXPECT_STREQ(buf, "-180\t");

    // Length 1 and 0.
    buf[0] = 'Z';
    // One byte holds just the terminator. With length 0 not even that may be written, so the Z
    // stays. The last call, with a null buffer, has no check: returning without a crash is the
    // result.
    acc.GetParameterValueString(&m_data, Id(2, 30), 1, buf, 1);
    EXPECT_EQ(buf[0], '\0');
    buf[0] = 'Z';
    acc.GetParameterValueString(&m_data, Id(2, 30), 1, buf, 0);
    EXPECT_EQ(buf[0], 'Z');
    acc.GetParameterValueString(&m_data, Id(2, 30), 1, nullptr, 10);
}

TEST_F(ProgramAccessorTest, DecimalTextsIgnoreTheUserLocale)
{
    // Build a German locale (decimal comma) in a scratch folder.
    char folder[] = "/tmp/tl2-locale-XXXXXX";
    // mkdtemp writes the final name into the array itself, so folder must be a writable array and
    // not a pointer to a literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string command = std::string("localedef -i de_DE -f UTF-8 ") + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
    const int rc = std::system(command.c_str());
    const char* oldPath = std::getenv("LOCPATH");
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    // After that oldPath is used just to tell whether the variable was set at all.
    const std::string saved = oldPath ? oldPath : "";
    setenv("LOCPATH", folder, 1);
    const bool haveLocale = rc == 0 && std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::string probe;
    std::string bpm, db, q;
    if (haveLocale) {
        char tmp[16];
        // A plain snprintf serves as the control: it must print a comma, or the dots found below
        // would say nothing about the accessor.
        std::snprintf(tmp, sizeof tmp, "%.1f", 442.5);
        probe = tmp;
        KeyedAccessor acc;
        char buf[32];
        acc.m_pszKey = "Bpm";
        acc.GetParameterValueString(&m_data, Id(2, 30), 4425, buf, 32);
        bpm = buf;
        acc.m_pszKey = "FxdBValue";
        acc.m_iMin = -36;
        acc.GetParameterValueString(&m_data, Id(2, 30), -3, buf, 32);
        db = buf;
        acc.m_pszKey = "FxRotorBalance";
        acc.m_iMin = 0;
        // 13 is 0.50 + 12 * 0.02 = 0.74.
        acc.GetParameterValueString(&m_data, Id(2, 30), 13, buf, 32);
        q = buf;
    }
    // Locale, environment and folder are put back before the first check or the skip, which is why
    // the texts were gathered in strings. Checking earlier could leave the whole process in the
    // other locale for the tests that follow.
    std::setlocale(LC_ALL, "C");
    if (oldPath)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    std::system((std::string("rm -rf ") + folder).c_str());
    if (!haveLocale)
        GTEST_SKIP() << "no way to build a decimal-comma locale here";
    EXPECT_EQ(probe, "442,5");  // the locale is really in force
    EXPECT_EQ(bpm, "442.5");
    EXPECT_EQ(db, "-1.5dB");
    EXPECT_EQ(q, "0.74");
}

TEST(ProgramAccessorSingletonTest, ReferenceCounted)
{
    ASSERT_EQ(VxGetProgramAccessor(), nullptr);
    CVxProgramAccessor* a = VxCreateProgramAccessor();
    ASSERT_NE(a, nullptr);
    // A second create hands back the same object and raises the count to 2, so the first destroy
    // must leave it alive.
    EXPECT_EQ(VxCreateProgramAccessor(), a);
    EXPECT_EQ(CVxProgramAccessor::sm_iRefCount, 2);
    VxDestroyProgramAccessor();
    EXPECT_EQ(VxGetProgramAccessor(), a);
    VxDestroyProgramAccessor();
    EXPECT_EQ(VxGetProgramAccessor(), nullptr);
    EXPECT_EQ(CVxProgramAccessor::sm_iRefCount, 0);
    VxDestroyProgramAccessor();  // one too many: harmless
    EXPECT_EQ(CVxProgramAccessor::sm_iRefCount, 0);
}

TEST_F(ProgramAccessorTest, OscillatorControlMemoryPerTimbre)
{
    m_data.OnInitializeOscCtrlValue();
    // Wave 1, mod 0: control 1 = 20; mod 2 and back restores it.
    Set(2, 19, 1);
    Set(2, 21, 0);
    // The record remembers control values separately for each wave and mod. 20 belongs to wave 1
    // with mod 0, and the 90 written under mod 2 goes to another place, so switching the mod back
    // and forth brings back each value.
    Set(2, 22, 20);
    Set(2, 21, 2);
    Set(2, 22, 90);
    Set(2, 21, 0);
    EXPECT_EQ(Get(2, 22), 20);
    Set(2, 21, 2);
    EXPECT_EQ(Get(2, 22), 90);

    // Wave 2 with mod 3 in timbre 1, wave 0 with mod 1 in timbre 2; each
    // timbre's trip through the formant wave brings back its own mod.
    Set(0, 35, 1);
    Set(2, 19, 2, 0);
    Set(2, 21, 3, 0);
    Set(2, 19, 0, 1);
    Set(2, 21, 1, 1);
    // Wave 4 allows mod 0 alone, so the mod reads 0 while it is selected. The two timbres take
    // this trip interleaved, which would mix up a memory shared between them.
    Set(2, 19, 4, 0);
    EXPECT_EQ(Get(2, 21, 0), 0);
    Set(2, 19, 4, 1);
    // Timbre 2 left from wave 0 but returns to wave 2 and still gets its mod 1 back, so the mod is
    // remembered per timbre, not per wave.
    Set(2, 19, 2, 1);
    Set(2, 19, 2, 0);
    EXPECT_EQ(Get(2, 21, 0), 3);
    EXPECT_EQ(Get(2, 21, 1), 1);

    // After a fresh memory, the formant wave brings "Formant Shift" to its
    // stored centre 64 (value 0).
    CX8830ProgramData fresh;
    fresh.OnInitializeOscCtrlValue();
    // The same accessor is used on a second record. The memory belongs to the record, so nothing
    // written to m_data above may appear here.
    m_acc.SetParameter(&fresh, Id(2, 19), 4);
    EXPECT_EQ(fresh.GetDataPtr()[TB(0, 18)], 64);
    EXPECT_EQ(m_acc.GetParameter(&fresh, Id(2, 23)), 0);
}
