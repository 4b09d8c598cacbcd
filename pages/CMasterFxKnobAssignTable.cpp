// The long-ribbon assignment list of one master effect.
#include "pages/CMasterFxKnobAssignTable.h"

#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "pages/CMasterFxEditLayer.h"

// Lists which parameters of one master effect accept the long ribbon and translates between the
// stored parameter number and the control index. The constructor reads the effect's type and
// collects the assignable parameters in ascending order; the index lookups then work on that list
// alone. The name lookup asks the accessor again through the kept program pointer, so the program
// must outlive the table.
CMasterFxKnobAssignTable::CMasterFxKnobAssignTable(CProgram* program, unsigned int effect)
    : m_pProgram(program), m_uEffect(effect)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || program == nullptr || effect > 1)
        return;
    // Effect index 1 starts at row 23, so its parameter 4 is row 23 + 3 + 4 = 30.
    const int row = CMasterFxEditLayer::kRowsPerEffect * static_cast<int>(effect);
    m_iEffectType = accessor->GetParameter(program, CMasterFxEditLayer::GetCommonId(row));
    const int params = accessor->GetNumFxParams(m_iEffectType);
    for (int k = 0; k < params && k < kMaxEntries; ++k) {
        const tagVxCommonParamId id = CMasterFxEditLayer::GetCommonId(row + CMasterFxEditLayer::kRowFirstParam + k);
        if (accessor->GetFxParamKnobAssignable(program, id))
            m_aiEntries[m_iCount++] = k;
    }
}

int32_t CMasterFxKnobAssignTable::GetEntry(int32_t i) const
{
    return i >= 0 && i < m_iCount ? m_aiEntries[i] : -1;
}

int32_t CMasterFxKnobAssignTable::IndexControlToParameter(int32_t index) const
{
    // Bounded below too: an index from a widget may be anything.
    if (index < 0 || index > m_iCount)
        return -1;
    // With the entries {2, 5, 9}, index 2 gives parameter 5 and index 0 gives 31.
    return index == 0 ? kAssignOff : m_aiEntries[index - 1];
}

int32_t CMasterFxKnobAssignTable::IndexParameterToControl(int32_t parameter) const
{
    if (parameter == kAssignOff)
        return 0;
    int32_t control = 0;
    // There is no early exit, so of equal entries the last would win; an unlisted parameter keeps
    // 0, the index of "Assign Off".
    for (int32_t i = 0; i < m_iCount; ++i)
        if (m_aiEntries[i] == parameter)
            control = i + 1;
    return control;
}

const char* CMasterFxKnobAssignTable::GetParameterNameByParameterIndex(int32_t parameter) const
{
    if (parameter == kAssignOff)
        return kAssignOffText;
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (parameter < 0 || parameter >= kMaxEntries || accessor == nullptr || m_pProgram == nullptr || m_uEffect > 1)
        return kNoParameterText;
    const int row = CMasterFxEditLayer::kRowsPerEffect * static_cast<int>(m_uEffect) +
                    CMasterFxEditLayer::kRowFirstParam + parameter;
    const tagVxCommonParamId id = CMasterFxEditLayer::GetCommonId(row);
    if (!accessor->GetFxParamKnobAssignable(m_pProgram, id))
        return kAssignOffText;
    const char* name = accessor->GetParameterName(m_pProgram, id);
    return name != nullptr ? name : kNoParameterText;
}

const char* CMasterFxKnobAssignTable::GetParameterNameByControlIndex(int32_t index) const
{
    return GetParameterNameByParameterIndex(IndexControlToParameter(index));
}
