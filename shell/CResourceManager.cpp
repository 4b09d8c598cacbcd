// The editor's bitmap registry: hands the framework its table of names.
#include "shell/CResourceManager.h"

CResourceManager::CResourceManager(bool unused) : CEfResourceManagerSingleton<CResourceManager>(unused) {}

CResourceManager::~CResourceManager() = default;

const char* CResourceManager::GetBmpNames(int32_t* count, int32_t* stride)
{
    if (count != nullptr)
        *count = kBmpCount;
    if (stride != nullptr)
        *stride = kBmpNameSize;
    return sm_asBmpName[0];
}
