// The global parameter tables of this instrument: seven groups of rows, all
// with absolute byte offsets in the 164-byte global record.
#pragma once

#include "data/params/CVxParameterTable.h"
#include "data/params/X8830Record.h"

class CX8830GlobalParameterTable : public CVxParameterTable {
public:
    enum : int32_t {
        kNumGlobalGroups = kX8830NumGlobalGroups,
        kNumGlobal = 10,
        kNumMidi = 7,
        kNumMidiFilter = 4,
        kNumUserScale = 12,
        kNumLongRibbon = 2,
        kNumCcMap = 64,
        kNumFavoriteProgram = 40,
    };

    // Addressed with ComId(group, index, 0); sub is not looked at.
    const tagVxParameterDescriptor* GetDescriptor(const tagVxCommonParamId& id) const override;
    int32_t GetNumDescriptorsInGroup(uint32_t group) const override;
    // As many as the program table reports.
    int32_t GetNumParameterGroups() const override { return kX8830NumProgramGroups; }

    // The row of (group, index), or null outside the tables.
    static const tagVxParameterDescriptor* Lookup(uint32_t group, uint32_t index);

    // Row counts indexed by group.
    static const int32_t sm_aiNumDescriptors[kNumGlobalGroups];

    // Rows, one static copy each (X8830GlobalRows.cpp).
    static const tagVxParameterDescriptor sm_amTableGlobal[kNumGlobal];
    static const tagVxParameterDescriptor sm_amTableMidi[kNumMidi];
    static const tagVxParameterDescriptor sm_amTableMidiFilter[kNumMidiFilter];
    static const tagVxParameterDescriptor sm_amTableUserScale[kNumUserScale];
    static const tagVxParameterDescriptor sm_amTableLongRibbon[kNumLongRibbon];
    static const tagVxParameterDescriptor sm_amTableCcMap[kNumCcMap];
    static const tagVxParameterDescriptor sm_amTableFavoriteProgram[kNumFavoriteProgram];
};
