#include "framework/hfc/CEfResourceManager.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/HfcUtility.h"

// The bitmaps read ahead: one worker reads their files in order into
// bitmaps of its own, which the main thread takes as they are asked for.
class CEfResourceManager::CPrefetch {
public:
    struct Entry {
        int32_t iIndex;     // in the registry; -1 once taken
        std::string sPath;  // found on the main thread
        CHfcBmp mBmp;       // the worker's until bDone
        bool bDone = false;
    };

    CPrefetch(std::vector<std::unique_ptr<Entry>> entries, std::atomic<int32_t>* filesRead)
        : m_apEntries(std::move(entries)), m_piFilesRead(filesRead), m_mWorker([this] { Run(); })
    {
    }
    CPrefetch(const CPrefetch&) = delete;
    CPrefetch& operator=(const CPrefetch&) = delete;
    // A registry going away early (a quit before the window drew) waits for
    // the file being read, not for the rest of the list.
    ~CPrefetch()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mLock);
            m_bStop = true;
        }
        m_mWorker.join();
    }

    // The bitmap of the index, once read, swapped into target; false when
    // it is not one read ahead (or was taken).
    bool Take(int32_t index, CHfcBmp* target)
    {
        for (const std::unique_ptr<Entry>& entry : m_apEntries) {
            if (entry->iIndex != index)
                continue;
            std::unique_lock<std::mutex> lock(m_mLock);
            m_mRead.wait(lock, [&] { return entry->bDone; });
            target->Swap(entry->mBmp);
            entry->iIndex = -1;
            ++m_iTaken;
            return true;
        }
        return false;
    }
    bool AllTaken() const { return m_iTaken == m_apEntries.size(); }

private:
    void Run()
    {
        for (const std::unique_ptr<Entry>& entry : m_apEntries) {
            {
                const std::lock_guard<std::mutex> lock(m_mLock);
                if (m_bStop)
                    return;
            }
            entry->mBmp.LoadPNGFromFile(entry->sPath.c_str(), nullptr, 0);
            ++*m_piFilesRead;
            {
                const std::lock_guard<std::mutex> lock(m_mLock);
                entry->bDone = true;
            }
            m_mRead.notify_all();
        }
    }

    std::vector<std::unique_ptr<Entry>> m_apEntries;
    std::atomic<int32_t>* m_piFilesRead;
    size_t m_iTaken = 0;
    bool m_bStop = false;  // under m_mLock
    std::mutex m_mLock;
    std::condition_variable m_mRead;
    std::thread m_mWorker;  // last: it starts once the rest exists
};

CEfResourceManager* CEfResourceManager::sm_pInstance = nullptr;

CEfResourceManager::CEfResourceManager(bool) : m_iCount(0), m_pLock(new CEfSemaphore(0, 1, "ResourceManager")) {}

CEfResourceManager::~CEfResourceManager()
{
    m_pPrefetch.reset();
    if (sm_pInstance == this)
        sm_pInstance = nullptr;
    delete m_pLock;
    m_mIndex.clear();
}

void CEfResourceManager::Prefetch(const std::vector<std::string>& names)
{
    m_pPrefetch.reset();
    std::vector<std::unique_ptr<CPrefetch::Entry>> entries;
    for (const std::string& name : names) {
        const int32_t index = FindBmp(name.c_str());
        if (index < 0 || IsLoaded(index))
            continue;
        // A name given twice is read once: a second entry would never be
        // taken, and the worker would live until the bitmaps are unloaded.
        const bool listed =
            std::any_of(entries.begin(), entries.end(),
                        [index](const std::unique_ptr<CPrefetch::Entry>& e) { return e->iIndex == index; });
        if (listed)
            continue;
        std::string path = CHfcBmp::FindPNG(name.c_str());
        if (path.empty())
            continue;
        entries.push_back(std::make_unique<CPrefetch::Entry>());
        entries.back()->iIndex = index;
        entries.back()->sPath = std::move(path);
    }
    if (entries.empty())
        return;
    try {
        m_pPrefetch = std::make_unique<CPrefetch>(std::move(entries), &m_iFilesReadAhead);
    } catch (const std::system_error&) {
        // No thread to be had: GetBmp reads them as they are asked for.
    }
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
        if (m_pPrefetch != nullptr && m_pPrefetch->Take(index, m_apBmps[i].get())) {
            // The worker is done once the last one is taken.
            if (m_pPrefetch->AllTaken())
                m_pPrefetch.reset();
        } else {
            int32_t count = 0;
            int32_t stride = 0;
            const char* names = GetBmpNames(&count, &stride);
            if (names != nullptr && index < count && stride > 0) {
                const char* slot = names + i * static_cast<size_t>(stride);
                const std::string name(slot, strnlen(slot, static_cast<size_t>(stride)));
                m_apBmps[i]->LoadPNG(name.c_str(), nullptr, 0);
            }
        }
        // Loaded or not, the file is not read again.
        m_abLoaded[i] = true;
    }
    return m_apBmps[i].get();
}

void CEfResourceManager::UnloadBmps()
{
    m_pPrefetch.reset();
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
