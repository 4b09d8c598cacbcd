/*
 * Finds global parameter rows by group and index. Both instance methods trace an unknown group;
 * the row search itself is in the static Lookup, which needs no object. Row counts and row arrays
 * are held apart, so a new group needs an entry in both.
 */
#include "data/params/CX8830GlobalParameterTable.h"

namespace {
// Trace hook for lookups of unknown groups; prints nothing.
void DebugLine(const char* text)
{
    (void)text;
}

const tagVxParameterDescriptor* RowsOfGroup(uint32_t group)
{
    using T = CX8830GlobalParameterTable;
    switch (group) {
    case kX8830GlobalGroupGlobal: return T::sm_amTableGlobal;
    case kX8830GlobalGroupMidi: return T::sm_amTableMidi;
    case kX8830GlobalGroupMidiFilter: return T::sm_amTableMidiFilter;
    case kX8830GlobalGroupUserScale: return T::sm_amTableUserScale;
    case kX8830GlobalGroupLongRibbon: return T::sm_amTableLongRibbon;
    case kX8830GlobalGroupCcMap: return T::sm_amTableCcMap;
    case kX8830GlobalGroupFavoriteProgram: return T::sm_amTableFavoriteProgram;
    default: return nullptr;
    }
}
}  // namespace

// Entries must stand in the order of the group constants, because the group number is the
// subscript.
const int32_t CX8830GlobalParameterTable::sm_aiNumDescriptors[kNumGlobalGroups] = {
    kNumGlobal, kNumMidi, kNumMidiFilter, kNumUserScale, kNumLongRibbon, kNumCcMap, kNumFavoriteProgram,
};

const tagVxParameterDescriptor* CX8830GlobalParameterTable::Lookup(uint32_t group, uint32_t index)
{
    if (group >= static_cast<uint32_t>(kNumGlobalGroups))
        return nullptr;
    // With 2 rows in the long ribbon group, index 1 is the last valid one and index 2 gives null.
    if (index >= static_cast<uint32_t>(sm_aiNumDescriptors[group]))
        return nullptr;
    return &RowsOfGroup(group)[index];
}

const tagVxParameterDescriptor* CX8830GlobalParameterTable::GetDescriptor(const tagVxCommonParamId& id) const
{
    // Only traces; Lookup repeats the test and returns null.
    if (id.group >= static_cast<uint32_t>(kNumGlobalGroups))
        DebugLine("unknow parameter group...");
    return Lookup(id.group, id.index);
}

int32_t CX8830GlobalParameterTable::GetNumDescriptorsInGroup(uint32_t group) const
{
    if (group >= static_cast<uint32_t>(kNumGlobalGroups)) {
        DebugLine("unknow parameter group...");
        // GetNumParameterGroups reports the program table's count, so a loop over it may ask for
        // groups beyond these seven; they count as empty.
        return 0;
    }
    return sm_aiNumDescriptors[group];
}
