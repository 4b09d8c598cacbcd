/*
 * Holds the 164-byte global record and moves it to and from its chunk. A new object copies the
 * initial record, and Initialize puts that record back later. Saving writes header, record, filler
 * and digest in that order, and loading reads them back in the same order. Initialize, Assign,
 * SaveChunk and ReadChunkWithin each end their work on the record with CalcMd5, so a new path that
 * changes the bytes should do so too.
 */
#include "data/params/CX8830GlobalData.h"

#include <cstring>

#include "data/params/CVxFileException.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcInputStream.h"
#include "framework/hfc/CHfcOutputStream.h"

const char* const CX8830GlobalData::kBlockId = "48200GbD";

const uint8_t CX8830GlobalData::sm_mInitGlobalData[CX8830GlobalData::kDataSize] = {
    0x00, 0x00, 0x04, 0x03, 0x00, 0x80, 0x12, 0x04, 0x01, 0x39, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x64, 0x00, 0x00,  // 16
    0x05, 0x03, 0x08, 0x09, 0x0F, 0x11, 0x12, 0x13, 0x14, 0x15, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x4A,  // 32
    0x47, 0x4F, 0x1C, 0x1D, 0x1E, 0x44, 0x45, 0x52, 0x07, 0x0A, 0x53, 0x55, 0x56, 0x57, 0x58, 0x49,  // 48
    0x4B, 0x46, 0x48, 0x59, 0x5A, 0x66, 0x4C, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x70, 0x6C, 0x6D, 0x6E,  // 64
    0x73, 0x0C, 0x74, 0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // 80
    0x00, 0x00, 0x00, 0x01, 0x00, 0x28, 0x41, 0x5A, 0x73, 0x82, 0x91, 0xAF, 0x00, 0x00, 0x00, 0x00,  // 96
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 112
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 128
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 144
    0x00, 0x00, 0x00, 0x00,                                                                          // 160
};

CX8830GlobalData::CX8830GlobalData()
{
    // Unlike Initialize, no digest is computed here.
    std::memcpy(m_aRecord, sm_mInitGlobalData, kDataSize);
}

CX8830GlobalData::~CX8830GlobalData() = default;

void CX8830GlobalData::Initialize()
{
    std::memcpy(m_aRecord, sm_mInitGlobalData, kDataSize);
    CalcMd5();
}

bool CX8830GlobalData::Assign(CVxGlobalData* other)
{
    // A null argument also gives a null cast result, so it returns false like an object of another
    // kind.
    CX8830GlobalData* global = dynamic_cast<CX8830GlobalData*>(other);
    if (global == nullptr)
        return false;
    // Assigning an object to itself skips the copy, since memcpy must not get overlapping ranges,
    // and still counts as success.
    if (global != this) {
        std::memcpy(m_aRecord, global->GetDataPtr(), kDataSize);
        CalcMd5();
    }
    return true;
}

CX8830GlobalData& CX8830GlobalData::operator=(CX8830GlobalData& other)
{
    // The result can be ignored: the argument already has this type, so the cast in Assign
    // succeeds.
    Assign(&other);
    return *this;
}

bool CX8830GlobalData::SaveChunk(CHfcOutputStream& stream)
{
    VxWriteChunkHeader(stream, kBlockId, kChunkDataSize, GetFileFormatVersion(), GetParameterVersion(),
                       GetParameterMinorVersion(), 1, kChunkDataSize);
    VxWriteBytes(stream, m_aRecord, kDataSize);
    // These 12 bytes sit between record and digest; ReadChunkWithin skips the same number, so both
    // must change together.
    VxWriteFill(stream, 0xFF, 12);
    CalcMd5();
    VxWriteBytes(stream, GetMd5(), kMd5Size);
    return true;
}

bool CX8830GlobalData::LoadChunk(CHfcInputStream& stream)
{
    // A lone chunk may reach as far as the stream does. No path returns false, so a failed read
    // can only leave as an exception.
    ReadChunkWithin(stream, stream.GetTotalLength());
    return true;
}

void CX8830GlobalData::ReadChunkWithin(CHfcInputStream& stream, uint64_t limit)
{
    static const tagVxChunkRule rule = {kBlockId, kChunkDataSize};
    const tagVxChunkHeader header = VxReadChunkHeader(stream, limit, rule);
    const uint64_t end = header.End();
    // Reading goes into locals first, so an exception halfway leaves the object's record and
    // versions as they were.
    uint8_t record[kDataSize];
    unsigned char md5[kMd5Size];
    VxReadExact(stream, end, record, kDataSize);
    VxSkip(stream, 12, end);
    VxReadExact(stream, end, md5, kMd5Size);  // not compared: recomputed below
    // Continues from the end the header gives, not from where the last read stopped.
    VxSeek(stream, end, limit);

    std::memcpy(m_aRecord, record, kDataSize);
    SetFileFormatVersion(header.iFileFormatVersion);
    SetParameterVersion(header.iParameterVersion);
    SetParameterMinorVersion(header.iParameterMinorVersion);
    CalcMd5();
}
