// The editor's settings: one table of keys with their domains, read once at
// start-up and written back once at exit.
#include "shell/CAppSettings.h"

#include "framework/hfc/CHfcPreferences.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CLogManager.h"
#include "platform/core/PlatPreferences.h"
#include "platform/core/PlatUtf8.h"
#include "shell/AppGlobal.h"
#include "shell/CFileManager.h"
#include "shell/ColourScheme.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

const char* const kAppPreferencesDomain = "VELNAR Tolvane 2 Sound Editor";

namespace {

// Where a setting lives in memory: exactly one of the pointers is set.
struct tagSettingPlace {
    int32_t* pInt = nullptr;
    uint32_t* pUnsigned = nullptr;
    bool* pBool = nullptr;
    char* pText = nullptr;
    int32_t iTextSize = 0;  // bytes of pText, its terminator included
};

tagSettingPlace Place(int32_t& v)
{
    tagSettingPlace p;
    p.pInt = &v;
    return p;
}
tagSettingPlace Place(uint32_t& v)
{
    tagSettingPlace p;
    p.pUnsigned = &v;
    return p;
}
tagSettingPlace Place(bool& v)
{
    tagSettingPlace p;
    p.pBool = &v;
    return p;
}
template <size_t N>
tagSettingPlace Place(char (&v)[N])
{
    tagSettingPlace p;
    p.pText = v;
    p.iTextSize = static_cast<int32_t>(N);
    return p;
}

enum class SettingKind {
    Integer,   // an int within [low, high]
    Boolean,   // stored 0 or 1; any other number reads as 1
    Text,      // at most `high` bytes, cut at a UTF-8 character boundary
    Folder,    // a Text that must name a folder by its absolute path
    Constant,  // written as its default, never read
};

// One stored setting. The file is edited by hand and read at every start,
// so every value is held to its domain on the way in and on the way out: a
// number outside [low, high] is taken as absent (its default), and what is
// written back is the value in use. Rows are in reading order; iWrite is
// the place in the order of writing (-1: read only). A new setting is one
// more row.
struct tagSetting {
    const char* pKey;
    SettingKind eKind;
    int32_t iDefault;
    int32_t iLow;
    int32_t iHigh;
    int32_t iWrite;
    tagSettingPlace (*pfnPlace)(CAppSettings&);
};

// X11 keeps window coordinates and sizes in 16 bits.
constexpr int32_t kMinCoordinate = -32768;
constexpr int32_t kMaxCoordinate = 32767;
// A tool window's saved place: -1 none, else pulled into the frame when it
// opens, however far out it lies.
constexpr int32_t kNoPlace = -1;
constexpr int32_t kMaxPlace = INT32_MAX;
// The program list: three view modes, nine information items, four holds.
constexpr int32_t kMaxListMode = 2;
constexpr int32_t kMaxListInfo = (1 << 9) - 1;
constexpr int32_t kMaxCategoryHold = 3;
// The colour schemes' numbers as stored.
constexpr int32_t kMaxScheme = kColourSchemeCount - 1;
// Longer than anyone waits between two steps through the programs.
constexpr int32_t kMaxIncDecDelayMs = 10000;
// The port names' buffers in g_sGlobal hold 255 bytes and the terminator.
constexpr int32_t kMaxPortName = 255;
// A folder that fills its whole buffer may have been cut when it was read.
constexpr int32_t kMaxFolder = kFileDialogFolderSize - 2;

using K = SettingKind;

// clang-format off
const tagSetting kSettings[] = {
    {"MainWindowX",               K::Integer,  100, kMinCoordinate, kMaxCoordinate,    0, [](CAppSettings& s) { return Place(s.m_iWindowX); }},
    {"MainWindowY",               K::Integer,  100, kMinCoordinate, kMaxCoordinate,    1, [](CAppSettings& s) { return Place(s.m_iWindowY); }},
    {"MainWindowWidth",           K::Integer,  800, 1,              kMaxCoordinate,    2, [](CAppSettings& s) { return Place(s.m_iWindowWidth); }},
    {"MainWindowHeight",          K::Integer,  600, 1,              kMaxCoordinate,    3, [](CAppSettings& s) { return Place(s.m_iWindowHeight); }},
    {"ProgramListMode",           K::Integer,    0, 0,              kMaxListMode,      4, [](CAppSettings&) { return Place(g_sGlobal.iProgramListMode); }},
    {"ProgramListShowInfo",       K::Integer,    0, 0,              kMaxListInfo,      5, [](CAppSettings&) { return Place(g_sGlobal.iProgramListShowInfo); }},
    {"ProgramListShowInfo4Lines", K::Integer,    1, 0,              kMaxListInfo,      6, [](CAppSettings&) { return Place(g_sGlobal.iProgramListShowInfo4Lines); }},
    {"ProgramListShowInfo2Lines", K::Integer,   21, 0,              kMaxListInfo,      7, [](CAppSettings&) { return Place(g_sGlobal.iProgramListShowInfo2Lines); }},
    {"ProgramListCategoryHold",   K::Integer,    0, 0,              kMaxCategoryHold,  8, [](CAppSettings&) { return Place(g_sGlobal.iProgramListCategoryHold); }},
    {"KnobMode",                  K::Integer,    2, 0,              2,                 9, [](CAppSettings&) { return Place(g_sGlobal.iKnobMode); }},
    {"IncDecDelay",               K::Integer,  250, 0,              kMaxIncDecDelayMs, 10, [](CAppSettings&) { return Place(g_sGlobal.iIncDecDelay); }},
    {"BackgroundColour",          K::Integer,    0, 0,              kMaxScheme,       11, [](CAppSettings&) { return Place(g_sGlobal.iBackgroundColour); }},
    {"MidiMonitorWindowShow",     K::Boolean,    0, 0,              1,                17, [](CAppSettings&) { return Place(g_sGlobal.sMidiMonitorWindow.iShow); }},
    {"MidiMonitorWindowX",        K::Integer,   -1, kNoPlace,       kMaxPlace,        18, [](CAppSettings&) { return Place(g_sGlobal.sMidiMonitorWindow.iX); }},
    {"MidiMonitorWindowY",        K::Integer,   -1, kNoPlace,       kMaxPlace,        19, [](CAppSettings&) { return Place(g_sGlobal.sMidiMonitorWindow.iY); }},
    {"StatusLogWindowShow",       K::Boolean,    0, 0,              1,                20, [](CAppSettings&) { return Place(g_sGlobal.sStatusLogWindow.iShow); }},
    {"StatusLogWindowX",          K::Integer,   -1, kNoPlace,       kMaxPlace,        21, [](CAppSettings&) { return Place(g_sGlobal.sStatusLogWindow.iX); }},
    {"StatusLogWindowY",          K::Integer,   -1, kNoPlace,       kMaxPlace,        22, [](CAppSettings&) { return Place(g_sGlobal.sStatusLogWindow.iY); }},
    {"ShowValueLayer",            K::Boolean,    0, 0,              1,                14, [](CAppSettings&) { return Place(g_sGlobal.bShowValueLayer); }},
    {"AutoDumpEnabled",           K::Boolean,    1, 0,              1,                15, [](CAppSettings&) { return Place(g_sGlobal.bAutoDumpEnabled); }},
    // Honoured when set by hand, never written.
    {"ReceiveParameterChange",    K::Boolean,    0, 0,              1,                -1, [](CAppSettings&) { return Place(g_sGlobal.bReceiveParameterChange); }},
    {"ShowTipsLayer",             K::Boolean,    1, 0,              1,                16, [](CAppSettings&) { return Place(g_sGlobal.bShowTipsLayer); }},
    {"MidiInDevice",              K::Text,       0, 0,              kMaxPortName,     12, [](CAppSettings&) { return Place(g_sGlobal.szMidiInDevice); }},
    {"MidiOutDevice",             K::Text,       0, 0,              kMaxPortName,     13, [](CAppSettings&) { return Place(g_sGlobal.szMidiOutDevice); }},
    {"ReceiveOnStartup",          K::Boolean,    1, 0,              1,                24, [](CAppSettings&) { return Place(g_sGlobal.bReceiveOnStartup); }},
    {"MidiDeviceAutoScan",        K::Boolean,    1, 0,              1,                25, [](CAppSettings&) { return Place(g_sGlobal.bMidiDeviceAutoScan); }},
    {"PreferencesVersion",        K::Constant,   1, 1,              1,                23, nullptr},
};
// clang-format on

// The folder each file dialog kind was last used in: a setting of its own
// under the key the kind's row names, read and written after every row of
// the table, in the order of the kinds (its iWrite is not looked at).
tagSetting FolderSetting(int32_t kind)
{
    return {CFileManager::sm_asFileKinds[kind].pFolderKey, K::Folder, 0, 0, kMaxFolder, -1, nullptr};
}

tagSettingPlace FolderPlace(int32_t kind)
{
    return Place(g_sGlobal.aszFileDialogFolder[kind]);
}

// A number held to the row's domain.
int32_t Held(const tagSetting& row, int64_t value)
{
    if (row.eKind == K::Boolean)
        return value != 0 ? 1 : 0;
    return value < row.iLow || value > row.iHigh ? row.iDefault : static_cast<int32_t>(value);
}

int64_t Get(const tagSettingPlace& place)
{
    if (place.pInt != nullptr)
        return *place.pInt;
    if (place.pUnsigned != nullptr)
        return *place.pUnsigned;
    if (place.pBool != nullptr)
        return *place.pBool ? 1 : 0;
    return 0;
}

// value: already held to its domain.
void Set(const tagSettingPlace& place, int32_t value)
{
    if (place.pInt != nullptr)
        *place.pInt = value;
    else if (place.pUnsigned != nullptr)
        *place.pUnsigned = static_cast<uint32_t>(value);
    else if (place.pBool != nullptr)
        *place.pBool = value != 0;
}

// The bytes a text setting may hold: its row's limit, and its buffer's.
int32_t TextBytes(const tagSetting& row, const tagSettingPlace& place)
{
    return std::min(row.iHigh, place.iTextSize - 1);
}

// The text in use, cut to its domain where a cut leaves whole characters.
std::string HeldText(const tagSetting& row, const tagSettingPlace& place)
{
    const size_t length = ::strnlen(place.pText, static_cast<size_t>(place.iTextSize));
    return std::string(place.pText, PlatUtf8CutLength(place.pText, length, static_cast<size_t>(TextBytes(row, place))));
}

// A path as the status log shows it: under the home folder as "~/...", so
// that the part that tells where it is fits on the line.
std::string ShownPath(const std::string& path)
{
    const char* env = std::getenv("HOME");
    std::string home = env != nullptr ? env : "";
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    if (home.size() < 2 || home[0] != '/' || path.compare(0, home.size() + 1, home + "/") != 0)
        return path;
    return "~" + path.substr(home.size());
}

static_assert(kFileDialogKinds == CFileManager::kNumKinds, "a folder setting for every file dialog kind");

// A folder read back is a path someone may have edited by hand; the file
// manager checks that it is still a folder each time it uses it.
void KeepSaneFolder(char* folder, size_t size)
{
    if (!CAppSettings::IsKeptFolder(std::string(folder, strnlen(folder, size))))
        folder[0] = '\0';
}

// One setting into its place, held to its domain (not a Constant).
void ReadSetting(CHfcPreferences& p, const tagSetting& row, const tagSettingPlace& place)
{
    if (row.eKind == K::Folder) {
        p.ReadString(row.pKey, place.pText, place.iTextSize, "");
        KeepSaneFolder(place.pText, static_cast<size_t>(place.iTextSize));
    } else if (row.eKind == K::Text) {
        p.ReadString(row.pKey, place.pText, TextBytes(row, place) + 1, "");
    } else {
        Set(place, Held(row, p.ReadInteger(row.pKey, row.iDefault)));
    }
}

// One setting's value in use, held to its domain (not a Constant).
void WriteSetting(CHfcPreferences& p, const tagSetting& row, const tagSettingPlace& place)
{
    if (row.eKind == K::Text || row.eKind == K::Folder)
        p.WriteString(row.pKey, HeldText(row, place).c_str());
    else
        p.WriteInteger(row.pKey, Held(row, Get(place)));
}

}  // namespace

