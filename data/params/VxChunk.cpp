/*
 * Reads and writes the chunk framing shared by the file formats, with little-endian numbers. Each
 * read is held against a limit, an absolute stream position, and each failure is thrown as a
 * CVxFileException, so callers need not test results. VxReadChunkHeader first checks a chunk
 * against its surroundings, then narrows the limit to the chunk's own end and leaves the stream at
 * the data. The last two functions tie this to a file: reading puts the position back on failure,
 * writing takes a finished memory stream.
 */
#include "data/params/VxChunk.h"

#include <cstring>

#include "data/params/CVxFileException.h"
#include "framework/hfc/CHfcInputStream.h"
#include "framework/hfc/CHfcOutputStream.h"
#include "platform/core/PlatBytes.h"

// Eight characters each; the file holds them without the terminating NUL.
const char kVxLibraryChunkId[] = "48200AlD";
const char kVxProgramSetChunkId[] = "48200PgS";
const char kVxProgramChunkId[] = "48200PgD";
const char kVxGlobalChunkId[] = "48200GbD";
const char kVxLibrarySettingsChunkId[] = "48200LbP";

namespace {

[[noreturn]] void Fail(int32_t code)
{
    throw CVxFileException(code);
}

// Bytes left before the limit (0 when the stream stands at or beyond it).
uint64_t Remaining(CHfcInputStream& in, uint64_t limit)
{
    const uint64_t position = in.GetPosition();
    // Compared before subtracting, as the unsigned difference would wrap: position 600 with limit
    // 528 gives 0, not a huge count.
    return position < limit ? limit - position : 0;
}

// The chunk's start and identifier.
void ReadId(CHfcInputStream& in, uint64_t limit, tagVxChunkHeader& header)
{
    // Taken before the identifier is read, because the chunk's sizes count from its first byte.
    header.iStart = in.GetPosition();
    VxReadExact(in, limit, header.szId, kVxChunkIdSize);
    header.szId[kVxChunkIdSize] = '\0';
}

// The checks every chunk's sizes pass.
void CheckSizes(const tagVxChunkHeader& header, uint64_t limit)
{
    // Negative sizes have to go before the casts below, which would turn -1 into an enormous
    // unsigned number.
    if (header.iHeaderSize < 0 || header.iDataSize < 0)
        Fail(CVxFileException::kDataSize);
    // A chunk must end beyond its size fields, or a reader would stand still.
    const uint64_t size = static_cast<uint64_t>(header.iHeaderSize) + static_cast<uint64_t>(header.iDataSize);
    if (size < kVxChunkSizeFieldsEnd)
        Fail(CVxFileException::kDataSize);
    // Compares with the room left instead of adding to the start, which could overflow. From start
    // 100 to limit 628 there is room for 528 bytes: sizes 32 and 496 just fit, 32 and 497 fail.
    if (header.iStart > limit || size > limit - header.iStart)
        Fail(CVxFileException::kDataSize);
}

}  // namespace

void VxReadExact(CHfcInputStream& in, uint64_t limit, void* buffer, int32_t count)
{
    if (count <= 0)
        return;
    // Tested before reading, so a field that crosses the limit fails without moving the stream,
    // even if the stream itself has more bytes.
    if (Remaining(in, limit) < static_cast<uint64_t>(count))
        Fail(CVxFileException::kReadData);
    if (in.Read(buffer, count) != count)
        Fail(CVxFileException::kReadData);
}

uint8_t VxReadByte(CHfcInputStream& in, uint64_t limit)
{
    uint8_t value = 0;
    VxReadExact(in, limit, &value, 1);
    return value;
}

int32_t VxReadInt16(CHfcInputStream& in, uint64_t limit)
{
    uint8_t b[2];
    VxReadExact(in, limit, b, 2);
    // Sign-extended: the bytes FF FF give -1, not 65535. Sizes read this way can be negative,
    // hence the test in CheckSizes.
    return static_cast<int16_t>(PlatGetLe16(b));
}

int32_t VxReadInt32(CHfcInputStream& in, uint64_t limit)
{
    uint8_t b[4];
    VxReadExact(in, limit, b, 4);
    return static_cast<int32_t>(PlatGetLe32(b));
}

void VxSeek(CHfcInputStream& in, uint64_t position, uint64_t limit)
{
    // Works in both directions. The position is read back, so a stream that reports success but
    // stands elsewhere also fails.
    if (position > limit || !in.SetPosition(position) || in.GetPosition() != position)
        Fail(CVxFileException::kReadData);
}

void VxSkip(CHfcInputStream& in, uint64_t count, uint64_t limit)
{
    // Checking the bytes left first also keeps the sum below from overflowing.
    if (Remaining(in, limit) < count)
        Fail(CVxFileException::kReadData);
    VxSeek(in, in.GetPosition() + count, limit);
}

