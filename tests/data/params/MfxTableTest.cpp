// The master-effect tables and the group-6 rules: look-ups, the row mapping,
// choosing a type and what it initialises, the centre of the effect type,
// tempo-sync assignment rewrites, enable and knob-assign rules, unknown
// stored types and writes that touch only their own bits.
#include "data/params/CX8830FxParameterTable.h"
#include "data/params/CX8830ParameterTable.h"
#include "tests/support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr size_t kRecordBytes = 352;
constexpr uint32_t kFx1 = 0;  // any row of effect 1

// Heap record of exactly 352 bytes so that the sanitizer build catches any
// access past its end.
std::vector<uint8_t> PatternRecord(uint32_t seed)
{
    return PatternBytes(kRecordBytes, seed);
}

uint32_t P1(int32_t p)
{
    return static_cast<uint32_t>(4 + p);
}  // row of effect 1 parameter p
uint32_t P2(int32_t p)
{
    return static_cast<uint32_t>(28 + p);
}  // row of effect 2 parameter p

// A record whose effect 1 (and effect 2) is initialised to `type`.
std::vector<uint8_t> WithType(int32_t type1, int32_t type2 = 0, uint32_t seed = 5)
{
    std::vector<uint8_t> rec = PatternRecord(seed);
    X8830MfxSet(rec.data(), kX8830MfxTypeRow1, type1);
    X8830MfxSet(rec.data(), kX8830MfxTypeRow2, type2);
    return rec;
}

}  // namespace

TEST(MfxTable, Lookups)
{
    const CX8830FxParameterTable table;
    EXPECT_EQ(table.GetNumFxTypes(), 18);
    EXPECT_EQ(table.GetNumFxParams(6), 20);
    EXPECT_EQ(table.GetFxTypeDescriptor(-1), nullptr);
    EXPECT_EQ(table.GetFxTypeDescriptor(18), nullptr);
    EXPECT_EQ(table.GetFxParamDescriptor(2, 20), nullptr);
    EXPECT_EQ(table.GetFxParamDescriptor(2, -1), nullptr);
    EXPECT_EQ(table.GetFxParamDescriptor(18, 0), nullptr);
    EXPECT_STREQ(table.GetFxTypeDescriptor(0)->pszName, "Effect Off");
    EXPECT_STREQ(table.GetFxTypeDescriptor(17)->pszName, "Grain Shifter");
    EXPECT_STREQ(table.GetFxParamDescriptor(2, 6)->pszName, "Mod Intensity");
    EXPECT_EQ(table.GetFxParamDescriptor(2, 6)->iCenter, 64);
    // Unused rows are empty with the key "Value".
    const tagVxFxParamDescriptor* empty = table.GetFxParamDescriptor(1, 5);
    EXPECT_STREQ(empty->pszName, "");
    EXPECT_EQ(empty->bUsed, 0);
    EXPECT_STREQ(empty->pszKey, "Value");
    // Every real type starts with "Dry/Wet" 0..100.
    for (int32_t t = 1; t < 18; ++t) {
        const tagVxFxParamDescriptor* dw = table.GetFxParamDescriptor(t, 0);
        EXPECT_STREQ(dw->pszName, "Dry/Wet") << t;
        EXPECT_EQ(dw->iMin, 0);
        EXPECT_EQ(dw->iMax, 100);
    }
}

TEST(MfxTable, RowMapping)
{
    int32_t effect = -1;
    EXPECT_EQ(X8830MfxParamIndex(4, &effect), 0);
    EXPECT_EQ(effect, 0);
    EXPECT_EQ(X8830MfxParamIndex(23, &effect), 19);
    EXPECT_EQ(effect, 0);
    EXPECT_EQ(X8830MfxParamIndex(28, &effect), 0);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(X8830MfxParamIndex(47), 19);
    for (uint32_t row : {0u, 1u, 2u, 3u, 24u, 25u, 26u, 27u, 48u, 51u, 52u})
        EXPECT_EQ(X8830MfxParamIndex(row), -1) << row;
    EXPECT_EQ(X8830MfxParamRow(2, 5), 9u);
    EXPECT_EQ(X8830MfxParamRow(30, 5), 33u);
    EXPECT_EQ(X8830MfxTypeRowOf(23), 1u);
    EXPECT_EQ(X8830MfxTypeRowOf(24), 25u);
    EXPECT_EQ(X8830MfxTypeRowOf(51), 25u);
}

