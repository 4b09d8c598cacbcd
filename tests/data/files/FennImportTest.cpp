// Import of Fenn libraries from hand-built files: converted programs, the
// initial global data, and files whose sizes, counts or identifiers are
// wrong, which leave the library as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/files/X3970LibraryImport.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/model/InitialData.h"
#include "data/params/CVxFileException.h"
#include "data/params/CX8830GlobalData.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CHfcFile.h"
#include "tests/support/ByteBuilder.h"
#include "tests/support/ImportFileTest.h"
#include "tests/support/LibrarySnapshot.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Overwrites the two little-endian size fields at bytes 4 to 11 and leaves the bytes behind them
// alone, so a chunk can state sizes it does not have. The chunk must hold at least 12 bytes.
void SetSizes(Bytes& chunk, int64_t headerSize, int64_t dataSize)
{
    for (int i = 0; i < 4; ++i) {
        // The parameters are 64 bits wide so that values such as 0xFFFFFFF0 fit; the low 32 bits
        // are written, lowest byte first. 2336 is 0x0920 and becomes 20 09 00 00.
        chunk[4 + i] = static_cast<uint8_t>(static_cast<uint64_t>(headerSize) >> (8 * i));
        chunk[8 + i] = static_cast<uint8_t>(static_cast<uint64_t>(dataSize) >> (8 * i));
    }
}

// One Fenn program: the 1820-byte source record and what follows it.
struct FennSource {
    // Public, so a test can change single source bytes between construction and Chunk(), which
    // builds the chunk afresh from the current fields at each call.
    uint8_t aRecord[1820] = {};
    std::string sProgrammer = "Fenn programmer";
    std::string sComment = "A comment from Fenn";
    uint8_t iPriority = 2;
    uint8_t iCategory = 4;
    int32_t aiVersions[3] = {1, 1, 0};  // parameter, file format, minor

    explicit FennSource(const char* name)
    {
        // Since 5 is odd, 256 neighbouring offsets hold 256 different values, and a byte converted
        // from a nearby wrong offset shows. Offset 17 holds 88 (0x58), offset 21 holds 108 (0x6C).
        for (int32_t n = 0; n < 1820; ++n)
            aRecord[n] = static_cast<uint8_t>(n * 5 + 3);
        // Copies eight bytes without looking for an end, so the name must be padded with spaces to
        // eight characters.
        std::memcpy(aRecord, name, 8);
        for (int32_t t = 0; t < 2; ++t) {
            // The two timbres lie 228 bytes apart: the bytes set here are 86, 97 and 110 for the
            // first and 314, 325 and 338 for the second. The pattern left there would choose other
            // conversions.
            uint8_t* U = aRecord + 228 * t;
            U[86] = 0x01;   // a basic wave: no PCM conversion
            U[97] = 0x01;   // filter 2 type 0
            U[110] = 0x00;  // drive off
        }
        aRecord[960] = 0x10;  // vocoder off
    }

    // The chunk with data at offset headerSize & 0xFFFF (as a Fenn writer
    // puts it) and the sizes given.
    Bytes Chunk(int64_t headerSize = 32, int64_t dataSize = 2304) const
    {
        // Only the low 16 bits place the data, while the whole header size goes into the size
        // field: 48 puts the data at 48 and leaves zeros between the versions and the data.
        const size_t dataOffset = static_cast<size_t>(headerSize & 0xFFFF);
        Bytes b;
        AppendText(b, "397p", 4);
        Append32(b, headerSize);
        Append32(b, dataSize);
        Append32(b, 0);
        Append16(b, aiVersions[0]);
        Append16(b, aiVersions[1]);
        Append16(b, aiVersions[2]);
        // The source record fills the first 1820 bytes and 72 filler bytes follow, which puts the
        // programmer name at 1892. The fillers 0xAB and 0xCD are not zero, so text or numbers
        // taken from a wrong place do not look like empty fields.
        Bytes data(aRecord, aRecord + 1820);
        data.insert(data.end(), 72, 0xAB);
        AppendText(data, sProgrammer.c_str(), 24);
        AppendText(data, sComment.c_str(), 64);
        data.push_back(iPriority);
        data.push_back(iCategory);
        data.resize(2304, 0xCD);
        // A data start inside the header overwrites its last fields.
        b.resize(std::max(b.size(), dataOffset + data.size()), 0);
        // With the default sizes the copy starts at 32 and ends at 2336, which is the length of
        // the whole chunk.
        std::copy(data.begin(), data.end(), b.begin() + static_cast<std::ptrdiff_t>(dataOffset));
        return b;
    }
};

