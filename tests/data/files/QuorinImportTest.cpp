// Import of Quorin and Quorin+ libraries from hand-built files: what the
// programs and the global data become, and files whose sizes, counts or
// identifiers are wrong, which leave the library as it was.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/files/X8830FileImporter.h"
#include "data/files/X8831FileImporter.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/model/InitialData.h"
#include "data/params/CVxData.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcFile.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/ImportFileTest.h"
#include "tests/support/LibrarySnapshot.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends one 32-byte chunk header: the identifier at 0, the header size at 8, the data size at
// 10, three 16-bit numbers at 14, 16 and 18, the count at 20, the item size at 24 and four filler
// bytes at 28. The tests overwrite the sizes at offsets 8 and 10 directly, so this order must not
// move. The sizes are written as given and never compared with what follows, which is how a chunk
// that misstates itself is built.
void Header(Bytes& b, const char* id, int32_t headerSize, int64_t dataSize, int64_t count, int32_t itemSize)
{
    AppendText(b, id, 8);
    Append16(b, headerSize);
    Append32(b, dataSize);
    Append16(b, 1);
    // The 1 before this, this 3 and the 0 after it come back from an imported program as its file
    // format version, parameter version and parameter minor version.
    Append16(b, 3);
    Append16(b, 0);
    Append32(b, count);
    Append32(b, itemSize);
    b.insert(b.end(), 4, 0xFF);
}

// The bytes of a Quorin library, chunk by chunk.
struct QuorinFile {
    // The three identifiers are fields so that a test can turn the same builder into a Quorin+
    // file. The identifier of a single program is fixed in Program(), so Quorin+ sets built here
    // also hold "8830PrgD" programs, and the Quorin+ import is expected to take them.
    std::string sLibrary = "8830AllD";
    std::string sProgramSet = "8830PrgS";
    std::string sGlobal = "8830GlbD";

    // A value that depends on both the program and the offset, modulo 256, so a record that lands
    // in the wrong program or is shifted shows up. Program 1, byte 9 gives 27 + 11 + 1 = 39.
    static uint8_t RecordByte(int32_t program, int32_t n) { return static_cast<uint8_t>(n * 3 + program * 11 + 1); }

    // Builds one program chunk: a 352-byte record, 16 filler bytes, a 16-byte digest, 24 bytes of
    // programmer name, 64 of comment, then priority and category, 474 bytes in all. The default
    // data size of 496 adds 22 filler bytes, and with the header the chunk takes 528. A data size
    // below 474 would change only the header, not shorten the data.
    Bytes Program(int32_t index, int32_t dataSize = 496) const
    {
        Bytes b;
        Header(b, "8830PrgD", 32, dataSize, 1, dataSize);
        char name[16];
        // The modulo keeps the number to three digits, so the name fills exactly the eight bytes
        // copied below: "Q007" and four spaces for program 7.
        std::snprintf(name, sizeof name, "Q%03d    ", index % 1000);
        for (int32_t n = 0; n < 352; ++n)
            b.push_back(n < 8 ? static_cast<uint8_t>(name[n]) : RecordByte(index, n));
        b.insert(b.end(), 16, 0xFF);
        b.insert(b.end(), 16, 0xEE);  // a digest nothing checks
        char text[65];
        // Longer than its 24-byte field on purpose: for program 1 the text is cut right after
        // "long", which leaves no room for a terminating zero.
        std::snprintf(text, sizeof text, "Programmer %d with a long name", index);
        AppendText(b, text, 24);
        std::snprintf(text, sizeof text, "Comment of program %d", index);
        AppendText(b, text, 64);
        // Program 1 alone gets 0xFF, which must be read as the signed value -1.
        b.push_back(index == 1 ? 0xFF : 3);     // priority
        // Program 2 alone gets a category of 0x90, which the import is expected to turn into 0.
        b.push_back(index == 2 ? 0x90 : 0x05);  // category
        if (dataSize > 474)
            b.insert(b.end(), static_cast<size_t>(dataSize - 474), 0xFF);
        return b;
    }
    // Joins count programs behind a set header whose data size and count agree with them. The
    // default 128 programs give 128 * 528 = 67584 data bytes; another count gives a set that is
    // consistent in itself but of the wrong length.
    Bytes ProgramSet(int32_t count = 128) const
    {
        Bytes programs;
        for (int32_t i = 0; i < count; ++i) {
            const Bytes p = Program(i);
            programs.insert(programs.end(), p.begin(), p.end());
        }
        Bytes b;
        // The item size of 528 is a whole program chunk, its header included, not just the 496
        // data bytes.
        Header(b, sProgramSet.c_str(), 32, static_cast<int64_t>(programs.size()), count, 528);
        return Cat({b, programs});
    }
    // Builds the global data chunk: 164 patterned bytes and filler up to dataSize. dataSize must
    // be at least 164, since the difference is cast to an unsigned size; a test that wants a
    // smaller value changes the header afterwards.
    Bytes Global(int32_t dataSize = 202) const
    {
        Bytes b;
        Header(b, sGlobal.c_str(), 32, dataSize, 1, dataSize);
        for (int32_t n = 0; n < 164; ++n)
            b.push_back(static_cast<uint8_t>(0xC0 ^ n));
        b.insert(b.end(), static_cast<size_t>(dataSize - 164), 0xFF);
        return b;
    }
    // Puts the chunks behind a library header in the order given. A negative count stands for the
    // real number of chunks; any other value is written as it is, so a file can claim more chunks
    // than it holds.
    Bytes Library(std::initializer_list<Bytes> chunks, int64_t count = -1) const
    {
        Bytes body = Cat(chunks);
        Bytes b;
        Header(b, sLibrary.c_str(), 32, static_cast<int64_t>(body.size()),
               count < 0 ? static_cast<int64_t>(chunks.size()) : count, 0);
        return Cat({b, body});
    }
    Bytes Whole() const { return Library({ProgramSet(), Global()}); }
};

