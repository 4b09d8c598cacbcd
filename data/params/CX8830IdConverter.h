// This instrument's address pairs for every program parameter row, and the
// automation index table.
#pragma once

#include "data/params/CVxIdConverter.h"
#include "data/params/CX8830ParameterTable.h"

#include <cstdint>
#include <map>

class CX8830IdConverter : public CVxIdConverter {
public:
    enum : uint32_t {
        kNumProgramGroups = 9,  // groups 0 to 8; 9 is reserved
        kNumAutomationIndexes = 8,
    };
    // Rows without an instrument address.
    static constexpr tagVxDeviceParamId kNoDeviceId{255, 255};

    CX8830IdConverter();
    ~CX8830IdConverter() override = default;

    // Fails for group 9 and above or an index past the group's rows; a row
    // without an address gives (255, 255) and true. Groups 1 to 4 carry the
    // timbre in a's high nibble (0x10 timbre 1, 0x20 timbre 2) and fail for a
    // sub other than 0 or 1.
    bool CommonToDevice(const tagVxCommonParamId& common, tagVxDeviceParamId& device) const override;

    // A high nibble of 1 or 2 names a timbre and is stripped before the look-up.
    // Of several rows sharing a pair, the first in group and row order wins.
    // The timbre is kept only for the per-timbre groups; every other group
    // comes back with sub 0.
    bool DeviceToCommon(const tagVxDeviceParamId& device, tagVxCommonParamId& common) const override;

    bool CommonToIndex(const tagVxCommonParamId& common, uint32_t& index) const override;
    bool IndexToCommon(uint32_t index, tagVxCommonParamId& common) const override;

    // The address table of a group (null for group 9 and above) and its rows.
    static const tagVxDeviceParamId* GetGroupTable(uint32_t group);

    static const tagVxDeviceParamId sm_amProgCommonId[CX8830ParameterTable::kNumProgCommon];
    static const tagVxDeviceParamId sm_amTimbreCommonId[CX8830ParameterTable::kNumTimbreCommon];
    static const tagVxDeviceParamId sm_amTimbreSynthId[CX8830ParameterTable::kNumTimbreSynth];
    static const tagVxDeviceParamId sm_amTimbreModSeqId[CX8830ParameterTable::kNumTimbreModSeq];
    static const tagVxDeviceParamId sm_amTimbreIfxId[CX8830ParameterTable::kNumTimbreIfx];
    static const tagVxDeviceParamId sm_amVocoderId[CX8830ParameterTable::kNumVocoder];
    static const tagVxDeviceParamId sm_amMfxId[CX8830ParameterTable::kNumMfx];
    static const tagVxDeviceParamId sm_amArpCommonId[CX8830ParameterTable::kNumArpCommon];
    static const tagVxDeviceParamId sm_amArpParamId[CX8830ParameterTable::kNumArpParam];

    static const tagVxCommonParamId sm_amVstIndexConvertTable[kNumAutomationIndexes];

private:
    std::multimap<tagVxDeviceParamId, tagVxCommonParamId> m_mDeviceToCommon;
    std::map<tagVxCommonParamId, uint32_t> m_mCommonToIndex;
    int32_t m_aiNumRows[kNumProgramGroups];
};