TEST(MfxTable, ChoosingDelayForEffect2WritesItsInitialValues)
{
    std::vector<uint8_t> rec = PatternRecord(9);
    std::vector<uint8_t> expect = rec;
    X8830MfxSet(rec.data(), kX8830MfxTypeRow2, 6);

    expect[310] = static_cast<uint8_t>((expect[310] & 0x80) | 6);   // the type keeps bit 7
    expect[312] = static_cast<uint8_t>((expect[312] & 0xE0) | 31);  // 255 through the 5-bit mask
    expect[313] = static_cast<uint8_t>(expect[313] & 0xE0);
    const uint8_t params[20] = {30, 0, 1, 64, 45, 45, 7, 5, 5, 90, 0, 127, 127, 0, 0, 0, 0, 0, 0, 0};
    for (size_t p = 0; p < 20; ++p)
        expect[314 + p] = params[p];
    EXPECT_EQ(rec, expect);
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxTypeRow2), 6);
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxAssignRow2), 31);
    EXPECT_STREQ(X8830MfxGetName(rec.data(), P2(3)), "Time Ratio");
    EXPECT_STREQ(X8830MfxGetKey(rec.data(), P2(6)), "FxTimeRatioSyncOn");
}

TEST(MfxTable, TypeIsClippedAndInitialisesOnlyItsEffect)
{
    std::vector<uint8_t> rec = PatternRecord(11);
    const std::vector<uint8_t> before = rec;
    X8830MfxSet(rec.data(), kX8830MfxTypeRow1, 99);
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxTypeRow1), 17);
    EXPECT_EQ(rec[286] & 0x7F, 17);
    for (size_t b = 0; b < rec.size(); ++b) {
        if (b < 286 || b >= 310) {
            EXPECT_EQ(rec[b], before[b]) << b;
        }
    }
    EXPECT_EQ(rec[287], before[287]);  // offset 1 has no row
}

TEST(MfxTable, EffectOffZeroesParametersAndDisablesThem)
{
    std::vector<uint8_t> rec = WithType(6, 6);
    X8830MfxSet(rec.data(), kX8830MfxTypeRow1, 0);
    for (size_t b = 290; b < 310; ++b)
        EXPECT_EQ(rec[b], 0) << b;
    EXPECT_EQ(rec[288] & 0x1F, 0);
    EXPECT_EQ(rec[289] & 0x1F, 0);
    for (int32_t p = 0; p < 20; ++p) {
        EXPECT_EQ(X8830MfxGet(rec.data(), P1(p)), 0) << p;
        EXPECT_EQ(X8830MfxGetMin(rec.data(), P1(p)), 0) << p;
        EXPECT_EQ(X8830MfxGetMax(rec.data(), P1(p)), 0) << p;
        EXPECT_FALSE(X8830MfxIsEnable(rec.data(), P1(p))) << p;
        EXPECT_FALSE(X8830MfxIsVisible(rec.data(), P1(p))) << p;
    }
    EXPECT_FALSE(X8830MfxIsEnable(rec.data(), kX8830MfxAssignRow1));
    EXPECT_TRUE(X8830MfxIsEnable(rec.data(), kX8830MfxTypeRow1));
    EXPECT_TRUE(X8830MfxIsEnable(rec.data(), P2(0)));  // effect 2 is still "Delay"
    EXPECT_EQ(X8830MfxGetMax(rec.data(), P2(0)), 100);
    // A clipped write stores 0 whatever is asked.
    X8830MfxSet(rec.data(), P1(0), 77);
    EXPECT_EQ(rec[290], 0);
}