class QuorinImportTest : public ImportFileTest {
protected:
    // Runs the importer of the kind (0 Quorin, 1 Quorin+, 2 and 3 the same
    // through the library) on bytes; the
    // result text, or "code N" for a thrown file error.
    std::string Import(const Bytes& bytes, CBankList& library, int32_t kind = 0)
    {
        Write(bytes);
        CHfcFile file;
        // This text matches no expected result, so a file that can't be opened fails the test
        // instead of passing for a refused import.
        if (!file.Open(m_sPath.c_str(), CHfcFile::kModeRead))
            return "not opened";
        std::string result;
        try {
            if (kind == 0)
                result = X8830FileImporter(&library, &file).import().toStdString();
            else if (kind == 1)
                result = X8831FileImporter(&library, &file).import().toStdString();
            else if (kind == 2)
                result = library.ImportX8830Library(&file).toStdString();
            else
                result = library.ImportX8831Library(&file).toStdString();
        } catch (const CVxFileException& e) {
            // Keeps thrown errors apart from returned ones, so the tests can tell which of the two
            // ways a bad file was reported.
            result = "code " + std::to_string(e.GetErrorCode());
        }
        // Reached after a caught exception too, so the file is closed on both paths.
        file.Close();
        return result;
    }
};

}  // namespace

