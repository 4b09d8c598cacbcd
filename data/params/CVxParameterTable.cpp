/*
 * Builds parameter identifiers. ComId fills the caller's struct, which must not be null, and
 * returns the same pointer for use inside an expression.
 */
#include "data/params/CVxParameterTable.h"

tagVxCommonParamId* ComId(tagVxCommonParamId* pId, uint32_t group, uint32_t index, uint32_t sub)
{
    pId->group = group;
    pId->index = index;
    pId->sub = sub;
    return pId;
}

tagVxDeviceParamId DevId(int32_t a, int32_t b)
{
    return tagVxDeviceParamId{a, b};
}

tagVxGlobalParamId GlobalId(uint32_t group, uint32_t index)
{
    return tagVxGlobalParamId{group, index};
}
