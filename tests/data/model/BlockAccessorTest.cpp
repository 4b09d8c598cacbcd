// Clipboard and drag blocks: their header, what each type cuts and pastes,
// and the blocks a paste refuses.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcClipboard.h"
#include "framework/hfc/CHfcDrag.h"
#include "tests/support/TestLibrary.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every record byte of every program and of the global data distinct
// from its neighbours and from the other library's.
void FillPattern(CBankList& library, uint8_t seed)
{
    // Neighbouring bytes of a record differ by 7 and equal offsets of neighbouring programs by 3,
    // modulo 256, so a copy that is shifted by one byte or taken from the next program is noticed.
    // The library has to hold its programs already, as the pointers are used unchecked.
    for (int32_t p = 0; p < 200; ++p) {
        uint8_t* record = library.GetProgramList()->GetProgram(p)->GetDataPtr();
        for (int32_t n = 0; n < 352; ++n)
            record[n] = static_cast<uint8_t>(seed + n * 7 + p * 3);
    }
    uint8_t* global = library.GetGlobal()->GetDataPtr();
    for (int32_t n = 0; n < 164; ++n)
        global[n] = static_cast<uint8_t>(seed + n * 5);
}

// A copy of the 352 record bytes, not a view, so one taken before a paste can be compared with the
// state after it.
Bytes Record(CBankList& library, int32_t program)
{
    const uint8_t* r = library.GetProgramList()->GetProgram(program)->GetDataPtr();
    return Bytes(r, r + 352);
}

// A snapshot of the whole library: 200 program blocks of 644 bytes, then the 164 global bytes. The
// block form is used because it holds more than the 352-byte record, so changes outside the record
// show up too.
Bytes Everything(CBankList& library)
{
    Bytes all;
    for (int32_t p = 0; p < 200; ++p) {
        uint8_t item[644];
        library.GetProgramList()->GetProgram(p)->GetProgramBlockBytes(item);
        all.insert(all.end(), item, item + 644);
    }
    const uint8_t* g = library.GetGlobal()->GetDataPtr();
    all.insert(all.end(), g, g + 164);
    return all;
}

// Builds a block whose header says whatever the caller wants and whose data may have any length.
// GetBlockData cannot produce such mismatches, and the refusal tests need them.
CBlockData WithHeader(uint32_t type, uint32_t program, uint32_t timbre, int32_t dataSize)
{
    CBlockData block;
    block.InitAndSetupHeader(CBlockAccessor::GetClipboardTypeName(type), type, program, timbre, 0);
    Bytes data(static_cast<size_t>(dataSize), 0x33);
    block.Append(data.data(), dataSize);
    return block;
}

class BlockAccessorTest : public ::testing::Test {
protected:
    // The parameter functions are set up once for the whole suite and released after its last
    // test, while the libraries are made anew for each test, so that no paste carries over into
    // the next.
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }
    void SetUp() override
    {
        NewLibrary(m_mSource);
        NewLibrary(m_mTarget);
        // The two seeds differ by 6F, so a byte at the same place is never equal in both
        // libraries, and a paste that does nothing cannot pass for one that worked.
        FillPattern(m_mSource, 0x11);
        FillPattern(m_mTarget, 0x80);
    }

    CBlockAccessor m_mAccessor;
    CBankList m_mSource;
    CBankList m_mTarget;
};

}  // namespace