// Puts a 128-byte header before the programs. A negative count means the real number of programs;
// another value is written as given, so that the header can contradict the body.
Bytes ProgramSet(const std::vector<Bytes>& programs, int64_t count = -1)
{
    Bytes body;
    for (const Bytes& p : programs)
        body.insert(body.end(), p.begin(), p.end());
    Bytes b;
    AppendText(b, "397P", 4);
    Append32(b, 128);
    Append32(b, static_cast<int64_t>(body.size()));
    // These 32 bytes put the count at offset 44, after the 12 bytes of identifier and sizes.
    b.insert(b.end(), 32, 0);
    Append32(b, count < 0 ? static_cast<int64_t>(programs.size()) : count);
    b.resize(128, 0);
    return Cat({b, body});
}

// A chunk with a 16-byte header and a body of 0x5A, for identifiers that the import has to step
// over: a data size of 40 gives 56 bytes.
Bytes OtherChunk(const char* id, int32_t dataSize)
{
    Bytes b;
    AppendText(b, id, 4);
    Append32(b, 16);
    Append32(b, dataSize);
    b.resize(16 + static_cast<size_t>(dataSize), 0x5A);
    return b;
}

// Puts a 64-byte header before the chunks, with the chunk count at offset 16. As in ProgramSet, a
// negative count stands for the real one, and the data size written is the true one until SetSizes
// changes it.
Bytes Library(std::initializer_list<Bytes> chunks, int64_t count = -1)
{
    const Bytes body = Cat(chunks);
    Bytes b;
    AppendText(b, "397L", 4);
    Append32(b, 64);
    Append32(b, static_cast<int64_t>(body.size()));
    Append16(b, 1);
    Append16(b, 0);
    Append32(b, count < 0 ? static_cast<int64_t>(chunks.size()) : count);
    b.resize(64, 0);
    return Cat({b, body});
}

// Takes the bytes of a file through a real file on disk and turns the outcome of an import into
// one number that the tests can compare.
class FennImportTest : public ImportFileTest {
protected:
    // -1 on success, else the thrown code.
    template <typename Import>
    int32_t ImportFile(const Bytes& bytes, Import import)
    {
        Write(bytes);
        CHfcFile file;
        // 100 keeps a file that could not be opened apart from the import's own codes and from -1.
        // A fatal ASSERT cannot be used here because the function returns a value.
        if (!file.Open(m_sPath.c_str(), CHfcFile::kModeRead))
            return 100;
        int32_t code = -1;
        try {
            // An import that returns false without throwing fails the test at this line; the code
            // would still be -1 and look like success.
            EXPECT_TRUE(import(&file));
        } catch (const CVxFileException& e) {
            code = e.GetErrorCode();
        }
        // Reached after a caught exception too, so a failed import does not leave the file open
        // for the next case.
        file.Close();
        return code;
    }
    int32_t ImportLibrary(const Bytes& bytes, CBankList& library)
    {
        return ImportFile(bytes, [&](CHfcFile* f) { return ImportX3970Library(&library, f); });
    }
    int32_t ImportProgram(const Bytes& bytes, CProgram& program)
    {
        return ImportFile(bytes, [&](CHfcFile* f) { return ImportX3970Program(&program, f); });
    }
    int32_t ImportProgramSet(const Bytes& bytes, CProgramList& programs)
    {
        return ImportFile(bytes, [&](CHfcFile* f) { return programs.ImportX3970ProgramSet(f); });
    }
};

