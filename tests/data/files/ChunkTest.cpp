// Byte layout of the native chunks, checked against bytes built by hand,
// and the size checks of the readers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcMemoryInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/hfc/HfcMd5.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/TestLibrary.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds the 32-byte header that starts a chunk, for comparison with written bytes. The fields
// land at fixed offsets: identifier 0 to 7, header size 8, data size 10, three versions at 14, 16
// and 18, count 20, item size 24, then 0xFF at 28 to 31. The data size leaves out the header
// itself, so a program chunk of 528 bytes states 496. The tests below patch these offsets
// directly.
Bytes Header(const char* id, int32_t dataSize, int32_t v1, int32_t v2, int32_t v3, int32_t count, int32_t itemSize)
{
    Bytes b;
    Append(b, id, 8);
    Append16(b, 32);
    Append32(b, dataSize);
    Append16(b, v1);
    Append16(b, v2);
    Append16(b, v3);
    Append32(b, count);
    Append32(b, itemSize);
    AppendFill(b, 0xFF, 4);
    return b;
}

// Runs a writer on a memory stream and returns a copy of the bytes. The copy is made while the
// stream still exists, so the result does not depend on the stream's buffer.
template <class F>
Bytes Written(F&& write)
{
    CHfcMemoryOutputStream out(1024, 1024);
    write(out);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(out.GetData());
    return Bytes(p, p + out.GetDataSize());
}

Bytes ProgramChunk(CProgram& p)
{
    return Written([&](CHfcOutputStream& out) { p.WriteProgramChunk(out); });
}

Bytes LibraryBytes(CBankList& library)
{
    return Written([&](CHfcOutputStream& out) { library.WriteLibrary(out); });
}

// Runs a reader on bytes; the thrown code, or -1 when it succeeded.
template <class F>
int32_t ReadCode(const Bytes& bytes, F&& read)
{
    // The limit passed to the reader is the full length of the bytes, so a test that shortens or
    // extends the vector moves the limit with it. Other exception types are not caught here and
    // fail the test. In the cases below, 2 is expected where the data ends too early, 5 for a
    // wrong identifier and 8 for sizes or counts that do not fit.
    CHfcMemoryInputStream in(bytes.data(), bytes.size());
    try {
        read(in, static_cast<uint64_t>(bytes.size()));
    } catch (const CVxFileException& e) {
        return e.GetErrorCode();
    }
    return -1;
}

class ChunkTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one, and is paired with the
    // call below after the last. State set up by it is therefore shared by the tests.
    static void SetUpTestSuite() { ParamFuncInitialize(); }
    static void TearDownTestSuite() { ParamFuncUninitialize(); }
};

}  // namespace

