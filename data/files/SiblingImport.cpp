#include "data/files/SiblingImport.h"

#include <cstring>

#include "data/model/CProgram.h"
#include "data/model/CProgramParameterConverter.h"
#include "data/params/X8830Record.h"
#include "framework/services/CLogManager.h"

void ApplySiblingProgramPatches(uint8_t* record)
{
    for (int32_t timbre = 0; timbre < kX8830NumTimbres; ++timbre) {
        uint8_t* block = record + kX8830TimbreBase + kX8830TimbreSize * timbre;
        block[kX8830TimbrePatch6Source] = 12;
        block[kX8830TimbrePatch6Destination] = 7;
        block[kX8830TimbreRibbonFilterIntensity] = 127;
    }
    // The last common byte holds the siblings' octave bits in its high nibble.
    const int32_t lastCommon = kX8830CommonBase + kX8830CommonSize - 1;
    record[kX8830VoiceByte] = static_cast<uint8_t>(record[kX8830VoiceByte] | (record[lastCommon] >> 4));
    uint8_t* ribbon = record + kX8830RibbonBase;
    ribbon[2] = 1;    // long ribbon timbre select and scale type
    ribbon[3] = 67;   // "Long Ribbon Scale Range"
    ribbon[4] = 67;   // "Long Ribbon (Pitch) Range"
    ribbon[1] = 160;  // long ribbon scale switch and key, short ribbon setting
    for (int32_t effect = 0; effect < kX8830NumMfx; ++effect) {
        uint8_t* block = record + kX8830MfxBase + kX8830MfxSize * effect;
        block[2] = 31;  // "Long Ribbon" assignment
        block[3] = 0;   // "Long Ribbon Polarity"
    }
    ribbon[0] = 1;  // short ribbon lock and assignment
    record[kX8830CategoryByte] = 0;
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
