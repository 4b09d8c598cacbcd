// Raw field access of the program record by identifier: worked reads and
// writes, refused identifiers, a null record, the block bases, every row
// touching only its own bits, and effect rows taking their type's centre.
#include "data/params/X8830ProgramDirect.h"

#include "data/params/CX8830ParameterTable.h"
#include "tests/support/ByteBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

tagVxCommonParamId Id(uint32_t group, uint32_t index, uint32_t sub = 0)
{
    tagVxCommonParamId id;
    return *ComId(&id, group, index, sub);
}

// Heap record of exactly 352 bytes so that the sanitizer build catches any
// access past its end.
std::vector<uint8_t> Record(uint8_t fill = 0)
{
    return std::vector<uint8_t>(kVxProgramRecordSize, fill);
}

// Deterministic junk so that neighbouring bits are never all zero.
std::vector<uint8_t> PatternRecord(uint32_t seed)
{
    return PatternBytes(kVxProgramRecordSize, seed);
}

using Bytes = std::initializer_list<std::pair<int, uint8_t>>;

struct ReadCase {
    const char* what;
    tagVxCommonParamId id;
    Bytes stored;
    int32_t expected;
};

struct WriteCase {
    const char* what;
    tagVxCommonParamId id;
    Bytes before;
    int32_t value;
    Bytes after;  // every other byte must stay as it was
};

bool IsPerTimbre(uint32_t group)
{
    return group >= 1 && group <= 4;
}

bool IsSixteenBit(uint32_t group, uint32_t index)
{
    return (group == 7 && index == 0) || (group == 5 && index >= 53 && index <= 68);
}

}  // namespace

TEST(ProgramDirect, ReadsWorkedCases)
{
    const ReadCase cases[] = {
        {"voice mode of 0x65", Id(0, 35), {{8, 0x65}}, 1},
        {"arpeggiator timbre assign of 0x65", Id(0, 36), {{8, 0x65}}, 2},
        {"octave of 0x65", Id(0, 43), {{8, 0x65}}, -3},
        {"octave of 0xC5", Id(0, 43), {{8, 0xC5}}, -3},
        {"scale key of 0x79", Id(0, 14), {{12, 0x79}}, 7},
        {"scale of 0x79", Id(0, 15), {{12, 0x79}}, 9},
        {"long ribbon scale key 4 in bits 6-1", Id(0, 49), {{347, 0x89}}, -12},
        {"placeholder category ignores byte 15", Id(0, 12), {{15, 0xFF}}, 0},
        {"category at byte 351", Id(0, 53), {{351, 0x0C}}, 12},
        {"group 0 ignores sub", Id(0, 43, 1), {{8, 0x0B}}, 3},
        {"timbre 2 bend range at byte 125", Id(1, 19, 1), {{125, 0x34}, {29, 0x4C}}, -12},
        {"timbre 1 bend range at byte 29", Id(1, 19, 0), {{125, 0x34}, {29, 0x4C}}, 12},
        {"OSC 2 wave bits 1-0 of timbre byte 21", Id(2, 26, 0), {{37, 0x32}}, 2},
        {"OSC 2 mod bits 5-4 of timbre byte 21", Id(2, 27, 0), {{37, 0x32}}, 3},
        {"timbre 2 low gain 0x40", Id(4, 49, 1), {{205, 0x40}}, 0},
        {"timbre 2 low gain 0x22", Id(4, 49, 1), {{205, 0x22}}, -30},
        {"band 16 level at byte 247", Id(5, 52), {{247, 0x55}}, 0x55},
        {"formant shift bits 6-4", Id(5, 14), {{248, 0x2B}}, -2},
        {"hold 0xFFFF clips to 32767", Id(5, 53), {{254, 0xFF}, {255, 0xFF}}, 32767},
        {"hold 0x0000", Id(5, 53), {{254, 0x00}, {255, 0x00}}, 0},
        {"band 16 hold at bytes 284-285", Id(5, 68), {{284, 0x34}, {285, 0x12}}, 0x1234},
        {"BPM 2C 01", Id(7, 0), {{334, 0x2C}, {335, 0x01}}, 300},
        {"BPM 00 00 clips to 20", Id(7, 0), {{334, 0x00}, {335, 0x00}}, 20},
        {"BPM FF FF clips to 300", Id(7, 0), {{334, 0xFF}, {335, 0xFF}}, 300},
        {"step 5 switch is bit 4 of byte 342", Id(8, 13), {{342, 0x10}}, 1},
        {"step 5 switch clear", Id(8, 13), {{342, 0xEF}}, 0},
        {"swing centre 64", Id(8, 6), {{341, 0x0E}}, -50},
        {"mod sequencer is not stored", Id(3, 0, 0), {{16, 0xFF}}, 0},
    };
    for (const ReadCase& c : cases) {
        std::vector<uint8_t> rec = Record(0);
        for (const auto& [at, v] : c.stored)
            rec[static_cast<size_t>(at)] = v;
        EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), c.id), c.expected) << c.what;
    }
}