TEST_F(ChunkTest, ProgramChunkIsTheHandBuiltLayout)
{
    CProgram program;
    program.Clear();
    program.SetProgramName("TEST");
    program.SetProgrammerName("Ann");
    program.SetComment("Warm pad");
    program.SetPriority(3);
    program.SetCategory(5);

    // The expected record is the initial program with its first 8 bytes replaced by the name,
    // padded with spaces. The digest must be computed after this replacement, since it covers all
    // 352 bytes of the record, name included.
    Bytes record(s_aiInitProgramData, s_aiInitProgramData + 352);
    std::memcpy(record.data(), "TEST    ", 8);
    unsigned char digest[16];
    HfcMd5Calc(record.data(), 352, digest, nullptr);

    Bytes expected = Header("48200PgD", 496, 1, 3, 0, 1, 496);
    // The same header spelled out byte by byte, so that the Header helper is checked before other
    // tests rely on it. Numbers are little-endian: 0xF0 0x01 at offset 10 is 0x01F0, or 496.
    const uint8_t header[32] = {'4',  '8',  '2',  '0',  '0',  'P',  'g',  'D',  0x20, 0x00, 0xF0,
                                0x01, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00,
                                0x00, 0x00, 0xF0, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(Bytes(header, header + 32), expected);
    // The data part adds up to 496: record 352, fill 16, digest 16, programmer name 24, comment
    // 64, priority and category 2, fill 22. Within the chunk this puts the digest at 400, the
    // programmer name at 416, the comment at 440, the priority at 504 and the category at 505. The
    // texts are padded with zeros, the unused areas with 0xFF.
    Append(expected, record.data(), 352);
    AppendFill(expected, 0xFF, 16);
    Append(expected, digest, 16);
    Append(expected, "Ann", 3);
    AppendFill(expected, 0, 21);
    Append(expected, "Warm pad", 8);
    AppendFill(expected, 0, 56);
    expected.push_back(3);
    expected.push_back(5);
    AppendFill(expected, 0xFF, 22);
    ASSERT_EQ(expected.size(), 528u);

    const Bytes written = ProgramChunk(program);
    EXPECT_EQ(written, expected);
    // A program whose versions are old is still written as 1, 3, 0.
    program.SetParameterVersion(2);
    program.SetFileFormatVersion(0);
    EXPECT_EQ(ProgramChunk(program), expected);
}

TEST_F(ChunkTest, GlobalAndSettingsChunksAreTheHandBuiltLayout)
{
    CGlobal global;
    // The global data part is 164 bytes of data, 12 of fill and a 16-byte digest, 192 in all. The
    // digest covers the 164 data bytes and not the fill. Unlike a program chunk, a new global is
    // written with versions 0, 0, 0.
    Bytes expected = Header("48200GbD", 192, 0, 0, 0, 1, 192);
    Append(expected, CX8830GlobalData::sm_mInitGlobalData, 164);
    AppendFill(expected, 0xFF, 12);
    unsigned char digest[16];
    HfcMd5Calc(CX8830GlobalData::sm_mInitGlobalData, 164, digest, nullptr);
    Append(expected, digest, 16);
    EXPECT_EQ(Written([&](CHfcOutputStream& out) { global.WriteGlobalChunk(out); }), expected);
    // The data class's own chunk writer gives the same bytes.
    EXPECT_EQ(Written([&](CHfcOutputStream& out) { global.SaveChunk(out); }), expected);

    CBankList library;
    for (int32_t i = 0; i < 4; ++i)
        library.SetListInformation(i, 10 + i);
    // Four 32-bit values take 16 bytes and the fill 112, which gives the 128 of the header. The
    // values 10 to 13 differ, so a swapped order would show.
    Bytes settings = Header("48200LbP", 128, 1, 3, 0, 1, 128);
    for (int32_t i = 0; i < 4; ++i)
        Append32(settings, 10 + i);
    AppendFill(settings, 0xFF, 112);
    EXPECT_EQ(Written([&](CHfcOutputStream& out) { library.WriteLibrarySettings(out); }), settings);
}

TEST_F(ChunkTest, LibraryFileHasTheChunkLayoutAndSizes)
{
    CBankList library;
    NewLibrary(library);
    library.GetProgramList()->GetProgram(7)->SetProgramName("SEVEN");
    const Bytes file = LibraryBytes(library);
    // The total is the library header 32, the program set 32 + 200 * 528 = 105632, the global
    // chunk 32 + 192 = 224 and the settings 32 + 128 = 160. The set therefore starts at 32, the
    // global chunk at 105664 and the settings at 105888. These offsets recur in the tests below
    // and must change together if a chunk changes size.
    ASSERT_EQ(file.size(), 106048u);
    EXPECT_EQ(library.GetFileSize(), 106048);

    EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), Header("48200AlD", 106016, 1, 3, 0, 3, 0));
    EXPECT_EQ(Bytes(file.begin() + 32, file.begin() + 64), Header("48200PgS", 105600, 1, 3, 0, 200, 528));
    for (int32_t i = 0; i < 200; ++i) {
        // Program i follows the library header and the set header, 64 bytes together. Its chunk
        // inside the library must equal the one written alone, so the surroundings do not
        // influence a program's bytes.
        const size_t at = 64 + static_cast<size_t>(i) * 528;
        ASSERT_EQ(std::memcmp(&file[at], "48200PgD", 8), 0) << i;
        EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 528),
                  ProgramChunk(*library.GetProgramList()->GetProgram(i)))
            << i;
    }
    EXPECT_EQ(std::memcmp(&file[64 + 7 * 528 + 32], "SEVEN   ", 8), 0);
    EXPECT_EQ(Bytes(file.begin() + 105664, file.begin() + 105696), Header("48200GbD", 192, 0, 0, 0, 1, 192));
    EXPECT_EQ(std::memcmp(&file[105888], "48200LbP", 8), 0);
    // These are the settings of a new library: the first value is 0, the third 1 and the fourth
    // 127.
    EXPECT_EQ(Get32(file, 105888 + 32), 0);
    EXPECT_EQ(Get32(file, 105888 + 40), 1);
    EXPECT_EQ(Get32(file, 105888 + 44), 127);

    // Sizes of libraries that lack a bank; the count stays 3.
    CBankList programsOnly;
    programsOnly.AddBank(CBank::kTypeProgram);
    // Without a global bank the file loses its 224 bytes but keeps the settings: 32 + 105632 + 160
    // = 105824. With no bank at all, 32 + 160 = 192 remains. A reader cannot take the header's
    // count of 3 as the number of chunks present in such a file.
    EXPECT_EQ(LibraryBytes(programsOnly).size(), 32u + 105632u + 160u);
    CBankList empty;
    const Bytes bare = LibraryBytes(empty);
    EXPECT_EQ(bare.size(), 192u);
    EXPECT_EQ(Bytes(bare.begin(), bare.begin() + 32), Header("48200AlD", 160, 1, 3, 0, 3, 0));
}

