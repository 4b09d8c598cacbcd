// The global data class: its initial record, the chunk's layout and round
// trip, the checks of a chunk read, assignment and blocks of the right kind
// only, and the file error keys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "data/params/CVxFileException.h"
#include "data/params/CVxMidiException.h"
#include "data/params/CX8830GlobalData.h"
#include "data/params/CX8830ProgramData.h"
#include "framework/ef/CEfMemoryBlock.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/HfcMd5.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/SavedChunk.h"

namespace {

// Saves, loads, assigns and exchanges global data objects and checks the bytes that result. Load
// is the shared helper: it reads a chunk from memory and turns a file exception into its code,
// with -1 for success. The chunk tests take good bytes from SavedChunk, patch single fields and
// feed them back through Load, so a failed read can be judged by its code and by what it left in
// the object. The other tests cover the initial record, the kind checks on assignment and blocks,
// and the exceptions' text keys.
int32_t Load(CX8830GlobalData& g, const std::vector<uint8_t>& bytes)
{
    CHfcMemoryInputStream in(bytes.data(), bytes.size());
    try {
        g.LoadChunk(in);
    } catch (const CVxFileException& e) {
        return e.GetErrorCode();
    }
    return -1;
}

}  // namespace

TEST(DataClassGlobalTest, InitialRecord)
{
    CX8830GlobalData g;
    const uint8_t* r = g.GetDataPtr();
    EXPECT_EQ(164, g.GetDataSize());
    EXPECT_EQ(0, std::memcmp(r, CX8830GlobalData::sm_mInitGlobalData, 164));
    struct Byte {
        int at, value;
    };
    const Byte bytes[] = {{2, 0x04},  {3, 0x03},  {5, 0x80},  {6, 0x12},  {9, 0x39},  {28, 0x10}, {29, 0x64},
                          {32, 0x05}, {83, 0x0D}, {84, 0xFF}, {95, 0xFF}, {99, 0x01}, {101, 40},  {102, 65},
                          {103, 90},  {104, 115}, {105, 130}, {106, 145}, {107, 175}, {108, 0},   {163, 0}};
    for (const Byte& b : bytes)
        EXPECT_EQ(b.value, r[b.at]) << "byte " << b.at;
    EXPECT_EQ(0, g.GetParameterVersion());  // never read from a file
    // Byte 0 is 0 in the initial record, so the 5 shows whether Initialize really writes the
    // record again.
    g.GetDataPtr()[0] = 5;
    g.Initialize();
    EXPECT_EQ(0, g.GetDataPtr()[0]);
    unsigned char md5[16];
    HfcMd5Calc(CX8830GlobalData::sm_mInitGlobalData, 164, md5, nullptr);
    EXPECT_EQ(0, std::memcmp(md5, g.GetMd5(), 16));
}

TEST(DataClassGlobalTest, ChunkLayoutAndRoundTrip)
{
    CX8830GlobalData g;
    g.GetDataPtr()[10] = 0x33;
    g.ClearMd5();
    const std::vector<uint8_t> b = SavedChunk(g);
    // The size is a 32-byte header, the 164-byte record, 12 bytes of 0xFF and a 16-byte digest.
    // The last three make up the 192 stored as the data size at byte 10.
    ASSERT_EQ(224u, b.size());
    EXPECT_EQ(0, std::memcmp(b.data(), "48200GbD", 8));
    EXPECT_EQ(32, Get16(b, 8));
    EXPECT_EQ(192, Get16(b, 10));
    EXPECT_EQ(0, b[14] | b[15] | b[16] | b[17] | b[18] | b[19]);  // versions 0, 0, 0
    EXPECT_EQ(1, b[20]);
    EXPECT_EQ(192, b[24]);
    EXPECT_EQ(0, std::memcmp(b.data() + 32, g.GetDataPtr(), 164));
    for (int i = 196; i < 208; ++i)
        EXPECT_EQ(0xFF, b[static_cast<size_t>(i)]);
    unsigned char md5[16];
    HfcMd5Calc(g.GetDataPtr(), 164, md5, nullptr);
    EXPECT_EQ(0, std::memcmp(b.data() + 208, md5, 16));  // recomputed before writing

    std::vector<uint8_t> read = b;
    // These are the low bytes of the file format version at 14 and the parameter version at 16.
    // Both are 0 in a fresh object, so 1 and 3 must come from the chunk.
    read[14] = 1;
    read[16] = 3;
    std::memset(read.data() + 208, 0, 16);  // a wrong digest loads without complaint
    CX8830GlobalData h;
    EXPECT_EQ(-1, Load(h, read));
    EXPECT_EQ(0x33, h.GetDataPtr()[10]);
    EXPECT_EQ(1, h.GetFileFormatVersion());
    EXPECT_EQ(3, h.GetParameterVersion());
    EXPECT_EQ(0, std::memcmp(md5, h.GetMd5(), 16));
    // A global read from a file writes back the versions it read.
    const std::vector<uint8_t> again = SavedChunk(h);
    EXPECT_EQ(1, again[14]);
    EXPECT_EQ(3, again[16]);

    std::unique_ptr<CEfMemoryBlock> block(g.GetBlockData());
    ASSERT_NE(nullptr, block);
    EXPECT_STREQ("48200GbD", block->GetId());
    CX8830GlobalData k;
    EXPECT_TRUE(k.SetBlockData(block.get()));
    EXPECT_EQ(0, std::memcmp(g.GetDataPtr(), k.GetDataPtr(), 164));
}