tagVxChunkHeader VxReadChunkHeader(CHfcInputStream& in, uint64_t limit, const tagVxChunkRule& rule)
{
    tagVxChunkHeader header;
    ReadId(in, limit, header);
    // Compared before the sizes are read, so a chunk of another kind is reported as a wrong
    // identifier and not as a size error.
    if (std::memcmp(header.szId, rule.pId, kVxChunkIdSize) != 0)
        Fail(CVxFileException::kInvalidId);
    header.iHeaderSize = VxReadInt16(in, limit);
    header.iDataSize = VxReadInt32(in, limit);
    CheckSizes(header, limit);
    // A longer header is accepted, a shorter one is not.
    if (header.iHeaderSize < kVxChunkHeaderSize)
        Fail(CVxFileException::kDataSize);
    // The data the reader is going to read must lie inside the chunk.
    if (header.iDataSize < rule.iMinDataSize)
        Fail(CVxFileException::kDataSize);
    // So must the rest of the header fields.
    const uint64_t end = header.End();
    if (end - header.iStart < kVxChunkHeaderFieldsEnd)
        Fail(CVxFileException::kDataSize);
    header.iFileFormatVersion = VxReadInt16(in, end);
    header.iParameterVersion = VxReadInt16(in, end);
    header.iParameterMinorVersion = VxReadInt16(in, end);
    header.iCount = VxReadInt32(in, end);
    header.iItemSize = VxReadInt32(in, end);
    // The fields read so far end 28 bytes into the chunk; the seek passes the four fill bytes and
    // anything more that a longer header declares.
    VxSeek(in, header.DataStart(), end);
    return header;
}

// Puts the stream back at the chunk's start, so the reader chosen by the identifier can read the
// whole header itself.
void VxPeekChunkId(CHfcInputStream& in, uint64_t limit, char id[kVxChunkIdSize + 1])
{
    const uint64_t start = in.GetPosition();
    VxReadExact(in, limit, id, kVxChunkIdSize);
    id[kVxChunkIdSize] = '\0';
    VxSeek(in, start, limit);
}

// Accepts any identifier and checks only the sizes, so unknown chunks can be passed over. The
// minimum size in CheckSizes makes each call move forward, which a loop over chunks relies on.
void VxSkipChunk(CHfcInputStream& in, uint64_t limit)
{
    tagVxChunkHeader header;
    ReadId(in, limit, header);
    header.iHeaderSize = VxReadInt16(in, limit);
    header.iDataSize = VxReadInt32(in, limit);
    CheckSizes(header, limit);
    VxSeek(in, header.End(), limit);
}

void VxWriteBytes(CHfcOutputStream& out, const void* data, int32_t count)
{
    if (count > 0 && !out.Write(data, count))
        Fail(CVxFileException::kWriteData);
}

void VxWriteFill(CHfcOutputStream& out, uint8_t value, int32_t count)
{
    if (count > 0 && !out.FillBytesChecked(value, count))
        Fail(CVxFileException::kWriteData);
}

void VxWriteInt8(CHfcOutputStream& out, int32_t value)
{
    // Keeps the low eight bits: -1 is written as 0xFF, 300 as 44.
    const uint8_t b = static_cast<uint8_t>(value & 0xFF);
    VxWriteBytes(out, &b, 1);
}

void VxWriteInt16(CHfcOutputStream& out, int32_t value)
{
    uint8_t b[2];
    PlatPutLe16(b, static_cast<uint16_t>(value));
    VxWriteBytes(out, b, 2);
}

void VxWriteInt32(CHfcOutputStream& out, int32_t value)
{
    uint8_t b[4];
    PlatPutLe32(b, static_cast<uint32_t>(value));
    VxWriteBytes(out, b, 4);
}

// The order must match VxReadChunkHeader. The fields take 8+2+4+2+2+2+4+4 bytes, and the closing
// fill brings them to 32.
void VxWriteChunkHeader(CHfcOutputStream& out, const char* id, int32_t dataSize, int32_t fileFormatVersion,
                        int32_t parameterVersion, int32_t parameterMinorVersion, int32_t count, int32_t itemSize)
{
    VxWriteBytes(out, id, kVxChunkIdSize);
    VxWriteInt16(out, kVxChunkHeaderSize);
    VxWriteInt32(out, dataSize);
    VxWriteInt16(out, fileFormatVersion);
    VxWriteInt16(out, parameterVersion);
    VxWriteInt16(out, parameterMinorVersion);
    VxWriteInt32(out, count);
    VxWriteInt32(out, itemSize);
    VxWriteFill(out, 0xFF, 4);
}

#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcFileInputStream.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

void VxReadFromFileImpl(CHfcFile* file, void (*read)(void* context, CHfcInputStream& in, uint64_t limit), void* context)
{
    int64_t start = 0;
    // Fails before the try block, since without a known start there is no position to restore.
    if (file == nullptr || !file->IsOpened() || !file->GetPos(&start))
        Fail(CVxFileException::kFileOpen);
    try {
        // Measuring moves the file only: nothing of the body is read yet.
        CHfcFileInputStream in(file);
        // A file whose length cannot be had cannot be read within it.
        if (in.HasFailed())
            Fail(CVxFileException::kFileOpen);
        const uint64_t end = in.GetTotalLength();
        // Only the part from the start position counts: a 1000-byte file entered at 200 is
        // measured as 800. The first test keeps the subtraction from wrapping when the start lies
        // beyond the end.
        if (end > static_cast<uint64_t>(start) && end - static_cast<uint64_t>(start) > kVxMaxFileSize)
            throw CVxFileException::FileTooLarge(end);
        read(context, in, end);
    } catch (...) {
        // Whatever was thrown, the caller finds the file where it was and can try another reader.
        // After success nothing is moved back.
        file->SetPos(start, CHfcFile::kPosStart);
        throw;
    }
}

void VxWriteToFile(CHfcFile* file, CHfcMemoryOutputStream& out)
{
    if (file == nullptr || !file->IsOpened())
        Fail(CVxFileException::kWriteData);
    // The content was built in memory beforehand, so an error while building it has not touched
    // the file. A short write here does throw, but the bytes already written stay.
    const int32_t size = out.GetDataSize();
    if (size > 0 && file->Write(out.GetData(), size) != size)
        Fail(CVxFileException::kWriteData);
}
