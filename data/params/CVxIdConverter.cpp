/*
 * Holds the one converter pointer and count that every CVxIdConverterSingleton shares.
 */
#include "data/params/CVxIdConverter.h"

CVxIdConverter* CVxIdConverter::sm_pInstance = nullptr;
int32_t CVxIdConverter::sm_iRefCount = 0;

CVxIdConverter* VxGetIdConverter()
{
    return CVxIdConverter::sm_pInstance;
}
