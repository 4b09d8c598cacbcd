/*
 * Reads, writes and judges the effect rows of a program record, where the meaning of a parameter
 * row depends on the effect type stored in the same record. A row index is first mapped to its
 * effect and parameter number, then the stored type selects the descriptor that supplies limits
 * and centre. Clipped writes pass through X8830MfxSet, which either changes the type and reloads
 * its defaults or stores one parameter while keeping the knob assignment in step with its
 * switches. The enable and assignability rules read the same switches back from the record.
 */
#include "data/params/CX8830FxParameterTable.h"

#include "data/params/CX8830ParameterTable.h"
#include "data/params/VxPacking.h"

namespace {
const CX8830FxParameterTable sg_FxTable;

// These are compared with the stored type number, so they must match the row positions in
// sm_amFxTypes.
constexpr int32_t kRingModulator = 16;
constexpr int32_t kFilter = 2;
constexpr int32_t kFourBandEq = 3;

// The unsigned index needs only an upper check; a negative number converted to it becomes huge and
// also gives null.
const tagVxParameterDescriptor* MfxRow(uint32_t index)
{
    if (index >= static_cast<uint32_t>(CX8830ParameterTable::kNumMfx))
        return nullptr;
    return &CX8830ParameterTable::sm_amTableMfx[index];
}

bool IsTypeRow(uint32_t index)
{
    return index == kX8830MfxTypeRow1 || index == kX8830MfxTypeRow2;
}

bool IsAssignOrPolarityRow(uint32_t index)
{
    return index == kX8830MfxAssignRow1 || index == kX8830MfxPolarityRow1 || index == kX8830MfxAssignRow2 ||
           index == kX8830MfxPolarityRow2;
}

// Parameter p of the same effect, read directly.
int32_t ReadParam(const uint8_t* pRecord352, uint32_t index, int32_t p)
{
    return X8830MfxGetDirect(pRecord352, X8830MfxParamRow(index, p));
}

// A value naming either parameter of a switched pair becomes the one the
// switch selects; any other value is kept.
int32_t FollowSwitch(int32_t value, int32_t paramOff, int32_t paramOn, bool bOn)
{
    // With the pair 2 and 3 and the switch on, 2 and 3 both give 3, while 7 stays 7.
    if (value == paramOff || value == paramOn)
        return bOn ? paramOn : paramOff;
    return value;
}
}  // namespace

const tagVxFxTypeDescriptor* CX8830FxParameterTable::GetFxTypeDescriptor(int32_t type, bool bFlag) const
{
    (void)bFlag;
    if (type < 0 || type >= kNumFxTypes)
        return nullptr;
    return &sm_amFxTypes[type];
}

const tagVxFxParamDescriptor* CX8830FxParameterTable::GetFxParamDescriptor(int32_t type, int32_t param,
                                                                           bool bFlag) const
{
    (void)bFlag;
    if (type < 0 || type >= kNumFxTypes || param < 0 || param >= kNumFxParams)
        return nullptr;
    return &sm_amFxParams[type][param];
}

// Row 31 gives parameter 3 of the second effect. Rows 0 to 3 and 24 to 27 give -1, which callers
// use to tell the effect's own settings from its parameters.
int32_t X8830MfxParamIndex(uint32_t index, int32_t* pEffect)
{
    if (pEffect)
        *pEffect = index > 23 ? 1 : 0;
    if (index >= 4 && index <= 23)
        return static_cast<int32_t>(index) - 4;
    if (index >= 28 && index <= 47)
        return static_cast<int32_t>(index) - 28;
    return -1;
}

// Any row of an effect serves as index: row 26 with parameter 3 gives row 31. The parameter number
// is not checked, so it must already be 0 to 19.
uint32_t X8830MfxParamRow(uint32_t index, int32_t param)
{
    return static_cast<uint32_t>(param + (index > 23 ? 28 : 4));
}

uint32_t X8830MfxTypeRowOf(uint32_t index)
{
    return index > 23 ? kX8830MfxTypeRow2 : kX8830MfxTypeRow1;
}

// A null record reads as type 0, so a non-null result does not prove that a record was given.
const tagVxFxTypeDescriptor* X8830MfxGetTypeDescriptor(const uint8_t* pRecord352, uint32_t index, int32_t* pType)
{
    const int32_t type = X8830MfxGetDirect(pRecord352, X8830MfxTypeRowOf(index));
    if (pType)
        *pType = type;
    return sg_FxTable.GetFxTypeDescriptor(type);
}

