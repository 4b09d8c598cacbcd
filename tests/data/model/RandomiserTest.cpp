// The program randomiser with generators the test controls.
#include "data/model/CProgramRandomizer.h"

#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/CX8830ProgramData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

namespace {

// Floats from a script (then `rest`), integers as a fixed share of the
// range; records every NextInt argument.
class ScriptedRandom : public CVxRandomSource {
public:
    enum IntMode { kLowest, kHighest };
    ScriptedRandom(float rest, IntMode ints) : m_fRest(rest), m_eInts(ints) {}
    std::deque<float> m_aFloats;
    float NextFloat() override
    {
        if (m_aFloats.empty())
            return m_fRest;
        const float f = m_aFloats.front();
        m_aFloats.pop_front();
        return f;
    }
    int32_t NextInt(int32_t n) override
    {
        ++m_iIntCalls;
        if (n < 1)
            ++m_iBadCalls;
        return m_eInts == kHighest ? n - 1 : 0;
    }
    int m_iIntCalls = 0;
    int m_iBadCalls = 0;

private:
    float m_fRest;
    IntMode m_eInts;
};

tagVxCommonParamId Id(uint32_t group, uint32_t index, uint32_t sub)
{
    return tagVxCommonParamId{group, index, sub};
}

class RandomiserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pAcc = VxCreateProgramAccessor();
        ASSERT_NE(m_pAcc, nullptr);
        // Layer mode so timbre 2 is enabled too.
        m_pAcc->SetParameter(&m_data, Id(0, 35, 0), 1);
    }
    void TearDown() override { VxDestroyProgramAccessor(); }
    int32_t Get(uint32_t g, uint32_t i, uint32_t t = 0) { return m_pAcc->GetParameter(&m_data, Id(g, i, t)); }

    CVxProgramAccessor* m_pAcc = nullptr;
    CX8830ProgramData m_data;
};

}  // namespace

TEST_F(RandomiserTest, AlwaysZeroGenerator)
{
    ScriptedRandom zero(0.0f, ScriptedRandom::kLowest);
    CProgramRandomizer r(&zero);
    r.Execute(&m_data, 0, 0);
    struct Expect {
        uint32_t g, i;
        int32_t v;
        const char* name;
    };
    // clang-format off
    const Expect expected[] = {
        {2, 12, 2, "Voice Assign"}, {1, 16, 1, "Unison SW"},   {1, 17, 10, "Unison Detune"},
        {1, 18, 64, "Unison Spread"}, {1, 20, 0, "Portamento"}, {2, 19, 0, "OSC 1 Wave"},
        {2, 27, 0, "OSC 2 Mod"},    {2, 28, 0, "OSC 2 Semitone"}, {2, 29, 0, "OSC 2 Tune"},
        {2, 35, 0, "Filter 1 Balance"}, {2, 47, 100, "Level"}, {2, 53, 0, "Key Track"},
        {2, 50, 0, "Drive/WS Type"}, {2, 51, 0, "Drive/WS Depth"},
    };
    // clang-format on
    for (const Expect& e : expected)
        EXPECT_EQ(Get(e.g, e.i), e.v) << e.name;
    EXPECT_EQ(zero.m_iBadCalls, 0);
}

TEST_F(RandomiserTest, UniformDrawIncludesItsUpperEnd)
{
    ScriptedRandom high(0.999f, ScriptedRandom::kHighest);
    CProgramRandomizer r(&high);
    EXPECT_EQ(r.Uniform(0, 3), 3);
    EXPECT_EQ(r.Uniform(1, 3), 3);
    EXPECT_EQ(r.Uniform(2, 11), 11);
    EXPECT_EQ(r.Uniform(0, 84), 84);
    EXPECT_EQ(r.Uniform(-63, 63), 63);
    const int before = high.m_iIntCalls;
    EXPECT_EQ(r.Uniform(5, 5), 5);  // no draw for a single value
    EXPECT_EQ(r.Uniform(7, 2), 7);
    EXPECT_EQ(high.m_iIntCalls, before);
    EXPECT_EQ(r.GetRandomValue(0, 0, 0.41f, 1, 3), 3);
    EXPECT_FALSE(r.Chance(0.5f));
    EXPECT_FALSE(r.Chance(0.0f));

    ScriptedRandom low(0.0f, ScriptedRandom::kLowest);
    CProgramRandomizer r0(&low);
    EXPECT_EQ(r0.Uniform(-63, 63), -63);
    EXPECT_TRUE(r0.Chance(0.01f));
    EXPECT_FALSE(r0.Chance(0.0f));
    EXPECT_EQ(r0.GetRandomValue(10, 11, 0.8f, 0, 40), 10);
}

