// Conversion between the editor's parameter identifiers and the instrument's
// own address pairs (as carried by the parameter-change message), and between
// identifiers and automation indexes. One reference-counted instance.
#pragma once

#include "data/params/CVxParameterTable.h"

#include <cstdint>

class CVxIdConverter {
public:
    CVxIdConverter() = default;
    CVxIdConverter(const CVxIdConverter&) = delete;
    CVxIdConverter& operator=(const CVxIdConverter&) = delete;
    virtual ~CVxIdConverter() = default;

    // Each returns whether the identifier or pair is known; on false the
    // output is left untouched.
    virtual bool CommonToDevice(const tagVxCommonParamId& common, tagVxDeviceParamId& device) const = 0;
    // The caller's pair is never changed (the timbre nibble is reduced on a copy).
    virtual bool DeviceToCommon(const tagVxDeviceParamId& device, tagVxCommonParamId& common) const = 0;
    virtual bool CommonToIndex(const tagVxCommonParamId& common, uint32_t& index) const = 0;
    virtual bool IndexToCommon(uint32_t index, tagVxCommonParamId& common) const = 0;

    static CVxIdConverter* sm_pInstance;
    static int32_t sm_iRefCount;
};

// Reference-counted creation of the one converter of concrete class T.
template <class T>
class CVxIdConverterSingleton {
public:
    // Constructs the instance when none exists, then counts one reference.
    static CVxIdConverter* CreateInstance()
    {
        if (!CVxIdConverter::sm_pInstance && CVxIdConverter::sm_iRefCount == 0)
            CVxIdConverter::sm_pInstance = new T();
        if (CVxIdConverter::sm_pInstance)
            ++CVxIdConverter::sm_iRefCount;
        return CVxIdConverter::sm_pInstance;
    }

    // Drops one reference; the last one deletes the instance.
    static void DestroyInstance()
    {
        if (CVxIdConverter::sm_iRefCount <= 0)
            return;
        if (--CVxIdConverter::sm_iRefCount == 0) {
            delete CVxIdConverter::sm_pInstance;
            CVxIdConverter::sm_pInstance = nullptr;
        }
    }
};

// The instrument's converter (CX8830IdConverter): create or release one
// reference; VxGetIdConverter is null before the first create and after the
// last destroy.
CVxIdConverter* VxCreateIdConverter();
void VxDestroyIdConverter();
CVxIdConverter* VxGetIdConverter();
