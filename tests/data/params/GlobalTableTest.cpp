// The global parameter tables and field access of the global record: group
// counts and bounds, names with inner quotes, the favourites' layout, worked
// cases, missing rows, and writes that touch only their own bits.
#include "data/params/CX8830GlobalParameterTable.h"
#include "data/params/X8830GlobalDirect.h"
#include "tests/support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using T = CX8830GlobalParameterTable;

// Heap record of exactly 164 bytes so that the sanitizer build catches any
// access past its end.
std::vector<uint8_t> PatternRecord(uint32_t seed)
{
    return PatternBytes(kVxGlobalRecordSize, seed);
}

// ComId returns a pointer to the id it filled, so the result is dereferenced and copied out while
// the local still exists.
tagVxCommonParamId Com(uint32_t group, uint32_t index)
{
    tagVxCommonParamId id;
    return *ComId(&id, group, index, 0);
}

}  // namespace

TEST(GlobalTable, GroupCountsAndBounds)
{
    const T table;
    // The table reports ten groups, yet group 7 already has no rows, so a loop over the group
    // count must cope with empty groups. These seven counts add up to the 139 rows that the sweep
    // at the end expects.
    const int32_t counts[] = {10, 7, 4, 12, 2, 64, 40};
    EXPECT_EQ(table.GetNumParameterGroups(), 10);
    for (uint32_t g = 0; g < 7; ++g) {
        EXPECT_EQ(table.GetNumDescriptorsInGroup(g), counts[g]) << g;
        // The last valid index is the count minus one: in group 4, with 2 rows, index 1 is found
        // and index 2 gives null.
        EXPECT_NE(table.GetDescriptor(Com(g, static_cast<uint32_t>(counts[g]) - 1)), nullptr) << g;
        EXPECT_EQ(table.GetDescriptor(Com(g, static_cast<uint32_t>(counts[g]))), nullptr) << g;
    }
    EXPECT_EQ(table.GetNumDescriptorsInGroup(7), 0);
    EXPECT_EQ(table.GetDescriptor(Com(7, 0)), nullptr);
    // An all-ones group or index would turn into -1 in a signed comparison and slip under the
    // upper bound, so both must give null as well.
    EXPECT_EQ(table.GetDescriptor(Com(0xFFFFFFFFu, 0)), nullptr);
    EXPECT_EQ(table.GetDescriptor(Com(5, 0xFFFFFFFFu)), nullptr);

    // The table ignores sub.
    tagVxCommonParamId withSub;
    ComId(&withSub, 6, 18, 1);
    EXPECT_EQ(table.GetDescriptor(withSub), table.GetDescriptor(Com(6, 18)));
}

TEST(GlobalTable, NamesKeepInnerQuotes)
{
    EXPECT_STREQ(T::Lookup(5, 44)->pszName, "Long Ribbon \"FILTER\"");
    EXPECT_STREQ(T::Lookup(5, 45)->pszName, "Long Ribbon \"FILTER\" Int");
    EXPECT_STREQ(T::Lookup(5, 49)->pszName, "FX 1 LongRibbon \"FILTER\"");
    EXPECT_STREQ(T::Lookup(6, 0)->pszName, "Bank#1 Fav\"A\" Prog#");
    // Row 18 is 8 * 2 + 2, so bank 3 and the third letter; row 39 is 8 * 4 + 7, so bank 5 and the
    // eighth.
    EXPECT_STREQ(T::Lookup(6, 18)->pszName, "Bank#3 Fav\"C\" Prog#");
    EXPECT_STREQ(T::Lookup(6, 39)->pszName, "Bank#5 Fav\"H\" Prog#");
    EXPECT_STREQ(T::Lookup(5, 63)->pszName, "Vocoder E.F.Sens");
    EXPECT_EQ(T::Lookup(5, 63)->iByte, 95);
}

