/*
 * Gives clipped and direct access to global parameters held in a data object. Each read or write
 * first checks that the object carries a record of the expected size, then hands the record to the
 * direct field functions. The accessor owns its parameter table, and the two functions at the end
 * manage the shared instance.
 */
#include "data/params/CX8830GlobalAccessor.h"

#include "data/params/CVxGlobalData.h"
#include "data/params/CX8830GlobalParameterTable.h"
#include "data/params/X8830GlobalDirect.h"

namespace {
// The record of a data object that really holds a global record of this
// instrument, else null: a bare CVxGlobalData has none, and a record of
// another size must not be read with these offsets.
uint8_t* GlobalRecordOf(CVxGlobalData* data)
{
    if (!data || data->GetDataSize() != kVxGlobalRecordSize)
        return nullptr;
    return data->GetDataPtr();
}

// The minimum is tested last, so it wins if the limits ever cross.
int32_t Clip(int32_t value, int32_t min, int32_t max)
{
    if (value > max)
        value = max;
    if (value < min)
        value = min;
    return value;
}
}  // namespace

CX8830GlobalAccessor::CX8830GlobalAccessor()
{
    // Owned by this object and released in its destructor.
    m_pParameterTable = new CX8830GlobalParameterTable();
}

CX8830GlobalAccessor::~CX8830GlobalAccessor()
{
    delete m_pParameterTable;
    m_pParameterTable = nullptr;
}

int32_t CX8830GlobalAccessor::GetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id)
{
    // Without a usable record the direct read gives 0, which is still clipped, so a parameter
    // whose minimum is above 0 yields that minimum.
    return Clip(GetParameterDirect(data, id), GetParameterMin(data, id), GetParameterMax(data, id));
}

void CX8830GlobalAccessor::SetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value)
{
    SetParameterDirect(data, id, Clip(value, GetParameterMin(data, id), GetParameterMax(data, id)));
}

int32_t CX8830GlobalAccessor::GetParameterDirect(CVxGlobalData* data, const tagVxGlobalParamId& id)
{
    const uint8_t* record = GlobalRecordOf(data);
    return record ? X8830GetGlobalParameterDirect(record, id) : 0;
}

void CX8830GlobalAccessor::SetParameterDirect(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value)
{
    uint8_t* record = GlobalRecordOf(data);
    // Without a usable record the write is dropped, and the caller gets no sign of it.
    if (record)
        X8830SetGlobalParameterDirect(record, id, value);
}

bool CX8830GlobalAccessor::IsEnable(CVxGlobalData*, const tagVxGlobalParamId& id)
{
    // These three parameters are disabled whatever their descriptors say. Otherwise the
    // descriptor's support flag decides, and an id without a descriptor counts as enabled.
    if ((id.group == 1 && id.index == 0) || (id.group == 1 && id.index == 2) || (id.group == 0 && id.index == 9))
        return false;
    const tagVxParameterDescriptor* d = GetParameterDescriptor(id);
    return d ? d->bSupported != 0 : true;
}

CVxGlobalAccessor* VxCreateGlobalAccessor()
{
    // Creation and destruction must name the same accessor class, since the singleton template
    // keeps a separate instance for each.
    return CVxGlobalAccessorSingleton<CX8830GlobalAccessor>::CreateInstance();
}

void VxDestroyGlobalAccessor()
{
    CVxGlobalAccessorSingleton<CX8830GlobalAccessor>::DestroyInstance();
}
