// The one way the rest of the program reads and writes program parameters:
// by identifier on a program data object, with ranges, names, value texts,
// enable rules and parameter counts on top of the raw field access.
//
// Missing data objects, rows outside the tables and placeholder rows are not
// errors here: reads give 0, writes change nothing, names and keys are null.
#pragma once

#include "data/params/CVxFxParameterTable.h"
#include "data/params/CVxParameterTable.h"

#include <cstdint>

class CVxProgramData;

// Writes a fixed-point number scaled by 10^decimals (value 4425 with 1
// decimal is "442.5") into buf of len bytes, always with a '.' whatever the
// process locale. plusSign puts a '+' before values of 0 or more.
void VxFormatFixedPoint(char* buf, int32_t len, int64_t scaled, int32_t decimals, bool plusSign, const char* suffix);
// printf into buf of len bytes, cut to fit; nothing for a null or empty
// buffer. The value texts of both accessors are written with it.
void VxFormatText(char* buf, int32_t len, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

class CVxProgramAccessor {
public:
    CVxProgramAccessor();
    virtual ~CVxProgramAccessor();
    CVxProgramAccessor(const CVxProgramAccessor&) = delete;
    CVxProgramAccessor& operator=(const CVxProgramAccessor&) = delete;

    // Reads and writes through the accessor clip to the parameter's range.
    virtual int32_t GetParameter(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual void SetParameter(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value);
    virtual float GetParameterByFloat(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual void SetParameterByFloat(CVxProgramData* data, const tagVxCommonParamId& id, float value);
    // 0..1 over min..max; the two are inverse. A range of one value maps to 0.
    virtual float ParameterValueIntToFloat(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value);
    virtual int32_t ParameterValueFloatToInt(CVxProgramData* data, const tagVxCommonParamId& id, float value);
    // Raw field access, no clipping and no side effects.
    virtual int32_t GetParameterDirect(CVxProgramData* data, const tagVxCommonParamId& id) = 0;
    virtual void SetParameterDirect(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value) = 0;
    // Value texts into buf of len bytes (always terminated when len > 0).
    virtual void GetParameterValueString(CVxProgramData* data, const tagVxCommonParamId& id, char* buf, int32_t len);
    virtual void GetParameterValueString(CVxProgramData* data, const tagVxCommonParamId& id, int32_t value, char* buf,
                                         int32_t len);
    virtual const tagVxParameterDescriptor* GetParameterDescriptor(const tagVxCommonParamId& id);
    virtual int32_t GetParameterMin(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual int32_t GetParameterMax(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual int32_t GetParameterCenter(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual const char* GetParameterName(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual const char* GetStringTableKey(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual int32_t GetParameterType(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual bool IsSupportedParameter(const tagVxCommonParamId& id);
    virtual bool IsAutomation(const tagVxCommonParamId& id);
    virtual bool IsVisible(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual bool IsEnable(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual bool GetFxParamKnobAssignable(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual int32_t GetParameterKnobAssign(CVxProgramData* data, const tagVxCommonParamId& id);
    virtual int32_t CalcNumAllParameters() = 0;
    virtual int32_t CalcNumAllAutomationParameters() = 0;

    // The packing rule on a group's block.
    static int32_t GetParameterValue(const unsigned char* block, const tagVxParameterDescriptor* d);
    static void SetParameterValue(unsigned char* block, const tagVxParameterDescriptor* d, int32_t value);

    const tagVxParameterDescriptor* GetDescriptor(const tagVxCommonParamId& id) const;
    int32_t GetNumDescriptorsInGroup(uint32_t group) const;
    int32_t GetNumParameterGroups() const;
    // Counted once, then cached.
    int32_t GetNumAllParameters();
    int32_t GetNumAllAutomationParameters();

    const tagVxFxTypeDescriptor* GetFxTypeDescriptor(int32_t type, bool flag = false) const;
    const tagVxFxParamDescriptor* GetFxParamDescriptor(int32_t type, int32_t param, bool flag = false) const;
    int32_t GetNumFxTypes() const;
    int32_t GetNumFxParams(int32_t type) const;

    static CVxProgramAccessor* sm_pInstance;
    static int32_t sm_iRefCount;

protected:
    // The record of a data object, or null.
    static unsigned char* RecordOf(CVxProgramData* data);
    // Value clipped to min..max; min wins when min > max.
    static int32_t Clip(int32_t value, int32_t min, int32_t max);
    // The list path of the formatter: index = value - min for a negative
    // minimum, else value; the string of key, or the index as a number.
    void FormatListValue(const char* key, int32_t value, int32_t min, char* buf, int32_t len);

    int32_t m_iNumAllParameters = 0;
    int32_t m_iNumAllAutomationParameters = 0;
    CVxParameterTable* m_pParameterTable = nullptr;      // owned
    CVxFxParameterTable* m_pFxParameterTable = nullptr;  // owned
};

// Reference-counted singleton of a concrete accessor.
template <class T>
class CVxProgramAccessorSingleton {
public:
    static CVxProgramAccessor* CreateInstance()
    {
        if (CVxProgramAccessor::sm_pInstance == nullptr && CVxProgramAccessor::sm_iRefCount == 0)
            CVxProgramAccessor::sm_pInstance = new T();
        if (CVxProgramAccessor::sm_pInstance != nullptr)
            ++CVxProgramAccessor::sm_iRefCount;
        return CVxProgramAccessor::sm_pInstance;
    }
    static void DestroyInstance()
    {
        if (CVxProgramAccessor::sm_iRefCount <= 0)
            return;
        if (--CVxProgramAccessor::sm_iRefCount == 0) {
            delete CVxProgramAccessor::sm_pInstance;
            CVxProgramAccessor::sm_pInstance = nullptr;
        }
    }
};
