// The instrument's 18 master-effect types and the group-6 (Mfx) rules that
// sit on top of them: field packing with the type's centre, choosing a type,
// the knob-assign swaps tied to tempo sync, and the enable and
// long-ribbon-assignability rules.
//
// The X8830Mfx* functions take the whole 352-byte program record and a
// group-6 row index (0 to 51); the two effect blocks sit at bytes 286 and 310.
// They hold no state. Indexes outside the group and unsupported rows read 0
// and write nothing.
#pragma once

#include "data/params/CVxFxParameterTable.h"
#include "data/params/CVxParameterTable.h"
#include "data/params/X8830Record.h"

#include <cstdint>

class CX8830FxParameterTable : public CVxFxParameterTable {
public:
    enum : int32_t {
        kNumFxTypes = 18,
        kNumFxParams = 20,
    };

    const tagVxFxTypeDescriptor* GetFxTypeDescriptor(int32_t type, bool bFlag = false) const override;
    const tagVxFxParamDescriptor* GetFxParamDescriptor(int32_t type, int32_t param, bool bFlag = false) const override;
    int32_t GetNumFxTypes() const override { return kNumFxTypes; }
    int32_t GetNumFxParams(int32_t type) const override
    {
        (void)type;
        return kNumFxParams;
    }

    static const tagVxFxTypeDescriptor sm_amFxTypes[kNumFxTypes];                  // X8830FxTypeRows.cpp
    static const tagVxFxParamDescriptor sm_amFxParams[kNumFxTypes][kNumFxParams];  // X8830FxTypeRows.cpp
};

enum : uint32_t {
    kX8830MfxTypeRow1 = 1,
    kX8830MfxTypeRow2 = 25,
    kX8830MfxAssignRow1 = 2,
    kX8830MfxAssignRow2 = 26,
    kX8830MfxPolarityRow1 = 3,
    kX8830MfxPolarityRow2 = 27,
};

// --- Row mapping -----------------------------------------------------------

// Parameter number 0-19 of an effect-parameter row (4-23, 28-47), else -1.
// *pEffect (optional) gets 1 for rows above 23, else 0, for any row.
int32_t X8830MfxParamIndex(uint32_t index, int32_t* pEffect = nullptr);
// Row of parameter `param` in the effect that row `index` belongs to.
uint32_t X8830MfxParamRow(uint32_t index, int32_t param);
// Effect type row (1 or 25) of the effect that row `index` belongs to.
uint32_t X8830MfxTypeRowOf(uint32_t index);

// --- Descriptors -----------------------------------------------------------

// The type row of the effect row `index` belongs to; null when the stored type
// lies outside 0-17. *pType (optional) gets the stored type either way.
const tagVxFxTypeDescriptor* X8830MfxGetTypeDescriptor(const uint8_t* pRecord352, uint32_t index,
                                                       int32_t* pType = nullptr);
// The selected type's parameter row for an effect-parameter row, else null.
const tagVxFxParamDescriptor* X8830MfxGetParamDescriptor(const uint8_t* pRecord352, uint32_t index);

// Limits and texts: effect-parameter rows answer from the selected type's
// parameter row (falling back to the group-6 row when the type is unknown),
// the other rows from the group-6 row. Outside the group: 0 / null / false.
int32_t X8830MfxGetMin(const uint8_t* pRecord352, uint32_t index);
int32_t X8830MfxGetMax(const uint8_t* pRecord352, uint32_t index);
int32_t X8830MfxGetCenter(const uint8_t* pRecord352, uint32_t index);
int32_t X8830MfxGetKind(const uint8_t* pRecord352, uint32_t index);
const char* X8830MfxGetName(const uint8_t* pRecord352, uint32_t index);
const char* X8830MfxGetKey(const uint8_t* pRecord352, uint32_t index);
bool X8830MfxIsVisible(const uint8_t* pRecord352, uint32_t index);

// --- Field access ----------------------------------------------------------

// Plain field access (no clipping, no side effects). Type rows use the shared
// packing rule; every other row is read without sign step, minus the centre
// reported by X8830MfxGetCenter, and written as (value + centre) & mask.
int32_t X8830MfxGetDirect(const uint8_t* pRecord352, uint32_t index);
void X8830MfxSetDirect(uint8_t* pRecord352, uint32_t index, int32_t value);

// The accessor's read: the plain read clipped to min..max (min wins).
int32_t X8830MfxGet(const uint8_t* pRecord352, uint32_t index);
// The accessor's write: clips to min..max, then a type row chooses the type
// (X8830MfxSetType), any other row goes through X8830MfxSetParameter.
void X8830MfxSet(uint8_t* pRecord352, uint32_t index, int32_t value);

// Writes the type (clipped to 0-17) and initialises that effect.
void X8830MfxSetType(uint8_t* pRecord352, uint32_t index, int32_t type);
// Writes every parameter's initial value and the type's initial long-ribbon
// assignment and polarity for the effect row `index` belongs to.
void X8830MfxInitializeParameters(uint8_t* pRecord352, uint32_t index);
// Writes a non-type row (value already clipped), swapping or adjusting the
// long-ribbon assignment to follow the tempo-sync and OSC-mode switches.
void X8830MfxSetParameter(uint8_t* pRecord352, uint32_t index, int32_t value);
// For the assignment and polarity rows of the effect `index` belongs to: a
// stored `paramOff` or `paramOn` becomes `paramOn` when bOn, else `paramOff`.
void X8830MfxSwapKnobAssign(uint8_t* pRecord352, uint32_t index, int32_t paramOff, int32_t paramOn, bool bOn);

// --- Rules -----------------------------------------------------------------

bool X8830MfxIsEnable(const uint8_t* pRecord352, uint32_t index);
// Whether an effect parameter may be chosen as the long-ribbon assignment.
bool X8830MfxIsKnobAssignable(const uint8_t* pRecord352, uint32_t index);