TEST_F(QuorinImportTest, ProgramsAndGlobalDataWithTheirPatches)
{
    CBankList library;
    NewLibrary(library);
    // Program 150 lies beyond the 128 programs of the file. Its name, like the modified flag, file
    // name and list information set next, must be gone after the import, which shows that the
    // library is replaced and not merged.
    library.GetProgramList()->GetProgram(150)->SetProgramName("MINE");
    library.SetModified(true);
    library.SetFileName("Old");
    library.SetListInformation(0, 2);
    ASSERT_EQ(Import(QuorinFile().Whole(), library), "");

    EXPECT_FALSE(library.GetModified());
    EXPECT_EQ(library.GetRawFileName(), juce::String());
    EXPECT_EQ(library.GetBankCount(), 2);
    EXPECT_EQ(library.GetListInformation(0), 0);

    for (int32_t i = 0; i < 128; ++i) {
        CProgram* program = library.GetProgramList()->GetProgram(i);
        const uint8_t* r = program->GetDataPtr();
        char name[16];
        std::snprintf(name, sizeof name, "Q%03d", i % 1000);
        EXPECT_STREQ(program->GetProgramName(), name) << i;
        // Each program has two blocks of 96 bytes from offset 16 and two of 24 bytes from offset
        // 286. The patched bytes are therefore 105 to 107 and 201 to 203, then 288, 289, 312 and
        // 313.
        for (int32_t t = 0; t < 2; ++t) {
            EXPECT_EQ(r[16 + 96 * t + 89], 12) << i;
            EXPECT_EQ(r[16 + 96 * t + 90], 7) << i;
            EXPECT_EQ(r[16 + 96 * t + 91], 127) << i;
            EXPECT_EQ(r[286 + 24 * t + 2], 31) << i;
            EXPECT_EQ(r[286 + 24 * t + 3], 0) << i;
        }
        // The upper four bits of byte 15 are merged into byte 8. For program 0 the file holds 25
        // and 46, and 25 | (46 >> 4) = 25 | 2 = 27. Byte 15 itself stays as it was, which the loop
        // over unpatched bytes checks.
        EXPECT_EQ(r[8], QuorinFile::RecordByte(i, 8) | (QuorinFile::RecordByte(i, 15) >> 4)) << i;
        // These six values replace the end of the record, bytes 346 to 351, whatever the file
        // holds there.
        const uint8_t ribbon[6] = {1, 160, 1, 67, 67, 0};
        EXPECT_EQ(std::memcmp(r + 346, ribbon, 6), 0) << i;
        // Bytes without a patch are the file's.
        for (int32_t n : {9, 15, 16, 104, 108, 200, 208, 285, 287, 290, 333, 345})
            EXPECT_EQ(r[n], QuorinFile::RecordByte(i, n)) << i << " byte " << n;
        EXPECT_EQ(program->GetParameterVersion(), 3);
        EXPECT_EQ(program->GetFileFormatVersion(), 1);
        EXPECT_EQ(program->GetParameterMinorVersion(), 0);
        // What Restore returns to is the imported program.
        CProgram::tagProgramBlock block;
        program->GetProgramBlock(&block);
        EXPECT_EQ(std::memcmp(&block, &program->GetBackup(), sizeof block), 0) << i;
    }
    CProgram* one = library.GetProgramList()->GetProgram(1);
    EXPECT_STREQ(one->GetProgrammerName(), "Programmer 1 with a long");
    EXPECT_STREQ(one->GetComment(), "Comment of program 1");
    EXPECT_EQ(one->GetPriority(), -1);
    EXPECT_EQ(one->GetCategory(), 5);
    EXPECT_EQ(library.GetProgramList()->GetProgram(2)->GetCategory(), 0);
    EXPECT_EQ(library.GetProgramList()->GetProgram(2)->GetPriority(), 3);

    // The file brings 128 programs, so the rest of the list holds initial data, including program
    // 150 that was renamed above.
    for (int32_t i = 128; i < 200; ++i)
        EXPECT_TRUE(library.GetProgramList()->GetProgram(i)->IsInitData()) << i;

    CGlobal* global = library.GetGlobal();
    for (int32_t n = 0; n < 164; ++n)
        EXPECT_EQ(global->GetDataPtr()[n], 0xC0 ^ n) << n;
    // The global chunk carries no digest of its own here, only filler after the 164 bytes, so the
    // stored one must have been computed from the imported data.
    unsigned char digest[16];
    VxCalcMd5(digest, global->GetDataPtr(), 164);
    EXPECT_EQ(std::memcmp(digest, global->GetMd5(), 16), 0);
}

TEST_F(QuorinImportTest, ChunkOrderAndUnknownChunks)
{
    // Chunks are found by identifier and not by position: the global data may come first, and
    // unknown chunks may stand before and between the known ones.
    const QuorinFile q;
    Bytes unknown;
    Header(unknown, "SomethnG", 32, 8, 1, 8);
    unknown.insert(unknown.end(), 8, 0x77);

    for (const Bytes& file :
         {q.Library({q.Global(), q.ProgramSet()}), q.Library({unknown, q.ProgramSet(), unknown, q.Global()})}) {
        CBankList library;
        NewLibrary(library);
        ASSERT_EQ(Import(file, library), "");
        EXPECT_STREQ(library.GetProgramList()->GetProgram(127)->GetProgramName(), "Q127");
        EXPECT_EQ(library.GetGlobal()->GetDataPtr()[5], 0xC0 ^ 5);
    }

    // A library of only a global chunk keeps initial programs.
    CBankList library;
    NewLibrary(library);
    ASSERT_EQ(Import(q.Library({q.Global()}), library), "");
    EXPECT_TRUE(library.GetProgramList()->GetProgram(0)->IsInitData());
    EXPECT_EQ(library.GetGlobal()->GetDataPtr()[5], 0xC0 ^ 5);
}