TEST(MfxTable, CentreComesFromTheEffectType)
{
    std::vector<uint8_t> rec = WithType(2);  // "Filter"
    rec[286 + 4 + 6] = 0x01;                 // "Mod Intensity"
    EXPECT_EQ(X8830MfxGetDirect(rec.data(), P1(6)), -63);
    EXPECT_EQ(X8830MfxGetCenter(rec.data(), P1(6)), 64);
    X8830MfxSetDirect(rec.data(), P1(6), 63);
    EXPECT_EQ(rec[296], 127);
    // No sign step: a byte with bit 7 set reads as raw minus centre, and the
    // clipped read stays in range.
    rec[296] = 0xFF;
    EXPECT_EQ(X8830MfxGetDirect(rec.data(), P1(6)), 255 - 64);
    EXPECT_EQ(X8830MfxGet(rec.data(), P1(6)), 63);
    // The same byte under a type without a centre reads raw.
    X8830MfxSet(rec.data(), kX8830MfxTypeRow1, 1);
    rec[296] = 0x01;
    EXPECT_EQ(X8830MfxGetDirect(rec.data(), P1(6)), 1);
    // "Dry/Wet" ranges 0..100 and clips.
    X8830MfxSet(rec.data(), P1(0), 120);
    EXPECT_EQ(rec[290], 100);
}

TEST(MfxTable, FilterLfoSyncRewritesTheAssignment)
{
    std::vector<uint8_t> rec = WithType(2);
    X8830MfxSet(rec.data(), kX8830MfxAssignRow1, 9);  // "LFO Frequency", sync off
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxAssignRow1), 9);
    X8830MfxSet(rec.data(), P1(8), 1);  // "LFO Tempo Sync" on
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxAssignRow1), 10);
    X8830MfxSet(rec.data(), P1(8), 0);
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxAssignRow1), 9);

    // Asking for the frequency while sync is on stores the sync note, and
    // the other way round.
    X8830MfxSet(rec.data(), P1(8), 1);
    X8830MfxSet(rec.data(), kX8830MfxAssignRow1, 9);
    EXPECT_EQ(rec[288] & 0x1F, 10);
    X8830MfxSet(rec.data(), P1(8), 0);
    X8830MfxSet(rec.data(), kX8830MfxAssignRow1, 10);
    EXPECT_EQ(rec[288] & 0x1F, 9);
    // Another assignment is left alone by the switch.
    X8830MfxSet(rec.data(), kX8830MfxAssignRow1, 2);
    X8830MfxSet(rec.data(), P1(8), 1);
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxAssignRow1), 2);
}

TEST(MfxTable, DelaySyncRewritesTheAssignmentOfEffect2)
{
    std::vector<uint8_t> rec = WithType(0, 6);  // "Delay" starts with sync on
    X8830MfxSet(rec.data(), kX8830MfxAssignRow2, 3);
    EXPECT_EQ(rec[312] & 0x1F, 6);
    X8830MfxSet(rec.data(), P2(2), 0);
    EXPECT_EQ(rec[312] & 0x1F, 3);
    X8830MfxSet(rec.data(), P2(2), 1);
    EXPECT_EQ(rec[312] & 0x1F, 6);
    // Effect 1 is untouched by effect 2's switches.
    EXPECT_EQ(rec[288] & 0x1F, 0);
}

TEST(MfxTable, RingModulatorOscModeRules)
{
    std::vector<uint8_t> rec = WithType(16);
    X8830MfxSet(rec.data(), kX8830MfxAssignRow1, 2);  // "Fixed Frequency"
    X8830MfxSet(rec.data(), P1(1), 1);                // "OSC Mode" 1
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxAssignRow1), 3);
    EXPECT_FALSE(X8830MfxIsEnable(rec.data(), P1(2)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(2)));
    EXPECT_TRUE(X8830MfxIsEnable(rec.data(), P1(3)));
    EXPECT_TRUE(X8830MfxIsEnable(rec.data(), P1(4)));
    EXPECT_TRUE(X8830MfxIsKnobAssignable(rec.data(), P1(3)));
    X8830MfxSet(rec.data(), kX8830MfxAssignRow1, 2);
    EXPECT_EQ(rec[288] & 0x1F, 3);

    X8830MfxSet(rec.data(), P1(1), 0);
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxAssignRow1), 2);
    EXPECT_TRUE(X8830MfxIsEnable(rec.data(), P1(2)));
    EXPECT_TRUE(X8830MfxIsKnobAssignable(rec.data(), P1(2)));
    EXPECT_FALSE(X8830MfxIsEnable(rec.data(), P1(3)));
    EXPECT_FALSE(X8830MfxIsEnable(rec.data(), P1(4)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(3)));
    X8830MfxSet(rec.data(), kX8830MfxAssignRow1, 3);
    EXPECT_EQ(rec[288] & 0x1F, 2);
}

