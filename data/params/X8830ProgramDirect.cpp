#include "data/params/X8830ProgramDirect.h"

#include "data/params/CX8830FxParameterTable.h"
#include "data/params/CX8830ParameterTable.h"
#include "data/params/VxPacking.h"

namespace {

void DebugLine(const char* text)
{
    (void)text;
}

constexpr uint32_t kGroupMfx = 6;

// Tempo and the vocoder band holds are little-endian 16-bit fields.
bool IsSixteenBit(const tagVxCommonParamId& id)
{
    return (id.group == 7 && id.index == 0) || (id.group == 5 && id.index >= 53 && id.index <= 68);
}

// The supported row of the identifier, or null. The identifier may come from a
// clipboard or drag block, so a timbre other than 0 or 1 is refused here: it
// would address the vocoder block or run past the record.
const tagVxParameterDescriptor* SupportedRow(const tagVxCommonParamId& id)
{
    if (id.group >= 1 && id.group <= 4 && id.sub > 1)
        return nullptr;
    const tagVxParameterDescriptor* d = CX8830ParameterTable::Lookup(id.group, id.index);
    if (d == nullptr || !d->bSupported)
        return nullptr;
    return d;
}

// The field's block base when the whole field lies inside the record, else
// false. A row that fails this is never applied, whatever its flags say.
bool FieldBlock(const tagVxCommonParamId& id, const tagVxParameterDescriptor* d, int32_t* pBase)
{
    if (!X8830GetProgramBlockBase(id, pBase))
    {
        if (id.group == 3 || id.group == 9)
            DebugLine("unsupported parameter...");
        return false;
    }
    const int32_t width = IsSixteenBit(id) ? 2 : 1;
    const int64_t first = static_cast<int64_t>(*pBase) + d->iByte;
    if (first < 0 || first + width > kX8830ProgramRecordBytes)
        return false;
    if (d->iShift < 0 || d->iShift > 7)
        return false;
    return true;
}

} // namespace

bool X8830GetProgramBlockBase(const tagVxCommonParamId& id, int32_t* pBase)
{
    switch (id.group)
    {
    case 0:
    case 7:
        *pBase = 0;
        return true;
    case 1:
    case 2:
    case 4:
        if (id.sub > 1)
            return false;
        *pBase = 16 + 96 * static_cast<int32_t>(id.sub);
        return true;
    case 5:
        *pBase = 208;
        return true;
    case 6:
        *pBase = 286;
        return true;
    case 8:
        *pBase = 338;
        return true;
    default:
        return false;
    }
}

int32_t X8830GetProgramParameterDirect(const uint8_t* pRecord, const tagVxCommonParamId& id)
{
    if (pRecord == nullptr)
        return 0;
    const tagVxParameterDescriptor* d = SupportedRow(id);
    if (d == nullptr)
        return 0;
    int32_t base = 0;
    if (!FieldBlock(id, d, &base))
        return 0;
    if (id.group == kGroupMfx)
        return X8830MfxGetDirect(pRecord, id.index);
    if (IsSixteenBit(id))
        return VxReadPacked16(pRecord + base, d);
    return VxReadPackedField(pRecord + base, d);
}

void X8830SetProgramParameterDirect(uint8_t* pRecord, const tagVxCommonParamId& id, int32_t value)
{
    if (pRecord == nullptr)
        return;
    const tagVxParameterDescriptor* d = SupportedRow(id);
    if (d == nullptr)
        return;
    int32_t base = 0;
    if (!FieldBlock(id, d, &base))
        return;
    if (IsSixteenBit(id))
    {
        VxWritePacked16(pRecord + base, d, value);
        return;
    }
    // An 8-bit field keeps only the low byte of value + centre, so pass just
    // the low byte of the value: the same field, and no overflow for the
    // extreme values an unclipped caller may hand in.
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFu);
    if (id.group == kGroupMfx)
        X8830MfxSetDirect(pRecord, id.index, low);
    else
        VxWritePackedField(pRecord + base, d, low);
}
