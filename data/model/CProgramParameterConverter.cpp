/*
 * Upgrades a program record in place, one version at a time, using the program's parameter version
 * to decide which steps still apply. The first step renumbers PCM waves and notes any that have
 * just an approximate counterpart; the second moves the ribbon bytes and resets the category.
 * Execute runs them in order, since the second step accepts what the first leaves behind, and
 * finally marks the name if a wave was approximate.
 */
#include "data/model/CProgramParameterConverter.h"

#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/X8830ProgramDirect.h"

namespace {

// The index is the old wave number and the entry the new one: 0 becomes 28 and 29 becomes 3.
// Several old numbers can share an entry, as 51 and 52 both become 26, so the mapping cannot be
// reversed.
const uint8_t kPcmWave1To2[64] = {
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,  // 0-15
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 3,  4,  2,   // 16-31
    9,  11, 33, 12, 13, 5,  7,  17,                                  // 32-39
    18, 19, 20, 21, 22, 23, 24, 59,                                  // 40-47
    57, 58, 25, 26, 26, 27, 27, 26,                                  // 48-55
    60, 60, 61, 60, 61, 62, 62, 63,                                  // 56-63
};

// Lists old numbers, not new ones. Of the two that become 26 above, 51 counts as approximate and
// 52 does not.
bool IsApproximate(int32_t number)
{
    switch (number) {
    case 31:
    case 33:
    case 34:
    case 35:
    case 37:
    case 51:
    case 53:
    case 55:
    case 57:
    case 59:
    case 60:
    case 61: return true;
    default: return false;
    }
}

enum : uint32_t { kRowOscWave = 19, kRowOscPcmWave = 24 };
enum : int32_t { kWavePcm = 6 };

// Through the accessor when it exists (clipped, as every edit), else the
// raw field.
int32_t GetParam(CProgram* program, const tagVxCommonParamId& id)
{
    if (CVxProgramAccessor* accessor = VxGetProgramAccessor())
        return accessor->GetParameter(program, id);
    return X8830GetProgramParameterDirect(program->GetDataPtr(), id);
}

void SetParam(CProgram* program, const tagVxCommonParamId& id, int32_t value)
{
    if (CVxProgramAccessor* accessor = VxGetProgramAccessor())
        accessor->SetParameter(program, id, value);
    else
        X8830SetProgramParameterDirect(program->GetDataPtr(), id, value);
}

}  // namespace

int32_t CProgramParameterConverter::ConvertPcmWave1To2(int32_t number, bool* approximate)
{
    if (approximate != nullptr)
        *approximate = false;
    if (number < 0 || number >= 64)
        return number;
    if (approximate != nullptr)
        *approximate = IsApproximate(number);
    return kPcmWave1To2[number];
}

bool CProgramParameterConverter::Execute()
{
    // Reset first, so that running the same converter again does not report an earlier result.
    m_bPcmError = false;
    m_bConverted = false;
    if (m_pProgram == nullptr)
        return false;
    // The result is not needed: a version 2 record is refused here and still goes on to the next
    // step, while version 3 is refused by both.
    Convert1To2();
    const bool result = Convert2To3();
    // Overwrites the record's name bytes alone. The program's separate name copy is left to the
    // caller, which derives it afterwards.
    if (m_bPcmError) {
        uint8_t* name = m_pProgram->GetDataPtr();
        for (int32_t i = 0; i < CProgram::kNameLength; ++i)
            name[i] = '*';
        name[3] = 'P';
    }
    return result;
}

bool CProgramParameterConverter::Convert1To2()
{
    if (m_pProgram == nullptr || m_pProgram->GetParameterVersion() > 1)
        return false;
    for (uint32_t t = 0; t < 2; ++t) {
        // A timbre whose oscillator uses another wave keeps its PCM number unconverted and cannot
        // cause the mark.
        if (GetParam(m_pProgram, {kX8830GroupTimbreSynth, kRowOscWave, t}) != kWavePcm)
            continue;
        const tagVxCommonParamId pcm = {kX8830GroupTimbreSynth, kRowOscPcmWave, t};
        bool approximate = false;
        const int32_t converted = ConvertPcmWave1To2(GetParam(m_pProgram, pcm), &approximate);
        if (approximate)
            m_bPcmError = true;
        SetParam(m_pProgram, pcm, converted);
    }
    // Raised even when neither timbre used a PCM wave. It also prevents a second renumbering,
    // which would turn 0 into 28 and then 28 into 56.
    m_pProgram->SetParameterVersion(2);
    return true;
}

bool CProgramParameterConverter::Convert2To3()
{
    if (m_pProgram == nullptr || m_pProgram->GetParameterVersion() > 2)
        return false;
    // Version 2 kept the long-ribbon settings in program-common bytes 9 to
    // 11 and 15; version 3 keeps them with the ribbon settings.
    uint8_t* record = m_pProgram->GetDataPtr();
    uint8_t* ribbon = record + kX8830RibbonBase;
    // The order changes in the move: bytes 9 to 11 go to places 2 to 4, and byte 15 goes in front
    // of them to place 1.
    ribbon[2] = record[9];
    ribbon[3] = record[10];
    ribbon[4] = record[11];
    ribbon[1] = record[15];
    ribbon[0] = 1;                   // short-ribbon lock off, assign 1
    record[kX8830CategoryByte] = 0;  // category 0
    m_bConverted = true;
    m_pProgram->SetParameterVersion(3);
    return true;
}
