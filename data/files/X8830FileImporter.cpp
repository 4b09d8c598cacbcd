/*
 * Reads a library file, chunk by chunk, into a fresh bank list and swaps that into the target only
 * when the whole read succeeded. Both import forms go through ReadInto, which sets the work list,
 * stream and limit that the chunk readers share, prepares the banks and starts the library reader.
 * That reader hands each chunk it knows to the program set or global reader and steps over the
 * others. Failures arrive in two ways, as a returned error string or as an exception from the
 * bounded stream reads, and in both cases the target keeps its content.
 */
#include "data/files/X8830FileImporter.h"

#include <cstring>
#include <memory>

#include "data/files/SiblingImport.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcInputStream.h"

namespace {

// These are returned as the result of an import, where an empty string means success.
const char* const kInvalidId = "FileErrorInvalidId";
const char* const kDataSize = "FileErrorDataSize";
const char* const kInternalError = "FileErrorInternalError";

}  // namespace

X8830FileImporter::X8830FileImporter(CBankList* library, CHfcFile* file)
    : X8830FileImporter(library, file, "8830AllD", "8830PrgS", "8830GlbD")
{
}

// The identifiers are kept as pointers and compared over kIdSize bytes, so they must outlive the
// importer and be at least that long.
X8830FileImporter::X8830FileImporter(CBankList* library, CHfcFile* file, const char* libraryId,
                                     const char* programSetId, const char* globalId)
    : m_pBankList(library), m_pFile(file), m_pLibraryId(libraryId), m_pProgramSetId(programSetId), m_pGlobalId(globalId)
{
}

X8830FileImporter::~X8830FileImporter() = default;

// While a read runs this is the work list, so the chunk readers fill that one and not the target.
CBankList* X8830FileImporter::Library() const
{
    return m_pWork != nullptr ? m_pWork : m_pBankList;
}

juce::String X8830FileImporter::ReadInto(CBankList& work, CHfcInputStream& in, uint64_t limit)
{
    // The work state is dropped however the read ends.
    struct tagScope {
        X8830FileImporter* p;
        ~tagScope()
        {
            p->m_pWork = nullptr;
            p->m_pIn = nullptr;
            p->m_iLimit = 0;
            // importProgramSet restores this value when it returns, but not when a read throws.
            // Left set, it would bound the programs of a later read by an old chunk's end.
            p->m_iProgramSetEnd = 0;
        }
    } scope{this};
    m_pWork = &work;
    m_pIn = &in;
    m_iLimit = limit;
    // The banks must exist before the first chunk is read, because the program and global readers
    // return an internal error without them.
    initializeBankList();
    return importBankList();
}

// Called only after an empty result. The library then counts as unmodified and has no file name,
// so it is not tied to the imported file.
void X8830FileImporter::TakeOver(CBankList& work)
{
    m_pBankList->SwapContent(work);
    m_pBankList->SetFileName(juce::String());
    m_pBankList->SetModified(false);
}

juce::String X8830FileImporter::import()
{
    if (m_pBankList == nullptr)
        return kInternalError;
    std::unique_ptr<CBankList> work(new CBankList());
    juce::String result;
    // The lambda passes its result out by reference, as an exception thrown inside the read leaves
    // import before TakeOver can run.
    VxReadFromFile(
        m_pFile, [this, &work, &result](CHfcInputStream& in, uint64_t limit) { result = ReadInto(*work, in, limit); });
    if (result.isEmpty())
        TakeOver(*work);
    return result;
}

// limit is a position in the stream, not a length; the library is read from the stream's current
// position up to it.
juce::String X8830FileImporter::import(CHfcInputStream& in, uint64_t limit)
{
    if (m_pBankList == nullptr)
        return kInternalError;
    std::unique_ptr<CBankList> work(new CBankList());
    const juce::String result = ReadInto(*work, in, limit);
    if (result.isEmpty())
        TakeOver(*work);
    return result;
}

// Starts from cleared content, so whatever the file does not supply keeps its initial state.
void X8830FileImporter::initializeBankList()
{
    CBankList* library = Library();
    if (library == nullptr)
        return;
    library->Clear();
    library->AddBank(CBank::kTypeProgram);
    library->AddBank(CBank::kTypeGlobal);
    if (CGlobal* global = library->GetGlobal())
        global->Clear();
}