TEST_F(ChunkTest, LibraryRoundTripGivesIdenticalBytesAndEqualData)
{
    CBankList library;
    NewLibrary(library);
    CProgramList* programs = library.GetProgramList();
    // Steps of 13 change 16 programs spread over the bank and leave the others at their initial
    // values, so edited and untouched records are both compared. The remainders keep the priority
    // within 0 to 5 and the category within 0 to 15.
    for (int32_t i = 0; i < 200; i += 13) {
        CProgram* p = programs->GetProgram(i);
        char name[9];
        std::snprintf(name, sizeof(name), "P%03d", i);
        p->SetProgramName(name);
        p->SetProgrammerName("Someone");
        p->SetComment("A comment");
        p->SetPriority(i % 6);
        p->SetCategory(i % 16);
        p->GetDataPtr()[40] = static_cast<uint8_t>(i);
    }
    library.GetGlobal()->GetDataPtr()[0] = 5;
    library.SetListInformation(0, 2);
    library.SetListInformation(3, 63);

    const Bytes first = LibraryBytes(library);
    CBankList loaded;
    ASSERT_EQ(ReadCode(first, [&](CHfcInputStream& in, uint64_t limit) { loaded.ReadLibrary(in, limit); }), -1);
    // Equal bytes alone would not reveal a field that neither the writer nor the reader handles,
    // so the in-memory blocks, the global data and the list values are compared as well.
    EXPECT_EQ(LibraryBytes(loaded), first);

    for (int32_t i = 0; i < 200; ++i) {
        CProgram::tagProgramBlock a, b;
        programs->GetProgram(i)->GetProgramBlock(&a);
        loaded.GetProgramList()->GetProgram(i)->GetProgramBlock(&b);
        ASSERT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << i;
        EXPECT_EQ(loaded.GetProgramList()->GetProgram(i)->GetParameterVersion(), 3);
    }
    EXPECT_EQ(std::memcmp(library.GetGlobal()->GetDataPtr(), loaded.GetGlobal()->GetDataPtr(), 164), 0);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(loaded.GetListInformation(i), library.GetListInformation(i));
}

TEST_F(ChunkTest, GlobalVersionsTravelThroughTheFile)
{
    CBankList library;
    NewLibrary(library);
    Bytes file = LibraryBytes(library);
    // The six bytes from offset 14 of the global header are its three 16-bit versions, all 0 in a
    // new library. The values put there next differ from each other, so versions stored in the
    // wrong order would be noticed. Programs behave differently: their chunk is written as 1, 3, 0
    // whatever versions they hold.
    EXPECT_EQ(Bytes(file.begin() + 105664 + 14, file.begin() + 105664 + 20), Bytes(6, 0));
    // A library read from a file writes back the versions it read.
    Put16(file, 105664 + 14, 1);
    Put16(file, 105664 + 16, 2);
    Put16(file, 105664 + 18, 4);
    CBankList loaded;
    ASSERT_EQ(ReadCode(file, [&](CHfcInputStream& in, uint64_t limit) { loaded.ReadLibrary(in, limit); }), -1);
    EXPECT_EQ(LibraryBytes(loaded), file);
}

