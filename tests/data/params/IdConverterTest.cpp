// The identifier converter between program identifiers and the
// instrument's address pairs: every identifier both ways, addressed rows
// supported and unique, worked cases, the timbre nibble, the automation
// indexes and the singleton's references.
#include "data/params/CX8830IdConverter.h"
#include "data/params/CX8830ParameterTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Row counts of the nine groups, compared with the parameter table in the first sweep, so a row
// added there needs a change here too.
constexpr uint32_t kRows[9] = {54, 26, 111, 60, 52, 69, 52, 5, 105};

tagVxCommonParamId Com(uint32_t group, uint32_t index, uint32_t sub = 0)
{
    return tagVxCommonParamId{group, index, sub};
}

// The instrument's addresses written as runs of rows, the way the instrument's
// documentation lists them; every row not named has no address.
struct Run {
    // firstRow and lastRow are both inclusive, and b grows by stepB per row: {2, 93, 98, 2, 0, 4}
    // puts row 95 at b = 0 + 2 * 4 = 8.
    uint32_t group, firstRow, lastRow;
    int32_t a, firstB, stepB;
};

// Keyed by group and row without the timbre, whose nibble the sweep adds to a. Two runs may
// interleave: in group 5, rows 21 to 36 take the even b values 0 to 30 of address 65 and rows 37
// to 52 the odd ones 1 to 31.
std::map<std::pair<uint32_t, uint32_t>, tagVxDeviceParamId> ExpectedAddresses()
{
    // clang-format off
    std::vector<Run> runs = {
        {0, 0, 7, 0, 0, 1}, {0, 14, 14, 0, 30, 1}, {0, 15, 15, 0, 23, 1}, {0, 35, 35, 0, 25, 1},
        {0, 36, 36, 0, 24, 1}, {0, 37, 39, 0, 20, 1}, {0, 41, 41, 0, 26, 1}, {0, 42, 42, 0, 27, 1},
        {0, 43, 43, 0, 29, 1}, {0, 53, 53, 0, 28, 1}, {0, 44, 44, 112, 3, 1}, {0, 45, 47, 112, 0, 1},
        {0, 48, 49, 112, 5, 1}, {0, 50, 50, 112, 4, 1}, {0, 51, 51, 112, 8, 1}, {0, 52, 52, 112, 7, 1},
        {1, 16, 18, 1, 8, 1}, {1, 19, 20, 1, 16, 1}, {1, 22, 25, 1, 0, 1},
        {2, 12, 12, 1, 11, 1}, {2, 15, 19, 1, 19, 1}, {2, 21, 24, 1, 24, 1}, {2, 26, 29, 1, 32, 1},
        {2, 30, 32, 1, 40, 1}, {2, 33, 33, 1, 48, 1}, {2, 35, 40, 1, 49, 1}, {2, 41, 41, 1, 64, 1},
        {2, 42, 46, 1, 66, 1}, {2, 47, 47, 1, 80, 1}, {2, 48, 48, 1, 82, 1}, {2, 50, 50, 1, 81, 1},
        {2, 51, 54, 1, 84, 1}, {2, 55, 58, 1, 96, 1}, {2, 60, 60, 1, 100, 1}, {2, 63, 66, 1, 112, 1},
        {2, 68, 68, 1, 116, 1}, {2, 71, 74, 1, 128, 1}, {2, 76, 76, 1, 132, 1}, {2, 79, 79, 1, 144, 1},
        {2, 81, 83, 1, 146, 1}, {2, 85, 85, 1, 150, 1}, {2, 86, 86, 1, 160, 1}, {2, 88, 90, 1, 162, 1},
        {2, 92, 92, 1, 166, 1},
        {2, 93, 98, 2, 0, 4},     // virtual patch sources
        {2, 99, 104, 2, 1, 4},    // destinations
        {2, 105, 110, 2, 2, 4},   // intensities; the sixth is the long ribbon's
        {4, 48, 51, 9, 0, 1},
        {5, 0, 0, 64, 0, 1}, {5, 2, 2, 64, 4, 1}, {5, 6, 6, 64, 1, 1}, {5, 7, 13, 64, 6, 1},
        {5, 14, 14, 66, 1, 1}, {5, 15, 15, 66, 0, 1}, {5, 16, 19, 66, 16, 1},
        {5, 21, 36, 65, 0, 2}, {5, 37, 52, 65, 1, 2}, {5, 53, 68, 67, 0, 1},
        {6, 1, 3, 80, 1, 1}, {6, 4, 23, 80, 16, 1}, {6, 25, 27, 80, 49, 1}, {6, 28, 47, 80, 64, 1},
        {7, 0, 2, 96, 0, 1},
        {8, 0, 0, 97, 1, 1}, {8, 1, 1, 97, 0, 1}, {8, 2, 2, 97, 6, 1}, {8, 3, 6, 97, 2, 1}, {8, 9, 16, 97, 16, 1},
    };
    // clang-format on
    std::map<std::pair<uint32_t, uint32_t>, tagVxDeviceParamId> m;
    for (const Run& r : runs)
        for (uint32_t row = r.firstRow; row <= r.lastRow; ++row) {
            // emplace leaves an existing entry alone and reports false, so a row listed in two
            // runs fails the check below instead of silently replacing the first address.
            const bool fresh =
                m.emplace(std::make_pair(r.group, row),
                          tagVxDeviceParamId{r.a, r.firstB + static_cast<int32_t>(row - r.firstRow) * r.stepB})
                    .second;
            EXPECT_TRUE(fresh) << "run overlaps at " << r.group << "," << row;
        }
    return m;
}

