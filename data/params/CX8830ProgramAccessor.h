// This instrument's program accessor: the oscillator-control forms that
// depend on wave and modulation, the long-ribbon filter intensity shared by
// both timbres, the master-effect rules of group 6, value texts, enable
// rules and the parameter counts. One reference-counted instance.
#pragma once

#include "data/params/CVxProgramAccessor.h"

class CX8830ProgramAccessor : public CVxProgramAccessor {
public:
    CX8830ProgramAccessor();
    ~CX8830ProgramAccessor() override;

    int32_t GetParameter(CVxProgramData* data, const tagVxCommonParamId& id) override;
    void SetParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value) override;
    int32_t GetParameterDirect(CVxProgramData* data, const tagVxCommonParamId& id) override;
    void SetParameterDirect(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value) override;
    using CVxProgramAccessor::GetParameterValueString;
    void GetParameterValueString(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value, char* buf,
                                 int32_t len) override;
    int32_t GetParameterMin(CVxProgramData* data, const tagVxCommonParamId& id) override;
    int32_t GetParameterMax(CVxProgramData* data, const tagVxCommonParamId& id) override;
    int32_t GetParameterCenter(CVxProgramData* data, const tagVxCommonParamId& id) override;
    const char* GetParameterName(CVxProgramData* data, const tagVxCommonParamId& id) override;
    const char* GetStringTableKey(CVxProgramData* data, const tagVxCommonParamId& id) override;
    int32_t GetParameterType(CVxProgramData* data, const tagVxCommonParamId& id) override;
    bool IsVisible(CVxProgramData* data, const tagVxCommonParamId& id) override;
    bool IsEnable(CVxProgramData* data, const tagVxCommonParamId& id) override;
    bool GetFxParamKnobAssignable(CVxProgramData* data, const tagVxCommonParamId& id) override;
    int32_t CalcNumAllParameters() override;
    int32_t CalcNumAllAutomationParameters() override;

    // The 16-bit fields: tempo (7,0) and the vocoder band holds (5,53..68).
    int32_t GetCommonParameter(CVxProgramData* data, const tagVxCommonParamId& id);
    void SetCommonParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value);
    int32_t GetVocoderParameter(CVxProgramData* data, const tagVxCommonParamId& id);
    void SetVocoderParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value);

    // Group 6 (master effects).
    // Writes every parameter's initial value and the type's long-ribbon
    // assignment and polarity into the effect the row belongs to.
    void InitializeFxParameters(CVxProgramData* data, const tagVxCommonParamId& id);
    int32_t GetFxParameter(CVxProgramData* data, const tagVxCommonParamId& id);
    // A non-type row, value already clipped; keeps the long-ribbon
    // assignment in step with the sync switches.
    void SetFxParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value);
    // Parameter number 0-19 of an effect-parameter row, else -1. For group 6
    // also gives the effect (0 or 1) and sets flag.
    int32_t FxCommonIdToParamIndex(const tagVxCommonParamId& id, int32_t& effect, bool& flag);
    // The type row of the id's effect and its type; null outside group 6 or
    // for a type outside 0-17.
    const tagVxFxTypeDescriptor* FxGetFxTypeDescriptor(CVxProgramData* data, const tagVxCommonParamId& id,
                                                       int32_t& type);
    void FxSwapKnobAssign(CVxProgramData* data, const tagVxCommonParamId& id, int32_t paramOff, int32_t paramOn,
                          bool on);
    // Points id at parameter `param` of the same effect (index 0 outside group 6).
    void FxParamIndexToCommonId(tagVxCommonParamId& id, int32_t param);
    bool IsFxParameterEnable(CVxProgramData* data, const tagVxCommonParamId& id);
    const tagVxFxParamDescriptor* FxGetFxParamDescriptor(CVxProgramData* data, const tagVxCommonParamId& id);

private:
    // The record when the id names a supported row of a valid timbre, else null.
    unsigned char* WritableRecord(CVxProgramData* data, const tagVxCommonParamId& id);
    // Wave and modulation of oscillator 1 of timbre t, read directly.
    int32_t OscWave(CVxProgramData* data, uint32_t t);
    int32_t OscMod(CVxProgramData* data, uint32_t t);
    // The stored byte of an oscillator control for a value, and back.
    int32_t OscCtrlToStored(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value);
    int32_t OscCtrlFromStored(CVxProgramData* data, const tagVxCommonParamId& id, int32_t stored);
    // Raw byte of an oscillator control (no conversion).
    int32_t OscCtrlStored(CVxProgramData* data, const tagVxCommonParamId& id);
    int32_t Direct(CVxProgramData* data, uint32_t group, uint32_t index, uint32_t sub);
};

// The singleton: create and destroy take and drop one reference.
CVxProgramAccessor* VxCreateProgramAccessor();
void VxDestroyProgramAccessor();
// The instance; null before creation and after the last destroy.
CVxProgramAccessor* VxGetProgramAccessor();
