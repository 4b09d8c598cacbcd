#include "data/files/X3970LibraryImport.h"

#include <cstring>
#include <memory>
#include <vector>

#include "data/files/SiblingImport.h"
#include "data/files/X3970ProgramConvert.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/CVxFileException.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcInputStream.h"

const char kX3970LibraryChunkId[] = "397L";
const char kX3970ProgramSetChunkId[] = "397P";
const char kX3970ProgramChunkId[] = "397p";

namespace {

// Identifier, header size and data size.
constexpr uint64_t kSizeFieldsEnd = 12;

[[noreturn]] void Fail(int32_t code)
{
    throw CVxFileException(code);
}

uint32_t ReadUInt32(CHfcInputStream& in, uint64_t limit)
{
    return static_cast<uint32_t>(VxReadInt32(in, limit));
}

// The identifier at the stream's position; code 5 when it is not id.
void ReadId(CHfcInputStream& in, uint64_t limit, const char* id)
{
    char got[kX3970ChunkIdSize];
    VxReadExact(in, limit, got, kX3970ChunkIdSize);
    if (std::memcmp(got, id, kX3970ChunkIdSize) != 0)
        Fail(CVxFileException::kInvalidId);
}

// The end of a chunk of start + size bytes, which must lie inside limit
// and reach past the bytes that were read to learn it (so a reader always
// moves on).
uint64_t ChunkEnd(uint64_t start, uint64_t size, uint64_t limit, uint64_t fieldsRead)
{
    if (size < fieldsRead || start > limit || size > limit - start)
        Fail(CVxFileException::kDataSize);
    return start + size;
}

void SkipChunk(CHfcInputStream& in, uint64_t limit)
{
    const uint64_t start = in.GetPosition();
    VxSkip(in, kX3970ChunkIdSize, limit);
    const uint64_t headerSize = ReadUInt32(in, limit);
    const uint64_t dataSize = ReadUInt32(in, limit);
    VxSeek(in, ChunkEnd(start, headerSize + dataSize, limit, kSizeFieldsEnd), limit);
}

// One program chunk as read from the file and converted, before anything
// is stored into a program.
struct tagX3970ReadProgram {
    X8830_COMB_PARAM record;
    char programmer[kVxProgrammerNameSize];
    char comment[kVxCommentSize];
    int32_t priority = 0;
    int32_t category = 0;
    int32_t parameterVersion = 0;
    int32_t fileFormatVersion = 0;
    int32_t minorVersion = 0;
};

void ParseX3970Program(tagX3970ReadProgram& read, CHfcInputStream& in, uint64_t limit)
{
    const uint64_t start = in.GetPosition();
    ReadId(in, limit, kX3970ProgramChunkId);
    const uint32_t headerSize = ReadUInt32(in, limit);
    const uint32_t dataSize = ReadUInt32(in, limit);
    const uint64_t end = ChunkEnd(start, static_cast<uint64_t>(headerSize) + dataSize, limit, 22);
    VxSkip(in, 4, end);
    read.parameterVersion = VxReadInt16(in, end) & 0xFFFF;
    read.fileFormatVersion = VxReadInt16(in, end) & 0xFFFF;
    read.minorVersion = VxReadInt16(in, end) & 0xFFFF;
    if ((headerSize & 0xFFFF) != kX3970ProgramHeaderSize && dataSize != kX3970ProgramDataSize)
        Fail(CVxFileException::kDataSize);
    // The low half of the header size, signed, is where the data begins. A
    // start inside the 32-byte header would take the identifier and sizes
    // as the record: refused whatever the data size, as the native reader
    // does.
    const int32_t dataOffset = static_cast<int16_t>(headerSize & 0xFFFF);
    if (dataOffset < kX3970ProgramHeaderSize || static_cast<uint64_t>(dataOffset) + kX3970ProgramReadSize > end - start)
        Fail(CVxFileException::kDataSize);

    X4490KAI_COMB_PARAM source;
    VxSeek(in, start + static_cast<uint64_t>(dataOffset), end);
    VxReadExact(in, end, source.aData, X4490KAI_COMB_PARAM::kSize);
    VxSkip(in, 72, end);
    VxReadExact(in, end, read.programmer, sizeof read.programmer);
    VxReadExact(in, end, read.comment, sizeof read.comment);
    read.priority = static_cast<int8_t>(VxReadByte(in, end));
    const int32_t category = VxReadByte(in, end);
    // As the native reader takes it: a byte of 128 or more is no category
    // (a negative one would not survive a save and load).
    read.category = category >= 128 ? 0 : category;
    VxSeek(in, end, limit);

    X3970_COMB_PARAM intermediate;
    tagX8830ConvertResult result;
    std::memcpy(read.record.aData, source.aData, sizeof read.record.aData);
    cnv_paramall_x4490kai_2_x3970(&source, &intermediate);
    ConvertProgram_x3970_to_x8830(&intermediate, &read.record, &result);
    ApplySiblingProgramPatches(read.record.aData);
}

void StoreX3970Program(CProgram& program, const tagX3970ReadProgram& read)
{
    tagSiblingProgram sibling;
    sibling.pRecord = read.record.aData;
    sibling.pProgrammerName = read.programmer;
    sibling.pComment = read.comment;
    sibling.iPriority = read.priority;
    sibling.iCategory = read.category;
    sibling.iFileFormatVersion = read.fileFormatVersion;
    sibling.iParameterVersion = read.parameterVersion;
    sibling.iParameterMinorVersion = read.minorVersion;
    // The numbers are Fenn's own; the record was converted to our layout.
    sibling.bCurrentLayout = true;
    StoreSiblingProgram(program, sibling);
}

}  // namespace