bool TimbreGroup(uint32_t g)
{
    return g >= 1 && g <= 4;
}

class IdConverter : public ::testing::Test {
protected:
    // Each test gets its own converter, built without VxCreateIdConverter; the singleton test at
    // the end relies on no instance existing when it starts.
    CX8830IdConverter conv;
};

}  // namespace

// Every row of every group, both timbres: the pair it converts to, and back.
TEST_F(IdConverter, SweepEveryProgramIdentifier)
{
    const auto expected = ExpectedAddresses();
    int addressed = 0;
    for (uint32_t g = 0; g < 9; ++g) {
        ASSERT_EQ(static_cast<int32_t>(kRows[g]), CX8830ParameterTable().GetNumDescriptorsInGroup(g));
        for (uint32_t row = 0; row < kRows[g]; ++row)
            for (uint32_t sub = 0; sub < (TimbreGroup(g) ? 2u : 1u); ++sub) {
                SCOPED_TRACE(testing::Message() << "(" << g << "," << row << "," << sub << ")");
                const auto it = expected.find({g, row});
                tagVxDeviceParamId want{255, 255};
                if (it != expected.end()) {
                    want = it->second;
                    // Sub 0 becomes nibble 0x10 and sub 1 becomes 0x20: (2, 36, 1) has the table
                    // pair (1, 50), so a is 1 | 0x20 = 0x21. A row without an address stays at
                    // (255, 255) for both timbres.
                    if (TimbreGroup(g))
                        want.a |= static_cast<int32_t>(0x10 * (sub + 1));
                }
                tagVxDeviceParamId dev{-7, -7};
                ASSERT_TRUE(conv.CommonToDevice(Com(g, row, sub), dev));
                EXPECT_EQ(want.a, dev.a);
                EXPECT_EQ(want.b, dev.b);

                tagVxCommonParamId back{99, 99, 99};
                ASSERT_TRUE(conv.DeviceToCommon(dev, back));
                if (it != expected.end()) {
                    ++addressed;
                    EXPECT_EQ(Com(g, row, sub), back);
                } else {
                    // Every row without an address shares (255, 255), which
                    // names the first of them.
                    EXPECT_EQ(Com(0, 8, 0), back);
                }
            }
    }
    // Counts the addressed identifiers a second time from the runs: 249 rows, 93 of them in timbre
    // groups and so counted twice, make 342. A run naming a row past the end of its group would
    // never be visited by the sweep and shows up here as a difference.
    int want = 0;
    for (const auto& e : expected)
        want += TimbreGroup(e.first.first) ? 2 : 1;
    EXPECT_EQ(want, addressed);
}

