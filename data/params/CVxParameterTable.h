// Parameter identifiers, descriptor rows and the abstract table that hands
// rows out. Rows are constant data, one static copy per table.
#pragma once

#include <cstdint>

struct tagVxCommonParamId {
    uint32_t group;
    uint32_t index;
    uint32_t sub;  // timbre 0 or 1 for the per-timbre groups 1 to 4, else 0

    bool operator<(const tagVxCommonParamId& o) const
    {
        if (group != o.group)
            return group < o.group;
        if (sub != o.sub)
            return sub < o.sub;
        return index < o.index;
    }
    bool operator==(const tagVxCommonParamId& o) const { return group == o.group && index == o.index && sub == o.sub; }
    bool operator!=(const tagVxCommonParamId& o) const { return !(*this == o); }
};

struct tagVxGlobalParamId {
    uint32_t group;
    uint32_t index;
    bool operator==(const tagVxGlobalParamId& o) const { return group == o.group && index == o.index; }
};

struct tagVxDeviceParamId {
    int32_t a;
    int32_t b;
    bool operator<(const tagVxDeviceParamId& o) const
    {
        if (a != o.a)
            return a < o.a;
        return b < o.b;
    }
    bool operator==(const tagVxDeviceParamId& o) const { return a == o.a && b == o.b; }
};

// Parameter kinds (field 10 of a row).
enum : int32_t {
    kVxKindNone = 0,
    kVxKindValue = 1,
    kVxKindNameChar = 2,
    kVxKindList = 3,
    kVxKindOnOff = 4,
};

// One row of a parameter table. Plain aggregate so tables are written one
// brace-initialised line per row.
struct tagVxParameterDescriptor {
    const char* pszName;
    uint8_t bSupported;
    int32_t iByte;
    int32_t iShift;
    int32_t iMask;
    int32_t iMin;
    int32_t iMax;
    int32_t iCenter;
    uint8_t bAutomation;
    int32_t iKind;
    int32_t iKnobAssign;
    const char* pszKey;
};

tagVxCommonParamId* ComId(tagVxCommonParamId* pId, uint32_t group, uint32_t index, uint32_t sub);
tagVxDeviceParamId DevId(int32_t a, int32_t b);
tagVxGlobalParamId GlobalId(uint32_t group, uint32_t index);

class CVxParameterTable {
public:
    virtual ~CVxParameterTable() = default;
    virtual const tagVxParameterDescriptor* GetDescriptor(const tagVxCommonParamId& id) const = 0;
    virtual int32_t GetNumDescriptorsInGroup(uint32_t group) const
    {
        (void)group;
        return 0;
    }
    virtual int32_t GetNumParameterGroups() const { return 10; }
};