// Enable rules: (type, parameter to set, value, parameter asked, enabled).
TEST(MfxTable, EnableRules)
{
    struct Case {
        int32_t type;
        int32_t setParam;
        int32_t setValue;
        int32_t param;
        bool enabled;
    };
    // clang-format off
    const Case cases[] = {
        // LFO sync switch
        {2, 8, 0, 9, true}, {2, 8, 0, 10, false}, {2, 8, 1, 9, false}, {2, 8, 1, 10, true},
        {12, 5, 1, 6, false}, {12, 5, 1, 7, true},
        // Filter mod source
        {2, 5, 1, 8, false}, {2, 5, 1, 11, false}, {2, 5, 1, 15, true}, {2, 5, 0, 15, false},
        {2, 5, 0, 11, true}, {2, 5, 1, 7, true},
        // Delay sync by type ("Delay" starts with sync on)
        {6, 2, 1, 3, false}, {6, 2, 1, 5, false}, {6, 2, 1, 6, true}, {6, 2, 1, 8, true},
        {6, 2, 0, 3, true}, {6, 2, 0, 8, false}, {6, 2, 0, 9, true},
        {7, 1, 0, 2, true}, {7, 1, 0, 9, false}, {7, 1, 1, 5, false}, {7, 1, 1, 9, true},
        {9, 1, 1, 4, false}, {9, 1, 1, 7, true}, {10, 1, 0, 5, false},
        {17, 1, 0, 3, true}, {17, 1, 0, 4, false}, {17, 1, 1, 2, false}, {17, 1, 1, 5, true},
        // Key sync: the initial phase follows the switch
        {15, 7, 0, 8, false}, {15, 7, 1, 8, true}, {8, 15, 1, 16, true}, {8, 15, 0, 16, false},
        // 4 Band EQ band types
        {3, 2, 1, 4, false}, {3, 2, 0, 4, true}, {3, 12, 1, 14, false}, {3, 12, 1, 13, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<uint8_t> rec = WithType(c.type);
        X8830MfxSet(rec.data(), P1(c.setParam), c.setValue);
        EXPECT_EQ(X8830MfxIsEnable(rec.data(), P1(c.param)), c.enabled)
            << "type " << c.type << " P" << c.setParam << "=" << c.setValue << " P" << c.param;
    }

    // The Filter's initial phase needs both key sync on and the LFO as mod source.
    std::vector<uint8_t> rec = WithType(2);
    X8830MfxSet(rec.data(), P1(13), 1);
    EXPECT_TRUE(X8830MfxIsEnable(rec.data(), P1(14)));
    X8830MfxSet(rec.data(), P1(5), 1);
    EXPECT_FALSE(X8830MfxIsEnable(rec.data(), P1(14)));
}

TEST(MfxTable, KnobAssignability)
{
    std::vector<uint8_t> rec = WithType(2);  // "Filter", LFO sync off, mod source 0
    EXPECT_TRUE(X8830MfxIsKnobAssignable(rec.data(), P1(9)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(10)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(1)));  // "Filter Type" is never assignable
    X8830MfxSet(rec.data(), P1(8), 1);
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(9)));
    EXPECT_TRUE(X8830MfxIsKnobAssignable(rec.data(), P1(10)));
    X8830MfxSet(rec.data(), P1(5), 1);  // mod source 1 blocks both
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(10)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), kX8830MfxAssignRow1));  // not a parameter row

    rec = WithType(0, 6);  // "Delay" on effect 2, sync on
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P2(3)));
    EXPECT_TRUE(X8830MfxIsKnobAssignable(rec.data(), P2(6)));
    X8830MfxSet(rec.data(), P2(2), 0);
    EXPECT_TRUE(X8830MfxIsKnobAssignable(rec.data(), P2(3)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P2(6)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(0)));  // effect 1 is off: empty row
}