TEST_F(ChunkTest, ProgramReaderSizeChecks)
{
    CProgram source;
    source.Clear();
    const Bytes valid = ProgramChunk(source);

    struct Case {
        const char* what;
        // The marker is -2 because -1 is itself one of the header sizes under test.
        int32_t headerSize;  // -2: leave as written
        int32_t dataSize;
        size_t length;  // bytes kept
        int32_t code;   // -1: read
    };
    // The sizes are judged before the data is read: a file cut to 300 bytes ends before 32 + 496 =
    // 528 and gives 8, whereas one that ends inside the identifier or the size fields gives 2.
    // With data size 0x7FFFFFFF, adding the 32 of the header leaves the range of a signed 32-bit
    // number, so a reader must not form that sum in 32 bits.
    const Case cases[] = {
        {"as written", -2, 496, 528, -1},
        {"header size 0, data size 496 (its fields would be read as the record)", 0, 496, 528, 8},
        {"header size 31", 31, 496, 528, 8},
        {"header size 0, data size 100", 0, 100, 528, 8},
        {"data smaller than what the reader reads", 32, 100, 528, 8},
        {"negative header size", -1, 496, 528, 8},
        {"negative data size", 32, -5, 528, 8},
        {"data size beyond the file", 32, 0x7FFFFFFF, 528, 8},
        {"file cut inside the record", -2, 496, 300, 8},
        {"file cut inside the identifier", -2, 496, 5, 2},
        {"file cut inside the sizes", -2, 496, 11, 2},
    };
    for (const Case& c : cases) {
        Bytes bytes = valid;
        // The fields are patched while the chunk still has its full length and the cut comes last.
        // In the shortest case 5 bytes remain, and offsets 8 and 10 would no longer exist.
        if (c.headerSize != -2)
            Put16(bytes, 8, c.headerSize);
        Put32(bytes, 10, c.dataSize);
        bytes.resize(c.length);
        CProgram target;
        target.Clear();
        target.SetProgramName("KEEP");
        CProgram::tagProgramBlock before, after;
        target.GetProgramBlock(&before);
        const int32_t code =
            ReadCode(bytes, [&](CHfcInputStream& in, uint64_t limit) { target.ReadProgramChunk(in, limit); });
        EXPECT_EQ(code, c.code) << c.what;
        // The block reader (clipboard and drag) takes and refuses the same chunks.
        CProgram viaBlock;
        // This reader is given no limit, yet it must return the same code, so it has to find the
        // end of the data from the stream.
        const int32_t blockCode = ReadCode(bytes, [&](CHfcInputStream& in, uint64_t) { viaBlock.LoadChunk(in); });
        EXPECT_EQ(blockCode, c.code) << c.what << " (block reader)";
        // A refused chunk must leave the target exactly as it was, the name KEEP included. The
        // reader may therefore not fill the program until the checks and reads that can throw are
        // behind it.
        if (c.code != -1) {
            target.GetProgramBlock(&after);
            EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0)
                << c.what << ": a failed read changed the program";
        }
    }

    Bytes wrongId = valid;
    // The identifier of a global chunk, with sizes that remain valid for a program, so nothing but
    // the identifier can cause the refusal.
    std::memcpy(wrongId.data(), "48200GbD", 8);
    CProgram target;
    EXPECT_EQ(ReadCode(wrongId, [&](CHfcInputStream& in, uint64_t limit) { target.ReadProgramChunk(in, limit); }), 5);
}