// Reads the identifier and sizes at the stream's position and fills chunk only when it returns
// true. readSize is the least data the caller needs, and fieldsEnd the header bytes it will have
// read. The stream is left just after the size fields, so callers seek to iDataStart or iEnd
// themselves.
bool X8830FileImporter::ReadChunkSizes(uint64_t limit, uint64_t readSize, uint64_t fieldsEnd, bool known,
                                       tagChunk* chunk)
{
    CHfcInputStream& in = *m_pIn;
    const uint64_t start = in.GetPosition();
    if (start > limit)
        return false;
    // Inside an enclosing chunk, running out of room is a size error; at
    // the end of the file it is a short read (thrown below).
    if (limit - start < kSizeFieldsEnd && limit < m_iLimit)
        return false;
    VxSkip(in, kIdSize, limit);
    const int32_t headerSize = VxReadInt16(in, limit);
    const int32_t dataSize = VxReadInt32(in, limit);
    // Negative sizes are refused before the casts below, which would turn them into huge unsigned
    // values.
    if (headerSize < 0 || dataSize < 0)
        return false;
    // A chunk that is read must not have its data begin inside the 32-byte
    // header (its identifier and sizes would be read as the record), as the
    // native reader rules; one that is only passed over needs just to move
    // on.
    if (known && headerSize < kVxChunkHeaderSize)
        return false;
    // The sum is taken in 64 bits so that it cannot overflow. With start 100, header size 32 and
    // data size 500, the data begins at 132 and the chunk ends at 632.
    const uint64_t size = static_cast<uint64_t>(headerSize) + static_cast<uint64_t>(dataSize);
    // Comparing with limit - start avoids a sum that could wrap, since start is known not to
    // exceed limit. The fieldsEnd test also ensures that seeking to the chunk's end moves the
    // stream forward.
    if (size < fieldsEnd || size > limit - start || static_cast<uint64_t>(dataSize) < readSize)
        return false;
    chunk->iStart = start;
    chunk->iDataStart = start + static_cast<uint64_t>(headerSize);
    chunk->iEnd = start + size;
    return true;
}

juce::String X8830FileImporter::importBankList()
{
    if (m_pIn == nullptr)
        return kInternalError;
    CHfcInputStream& in = *m_pIn;
    const uint64_t limit = m_iLimit;
    const uint64_t start = in.GetPosition();
    char id[kIdSize];
    VxReadExact(in, limit, id, kIdSize);
    if (std::memcmp(id, m_pLibraryId, kIdSize) != 0)
        return kInvalidId;
    const int32_t headerSize = VxReadInt16(in, limit);
    VxSkip(in, 10, limit);
    // Taken as unsigned, so a negative count becomes a very large one and fails the test below.
    const uint32_t count = static_cast<uint32_t>(VxReadInt32(in, limit));
    VxSkip(in, 4, limit);
    // The library chunk is a header; the chunks it counts follow it, never
    // inside it.
    if (headerSize < kVxChunkHeaderSize || static_cast<uint64_t>(headerSize) > limit - start)
        return kDataSize;
    VxSeek(in, start + static_cast<uint64_t>(headerSize), limit);
    // Each chunk needs at least its size fields, so a count that cannot fit in the remaining bytes
    // is refused before anything is read for it.
    if (count > (limit - in.GetPosition()) / kSizeFieldsEnd)
        return kDataSize;

    // A count of 0 succeeds and yields a library in its initial state. When a program set or
    // global chunk occurs twice, the later one overwrites the earlier.
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t chunkStart = in.GetPosition();
        VxReadExact(in, limit, id, kIdSize);
        // The identifier is only peeked at: the chunk readers expect the stream at the chunk's
        // start and leave it at the chunk's end, where the next one begins.
        VxSeek(in, chunkStart, limit);
        juce::String result;
        if (std::memcmp(id, m_pProgramSetId, kIdSize) == 0) {
            result = importProgramSet();
        } else if (std::memcmp(id, m_pGlobalId, kIdSize) == 0) {
            result = importGlobalData();
        } else {
            tagChunk chunk;
            if (!ReadChunkSizes(limit, 0, kSizeFieldsEnd, false, &chunk))
                return kDataSize;
            VxSeek(in, chunk.iEnd, limit);
        }
        if (result.isNotEmpty())
            return result;
    }
    return juce::String();
}

