#include "shell/CAppSettings.h"

#include "framework/hfc/CHfcPreferences.h"
#include "framework/hfc/HfcUtility.h"
#include "shell/AppGlobal.h"
#include "shell/CFileManager.h"

#include <cstring>
#include <exception>
#include <string>

#include <juce_core/juce_core.h>

const char* const kAppPreferencesDomain = "VELNAR Tolvane 2 Sound Editor";

namespace {

// A stored value outside a small enumeration falls back to the default,
// so a hand-edited file cannot select something that does not exist.
int32_t InRangeOr(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return (value < low || value > high) ? fallback : value;
}

bool ReadBool(CHfcPreferences* p, const char* key, bool defaultValue)
{
    return p->ReadInteger(key, defaultValue ? 1 : 0) != 0;
}

static_assert(kFileDialogKinds == CFileManager::kNumKinds, "a folder setting for every file dialog kind");

// "FileDialogFolder" + the kind's dialog key ("FileDialogFolderOpenAllData").
std::string FileDialogFolderKey(int32_t kind)
{
    return std::string("FileDialogFolder") + CFileManager::m_asDialogStringKeys[kind];
}

// A folder read back is a path someone may have edited by hand: kept only
// when it is absolute, whole (not cut at the buffer's end) and text; the
// file manager checks that it is still a folder each time it uses it.
void KeepSaneFolder(char* folder, size_t size)
{
    const size_t length = strnlen(folder, size);
    bool sane = length > 0 && length < size - 1 && folder[0] == '/' &&
                juce::CharPointer_UTF8::isValidString(folder, static_cast<int>(length));
    for (size_t i = 0; sane && i < length; ++i)
        sane = static_cast<unsigned char>(folder[i]) >= 0x20 && folder[i] != 0x7F;
    if (!sane)
        folder[0] = '\0';
}

}  // namespace

CAppSettings::~CAppSettings()
{
    ReleasePreferences();
}

CHfcPreferences* CAppSettings::CreatePreferences()
{
    return new CHfcPreferences();
}

void CAppSettings::ReleasePreferences()
{
    if (m_pPreferences != nullptr) {
        m_pPreferences->Close();
        delete m_pPreferences;
        m_pPreferences = nullptr;
    }
}

void CAppSettings::SetWindowRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_iWindowX = x;
    m_iWindowY = y;
    m_iWindowWidth = width;
    m_iWindowHeight = height;
}

bool CAppSettings::ReadSettings()
{
    try {
        ReleasePreferences();
        m_pPreferences = CreatePreferences();
        if (m_pPreferences == nullptr)
            throw "Can not create CHfcPreferences.";
        CHfcPreferences* p = m_pPreferences;
        // A domain that cannot be opened reads as empty: every default.
        p->Open(kAppPreferencesDomain);

        m_iWindowX = p->ReadInteger("MainWindowX", 100);
        m_iWindowY = p->ReadInteger("MainWindowY", 100);
        m_iWindowWidth = p->ReadInteger("MainWindowWidth", 800);
        m_iWindowHeight = p->ReadInteger("MainWindowHeight", 600);
        g_sGlobal.iProgramListMode = p->ReadInteger("ProgramListMode", 0);
        g_sGlobal.iProgramListShowInfo = p->ReadInteger("ProgramListShowInfo", 0);
        g_sGlobal.iProgramListShowInfo4Lines = p->ReadInteger("ProgramListShowInfo4Lines", 1);
        g_sGlobal.iProgramListShowInfo2Lines = p->ReadInteger("ProgramListShowInfo2Lines", 21);
        g_sGlobal.iProgramListCategoryHold = p->ReadInteger("ProgramListCategoryHold", 0);
        g_sGlobal.iKnobMode = InRangeOr(p->ReadInteger("KnobMode", 2), 0, 2, 2);
        g_sGlobal.iIncDecDelay = static_cast<uint32_t>(p->ReadInteger("IncDecDelay", 250));
        g_sGlobal.iBackgroundColour = InRangeOr(p->ReadInteger("BackgroundColour", 0), 0, 2, 0);
        g_sGlobal.sMidiMonitorWindow.iShow = p->ReadInteger("MidiMonitorWindowShow", 0);
        g_sGlobal.sMidiMonitorWindow.iX = p->ReadInteger("MidiMonitorWindowX", -1);
        g_sGlobal.sMidiMonitorWindow.iY = p->ReadInteger("MidiMonitorWindowY", -1);
        g_sGlobal.sStatusLogWindow.iShow = p->ReadInteger("StatusLogWindowShow", 0);
        g_sGlobal.sStatusLogWindow.iX = p->ReadInteger("StatusLogWindowX", -1);
        g_sGlobal.sStatusLogWindow.iY = p->ReadInteger("StatusLogWindowY", -1);
        g_sGlobal.bShowValueLayer = ReadBool(p, "ShowValueLayer", false);
        g_sGlobal.bAutoDumpEnabled = ReadBool(p, "AutoDumpEnabled", true);
        g_sGlobal.bReceiveParameterChange = ReadBool(p, "ReceiveParameterChange", false);
        g_sGlobal.bShowTipsLayer = ReadBool(p, "ShowTipsLayer", true);
        p->ReadString("MidiInDevice", g_sGlobal.szMidiInDevice, static_cast<int32_t>(sizeof g_sGlobal.szMidiInDevice),
                      "");
        p->ReadString("MidiOutDevice", g_sGlobal.szMidiOutDevice,
                      static_cast<int32_t>(sizeof g_sGlobal.szMidiOutDevice), "");
        g_sGlobal.bReceiveOnStartup = ReadBool(p, "ReceiveOnStartup", true);
        g_sGlobal.bMidiDeviceAutoScan = ReadBool(p, "MidiDeviceAutoScan", true);
        for (int32_t kind = 0; kind < kFileDialogKinds; ++kind) {
            char* folder = g_sGlobal.aszFileDialogFolder[kind];
            p->ReadString(FileDialogFolderKey(kind).c_str(), folder, kFileDialogFolderSize, "");
            KeepSaneFolder(folder, kFileDialogFolderSize);
        }

        ReleasePreferences();
        return true;
    } catch (const char* text) {
        HfcDebugPrintf("ReadSettings() - %s", text);
    } catch (const std::exception& e) {
        HfcDebugPrintf("ReadSettings() - %s", e.what());
    }
    ReleasePreferences();
    return false;
}