const tagVxFxParamDescriptor* X8830MfxGetParamDescriptor(const uint8_t* pRecord352, uint32_t index)
{
    const int32_t p = X8830MfxParamIndex(index);
    // Rows that are not effect parameters leave before the type is read, so their limits and
    // centre never depend on the selected effect.
    if (p < 0)
        return nullptr;
    int32_t type = 0;
    if (!X8830MfxGetTypeDescriptor(pRecord352, index, &type))
        return nullptr;
    return sg_FxTable.GetFxParamDescriptor(type, p);
}

namespace {
// An effect-parameter row answers from the selected type's parameter row;
// every other group-6 row, and a stored type outside the table, from its
// descriptor.
template <class T>
T FromTypeOrDescriptor(const uint8_t* pRecord352, uint32_t index, T tagVxFxParamDescriptor::*typeField,
                       T tagVxParameterDescriptor::*rowField, T none)
{
    if (const tagVxFxParamDescriptor* fp = X8830MfxGetParamDescriptor(pRecord352, index))
        return fp->*typeField;
    const tagVxParameterDescriptor* d = MfxRow(index);
    return d ? d->*rowField : none;
}
}  // namespace

// The limits follow the type stored at the moment of the call, so the same row can have another
// range after a type change.
int32_t X8830MfxGetMin(const uint8_t* pRecord352, uint32_t index)
{
    return FromTypeOrDescriptor(pRecord352, index, &tagVxFxParamDescriptor::iMin, &tagVxParameterDescriptor::iMin, 0);
}

int32_t X8830MfxGetMax(const uint8_t* pRecord352, uint32_t index)
{
    return FromTypeOrDescriptor(pRecord352, index, &tagVxFxParamDescriptor::iMax, &tagVxParameterDescriptor::iMax, 0);
}

int32_t X8830MfxGetCenter(const uint8_t* pRecord352, uint32_t index)
{
    return FromTypeOrDescriptor(pRecord352, index, &tagVxFxParamDescriptor::iCenter, &tagVxParameterDescriptor::iCenter,
                                0);
}

int32_t X8830MfxGetKind(const uint8_t* pRecord352, uint32_t index)
{
    return FromTypeOrDescriptor(pRecord352, index, &tagVxFxParamDescriptor::iKind, &tagVxParameterDescriptor::iKind, 0);
}

const char* X8830MfxGetName(const uint8_t* pRecord352, uint32_t index)
{
    return FromTypeOrDescriptor<const char*>(pRecord352, index, &tagVxFxParamDescriptor::pszName,
                                             &tagVxParameterDescriptor::pszName, nullptr);
}

const char* X8830MfxGetKey(const uint8_t* pRecord352, uint32_t index)
{
    const tagVxFxParamDescriptor* fp = X8830MfxGetParamDescriptor(pRecord352, index);
    // Unlike the name, a missing key in the type's row falls back to the key of the group row.
    if (fp && fp->pszKey)
        return fp->pszKey;
    const tagVxParameterDescriptor* d = MfxRow(index);
    return d ? d->pszKey : nullptr;
}

bool X8830MfxIsVisible(const uint8_t* pRecord352, uint32_t index)
{
    if (const tagVxFxParamDescriptor* fp = X8830MfxGetParamDescriptor(pRecord352, index))
        return fp->bUsed != 0;
    const tagVxParameterDescriptor* d = MfxRow(index);
    return d && d->bSupported;
}

int32_t X8830MfxGetDirect(const uint8_t* pRecord352, uint32_t index)
{
    const tagVxParameterDescriptor* d = MfxRow(index);
    if (!pRecord352 || !d || !d->bSupported)
        return 0;
    const uint8_t* block = pRecord352 + kX8830MfxBase;
    // This branch ends the recursion: the centre of a parameter row depends on the type, and
    // finding the type calls this function again with a type row.
    if (IsTypeRow(index))
        return VxReadPackedField(block, d);
    // The mask applies after the shift, so iMask describes the field at bit 0. With centre 64, a
    // stored 0x52 is 82 and reads as 18.
    const int32_t raw = (block[d->iByte] >> d->iShift) & d->iMask & 0xFF;
    return raw - X8830MfxGetCenter(pRecord352, index);
}