bool CAppSettings::IsKeptFolder(const std::string& folder)
{
    bool kept = !folder.empty() && folder.size() <= static_cast<size_t>(kMaxFolder) && folder[0] == '/' &&
                PlatIsValidUtf8(folder);
    for (size_t i = 0; kept && i < folder.size(); ++i)
        kept = static_cast<unsigned char>(folder[i]) >= 0x20 && folder[i] != 0x7F;
    return kept;
}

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
        NoteStoredFile(*p);

        for (const tagSetting& row : kSettings)
            if (row.eKind != K::Constant)
                ReadSetting(*p, row, row.pfnPlace(*this));
        for (int32_t kind = 0; kind < kFileDialogKinds; ++kind)
            ReadSetting(*p, FolderSetting(kind), FolderPlace(kind));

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

void CAppSettings::NoteStoredFile(const CHfcPreferences& store)
{
    m_asSettingsNotice.clear();
    m_bKeepStoredFile = false;
    const std::string path = ShownPath(store.GetStorePath());
    const std::string problem = store.GetStoreProblem();
    // Short lines: the status log shows about 80 characters of each.
    switch (store.GetStoreState()) {
    case CHfcPreferences::kStoreUnreadable:
        m_bKeepStoredFile = true;
        m_asSettingsNotice.push_back("Preferences not read: " + problem);
        m_asSettingsNotice.push_back("Preferences file: " + path);
        m_asSettingsNotice.push_back("Running on the default settings; that file is left as it is");
        break;
    case CHfcPreferences::kStoreDamaged: {
        m_asSettingsNotice.push_back("Preferences damaged: " + problem);
        m_asSettingsNotice.push_back("Preferences file: " + path);
        const std::string aside = store.GetStoreAsidePath();
        const size_t suffix = aside.rfind(".corrupt");
        if (suffix != std::string::npos) {
            m_asSettingsNotice.push_back("Running on the default settings; at quit it is renamed to end in " +
                                         aside.substr(suffix));
            break;
        }
        // Every copy set aside before may hold the settings the user had:
        // none is replaced, and this file is not written over either.
        m_bKeepStoredFile = true;
        m_asSettingsNotice.push_back("Running on the default settings; that file is left as it is");
        m_asSettingsNotice.push_back("It has " + std::to_string(PlatPreferences::kMaxAsideCopies) +
                                     " set-aside copies already; remove one to save the settings again");
        break;
    }
    default: break;
    }
}

