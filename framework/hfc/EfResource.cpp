/*
 * Holds process-wide registrations and answers look-ups against them. The free look-up functions
 * forward to whichever manager sits in its class's static instance pointer, and answer null or -1
 * while that pointer is null. The constructors leave the pointer alone, so code that creates a
 * manager must also set it before these functions can find anything. A failed look-up by name also
 * writes a debug line, while a failed font look-up by index stays silent.
 */
#include "framework/hfc/EfResource.h"

#include <cstdio>
#include <cstring>

#include "framework/hfc/CHfcClipboard.h"
#include "framework/hfc/HfcUtility.h"

namespace {
CEfApplication* s_pApplication = nullptr;
CEfVst* s_pVst = nullptr;
uint32_t s_uSignature = 0;
char s_szNibName[257] = "";

void ReportMissing(const char* what, const char* name)
{
    // Outside text is an argument, never the format, and the line is bounded.
    char line[256];
    std::snprintf(line, sizeof(line), "%s (%s)", what, name != nullptr ? name : "(null)");
    HfcDebugPrintf("%s", line);
}
}  // namespace

CEfFontManager* CEfFontManager::sm_pInstance = nullptr;

CEfFontManager::CEfFontManager() = default;

CEfFontManager::~CEfFontManager()
{
    // Only the registered manager clears the pointer, so destroying another instance leaves the
    // registered one reachable.
    if (sm_pInstance == this)
        sm_pInstance = nullptr;
}

bool CEfFontManager::AddFont(const char* name, const tagHfcBmpFontInfo& info)
{
    // A name already present is refused, so the first font added under it keeps its data and
    // index.
    if (name == nullptr || m_mIndex.count(name) != 0)
        return false;
    // The size before the push is the index the new font will get: 0 for the first, 1 for the
    // second. Pushing first would make each entry point one past its font.
    m_mIndex[name] = m_asFonts.size();
    m_asFonts.push_back(info);
    return true;
}

tagHfcBmpFontInfo* CEfFontManager::GetFontInfo(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_asFonts.size())
        return nullptr;
    // This points into the vector, so a later AddFont may reallocate the storage and leave the
    // pointer dangling.
    return &m_asFonts[static_cast<size_t>(index)];
}

tagHfcBmpFontInfo* CEfFontManager::GetFontInfo(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto it = m_mIndex.find(name);
    return it != m_mIndex.end() ? &m_asFonts[it->second] : nullptr;
}

CEfClipboardTypeManager* CEfClipboardTypeManager::sm_pInstance = nullptr;

CEfClipboardTypeManager::CEfClipboardTypeManager() = default;

CEfClipboardTypeManager::~CEfClipboardTypeManager()
{
    if (sm_pInstance == this)
        sm_pInstance = nullptr;
}

uint32_t CEfClipboardTypeManager::AddType(const char* name)
{
    const uint32_t id = CHfcClipboard::RegisterType(name);
    // Id 0 counts as failure and is not stored, so GetType keeps answering -1 for that name.
    if (id != 0)
        m_mTypes[name] = id;
    return id;
}

int32_t CEfClipboardTypeManager::GetType(const char* name) const
{
    if (name == nullptr)
        return -1;
    auto it = m_mTypes.find(name);
    return it != m_mTypes.end() ? static_cast<int32_t>(it->second) : -1;
}

tagHfcBmpFontInfo* GetBmpFontInfo(int index)
{
    return CEfFontManager::sm_pInstance != nullptr ? CEfFontManager::sm_pInstance->GetFontInfo(index) : nullptr;
}

tagHfcBmpFontInfo* GetBmpFontInfo(const char* name)
{
    tagHfcBmpFontInfo* info =
        CEfFontManager::sm_pInstance != nullptr ? CEfFontManager::sm_pInstance->GetFontInfo(name) : nullptr;
    if (info == nullptr)
        ReportMissing("Failed to get bmp font info", name);
    return info;
}

int32_t GetClipboardType(const char* name)
{
    const int32_t type =
        CEfClipboardTypeManager::sm_pInstance != nullptr ? CEfClipboardTypeManager::sm_pInstance->GetType(name) : -1;
    if (type == -1)
        ReportMissing("Failed to get clipboard type", name);
    return type;
}

CEfFontManager* GetFontManager()
{
    return CEfFontManager::sm_pInstance;
}

CEfClipboardTypeManager* GetClipboardTypeManager()
{
    return CEfClipboardTypeManager::sm_pInstance;
}

void RegistApplication(const CEfApplication* application)
{
    s_pApplication = const_cast<CEfApplication*>(application);
}

void RegistVst(const CEfVst* vst)
{
    // Only the pointer is kept, with no ownership taken. Passing null makes IsPlugin false again.
    s_pVst = const_cast<CEfVst*>(vst);
}

bool IsPlugin()
{
    return s_pVst != nullptr;
}

CEfApplication* GetApplication()
{
    return s_pApplication;
}

CEfVst* GetVst()
{
    return s_pVst;
}

CEfHost* GetHost()
{
    return nullptr;
}

CEfVstEditor* GetVstEditor()
{
    return nullptr;
}

CEfMessageManager* GetMessageManager()
{
    return nullptr;
}

CEfDataManager* GetDataManager()
{
    return nullptr;
}

CEfTimerManager* GetTimerManager()
{
    return nullptr;
}

int32_t GetTimerInterval()
{
    return 50;
}

uint32_t EfGetMacSignature()
{
    return s_uSignature;
}

void EfSetMacSignature(uint32_t signature)
{
    s_uSignature = signature;
}

const char* EfGetMacNibName()
{
    // The caller gets the shared buffer itself, so a later EfSetMacNibName changes the text behind
    // this pointer.
    return s_szNibName;
}

void EfSetMacNibName(const char* name)
{
    if (name == nullptr)
        name = "";
    // The count stops at 256, one less than the buffer: a 300-character name copies 256 bytes and
    // the terminator lands in the last element, index 256.
    const size_t n = strnlen(name, sizeof(s_szNibName) - 1);
    std::memcpy(s_szNibName, name, n);
    s_szNibName[n] = '\0';
}