void X8830MfxSetDirect(uint8_t* pRecord352, uint32_t index, int32_t value)
{
    const tagVxParameterDescriptor* d = MfxRow(index);
    if (!pRecord352 || !d || !d->bSupported)
        return;
    uint8_t* block = pRecord352 + kX8830MfxBase;
    if (IsTypeRow(index)) {
        VxWritePackedField(block, d, value);
        return;
    }
    // A value too large for the field wraps through the mask instead of being clipped, so callers
    // have to clip first. The other bits of the byte survive through keep: mask 0x0F with shift 4
    // gives keep 0x0F, which preserves the low four bits.
    const uint32_t mask = static_cast<uint32_t>(d->iMask) & 0xFFu;
    const uint32_t field = static_cast<uint32_t>(value + X8830MfxGetCenter(pRecord352, index)) & mask;
    const uint32_t keep = ~(mask << d->iShift) & 0xFFu;
    block[d->iByte] = static_cast<uint8_t>((block[d->iByte] & keep) | ((field << d->iShift) & 0xFFu));
}

int32_t X8830MfxGet(const uint8_t* pRecord352, uint32_t index)
{
    int32_t v = X8830MfxGetDirect(pRecord352, index);
    const int32_t mn = X8830MfxGetMin(pRecord352, index);
    const int32_t mx = X8830MfxGetMax(pRecord352, index);
    if (v > mx)
        v = mx;
    if (v < mn)
        v = mn;
    return v;
}

// Choose the type before setting its parameters. Their limits come from the type already stored,
// and choosing a type, even the same one again, overwrites all parameters of that effect.
void X8830MfxSet(uint8_t* pRecord352, uint32_t index, int32_t value)
{
    const tagVxParameterDescriptor* d = MfxRow(index);
    if (!pRecord352 || !d || !d->bSupported)
        return;
    const int32_t mn = X8830MfxGetMin(pRecord352, index);
    const int32_t mx = X8830MfxGetMax(pRecord352, index);
    if (value > mx)
        value = mx;
    if (value < mn)
        value = mn;
    if (IsTypeRow(index))
        X8830MfxSetType(pRecord352, index, value);
    else
        X8830MfxSetParameter(pRecord352, index, value);
}

void X8830MfxSetType(uint8_t* pRecord352, uint32_t index, int32_t type)
{
    if (!pRecord352)
        return;
    if (type < 0)
        type = 0;
    if (type > CX8830FxParameterTable::kNumFxTypes - 1)
        type = CX8830FxParameterTable::kNumFxTypes - 1;
    // The type must be in the record before the next call, which reads it back to find the initial
    // values and the centres used to store them.
    X8830MfxSetDirect(pRecord352, X8830MfxTypeRowOf(index), type);
    X8830MfxInitializeParameters(pRecord352, index);
}

void X8830MfxInitializeParameters(uint8_t* pRecord352, uint32_t index)
{
    if (!pRecord352)
        return;
    int32_t type = 0;
    const tagVxFxTypeDescriptor* t = X8830MfxGetTypeDescriptor(pRecord352, index, &type);
    // A stored type outside the table leaves the effect's parameters, assignment and polarity
    // untouched.
    if (!t)
        return;
    for (int32_t p = 0; p < CX8830FxParameterTable::kNumFxParams; ++p) {
        // Initial values are kept to their row's range: Chorus lists "LFO
        // Spread" as 82, the stored form of its maximum 18, and the
        // instrument's own byte for it is 0x52 (64 + 18), never 0x92.
        const tagVxFxParamDescriptor* fp = sg_FxTable.GetFxParamDescriptor(type, p);
        int32_t initial = fp->iInitial;
        if (initial > fp->iMax)
            initial = fp->iMax;
        if (initial < fp->iMin)
            initial = fp->iMin;
        X8830MfxSetDirect(pRecord352, X8830MfxParamRow(index, p), initial);
    }
    // The assignment and polarity are written directly, so the type's initial choices are stored
    // as listed, without being adjusted to the switches just written.
    const bool second = index > 23;
    X8830MfxSetDirect(pRecord352, second ? kX8830MfxAssignRow2 : kX8830MfxAssignRow1, t->iInitialKnobAssign);
    X8830MfxSetDirect(pRecord352, second ? kX8830MfxPolarityRow2 : kX8830MfxPolarityRow1, t->iInitialPolarity);
}