void CAppSettings::WriteSettings()
{
    if (m_bKeepStoredFile) {
        HfcDebugPrintf("WriteSettings() - %s", "The stored file could not be read; it is left as it is.");
        return;
    }
    try {
        ReleasePreferences();
        m_pPreferences = CreatePreferences();
        if (m_pPreferences == nullptr)
            throw "Can not create CHfcPreferences.";
        CHfcPreferences* p = m_pPreferences;
        if (!p->Open(kAppPreferencesDomain))
            throw "Can not open the preferences domain.";

        std::vector<const tagSetting*> order;
        for (const tagSetting& row : kSettings)
            if (row.iWrite >= 0)
                order.push_back(&row);
        std::sort(order.begin(), order.end(),
                  [](const tagSetting* a, const tagSetting* b) { return a->iWrite < b->iWrite; });
        for (const tagSetting* row : order) {
            if (row->eKind == K::Constant)
                p->WriteInteger(row->pKey, row->iDefault);
            else
                WriteSetting(*p, *row, row->pfnPlace(*this));
        }
        for (int32_t kind = 0; kind < kFileDialogKinds; ++kind)
            WriteSetting(*p, FolderSetting(kind), FolderPlace(kind));

        p->Synchronize();
        // Said where the person quitting can still read it (the standard
        // output's echo of the log): the settings of this run are lost.
        PlatFileFailure failure;
        if (p->GetStoreWriteFailure(&failure)) {
            LogPieces line = {"Preferences not written: "};
            const LogPieces named = CFileManager::GetNamedFailurePieces(ShownPath(p->GetStorePath()), failure);
            line.insert(line.end(), named.begin(), named.end());
            LogLine(line);
        }
    } catch (const char* text) {
        HfcDebugPrintf("WriteSettings() - %s", text);
    } catch (const std::exception& e) {
        HfcDebugPrintf("WriteSettings() - %s", e.what());
    }
    ReleasePreferences();
}
