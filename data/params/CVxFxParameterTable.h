// Master-effect tables: one row per effect type and twenty parameter rows
// per type. Rows are constant data, one static copy per table.
#pragma once

#include <cstdint>

// What a master-effect type is and which of its parameters drive the
// tempo-sync, mod-source and key-sync rules. A parameter number of -1
// means the type lacks that feature.
struct tagVxFxTypeDescriptor {
    const char* pszName;
    int32_t iReserved1;
    int32_t iInitialKnobAssign;  // stored through the 5-bit mask: 255 becomes 31
    int32_t iInitialPolarity;
    int32_t iReserved2;
    int32_t bDelaySync;
    int32_t iDelayRatioParam;      // shown while delay sync is off
    int32_t iDelaySyncRatioParam;  // used while delay sync is on
    int32_t iDelaySyncSwitchParam;
    int32_t bLfoSync;
    int32_t iLfoSyncSwitchParam;
    int32_t iLfoFrequencyParam;
    int32_t iLfoSyncNoteParam;
    int32_t bModSource;
    int32_t iModSourceParam;
    int32_t bKeySync;
    int32_t iKeySyncParam;  // the LFO initial phase is the next parameter
};

// One parameter of an effect type. Unused rows are all zero with an empty
// name and the key "Value".
struct tagVxFxParamDescriptor {
    const char* pszName;
    int32_t bUsed;
    int32_t iMin;
    int32_t iMax;
    int32_t iCenter;
    int32_t bAssignable;
    int32_t iKind;
    int32_t iInitial;
    const char* pszKey;
};

class CVxFxParameterTable {
public:
    virtual ~CVxFxParameterTable() = default;
    // The bool arguments are accepted and ignored.
    virtual const tagVxFxTypeDescriptor* GetFxTypeDescriptor(int32_t type, bool bFlag = false) const = 0;
    virtual const tagVxFxParamDescriptor* GetFxParamDescriptor(int32_t type, int32_t param,
                                                               bool bFlag = false) const = 0;
    virtual int32_t GetNumFxTypes() const { return 0; }
    virtual int32_t GetNumFxParams(int32_t type) const
    {
        (void)type;
        return 0;
    }
};
