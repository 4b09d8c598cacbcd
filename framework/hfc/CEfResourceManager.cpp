#include "framework/hfc/CEfResourceManager.h"

#include <cstdio>
#include <cstring>

#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/HfcUtility.h"

CEfResourceManager* CEfResourceManager::sm_pInstance = nullptr;

CEfResourceManager::CEfResourceManager(bool) : m_iCount(0), m_pLock(new CEfSemaphore(0, 1, "ResourceManager")) {}

CEfResourceManager::~CEfResourceManager()
{
    if (sm_pInstance == this)
        sm_pInstance = nullptr;
    delete m_pLock;
    m_mIndex.clear();
}

bool CEfResourceManager::LoadBmps()
{
    // Already entered: keep the bitmaps, whose pointers controls may hold.
    if (m_iCount > 0)
        return true;
    UnloadBmps();
    int32_t count = 0;
    int32_t stride = 0;
    const char* names = GetBmpNames(&count, &stride);
    if (names == nullptr || count < 0 || (count > 0 && stride <= 0))
        return false;
    m_abLoaded.assign(static_cast<size_t>(count), false);
    m_apBmps.clear();
    m_apBmps.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        m_apBmps.push_back(std::make_unique<CHfcBmp>());
    for (int32_t i = 0; i < count; ++i) {
        // A name ends at its zero byte or at the end of its slot.
        const char* slot = names + static_cast<size_t>(i) * static_cast<size_t>(stride);
        const size_t length = strnlen(slot, static_cast<size_t>(stride));
        m_mIndex[std::string(slot, length)] = i;
    }
    m_iCount = count;
    return true;
}

CHfcBmp* CEfResourceManager::GetBmp(int32_t index)
{
    if (index < 0 || index >= m_iCount)
        return nullptr;
    const size_t i = static_cast<size_t>(index);
    if (!m_abLoaded[i]) {
        int32_t count = 0;
        int32_t stride = 0;
        const char* names = GetBmpNames(&count, &stride);
        if (names != nullptr && index < count && stride > 0) {
            const char* slot = names + i * static_cast<size_t>(stride);
            const std::string name(slot, strnlen(slot, static_cast<size_t>(stride)));
            m_apBmps[i]->LoadPNG(name.c_str(), nullptr, 0);
        }
        // Loaded or not, the file is not read again.
        m_abLoaded[i] = true;
    }
    return m_apBmps[i].get();
}

void CEfResourceManager::UnloadBmps()
{
    for (size_t i = m_apBmps.size(); i > 0; --i)
        m_apBmps[i - 1]->Destroy();
    m_apBmps.clear();
    m_abLoaded.clear();
    m_mIndex.clear();
    m_iCount = 0;
}

int32_t CEfResourceManager::FindBmp(const char* name) const
{
    if (name == nullptr)
        return -1;
    auto it = m_mIndex.find(name);
    return it != m_mIndex.end() ? it->second : -1;
}

bool CEfResourceManager::IsLoaded(int32_t index) const
{
    return index >= 0 && index < m_iCount && m_abLoaded[static_cast<size_t>(index)];
}

CEfResourceManager* GetResourceManager()
{
    return CEfResourceManager::sm_pInstance;
}

CHfcBmp* GetBitmap(const char* name)
{
    CEfResourceManager* manager = CEfResourceManager::sm_pInstance;
    const int32_t index = manager != nullptr ? manager->FindBmp(name) : -1;
    if (index < 0) {
        // The name is outside text: it goes in as an argument, bounded.
        char line[256];
        std::snprintf(line, sizeof(line), "Failed to get bitmap (%s)", name != nullptr ? name : "(null)");
        HfcDebugPrintf("%s", line);
        return nullptr;
    }
    return manager->GetBmp(index);
}

CHfcBmp* GetBitmap(int index)
{
    CEfResourceManager* manager = CEfResourceManager::sm_pInstance;
    return manager != nullptr ? manager->GetBmp(index) : nullptr;
}
