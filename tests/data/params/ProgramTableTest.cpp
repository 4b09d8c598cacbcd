// The program parameter tables: row counts per group, look-up bounds, the
// rows that matter verbatim, well-formed rows, supported fields that never
// overlap, and the automation flags.
#include "data/params/CX8830ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

const CX8830ParameterTable kTable;

// ComId gets the address of the local and returns a pointer; the return copies what it points to,
// so the caller holds no pointer into this frame.
tagVxCommonParamId Id(uint32_t group, uint32_t index, uint32_t sub = 0)
{
    tagVxCommonParamId id;
    return *ComId(&id, group, index, sub);
}

// Indexed by group. The loops below take their bounds from here, so a row added to a group needs
// its count raised, together with the slot total 783 and, for an automated row, the 274. Groups 1
// to 4 hold 249 rows, used twice, and the other five 285: 2 * 249 + 285 = 783.
const uint32_t kRowCounts[9] = {54, 26, 111, 60, 52, 69, 52, 5, 105};

bool IsPerTimbre(uint32_t group)
{
    return group >= 1 && group <= 4;
}

// The rows that fill two bytes: the BPM and rows 53 to 68 of group 5. The BPM runs to 300, beyond
// its mask 0xFF, so the mask checks do not apply to such rows, and they claim every bit of both
// bytes.
bool IsSixteenBit(uint32_t group, uint32_t index)
{
    return (group == 7 && index == 0) || (group == 5 && index >= 53 && index <= 68);
}

// Block base in the record for the groups stored there (not 3).
int32_t BlockBase(uint32_t group, uint32_t sub)
{
    // Two timbre blocks of 96 bytes follow each other: timbre 0 at 16, timbre 1 at 112, ending
    // where group 5 begins at 208. The offsets of groups 0 and 7 count from the start of the
    // record, hence base 0. Group 3 would get 0 too, so callers must skip it.
    switch (group) {
    case 1:
    case 2:
    case 4: return 16 + 96 * static_cast<int32_t>(sub);
    case 5: return 208;
    case 6: return 286;
    case 8: return 338;
    default: return 0;
    }
}

}  // namespace

TEST(ProgramTable, GroupRowCounts)
{
    const CVxParameterTable& t = kTable;
    // The table reports ten groups although only 0 to 8 have rows; group 9 is empty, and numbers
    // beyond it give 0 as well.
    EXPECT_EQ(t.GetNumParameterGroups(), 10);
    int32_t slots = 0;
    for (uint32_t g = 0; g < 9; ++g) {
        EXPECT_EQ(t.GetNumDescriptorsInGroup(g), static_cast<int32_t>(kRowCounts[g])) << "group " << g;
        slots += t.GetNumDescriptorsInGroup(g) * (IsPerTimbre(g) ? 2 : 1);
    }
    EXPECT_EQ(slots, 783);
    EXPECT_EQ(t.GetNumDescriptorsInGroup(9), 0);
    EXPECT_EQ(t.GetNumDescriptorsInGroup(10), 0);
    EXPECT_EQ(t.GetNumDescriptorsInGroup(0xFFFFFFFFu), 0);
}

TEST(ProgramTable, DescriptorLookupBounds)
{
    const CVxParameterTable& t = kTable;
    for (uint32_t g = 0; g < 9; ++g) {
        // The last row of a group must be found and the index one past it refused. Comparing
        // addresses, not contents, shows that GetDescriptor and the static Lookup hand out the
        // same row object.
        const tagVxParameterDescriptor* last = t.GetDescriptor(Id(g, kRowCounts[g] - 1));
        ASSERT_NE(last, nullptr) << "group " << g;
        EXPECT_EQ(last, CX8830ParameterTable::Lookup(g, kRowCounts[g] - 1));
        EXPECT_EQ(t.GetDescriptor(Id(g, kRowCounts[g])), nullptr) << "group " << g;
        EXPECT_EQ(t.GetDescriptor(Id(g, 0xFFFFFFFFu)), nullptr) << "group " << g;
    }
    EXPECT_EQ(t.GetDescriptor(Id(2, 111)), nullptr);
    EXPECT_EQ(t.GetDescriptor(Id(9, 0)), nullptr);
    EXPECT_EQ(t.GetDescriptor(Id(10, 0)), nullptr);
    EXPECT_EQ(t.GetDescriptor(Id(0xFFFFFFFFu, 0)), nullptr);

    // The rows are shared by both timbres; the table does not look at sub.
    const tagVxParameterDescriptor* bend = t.GetDescriptor(Id(1, 19, 0));
    EXPECT_EQ(t.GetDescriptor(Id(1, 19, 1)), bend);
    EXPECT_EQ(t.GetDescriptor(Id(1, 19, 7)), bend);
    EXPECT_EQ(bend, &CX8830ParameterTable::sm_amTableTimbreCommon[19]);
}

