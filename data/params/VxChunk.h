#pragma once
// The chunk layer of the native files: the 32-byte header every chunk
// begins with, and bounded reads and checked writes around it.
//
// Every read takes a limit: the end of the enclosing chunk (or of the
// file). A chunk's sizes come from outside, so a header is accepted only
// when the chunk fits inside its limit, reaches past the fields that were
// read to learn its size, and holds the data its reader is going to read;
// no read ever crosses the limit. Errors are thrown as CVxFileException:
// 2 when bytes are missing, 3 when a write fails, 5 for a wrong identifier,
// 8 for sizes that fail these checks.

#include <cstdint>
#include <type_traits>

#include "data/params/X8830Record.h"

class CHfcInputStream;
class CHfcOutputStream;

// Chunk identifiers: eight ASCII characters, no terminator in the file.
extern const char kVxLibraryChunkId[];          // "48200AlD"
extern const char kVxProgramSetChunkId[];       // "48200PgS"
extern const char kVxProgramChunkId[];          // "48200PgD"
extern const char kVxGlobalChunkId[];           // "48200GbD"
extern const char kVxLibrarySettingsChunkId[];  // "48200LbP"

enum : int32_t {
    kVxChunkIdSize = 8,
    kVxChunkHeaderSize = 32,
    // Identifier, header size and data size: what a reader must read to
    // learn where a chunk ends.
    kVxChunkSizeFieldsEnd = 14,
    // Identifier to item size: every header field a reader uses.
    kVxChunkHeaderFieldsEnd = 28,

    // The chunks of a library file (the program and global chunks are the
    // records' own, X8830Record.h).
    kVxProgramSetCount = kVxNumPrograms,
    kVxProgramSetDataSize = kVxProgramSetCount * kVxProgramChunkSize,     // 105600
    kVxProgramSetChunkSize = kVxChunkHeaderSize + kVxProgramSetDataSize,  // 105632
    kVxLibrarySettingsDataSize = 128,
    kVxLibrarySettingsChunkSize = kVxChunkHeaderSize + kVxLibrarySettingsDataSize,  // 160
    kVxLibraryChunkCount = 3,
    kVxListInformationCount = 4,
};
static_assert(kVxProgramChunkSize == kVxChunkHeaderSize + kVxProgramChunkDataSize, "program chunk");
static_assert(kVxGlobalChunkSize == kVxChunkHeaderSize + kVxGlobalChunkDataSize, "global chunk");

// The versions written into every program, program-set and library header.
enum : int32_t { kVxFileFormatVersion = 1, kVxParameterVersion = 3, kVxParameterMinorVersion = 0 };

struct tagVxChunkHeader {
    uint64_t iStart = 0;  // stream position of the identifier
    char szId[kVxChunkIdSize + 1] = {};
    int32_t iHeaderSize = 0;
    int32_t iDataSize = 0;
    int32_t iFileFormatVersion = 0;
    int32_t iParameterVersion = 0;
    int32_t iParameterMinorVersion = 0;
    int32_t iCount = 0;
    int32_t iItemSize = 0;

    uint64_t DataStart() const { return iStart + static_cast<uint64_t>(iHeaderSize); }
    uint64_t End() const { return DataStart() + static_cast<uint64_t>(iDataSize); }
};

// What a reader of a known chunk requires of its header.
struct tagVxChunkRule {
    const char* pId;       // the identifier the chunk must carry
    int32_t iMinDataSize;  // the bytes the reader reads after the header
};

// Reads, at the stream's position, the header of a chunk that must carry
// rule.pId and checks it against the rule and the limit. A header size
// below 32 is refused whatever the data size (the header's own fields would
// be read as data). Afterwards the stream stands at the chunk's data.
tagVxChunkHeader VxReadChunkHeader(CHfcInputStream& in, uint64_t limit, const tagVxChunkRule& rule);

// Reads the identifier at the stream's position and goes back to it;
// code 2 when fewer than eight bytes lie before the limit.
void VxPeekChunkId(CHfcInputStream& in, uint64_t limit, char id[kVxChunkIdSize + 1]);

// Passes over the chunk at the stream's position whatever its identifier.
void VxSkipChunk(CHfcInputStream& in, uint64_t limit);

// Exactly count bytes, all before the limit; code 2 otherwise.
void VxReadExact(CHfcInputStream& in, uint64_t limit, void* buffer, int32_t count);
uint8_t VxReadByte(CHfcInputStream& in, uint64_t limit);
int32_t VxReadInt16(CHfcInputStream& in, uint64_t limit);
int32_t VxReadInt32(CHfcInputStream& in, uint64_t limit);
// Moves to position, which must not lie beyond the limit (code 2).
void VxSeek(CHfcInputStream& in, uint64_t position, uint64_t limit);
void VxSkip(CHfcInputStream& in, uint64_t count, uint64_t limit);

// Checked writes: every failure, fills included, throws code 3.
void VxWriteBytes(CHfcOutputStream& out, const void* data, int32_t count);
void VxWriteFill(CHfcOutputStream& out, uint8_t value, int32_t count);
void VxWriteInt8(CHfcOutputStream& out, int32_t value);
void VxWriteInt16(CHfcOutputStream& out, int32_t value);
void VxWriteInt32(CHfcOutputStream& out, int32_t value);
// The 32-byte header with header size 32 and four 0xFF reserved bytes.
void VxWriteChunkHeader(CHfcOutputStream& out, const char* id, int32_t dataSize, int32_t fileFormatVersion,
                        int32_t parameterVersion, int32_t parameterMinorVersion, int32_t count, int32_t itemSize);

class CHfcFile;
class CHfcMemoryOutputStream;

// The most bytes a file of ours, or of a sibling product, may hold from
// where its reading starts. The largest that anyone writes is a Fenn
// library of 200 programs (about 470 KB); ours is 106,048 bytes. Four MB
// leaves room for the chunks a later version may add, and refuses at once
// a file that would only take the reader a long time to pass over.
constexpr uint64_t kVxMaxFileSize = 4 * 1024 * 1024;

// Runs read(in, limit) on the bytes from the file's position to its end,
// with the end as the limit, and leaves the file after what was read. The
// bytes come through a buffer (CHfcFileInputStream), so a file of many
// small chunks costs no system call per chunk. More than kVxMaxFileSize
// bytes is code 9 (kFileTooLarge, with the file's size) before any of them
// is read. When read throws, the file goes back to where it was and the
// exception passes on. Code 0 for a file that is not open or whose length
// cannot be measured.
void VxReadFromFileImpl(CHfcFile* file, void (*read)(void* context, CHfcInputStream& in, uint64_t limit),
                        void* context);

template <class F>
void VxReadFromFile(CHfcFile* file, F&& read)
{
    using Fn = std::remove_reference_t<F>;
    VxReadFromFileImpl(
        file, [](void* context, CHfcInputStream& in, uint64_t limit) { (*static_cast<Fn*>(context))(in, limit); },
        const_cast<void*>(static_cast<const void*>(&read)));
}

// Writes the stream's bytes at the file's position; code 3 when the file
// is not open or takes fewer bytes.
void VxWriteToFile(CHfcFile* file, CHfcMemoryOutputStream& out);
