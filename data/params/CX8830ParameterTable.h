// The program parameter tables of this instrument: nine groups of rows.
#pragma once

#include "data/params/CVxParameterTable.h"
#include "data/params/X8830Record.h"

class CX8830ParameterTable : public CVxParameterTable {
public:
    enum : int32_t {
        kNumProgCommon = 54,
        kNumTimbreCommon = 26,
        kNumTimbreSynth = 111,
        kNumTimbreModSeq = 60,
        kNumTimbreIfx = 52,
        kNumVocoder = 69,
        kNumMfx = 52,
        kNumArpCommon = 5,
        kNumArpParam = 105,
    };

    const tagVxParameterDescriptor* GetDescriptor(const tagVxCommonParamId& id) const override;
    int32_t GetNumDescriptorsInGroup(uint32_t group) const override;
    int32_t GetNumParameterGroups() const override { return kX8830NumProgramGroups; }

    // The row of (group, index) without needing a table object; null when the
    // group has no rows or the index is past its end. Quiet: no debug lines.
    static const tagVxParameterDescriptor* Lookup(uint32_t group, uint32_t index);

    // Rows, one static copy each; each is defined in its own source file.
    static const tagVxParameterDescriptor sm_amTableProgCommon[kNumProgCommon];
    static const tagVxParameterDescriptor sm_amTableTimbreCommon[kNumTimbreCommon];
    static const tagVxParameterDescriptor sm_amTableTimbreSynth[kNumTimbreSynth];
    static const tagVxParameterDescriptor sm_amTableTimbreModSeq[kNumTimbreModSeq];
    static const tagVxParameterDescriptor sm_amTableTimbreIfx[kNumTimbreIfx];
    static const tagVxParameterDescriptor sm_amTableVocoder[kNumVocoder];
    static const tagVxParameterDescriptor sm_amTableMfx[kNumMfx];  // X8830MfxRows.cpp
    static const tagVxParameterDescriptor sm_amTableArpCommon[kNumArpCommon];
    static const tagVxParameterDescriptor sm_amTableArpParam[kNumArpParam];
};