TEST(BlockData, HeaderLayoutAndShortBlocks)
{
    CBlockData block;
    ASSERT_TRUE(block.InitAndSetupHeader("X48200Timbre", 3, 5, 1, 0x01020304));
    ASSERT_EQ(block.GetSize(), 32);
    // The name fills 16 bytes, padded with blanks, followed by type, program, timbre and index as
    // four 32-bit numbers, lowest byte first: 01020304 is stored as 04 03 02 01.
    const uint8_t expected[32] = {'X', '4', '8', '2', '0', '0', 'T', 'i', 'm', 'b', 'r', 'e', ' ', ' ', ' ', ' ',
                                  3,   0,   0,   0,   5,   0,   0,   0,   1,   0,   0,   0,   4,   3,   2,   1};
    EXPECT_EQ(std::memcmp(block.GetData(), expected, 32), 0);
    EXPECT_EQ(block.GetBlockType(), 3u);
    EXPECT_EQ(block.GetBlockProgramNumber(), 5u);
    EXPECT_EQ(block.GetBlockTimbreNumber(), 1u);
    EXPECT_EQ(block.GetBlockIndex(), 0x01020304u);
    EXPECT_EQ(block.GetBlockDataSize(), 0);
    // Sixteen name characters and the terminating zero. The padding blanks do not come back with
    // the name.
    char name[17];
    ASSERT_TRUE(block.GetBlockTypeString(name, sizeof name));
    EXPECT_STREQ(name, "X48200Timbre");
    // A buffer that is too small still succeeds: the name is cut to four characters, which leaves
    // room for the terminating zero.
    char small[5];
    ASSERT_TRUE(block.GetBlockTypeString(small, sizeof small));
    EXPECT_STREQ(small, "X482");

    // A name longer than 16 characters is cut; setting up again empties.
    block.Append("abc", 3);
    ASSERT_TRUE(block.InitAndSetupHeader("ABCDEFGHIJKLMNOPQRS", 1, 0, 0, 0));
    // The size of 32 shows that the three bytes appended before are gone, so a block can be set up
    // again without being cleared first.
    EXPECT_EQ(block.GetSize(), 32);
    ASSERT_TRUE(block.GetBlockTypeString(name, sizeof name));
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOP");

    // Twenty bytes cannot hold the 32-byte header, so no field may be read from them. The numbers
    // come back as 0 although every byte is 9, and the whole content counts as data.
    const uint8_t twenty[20] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    CBlockData shortBlock(twenty, 20);
    EXPECT_EQ(shortBlock.GetBlockType(), 0u);
    EXPECT_EQ(shortBlock.GetBlockProgramNumber(), 0u);
    EXPECT_EQ(shortBlock.GetBlockTimbreNumber(), 0u);
    EXPECT_EQ(shortBlock.GetBlockIndex(), 0u);
    EXPECT_EQ(shortBlock.GetBlockDataSize(), 20);
    EXPECT_EQ(shortBlock.GetBlockDataPtr(), shortBlock.GetData());
    EXPECT_FALSE(shortBlock.GetBlockTypeString(name, sizeof name));
}

TEST(BlockData, TypeNamesAsRegistered)
{
    const char* names[10] = {"X48200Null",   "X48200ProgSet", "X48200Program", "X48200Timbre", "X48200Mfx",
                             "X48200MfxSet", "X48200Vocoder", "X48200Arp",     "X48200Global", "X48200Ribbon"};
    // Types 0 to 8 have names padded with blanks to 15 characters. Type 9 is checked by itself,
    // since its name ends in a tab and is not padded.
    for (uint32_t type = 0; type < 9; ++type) {
        const std::string row(CBlockAccessor::GetClipboardTypeName(type));
        EXPECT_EQ(row.size(), 15u) << type;
        EXPECT_EQ(row, std::string(names[type]) + std::string(15 - std::strlen(names[type]), ' ')) << type;
    }
    EXPECT_STREQ(CBlockAccessor::GetClipboardTypeName(9), "X48200Ribbon\t");
    // Type 9 is the last one, and the null pointer is what marks a type without a name.
    EXPECT_EQ(CBlockAccessor::GetClipboardTypeName(10), nullptr);

    // The ribbon's header name: its name, the tab, three blanks.
    CBlockData ribbon;
    ribbon.InitAndSetupHeader(CBlockAccessor::GetClipboardTypeName(9), 9, 0, 0, 0);
    // The name field has no terminating zero, so the string is built from exactly 16 characters:
    // 12 letters and digits, the tab and three blanks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ribbon.GetData()), 16), "X48200Ribbon\t   ");
}