TEST(DataClassGlobalTest, ChunkReadChecks)
{
    // The temporary object lives until the end of this statement, which is long enough because
    // SavedChunk hands back the bytes in a vector of their own.
    const std::vector<uint8_t> good = SavedChunk(*std::make_unique<CX8830GlobalData>());
    struct Case {
        const char* what;
        const char* id;
        int32_t headerSize, dataSize;
        size_t length;
        int32_t code;
    };
    const Case cases[] = {
        {"program identifier", "48200PgD", 32, 192, 224, CVxFileException::kInvalidId},
        {"header 0, data 100", "48200GbD", 0, 100, 224, CVxFileException::kDataSize},
        {"header 0, data 192", "48200GbD", 0, 192, 224, CVxFileException::kDataSize},
        {"header 32, data 100", "48200GbD", 32, 100, 224, CVxFileException::kDataSize},
        {"identifier cut", "48200GbD", 32, 192, 5, CVxFileException::kReadData},
        {"header 31, data 192", "48200GbD", 31, 192, 224, CVxFileException::kDataSize},
        // Claiming more than the block holds fails the size check.
        {"record cut", "48200GbD", 32, 192, 150, CVxFileException::kDataSize},
        {"digest cut", "48200GbD", 32, 192, 220, CVxFileException::kDataSize},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // The fields are patched while the chunk still has its full length; after a resize to 5
        // these writes would run past the end of the vector.
        std::memcpy(bytes.data(), c.id, 8);
        Put16(bytes, 8, c.headerSize);
        Put32(bytes, 10, c.dataSize);
        // A length of 5 ends inside the eight-byte identifier, so the read itself fails. The 150
        // and 220 byte cases have a complete header, but it claims 32 + 192 = 224 bytes, more than
        // there are.
        bytes.resize(c.length);
        CX8830GlobalData g;
        // The value differs from the 0 in both the chunk and the initial record, so a failed load
        // that copied data or reset the object would show.
        g.GetDataPtr()[0] = 0x55;
        EXPECT_EQ(c.code, Load(g, bytes)) << c.what;
        EXPECT_EQ(0x55, g.GetDataPtr()[0]) << c.what << ": changed by a failed load";
    }
}

TEST(DataClassGlobalTest, AssignAndBlocksCheckTheKind)
{
    CX8830GlobalData a;
    a.GetDataPtr()[1] = 9;
    a.SetParameterVersion(3);
    CX8830GlobalData b;
    EXPECT_TRUE(b.Assign(&a));
    EXPECT_EQ(9, b.GetDataPtr()[1]);
    EXPECT_EQ(0, b.GetParameterVersion());  // versions untouched
    CX8830GlobalData c;
    c = a;
    EXPECT_EQ(9, c.GetDataPtr()[1]);

    CX8830ProgramData p;
    CX8830GlobalData d;
    // Through a CEfData pointer the compiler accepts a program as well, so the kind has to be
    // checked at run time.
    EXPECT_FALSE(d.Assign(static_cast<CEfData*>(&p)));
    CVxGlobalData bare;  // a global object without a record
    EXPECT_FALSE(d.Assign(&bare));
    EXPECT_FALSE(d.Assign(static_cast<CVxGlobalData*>(nullptr)));
    EXPECT_EQ(0, std::memcmp(d.GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, 164));

    // A program block on a global object: false, nothing changed.
    std::unique_ptr<CEfMemoryBlock> programBlock(p.GetBlockData());
    ASSERT_NE(nullptr, programBlock);
    // Blocks carry an identifier, "48200GbD" for a global, and a block taken from a program must
    // be refused before a byte of d is written.
    EXPECT_FALSE(d.SetBlockData(programBlock.get()));
    EXPECT_EQ(0, std::memcmp(d.GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, 164));

    // The bases have nothing to give.
    EXPECT_EQ(nullptr, bare.GetDataPtr());
    // Code that holds only a CVxGlobalData pointer must be ready for null pointers and a size of 0
    // from these calls.
    EXPECT_EQ(0, bare.GetDataSize());
    EXPECT_EQ(nullptr, bare.GetBlockId());
    EXPECT_EQ(nullptr, bare.GetBlockData());
    EXPECT_FALSE(bare.SetBlockData(programBlock.get()));
}

TEST(DataClassGlobalTest, ExceptionKeys)
{
    struct Case {
        int32_t code;
        const char* file;
        const char* midi;
    };
    // The two exception classes number their errors independently: 2 is a read error for files but
    // an unspecified device for MIDI. Codes 10 and 11 have a key only for MIDI, while 12 and -1
    // have none in either class and give an empty string, not null.
    const Case cases[] = {
        {0, "FileErrorFileOpen", "MidiErrorDeviceNotFound"},
        {2, "FileErrorReadData", "MidiErrorDeviceNotSpecified"},
        {3, "FileErrorWriteData", "MidiErrorOpenDeviceFailed"},
        {5, "FileErrorInvalidId", "MidiErrorOpenMidiOutFailed"},
        {7, "FileErrorIllegalData", "MidiErrorTimeout"},
        {8, "FileErrorDataSize", "MidiErrorMessageBroken"},
        {9, "FileErrorFileTooLarge", "MidiErrorSendMessageFailed"},
        {10, "", "MidiErrorReceiveError"},
        {11, "", "MidiErrorInternalError"},
        {12, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.file, CVxFileException(c.code).GetErrorString()) << c.code;
        EXPECT_STREQ(c.midi, CVxMidiException(c.code).GetErrorString()) << c.code;
    }
    CVxFileException e(2);
    e.DisplayErrorString();
    // Handlers may catch the base type, so the key must come out the same through a base
    // reference.
    const CEfException& base = e;
    EXPECT_STREQ("FileErrorReadData", base.GetErrorString());
}
