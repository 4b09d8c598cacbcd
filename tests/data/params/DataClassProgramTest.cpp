// The program data class: the chunk's layout, its round trip through blocks,
// the checks and fields of a chunk read, export and import, the texts, the
// kind check of an assignment and the zeroed record of Initialize.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/params/CVxFileException.h"
#include "data/params/CX8830GlobalData.h"
#include "data/params/CX8830ProgramData.h"
#include "data/params/X8830ProgramDirect.h"
#include "framework/ef/CEfMemoryBlock.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcFileOutputStream.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/HfcMd5.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/SavedChunk.h"

namespace {

// The caller must keep at + n within the vector, as the index is not checked. A length of 0 gives
// true.
bool AllFF(const std::vector<uint8_t>& b, size_t at, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (b[at + i] != 0xFF)
            return false;
    return true;
}

// A program with something in every field.
void Fill(CX8830ProgramData& p)
{
    // The pattern wraps at 256: byte 36 is 253 and byte 37 is 4. As 7 is odd, no value repeats
    // within 256 bytes, so a record copied from a shifted offset does not compare equal.
    for (int i = 0; i < 352; ++i)
        p.GetDataPtr()[i] = static_cast<uint8_t>(i * 7 + 1);
    std::memcpy(p.GetDataPtr(), "LEAD SAW", 8);
    p.SetProgrammerName("Ada");
    p.SetComment("Warm pad with a slow attack");
    p.SetPriority(5);
    p.SetCategory(9);
    p.SetFileFormatVersion(1);
    p.SetParameterVersion(3);
    p.SetParameterMinorVersion(0);
    // The digest covers the 352 record bytes, so it must be taken after the last write to the
    // record. The texts, priority, category and versions do not enter it.
    p.CalcMd5();
}

// Expects code from loading bytes, and the program left as it was.
void ExpectLoadFails(const std::vector<uint8_t>& bytes, int32_t code, const char* what)
{
    CX8830ProgramData p;
    Fill(p);
    // Comparing whole saved chunks covers the record, texts, digest, versions, priority and
    // category in one step.
    const std::vector<uint8_t> before = SavedChunk(p);
    CHfcMemoryInputStream in(bytes.data(), bytes.size());
    try {
        p.LoadChunk(in);
        // Reached only if the load returns normally. An exception of another type is not caught
        // here and fails the test by itself.
        ADD_FAILURE() << what << ": no exception";
    } catch (const CVxFileException& e) {
        EXPECT_EQ(code, e.GetErrorCode()) << what;
    }
    EXPECT_EQ(before, SavedChunk(p)) << what << ": changed by a failed load";
}

}  // namespace

