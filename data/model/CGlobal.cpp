#include "data/model/CGlobal.h"

#include <cstring>

#include "data/files/VxChunk.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/services/CLogManager.h"

CGlobal::CGlobal() = default;

CGlobal::~CGlobal() = default;

void CGlobal::Clear()
{
    try {
        Initialize();
    } catch (const char* text) {
        LogPrintf("Initialize : %s", text != nullptr ? text : "");
        Initialize();
    }
}

bool CGlobal::Assign(CGlobal* other)
{
    if (other == nullptr)
        return false;
    return CX8830GlobalData::Assign(static_cast<CVxGlobalData*>(other));
}

void CGlobal::ReadGlobalChunk(CHfcInputStream& in, uint64_t limit)
{
    // A short header is refused whatever the data size (it would be read as
    // the record).
    static const tagVxChunkRule rule = {kVxGlobalChunkId, kVxGlobalChunkDataSize, true};
    const tagVxChunkHeader header = VxReadChunkHeader(in, limit, rule);
    const uint64_t end = header.End();
    uint8_t record[kVxGlobalRecordSize];
    uint8_t digest[kMd5Size];
    VxReadExact(in, end, record, kVxGlobalRecordSize);
    VxSkip(in, 12, end);
    VxReadExact(in, end, digest, kMd5Size);  // not used: recomputed below
    VxSeek(in, end, limit);

    std::memcpy(GetDataPtr(), record, kVxGlobalRecordSize);
    SetFileFormatVersion(header.iFileFormatVersion);
    SetParameterVersion(header.iParameterVersion);
    SetParameterMinorVersion(header.iParameterMinorVersion);
    CalcMd5();
}

void CGlobal::WriteGlobalChunk(CHfcOutputStream& out)
{
    VxWriteChunkHeader(out, kVxGlobalChunkId, kVxGlobalChunkDataSize, GetFileFormatVersion(), GetParameterVersion(),
                       GetParameterMinorVersion(), 1, kVxGlobalChunkDataSize);
    VxWriteBytes(out, GetDataPtr(), kVxGlobalRecordSize);
    VxWriteFill(out, 0xFF, 12);
    CalcMd5();
    VxWriteBytes(out, GetMd5(), kMd5Size);
}

bool CGlobal::LoadFromFile(CHfcFile* file)
{
    VxReadFromFile(file, [this](CHfcInputStream& in, uint64_t limit) { ReadGlobalChunk(in, limit); });
    return true;
}

bool CGlobal::SaveToFile(CHfcFile* file)
{
    CHfcMemoryOutputStream out(kFileSize + 1, 256);
    WriteGlobalChunk(out);
    VxWriteToFile(file, out);
    return true;
}

bool CGlobal::SaveReport(CHfcFile* /*file*/)
{
    return false;
}