TEST(ProgramDirect, WritesWorkedCases)
{
    // clang-format off
    const WriteCase cases[] = {
        {"octave -3 stored as 5, upper bits kept", Id(0, 43), {{8, 0xF0}}, -3, {{8, 0xF5}}},
        {"octave -3 over 0xC5 changes nothing", Id(0, 43), {{8, 0xC5}}, -3, {{8, 0xC5}}},
        {"scale 9 into 0x70", Id(0, 15), {{12, 0x70}}, 9, {{12, 0x79}}},
        {"long ribbon scale key -12 keeps bits 7 and 0", Id(0, 49), {{347, 0xFF}}, -12, {{347, 0x89}}},
        {"timbre 2 bend range -12 at byte 125", Id(1, 19, 1), {{125, 0x40}, {29, 0x40}}, -12, {{125, 0x34}, {29, 0x40}}},
        {"timbre 1 high frequency at byte 110", Id(4, 50, 0), {}, 25, {{110, 25}}},
        {"timbre 2 low gain -30", Id(4, 49, 1), {}, -30, {{205, 0x22}}},
        {"formant shift -2 keeps FC mod source", Id(5, 14), {{248, 0xFF}}, -2, {{248, 0xAF}}},
        {"band 1 hold above range stores 32767", Id(5, 53), {}, 40000, {{254, 0xFF}, {255, 0x7F}}},
        {"band 1 hold below range stores 0", Id(5, 53), {{254, 0x11}, {255, 0x22}}, -5, {{254, 0x00}, {255, 0x00}}},
        {"BPM 300 stored as 2C 01", Id(7, 0), {}, 300, {{334, 0x2C}, {335, 0x01}}},
        {"BPM 10 stores 20", Id(7, 0), {}, 10, {{334, 20}, {335, 0}}},
        {"BPM 301 stores 300", Id(7, 0), {}, 301, {{334, 0x2C}, {335, 0x01}}},
        {"arpeggiator switch bit 7 of byte 336", Id(7, 1), {{336, 0x40}}, 1, {{336, 0xC0}}},
        {"step 5 switch", Id(8, 13), {{342, 0x00}}, 1, {{342, 0x10}}},
        {"swing -50", Id(8, 6), {}, -50, {{341, 0x0E}}},
        {"long ribbon filter intensity of one timbre only", Id(2, 110, 1), {}, 63, {{16 + 96 + 91, 127}}},
    };
    // clang-format on
    for (const WriteCase& c : cases) {
        std::vector<uint8_t> rec = PatternRecord(7);
        for (const auto& [at, v] : c.before)
            rec[static_cast<size_t>(at)] = v;
        std::vector<uint8_t> want = rec;
        for (const auto& [at, v] : c.after)
            want[static_cast<size_t>(at)] = v;
        X8830SetProgramParameterDirect(rec.data(), c.id, c.value);
        EXPECT_EQ(rec, want) << c.what;
    }
}