void CAppSettings::WriteSettings()
{
    try {
        ReleasePreferences();
        m_pPreferences = CreatePreferences();
        if (m_pPreferences == nullptr)
            throw "Can not create CHfcPreferences.";
        CHfcPreferences* p = m_pPreferences;
        if (!p->Open(kAppPreferencesDomain))
            throw "Can not open the preferences domain.";

        p->WriteInteger("MainWindowX", m_iWindowX);
        p->WriteInteger("MainWindowY", m_iWindowY);
        p->WriteInteger("MainWindowWidth", m_iWindowWidth);
        p->WriteInteger("MainWindowHeight", m_iWindowHeight);
        p->WriteInteger("ProgramListMode", g_sGlobal.iProgramListMode);
        p->WriteInteger("ProgramListShowInfo", g_sGlobal.iProgramListShowInfo);
        p->WriteInteger("ProgramListShowInfo4Lines", g_sGlobal.iProgramListShowInfo4Lines);
        p->WriteInteger("ProgramListShowInfo2Lines", g_sGlobal.iProgramListShowInfo2Lines);
        p->WriteInteger("ProgramListCategoryHold", g_sGlobal.iProgramListCategoryHold);
        p->WriteInteger("KnobMode", g_sGlobal.iKnobMode);
        p->WriteInteger("IncDecDelay", static_cast<int32_t>(g_sGlobal.iIncDecDelay));
        p->WriteInteger("BackgroundColour", g_sGlobal.iBackgroundColour);
        p->WriteString("MidiInDevice", g_sGlobal.szMidiInDevice);
        p->WriteString("MidiOutDevice", g_sGlobal.szMidiOutDevice);
        p->WriteInteger("ShowValueLayer", g_sGlobal.bShowValueLayer ? 1 : 0);
        p->WriteInteger("AutoDumpEnabled", g_sGlobal.bAutoDumpEnabled ? 1 : 0);
        p->WriteInteger("ShowTipsLayer", g_sGlobal.bShowTipsLayer ? 1 : 0);
        p->WriteInteger("MidiMonitorWindowShow", g_sGlobal.sMidiMonitorWindow.iShow);
        p->WriteInteger("MidiMonitorWindowX", g_sGlobal.sMidiMonitorWindow.iX);
        p->WriteInteger("MidiMonitorWindowY", g_sGlobal.sMidiMonitorWindow.iY);
        p->WriteInteger("StatusLogWindowShow", g_sGlobal.sStatusLogWindow.iShow);
        p->WriteInteger("StatusLogWindowX", g_sGlobal.sStatusLogWindow.iX);
        p->WriteInteger("StatusLogWindowY", g_sGlobal.sStatusLogWindow.iY);
        p->WriteInteger("PreferencesVersion", 1);
        p->WriteInteger("ReceiveOnStartup", g_sGlobal.bReceiveOnStartup ? 1 : 0);
        p->WriteInteger("MidiDeviceAutoScan", g_sGlobal.bMidiDeviceAutoScan ? 1 : 0);
        for (int32_t kind = 0; kind < kFileDialogKinds; ++kind) {
            const char* folder = g_sGlobal.aszFileDialogFolder[kind];
            p->WriteString(FileDialogFolderKey(kind).c_str(),
                           std::string(folder, strnlen(folder, kFileDialogFolderSize)).c_str());
        }

        p->Synchronize();
    } catch (const char* text) {
        HfcDebugPrintf("WriteSettings() - %s", text);
    } catch (const std::exception& e) {
        HfcDebugPrintf("WriteSettings() - %s", e.what());
    }
    ReleasePreferences();
}
