// The resource layer's other look-ups: bitmap-font and clipboard-type
// managers addressed by name, and a small registry of the running
// application or plug-in instance and its host's managers. This program
// creates none of the managers and registers no plug-in, so most of these
// answer null, -1 or their default; they stay for the code that asks.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/hfc/CHfcDrawContext.h"  // tagHfcBmpFontInfo

class CEfApplication;
class CEfVst;
class CEfHost;
class CEfVstEditor;
class CEfMessageManager;
class CEfDataManager;
class CEfTimerManager;

// Bitmap fonts by name or by their order of addition.
class CEfFontManager {
public:
    static CEfFontManager* sm_pInstance;
    CEfFontManager();
    virtual ~CEfFontManager();
    bool AddFont(const char* name, const tagHfcBmpFontInfo& info);
    tagHfcBmpFontInfo* GetFontInfo(int index);
    tagHfcBmpFontInfo* GetFontInfo(const char* name);

private:
    std::vector<tagHfcBmpFontInfo> m_asFonts;
    std::map<std::string, size_t> m_mIndex;
};

// Clipboard types by name.
class CEfClipboardTypeManager {
public:
    static CEfClipboardTypeManager* sm_pInstance;
    CEfClipboardTypeManager();
    virtual ~CEfClipboardTypeManager();
    // Registers the name with the clipboard and keeps its id.
    uint32_t AddType(const char* name);
    // -1 when the name was never added.
    int32_t GetType(const char* name) const;

private:
    std::map<std::string, uint32_t> m_mTypes;
};

tagHfcBmpFontInfo* GetBmpFontInfo(int index);
tagHfcBmpFontInfo* GetBmpFontInfo(const char* name);
// The type registered under a name; -1 (and a debug line) when absent.
int32_t GetClipboardType(const char* name);
CEfFontManager* GetFontManager();
CEfClipboardTypeManager* GetClipboardTypeManager();

// The running application or plug-in instance.
void RegistApplication(const CEfApplication* application);
void RegistVst(const CEfVst* vst);
bool IsPlugin();
CEfApplication* GetApplication();
CEfVst* GetVst();
// A stand-alone program has no host: these are null.
CEfHost* GetHost();
CEfVstEditor* GetVstEditor();
CEfMessageManager* GetMessageManager();
CEfDataManager* GetDataManager();
CEfTimerManager* GetTimerManager();
// The host timer manager's interval in milliseconds, 50 without one.
int32_t GetTimerInterval();

// A stored creator code and a stored interface-file name (at most 256
// characters; longer names are cut).
uint32_t EfGetMacSignature();
void EfSetMacSignature(uint32_t signature);
const char* EfGetMacNibName();
void EfSetMacNibName(const char* name);