TEST_F(QuorinImportTest, QuorinPlusUsesItsOwnIdentifiers)
{
    QuorinFile plus;
    plus.sLibrary = "8831AllD";
    plus.sProgramSet = "8831PrgS";
    plus.sGlobal = "8831GlbD";

    CBankList library;
    NewLibrary(library);
    ASSERT_EQ(Import(plus.Whole(), library, 1), "");
    EXPECT_STREQ(library.GetProgramList()->GetProgram(7)->GetProgramName(), "Q007");

    CBankList other;
    NewLibrary(other);
    // The same snapshot serves both refused imports below, so neither may leave a trace for the
    // other to hide.
    const Bytes before = Everything(other);
    EXPECT_EQ(Import(plus.Whole(), other, 0), "FileErrorInvalidId");
    EXPECT_EQ(Everything(other), before);
    EXPECT_EQ(Import(QuorinFile().Whole(), other, 1), "FileErrorInvalidId");
    EXPECT_EQ(Everything(other), before);

    // The library's own entry points run the same importers.
    CBankList viaLibrary;
    NewLibrary(viaLibrary);
    ASSERT_EQ(Import(plus.Whole(), viaLibrary, 3), "");
    EXPECT_STREQ(viaLibrary.GetProgramList()->GetProgram(7)->GetProgramName(), "Q007");
    EXPECT_EQ(Import(plus.Whole(), viaLibrary, 2), "FileErrorInvalidId");
    // Imports over a library that already holds an imported one, after a refused attempt in
    // between.
    ASSERT_EQ(Import(QuorinFile().Whole(), viaLibrary, 2), "");

    // Quorin chunks inside a Quorin+ library are unknown chunks.
    QuorinFile mixed = plus;
    const Bytes quorinSet = QuorinFile().ProgramSet();
    CBankList third;
    NewLibrary(third);
    // The import succeeds although no program set was recognised: the Quorin set is stepped over
    // and the programs stay initial data.
    ASSERT_EQ(Import(mixed.Library({quorinSet, plus.Global()}), third, 1), "");
    EXPECT_TRUE(third.GetProgramList()->GetProgram(0)->IsInitData());
}