juce::String X8830FileImporter::importProgramSet()
{
    if (m_pIn == nullptr)
        return kInternalError;
    CHfcInputStream& in = *m_pIn;
    tagChunk chunk;
    if (!ReadChunkSizes(m_iLimit, 0, kHeaderFieldsEnd, true, &chunk))
        return kDataSize;
    VxSkip(in, 6, chunk.iEnd);
    const int32_t count = VxReadInt32(in, chunk.iEnd);
    VxSkip(in, 4, chunk.iEnd);
    // The set must hold exactly kProgramCount programs; a shorter set is refused, not filled in
    // part.
    if (count != kProgramCount)
        return kDataSize;
    VxSeek(in, chunk.iDataStart, chunk.iEnd);
    const uint64_t outer = m_iProgramSetEnd;
    // Bounds importProgramData by this set instead of the whole file, so a program cannot run past
    // the set that holds it.
    m_iProgramSetEnd = chunk.iEnd;
    for (int32_t i = 0; i < kProgramCount; ++i) {
        const juce::String result = importProgramData(i);
        if (result.isNotEmpty()) {
            m_iProgramSetEnd = outer;
            return result;
        }
    }
    m_iProgramSetEnd = outer;
    // Steps over bytes that may follow the last program, so the next chunk is found by the set's
    // size.
    VxSeek(in, chunk.iEnd, m_iLimit);
    return juce::String();
}

juce::String X8830FileImporter::importProgramData(int32_t index)
{
    if (m_pIn == nullptr)
        return kInternalError;
    CHfcInputStream& in = *m_pIn;
    // 0 stands for no enclosing set, in which case the file's limit applies.
    const uint64_t limit = m_iProgramSetEnd != 0 ? m_iProgramSetEnd : m_iLimit;
    tagChunk chunk;
    if (!ReadChunkSizes(limit, kProgramReadSize, kSizeFieldsEnd, true, &chunk))
        return kDataSize;
    const uint64_t end = chunk.iEnd;
    VxSeek(in, chunk.iDataStart, end);
    // The whole chunk is read into local buffers first, so a short read throws before the program
    // is touched.
    uint8_t record[CProgram::kRecordSize];
    uint8_t digest[16];
    char programmer[CProgram::kProgrammerNameLength];
    char comment[CProgram::kCommentLength];
    VxReadExact(in, end, record, sizeof record);
    VxSkip(in, 16, end);
    VxReadExact(in, end, digest, sizeof digest);  // not used
    VxReadExact(in, end, programmer, sizeof programmer);
    VxReadExact(in, end, comment, sizeof comment);
    // The priority byte is signed, so 0xFF is -1. The category is unsigned, and 128 or more is
    // stored as 0.
    const int32_t priority = static_cast<int8_t>(VxReadByte(in, end));
    const int32_t category = VxReadByte(in, end);

    CBankList* library = Library();
    CProgramList* programs = library != nullptr ? library->GetProgramList() : nullptr;
    CProgram* program = programs != nullptr ? programs->GetProgram(index) : nullptr;
    if (program == nullptr)
        return kInternalError;
    // The patches change the local copy, so they must come before StoreSiblingProgram takes the
    // record.
    ApplySiblingProgramPatches(record);
    tagSiblingProgram read;
    read.pRecord = record;
    read.pProgrammerName = programmer;
    read.pComment = comment;
    read.iPriority = priority;
    read.iCategory = category >= 128 ? 0 : category;
    // The versions stay those of a cleared program.
    read.iFileFormatVersion = program->GetFileFormatVersion();
    read.iParameterVersion = program->GetParameterVersion();
    read.iParameterMinorVersion = program->GetParameterMinorVersion();
    StoreSiblingProgram(*program, read);
    VxSeek(in, end, limit);
    return juce::String();
}

juce::String X8830FileImporter::importGlobalData()
{
    if (m_pIn == nullptr)
        return kInternalError;
    CHfcInputStream& in = *m_pIn;
    tagChunk chunk;
    if (!ReadChunkSizes(m_iLimit, kGlobalReadSize, kSizeFieldsEnd, true, &chunk))
        return kDataSize;
    const uint64_t end = chunk.iEnd;
    VxSeek(in, chunk.iDataStart, end);
    uint8_t record[CGlobal::kDataSize];
    uint8_t digest[16];
    VxReadExact(in, end, record, sizeof record);
    VxSkip(in, 22, end);
    VxReadExact(in, end, digest, sizeof digest);  // not used

    CBankList* library = Library();
    CGlobal* global = library != nullptr ? library->GetGlobal() : nullptr;
    if (global == nullptr)
        return kInternalError;
    std::memcpy(global->GetDataPtr(), record, sizeof record);
    // The stored digest is passed over, so it has to be calculated again, after the new bytes are
    // in place.
    global->CalcMd5();
    VxSeek(in, end, m_iLimit);
    return juce::String();
}

// The library's import member for Quorin files.
juce::String CBankList::ImportX8830Library(CHfcFile* file)
{
    // The importer lives for this one call; an exception from a read passes through to the caller.
    X8830FileImporter importer(this, file);
    return importer.import();
}
