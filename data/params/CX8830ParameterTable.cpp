#include "data/params/CX8830ParameterTable.h"

#include "data/params/X8830Record.h"

namespace {

// Trace hook for lookups of groups that have no rows; prints nothing in
// release builds of the editor.
void DebugLine(const char* text)
{
    (void)text;
}

struct GroupRows {
    const tagVxParameterDescriptor* pRows;
    uint32_t count;
};

// Groups 0 to 8; group 9 is reserved and has no rows.
GroupRows RowsOfGroup(uint32_t group)
{
    using T = CX8830ParameterTable;
    switch (group) {
    case kX8830GroupProgCommon: return {T::sm_amTableProgCommon, T::kNumProgCommon};
    case kX8830GroupTimbreCommon: return {T::sm_amTableTimbreCommon, T::kNumTimbreCommon};
    case kX8830GroupTimbreSynth: return {T::sm_amTableTimbreSynth, T::kNumTimbreSynth};
    case kX8830GroupTimbreModSeq: return {T::sm_amTableTimbreModSeq, T::kNumTimbreModSeq};
    case kX8830GroupTimbreIfx: return {T::sm_amTableTimbreIfx, T::kNumTimbreIfx};
    case kX8830GroupVocoder: return {T::sm_amTableVocoder, T::kNumVocoder};
    case kX8830GroupMfx: return {T::sm_amTableMfx, T::kNumMfx};
    case kX8830GroupArpCommon: return {T::sm_amTableArpCommon, T::kNumArpCommon};
    case kX8830GroupArpParam: return {T::sm_amTableArpParam, T::kNumArpParam};
    default: return {nullptr, 0};
    }
}

void TraceMissingGroup(uint32_t group)
{
    if (group == kX8830GroupReserved)
        DebugLine("now under construction...");
    else if (group > kX8830GroupReserved)
        DebugLine("unknow parameter group...");
}

}  // namespace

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