TEST_F(ChunkTest, ProgramReadDecodesPriorityCategoryAndFixedRouting)
{
    CProgram source;
    source.Clear();
    Bytes bytes = ProgramChunk(source);
    // Offsets count from the start of the chunk, so record byte 105 is at 32 + 105, and the same
    // field of timbre 2 lies 96 bytes further on. The stored digest is not updated after these
    // edits, and the read is still expected to succeed. The priority byte 0xFF is read as signed
    // and gives -1.
    bytes[504] = 0xFF;    // priority
    bytes[505] = 0x90;    // category
    bytes[32 + 105] = 0;  // patch 6 of timbre 1
    bytes[32 + 106] = 3;
    bytes[32 + 201] = 55;  // and of timbre 2
    bytes[32 + 202] = 0;
    // The name takes all 24 bytes from 416 to 439 and leaves no room for a closing zero. The
    // terminator expected by the string comparison must come from the program object, not from the
    // file.
    std::memcpy(&bytes[416], "abcdefghijklmnopqrstuvwx", 24);  // a name that fills its field
    CProgram p;
    p.Clear();
    ASSERT_EQ(ReadCode(bytes, [&](CHfcInputStream& in, uint64_t limit) { p.ReadProgramChunk(in, limit); }), -1);
    EXPECT_EQ(p.GetPriority(), -1);
    EXPECT_EQ(p.GetCategory(), 0);
    EXPECT_STREQ(p.GetProgrammerName(), "abcdefghijklmnopqrstuvwx");
    const uint8_t* r = p.GetDataPtr();
    // Whatever the file holds in these two bytes, the reader sets them to 12 and 7 in both
    // timbres.
    EXPECT_EQ(r[105], 12);
    EXPECT_EQ(r[106], 7);
    EXPECT_EQ(r[201], 12);
    EXPECT_EQ(r[202], 7);
    EXPECT_STREQ(p.GetProgramName(), "INITPROG");
    // The backup is what was read.
    p.SetProgramName("CHANGED");
    p.Restore();
    EXPECT_STREQ(p.GetProgramName(), "INITPROG");
}

TEST_F(ChunkTest, GlobalReaderChecksAndRecomputesTheDigest)
{
    CGlobal source;
    source.GetDataPtr()[3] = 1;
    Bytes bytes = Written([&](CHfcOutputStream& out) { source.WriteGlobalChunk(out); });
    AppendFill(bytes, 0, 0);
    for (int i = 0; i < 16; ++i)
        bytes[208 + i] = 0xAA;  // a wrong stored digest
    CGlobal global;
    ASSERT_EQ(ReadCode(bytes, [&](CHfcInputStream& in, uint64_t limit) { global.ReadGlobalChunk(in, limit); }), -1);
    EXPECT_EQ(global.GetDataPtr()[3], 1);
    unsigned char digest[16];
    HfcMd5Calc(global.GetDataPtr(), 164, digest, nullptr);
    EXPECT_EQ(std::memcmp(global.GetMd5(), digest, 16), 0);

    struct Case {
        const char* what;
        const char* id;
        int32_t headerSize;
        int32_t dataSize;
        int32_t code;
    };
    // The chunk is 224 bytes long, so a data size of 193 reaches one byte too far. Header size 0
    // with data size 192 would fit the file and is refused for the header size alone.
    const Case cases[] = {
        {"program identifier", "48200PgD", 32, 192, 5},
        {"header size 0, data size 100", "48200GbD", 0, 100, 8},
        {"header size 0, data size 192", "48200GbD", 0, 192, 8},
        {"data smaller than the record", "48200GbD", 32, 100, 8},
        {"beyond the file", "48200GbD", 32, 193, 8},
    };
    for (const Case& c : cases) {
        Bytes b = bytes;
        std::memcpy(b.data(), c.id, 8);
        Put16(b, 8, c.headerSize);
        Put32(b, 10, c.dataSize);
        CGlobal g;
        EXPECT_EQ(ReadCode(b, [&](CHfcInputStream& in, uint64_t limit) { g.ReadGlobalChunk(in, limit); }), c.code)
            << c.what;
        // After each refusal the new global must still hold its initial data, with nothing copied
        // from the rejected chunk.
        EXPECT_EQ(std::memcmp(g.GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, 164), 0) << c.what;
    }
}