TEST(BlockAccessorRegistration, TypesComeFromTheRegistrarAndLiveWithTheAccessor)
{
    // Static, so that the registrar below can reach it without capturing anything. It is cleared
    // next because it would keep its names if the test ran twice in one process.
    static std::vector<std::string> s_asSeen;
    s_asSeen.clear();
    {
        // The constructor calls the registrar once for each type, in order. The size is read after
        // the name is added, so type 0 gets 1001 and type 9 gets 1010.
        CBlockAccessor accessor([](const char* name) -> uint32_t {
            s_asSeen.push_back(name);
            return 1000u + static_cast<uint32_t>(s_asSeen.size());
        });
        ASSERT_EQ(s_asSeen.size(), 10u);
        EXPECT_EQ(s_asSeen[0], "X48200Null     ");
        EXPECT_EQ(s_asSeen[9], "X48200Ribbon\t");
        for (uint32_t type = 0; type < 10; ++type) {
            // The lookup works both ways, and the two directions have to agree for each type.
            EXPECT_EQ(CBlockAccessor::GetClipboardType(type), 1001u + type);
            EXPECT_EQ(CBlockAccessor::GetBlockTypeOfClipboardType(1001u + type), static_cast<int32_t>(type));
        }
        EXPECT_EQ(CBlockAccessor::GetClipboardType(10), 0u);
        // An unknown identifier gives -1 and not 0, since 0 is itself a valid block type.
        EXPECT_EQ(CBlockAccessor::GetBlockTypeOfClipboardType(999), -1);
    }
    // The table is reached through static functions but lasts only as long as the accessor. Once
    // that is destroyed a lookup gives 0, so code that asks for types needs a living accessor.
    EXPECT_EQ(CBlockAccessor::GetClipboardType(1), 0u);

    // The clipboard gives each name one identifier for the whole run, the
    // one drags use too.
    uint32_t first[10];
    {
        CBlockAccessor accessor;
        for (uint32_t type = 0; type < 10; ++type) {
            first[type] = CBlockAccessor::GetClipboardType(type);
            EXPECT_NE(first[type], 0u);
            // Compares each identifier with all those before it, which covers every pair once.
            for (uint32_t other = 0; other < type; ++other)
                EXPECT_NE(first[type], first[other]);
        }
    }
    // A second accessor, made after the first is gone, has to get the same identifiers. Otherwise
    // a block placed on the clipboard earlier would no longer be recognised.
    CBlockAccessor again;
    for (uint32_t type = 0; type < 10; ++type) {
        EXPECT_EQ(CBlockAccessor::GetClipboardType(type), first[type]);
        EXPECT_EQ(CHfcClipboard::RegisterType(CBlockAccessor::GetClipboardTypeName(type)), first[type]);
        EXPECT_EQ(CHfcDrag::RegisterType(CBlockAccessor::GetClipboardTypeName(type)), first[type]);
    }
}