TEST_F(IdConverter, AddressedRowsAreSupportedAndUnique)
{
    const CX8830ParameterTable table;
    // Shared across all groups, because a device pair carries no group and must lead back to one
    // row.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (uint32_t g = 0; g < 9; ++g)
        for (uint32_t row = 0; row < kRows[g]; ++row) {
            const tagVxDeviceParamId d = CX8830IdConverter::GetGroupTable(g)[row];
            if (d.a == 255 && d.b == 255)
                continue;
            SCOPED_TRACE(testing::Message() << "(" << g << "," << row << ")");
            EXPECT_TRUE(seen.insert({d.a, d.b}).second) << "pair used twice";
            if (TimbreGroup(g)) {
                // The timbre is ORed into the high nibble of a, so a nibble already set in the
                // table would blur the two timbres.
                EXPECT_EQ(0, d.a & 0xF0) << "timbre nibble in the table";
            }
            // These seven rows have an address although their descriptor is not supported, so the
            // check below expects exactly them to be unsupported among the addressed rows.
            const bool knobAssignPlaceholder = (g == 0 && row >= 37 && row <= 39) || (g == 1 && row >= 22 && row <= 25);
            tagVxCommonParamId id{g, row, 0};
            EXPECT_EQ(!knobAssignPlaceholder, table.GetDescriptor(id)->bSupported != 0);
        }
    // By group the runs above name 28, 9, 80, 0, 4, 64, 46, 3 and 15 rows, which add up to 249.
    EXPECT_EQ(249u, seen.size());
}

TEST_F(IdConverter, WorkedCases)
{
    struct Case {
        tagVxCommonParamId common;
        bool ok;
        tagVxDeviceParamId device;
    };
    // clang-format off
    const Case toDevice[] = {
        {Com(2, 36, 1), true, {0x21, 50}},    // "Filter 1 Cutoff" of timbre 2
        {Com(2, 36, 0), true, {0x11, 50}},
        {Com(6, 28, 0), true, {80, 64}},
        {Com(0, 47, 0), true, {112, 2}},
        {Com(3, 5, 0), true, {255, 255}},
        {Com(3, 5, 1), true, {255, 255}},
        {Com(2, 110, 1), true, {0x22, 22}},
        {Com(2, 111, 0), false, {}},
        {Com(8, 105, 0), false, {}},
        {Com(9, 0, 0), false, {}},
        {Com(10, 0, 0), false, {}},
        {Com(1, 16, 2), false, {}},           // no third timbre
        {Com(2, 36, 0xFFFFFFFFu), false, {}},
    };
    // clang-format on
    for (const Case& c : toDevice) {
        SCOPED_TRACE(testing::Message() << c.common.group << "," << c.common.index << "," << c.common.sub);
        // Failed conversions must leave the output as it was, which the fill values -5 and -6 make
        // visible.
        tagVxDeviceParamId dev{-5, -6};
        EXPECT_EQ(c.ok, conv.CommonToDevice(c.common, dev));
        const tagVxDeviceParamId want = c.ok ? c.device : tagVxDeviceParamId{-5, -6};
        EXPECT_EQ(want.a, dev.a);
        EXPECT_EQ(want.b, dev.b);
    }

    // clang-format off
    const Case toCommon[] = {
        {Com(2, 36, 1), true, {0x21, 50}},
        {Com(6, 28, 0), true, {80, 64}},
        {Com(0, 47, 0), true, {112, 2}},     // high nibble 7 is no timbre
        {Com(0, 3, 0), true, {0x10, 3}},     // "Program Name 4"
        {Com(0, 8, 0), true, {255, 255}},    // first row without an address
        {Com(5, 68, 0), true, {67, 15}},
        {Com(1, 25, 1), true, {0x21, 3}},
        {{}, false, {0x31, 0}},              // high nibble 3 stays and is unknown
        {{}, false, {0x01, 200}},
        {{}, false, {-1, 0}},
        {{}, false, {0x7FFFFFFF, 0x7FFFFFFF}},
    };
    // clang-format on
    for (const Case& c : toCommon) {
        // A high nibble of 1 or 2 is a timbre: (0x21, 3) stands for (1, 3) with sub 1, whereas 112
        // is 0x70 and is looked up whole.
        SCOPED_TRACE(testing::Message() << c.device.a << ":" << c.device.b);
        tagVxCommonParamId got{77, 77, 77};
        EXPECT_EQ(c.ok, conv.DeviceToCommon(c.device, got));
        EXPECT_EQ(c.ok ? c.common : Com(77, 77, 77), got);
    }
}