TEST(GlobalTable, FavouritesFollowBankLayout)
{
    const char letters[] = "ABCDEFGH";
    for (uint32_t bank = 1; bank <= 5; ++bank)
        for (uint32_t fav = 0; fav < 8; ++fav) {
            // Banks count from 1 and letters from 0: bank 3 with letter C (fav 2) gives row 8 * 2
            // + 2 = 18 and byte 118.
            const tagVxParameterDescriptor* d = T::Lookup(6, 8 * (bank - 1) + fav);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->iByte, static_cast<int32_t>(100 + 8 * (bank - 1) + fav));
            const std::string name = "Bank#" + std::to_string(bank) + " Fav\"" + letters[fav] + "\" Prog#";
            EXPECT_EQ(name, d->pszName);
        }
}

// Worked cases: bytes set before, value written or read, bytes expected.
TEST(GlobalDirect, WorkedCases)
{
    // `before` and `after` are raw bytes, while `expectRead` and `write` are parameter values, so
    // each case also fixes the sign handling, mask and shift of its field.
    struct Case {
        const char* what;
        uint32_t group, index;
        int32_t byte;
        uint8_t before;      // stored byte before
        int32_t expectRead;  // read of `before`
        int32_t write;
        uint8_t after;  // stored byte after writing `write`
    };
    // Two cases traced: 0x9C is 156 and reads as 156 - 256 = -100. System Routing uses bits 5-4:
    // 0xFF reads as (0xFF >> 4) & 3 = 3, and writing 2 clears 0x30 to leave 0xCF, then adds 0x20
    // for 0xEF.
    const Case cases[] = {
        {"Master Tune -100", 0, 0, 0, 0x9C, -100, 100, 0x64},
        {"Transpose -12", 0, 1, 1, 0x00, 0, -12, 0xF4},
        {"Memory Protect b7", 0, 2, 2, 0x7F, 0, 1, 0xFF},
        {"Power Saving b4", 0, 3, 2, 0x10, 1, 0, 0x00},
        {"Position b2 keeps b3", 0, 5, 2, 0x08, 0, 1, 0x0C},
        {"Velocity Curve", 0, 7, 3, 0xF8, 8, 3, 0xF3},
        {"Battery Type", 0, 8, 98, 0xFE, 0, 1, 0xFF},
        {"MIDI channel 15 keeps high nibble", 1, 0, 4, 0xA0, 0, 15, 0xAF},
        {"System Routing b5-4", 1, 2, 5, 0xFF, 3, 2, 0xEF},
        {"MIDI Control 3", 1, 6, 8, 120, 120, 7, 7},
        {"Program Change filter b0", 2, 3, 9, 0x21, 1, 0, 0x20},
        {"User scale C -63", 3, 0, 16, 0x3F, 63, -63, 0xC1},
        {"User scale B", 3, 11, 27, 0x00, 0, 5, 0x05},
        {"Long Ribbon MIDI Ch.", 4, 0, 28, 16, 16, 0, 0},
        {"CC map off", 5, 0, 32, 0xFF, -1, 119, 119},
        {"CC map Vocoder E.F.Sens", 5, 63, 95, 0x10, 16, -1, 0xFF},
        {"Favourite (6,18)", 6, 18, 118, 0, 0, 199, 199},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rec = PatternRecord(7);
        rec[static_cast<size_t>(c.byte)] = c.before;
        // Copied after the stored byte is planted, so that only that one byte has to be adjusted
        // later and the comparison of whole records also catches a write to a neighbour.
        std::vector<uint8_t> expect = rec;
        const tagVxGlobalParamId id = GlobalId(c.group, c.index);
        EXPECT_EQ(X8830GetGlobalParameterDirect(rec.data(), id), c.expectRead) << c.what;
        X8830SetGlobalParameterDirect(rec.data(), id, c.write);
        expect[static_cast<size_t>(c.byte)] = c.after;
        EXPECT_EQ(rec, expect) << c.what;
        EXPECT_EQ(X8830GetGlobalParameterDirect(rec.data(), id), c.write) << c.what;
    }
}