void ReadX3970Program(CProgram& program, CHfcInputStream& in, uint64_t limit)
{
    tagX3970ReadProgram read;
    ParseX3970Program(read, in, limit);
    StoreX3970Program(program, read);
}

void ReadX3970ProgramSet(CProgramList& programs, CHfcInputStream& in, uint64_t limit)
{
    const uint64_t start = in.GetPosition();
    ReadId(in, limit, kX3970ProgramSetChunkId);
    const uint32_t headerSize = ReadUInt32(in, limit);
    const uint32_t dataSize = ReadUInt32(in, limit);
    if (headerSize != kX3970ProgramSetHeaderSize)
        Fail(CVxFileException::kDataSize);
    const uint64_t end = ChunkEnd(start, static_cast<uint64_t>(headerSize) + dataSize, limit, kSizeFieldsEnd);
    VxSkip(in, 32, end);
    const uint32_t count = ReadUInt32(in, end);
    VxSkip(in, 4, end);
    if (count > kX3970MaxPrograms)
        Fail(CVxFileException::kDataSize);
    VxSeek(in, start + headerSize, end);
    // Every program is read before any is stored, so a chunk that fails
    // leaves all programs as they were.
    std::vector<tagX3970ReadProgram> read(count);
    for (tagX3970ReadProgram& one : read)
        ParseX3970Program(one, in, end);
    VxSeek(in, end, limit);
    for (uint32_t i = 0; i < count; ++i)
        StoreX3970Program(programs[static_cast<int32_t>(i)], read[i]);
}

void ReadX3970Library(CBankList& library, CHfcInputStream& in, uint64_t limit)
{
    const uint64_t start = in.GetPosition();
    ReadId(in, limit, kX3970LibraryChunkId);
    const uint32_t headerSize = ReadUInt32(in, limit);
    VxSkip(in, 4 + 4, limit);  // data size and two numbers, not used
    const uint32_t count = ReadUInt32(in, limit);
    VxSkip(in, 28 + 2, limit);
    if (headerSize != kX3970LibraryHeaderSize)
        Fail(CVxFileException::kDataSize);
    // The library's data size is not used: its chunks run to the limit.
    VxSeek(in, start + headerSize, limit);
    if (count > (limit - in.GetPosition()) / kSizeFieldsEnd)
        Fail(CVxFileException::kDataSize);

    library.Clear();
    library.AddBank(CBank::kTypeProgram);
    library.AddBank(CBank::kTypeGlobal);
    if (CGlobal* global = library.GetGlobal())
        global->Clear();

    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t chunkStart = in.GetPosition();
        char id[kX3970ChunkIdSize];
        VxReadExact(in, limit, id, kX3970ChunkIdSize);
        VxSeek(in, chunkStart, limit);
        CProgramList* programs = library.GetProgramList();
        if (programs != nullptr && std::memcmp(id, kX3970ProgramSetChunkId, kX3970ChunkIdSize) == 0)
            ReadX3970ProgramSet(*programs, in, limit);
        else
            SkipChunk(in, limit);
    }
}

bool ImportX3970Library(CBankList* library, CHfcFile* file)
{
    if (library == nullptr)
        return false;
    std::unique_ptr<CBankList> imported(new CBankList());
    VxReadFromFile(file, [&imported](CHfcInputStream& in, uint64_t limit) { ReadX3970Library(*imported, in, limit); });
    library->SwapContent(*imported);
    library->SetFileName(juce::String());
    return true;
}

bool ImportX3970Library(CBankList* library, CHfcInputStream& in, uint64_t limit)
{
    if (library == nullptr)
        return false;
    std::unique_ptr<CBankList> imported(new CBankList());
    ReadX3970Library(*imported, in, limit);
    library->SwapContent(*imported);
    library->SetFileName(juce::String());
    return true;
}

bool ImportX3970ProgramSet(CProgramList* programs, CHfcFile* file)
{
    if (programs == nullptr)
        return false;
    VxReadFromFile(file,
                   [programs](CHfcInputStream& in, uint64_t limit) { ReadX3970ProgramSet(*programs, in, limit); });
    return true;
}

bool ImportX3970Program(CProgram* program, CHfcFile* file)
{
    if (program == nullptr)
        return false;
    VxReadFromFile(file, [program](CHfcInputStream& in, uint64_t limit) { ReadX3970Program(*program, in, limit); });
    return true;
}

// The model's import members: the library, program set and program take a
// Fenn file through the readers above.

bool CBankList::ImportX3970Library(CHfcFile* file)
{
    return ::ImportX3970Library(this, file);
}

bool CProgramList::ImportX3970ProgramSet(CHfcFile* file)
{
    return ::ImportX3970ProgramSet(this, file);
}

bool CProgram::ImportX3970Program(CHfcFile* file)
{
    return ::ImportX3970Program(this, file);
}