// The assignment and polarity rows hold parameter numbers. When a switch replaces one parameter of
// a pair with the other, a knob tied to the old one has to move along, while a number outside the
// pair stays.
void X8830MfxSwapKnobAssign(uint8_t* pRecord352, uint32_t index, int32_t paramOff, int32_t paramOn, bool bOn)
{
    const bool second = index > 23;
    const uint32_t rows[2] = {second ? kX8830MfxAssignRow2 : kX8830MfxAssignRow1,
                              second ? kX8830MfxPolarityRow2 : kX8830MfxPolarityRow1};
    for (uint32_t row : rows) {
        const int32_t v = X8830MfxGetDirect(pRecord352, row);
        if (v == paramOff || v == paramOn)
            X8830MfxSetDirect(pRecord352, row, bOn ? paramOn : paramOff);
    }
}

// Keeps the assignment consistent from both sides: writing a switch moves the stored assignment,
// and writing an assignment bends the new value to the stored switch. A row is either a parameter
// or an assignment, so at most one of the two blocks acts in a call. If the stored type is
// unknown, the value is simply written.
void X8830MfxSetParameter(uint8_t* pRecord352, uint32_t index, int32_t value)
{
    const tagVxParameterDescriptor* d = MfxRow(index);
    if (!pRecord352 || !d || !d->bSupported || IsTypeRow(index))
        return;
    const int32_t p = X8830MfxParamIndex(index);
    int32_t type = 0;
    const tagVxFxTypeDescriptor* t = X8830MfxGetTypeDescriptor(pRecord352, index, &type);
    if (t && p >= 0) {
        // The swap uses the incoming value because the record still holds the old switch setting
        // until the final write. The sync flag is tested first, so the type's parameter numbers
        // count only where that kind of sync exists.
        if (t->bLfoSync && p == t->iLfoSyncSwitchParam)
            X8830MfxSwapKnobAssign(pRecord352, index, t->iLfoFrequencyParam, t->iLfoSyncNoteParam, value != 0);
        if (t->bDelaySync && p == t->iDelaySyncSwitchParam)
            X8830MfxSwapKnobAssign(pRecord352, index, t->iDelayRatioParam, t->iDelaySyncRatioParam, value != 0);
        if (type == kRingModulator && p == 1)
            X8830MfxSwapKnobAssign(pRecord352, index, 2, 3, value != 0);
    }
    // Here the switches come from the record. On a ring modulator whose parameter 1 is nonzero, a
    // request for 2 is stored as 3.
    if (t && IsAssignOrPolarityRow(index)) {
        if (t->bLfoSync)
            value = FollowSwitch(value, t->iLfoFrequencyParam, t->iLfoSyncNoteParam,
                                 ReadParam(pRecord352, index, t->iLfoSyncSwitchParam) != 0);
        if (t->bDelaySync)
            value = FollowSwitch(value, t->iDelayRatioParam, t->iDelaySyncRatioParam,
                                 ReadParam(pRecord352, index, t->iDelaySyncSwitchParam) != 0);
        if (type == kRingModulator)
            value = FollowSwitch(value, 2, 3, ReadParam(pRecord352, index, 1) != 0);
    }
    X8830MfxSetDirect(pRecord352, index, value);
}