TEST_F(QuorinImportTest, BadFilesLeaveTheLibraryAsItWas)
{
    const QuorinFile q;
    // Changes only the two size fields of the first header in the bytes and leaves the length
    // alone, so the header contradicts the data. The chunk is taken by value, so the caller's copy
    // is untouched.
    auto withSizes = [](Bytes chunk, int32_t headerSize, int64_t dataSize) {
        Put16(chunk, 8, headerSize);
        Put32(chunk, 10, dataSize);
        return chunk;
    };
    // Builds a set of 128 programs with the one at the given index replaced. The set's own header
    // stays consistent, so only the replaced program can be the reason for a refusal.
    auto setWithProgram = [&q](const Bytes& program, int32_t at) {
        Bytes programs;
        for (int32_t i = 0; i < 128; ++i) {
            const Bytes p = i == at ? program : q.Program(i);
            programs.insert(programs.end(), p.begin(), p.end());
        }
        Bytes b;
        Header(b, "8830PrgS", 32, static_cast<int64_t>(programs.size()), 128, 528);
        return Cat({b, programs});
    };
    Bytes zeroChunk;
    // Header size and data size are both 0, so stepping over this chunk by its sizes would stay at
    // the same place.
    Header(zeroChunk, "Nothing!", 0, 0, 0, 0);
    Bytes whole = q.Whole();
    // Ends 100 bytes into program 10, after ten complete ones: 32 + 32 + 5280 + 100 = 5444 bytes.
    // The headers still announce the full sizes.
    const Bytes truncated(whole.begin(), whole.begin() + 32 + 32 + 528 * 10 + 100);
    const Bytes headerOnly(whole.begin(), whole.begin() + 32);

    // Several cases miss a limit narrowly. The last program with 497 data bytes takes 529 bytes
    // and passes the end of its set by one; a set size of 528 * 127 is one program short.
    struct Case {
        const char* what;
        Bytes file;
        // An import reports either by returned text or by a thrown error, seen as "code 2". A file
        // of five bytes or none throws, and so does a count of 3 with two chunks present, while
        // the huge count is refused with a returned error.
        const char* result;
    };
    // clang-format off
    const Case cases[] = {
        {"another identifier", Cat({Bytes{'4', '8', '2', '0', '0', 'A', 'l', 'D'}, Bytes(whole.begin() + 8, whole.end())}),
         "FileErrorInvalidId"},
        {"64 programs", q.Library({q.ProgramSet(64), q.Global()}), "FileErrorDataSize"},
        {"program set beyond the file", q.Library({withSizes(q.ProgramSet(), 32, 200000)}), "FileErrorDataSize"},
        {"program set smaller than its programs", q.Library({withSizes(q.ProgramSet(), 32, 528 * 127)}),
         "FileErrorDataSize"},
        {"program too small for its data", q.Library({setWithProgram(withSizes(q.Program(5), 32, 100), 5)}),
         "FileErrorDataSize"},
        {"program with a negative header size", q.Library({setWithProgram(withSizes(q.Program(5), -32, 496), 5)}),
         "FileErrorDataSize"},
        {"program with a negative data size", q.Library({setWithProgram(withSizes(q.Program(5), 32, -1), 5)}),
         "FileErrorDataSize"},
        {"program reaching beyond its set", q.Library({setWithProgram(withSizes(q.Program(127), 32, 497), 127)}),
         "FileErrorDataSize"},
        {"unknown chunk that would not advance", q.Library({q.ProgramSet(), zeroChunk, q.Global()}),
         "FileErrorDataSize"},
        {"unknown chunk beyond the file", q.Library({q.ProgramSet(), withSizes(zeroChunk, 32, 1 << 30)}),
         "FileErrorDataSize"},
        {"global data too small", q.Library({q.ProgramSet(), withSizes(q.Global(), 32, 100)}), "FileErrorDataSize"},
        {"library header too small for its fields", withSizes(q.Whole(), 20, 0), "FileErrorDataSize"},
        {"library header beyond the file", withSizes(headerOnly, 200, 0), "FileErrorDataSize"},
        {"count beyond what the file can hold", q.Library({q.ProgramSet(), q.Global()}, 0x7FFFFFFF),
         "FileErrorDataSize"},
        {"count of a chunk that is missing", q.Library({q.ProgramSet(), q.Global()}, 3), "code 2"},
        {"file ends inside the program set", truncated, "FileErrorDataSize"},
        {"file ends after the library header", Cat({headerOnly}), "FileErrorDataSize"},
        {"file of five bytes", Bytes{'8', '8', '3', '0', 'A'}, "code 2"},
        {"empty file", Bytes{}, "code 2"},
    };
    // clang-format on
    for (const Case& c : cases) {
        CBankList library;
        NewLibrary(library);
        // Each value set here differs from what a successful import leaves behind, so a library
        // that was reset before the file was found to be bad would be noticed.
        library.GetProgramList()->GetProgram(3)->SetProgramName("KEEP");
        library.GetGlobal()->GetDataPtr()[0] = 99;
        library.SetListInformation(2, 5);
        library.SetModified(true);
        library.SetFileName("Mine");
        const Bytes before = Everything(library);
        EXPECT_EQ(Import(c.file, library), c.result) << c.what;
        EXPECT_EQ(Everything(library), before) << c.what;
        // The modified flag and the file name are compared on their own, beside the snapshot.
        EXPECT_TRUE(library.GetModified()) << c.what;
        EXPECT_EQ(library.GetRawFileName(), juce::String("Mine")) << c.what;
    }
}

TEST_F(QuorinImportTest, StepsOutsideAnImportHaveNothingToRead)
{
    CBankList library;
    // Without a file, each import step called directly must return an internal error instead of
    // reading.
    X8830FileImporter importer(&library, nullptr);
    EXPECT_EQ(importer.importBankList().toStdString(), "FileErrorInternalError");
    EXPECT_EQ(importer.importProgramSet().toStdString(), "FileErrorInternalError");
    EXPECT_EQ(importer.importGlobalData().toStdString(), "FileErrorInternalError");
    EXPECT_EQ(importer.importProgramData(0).toStdString(), "FileErrorInternalError");
    // This step needs no file: it gives the library its two banks, a program list and global data.
    importer.initializeBankList();
    EXPECT_EQ(library.GetBankCount(), 2);
    EXPECT_NE(library.GetProgramList(), nullptr);
    EXPECT_NE(library.GetGlobal(), nullptr);

    // A missing library and file are reported by returned text, whereas the file object below that
    // was never opened makes import() throw.
    EXPECT_EQ(X8830FileImporter(nullptr, nullptr).import().toStdString(), "FileErrorInternalError");
    CHfcFile closed;
    try {
        X8830FileImporter(&library, &closed).import();
        // Without this line the test would pass if import() returned normally, as the check in the
        // handler would not run.
        ADD_FAILURE() << "a closed file was read";
    } catch (const CVxFileException& e) {
        EXPECT_EQ(e.GetErrorCode(), CVxFileException::kFileOpen);
    }
}