TEST_F(BlockAccessorTest, CutCarriesTheRegionsOfTheRecord)
{
    CBlockData timbre = m_mAccessor.GetBlockData(&m_mSource, 3, 5, 1, 0);
    EXPECT_EQ(timbre.GetBlockType(), 3u);
    EXPECT_EQ(timbre.GetBlockProgramNumber(), 5u);
    EXPECT_EQ(timbre.GetBlockTimbreNumber(), 1u);
    // A timbre takes 96 bytes. The first starts at 16 and the second at 16 + 96 = 112, so timbre 1
    // covers 112 to 207.
    ASSERT_EQ(timbre.GetBlockDataSize(), 96);
    const Bytes record = Record(m_mSource, 5);
    EXPECT_EQ(Bytes(timbre.GetBlockDataPtr(), timbre.GetBlockDataPtr() + 96), Bytes(&record[112], &record[208]));

    struct Case {
        uint32_t type;
        uint32_t timbre;
        int32_t first;
        int32_t size;
    };
    // The regions lie one after another: type 6 from 208 to 285, then two effects of 24 bytes from
    // 286 and 310, ending at 333. Type 5 takes both effects as one piece of 48, and type 4 picks
    // one by the timbre number.
    const Case cases[] = {{4, 0, 286, 24}, {4, 1, 310, 24}, {5, 0, 286, 48}, {6, 0, 208, 78}};
    for (const Case& c : cases) {
        CBlockData block = m_mAccessor.GetBlockData(&m_mSource, c.type, 7, c.timbre, 0);
        const Bytes r = Record(m_mSource, 7);
        ASSERT_EQ(block.GetBlockDataSize(), c.size) << c.type;
        EXPECT_EQ(Bytes(block.GetBlockDataPtr(), block.GetBlockDataPtr() + c.size),
                  Bytes(&r[c.first], &r[c.first + c.size]))
            << c.type;
    }

    // The 13 bytes come from two places: 12 from offsets 334 to 345 and one from record byte 8, of
    // which only bits 4 and 5 are taken and moved down to a value from 0 to 3.
    CBlockData arp = m_mAccessor.GetBlockData(&m_mSource, 7, 9, 0, 0);
    const Bytes r9 = Record(m_mSource, 9);
    ASSERT_EQ(arp.GetBlockDataSize(), 13);
    const uint8_t* a = arp.GetBlockDataPtr();
    EXPECT_EQ(Bytes(a, a + 4), Bytes(&r9[334], &r9[338]));
    EXPECT_EQ(Bytes(a + 4, a + 12), Bytes(&r9[338], &r9[346]));
    EXPECT_EQ(a[12], (r9[8] >> 4) & 3);

    // Five bytes from offset 346 and, as the sixth, byte 91 of the chosen timbre, here 112 + 91 =
    // 203 for timbre 1. The timbre number therefore matters for this type too.
    CBlockData ribbon = m_mAccessor.GetBlockData(&m_mSource, 9, 9, 1, 0);
    ASSERT_EQ(ribbon.GetBlockDataSize(), 6);
    EXPECT_EQ(Bytes(ribbon.GetBlockDataPtr(), ribbon.GetBlockDataPtr() + 5), Bytes(&r9[346], &r9[351]));
    EXPECT_EQ(ribbon.GetBlockDataPtr()[5], r9[112 + 91]);

    CBlockData global = m_mAccessor.GetBlockData(&m_mSource, 8, 0, 0, 0);
    ASSERT_EQ(global.GetBlockDataSize(), 164);
    EXPECT_EQ(std::memcmp(global.GetBlockDataPtr(), m_mSource.GetGlobal()->GetDataPtr(), 164), 0);

    CBlockData set = m_mAccessor.GetBlockData(&m_mSource, 1, 0, 0, 0);
    // 200 programs of 644 bytes each. The last one starts at 199 * 644 = 128156, so finding it
    // there shows that all earlier ones have their full size.
    ASSERT_EQ(set.GetBlockDataSize(), 128800);
    uint8_t item[644];
    m_mSource.GetProgramList()->GetProgram(199)->GetProgramBlockBytes(item);
    EXPECT_EQ(std::memcmp(set.GetBlockDataPtr() + 199 * 644, item, 644), 0);
}

