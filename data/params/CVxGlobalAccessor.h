// Reads and writes the parameters of the 164-byte global record by
// identifier on a global data object, with clipping, ranges, names, value
// texts and an enable rule.
//
// A null data object, a data object that holds no global record, a row
// outside the tables and a placeholder row are not errors here: reads give
// 0, writes change nothing, names and keys are null.
#pragma once

#include "data/params/CVxParameterTable.h"

#include <cstdint>

class CVxGlobalData;

class CVxGlobalAccessor {
public:
    CVxGlobalAccessor() = default;
    virtual ~CVxGlobalAccessor() = default;
    CVxGlobalAccessor(const CVxGlobalAccessor&) = delete;
    CVxGlobalAccessor& operator=(const CVxGlobalAccessor&) = delete;

    virtual int32_t GetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id);
    virtual int32_t GetParameter(CVxGlobalData* data, uint32_t group, uint32_t index);
    virtual void SetParameter(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value);
    virtual void SetParameter(CVxGlobalData* data, uint32_t group, uint32_t index, int32_t value);
    // Raw field access, no clipping.
    virtual int32_t GetParameterDirect(CVxGlobalData* data, const tagVxGlobalParamId& id) = 0;
    virtual void SetParameterDirect(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value) = 0;
    // Value texts into buf of len bytes, always terminated when len > 0;
    // numbers never depend on the process locale.
    virtual void GetParameterValueString(CVxGlobalData* data, const tagVxGlobalParamId& id, char* buf, int32_t len);
    virtual void GetParameterValueString(CVxGlobalData* data, const tagVxGlobalParamId& id, int32_t value, char* buf,
                                         int32_t len);
    virtual int32_t GetParameterMin(CVxGlobalData* data, const tagVxGlobalParamId& id);
    virtual int32_t GetParameterMax(CVxGlobalData* data, const tagVxGlobalParamId& id);
    virtual int32_t GetParameterCenter(CVxGlobalData* data, const tagVxGlobalParamId& id);
    virtual const char* GetParameterName(CVxGlobalData* data, const tagVxGlobalParamId& id);
    virtual const char* GetStringTableKey(CVxGlobalData* data, const tagVxGlobalParamId& id);
    virtual int32_t GetParameterType(CVxGlobalData* data, const tagVxGlobalParamId& id);
    virtual bool IsEnable(CVxGlobalData* data, const tagVxGlobalParamId& id);
    // The table's row for ComId(group, index, 0), or null.
    virtual const tagVxParameterDescriptor* GetParameterDescriptor(const tagVxGlobalParamId& id);

    static CVxGlobalAccessor* sm_pInstance;
    static int32_t sm_iRefCount;

protected:
    CVxParameterTable* m_pParameterTable = nullptr;  // owned by the concrete class
};

// Reference-counted singleton of a concrete accessor.
template <class T>
class CVxGlobalAccessorSingleton {
public:
    // Constructs the instance when none exists, then counts one reference.
    static CVxGlobalAccessor* CreateInstance()
    {
        if (!CVxGlobalAccessor::sm_pInstance && CVxGlobalAccessor::sm_iRefCount == 0)
            CVxGlobalAccessor::sm_pInstance = new T();
        if (CVxGlobalAccessor::sm_pInstance)
            ++CVxGlobalAccessor::sm_iRefCount;
        return CVxGlobalAccessor::sm_pInstance;
    }

    // Drops one reference; the last one deletes the instance.
    static void DestroyInstance()
    {
        if (CVxGlobalAccessor::sm_iRefCount <= 0)
            return;
        if (--CVxGlobalAccessor::sm_iRefCount == 0) {
            delete CVxGlobalAccessor::sm_pInstance;
            CVxGlobalAccessor::sm_pInstance = nullptr;
        }
    }
};

// The instrument's accessor (CX8830GlobalAccessor): create or release one
// reference; VxGetGlobalAccessor is null before the first create and after
// the last destroy.
CVxGlobalAccessor* VxCreateGlobalAccessor();
void VxDestroyGlobalAccessor();
CVxGlobalAccessor* VxGetGlobalAccessor();