TEST(GlobalDirect, MissingRowsAndNullRecordAreHarmless)
{
    std::vector<uint8_t> rec = PatternRecord(3);
    const std::vector<uint8_t> before = rec;
    // One past the end of groups 5, 6 and 0, a group without rows, and an id that would be -1 in
    // signed arithmetic.
    const tagVxGlobalParamId missing[] = {GlobalId(5, 64), GlobalId(6, 40), GlobalId(7, 0), GlobalId(0, 10),
                                          GlobalId(0xFFFFFFFFu, 0xFFFFFFFFu)};
    for (const tagVxGlobalParamId& id : missing) {
        // A missing row reads as 0, so a caller cannot tell it from a field that stores 0.
        EXPECT_EQ(X8830GetGlobalParameterDirect(rec.data(), id), 0);
        X8830SetGlobalParameterDirect(rec.data(), id, 0x55);
    }
    EXPECT_EQ(rec, before);
    EXPECT_EQ(X8830GetGlobalParameterDirect(nullptr, GlobalId(0, 0)), 0);
    // There is nothing to compare here: the call passes by returning without a crash.
    X8830SetGlobalParameterDirect(nullptr, GlobalId(0, 0), 1);
}

// Every row of every group: placeholders never change the record; supported
// rows change only their own bits and read back every value of their range.
TEST(GlobalDirect, SweepTouchesOnlyOwnBits)
{
    const T table;
    int32_t supported = 0;
    int32_t placeholders = 0;
    for (uint32_t g = 0; g < 7; ++g) {
        const uint32_t n = static_cast<uint32_t>(table.GetNumDescriptorsInGroup(g));
        for (uint32_t i = 0; i < n; ++i) {
            const tagVxParameterDescriptor* d = T::Lookup(g, i);
            ASSERT_NE(d, nullptr);
            const tagVxGlobalParamId id = GlobalId(g, i);
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                std::vector<uint8_t> rec = PatternRecord(seed * 31 + g * 7 + i);
                const std::vector<uint8_t> before = rec;
                if (!d->bSupported) {
                    for (int32_t v : {d->iMin, d->iMax, 0, -1, 255})
                        X8830SetGlobalParameterDirect(rec.data(), id, v);
                    EXPECT_EQ(rec, before) << d->pszName;
                    EXPECT_EQ(X8830GetGlobalParameterDirect(rec.data(), id), 0) << d->pszName;
                    // Goes on to the next seed, not the next row; the row is still counted once
                    // after the seed loop.
                    continue;
                }
                ASSERT_GE(d->iByte, 0);
                ASSERT_LT(d->iByte, static_cast<int32_t>(kVxGlobalRecordSize));
                // The field's bits in place: mask 3 with shift 4 gives 0x30, so the keep mask for
                // that byte becomes 0xCF.
                const uint8_t own = static_cast<uint8_t>(d->iMask << d->iShift);
                // The record is not reset between values, so each write also has to clear what the
                // previous one left in the field.
                for (int32_t v = d->iMin; v <= d->iMax; ++v) {
                    X8830SetGlobalParameterDirect(rec.data(), id, v);
                    EXPECT_EQ(X8830GetGlobalParameterDirect(rec.data(), id), v) << d->pszName << " " << v;
                    for (size_t b = 0; b < rec.size(); ++b) {
                        const uint8_t keep = static_cast<int32_t>(b) == d->iByte ? static_cast<uint8_t>(~own) : 0xFF;
                        ASSERT_EQ(rec[b] & keep, before[b] & keep) << d->pszName << " byte " << b;
                    }
                }
            }
            (d->bSupported ? supported : placeholders) += 1;
        }
    }
    EXPECT_EQ(supported + placeholders, 139);
    EXPECT_EQ(placeholders, 2);  // "Knob Mode" and "Audio In Thru"
}