// Every program's block and backup.
Bytes Everything(CProgramList& programs)
{
    // The backup is taken along with the block because a failed import could spare the one and
    // overwrite the other. Each program adds 644 bytes and the size of its backup.
    Bytes all;
    for (int32_t p = 0; p < 200; ++p) {
        uint8_t item[644];
        programs.GetProgram(p)->GetProgramBlockBytes(item);
        all.insert(all.end(), item, item + 644);
        const CProgram::tagProgramBlock& backup = programs.GetProgram(p)->GetBackup();
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&backup);
        all.insert(all.end(), b, b + sizeof backup);
    }
    return all;
}

}  // namespace

// Three programs go in together: one without a PCM wave, one whose wave has no exact match and one
// whose wave has. A library that already carries edits receives them, so what the import resets
// can be told from what was there before.
TEST_F(FennImportTest, ProgramsAreConvertedAndTheGlobalDataIsInitial)
{
    FennSource plain("Plain   ");
    FennSource pcm("PcmWave ");
    pcm.aRecord[86] = 6;  // timbre 1 oscillator 1 plays PCM wave 35
    pcm.aRecord[89] = 35;
    // Read back as a signed byte, so 0xFE must come out as -2.
    pcm.iPriority = 0xFE;
    pcm.iCategory = 0x81;
    pcm.aiVersions[0] = 7;
    pcm.aiVersions[1] = 2;
    pcm.aiVersions[2] = 9;
    FennSource near("Near    ");
    near.aRecord[228 + 86] = 6;  // timbre 2: PCM wave 10, an exact match
    near.aRecord[228 + 89] = 10;
    // The value is 16 bits wide with its low byte first: 1200 is 0x04B0, stored as B0 04. The
    // converted program must hold a tenth of it, 120, at 334 and 335.
    near.aRecord[1060] = 1200 & 0xFF;
    near.aRecord[1061] = 1200 >> 8;

    CBankList library;
    NewLibrary(library);
    // The changed global byte and the file name make the later checks mean something: without
    // them, initial data and an empty name would be there even if the import left them alone.
    library.GetGlobal()->GetDataPtr()[3] = 0x42;
    library.SetFileName("Before");
    // The unknown chunk stands before the program set, so the import has to advance by its stated
    // 16 + 40 bytes to find the programs.
    const Bytes file = Library({OtherChunk("397G", 40), ProgramSet({plain.Chunk(), pcm.Chunk(), near.Chunk()})});
    ASSERT_EQ(ImportLibrary(file, library), -1);

    EXPECT_EQ(library.GetBankCount(), 2);
    EXPECT_EQ(library.GetRawFileName(), juce::String());
    CProgram* p0 = library.GetProgramList()->GetProgram(0);
    CProgram* p1 = library.GetProgramList()->GetProgram(1);
    CProgram* p2 = library.GetProgramList()->GetProgram(2);
    EXPECT_STREQ(p0->GetProgramName(), "Plain");
    // A wave without an exact match also costs the program its name, while the exact match in the
    // third program keeps "Near".
    EXPECT_STREQ(p1->GetProgramName(), "***P****");
    EXPECT_STREQ(p2->GetProgramName(), "Near");
    // Converted timbres start at 16 and 112, 96 bytes apart, with the wave at offset 19 in each;
    // these two checks therefore read bytes 35 and 131.
    EXPECT_EQ(p1->GetDataPtr()[16 + 19], 12);
    // The Fenn numbering is converted once, whatever version the file gives.
    EXPECT_EQ(p2->GetDataPtr()[112 + 19], 38);
    EXPECT_EQ(p2->GetDataPtr()[334], 120);
    EXPECT_EQ(p2->GetDataPtr()[335], 0);

    EXPECT_STREQ(p0->GetProgrammerName(), "Fenn programmer");
    EXPECT_STREQ(p0->GetComment(), "A comment from Fenn");
    EXPECT_EQ(p0->GetPriority(), 2);
    EXPECT_EQ(p0->GetCategory(), 4);
    EXPECT_EQ(p1->GetPriority(), -2);
    EXPECT_EQ(p1->GetCategory(), 0);  // 0x81: no category
    EXPECT_EQ(p1->GetParameterVersion(), 7);
    EXPECT_EQ(p1->GetFileFormatVersion(), 2);
    EXPECT_EQ(p1->GetParameterMinorVersion(), 9);

    // What holds here does not depend on the source waves: values the conversion sets for both
    // timbres, and the ribbon bytes at 346.
    for (CProgram* p : {p0, p1, p2}) {
        const uint8_t* r = p->GetDataPtr();
        for (int32_t t = 0; t < 2; ++t) {
            EXPECT_EQ(r[16 + 96 * t + 89], 12);
            EXPECT_EQ(r[16 + 96 * t + 90], 7);
            EXPECT_EQ(r[16 + 96 * t + 91], 127);
            EXPECT_EQ(r[286 + 24 * t + 2], 31);
            EXPECT_EQ(r[286 + 24 * t + 3], 0);
        }
        const uint8_t ribbon[6] = {1, 160, 1, 67, 67, 0};
        EXPECT_EQ(std::memcmp(r + 346, ribbon, 6), 0);
        // Source byte 21 is 0x6C, whose low half is 0x0C; joined with 0x58 it gives 0x5C.
        EXPECT_EQ(r[8], 0x58 | 0x0C);  // S[17] with the low half of S[21]
        CProgram::tagProgramBlock block;
        p->GetProgramBlock(&block);
        // The import must refresh the backup as well, or Restore would bring back the program that
        // stood there before.
        EXPECT_EQ(std::memcmp(&block, &p->GetBackup(), sizeof block), 0);
    }
    // Bytes without a source keep the source record's.
    EXPECT_EQ(p0->GetDataPtr()[337], plain.aRecord[337]);
    // Offset 287 lies directly before the converted bytes 288 and 289, so this also catches a
    // conversion that writes one byte too early. The source pattern gives 158 here.
    EXPECT_EQ(p0->GetDataPtr()[287], plain.aRecord[287]);

    for (int32_t i = 3; i < 200; ++i)
        EXPECT_TRUE(library.GetProgramList()->GetProgram(i)->IsInitData()) << i;
    EXPECT_EQ(std::memcmp(library.GetGlobal()->GetDataPtr(), CX8830GlobalData::sm_mInitGlobalData, 164), 0);
}