TEST_F(BlockAccessorTest, CutsOutOfRangeKeepOnlyTheHeader)
{
    // An unknown type gives an empty block without a header, unlike a known type with a bad
    // number, which keeps its 32-byte header.
    EXPECT_EQ(m_mAccessor.GetBlockData(&m_mSource, 10, 0, 0, 0).GetSize(), 0);
    struct Case {
        uint32_t type;
        uint32_t program;
        uint32_t timbre;
    };
    // Effect and ribbon timbre numbers are bounded like the timbre's; the
    // program set and the global data take no program or timbre number.
    const Case cases[] = {{2, 200, 0}, {3, 0, 2},   {4, 0, 2},   {4, 3, 0xFFFFFFFFu}, {9, 0, 7},
                          {7, 250, 0}, {9, 200, 0}, {0, 500, 9}, {1, 900, 0},         {8, 900, 9}};
    for (const Case& c : cases) {
        CBlockData block = m_mAccessor.GetBlockData(&m_mSource, c.type, c.program, c.timbre, 0);
        // The program set and the global data are cut in full even with program 900, as they use
        // neither number. The other cases leave just the header.
        const int32_t size = c.type == 1 ? 32 + 128800 : c.type == 8 ? 32 + 164 : 32;
        EXPECT_EQ(block.GetSize(), size) << c.type << " " << c.program << " " << c.timbre;
        EXPECT_EQ(block.GetBlockType(), c.type);
    }
    // A library that was never filled has neither programs nor global data. The cut then ends
    // after the header, just as it does with no library at all.
    CBankList empty;
    EXPECT_EQ(m_mAccessor.GetBlockData(&empty, 2, 0, 0, 0).GetSize(), 32);
    EXPECT_EQ(m_mAccessor.GetBlockData(&empty, 8, 0, 0, 0).GetSize(), 32);
    EXPECT_EQ(m_mAccessor.GetBlockData(nullptr, 8, 0, 0, 0).GetSize(), 32);
}

TEST_F(BlockAccessorTest, PasteWritesEachTypeIntoItsPlace)
{
    struct Case {
        uint32_t type;
        uint32_t timbre;
        int32_t first;
        int32_t size;
    };
    const Case cases[] = {{4, 1, 310, 24}, {5, 0, 286, 48}, {6, 0, 208, 78}};
    for (const Case& c : cases) {
        // Cut from program 3 but pasted into program 4, so the target has to come from the
        // argument and not from the number in the block's header.
        CBlockData block = m_mAccessor.GetBlockData(&m_mSource, c.type, 3, c.timbre, 0);
        const Bytes before = Record(m_mTarget, 4);
        ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, block, c.type, 4, c.timbre, 0)) << c.type;
        // The expected record is the old one with just the pasted region replaced. Comparing all
        // 352 bytes shows that nothing around the region was touched.
        Bytes expected = before;
        const Bytes source = Record(m_mSource, 3);
        std::copy(&source[c.first], &source[c.first + c.size], expected.begin() + c.first);
        EXPECT_EQ(Record(m_mTarget, 4), expected) << c.type;
    }

    // A whole program is compared in its 644-byte block form, which covers what it holds beyond
    // the record.
    CBlockData program = m_mAccessor.GetBlockData(&m_mSource, 2, 10, 0, 0);
    ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, program, 2, 11, 0, 0));
    uint8_t a[644], b[644];
    m_mSource.GetProgramList()->GetProgram(10)->GetProgramBlockBytes(a);
    m_mTarget.GetProgramList()->GetProgram(11)->GetProgramBlockBytes(b);
    EXPECT_EQ(std::memcmp(a, b, 644), 0);

    CBlockData global = m_mAccessor.GetBlockData(&m_mSource, 8, 0, 0, 0);
    ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, global, 8, 0, 0, 0));
    EXPECT_EQ(std::memcmp(m_mTarget.GetGlobal()->GetDataPtr(), m_mSource.GetGlobal()->GetDataPtr(), 164), 0);

    CBlockData set = m_mAccessor.GetBlockData(&m_mSource, 1, 0, 0, 0);
    ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, set, 1, 0, 0, 0));
    // The snapshot ends with the global data, which the program set does not contain. The two
    // libraries can be equal only because the global block was pasted first.
    EXPECT_EQ(Everything(m_mTarget), Everything(m_mSource));
}