// A stored type outside 0..17 (a damaged file) gives no type row: nothing is
// enabled, nothing crashes, and choosing a type repairs it.
TEST(MfxTable, UnknownStoredType)
{
    std::vector<uint8_t> rec = PatternRecord(13);
    rec[286] = 0x64;  // type 100
    int32_t type = -1;
    EXPECT_EQ(X8830MfxGetTypeDescriptor(rec.data(), kFx1, &type), nullptr);
    EXPECT_EQ(type, 100);
    EXPECT_EQ(X8830MfxGetParamDescriptor(rec.data(), P1(0)), nullptr);
    EXPECT_FALSE(X8830MfxIsEnable(rec.data(), P1(0)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(rec.data(), P1(0)));
    EXPECT_EQ(X8830MfxGetDirect(rec.data(), P1(0)), rec[290]);  // the row's own centre 0
    EXPECT_EQ(X8830MfxGet(rec.data(), kX8830MfxTypeRow1), 17);  // clipped read
    X8830MfxSet(rec.data(), P1(0), 12);
    EXPECT_EQ(rec[290], 12);
    X8830MfxInitializeParameters(rec.data(), kFx1);  // no type row: nothing written
    EXPECT_EQ(rec[290], 12);
    X8830MfxSet(rec.data(), kX8830MfxTypeRow1, 4);
    EXPECT_NE(X8830MfxGetTypeDescriptor(rec.data(), kFx1), nullptr);
    EXPECT_EQ(rec[290], 100);
}

// Placeholder rows ("MFX SW", the effect EQ) and indexes past the group never
// touch the record; every supported row changes only its own bits.
TEST(MfxTable, SweepTouchesOnlyOwnBits)
{
    const CX8830ParameterTable table;
    ASSERT_EQ(table.GetNumDescriptorsInGroup(6), 52);
    for (int32_t type = 0; type < 18; ++type) {
        for (uint32_t index = 0; index < 54; ++index) {
            tagVxCommonParamId id;
            const tagVxParameterDescriptor* d = table.GetDescriptor(*ComId(&id, 6, index, 0));
            std::vector<uint8_t> rec = WithType(type, type, 17 + index);
            const std::vector<uint8_t> before = rec;
            if (!d || !d->bSupported) {
                for (int32_t v : {0, 1, -1, 64, 127, 255}) {
                    X8830MfxSetDirect(rec.data(), index, v);
                    X8830MfxSetParameter(rec.data(), index, v);
                    X8830MfxSet(rec.data(), index, v);
                }
                EXPECT_EQ(rec, before) << index;
                EXPECT_EQ(X8830MfxGetDirect(rec.data(), index), 0) << index;
                continue;
            }
            const size_t byte = kX8830MfxBase + static_cast<size_t>(d->iByte);
            const uint8_t own = static_cast<uint8_t>(d->iMask << d->iShift);
            const int32_t mn = X8830MfxGetMin(rec.data(), index);
            const int32_t mx = X8830MfxGetMax(rec.data(), index);
            for (int32_t v = mn; v <= mx; ++v) {
                X8830MfxSetDirect(rec.data(), index, v);
                ASSERT_EQ(X8830MfxGetDirect(rec.data(), index), v) << "type " << type << " row " << index;
                for (size_t b = 0; b < rec.size(); ++b) {
                    const uint8_t keep = b == byte ? static_cast<uint8_t>(~own) : 0xFF;
                    ASSERT_EQ(rec[b] & keep, before[b] & keep) << "type " << type << " row " << index << " byte " << b;
                }
            }
        }
    }
}

TEST(MfxTable, NullRecordIsHarmless)
{
    EXPECT_EQ(X8830MfxGetDirect(nullptr, P1(0)), 0);
    EXPECT_EQ(X8830MfxGet(nullptr, P1(0)), 0);
    X8830MfxSetDirect(nullptr, P1(0), 1);
    X8830MfxSet(nullptr, kX8830MfxTypeRow1, 3);
    X8830MfxSetParameter(nullptr, P1(0), 1);
    X8830MfxInitializeParameters(nullptr, kFx1);
    EXPECT_FALSE(X8830MfxIsEnable(nullptr, P1(0)));
    EXPECT_FALSE(X8830MfxIsKnobAssignable(nullptr, P1(0)));
}