TEST_F(RandomiserTest, HighestDrawsReachTheTopValues)
{
    // Highest integers with floats that fail every chance: wave 5, drive
    // type 11 (U(2, 11)), unison off.
    ScriptedRandom high(0.999f, ScriptedRandom::kHighest);
    CProgramRandomizer r(&high);
    r.Execute(&m_data, 0, 0);
    EXPECT_EQ(Get(2, 50), 11);
    EXPECT_EQ(Get(1, 16), 0);
    EXPECT_EQ(Get(2, 19), 5);
    EXPECT_EQ(high.m_iBadCalls, 0);

    // Unison 3 when the first chance passes.
    CX8830ProgramData other;
    m_pAcc->SetParameter(&other, Id(0, 35, 0), 1);
    ScriptedRandom unison(0.999f, ScriptedRandom::kHighest);
    unison.m_aFloats = {0.999f, 0.0f};  // voice assign, then unison chance
    CProgramRandomizer ru(&unison);
    ru.Execute(&other, 0, 0);
    EXPECT_EQ(m_pAcc->GetParameter(&other, Id(1, 16, 0)), 3);

    // Wave 3 through the basic-wave draw.
    CX8830ProgramData third;
    ScriptedRandom basic(0.999f, ScriptedRandom::kHighest);
    basic.m_aFloats = {0.999f, 0.999f, 0.999f, 0.999f, 0.0f};  // voice, unison, portamento x2, wave
    CProgramRandomizer rb(&basic);
    rb.Execute(&third, 0, 0);
    EXPECT_EQ(m_pAcc->GetParameter(&third, Id(2, 19, 0)), 3);
}

TEST_F(RandomiserTest, PcmWaveCanBeTheLastOne)
{
    ScriptedRandom s(0.999f, ScriptedRandom::kHighest);
    // Voice assign, unison, portamento chance and draw, wave: not basic, then PCM.
    s.m_aFloats = {0.999f, 0.999f, 0.999f, 0.999f, 0.999f, 0.0f};
    CProgramRandomizer r(&s);
    r.Execute(&m_data, 0, 0);
    EXPECT_EQ(Get(2, 19), 6);
    EXPECT_EQ(Get(2, 24), 84);
}