TEST_F(BlockAccessorTest, TimbrePasteKeepsTheProgramsFilterIntensity)
{
    uint8_t* source = m_mSource.GetProgramList()->GetProgram(0)->GetDataPtr();
    uint8_t* target = m_mTarget.GetProgramList()->GetProgram(1)->GetDataPtr();
    // Byte 91 of a timbre is the intensity. Source and target get different values, and both
    // target timbres get the same one, so a write to either would show.
    source[16 + 91] = 0x50;
    target[16 + 91] = 0x40;
    target[112 + 91] = 0x40;
    CBlockData block = m_mAccessor.GetBlockData(&m_mSource, 3, 0, 0, 0);
    ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, block, 3, 1, 0, 0));
    EXPECT_EQ(target[16 + 91], 0x40);
    EXPECT_EQ(target[112 + 91], 0x40);
    // The paste is checked around the byte left out: 91 bytes before it and 4 behind it, together
    // with it the 96 of a timbre.
    EXPECT_EQ(std::memcmp(target + 16, source + 16, 91), 0);
    EXPECT_EQ(std::memcmp(target + 16 + 92, source + 16 + 92, 4), 0);
}

TEST_F(BlockAccessorTest, ArpeggiatorAndRibbonPastesTakeTheirFields)
{
    uint8_t* target = m_mTarget.GetProgramList()->GetProgram(2)->GetDataPtr();
    const Bytes before = Record(m_mTarget, 2);
    // A hand-made block with a different value in each byte, so it shows which source byte arrives
    // where. Byte 12 is then set to 2, a value that fits its two-bit field.
    CBlockData arp = WithHeader(7, 0, 0, 13);
    uint8_t* d = arp.GetBlockDataPtr();
    for (int32_t i = 0; i < 13; ++i)
        d[i] = static_cast<uint8_t>(0xA0 + i);
    d[12] = 0x02;
    ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, arp, 7, 2, 0, 0));
    EXPECT_EQ(target[334], before[334]);  // the tempo is not pasted
    EXPECT_EQ(target[335], before[335]);
    // Of the first four bytes only the third is pasted, A2 at offset 336. The eight that follow,
    // A4 to AB, all go to 338 and onwards.
    EXPECT_EQ(target[336], 0xA2);
    EXPECT_EQ(target[337], before[337]);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(target[338 + i], 0xA4 + i);
    // Only bits 4 and 5 of byte 8 are replaced: the value 2 moved up by four is 20, and the other
    // six bits keep what the program had.
    EXPECT_EQ(target[8], (before[8] & ~0x30) | 0x20);

    CBlockData ribbon = WithHeader(9, 0, 1, 6);
    d = ribbon.GetBlockDataPtr();
    for (int32_t i = 0; i < 6; ++i)
        d[i] = static_cast<uint8_t>(0x61 + i);
    ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, ribbon, 9, 2, 0, 0));
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(target[346 + i], 0x61 + i);
    EXPECT_EQ(target[351], before[351]);
    // The sixth byte, 61 + 5 = 66, is written to both timbres, whatever the timbre numbers in the
    // header and in the call say. This keeps the intensity the same for the whole program.
    EXPECT_EQ(target[16 + 91], 0x66);
    EXPECT_EQ(target[112 + 91], 0x66);
}

