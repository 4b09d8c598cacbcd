#include "data/files/SiblingImport.h"

#include <cstring>

#include "data/model/CProgram.h"
#include "data/model/CProgramParameterConverter.h"
#include "framework/services/CLogManager.h"

void ApplySiblingProgramPatches(uint8_t* record)
{
    for (int32_t timbre = 0; timbre < 2; ++timbre) {
        uint8_t* block = record + 16 + 96 * timbre;
        block[89] = 12;   // "Patch 6 Source"
        block[90] = 7;    // "Patch 6 Destination"
        block[91] = 127;  // "Long Ribbon (Filter) Intensity"
    }
    record[8] = static_cast<uint8_t>(record[8] | (record[15] >> 4));
    record[348] = 1;
    record[349] = 67;
    record[350] = 67;
    record[347] = 160;
    for (int32_t effect = 0; effect < 2; ++effect) {
        uint8_t* block = record + 286 + 24 * effect;
        block[2] = 31;  // "Long Ribbon" assignment
        block[3] = 0;   // "Long Ribbon Polarity"
    }
    record[346] = 1;
    record[351] = 0;
}

void StoreSiblingProgram(CProgram& program, const tagSiblingProgram& source)
{
    char programmer[CProgram::kProgrammerNameLength + 1] = {};
    char comment[CProgram::kCommentLength + 1] = {};
    if (source.pProgrammerName != nullptr)
        std::memcpy(programmer, source.pProgrammerName, CProgram::kProgrammerNameLength);
    if (source.pComment != nullptr)
        std::memcpy(comment, source.pComment, CProgram::kCommentLength);

    // Everything is put together in a work program first, so the library's
    // program takes it in one assignment (which derives the name copy and
    // the oscillator-control memory from the final record).
    CProgram work;
    if (source.pRecord != nullptr)
        std::memcpy(work.GetDataPtr(), source.pRecord, CProgram::kRecordSize);
    work.SetProgrammerName(programmer);
    work.SetComment(comment);
    work.SetPriority(source.iPriority);
    work.SetCategory(source.iCategory);
    work.SetFileFormatVersion(source.iFileFormatVersion);
    work.SetParameterVersion(source.iParameterVersion);
    work.SetParameterMinorVersion(source.iParameterMinorVersion);
    if (!source.bCurrentLayout) {
        CProgramParameterConverter converter(&work);
        if (converter.Execute() && converter.GetPcmError() && source.pRecord != nullptr)
            LogPrintf("\"%8.8s\" PCM convert error.", reinterpret_cast<const char*>(source.pRecord));
    }
    CProgram::SetFixedPatchRouting(work.GetDataPtr());
    work.CalcMd5();

    const bool modified = program.IsModified();
    program.Assign(static_cast<CVxProgramData*>(&work));
    program.SetModified(modified);
    if (program.GetKeepBackup())
        program.UpdateBackup();
}