TEST(DataClassProgramTest, ChunkLayout)
{
    CX8830ProgramData p;
    Fill(p);
    // Three different numbers, so that version fields written in the wrong order are noticed.
    p.SetFileFormatVersion(2);
    p.SetParameterVersion(4);
    p.SetParameterMinorVersion(1);
    const unsigned char md5[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    p.SetMd5(md5);  // written as held, not recomputed
    const std::vector<uint8_t> b = SavedChunk(p);
    // 528 is the 32-byte header plus 496 bytes of data. The data are 352 of record, 16 of filler,
    // 16 of digest, 24 of name, 64 of comment, 1 of priority, 1 of category and 22 of filler.
    ASSERT_EQ(528u, b.size());
    EXPECT_EQ(528, p.GetChunkSize());
    EXPECT_EQ(0, std::memcmp(b.data(), "48200PgD", 8));
    EXPECT_EQ(32, Get16(b, 8));
    EXPECT_EQ(496, Get32(b, 10));
    EXPECT_EQ(2, Get16(b, 14));
    EXPECT_EQ(4, Get16(b, 16));
    EXPECT_EQ(1, Get16(b, 18));
    EXPECT_EQ(1, Get32(b, 20));
    EXPECT_EQ(496, Get32(b, 24));
    EXPECT_TRUE(AllFF(b, 28, 4));
    EXPECT_EQ(0, std::memcmp(b.data() + 32, p.GetDataPtr(), 352));
    EXPECT_TRUE(AllFF(b, 384, 16));
    EXPECT_EQ(0, std::memcmp(b.data() + 400, md5, 16));
    // A name shorter than its field is padded with zeros up to byte 439, so no leftover memory
    // gets into the chunk.
    EXPECT_EQ(0, std::memcmp(b.data() + 416, "Ada\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 24));
    EXPECT_EQ(0, std::memcmp(b.data() + 440, "Warm pad with a slow attack", 27));
    // The comment is 27 characters long and starts at 440, so byte 467 is the first zero after it
    // and byte 503 the last of the 64-byte field.
    EXPECT_EQ(0, b[440 + 27]);
    EXPECT_EQ(0, b[503]);
    EXPECT_EQ(5, b[504]);
    EXPECT_EQ(9, b[505]);
    EXPECT_TRUE(AllFF(b, 506, 22));

    // A new program's texts are blanks.
    CX8830ProgramData fresh;
    // Blanks fill both fields to the last byte, with no terminator in the chunk. A text that has
    // been set is padded with zeros instead.
    const std::vector<uint8_t> f = SavedChunk(fresh);
    EXPECT_EQ(std::string(24, ' '), std::string(f.begin() + 416, f.begin() + 440));
    EXPECT_EQ(std::string(64, ' '), std::string(f.begin() + 440, f.begin() + 504));
}

TEST(DataClassProgramTest, ChunkRoundTripThroughBlocks)
{
    CX8830ProgramData a;
    Fill(a);
    // A negative priority tests the sign: it travels as a single byte, 0xFF, and must come back as
    // -1, not 255.
    a.SetPriority(-1);
    std::unique_ptr<CEfMemoryBlock> block(a.GetBlockData());
    ASSERT_NE(nullptr, block);
    EXPECT_STREQ("48200PgD", block->GetId());
    EXPECT_EQ(528, block->GetSize());

    CX8830ProgramData b;
    ASSERT_TRUE(b.SetBlockData(block.get()));
    EXPECT_EQ(0, std::memcmp(a.GetDataPtr(), b.GetDataPtr(), 352));
    EXPECT_STREQ("Ada", b.GetProgrammerName());
    EXPECT_STREQ("Warm pad with a slow attack", b.GetComment());
    EXPECT_EQ(-1, b.GetPriority());
    EXPECT_EQ(9, b.GetCategory());
    EXPECT_EQ(3, b.GetParameterVersion());
    EXPECT_EQ(0, std::memcmp(a.GetMd5(), b.GetMd5(), 16));
    // Byte 8 of the filled record is 57, not zero, so this comparison holds only if the returned
    // name ends after its 8 characters and does not run on into the record.
    EXPECT_STREQ("LEAD SAW", b.GetProgramNamePtr());
    EXPECT_EQ(SavedChunk(a), SavedChunk(b));

    // A block of another kind, null, and a damaged block change nothing.
    CX8830GlobalData global;
    std::unique_ptr<CEfMemoryBlock> globalBlock(global.GetBlockData());
    CX8830ProgramData c;
    Fill(c);
    const std::vector<uint8_t> before = SavedChunk(c);
    EXPECT_FALSE(c.SetBlockData(globalBlock.get()));
    EXPECT_FALSE(c.SetBlockData(nullptr));
    // The identifier is right and the sizes still claim 528 bytes, but only 300 are there.
    // SetBlockData reports this by returning false, where LoadChunk throws.
    CEfMemoryBlock truncated("48200PgD", block->GetData(), 300);
    EXPECT_FALSE(c.SetBlockData(&truncated));
    EXPECT_EQ(before, SavedChunk(c));
    // The kind check works in the other direction too: a global object refuses a program block.
    EXPECT_FALSE(global.SetBlockData(block.get()));
}

TEST(DataClassProgramTest, ChunkReadChecks)
{
    CX8830ProgramData source;
    Fill(source);
    const std::vector<uint8_t> good = SavedChunk(source);

    // headerSize and dataSize are what the chunk claims about itself, length is how many bytes the
    // stream really holds. The two are set independently so that they can contradict each other.
    struct Case {
        const char* what;
        int32_t headerSize, dataSize;
        size_t length;
        int32_t code;
    };
    const Case cases[] = {
        {"header 0, data 496 (a short header is never read as data)", 0, 496, 528, CVxFileException::kDataSize},
        {"header 0, data 100", 0, 100, 528, CVxFileException::kDataSize},
        {"header 31", 31, 496, 528, CVxFileException::kDataSize},
        {"negative header", -32, 496, 528, CVxFileException::kDataSize},
        {"header 32, data 100 (would read past the chunk)", 32, 100, 528, CVxFileException::kDataSize},
        {"negative data size", 32, -1, 528, CVxFileException::kDataSize},
        {"identifier cut", 32, 496, 7, CVxFileException::kReadData},
        {"sizes cut", 32, 496, 12, CVxFileException::kReadData},
        // A chunk that claims more than the block holds fails its size check
        // before anything of it is read, as in the file readers.
        {"record cut", 32, 496, 100, CVxFileException::kDataSize},
        {"digest cut", 32, 496, 410, CVxFileException::kDataSize},
        {"comment cut", 32, 496, 470, CVxFileException::kDataSize},
        {"header larger than the block", 2000, 496, 528, CVxFileException::kDataSize},
        {"data size beyond the block", 32, 0x7FFFFFFF, 528, CVxFileException::kDataSize},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        // The sizes are patched before the cut because they lie at bytes 8 to 13, which a vector
        // of length 7 or 12 no longer holds in full. With length 410 the chunk still claims 32 +
        // 496 = 528 bytes and is refused for its size.
        Put16(bytes, 8, c.headerSize);
        Put32(bytes, 10, c.dataSize);
        bytes.resize(c.length);
        ExpectLoadFails(bytes, c.code, c.what);
    }
    // Sizes and length stay valid here, so only the identifier check can refuse this chunk.
    std::vector<uint8_t> wrongId = good;
    std::memcpy(wrongId.data(), "48200GbD", 8);
    ExpectLoadFails(wrongId, CVxFileException::kInvalidId, "identifier of a global chunk");
}

TEST(DataClassProgramTest, ChunkReadFields)
{
    CX8830ProgramData source;
    Fill(source);
    std::vector<uint8_t> bytes = SavedChunk(source);
    bytes[504] = 0xFF;                          // priority -1
    bytes[505] = 0x90;                          // category of 128 or more reads 0
    std::memset(bytes.data() + 400, 0xAA, 16);  // a wrong digest is not compared
    std::memset(bytes.data() + 416, 'N', 24);   // no terminator in the file
    std::memset(bytes.data() + 440, 'C', 64);
    Put16(bytes, 14, 7);
    // A longer header and data part: the reader follows the sizes.
    std::vector<uint8_t> wide(bytes.begin(), bytes.begin() + 32);
    // The header grows by 8 bytes to 40 and the data by 4 to 500. The filler put in below must
    // match these numbers, or the record would be read from the wrong place.
    Put16(wide, 8, 40);
    Put32(wide, 10, 500);
    wide.insert(wide.end(), 8, 0xEE);
    wide.insert(wide.end(), bytes.begin() + 32, bytes.end());
    wide.insert(wide.end(), 4, 0xEE);
    wide.push_back(0x42);  // the next chunk's first byte

    CX8830ProgramData p;
    CHfcMemoryInputStream in(wide.data(), wide.size());
    ASSERT_TRUE(p.LoadChunk(in));
    // The chunk takes 40 + 500 = 540 of the 541 bytes. The reader must skip the 4 unknown bytes at
    // the end and stop exactly before the next chunk.
    EXPECT_EQ(wide.size() - 1, in.GetPosition());
    EXPECT_EQ(-1, p.GetPriority());
    EXPECT_EQ(0, p.GetCategory());
    // All 24 bytes of the field are used, so the terminator has to come from the program object
    // and not from the chunk.
    EXPECT_EQ(std::string(24, 'N'), p.GetProgrammerName());
    EXPECT_EQ(std::string(64, 'C'), p.GetComment());
    EXPECT_EQ(7, p.GetFileFormatVersion());
    unsigned char md5[16];
    // The expected digest is worked out from the loaded record alone. The 0xAA bytes in the chunk
    // neither stop the load nor end up in the object.
    HfcMd5Calc(p.GetDataPtr(), 352, md5, nullptr);
    EXPECT_EQ(0, std::memcmp(md5, p.GetMd5(), 16));  // recomputed
}

TEST(DataClassProgramTest, ExportImportAndWriteFailures)
{
    CX8830ProgramData a;
    Fill(a);
    CHfcMemoryOutputStream out(0, 16);
    EXPECT_TRUE(a.ExportChunk(out));
    // An export is the bare record with no header, texts or digest, which is why the size is 352
    // and not 528.
    ASSERT_EQ(352, out.GetDataSize());
    EXPECT_EQ(352, a.GetExportChunkSize());
    EXPECT_STREQ("----", a.GetExportChunkId());

    CX8830ProgramData b;
    // Set so that the import has something to clear: an exported record carries no texts, and the
    // old name must not stay attached to the new sound.
    b.SetProgrammerName("Someone");
    CHfcMemoryInputStream in(out.GetData(), 352);
    ASSERT_TRUE(b.ImportChunk(in));
    EXPECT_EQ(0, std::memcmp(a.GetDataPtr(), b.GetDataPtr(), 352));
    EXPECT_STREQ("", b.GetProgrammerName());
    EXPECT_STREQ("", b.GetComment());
    // The digest is not part of the 352 bytes, so the import must have calculated it from the
    // record it read.
    EXPECT_EQ(0, std::memcmp(a.GetMd5(), b.GetMd5(), 16));

    CX8830ProgramData c;
    // One byte short of a record. The import must throw, and the record must stay at its initial
    // zeros instead of holding the 351 bytes that were there.
    CHfcMemoryInputStream shortIn(out.GetData(), 351);
    try {
        c.ImportChunk(shortIn);
        ADD_FAILURE() << "short import accepted";
    } catch (const CVxFileException& e) {
        EXPECT_EQ(CVxFileException::kReadData, e.GetErrorCode());
    }
    const std::vector<uint8_t> zero(352, 0);
    EXPECT_EQ(0, std::memcmp(zero.data(), c.GetDataPtr(), 352));

    // Writes to a closed file fail with code 3.
    CHfcFile closed;
    // The file behind this stream was never opened, so the first write already fails.
    CHfcFileOutputStream fileOut(&closed);
    // Kind 0 saves a program, 1 exports it and 2 saves a global object. Each has to turn the
    // failed write into the same exception.
    for (int kind = 0; kind < 3; ++kind) {
        try {
            CX8830GlobalData g;
            if (kind == 0)
                a.SaveChunk(fileOut);
            else if (kind == 1)
                a.ExportChunk(fileOut);
            else
                g.SaveChunk(fileOut);
            // Reached only when the write did not throw. The kind in the message tells which of
            // the three paths it was.
            ADD_FAILURE() << "write to a closed file accepted, kind " << kind;
        } catch (const CVxFileException& e) {
            EXPECT_EQ(CVxFileException::kWriteData, e.GetErrorCode());
        }
    }
}

TEST(DataClassProgramTest, TextsCopyAtMostTheSource)
{
    CX8830ProgramData p;
    // Short sources: nothing is read past their end (the sanitizers watch).
    const char shortName[] = "Bo";
    p.SetProgrammerName(shortName);
    EXPECT_STREQ("Bo", p.GetProgrammerName());
    const char shortComment[] = "c";
    p.SetComment(shortComment);
    EXPECT_STREQ("c", p.GetComment());
    // 40 characters go into a 24-byte field: the first 24 are kept and the text read back is still
    // terminated. The comment below is cut from 100 to 64 in the same way.
    const std::string longName(40, 'x');
    p.SetProgrammerName(longName.c_str());
    EXPECT_EQ(std::string(24, 'x'), p.GetProgrammerName());
    const std::string longComment(100, 'y');
    p.SetComment(longComment.c_str());
    EXPECT_EQ(std::string(64, 'y'), p.GetComment());
    // Null is accepted and gives an empty text. That differs from Initialize, which fills the text
    // with blanks.
    p.SetProgrammerName(nullptr);
    EXPECT_STREQ("", p.GetProgrammerName());
    p.SetPriority(3);
    p.Initialize();  // texts back to blanks
    EXPECT_EQ(std::string(24, ' '), p.GetProgrammerName());
    EXPECT_EQ(std::string(64, ' '), p.GetComment());
    EXPECT_EQ(0, p.GetPriority());
}

TEST(DataClassProgramTest, AssignChecksTheKind)
{
    CX8830ProgramData a;
    Fill(a);
    // The modified flag is not part of a saved chunk, so the comparison of chunks cannot see it
    // and it gets a check of its own.
    a.SetModified(true);
    CX8830ProgramData b;
    EXPECT_TRUE(b.Assign(&a));
    EXPECT_EQ(SavedChunk(a), SavedChunk(b));
    EXPECT_TRUE(b.IsModified());
    CX8830ProgramData c;
    c = a;
    EXPECT_EQ(SavedChunk(a), SavedChunk(c));
    // Assigning an object to itself must succeed and not be treated as an error.
    EXPECT_TRUE(c.Assign(&c));  // itself

    CX8830GlobalData g;
    CX8830ProgramData d;
    const std::vector<uint8_t> before = SavedChunk(d);
    // Passed as the base type, so the kind has to be found out at run time. A global object is
    // refused, while the same cast on a program is accepted at the end of this test.
    EXPECT_FALSE(d.Assign(static_cast<CEfData*>(&g)));
    // A bare nullptr has no class type, so the cast states which parameter type is meant.
    EXPECT_FALSE(d.Assign(static_cast<CVxProgramData*>(nullptr)));
    CVxProgramData bare;  // a program object without a record
    EXPECT_FALSE(d.Assign(&bare));
    // Compared once after the three refusals: none of them may have changed a part of d before
    // returning false.
    EXPECT_EQ(before, SavedChunk(d));
    EXPECT_TRUE(d.Assign(static_cast<CEfData*>(&a)));
    EXPECT_EQ(SavedChunk(a), SavedChunk(d));
}

TEST(DataClassProgramTest, InitializeZeroesTheRecord)
{
    CX8830ProgramData p;
    Fill(p);
    p.Initialize();
    const std::vector<uint8_t> zero(352, 0);
    EXPECT_EQ(0, std::memcmp(zero.data(), p.GetDataPtr(), 352));
    unsigned char md5[16];
    // The digest after Initialize is that of 352 zero bytes, which is not itself zero. It must
    // match the new record and not be the one Fill calculated.
    HfcMd5Calc(zero.data(), 352, md5, nullptr);
    EXPECT_EQ(0, std::memcmp(md5, p.GetMd5(), 16));
    // ClearMd5 sets the digest bytes to zero without calculating anything, so digest and record no
    // longer agree until CalcMd5 runs again.
    p.ClearMd5();
    const unsigned char none[16] = {};
    EXPECT_EQ(0, std::memcmp(none, p.GetMd5(), 16));
}