TEST_F(BlockAccessorTest, BadBlocksAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        CBlockData block;
        uint32_t type;
        uint32_t program;
        uint32_t timbre;
    };
    const uint8_t raw[96] = {};
    // The rows spoil the type, the data length, the numbers in the header or the target numbers.
    // Lengths must be exact: 95 and 97 bytes are both refused for a timbre of 96. The null type is
    // refused even where header and request agree.
    const Case cases[] = {
        {"type 4 offered as 3", WithHeader(4, 0, 0, 24), 3, 0, 0},
        {"95-byte timbre", WithHeader(3, 0, 0, 95), 3, 0, 0},
        {"97-byte timbre", WithHeader(3, 0, 0, 97), 3, 0, 0},
        {"null type", WithHeader(0, 0, 0, 0), 0, 0, 0},
        {"type 10", WithHeader(3, 0, 0, 96), 10, 0, 0},
        {"no header", CBlockData(raw, 20), 0, 0, 0},
        {"header timbre 5", WithHeader(3, 0, 5, 96), 3, 0, 0},
        {"header effect 2", WithHeader(4, 0, 2, 24), 4, 0, 0},
        {"header ribbon timbre 9", WithHeader(9, 0, 9, 6), 9, 0, 0},
        {"header program 200", WithHeader(2, 200, 0, 644), 2, 0, 0},
        {"header type 12", WithHeader(12, 0, 0, 96), 12, 0, 0},
        {"target program 200", WithHeader(6, 0, 0, 78), 6, 200, 0},
        {"target timbre 2", WithHeader(3, 0, 0, 96), 3, 0, 2},
        {"target effect 2", WithHeader(4, 0, 0, 24), 4, 0, 2},
        {"short program set", WithHeader(1, 0, 0, 128799), 1, 0, 0},
        {"long global", WithHeader(8, 0, 0, 165), 8, 0, 0},
    };
    // Taken once, before the first attempt, and compared after each one, so a paste that writes
    // something before it refuses is reported under the case that did it.
    const Bytes before = Everything(m_mTarget);
    for (const Case& c : cases) {
        CBlockData block = c.block;
        EXPECT_FALSE(m_mAccessor.SetBlockData(&m_mTarget, block, c.type, c.program, c.timbre, 0)) << c.what;
        EXPECT_EQ(Everything(m_mTarget), before) << c.what;
    }
    // This block is valid for type 6, so the two refusals below come from the library alone: first
    // there is none, then one without programs.
    CBlockData fine = WithHeader(6, 0, 0, 78);
    EXPECT_FALSE(m_mAccessor.SetBlockData(nullptr, fine, 6, 0, 0, 0));
    CBankList empty;
    EXPECT_FALSE(m_mAccessor.SetBlockData(&empty, fine, 6, 0, 0, 0));

    EXPECT_TRUE(CBlockAccessor::IsBlockType(fine, 6));
    EXPECT_FALSE(CBlockAccessor::IsBlockType(fine, 5));
    // Header and question agree on 12, yet the answer is no, because the types end at 9.
    CBlockData twelve = WithHeader(12, 0, 0, 0);
    EXPECT_FALSE(CBlockAccessor::IsBlockType(twelve, 12));
}

TEST_F(BlockAccessorTest, PastesThatReplaceOscillatorDataRebuildItsMemory)
{
    // Source timbre 1 plays basic wave 1 with mod 0 and control 1 at 77.
    CProgram* source = m_mSource.GetProgramList()->GetProgram(0);
    source->Clear();
    uint8_t* r = source->GetDataPtr();
    // Timbre 0 starts at 16, so these are its bytes 16 to 18: the wave and modulation, then the
    // two control values. They are written straight into the record.
    r[16 + 16] = 0x01;
    r[16 + 17] = 77;
    r[16 + 18] = 12;
    // A program remembers control values per wave and modulation. These are the places for control
    // 1 and control 2 of wave 1 with modulation 0.
    const int32_t slot1 = CVxProgramData::GetOscControlValueTableIndex(1, 0, 0);
    const int32_t slot2 = CVxProgramData::GetOscControlValueTableIndex(1, 0, 1);

    // Timbre, program and program set are the three types whose data includes the oscillator
    // bytes. The target is cleared in each round, so values remembered from the round before
    // cannot make the next one pass.
    for (uint32_t type : {3u, 2u, 1u}) {
        CProgram* target = m_mTarget.GetProgramList()->GetProgram(0);
        target->Clear();
        CBlockData block = m_mAccessor.GetBlockData(&m_mSource, type, 0, 0, 0);
        ASSERT_TRUE(m_mAccessor.SetBlockData(&m_mTarget, block, type, 0, 0, 0)) << type;
        // The values are asked from the target's memory and not from its record, so a paste that
        // copied only the record bytes would fail here.
        EXPECT_EQ(target->GetRememberedOscCtrlValue(0, slot1), 77) << type;
        EXPECT_EQ(target->GetRememberedOscCtrlValue(0, slot2), 12) << type;
    }
}