TEST_F(RandomiserTest, OscillatorLevelsAndPatchSources)
{
    // Floats fail every chance, integers lowest: x = U(1, 49) = 1, so OSC 1
    // level ln(1) = 0 and OSC 2 level U(127, 127).
    ScriptedRandom s(0.999f, ScriptedRandom::kLowest);
    CProgramRandomizer r(&s);
    r.Execute(&m_data, 0, 0);
    EXPECT_EQ(Get(2, 30), 0);
    EXPECT_EQ(Get(2, 31), 127);

    const struct {
        int32_t x, source;
    } cases[] = {{1, 0},  {5, 0},  {6, 1},  {8, 1},  {9, 2},  {24, 3}, {39, 3},
                 {40, 4}, {63, 6}, {64, 7}, {88, 7}, {89, 8}, {99, 8}, {100, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(CProgramRandomizer::PatchSourceForDraw(c.x), c.source) << c.x;
}

TEST_F(RandomiserTest, ShiftVariantDrawsSwitchesToOnToo)
{
    ScriptedRandom high(0.5f, ScriptedRandom::kHighest);
    CProgramRandomizer r(&high);
    r.ExecuteSimpleRandomize(&m_data, 0);
    EXPECT_EQ(Get(2, 82), 1);  // LFO 1 BPM Sync
    EXPECT_EQ(Get(2, 89), 1);  // LFO 2 BPM Sync
    EXPECT_EQ(Get(2, 19), 7);  // wave: audio in
    EXPECT_EQ(Get(2, 21), 0);  // mod has range 0..0 after a wave above 3
    EXPECT_EQ(high.m_iBadCalls, 0);
    // Lowest draws: every drawn parameter at its minimum.
    CX8830ProgramData other;
    ScriptedRandom low(0.5f, ScriptedRandom::kLowest);
    CProgramRandomizer r0(&low);
    r0.ExecuteSimpleRandomize(&other, 0);
    EXPECT_EQ(m_pAcc->GetParameter(&other, Id(2, 29, 0)), -63);   // OSC 2 Tune
    EXPECT_EQ(m_pAcc->GetParameter(&other, Id(2, 105, 0)), -63);  // Patch 1 Intensity
}

TEST_F(RandomiserTest, OnlyTheChosenTimbreChanges)
{
    unsigned char before[352];
    std::memcpy(before, m_data.GetDataPtr(), 352);
    ScriptedRandom high(0.3f, ScriptedRandom::kHighest);
    CProgramRandomizer r(&high);
    r.Execute(&m_data, 0, 1);
    const unsigned char* after = m_data.GetDataPtr();
    // Timbre 1's block (16..111) is untouched; timbre 2's changed.
    EXPECT_EQ(std::memcmp(before + 16, after + 16, 96), 0);
    EXPECT_NE(std::memcmp(before + 112, after + 112, 96), 0);
    // Everything else too, except the long-ribbon intensity shared by both
    // timbres, which the randomiser never writes.
    EXPECT_EQ(std::memcmp(before, after, 16), 0);
    EXPECT_EQ(std::memcmp(before + 208, after + 208, 352 - 208), 0);
}

TEST_F(RandomiserTest, NothingHappensOutsideItsCases)
{
    unsigned char before[352];
    std::memcpy(before, m_data.GetDataPtr(), 352);
    ScriptedRandom high(0.3f, ScriptedRandom::kHighest);
    CProgramRandomizer r(&high);
    r.Execute(&m_data, 1, 0);  // unknown mode
    r.Execute(&m_data, 0, 2);  // no third timbre
    r.Execute(nullptr, 0, 0);
    r.ExecuteSimpleRandomize(&m_data, 5);
    EXPECT_EQ(std::memcmp(before, m_data.GetDataPtr(), 352), 0);
    EXPECT_EQ(high.m_iIntCalls, 0);
}

TEST_F(RandomiserTest, SystemGeneratorKeepsValuesInRange)
{
    // Start from a record whose every field is in range.
    for (uint32_t t = 0; t < 2; ++t)
        for (uint32_t i = 0; i < 111; ++i) {
            const tagVxCommonParamId id = Id(2, i, t);
            m_pAcc->SetParameter(&m_data, id, m_pAcc->GetParameterMin(&m_data, id));
        }
    CProgramRandomizer r;  // juce's system generator
    for (int run = 0; run < 50; ++run) {
        r.Execute(&m_data, 0, run & 1);
        for (uint32_t i = 0; i < 111; ++i) {
            const tagVxCommonParamId id = Id(2, i, run & 1);
            if (!m_pAcc->IsSupportedParameter(id))
                continue;
            const int32_t v = m_pAcc->GetParameterDirect(&m_data, id);
            if (i == 22 || i == 23)
                continue;  // stored forms; checked through GetParameter below
            EXPECT_GE(v, m_pAcc->GetParameterMin(&m_data, id)) << i;
            EXPECT_LE(v, m_pAcc->GetParameterMax(&m_data, id)) << i;
        }
        EXPECT_LE(m_pAcc->GetParameter(&m_data, Id(2, 23, run & 1)),
                  m_pAcc->GetParameterMax(&m_data, Id(2, 23, run & 1)));
    }
}
