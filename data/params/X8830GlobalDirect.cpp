/*
 * Reads and writes global record fields by resolving the identifier to a table row; both
 * directions share one row check, so they accept exactly the same identifiers.
 */
#include "data/params/X8830GlobalDirect.h"

#include "data/params/CX8830GlobalParameterTable.h"
#include "data/params/VxPacking.h"

namespace {
// A row whose field may be touched; anything else reads 0 and writes nothing.
const tagVxParameterDescriptor* StoredRow(const tagVxGlobalParamId& id)
{
    const tagVxParameterDescriptor* d = CX8830GlobalParameterTable::Lookup(id.group, id.index);
    // Testing iByte alone is enough, since the packed accessors touch a single byte.
    if (!d || !d->bSupported || d->iByte < 0 || d->iByte >= kVxGlobalRecordSize)
        return nullptr;
    return d;
}
}  // namespace

int32_t X8830GetGlobalParameterDirect(const uint8_t* pRecord164, const tagVxGlobalParamId& id)
{
    const tagVxParameterDescriptor* d = StoredRow(id);
    if (!pRecord164 || !d)
        return 0;
    return VxReadPackedField(pRecord164, d);
}

void X8830SetGlobalParameterDirect(uint8_t* pRecord164, const tagVxGlobalParamId& id, int32_t value)
{
    const tagVxParameterDescriptor* d = StoredRow(id);
    if (!pRecord164 || !d)
        return;
    // An unclipped value wraps: 300 for Transpose is stored as 44.
    VxWritePackedField(pRecord164, d, value);
}
