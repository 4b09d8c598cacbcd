#pragma once
// Import of Quorin library files ("qorn_all"): the library chunk with its
// program set of 128 programs, which become programs 0 to 127, and its
// global data. The chunks use the native 32-byte header layout.
//
// The library is built in a new library and taken over only when the
// whole import succeeded; a failure leaves the target as it was. Results
// are message keys ("" for success, "FileErrorInvalidId",
// "FileErrorDataSize", "FileErrorInternalError"); bytes missing at the end
// of the file throw CVxFileException 2. Every size comes from the file and
// is checked against what remains of its file or enclosing chunk before it
// is used; no read crosses its chunk's end.

#include <cstdint>

#include <juce_core/juce_core.h>

#include "data/params/VxChunk.h"

class CBankList;
class CHfcFile;
class CHfcInputStream;

class X8830FileImporter {
public:
    enum : int32_t {
        kProgramCount = 128,
        // The native chunk header's layout.
        kIdSize = kVxChunkIdSize,
        kSizeFieldsEnd = kVxChunkSizeFieldsEnd,
        kHeaderFieldsEnd = kVxChunkHeaderFieldsEnd,
        // Record, unused bytes, digest, programmer name, comment, priority
        // and category.
        kProgramReadSize = kVxProgramRecordSize + 16 + 16 + kVxProgrammerNameSize + kVxCommentSize + 2,
        // Record, unused bytes and digest.
        kGlobalReadSize = kVxGlobalRecordSize + 22 + 16,
    };

    // Neither is owned.
    X8830FileImporter(CBankList* library, CHfcFile* file);
    virtual ~X8830FileImporter();
    X8830FileImporter(const X8830FileImporter&) = delete;
    X8830FileImporter& operator=(const X8830FileImporter&) = delete;

    // Reads the file from its position into a new library; on success the
    // target takes its banks, loses its file name and is not modified.
    juce::String import();
    // The same from a stream: the library at its position, inside limit.
    juce::String import(CHfcInputStream& in, uint64_t limit);

    // The steps, on the library being built and the file being read while
    // import runs; outside it they have nothing to read and give
    // "FileErrorInternalError" (initializeBankList then works on the
    // target itself).
    void initializeBankList();
    juce::String importBankList();
    juce::String importProgramSet();
    juce::String importGlobalData();
    juce::String importProgramData(int32_t index);

protected:
    X8830FileImporter(CBankList* library, CHfcFile* file, const char* libraryId, const char* programSetId,
                      const char* globalId);

private:
    struct tagChunk {
        uint64_t iStart;
        uint64_t iDataStart;
        uint64_t iEnd;
    };
    // The sizes of the chunk at the stream's position, checked against
    // limit and required to hold readSize bytes of data; a chunk that is
    // read (known) also needs a header of at least 32 bytes. False when
    // they fail.
    bool ReadChunkSizes(uint64_t limit, uint64_t readSize, uint64_t fieldsEnd, bool known, tagChunk* chunk);
    CBankList* Library() const;
    // Builds work from the stream; the result text.
    juce::String ReadInto(CBankList& work, CHfcInputStream& in, uint64_t limit);
    void TakeOver(CBankList& work);

    CBankList* m_pBankList;
    CHfcFile* m_pFile;
    const char* m_pLibraryId;
    const char* m_pProgramSetId;
    const char* m_pGlobalId;
    // While import runs.
    CBankList* m_pWork = nullptr;
    CHfcInputStream* m_pIn = nullptr;
    uint64_t m_iLimit = 0;
    uint64_t m_iProgramSetEnd = 0;
};