TEST_F(ChunkTest, ProgramSetCountChecks)
{
    CBankList library;
    NewLibrary(library);
    for (int32_t i = 0; i < 200; ++i)
        library.GetProgramList()->GetProgram(i)->SetProgramName("FILE");
    const Bytes file = LibraryBytes(library);
    // Cuts the program set out of the library: its own 32-byte header and the 200 program chunks.
    const Bytes set(file.begin() + 32, file.begin() + 32 + 105632);

    auto readSet = [](const Bytes& bytes, CProgramList& list) {
        return ReadCode(bytes, [&](CHfcInputStream& in, uint64_t limit) { list.ReadProgramSetChunk(in, limit); });
    };
    {
        Bytes b = set;
        // Offset 20 is the count, and a list has 200 places, so 201 is the first count above them.
        Put32(b, 20, 201);
        CProgramList list;
        EXPECT_EQ(readSet(b, list), 8);
    }
    {
        Bytes b = set;
        // With a smaller count the data size still covers 200 programs. The first five are read,
        // the remaining chunks are passed over and the places from 5 on keep the initial program.
        Put32(b, 20, 5);
        CProgramList list;
        ASSERT_EQ(readSet(b, list), -1);
        for (int32_t i = 0; i < 200; ++i)
            EXPECT_STREQ(list.GetProgram(i)->GetProgramName(), i < 5 ? "FILE" : "INITPROG") << i;
    }
    {
        // More programs than the data size can hold.
        Bytes b = set;
        // The data size allows 3 * 528 = 1584 bytes, while a count of 4 needs 2112. The count
        // itself is well below 200, so the comparison with the data size has to catch it.
        Put32(b, 10, 528 * 3);
        b.resize(32 + 528 * 3);
        Put32(b, 20, 4);
        CProgramList list;
        EXPECT_EQ(readSet(b, list), 8);
    }
    {
        // A program chunk that claims to reach beyond its program set.
        Bytes b = set;
        Put32(b, 10, 528 * 2);
        b.resize(32 + 528 * 2);
        Put32(b, 20, 2);
        // The second program, at 32 + 528 = 560, now claims 1024 data bytes and would end at 560 +
        // 32 + 1024 = 1616, while the set ends at 1088. The 2000 bytes added below make the file
        // long enough for the claim, so the set's end, not the file's, must stop it.
        Put32(b, 32 + 528 + 10, 496 + 528);
        Bytes longer = b;
        AppendFill(longer, 0, 2000);  // bytes after the set that the program must not reach
        CProgramList list;
        EXPECT_EQ(readSet(longer, list), 8);
    }
}