TEST_F(QuorinImportTest, HeadersShorterThan32BytesAreRefused)
{
    // A chunk that is read with its data starting inside its header would
    // have its identifier and sizes taken as the record: refused whatever
    // the data size, in both importers. Each bad chunk is the last one read,
    // where nothing after it could fail instead.
    auto withHeaderSize = [](Bytes chunk, int32_t headerSize) {
        Put16(chunk, 8, headerSize);
        return chunk;
    };
    // Both importers get the same cases, with only the identifiers of the library, set and global
    // chunks exchanged.
    for (int32_t kind = 0; kind < 2; ++kind) {
        QuorinFile q;
        if (kind == 1) {
            q.sLibrary = "8831AllD";
            q.sProgramSet = "8831PrgS";
            q.sGlobal = "8831GlbD";
        }
        // Puts 127 good programs before the given one, so the bad header belongs to program 127.
        // With the global chunk placed first in the file, that program is also the very end of it.
        auto setWithLast = [&q](const Bytes& last) {
            Bytes programs;
            for (int32_t i = 0; i < 127; ++i) {
                const Bytes p = q.Program(i);
                programs.insert(programs.end(), p.begin(), p.end());
            }
            programs.insert(programs.end(), last.begin(), last.end());
            Bytes b;
            Header(b, q.sProgramSet.c_str(), 32, static_cast<int64_t>(programs.size()), 128, 528);
            return Cat({b, programs});
        };
        Bytes library28 = q.Whole();
        // Lowers the header size from 32 to 28 through its low byte. The named fields end at byte
        // 28 and would still fit, yet the header is refused.
        library28[8] = 28;

        struct Case {
            const char* what;
            Bytes file;
        };
        const Case cases[] = {
            {"program, header 0, data 496", q.Library({q.Global(), setWithLast(withHeaderSize(q.Program(127), 0))})},
            {"program, header 16, data 496", q.Library({q.Global(), setWithLast(withHeaderSize(q.Program(127), 16))})},
            {"program, header 31, data 496", q.Library({q.Global(), setWithLast(withHeaderSize(q.Program(127), 31))})},
            {"global data, header 0, data 202", q.Library({q.ProgramSet(), withHeaderSize(q.Global(), 0)})},
            {"global data, header 20, data 202", q.Library({q.ProgramSet(), withHeaderSize(q.Global(), 20)})},
            {"program set, header 0", q.Library({q.Global(), withHeaderSize(q.ProgramSet(), 0)})},
            {"library, header 28", library28},
        };
        for (const Case& c : cases) {
            CBankList library;
            NewLibrary(library);
            // Program 127 is the one with the bad header in the program cases, so its old name
            // shows whether any of the new record was taken over.
            library.GetProgramList()->GetProgram(127)->SetProgramName("KEEP");
            library.GetGlobal()->GetDataPtr()[0] = 99;
            library.SetModified(true);
            library.SetFileName("Mine");
            const Bytes before = Everything(library);
            EXPECT_EQ(Import(c.file, library, kind), "FileErrorDataSize") << kind << ": " << c.what;
            EXPECT_EQ(Everything(library), before) << kind << ": " << c.what;
            EXPECT_TRUE(library.GetModified()) << kind << ": " << c.what;
            EXPECT_EQ(library.GetRawFileName(), juce::String("Mine")) << kind << ": " << c.what;
        }

        // An unknown chunk is only passed over: its header size needs just
        // to move the reader on.
        Bytes unknown;
        // The 16 data bytes are the second half of the header itself, so nothing is appended.
        // Moving on by 16 + 16 lands on the identifier of the program set, and the import can only
        // succeed if it is found there.
        Header(unknown, "SomethnG", 16, 16, 1, 16);  // 32 bytes in all
        CBankList library;
        NewLibrary(library);
        ASSERT_EQ(Import(q.Library({unknown, q.ProgramSet(), q.Global()}), library, kind), "") << kind;
        EXPECT_STREQ(library.GetProgramList()->GetProgram(127)->GetProgramName(), "Q127") << kind;
    }
}
