#include "data/model/CGlobal.h"

#include <cstring>

#include "data/params/VxChunk.h"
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
    ReadChunkWithin(in, limit);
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
    return true;
}

bool CGlobal::SaveReport(CHfcFile* /*file*/)
{
    return false;
}
