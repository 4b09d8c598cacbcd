/*
 * Keeps the global record and a second copy of it, the backup. Clearing and reading refresh the
 * backup at once, while saving does so from a callback given to the file. Assign changes only the
 * record, so Restore can still undo it.
 */
#include "data/model/CGlobal.h"

#include <array>
#include <cstring>

#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"
#include "framework/services/CLogManager.h"

CGlobal::CGlobal()
{
    UpdateBackup();
}

CGlobal::~CGlobal() = default;

void CGlobal::Clear()
{
    // A thrown text is logged and Initialize is tried once more; a second throw leaves the backup
    // untouched.
    try {
        Initialize();
    } catch (const char* text) {
        LogPrintf("Initialize : %s", text != nullptr ? text : "");
        Initialize();
    }
    UpdateBackup();
}

bool CGlobal::Assign(CGlobal* other)
{
    if (other == nullptr)
        return false;
    return CX8830GlobalData::Assign(static_cast<CVxGlobalData*>(other));
}

void CGlobal::ReadGlobalChunk(CHfcInputStream& in, uint64_t limit)
{
    // A throw here skips the backup update.
    ReadChunkWithin(in, limit);
    UpdateBackup();
}

void CGlobal::WriteGlobalChunk(CHfcOutputStream& out)
{
    SaveChunk(out);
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
    // Held by value because the record may change before the callback runs. The callback also uses
    // this object, which must still exist then.
    std::array<uint8_t, kDataSize> saved{};
    std::memcpy(saved.data(), GetDataPtr(), kDataSize);
    file->WhenInPlace([this, saved]() { SetBackup(saved.data()); });
    return true;
}

bool CGlobal::Restore()
{
    std::memcpy(GetDataPtr(), m_aBackup, kDataSize);
    // The bytes were replaced directly, so the digest must be computed again.
    CalcMd5();
    return true;
}

void CGlobal::UpdateBackup()
{
    std::memcpy(m_aBackup, GetDataPtr(), kDataSize);
}

void CGlobal::SetBackup(const uint8_t* record)
{
    if (record != nullptr)
        std::memcpy(m_aBackup, record, kDataSize);
}

bool CGlobal::SaveReport(CHfcFile* /*file*/)
{
    return false;
}
