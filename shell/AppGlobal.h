#pragma once
// The process-wide state record: the service objects, the run-time flags and
// every setting read from the preferences, in one plain record that every
// subsystem reads and writes on the main thread. Beside it, the guard that
// counts open modal dialogs.
//
// Header-only on purpose: the framework's alerts count modal dialogs too,
// and the framework library must not depend on the shell library to link.

#include <cstdint>

#include "framework/hfc/HfcUtility.h"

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
    uint8_t bSet;            // 1 when the link holds
    int32_t iWindowNumber;   // the library window's number
    int32_t iProgramIndex;   // -1 none
    CBankList* pBankList;
};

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
    CHfcMenuBar* apMenuBar[2];          // "EmptyMenuBar", "MainMenuBar"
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
    bool bModifyGate;                   // clear while previous/next runs
    int32_t iDialogCount;               // open modal dialogs (CDialogFlag)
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
    int32_t iBackgroundColourInUse;     // taken once at start-up
    tagToolWindowSetting sMidiMonitorWindow;
    tagToolWindowSetting sStatusLogWindow;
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