// Identifiers arrive from clipboard and drag blocks; none of these may touch
// the record or read anything but 0.
TEST(ProgramDirect, RejectedIdentifiersReadZeroAndWriteNothing)
{
    // clang-format off
    const tagVxCommonParamId ids[] = {
        Id(1, 19, 2),            // timbre 3 would be the vocoder block
        Id(2, 110, 2),
        Id(4, 51, 2),            // would land in the effect block
        Id(4, 51, 3),            // would run past the record
        Id(2, 12, 0xFFFFFFFFu),
        Id(7, 3),                // placeholder at 1062
        Id(7, 4),                // placeholder at 1063
        Id(8, 104),              // placeholder step velocity
        Id(0, 12),               // placeholder category
        Id(0, 40),               // all-zero placeholder
        Id(2, 111),              // past the group
        Id(0, 0xFFFFFFFFu),
        Id(3, 0),                // no block at all
        Id(3, 59, 1),
        Id(9, 0),
        Id(10, 0),
        Id(0xFFFFFFFFu, 0),
    };
    // clang-format on
    for (const tagVxCommonParamId& id : ids) {
        SCOPED_TRACE(testing::Message() << "(" << id.group << "," << id.index << "," << id.sub << ")");
        const std::vector<uint8_t> before = PatternRecord(id.group * 131u + id.index);
        std::vector<uint8_t> rec = before;
        EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), id), 0);
        for (int32_t v : {0, 1, -1, 127, INT32_MIN, INT32_MAX})
            X8830SetProgramParameterDirect(rec.data(), id, v);
        EXPECT_EQ(rec, before);
    }
}

TEST(ProgramDirect, NullRecordIsIgnored)
{
    EXPECT_EQ(X8830GetProgramParameterDirect(nullptr, Id(0, 43)), 0);
    EXPECT_EQ(X8830GetProgramParameterDirect(nullptr, Id(7, 0)), 0);
    X8830SetProgramParameterDirect(nullptr, Id(0, 43), 1);
    X8830SetProgramParameterDirect(nullptr, Id(5, 53), 1);
    X8830SetProgramParameterDirect(nullptr, Id(6, 1), 1);
}

TEST(ProgramDirect, BlockBases)
{
    const struct {
        tagVxCommonParamId id;
        bool has;
        int32_t base;
    } cases[] = {
        {Id(0, 0), true, 0},      {Id(7, 0), true, 0},   {Id(1, 0, 0), true, 16}, {Id(2, 0, 1), true, 112},
        {Id(4, 0, 1), true, 112}, {Id(5, 0), true, 208}, {Id(6, 0), true, 286},   {Id(8, 0), true, 338},
        {Id(1, 0, 2), false, 0},  {Id(3, 0), false, 0},  {Id(9, 0), false, 0},    {Id(11, 0), false, 0},
    };
    for (const auto& c : cases) {
        int32_t base = -7;
        EXPECT_EQ(X8830GetProgramBlockBase(c.id, &base), c.has) << c.id.group << "/" << c.id.sub;
        if (c.has) {
            EXPECT_EQ(base, c.base) << c.id.group << "/" << c.id.sub;
        }
    }
}