// A timbre nibble on an address of a group without timbres gives sub 0: a
// stray (0x20, 25) is the program's "Voice Mode", not a timbre-2 identifier
// that no page knows; and the caller's pair stays as it was.
TEST_F(IdConverter, DerivedTimbreOnlyForTimbreGroupsAndCallerPairUntouched)
{
    // Without the nibble the pair is (0, 25), row 35 of group 0; the same nibble 2 would mean sub
    // 1 in a timbre group.
    tagVxDeviceParamId dev{0x20, 25};
    tagVxCommonParamId got{};
    ASSERT_TRUE(conv.DeviceToCommon(dev, got));
    EXPECT_EQ(Com(0, 35, 0), got);
    EXPECT_EQ(0x20, dev.a);
    EXPECT_EQ(25, dev.b);

    // (0x2F, 255) and (0x15, 0) match no run once the nibble is off, so for them the loop checks
    // only that the pair is unchanged.
    const tagVxDeviceParamId cases[] = {{0x10, 0}, {0x20, 7},  {0x20, 28}, {0x2F, 255},
                                        {0x15, 0}, {0x11, 50}, {0x21, 50}};
    for (tagVxDeviceParamId d : cases) {
        const tagVxDeviceParamId before = d;
        tagVxCommonParamId c{};
        if (conv.DeviceToCommon(d, c)) {
            EXPECT_TRUE(TimbreGroup(c.group) || c.sub == 0) << d.a << ":" << d.b;
        }
        EXPECT_EQ(before.a, d.a);
        EXPECT_EQ(before.b, d.b);
    }
    tagVxCommonParamId c{};
    ASSERT_TRUE(conv.DeviceToCommon(tagVxDeviceParamId{0x21, 50}, c));
    EXPECT_EQ(Com(2, 36, 1), c);
}

TEST_F(IdConverter, AutomationIndexes)
{
    // The position in this list is the automation index, and the two calls below must be inverse
    // to each other over it, so reordering the list changes what each index stands for.
    const tagVxCommonParamId want[8] = {Com(0, 18), Com(0, 19), Com(0, 20), Com(0, 21),
                                        Com(0, 22), Com(1, 0),  Com(2, 15), Com(2, 36)};
    for (uint32_t i = 0; i < 8; ++i) {
        tagVxCommonParamId c{};
        ASSERT_TRUE(conv.IndexToCommon(i, c));
        EXPECT_EQ(want[i], c);
        uint32_t index = 99;
        ASSERT_TRUE(conv.CommonToIndex(want[i], index));
        EXPECT_EQ(i, index);
    }
    tagVxCommonParamId c{5, 5, 5};
    EXPECT_FALSE(conv.IndexToCommon(8, c));
    EXPECT_EQ(Com(5, 5, 5), c);
    uint32_t index = 99;
    EXPECT_FALSE(conv.CommonToIndex(Com(2, 36, 1), index));  // exact match only
    // (0, 23) follows directly on index 4's (0, 22) and must not be taken for part of that run.
    EXPECT_FALSE(conv.CommonToIndex(Com(0, 23, 0), index));
    EXPECT_EQ(99u, index);
}

TEST(IdConverterSingleton, CountsReferences)
{
    // The instance and its count are process-wide, so this holds only while no earlier test has
    // left a reference behind; ASSERT stops the test before its counts would mislead.
    ASSERT_EQ(nullptr, VxGetIdConverter());
    CVxIdConverter* a = VxCreateIdConverter();
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, VxCreateIdConverter());
    EXPECT_EQ(2, CVxIdConverter::sm_iRefCount);
    // Drops the count from 2 to 1, so the instance stays; the next call reaches 0 and clears it.
    VxDestroyIdConverter();
    EXPECT_EQ(a, VxGetIdConverter());
    VxDestroyIdConverter();
    EXPECT_EQ(nullptr, VxGetIdConverter());
    EXPECT_EQ(0, CVxIdConverter::sm_iRefCount);
    VxDestroyIdConverter();  // one too many changes nothing
    EXPECT_EQ(0, CVxIdConverter::sm_iRefCount);
    EXPECT_EQ(nullptr, VxGetIdConverter());
}