TEST_F(FennImportTest, ProgramChunkHeaderSizes)
{
    // A header size above 32 is taken with the Fenn data size; the data
    // starts at the low half of the header size.
    FennSource source("Sixteen ");
    CProgram wide;
    wide.Clear();
    FennSource far("Far     ");
    Bytes chunk = far.Chunk(48, 2304);
    ASSERT_EQ(ImportProgram(chunk, wide), -1);
    EXPECT_STREQ(wide.GetProgramName(), "Far");

    struct Case {
        const char* what;
        int64_t headerSize;
        int64_t dataSize;
        int32_t code;
    };
    // 0xFFF0 is -16 as a signed 16-bit offset and 65520 as an unsigned one; both lie outside the
    // 2336-byte chunk. 0x7FFF0020 has the low half 32, the correct data start, so a check of the
    // low half alone would accept it.
    const Case cases[] = {
        {"header 16, data 1000", 16, 1000, 8},
        // A header shorter than 32 bytes would have its identifier and sizes
        // read as the record, whatever the data size says.
        {"header 0, data 2304", 0, 2304, 8},
        {"header 16, data 2304", 16, 2304, 8},
        {"header 31, data 2304", 31, 2304, 8},
        // Accepted by the size rule, but its data would reach beyond the chunk.
        {"header 32, data 1000", 32, 1000, 8},
        {"data start before the chunk", 0xFFF0, 2304, 8},
        {"header size beyond the file", 0x7FFF0020, 2304, 8},
        {"data size beyond the file", 32, 0x7FFFFFFF, 8},
    };
    for (const Case& c : cases) {
        CProgram target;
        target.Clear();
        target.SetProgramName("KEEP");
        uint8_t before[644];
        target.GetProgramBlockBytes(before);
        // The bytes are those of a good chunk and only its size fields are changed afterwards, so
        // a refusal can come from nothing but the sizes.
        Bytes bytes = source.Chunk(32, 2304);
        SetSizes(bytes, c.headerSize, c.dataSize);
        EXPECT_EQ(ImportProgram(bytes, target), c.code) << c.what;
        uint8_t after[644];
        target.GetProgramBlockBytes(after);
        EXPECT_EQ(std::memcmp(before, after, 644), 0) << c.what;
    }
    CProgram target;
    target.Clear();
    Bytes wrong = source.Chunk();
    // Turns the program identifier "397p" into "397P", which is that of a program set: the
    // comparison must tell the two cases apart.
    wrong[3] = 'P';
    EXPECT_EQ(ImportProgram(wrong, target), 5);
    // Three bytes are less than an identifier, so the error is the early end of the file (2) and
    // not the wrong identifier (5).
    const Bytes cut(wrong.begin(), wrong.begin() + 3);
    EXPECT_EQ(ImportProgram(cut, target), 2);
}