TEST_F(ChunkTest, LibraryReaderPassesOverUnknownChunksAndChecksSizes)
{
    CBankList library;
    NewLibrary(library);
    library.GetProgramList()->GetProgram(0)->SetProgramName("FIRST");
    library.GetGlobal()->GetDataPtr()[3] = 2;
    library.SetListInformation(0, 1);
    const Bytes file = LibraryBytes(library);
    const size_t globalAt = 32 + 105632;

    // Puts a chunk of an unknown kind between the program set and the global chunk. Just the
    // identifier and the two sizes are real, 14 bytes; the rest is 0xEE and must not be
    // interpreted. The library header is adjusted to the longer file and to four chunks, so a
    // refusal can be traced to the unknown chunk's own sizes.
    auto withUnknown = [&](int32_t headerSize, int32_t dataSize, size_t length) {
        Bytes b(file.begin(), file.begin() + globalAt);
        Bytes unknown;
        Append(unknown, "XXXXXXXX", 8);
        Append16(unknown, headerSize);
        Append32(unknown, dataSize);
        unknown.resize(length, 0xEE);
        b.insert(b.end(), unknown.begin(), unknown.end());
        b.insert(b.end(), file.begin() + globalAt, file.end());
        Put32(b, 10, static_cast<int32_t>(b.size()) - 32);
        Put32(b, 20, 4);
        return b;
    };
    auto read = [](const Bytes& b, CBankList& target) {
        return ReadCode(b, [&](CHfcInputStream& in, uint64_t limit) { target.ReadLibrary(in, limit); });
    };

    {
        CBankList loaded;
        // Header 32 and data 8 match the 40 bytes inserted, so the reader lands exactly on the
        // global chunk. The checks below cover data before and after the gap.
        ASSERT_EQ(read(withUnknown(32, 8, 40), loaded), -1);
        EXPECT_STREQ(loaded.GetProgramList()->GetProgram(0)->GetProgramName(), "FIRST");
        EXPECT_EQ(loaded.GetGlobal()->GetDataPtr()[3], 2);
        EXPECT_EQ(loaded.GetListInformation(0), 1);
    }
    struct Case {
        const char* what;
        int32_t headerSize;
        int32_t dataSize;
        int32_t code;
    };
    // clang-format off
    const Case cases[] = {
        {"size 0 would not advance", 0, 0, 8},
        {"size inside its own size fields", 4, 4, 8},
        {"negative data size", 32, -100, 8},
        {"negative header size", -32, 100, 8},
        {"beyond the library", 32, 0x7FFFFF00, 8},
    };
    // clang-format on
    for (const Case& c : cases) {
        CBankList loaded;
        EXPECT_EQ(read(withUnknown(c.headerSize, c.dataSize, 40), loaded), c.code) << c.what;
    }

    // A count of 3 whose file (and header) ends after the program set.
    {
        Bytes b(file.begin(), file.begin() + globalAt);
        // Here the header agrees with the shortened file, so its size check passes and the read
        // fails with 2 at the missing second chunk. The next case leaves the header's larger size
        // in place and is refused with 8.
        Put32(b, 10, static_cast<int32_t>(b.size()) - 32);
        CBankList loaded;
        EXPECT_EQ(read(b, loaded), 2);
    }
    // A library header that claims more than the file holds.
    {
        Bytes b(file.begin(), file.begin() + globalAt);
        CBankList loaded;
        EXPECT_EQ(read(b, loaded), 8);
    }
    // A count no file of this size can hold.
    {
        Bytes b = file;
        // The three real chunks are intact, so reading on until the data ran out would give 2, as
        // in the cut file above. The expected 8 requires the count to be judged against the size.
        Put32(b, 20, 1000000);
        CBankList loaded;
        EXPECT_EQ(read(b, loaded), 8);
    }
    // A program set whose size reaches beyond the library header's end.
    {
        Bytes b = file;
        // The library now ends at 32 + 105532 = 105564, 100 bytes before the set does. The file
        // does contain those bytes, so the set has to be measured against the library's end.
        Put32(b, 10, 105632 - 100);
        CBankList loaded;
        EXPECT_EQ(read(b, loaded), 8);
    }
    // Library settings with a short header.
    {
        Bytes b = file;
        Put16(b, 105888 + 8, 16);
        CBankList loaded;
        EXPECT_EQ(read(b, loaded), 8);
    }
}

TEST_F(ChunkTest, EveryFailedWriteThrowsTheWriteCode)
{
    // An output stream that refuses every byte from a given offset on.
    class CFailingStream : public CHfcOutputStream {
    public:
        // Writes are accepted or refused whole: one that would pass the given offset stores
        // nothing and leaves the position where it was. The length reported equals the position,
        // so after a move backwards it is less than what has been written.
        explicit CFailingStream(uint64_t failAt) : m_iFailAt(failAt) {}
        uint64_t GetTotalLength() override { return m_iPos; }
        uint64_t GetPosition() override { return m_iPos; }
        bool SetPosition(uint64_t p) override
        {
            m_iPos = p;
            return true;
        }
        bool Write(const void*, int32_t count) override
        {
            if (m_iPos + static_cast<uint64_t>(count) > m_iFailAt)
                return false;
            m_iPos += static_cast<uint64_t>(count);
            return true;
        }

    private:
        uint64_t m_iFailAt;
        uint64_t m_iPos = 0;
    };

    CBankList library;
    NewLibrary(library);
    // Offsets inside the header fill, the fill after a record, the fill at
    // the end of a program, the digest, the global fill and the settings' padding.
    const uint64_t offsets[] = {0, 29, 32 + 32 + 390, 32 + 32 + 520, 32 + 32 + 405, 105664 + 200, 105888 + 100, 106047};
    // The offsets aim at parts that are easy to leave unchecked. In the first program's chunk at
    // 64, for example, 390 lies in the fill at 384 to 399, 405 in the digest at 400 to 415 and 520
    // in the closing fill. Offset 106047 lets all but the last byte of the file pass. A code still
    // at -1 afterwards would mean that a failed write went unnoticed.
    for (uint64_t at : offsets) {
        CFailingStream out(at);
        int32_t code = -1;
        try {
            library.WriteLibrary(out);
        } catch (const CVxFileException& e) {
            code = e.GetErrorCode();
        }
        EXPECT_EQ(code, 3) << "failing from byte " << at;
    }
}