// Every row of every group, both timbres and a rejected timbre: a placeholder
// write leaves the record byte-identical; a supported write changes only the
// row's own bits; and a supported read depends on nothing but those bits.
TEST(ProgramDirect, SweepEveryRowTouchesOnlyItsOwnBits)
{
    const CX8830ParameterTable table;
    for (uint32_t g = 0; g <= 9; ++g) {
        const uint32_t rows = static_cast<uint32_t>(table.GetNumDescriptorsInGroup(g));
        const uint32_t subs = IsPerTimbre(g) ? 3u : 1u;
        for (uint32_t sub = 0; sub < subs; ++sub) {
            for (uint32_t i = 0; i < rows; ++i) {
                const tagVxCommonParamId id = Id(g, i, sub);
                const tagVxParameterDescriptor* d = table.GetDescriptor(id);
                SCOPED_TRACE(testing::Message() << "(" << g << "," << i << "," << sub << ") " << d->pszName);
                const bool applied = d->bSupported && g != 3 && sub <= 1;

                // Bits this row owns in the record.
                std::vector<uint8_t> own = Record(0);
                int32_t base = 0;
                if (applied) {
                    ASSERT_TRUE(X8830GetProgramBlockBase(id, &base));
                    const size_t at = static_cast<size_t>(base + d->iByte);
                    if (IsSixteenBit(g, i))
                        own[at] = own[at + 1] = 0xFF;
                    else
                        own[at] = static_cast<uint8_t>(d->iMask << d->iShift);
                }

                const int32_t values[] = {d->iMin, d->iMax, (d->iMin + d->iMax) / 2, 0, -1, 0x55, INT32_MIN, INT32_MAX};
                for (int32_t v : values) {
                    const std::vector<uint8_t> before = PatternRecord(g * 1000u + i * 3u + sub);
                    std::vector<uint8_t> rec = before;
                    X8830SetProgramParameterDirect(rec.data(), id, v);
                    for (size_t b = 0; b < rec.size(); ++b)
                        ASSERT_EQ((rec[b] ^ before[b]) & ~own[b], 0) << "byte " << b << " value " << v;
                }
                if (!applied) {
                    EXPECT_EQ(X8830GetProgramParameterDirect(PatternRecord(i).data(), id), 0);
                    continue;
                }
                if (g == 6)
                    continue;  // the effect centre depends on the type byte, checked with the effect tables

                // Read back what was written, over a noisy record.
                for (int32_t v : {d->iMin, d->iMax, (d->iMin + d->iMax) / 2}) {
                    std::vector<uint8_t> rec = PatternRecord(i + 17u);
                    X8830SetProgramParameterDirect(rec.data(), id, v);
                    EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), id), v);

                    std::vector<uint8_t> flipped = rec;
                    for (size_t b = 0; b < flipped.size(); ++b)
                        flipped[b] = static_cast<uint8_t>(flipped[b] ^ ~own[b]);
                    EXPECT_EQ(X8830GetProgramParameterDirect(flipped.data(), id), v) << "read depends on other bits";
                }
            }
        }
    }
}

// Group 6 is handed to the effect rules: the centre of an effect parameter
// comes from the effect's type, and each effect uses its own type.
TEST(ProgramDirect, EffectRowsTakeTheCentreOfTheirType)
{
    std::vector<uint8_t> rec = Record(0);
    rec[286] = 2;     // effect 1: "Filter"
    rec[296] = 0x01;  // its "Mod Intensity" (parameter 6, row 10)
    rec[310] = 0;     // effect 2: "Effect Off"
    rec[320] = 0x01;  // parameter 6 of effect 2 (row 34)
    EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), Id(6, 1)), 2);
    EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), Id(6, 10)), -63);
    EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), Id(6, 34)), 1);

    X8830SetProgramParameterDirect(rec.data(), Id(6, 10), 63);
    EXPECT_EQ(rec[296], 127);
    X8830SetProgramParameterDirect(rec.data(), Id(6, 25), 2);
    EXPECT_EQ(rec[310], 2);
    EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), Id(6, 34)), -63);

    // "MFX SW" is a placeholder in both effects.
    const std::vector<uint8_t> before = rec;
    X8830SetProgramParameterDirect(rec.data(), Id(6, 0), 1);
    X8830SetProgramParameterDirect(rec.data(), Id(6, 24), 1);
    EXPECT_EQ(rec, before);
    EXPECT_EQ(X8830GetProgramParameterDirect(rec.data(), Id(6, 52)), 0);
}