TEST_F(FennImportTest, BadLibrariesLeaveTheLibraryAsItWas)
{
    const FennSource source("Program ");
    const Bytes one = source.Chunk();
    // The sizes are changed after the chunk is built, here and below, so each file breaks one rule
    // while its contents stay readable.
    Bytes library48 = Library({ProgramSet({one})});
    SetSizes(library48, 48, 0);
    Bytes set127 = ProgramSet({one});
    SetSizes(set127, 127, 2336);
    Bytes setBeyond = ProgramSet({one});
    SetSizes(setBeyond, 128, 5000);
    Bytes setShort = ProgramSet({one, one});
    // Two programs need 4672 bytes. The stated 2436 cover the first one and 100 bytes of the
    // second.
    SetSizes(setShort, 128, 2336 + 100);
    Bytes zero = OtherChunk("zero", 0);
    SetSizes(zero, 0, 0);
    Bytes huge = OtherChunk("huge", 0);
    // 16 + 0xFFFFFFF0 is 0x100000000, which wraps to 0 in 32 bits. A sum made that way would look
    // like a chunk of no length and not like one beyond the file.
    SetSizes(huge, 16, 0xFFFFFFF0);
    // The program's fields where a writer puts them, but a header size of 0.
    Bytes headerZero = source.Chunk();
    SetSizes(headerZero, 0, 2304);
    Bytes wrongProgram = one;
    wrongProgram[0] = 'X';
    const Bytes whole = Library({ProgramSet({one, one})});
    const Bytes truncated(whole.begin(), whole.end() - 10);

    struct Case {
        const char* what;
        Bytes file;
        int32_t code;
    };
    // Sizes and counts that contradict the file give 8, a wrong identifier 5, and a file that ends
    // where a header is due 2. That is why a count of 2 with one chunk is 2, while 0xFFFFFFFF
    // chunks are refused as 8.
    const Case cases[] = {
        {"library header size 48", library48, 8},
        {"not a Fenn library", Cat({Bytes{'3', '9', '7', 'X'}, Bytes(whole.begin() + 4, whole.end())}), 5},
        {"201 programs", Library({ProgramSet({one}, 201)}), 8},
        {"program set header size 127", Library({set127}), 8},
        {"program set beyond the file", Library({setBeyond}), 8},
        {"program set smaller than its programs", Library({setShort}), 8},
        {"chunk that would not advance", Library({zero, ProgramSet({one})}), 8},
        {"chunk beyond the file", Library({huge, ProgramSet({one})}), 8},
        {"chunk count beyond the file", Library({ProgramSet({one})}, 0xFFFFFFFFll), 8},
        {"missing chunk", Library({ProgramSet({one})}, 2), 2},
        {"wrong program identifier", Library({ProgramSet({one, wrongProgram})}), 5},
        {"program with header size 0", Library({ProgramSet({one, headerZero})}), 8},
        {"file ends inside a program", truncated, 8},
        {"file of ten bytes", Bytes(whole.begin(), whole.begin() + 10), 2},
    };
    for (const Case& c : cases) {
        // A new library for each case, so damage done by one file cannot hide or cause a failure
        // in the next.
        CBankList library;
        NewLibrary(library);
        library.GetProgramList()->GetProgram(0)->SetProgramName("KEEP");
        library.GetGlobal()->GetDataPtr()[9] = 0x99;
        library.SetFileName("Mine");
        const Bytes before = Everything(library);
        EXPECT_EQ(ImportLibrary(c.file, library), c.code) << c.what;
        EXPECT_EQ(Everything(library), before) << c.what;
        EXPECT_EQ(library.GetRawFileName(), juce::String("Mine")) << c.what;
    }

    // The library's own entry point runs the same import.
    {
        CBankList viaLibrary;
        NewLibrary(viaLibrary);
        Write(Library({ProgramSet({one})}));
        CHfcFile file;
        ASSERT_TRUE(file.Open(m_sPath.c_str(), CHfcFile::kModeRead));
        EXPECT_TRUE(viaLibrary.ImportX3970Library(&file));
        file.Close();
        EXPECT_STREQ(viaLibrary.GetProgramList()->GetProgram(0)->GetProgramName(), "Program");
    }

    // Programs beyond the set's count stay initial; an empty set is fine.
    CBankList library;
    NewLibrary(library);
    ASSERT_EQ(ImportLibrary(Library({ProgramSet({}, 0)}), library), -1);
    EXPECT_TRUE(library.GetProgramList()->GetProgram(0)->IsInitData());
    // The bytes of both programs are in the set, but its count is 1: the count decides, and the
    // second program is passed over.
    ASSERT_EQ(ImportLibrary(Library({ProgramSet({one, one}, 1)}), library), -1);
    EXPECT_STREQ(library.GetProgramList()->GetProgram(0)->GetProgramName(), "Program");
    EXPECT_TRUE(library.GetProgramList()->GetProgram(1)->IsInitData());
}

