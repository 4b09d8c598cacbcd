#pragma once
// The process-wide state record: the service objects, the run-time flags and
// every setting read from the preferences, in one plain record that every
// subsystem reads and writes on the main thread. Beside it, the guard that
// counts open modal dialogs, and the hooks through which the framework's
// services reach the record (framework/services/ServiceHooks.h): the layers
// below the shell never include this header.
//
// Header-only: plain data and a few inline lines, so that the tests of the
// framework's services can check the record without linking the shell.

#include <cstdint>

#include "framework/hfc/HfcUtility.h"
#include "framework/services/ServiceHooks.h"

class CHfcMidi;
class CAppMain;
class CMdiFrameWindow;
class CHfcClipboard;
class CHfcMenuBar;
class CMMTimer;
class CCustomMenu;
class CEfSemaphore;
class CMidiManager;
class CFileManager;
class CWindowManager;
class CLogManager;
class CMidiMonitorWindow;
class CStatusLogWindow;
class CVersionInfoWindow;
class CProgram;
class CBankList;
class CPslMessageDispatchEngine;
class CTNWResource;
class CBlockAccessor;

// The program last sent to or received from the instrument's edit buffer.
struct tagCurrentProgramInfo {
    uint8_t bSet;           // 1 when the link holds
    int32_t iWindowNumber;  // the library window's number
    int32_t iProgramIndex;  // -1 none
    CBankList* pBankList;
};

// The file dialogs' kinds (CFileManager's), each remembering the folder it
// was last used in, and the room for one such path (PATH_MAX: a longer one
// is not kept, as a cut path would name another folder).
constexpr int32_t kFileDialogKinds = 10;
constexpr int32_t kFileDialogFolderSize = 4096;

// Show flag and saved position of a tool window; x and y -1 mean none.
struct tagToolWindowSetting {
    int32_t iShow;
    int32_t iX;
    int32_t iY;
};

struct tagAppGlobal {
    CHfcMidi* pMidi;
    CAppMain* pApp;
    CMdiFrameWindow* pFrameWindow;
    CHfcClipboard* pClipboard;
    CHfcMenuBar* apMenuBar[2];  // "EmptyMenuBar", "MainMenuBar"
    CMMTimer* pTimer;
    CCustomMenu* pMenu;
    CEfSemaphore* pSemaphore;
    CEfSemaphore* pTimerSemaphore;
    CEfSemaphore* pProgressSemaphore;
    CEfSemaphore* pMidiMonitorSemaphore;
    CEfSemaphore* pMessageSemaphore;
    CEfSemaphore* pValueLayerSemaphore;
    CEfSemaphore* pAutoDumpSemaphore;
    CMidiManager* pMidiManager;
    CFileManager* pFileManager;
    CWindowManager* pWindowManager;
    CLogManager* pLogManager;
    CMidiMonitorWindow* pMidiMonitorWindow;  // under "MidiMonitorSemaphore"
    CStatusLogWindow* pStatusLogWindow;
    CVersionInfoWindow* pVersionInfoWindow;
    uint32_t aiClipboardType[15];
    tagCurrentProgramInfo sCurrent;
    CProgram* pCurrentProgram;
    bool bModifyGate;      // clear while previous/next runs
    int32_t iDialogCount;  // open modal dialogs (CDialogFlag)
    CPslMessageDispatchEngine* pDispatchEngine;
    CTNWResource* pResource;
    CBlockAccessor* pBlockAccessor;

    // Settings (preferences keys of the same names).
    bool bShowValueLayer;
    bool bAutoDumpEnabled;
    uint32_t iIncDecDelay;
    bool bReceiveParameterChange;
    int32_t iProgramListShowInfo;
    int32_t iProgramListShowInfo4Lines;
    int32_t iProgramListShowInfo2Lines;
    int32_t iProgramListMode;
    int32_t iProgramListCategoryHold;
    char szMidiInDevice[256];
    char szMidiOutDevice[256];
    bool bMidiDeviceAutoScan;
    bool bShowTipsLayer;
    int32_t iKnobMode;
    bool bReceiveOnStartup;
    int32_t iBackgroundColour;
    int32_t iBackgroundColourInUse;  // taken once at start-up
    tagToolWindowSetting sMidiMonitorWindow;
    tagToolWindowSetting sStatusLogWindow;
    // The folder each kind of file dialog was last used in; empty: none.
    char aszFileDialogFolder[kFileDialogKinds][kFileDialogFolderSize];
};

// Zero at load (static storage); filled by the application's start-up.
inline tagAppGlobal g_sGlobal{};

// Also receives the guard's complaint (the framework's debug output prints
// nothing); null by default, set by tests.
using AppGlobalDebugSink = void (*)(const char* text);
inline AppGlobalDebugSink g_pfnDialogFlagDebug = nullptr;

// Counts one open modal dialog for its lifetime (or between Show and Hide).
// The count never goes below zero: a Hide without its Show is reported and
// ignored, so a stray Hide cannot leave menu commands enabled under a
// dialog that is still open.
class CDialogFlag {
public:
    CDialogFlag() { Show(); }
    virtual ~CDialogFlag() { Hide(); }
    CDialogFlag(const CDialogFlag&) = delete;
    CDialogFlag& operator=(const CDialogFlag&) = delete;

    static void Show() { ++g_sGlobal.iDialogCount; }
    static void Hide()
    {
        if (g_sGlobal.iDialogCount <= 0) {
            HfcDebugPrintf("*** Illegal DialogRefCount ***");
            if (g_pfnDialogFlagDebug != nullptr)
                g_pfnDialogFlagDebug("*** Illegal DialogRefCount ***");
            g_sGlobal.iDialogCount = 0;
            return;
        }
        --g_sGlobal.iDialogCount;
    }
    static bool IsDialogShown() { return g_sGlobal.iDialogCount != 0; }
};

// Hands the framework's services their part of the record: alerts count in
// iDialogCount through CDialogFlag and take their texts from pResource, the
// status log is pLogManager and announces its lines through pWindowManager,
// CheckProgressSemaphore tries pProgressSemaphore. Each hook reads the field
// when it is called, so a service stored later is found. The application
// calls this at start-up, before any other thread starts.
inline void InstallAppGlobalServiceHooks()
{
    tagServiceHooks hooks;
    hooks.pfnModalDialogShown = [] { CDialogFlag::Show(); };
    hooks.pfnModalDialogHidden = [] { CDialogFlag::Hide(); };
    hooks.pfnGetResource = [] { return g_sGlobal.pResource; };
    hooks.pfnGetWindowManager = [] { return g_sGlobal.pWindowManager; };
    hooks.pfnGetLogManager = [] { return g_sGlobal.pLogManager; };
    hooks.pfnGetProgressSemaphore = [] { return g_sGlobal.pProgressSemaphore; };
    SetServiceHooks(&hooks);
}

// The framework's services do without the record again (at shut-down).
inline void RemoveAppGlobalServiceHooks()
{
    SetServiceHooks(nullptr);
}
