// The bitmap registry: every bitmap of the interface is addressed by a name
// of a fixed table that the application's subclass supplies. LoadBmps only
// enters the names; a bitmap is read from its "<name>.png" resource the
// first time it is asked for and then kept, the same object, until
// UnloadBmps, so controls may hold the pointer while the registry lives.
// The few bitmaps a window is about to draw first may be read ahead, on a
// worker thread, while the window is being built (Prefetch).
// Next to it stand the other look-ups of the resource layer.
//
// Main thread only (the worker of Prefetch touches nothing but its own
// bitmaps); the registry's lock is not taken by these operations.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ef/CEfObject.h"
#include "framework/ef/CEfStringTable.h"  // GetStringTable()

class CEfSemaphore;
class CHfcBmp;

class CEfResourceManager : public CEfObject {
public:
    static CEfResourceManager* sm_pInstance;

    explicit CEfResourceManager(bool unused = false);
    CEfResourceManager(const CEfResourceManager&) = delete;
    CEfResourceManager& operator=(const CEfResourceManager&) = delete;
    ~CEfResourceManager() override;

    // The first of `count` zero-terminated names laid out `stride` bytes
    // apart (a name fills at most its slot).
    virtual const char* GetBmpNames(int32_t* count, int32_t* stride) = 0;
    virtual int32_t GetBmpLoadCacheSize() { return 0; }

    // Enters every name of the table with its index; reads no file. False
    // when the table is missing or malformed; true at once when the names
    // are already entered (the bitmaps given out stay valid).
    bool LoadBmps();
    // The bitmap of the index, loaded on the first call (a failed load
    // leaves it empty and is not retried); null for an index out of range.
    // One that is being read ahead is waited for and taken.
    CHfcBmp* GetBmp(int32_t index);
    // Starts reading the named bitmaps, in this order, on a worker thread:
    // those a window draws first, read while its menus and services are made.
    // Names that are not registered, already loaded or have no file are left
    // to GetBmp; a name given twice is read once. A reading still running
    // from an earlier call stops after the file it is reading.
    void Prefetch(const std::vector<std::string>& names);
    // A worker of Prefetch exists: it ends once its last bitmap is taken.
    bool IsReadingAhead() const { return m_pPrefetch != nullptr; }
    // The files the workers of Prefetch have read so far.
    int32_t GetFilesReadAhead() const { return m_iFilesReadAhead; }
    // Destroys the bitmaps from the last to the first and forgets the names
    // (a reading ahead stops after its current file and is dropped).
    void UnloadBmps();

    // The index of a registered name, -1 when it is not registered.
    int32_t FindBmp(const char* name) const;
    int32_t GetCount() const { return m_iCount; }
    bool IsLoaded(int32_t index) const;
    CEfSemaphore* GetLock() const { return m_pLock; }

private:
    class CPrefetch;

    int32_t m_iCount;
    std::vector<bool> m_abLoaded;
    std::vector<std::unique_ptr<CHfcBmp>> m_apBmps;
    CEfSemaphore* m_pLock;
    std::map<std::string, int32_t> m_mIndex;
    // Before the worker, which counts into it.
    std::atomic<int32_t> m_iFilesReadAhead{0};
    std::unique_ptr<CPrefetch> m_pPrefetch;
};

// Reference-counted creation of the application's one registry. Creation
// makes the object, publishes it and has it load its name table; when that
// fails the object is deleted and null returned. Every successful call adds
// one to the count; DestroyInstance takes one away and at 0 unloads the
// bitmaps and deletes the registry.
template <class T>
class CEfResourceManagerSingleton : public CEfResourceManager {
public:
    explicit CEfResourceManagerSingleton(bool unused = false) : CEfResourceManager(unused) {}

    static T* CreateInstance(bool unused)
    {
        if (CEfResourceManager::sm_pInstance == nullptr) {
            T* manager = new T(unused);
            CEfResourceManager::sm_pInstance = manager;
            if (!manager->LoadBmps()) {
                manager->UnloadBmps();
                CEfResourceManager::sm_pInstance = nullptr;
                delete manager;
                return nullptr;
            }
        }
        ++sm_iRefCount;
        return static_cast<T*>(CEfResourceManager::sm_pInstance);
    }

    static void DestroyInstance()
    {
        if (sm_iRefCount <= 0 || CEfResourceManager::sm_pInstance == nullptr)
            return;
        if (--sm_iRefCount == 0) {
            CEfResourceManager* manager = CEfResourceManager::sm_pInstance;
            manager->UnloadBmps();
            CEfResourceManager::sm_pInstance = nullptr;
            delete manager;
        }
    }

    static int GetRefCount() { return sm_iRefCount; }

private:
    static inline int sm_iRefCount = 0;
};

// The registry instance, or null.
CEfResourceManager* GetResourceManager();
// The shared bitmap of a registered name; null (and a debug line) when
// there is no registry or the name is not registered. A registered name
// whose PNG is missing or broken gives an empty bitmap, never null.
CHfcBmp* GetBitmap(const char* name);
// The registry's bitmap of an index; null without a registry.
CHfcBmp* GetBitmap(int index);
