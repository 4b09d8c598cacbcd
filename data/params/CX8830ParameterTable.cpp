#include "data/params/CX8830ParameterTable.h"

namespace {

// Trace hook for lookups of groups that have no rows; prints nothing in
// release builds of the editor.
void DebugLine(const char* text)
{
    (void)text;
}

struct GroupRows
{
    const tagVxParameterDescriptor* pRows;
    uint32_t count;
};

// Groups 0 to 8; group 9 is reserved and has no rows.
GroupRows RowsOfGroup(uint32_t group)
{
    using T = CX8830ParameterTable;
    switch (group)
    {
    case 0: return {T::sm_amTableProgCommon, T::kNumProgCommon};
    case 1: return {T::sm_amTableTimbreCommon, T::kNumTimbreCommon};
    case 2: return {T::sm_amTableTimbreSynth, T::kNumTimbreSynth};
    case 3: return {T::sm_amTableTimbreModSeq, T::kNumTimbreModSeq};
    case 4: return {T::sm_amTableTimbreIfx, T::kNumTimbreIfx};
    case 5: return {T::sm_amTableVocoder, T::kNumVocoder};
    case 6: return {T::sm_amTableMfx, T::kNumMfx};
    case 7: return {T::sm_amTableArpCommon, T::kNumArpCommon};
    case 8: return {T::sm_amTableArpParam, T::kNumArpParam};
    default: return {nullptr, 0};
    }
}

void TraceMissingGroup(uint32_t group)
{
    if (group == 9)
        DebugLine("now under construction...");
    else if (group > 9)
        DebugLine("unknow parameter group...");
}

} // namespace

const tagVxParameterDescriptor* CX8830ParameterTable::Lookup(uint32_t group, uint32_t index)
{
    const GroupRows rows = RowsOfGroup(group);
    if (rows.pRows == nullptr || index >= rows.count)
        return nullptr;
    return &rows.pRows[index];
}

const tagVxParameterDescriptor* CX8830ParameterTable::GetDescriptor(const tagVxCommonParamId& id) const
{
    // The sub word only picks the timbre block; the rows are shared.
    TraceMissingGroup(id.group);
    return Lookup(id.group, id.index);
}

int32_t CX8830ParameterTable::GetNumDescriptorsInGroup(uint32_t group) const
{
    TraceMissingGroup(group);
    return static_cast<int32_t>(RowsOfGroup(group).count);
}