// A few rows whose exact text or layout other parts of the editor rely on.
TEST(ProgramTable, RowsThatMatterVerbatim)
{
    struct Row {
        uint32_t group, index;
        tagVxParameterDescriptor d;
    };
    const Row rows[] = {
        {0, 40, {"VCD Knob 4 Assign", 0, 0, 0, 0x00, 0, 0, 0, 0, kVxKindNone, -1, "VcdKnobAssign"}},
        {0, 43, {"Octave", 1, 8, 0, 0x0F, -3, 3, 8, 0, kVxKindValue, -1, "Value"}},
        {0, 53, {"CategoryNumber", 1, 351, 0, 0xFF, 0, 15, 0, 0, kVxKindList, -1, "Category"}},
        {1, 15, {"Unison SW", 0, 8, 7, 0x01, 0, 1, 0, 1, kVxKindOnOff, -1, "OnOff"}},
        {1, 16, {"Unison SW", 1, 4, 0, 0x0F, 0, 3, 0, 1, kVxKindList, -1, "UnisonVoice"}},
        {2, 110, {"Long Ribbon (Filter) Intensity", 1, 91, 0, 0xFF, -63, 63, 64, 1, kVxKindValue, 34, "Value"}},
        {4, 51, {"High Gain", 1, 95, 0, 0xFF, -30, 30, 64, 1, kVxKindValue, 35, "EqHighGain"}},
        {5, 68, {"Band 16 Hold Data", 1, 76, 0, 0xFF, 0, 32767, 0, 0, kVxKindValue, -1, "Value"}},
        {7, 0, {"BPM", 1, 334, 0, 0xFF, 20, 300, 0, 1, kVxKindValue, -1, "Value"}},
        {7, 4, {"Link Last Step", 0, 1063, 0, 0x1F, 0, 31, 0, 0, kVxKindValue, -1, "Value"}},
        {8, 74, {"Step 2 Velocity ", 0, 39, 0, 0xFF, 0, 128, 0, 0, kVxKindValue, -1, "ArpStepVelo"}},
        {8, 104, {"Step 32 Velocity", 0, 69, 0, 0xFF, 0, 128, 0, 0, kVxKindValue, -1, "ArpStepVelo"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "row (" << r.group << "," << r.index << ")");
        const tagVxParameterDescriptor* d = kTable.GetDescriptor(Id(r.group, r.index));
        ASSERT_NE(d, nullptr);
        // Texts are compared by content, so blanks count: "Step 2 Velocity " must keep its
        // trailing one.
        EXPECT_EQ(std::string(d->pszName), r.d.pszName);
        EXPECT_EQ(d->bSupported, r.d.bSupported);
        EXPECT_EQ(d->iByte, r.d.iByte);
        EXPECT_EQ(d->iShift, r.d.iShift);
        EXPECT_EQ(d->iMask, r.d.iMask);
        EXPECT_EQ(d->iMin, r.d.iMin);
        EXPECT_EQ(d->iMax, r.d.iMax);
        EXPECT_EQ(d->iCenter, r.d.iCenter);
        EXPECT_EQ(d->bAutomation, r.d.bAutomation);
        EXPECT_EQ(d->iKind, r.d.iKind);
        EXPECT_EQ(d->iKnobAssign, r.d.iKnobAssign);
        EXPECT_EQ(std::string(d->pszKey), r.d.pszKey);
    }
}

// Every supported field can hold its whole range in its own bits, inside its
// group's block; these are the properties the packing rule depends on.
TEST(ProgramTable, EveryRowIsWellFormed)
{
    // Bytes a field of each group may reach, counted from the group's own base. Groups 0 and 7
    // address the whole record; group 3 has 0 because none of its rows may be supported.
    const int32_t blockSize[9] = {352, 96, 96, 0, 96, 78, 48, 352, 8};
    for (uint32_t g = 0; g < 9; ++g) {
        for (uint32_t i = 0; i < kRowCounts[g]; ++i) {
            SCOPED_TRACE(testing::Message() << "row (" << g << "," << i << ")");
            const tagVxParameterDescriptor* d = CX8830ParameterTable::Lookup(g, i);
            ASSERT_NE(d, nullptr);
            ASSERT_NE(d->pszName, nullptr);
            ASSERT_NE(d->pszKey, nullptr);
            EXPECT_GT(std::strlen(d->pszName), 0u);
            EXPECT_LE(d->bSupported, 1);
            EXPECT_LE(d->bAutomation, 1);
            EXPECT_TRUE(d->iKnobAssign == -1 || (d->iKnobAssign >= 1 && d->iKnobAssign <= 54));
            EXPECT_GE(d->iKind, kVxKindNone);
            EXPECT_LE(d->iKind, kVxKindOnOff);
            if (d->iKind == kVxKindNone) {
                EXPECT_TRUE(d->iMask == 0 && d->iMin == 0 && d->iMax == 0 && !d->bSupported);
            }
            if (!d->bSupported)
                continue;
            EXPECT_NE(g, 3u) << "the mod sequencer is not stored";
            EXPECT_LE(d->iMin, d->iMax);
            EXPECT_GE(d->iByte, 0);
            // Both bytes must fit the block: row (5,68) starts at 76, and 76 + 2 = 78 just does.
            if (IsSixteenBit(g, i)) {
                EXPECT_LE(d->iByte + 2, blockSize[g]);
                continue;
            }
            EXPECT_LT(d->iByte, blockSize[g]);
            // The mask is given before the shift and must be an unbroken run of ones from bit 0;
            // shifted, it must stay in one byte. Row (1,15) has mask 0x01 and shift 7, so it uses
            // 0x80.
            EXPECT_TRUE(d->iMask == 0x01 || d->iMask == 0x03 || d->iMask == 0x07 || d->iMask == 0x0F ||
                        d->iMask == 0x1F || d->iMask == 0x3F || d->iMask == 0x7F || d->iMask == 0xFF);
            EXPECT_GE(d->iShift, 0);
            EXPECT_LE(d->iMask << d->iShift, 0xFF);
            if (g == 6)
                continue;  // effect parameters take their range from the effect type
            // The field stores value plus centre, which must lie from 0 up to the mask. Octave
            // with centre 8 stores -3..3 as 5..11, within 0x0F.
            EXPECT_GE(d->iMin + d->iCenter, 0);
            EXPECT_LE(d->iMax + d->iCenter, d->iMask);
            // A range with negative values is read back as a signed byte, so the stored number has
            // to stay below 128: a maximum of 63 with centre 64 gives 127, the last that fits.
            if (d->iMin < 0) {
                EXPECT_LE(d->iMax + d->iCenter, 127) << "would read back negative";
            }
        }
    }
}

// No bit of the record belongs to two supported rows, for either timbre.
TEST(ProgramTable, SupportedFieldsNeverOverlap)
{
    // One cell per record bit, holding the label of the row that claimed it; an empty string means
    // the bit is free.
    std::array<std::array<std::string, 8>, 352> owner;
    for (uint32_t g = 0; g < 9; ++g) {
        if (g == 3)
            continue;
        for (uint32_t sub = 0; sub < (IsPerTimbre(g) ? 2u : 1u); ++sub) {
            for (uint32_t i = 0; i < kRowCounts[g]; ++i) {
                const tagVxParameterDescriptor* d = CX8830ParameterTable::Lookup(g, i);
                if (!d->bSupported)
                    continue;
                const std::string who =
                    "(" + std::to_string(g) + "," + std::to_string(i) + "," + std::to_string(sub) + ")";
                const int32_t at = BlockBase(g, sub) + d->iByte;
                const int32_t width = IsSixteenBit(g, i) ? 2 : 1;
                for (int32_t b = 0; b < width; ++b) {
                    const uint32_t bits = IsSixteenBit(g, i) ? 0xFFu : static_cast<uint32_t>(d->iMask << d->iShift);
                    ASSERT_LT(at + b, 352);
                    for (int bit = 0; bit < 8; ++bit) {
                        if (!(bits & (1u << bit)))
                            continue;
                        std::string& o = owner[static_cast<size_t>(at + b)][static_cast<size_t>(bit)];
                        EXPECT_TRUE(o.empty()) << who << " and " << o << " share byte " << at + b << " bit " << bit;
                        // The newest claimant replaces the old one, so a third row on the same bit
                        // is reported against the second.
                        o = who;
                    }
                }
            }
        }
    }
}

TEST(ProgramTable, AutomationFlagsCount274)
{
    // Each flag is 0 or 1, so the sum counts automated parameters, with rows of groups 1 to 4
    // counted for both timbres. Group 3 takes part although it is not stored.
    int32_t n = 0;
    for (uint32_t g = 0; g < 9; ++g)
        for (uint32_t i = 0; i < kRowCounts[g]; ++i)
            n += CX8830ParameterTable::Lookup(g, i)->bAutomation * (IsPerTimbre(g) ? 2 : 1);
    EXPECT_EQ(n, 274);
}
