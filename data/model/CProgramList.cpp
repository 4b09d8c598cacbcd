/*
 * Holds the 200 programs of a library and applies the single-program operations to each in index
 * order. A set chunk is a header followed by program chunks, so reading checks the header's count
 * and then lets each program read itself from the same stream. Saving writes the set to memory and
 * then to the file, and replaces the backups in a callback once the file is in place.
 */
#include "data/model/CProgramList.h"

#include <algorithm>

#include "data/model/VxReportWriter.h"
#include "data/params/CVxFileException.h"
#include "data/params/VxChunk.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcMemoryOutputStream.h"

CProgramList::CProgramList()
{
    // A freshly constructed CProgram has no record contents yet; this fills all of them.
    Clear();
}

CProgramList::~CProgramList() = default;

bool CProgramList::Assign(CProgramList* other)
{
    if (other == nullptr)
        return false;
    // Each target keeps its own backup, so Restore still leads back to what that slot held before.
    // Assigning a list to itself changes nothing.
    for (int32_t i = 0; i < kNumPrograms; ++i)
        m_aPrograms[i].AssignProgram(&other->m_aPrograms[i]);
    return true;
}

void CProgramList::Clear()
{
    for (CProgram& program : m_aPrograms)
        program.Clear();
}

CProgram* CProgramList::GetProgram(int32_t index)
{
    if (index < 0 || index >= kNumPrograms)
        return nullptr;
    return &m_aPrograms[index];
}

void CProgramList::ReadProgramSetChunk(CHfcInputStream& in, uint64_t limit)
{
    static const tagVxChunkRule rule = {kVxProgramSetChunkId, 0};
    const tagVxChunkHeader header = VxReadChunkHeader(in, limit, rule);
    const uint64_t end = header.End();
    // Checked before the first program is read, because the count indexes the array: 201 would run
    // past its end.
    if (header.iCount > kNumPrograms)
        throw CVxFileException(CVxFileException::kDataSize);
    // Every program chunk holds at least its data: the count must fit.
    if (header.iCount > 0 &&
        static_cast<uint64_t>(header.iCount) * kVxProgramChunkDataSize > static_cast<uint64_t>(header.iDataSize))
        throw CVxFileException(CVxFileException::kDataSize);
    // Each call leaves the stream at the next program chunk, and the set's end is passed as the
    // limit so that no program reads beyond it. Programs past the count keep their contents.
    for (int32_t i = 0; i < header.iCount; ++i)
        m_aPrograms[i].ReadProgramChunk(in, end);
    // Moves past whatever the set chunk still holds, so a following chunk is read from its proper
    // start.
    VxSeek(in, end, limit);
}

void CProgramList::WriteProgramSetChunk(CHfcOutputStream& out)
{
    // The header states the full data size and count in advance, so exactly kNumPrograms chunks
    // have to follow.
    VxWriteChunkHeader(out, kVxProgramSetChunkId, kVxProgramSetDataSize, kVxFileFormatVersion, kVxParameterVersion,
                       kVxParameterMinorVersion, kNumPrograms, kVxProgramChunkSize);
    for (CProgram& program : m_aPrograms)
        program.WriteProgramChunk(out);
}

void CProgramList::UpdateBackups()
{
    for (CProgram& program : m_aPrograms)
        program.UpdateBackup();
}

std::vector<CProgram::tagProgramBlock> CProgramList::GetProgramBlocks() const
{
    std::vector<CProgram::tagProgramBlock> blocks(kNumPrograms);
    for (int32_t i = 0; i < kNumPrograms; ++i)
        m_aPrograms[i].GetProgramBlock(&blocks[i]);
    return blocks;
}

void CProgramList::SetBackups(const std::vector<CProgram::tagProgramBlock>& blocks)
{
    // A shorter vector leaves the remaining backups alone, and surplus blocks are ignored.
    const size_t n = std::min(blocks.size(), static_cast<size_t>(kNumPrograms));
    for (size_t i = 0; i < n; ++i)
        m_aPrograms[i].SetBackup(blocks[i]);
}

bool CProgramList::LoadFromFile(CHfcFile* file, tagBankHeader* /*header*/)
{
    VxReadFromFile(file, [this](CHfcInputStream& in, uint64_t limit) { ReadProgramSetChunk(in, limit); });
    return true;
}

bool CProgramList::SaveToFile(CHfcFile* file)
{
    CHfcMemoryOutputStream out(kFileSize + 1, 4096);
    WriteProgramSetChunk(out);
    VxWriteToFile(file, out);
    // The snapshot is taken now and moved with the callback, so later edits are not mistaken for
    // saved ones. The list must outlive the callback.
    file->WhenInPlace([this, saved = GetProgramBlocks()]() { SetBackups(saved); });
    return true;
}

void CProgramList::WriteReport(CHfcOutputStream& out)
{
    // Three writes form one header line; the newline comes with the last. The columns must match
    // the order in WriteReportLine.
    FileWriteLine(&out, "No.\tProgram Name\tCategory\tProgrammer Name\tPriority\tComment\t");
    FileWriteLine(&out, "Voice Mode\t");
    FileWriteLine(&out, "Arp SW\tArp Assign\n");
    for (int32_t i = 0; i < kNumPrograms; ++i)
        m_aPrograms[i].WriteReportLine(out, i);
}

bool CProgramList::SaveReport(CHfcFile* file, CBankList* /*library*/)
{
    CHfcMemoryOutputStream out(32 * 1024, 16 * 1024);
    WriteReport(out);
    return FileWriteStream(file, out);
}
