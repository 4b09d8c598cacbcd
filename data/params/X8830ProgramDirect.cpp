#include "data/params/X8830ProgramDirect.h"

#include "data/params/CX8830FxParameterTable.h"
#include "data/params/CX8830ParameterTable.h"
#include "data/params/VxPacking.h"

namespace {

void DebugLine(const char* text)
{
    (void)text;
}

// Tempo and the vocoder band holds are little-endian 16-bit fields.
bool IsSixteenBit(const tagVxCommonParamId& id)
{
    return (id.group == kX8830GroupArpCommon && id.index == 0) ||
           (id.group == kX8830GroupVocoder && id.index >= 53 && id.index <= 68);
}

bool IsPerTimbre(uint32_t group)
{
    return group == kX8830GroupTimbreCommon || group == kX8830GroupTimbreSynth || group == kX8830GroupTimbreModSeq ||
           group == kX8830GroupTimbreIfx;
}

// The supported row of the identifier, or null. The identifier may come from a
// clipboard or drag block, so a timbre other than 0 or 1 is refused here: it
// would address the vocoder block or run past the record.
const tagVxParameterDescriptor* SupportedRow(const tagVxCommonParamId& id)
{
    if (IsPerTimbre(id.group) && id.sub >= kX8830NumTimbres)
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
    if (!X8830GetProgramBlockBase(id, pBase)) {
        if (id.group == kX8830GroupTimbreModSeq || id.group == kX8830GroupReserved)
            DebugLine("unsupported parameter...");
        return false;
    }
    const int32_t width = IsSixteenBit(id) ? 2 : 1;
    const int64_t first = static_cast<int64_t>(*pBase) + d->iByte;
    if (first < 0 || first + width > kVxProgramRecordSize)
        return false;
    if (d->iShift < 0 || d->iShift > 7)
        return false;
    return true;
}

}  // namespace

bool X8830GetProgramBlockBase(const tagVxCommonParamId& id, int32_t* pBase)
{
    switch (id.group) {
    case kX8830GroupProgCommon:
    case kX8830GroupArpCommon: *pBase = 0; return true;
    case kX8830GroupTimbreCommon:
    case kX8830GroupTimbreSynth:
    case kX8830GroupTimbreIfx:
        if (id.sub >= kX8830NumTimbres)
            return false;
        *pBase = kX8830TimbreBase + kX8830TimbreSize * static_cast<int32_t>(id.sub);
        return true;
    case kX8830GroupVocoder: *pBase = kX8830VocoderBase; return true;
    case kX8830GroupMfx: *pBase = kX8830MfxBase; return true;
    case kX8830GroupArpParam: *pBase = kX8830ArpBase; return true;
    default: return false;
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
    if (id.group == kX8830GroupMfx)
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
    if (IsSixteenBit(id)) {
        VxWritePacked16(pRecord + base, d, value);
        return;
    }
    // An 8-bit field keeps only the low byte of value + centre, so pass just
    // the low byte of the value: the same field, and no overflow for the
    // extreme values an unclipped caller may hand in.
    const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFu);
    if (id.group == kX8830GroupMfx)
        X8830MfxSetDirect(pRecord, id.index, low);
    else
        VxWritePackedField(pRecord + base, d, low);
}