// A row starts enabled and the rules then run in order. Some assign the result outright and others
// can only narrow it, so moving a rule can change the outcome.
bool X8830MfxIsEnable(const uint8_t* pRecord352, uint32_t index)
{
    if (!pRecord352 || !MfxRow(index))
        return false;
    int32_t type = 0;
    const tagVxFxTypeDescriptor* t = X8830MfxGetTypeDescriptor(pRecord352, index, &type);
    if (!t)
        return false;
    const int32_t p = X8830MfxParamIndex(index);
    bool enabled = true;
    if (p >= 0) {
        if (t->bLfoSync) {
            const bool on = ReadParam(pRecord352, index, t->iLfoSyncSwitchParam) != 0;
            if (p == t->iLfoFrequencyParam)
                enabled = !on;
            else if (p == t->iLfoSyncNoteParam)
                enabled = on;
        }
        // Parameters 8 to 14 need source 0 and parameter 15 needs source 1; any other source
        // disables them all. Testing enabled first stops this rule from reviving a parameter that
        // LFO sync has just switched off.
        if (t->bModSource && type == kFilter && enabled) {
            const int32_t src = ReadParam(pRecord352, index, t->iModSourceParam);
            if (p >= 8 && p <= 14)
                enabled = src == 0;
            else if (p == 15)
                enabled = src == 1;
        }
        if (t->bDelaySync) {
            // The parameters shown while delay sync is off, then while it is on.
            int32_t offFirst = -1, offLast = -1, onFirst = -1, onLast = -1;
            // Each case gives two adjoining parameter ranges, of which one is live at a time. For
            // type 7 with sync on, 2 to 5 are disabled and 6 to 9 enabled. A type not listed keeps
            // -1 in all bounds, which no parameter number matches, so its rows are left alone.
            switch (type) {
            case 6:
                offFirst = 3;
                offLast = 5;
                onFirst = 6;
                onLast = 8;
                break;
            case 7:
                offFirst = 2;
                offLast = 5;
                onFirst = 6;
                onLast = 9;
                break;
            case 8:
            case 9:
            case 10:
                offFirst = 2;
                offLast = 4;
                onFirst = 5;
                onLast = 7;
                break;
            case 17:
                offFirst = 2;
                offLast = 3;
                onFirst = 4;
                onLast = 5;
                break;
            default: break;
            }
            const bool on = ReadParam(pRecord352, index, t->iDelaySyncSwitchParam) != 0;
            if (p >= offFirst && p <= offLast)
                enabled = !on;
            else if (p >= onFirst && p <= onLast)
                enabled = on;
        }
        // Keeps an earlier "off": the Filter's initial phase also follows its mod source.
        if (t->bKeySync && p == t->iKeySyncParam + 1)
            enabled = enabled && ReadParam(pRecord352, index, t->iKeySyncParam) != 0;
        // Parameter 1 selects between parameter 2 when zero and parameters 3 and 4 when nonzero.
        if (type == kRingModulator) {
            const bool mode = ReadParam(pRecord352, index, 1) != 0;
            if (p == 2)
                enabled = !mode;
            else if (p == 3 || p == 4)
                enabled = mode;
        } else if (type == kFourBandEq) {
            // Parameters 4 and 14 are usable only while their switches, parameters 2 and 12, read
            // zero.
            if (p == 4)
                enabled = ReadParam(pRecord352, index, 2) == 0;
            else if (p == 14)
                enabled = ReadParam(pRecord352, index, 12) == 0;
        }
    }
    // With type 0 selected only the type row stays enabled, so another effect can still be chosen.
    if (!IsTypeRow(index) && type == 0)
        enabled = false;
    return enabled;
}

// The table's flag is the starting point and the rules below only clear it, so a parameter marked
// as not assignable stays that way whatever the switches say.
bool X8830MfxIsKnobAssignable(const uint8_t* pRecord352, uint32_t index)
{
    if (!pRecord352)
        return false;
    int32_t type = 0;
    const tagVxFxTypeDescriptor* t = X8830MfxGetTypeDescriptor(pRecord352, index, &type);
    const tagVxFxParamDescriptor* fp = X8830MfxGetParamDescriptor(pRecord352, index);
    if (!t || !fp)
        return false;
    const int32_t p = X8830MfxParamIndex(index);
    bool assignable = fp->bAssignable != 0;
    if (t->bLfoSync && (p == t->iLfoFrequencyParam || p == t->iLfoSyncNoteParam)) {
        const bool on = ReadParam(pRecord352, index, t->iLfoSyncSwitchParam) != 0;
        if (p == t->iLfoFrequencyParam && on)
            assignable = false;
        if (p == t->iLfoSyncNoteParam && !on)
            assignable = false;
        // Source 1 rules out both LFO rate parameters, even the one that the sync switch currently
        // selects.
        if (t->bModSource && ReadParam(pRecord352, index, t->iModSourceParam) == 1)
            assignable = false;
    }
    // Only the two ratio parameters are judged here, although the enable rule covers whole ranges.
    if (t->bDelaySync) {
        const bool on = ReadParam(pRecord352, index, t->iDelaySyncSwitchParam) != 0;
        if (p == t->iDelayRatioParam && on)
            assignable = false;
        if (p == t->iDelaySyncRatioParam && !on)
            assignable = false;
    }
    if (type == kRingModulator) {
        const bool mode = ReadParam(pRecord352, index, 1) != 0;
        if (p == 2 && mode)
            assignable = false;
        if (p == 3 && !mode)
            assignable = false;
    }
    return assignable;
}