TEST_F(FennImportTest, AFailedProgramSetLeavesEveryProgramAsItWas)
{
    const Bytes one = FennSource("Program ").Chunk();
    Bytes headerZero = FennSource("Zero    ").Chunk();
    SetSizes(headerZero, 0, 2304);
    Bytes wrongId = FennSource("Wrong   ").Chunk();
    wrongId[3] = 'q';
    Bytes beyond = FennSource("Beyond  ").Chunk();
    SetSizes(beyond, 32, 5000);

    // Gives each program a name with its own number, so a program moved to another place shows as
    // well as one overwritten.
    auto mine = [](CProgramList& programs) {
        programs.Clear();
        for (int32_t i = 0; i < 200; ++i) {
            char name[9];
            std::snprintf(name, sizeof name, "MINE%03d", i);
            programs.GetProgram(i)->SetProgramName(name);
        }
        // The backup of program 1 differs from its block.
        programs.GetProgram(1)->UpdateBackup();
        programs.GetProgram(1)->SetComment("after the backup");
    };

    // Each fails after at least two programs were read.
    struct Case {
        const char* what;
        Bytes file;
        int32_t code;
    };
    // Two good programs come first in each set, so an import that stored programs as it read them
    // would already have replaced MINE000 and MINE001 when the error came.
    const Case cases[] = {
        {"third program with header size 0", ProgramSet({one, one, headerZero}), 8},
        {"third program of another identifier", ProgramSet({one, one, wrongId}), 5},
        {"third program reaching beyond the set", ProgramSet({one, one, beyond}), 8},
        {"count beyond the programs", ProgramSet({one, one}, 3), 2},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CProgramList> programs(new CProgramList());
        mine(*programs);
        const Bytes before = Everything(*programs);
        EXPECT_EQ(ImportProgramSet(c.file, *programs), c.code) << c.what;
        EXPECT_EQ(Everything(*programs), before) << c.what;
    }

    // A set that reads in full replaces its programs and nothing else.
    std::unique_ptr<CProgramList> programs(new CProgramList());
    mine(*programs);
    // Unlike a library import, which makes the programs after the set's last one initial, a set
    // import into a program list leaves them alone: MINE002 must survive.
    ASSERT_EQ(ImportProgramSet(ProgramSet({one, one}), *programs), -1);
    EXPECT_STREQ(programs->GetProgram(0)->GetProgramName(), "Program");
    EXPECT_STREQ(programs->GetProgram(1)->GetProgramName(), "Program");
    EXPECT_STREQ(programs->GetProgram(2)->GetProgramName(), "MINE002");
    EXPECT_STREQ(programs->GetProgram(199)->GetProgramName(), "MINE199");
}
