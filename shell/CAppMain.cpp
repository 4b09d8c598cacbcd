// The application object: start-up, the platform's start-up and quit
// events, the menu commands and shut-down.
#include "shell/CAppMain.h"
#include "framework/services/tagWindowMessage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include <juce_events/juce_events.h>

#include "data/midi/CMidiManager.h"
#include "data/model/CBank.h"
#include "data/model/CBankList.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CProgramList.h"
#include "data/model/InitialData.h"
#include "data/params/CVxFileException.h"
#include "data/params/ParamFunc.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcClipboard.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcDrag.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcMidi.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcMessageBox.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/hfc/HfcXml.h"
#include "framework/services/CAlert.h"
#include "framework/services/CLogManager.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/CWindowManager.h"
#include "platform/core/PlatDesktop.h"
#include "platform/core/PlatFile.h"
#include "platform/core/PlatStandardLines.h"
#include "platform/qt/PlatAlert.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatFonts.h"
#include "platform/qt/PlatWindow.h"
#include "shell/AppGlobal.h"
#include "shell/CAppMidiHost.h"
#include "shell/CBaseWindow.h"
#include "shell/CCustomMenu.h"
#include "shell/CFileManager.h"
#include "shell/CLibraryWindow.h"
#include "shell/CLogEcho.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CMidiMonitorWindow.h"
#include "shell/CPreferencesDialog.h"
#include "shell/CResourceManager.h"
#include "shell/CStatusLogWindow.h"
#include "shell/CVersionInfoWindow.h"
#include "shell/DialogPalette.h"
#include "shell/ShellUtility.h"
#include "shell/TextTemplate.h"

// clang-format off
const char CAppMain::m_pClipboardType[kNumClipboardTypes][kNameSize] = {
    "x48200DragBank", "x48200DragProgram", "x48200DragFavorite", "x48200DragDrum", "x48200Timbre",
    "x48200Synth", "x48200IFx", "x482001IFx", "x48200MFx", "x48200ModSeq", "x482001ModSeq",
    "x48200StepSeq", "x48200DrumInst", "x48200Template", "x48200FormantRec",
};
const char CAppMain::m_pMenuBarName[kNumMenuBars][kNameSize] = {"EmptyMenuBar", "MainMenuBar"};
// clang-format on

namespace {

constexpr int32_t kNoProgram = -1;
constexpr int32_t kProgramBank = 1;
constexpr int32_t kEditTypeEditing = 2;
constexpr int32_t kFirstProgram = 0;
constexpr int32_t kLastProgram = 199;
constexpr size_t kMagicSize = 8;

// The seven named semaphores, in their order of creation, with the field
// each lives in.
struct tagSemaphoreSlot {
    const char* pName;
    CEfSemaphore* tagAppGlobal::*pField;
};
const tagSemaphoreSlot kSemaphores[] = {
    {"Semaphore", &tagAppGlobal::pSemaphore},
    {"TimerSemaphore", &tagAppGlobal::pTimerSemaphore},
    {"ProgressSemaphore", &tagAppGlobal::pProgressSemaphore},
    {"MidiMonitorSemaphore", &tagAppGlobal::pMidiMonitorSemaphore},
    {"MessageSemaphore", &tagAppGlobal::pMessageSemaphore},
    {"ValueLayerSemaphore", &tagAppGlobal::pValueLayerSemaphore},
    {"AutoDumpSemaphore", &tagAppGlobal::pAutoDumpSemaphore},
};

constexpr uint32_t Cmd(const char (&s)[5])
{
    return PlatFourCC(s);
}

// Through the echo, in its place among the log's lines.
void PrintLine(CLogEcho* echo, const char* text)
{
    if (echo != nullptr) {
        echo->Print(text);
        return;
    }
    PlatOutputLine(text);
}

void SendToAll(int32_t id, int32_t p1, int32_t p2, int32_t p3, int32_t p4)
{
    if (CWindowManager* registry = g_sGlobal.pWindowManager)
        registry->SendMessageToAllWindow(EfMakeMessage(id, p1, p2, p3, p4), nullptr);
}

// The first library window ready (its start-up receive included).
void OnFirstLibraryReady()
{
    if (g_sGlobal.pApp != nullptr)
        g_sGlobal.pApp->SetStartupDone();
}

// The first eight bytes of a file; false when it cannot be opened ("open"
// set) or is shorter.
bool ReadMagic(const std::string& path, char magic[kMagicSize], bool* opened, PlatFileFailure* failure)
{
    CHfcFile file;
    *opened = file.Open(path.c_str(), CHfcFile::kModeRead);
    if (!*opened) {
        *failure = file.GetFailure();
        return false;
    }
    const int32_t read = file.Read(magic, static_cast<int32_t>(kMagicSize));
    file.Close();
    return read == static_cast<int32_t>(kMagicSize);
}

// One axis of the main-window clamp: the size cut to the desktop, then the
// window moved until it fits. The stored rectangle may hold any int, so
// nothing here adds a position to a size; a size below 1 becomes 1.
void ClampSpan(int32_t extent, int32_t* position, int32_t* size)
{
    const int32_t room = std::max<int32_t>(extent, 1);
    *size = std::clamp<int32_t>(*size, 1, room);
    *position = std::clamp<int32_t>(*position, 0, room - *size);
}

// A file the user named is no file of ours: it opens nothing, and the box
// says so (nothing else would, with the status log closed).
void ShowNotOurs(const std::string& path)
{
    CFileManager::ShowReadError("OpenAllData",
                                CVxFileException::sm_asFileErrorString[CVxFileException::kUnsupportedFile],
                                PlatFileNameOf(path));
}

// Where nobody sees the questions the save question answers Yes: a quit
// stops only at a library that could not be saved, and says so where it is
// read (whoever sent the signal reads the log on the standard output). The
// person at a screen who cancelled knows why.
void SayQuitKept(CLibraryWindow* library)
{
    if (library == nullptr || !PlatAlertsGoUnseen())
        return;
    const CBankList* bank = library->GetBankList();
    if (bank == nullptr)
        return;
    const bool noFile = bank->GetRawFileName().isEmpty() || bank->GetFileReference().empty();
    LogLine({"Quit request ignored: \"", LogName(bank->GetFileName().toStdString()),
             "\" was kept open: ", noFile ? "it has no file, and nobody can choose one" : "it could not be saved"});
}

juce::String Localized(const char* key)
{
    return g_sGlobal.pResource != nullptr ? g_sGlobal.pResource->GetLocalizedString(key) : juce::String();
}

// The localised text of the key, its placeholders filled, as a box shows it.
juce::String Filled(const char* key, const std::vector<tagFill>& fills)
{
    return ShownText(FillTemplate(Localized(key), fills));
}

// Of the files a start or a hand-over left out for want of room, the box
// and the log name this many, then say how many more: enough to find the
// first again, few enough for one line of the log.
constexpr size_t kLeftOutNamesShown = 3;
// Here, not among the localised texts: a later start names the files the
// running editor did not take before it has loaded any. {names}: the
// first few, each in quotes; {more}: how many more there are.
constexpr char kLeftOutText[] = "Not opened: {names}.";
constexpr char kLeftOutMoreText[] = "Not opened: {names} and {more} more.";

// "Not opened: "a", "b", "c" and 4 more." of the first of inAll files.
LogPieces LeftOutNames(const std::vector<std::string>& paths, size_t inAll)
{
    LogPieces names;
    const size_t shown = std::min({paths.size(), inAll, kLeftOutNamesShown});
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            names.push_back(", ");
        names.insert(names.end(), {"\"", LogName(PlatFileNameOf(paths[i])), "\""});
    }
    const size_t more = inAll - shown;
    return FillTemplate(juce::String(more == 0 ? kLeftOutText : kLeftOutMoreText),
                        {{"{names}", names}, {"{more}", FillNumber(more)}});
}

// A file not there, or no regular file (a folder, a device), never becomes
// a library: it takes none of the places, and comes to open only to be
// told as a file that cannot be opened.
bool MayBecomeLibrary(const std::string& path)
{
    return PlatIsRegularFile(path);
}

// A service that is destroyed before it is deleted, and its field cleared.
template <typename T>
void DestroyService(T*& service)
{
    if (service == nullptr)
        return;
    service->Destroy();
    delete service;
    service = nullptr;
}

// A start that fails may have nobody at the screen: its boxes close
// themselves, and once one has gone unanswered no other follows, so that
// the start still ends. Before the first, the start lets go of being the
// running editor: a later start runs it instead of handing its files to
// this one, and a SIGTERM ends this one at once.
bool s_bStartBoxUnanswered = false;

void StartFailureBox(CAppMain& app, const std::string& text)
{
    app.AbandonStart();
    if (!s_bStartBoxUnanswered && !MessageAlertUnattended(text.c_str(), "Error", kHfcUnattendedBoxMs))
        s_bStartBoxUnanswered = true;
}

// On the standard error first, then in the box.
void ReportStartFailure(CAppMain& app, const std::string& reason)
{
    PlatErrorPrintf("Failed to initialize the application. : %s", reason.c_str());
    StartFailureBox(app, "Failed to initialize the application. : " + reason);
}

}  // namespace

CAppMain::CAppMain() = default;

CAppMain::~CAppMain() = default;

CMMTimer* CAppMain::NewTimer(CPslMessageDispatchEngine* engine)
{
    return new CMMTimer(engine);
}

CMidiManager* CAppMain::NewMidiManager(CHfcMidi* port, CAppMidiHost* host)
{
    return new CMidiManager(port, host);
}

std::vector<std::string> CAppMain::GetStartupFiles()
{
    return GetCommandLineFiles();
}

size_t CAppMain::GetMaxOpenLibraries() const
{
    return kMaxOpenLibraries;
}

// ---------------------------------------------------------------------------
// Start-up

bool CAppMain::InitInstance()
{
    // The framework's services find the record from the first line on.
    InstallAppGlobalServiceHooks();
    s_bStartBoxUnanswered = false;
    const bool base = CHfcApp::InitInstance();
    // The fonts load on a worker while the services are made: the first
    // window's menu bar is the first text measured.
    PlatLoadFontsAhead();

    juce::initialiseJuce_GUI();
    m_bJuceInitialised = true;
    CHfcMouse::Initialize(true);
    CHfcKey::Initialize();
    ParamFuncInitialize();
    CHfcDrag::Initialize();
    StructInitialize();
    m_bLayersInitialised = true;

    if (!Initialize()) {
        // Said before the box: a start without a person to answer it still
        // tells why.
        PlatErrorLine("Tolvane 2 Sound Editor: the application could not be initialised");
        StartFailureBox(*this, "Failed to application initialize.");
        // The process ends (with status 1) without ExitInstance: the log's
        // lines are out before.
        if (m_pLogEcho != nullptr)
            m_pLogEcho->Finish();
        return false;
    }
    if (!base) {
        if (m_pLogEcho != nullptr)
            m_pLogEcho->Finish();
        return false;
    }

    // The screens as the window system has them (not yet asked before the
    // first window opens).
    PlatInstallWindowingDesktopProviders();
    int32_t left = 0, top = 0, width = 0, height = 0;
    PlatGetMainDisplayBounds(&left, &top, &width, &height);
    ClampWindowRect(width, height, &m_iWindowX, &m_iWindowY, &m_iWindowWidth, &m_iWindowHeight);

    auto* frame = new CMdiFrameWindow;
    frame->SetApp(this);
    CHfcMenuBar* empty = g_sGlobal.apMenuBar[0];
    if (empty != nullptr && empty->GetMenuHandle() == nullptr)
        empty = nullptr;
    if (!frame->Create(kFrameTitle, m_iWindowX, m_iWindowY, m_iWindowWidth, m_iWindowHeight, kFrameAttributes, empty)) {
        delete frame;
        return base;
    }
    SetMainWindow(frame);
    g_sGlobal.pFrameWindow = frame;
    frame->Show();
    if (g_sGlobal.sMidiMonitorWindow.iShow != 0)
        OpenMidiMonitorWindow();
    if (g_sGlobal.sStatusLogWindow.iShow != 0)
        OpenLogWindow();
    if (g_sGlobal.pMenu != nullptr)
        g_sGlobal.pMenu->CheckItem(Cmd("ShVL"), CBaseWindow::kShowValueLayerItem, g_sGlobal.bShowValueLayer);
    CLibraryWindow::SetStartupDoneHandler(&OnFirstLibraryReady);
    InstallStartupHandlers();
    return base;
}

void CAppMain::InstallStartupHandlers()
{
    PlatSetQuitHandler([this] { return OnMacApplicationQuit(this); });
    // Started with files: they take the place of the empty library, as a
    // document opened from the desktop does.
    m_asPendingDocuments = GetStartupFiles();
    const int32_t event = m_asPendingDocuments.empty() ? kDmOpenApplication : kDmOpenDocuments;
    if (g_sGlobal.pDispatchEngine != nullptr)
        g_sGlobal.pDispatchEngine->SendMessage(this, event, 0, 0, 0, nullptr, true);
}

void CAppMain::PrepareEarlyAlert()
{
    if (ReadSettings())
        InstallDialogPalette(g_sGlobal.iBackgroundColour);
}

bool CAppMain::Initialize()
{
    const char* step = "";
    // Why the resources cannot be read, thrown as its text.
    std::string unreadable;
    try {
        if (!ReadSettings())
            throw "Failed to read settings.";

        step = "CTNWResource";
        g_sGlobal.pResource = new CTNWResource;
        // Without its texts, or (below) its menus and dialogs, the editor
        // cannot be used: a damaged installation ends the start, saying
        // which file and where.
        if (!g_sGlobal.pResource->IsLoaded()) {
            unreadable = g_sGlobal.pResource->GetLoadError();
            throw unreadable.c_str();
        }
        step = "CPslMessageDispatchEngine";
        g_sGlobal.pDispatchEngine = new CPslMessageDispatchEngine;
        step = "";

        std::srand(static_cast<unsigned>(std::time(nullptr)));

        g_sGlobal.bModifyGate = true;
        g_sGlobal.iDialogCount = 0;
        g_sGlobal.pMidiMonitorWindow = nullptr;
        g_sGlobal.pStatusLogWindow = nullptr;
        g_sGlobal.pVersionInfoWindow = nullptr;
        g_sGlobal.pApp = this;
        g_sGlobal.sCurrent = tagCurrentProgramInfo{0, 0, kNoProgram, nullptr};
        g_sGlobal.pCurrentProgram = nullptr;
        g_sGlobal.iBackgroundColourInUse = g_sGlobal.iBackgroundColour;
        InstallDialogPalette(g_sGlobal.iBackgroundColourInUse);

        for (const tagSemaphoreSlot& slot : kSemaphores)
            g_sGlobal.*slot.pField = new CEfSemaphore(CHfcSemaphore::kPolicyFifo, 1, slot.pName);

        g_sGlobal.pMidi = new CHfcMidi;
        const bool midiCreated = g_sGlobal.pMidi->Create("TL2SoundEditor");

        g_sGlobal.pClipboard = new CHfcClipboard;
        for (int32_t i = 0; i < kNumClipboardTypes; ++i)
            g_sGlobal.aiClipboardType[i] = CHfcClipboard::RegisterType(m_pClipboardType[i]);

        // Without the registry the windows draw no bitmaps; the editor still
        // starts. The bitmaps the first library window draws are read ahead,
        // on a worker of the registry, while the menus, the services and the
        // window are made.
        CResourceManager* registry = CEfResourceManagerSingleton<CResourceManager>::CreateInstance(false);
        ColourScheme scheme = ColourScheme::Red;
        if (registry != nullptr && GetColourScheme(g_sGlobal.iBackgroundColourInUse, &scheme))
            registry->Prefetch(CLibraryWindow::GetFirstPageBitmapNames(scheme));

        tagHfcXmlElement nib;
        if (!HfcReadInterfaceDocument(kHfcMenuResourceNib, &nib, &unreadable))
            throw unreadable.c_str();
        LoadMenuBar(nib);
        unreadable = MenuBarFault(nib);
        if (!unreadable.empty())
            throw unreadable.c_str();

        g_sGlobal.pMenu = new CCustomMenu;
        g_sGlobal.pMenu->Create(g_sGlobal.apMenuBar[1] != nullptr ? g_sGlobal.apMenuBar[1]->GetMenuHandle() : nullptr);

        g_sGlobal.pTimer = NewTimer(g_sGlobal.pDispatchEngine);
        if (g_sGlobal.pTimer == nullptr || !g_sGlobal.pTimer->Create())
            throw "Can not create CMMTimer.";
        if (!g_sGlobal.pTimer->Start(kTickMs))
            throw "Can not start MMTimer.";

        g_sGlobal.pFileManager = new CFileManager;
        g_sGlobal.pWindowManager = new CWindowManager(g_sGlobal.pDispatchEngine);
        g_sGlobal.pWindowManager->Create();
        // Every line on the standard output too, from the first one on.
        if (m_pLogEcho == nullptr)
            m_pLogEcho = new CLogEcho;
        g_sGlobal.pLogManager = new CLogManager;
        g_sGlobal.pLogManager->SetLineListener(m_pLogEcho);
        m_pLogEcho->Listen(g_sGlobal.pWindowManager);
        std::string status = g_sGlobal.pMidi->GetStatusText();
        if (!midiCreated)
            status += " (the MIDI client could not be created)";
        g_sGlobal.pLogManager->AddLog(status.c_str());
        // The settings were read before there was a log to tell.
        for (const std::string& line : GetSettingsNotice())
            g_sGlobal.pLogManager->AddLog(line.c_str());

        m_pMidiHost = std::make_unique<CAppMidiHost>();
        g_sGlobal.pMidiManager = NewMidiManager(g_sGlobal.pMidi, m_pMidiHost.get());
        if (g_sGlobal.pMidiManager == nullptr || !g_sGlobal.pMidiManager->Create())
            throw "Can not create CMidiManager";

        CHfcControl::sm_iGlobalKnobMode = g_sGlobal.iKnobMode;
        CPreferencesDialog::sm_piControlsKnobMode = &CHfcControl::sm_iGlobalKnobMode;

        g_sGlobal.pBlockAccessor = new CBlockAccessor;

        for (CHfcMenuBar* bar : g_sGlobal.apMenuBar)
            if (bar != nullptr)
                CHfcMenuBar::EnableCommand(bar->GetMenuHandle(), Cmd("pref"), true);
        return true;
    } catch (const char* reason) {
        ReportStartFailure(*this, reason);
    } catch (const std::exception& e) {
        ReportStartFailure(*this, std::string(step) + (*step != '\0' ? ": " : "") + e.what());
    }
    return false;
}

void CAppMain::LoadMenuBar(const tagHfcXmlElement& nib)
{
    // The file read and checked once serves both bars.
    for (int32_t i = 0; i < kNumMenuBars; ++i) {
        auto* bar = new CHfcMenuBar;
        g_sGlobal.apMenuBar[i] = bar;
        bar->LoadFromDocument(nib, m_pMenuBarName[i]);
    }
}

std::string CAppMain::MenuBarFault(const tagHfcXmlElement& nib)
{
    const std::string damaged = "The interface file \"" + std::string(kHfcMenuResourceNib) + ".xml\" is damaged (";
    if (nib.sTag != "Interface")
        return damaged + "its root element is not <Interface>).";
    for (int32_t i = 0; i < kNumMenuBars; ++i) {
        const char* name = m_pMenuBarName[i];
        const tagHfcXmlElement* element = CHfcMenuBar::FindInDocument(nib, name);
        if (element == nullptr)
            return damaged + "it has no menu bar \"" + name + "\").";
        const bool menus = std::any_of(element->aChildren.begin(), element->aChildren.end(),
                                       [](const tagHfcXmlElement& e) { return e.sTag == "Menu"; });
        if (!menus)
            return damaged + "its menu bar \"" + name + "\" has no menus).";
        const CHfcMenuBar* bar = g_sGlobal.apMenuBar[i];
        if (bar == nullptr || bar->GetMenuHandle() == nullptr)
            return damaged + "its menu bar \"" + name + "\" can not be read).";
    }
    return std::string();
}

void CAppMain::UnloadMenuBar()
{
    // The menus are Qt objects: the bar in use goes first.
    CHfcMenuBar::ClearMenuBar();
    for (CHfcMenuBar*& bar : g_sGlobal.apMenuBar) {
        if (bar == nullptr)
            continue;
        bar->Destroy();
        delete bar;
        bar = nullptr;
    }
}

void CAppMain::ClampWindowRect(int32_t desktopWidth, int32_t desktopHeight, int32_t* x, int32_t* y, int32_t* width,
                               int32_t* height)
{
    ClampSpan(desktopWidth, x, width);
    ClampSpan(desktopHeight, y, height);
}

void CAppMain::SetStartupDone()
{
    m_bStartupBegun = true;
    m_bStartupDone = true;
    if (!m_bStartupPrinted) {
        m_bStartupPrinted = true;
        PrintLine(m_pLogEcho, "Tolvane 2 Sound Editor started");
    }
}

// ---------------------------------------------------------------------------
// The tool windows

void CAppMain::OpenMidiMonitorWindow()
{
    CMidiMonitorWindow::Open(g_sGlobal.pFrameWindow);
}

void CAppMain::OpenLogWindow()
{
    CStatusLogWindow::Open(g_sGlobal.pFrameWindow);
}

void CAppMain::OpenVersionInfoWindow()
{
    CVersionInfoWindow::Open(g_sGlobal.pFrameWindow);
}

// ---------------------------------------------------------------------------
// Library windows

CLibraryWindow* CAppMain::NewLibraryWindow()
{
    // Every command checks before its dialog; this holds for any way a
    // window is asked for.
    if (!CheckLibraryRoom())
        return nullptr;
    auto* window = new CLibraryWindow;
    const tagWindowParam param{g_sGlobal.pFrameWindow, nullptr, nullptr, nullptr, nullptr, nullptr};
    if (!window->Create("Untitled", 0, 0, param, false)) {
        delete window;
        return nullptr;
    }
    return window;
}

void CAppMain::ShowOrDiscard(CLibraryWindow* window, bool filled)
{
    if (window == nullptr)
        return;
    if (!filled) {
        // Never shown, nothing to ask: it goes without a question.
        window->Destroy();
        return;
    }
    window->Show();
    window->Activate();
}

void CAppMain::OnCommandFileNew(bool receiveOnStartup)
{
    m_bStartupBegun = true;
    CLibraryWindow* window = NewLibraryWindow();
    if (window != nullptr) {
        window->CreateNewBankList();
        window->Show();
        window->Activate();
    }
    if (receiveOnStartup && window != nullptr) {
        // The window sets both flags once its receive has run.
        window->ReceiveOnStartup();
        return;
    }
    SetStartupDone();
}

void CAppMain::OnCommandFileOpen()
{
    CLibraryWindow* window = NewLibraryWindow();
    if (window != nullptr)
        ShowOrDiscard(window, window->LoadFromFile());
}

void CAppMain::OnCommandFileOpenPreset(int index)
{
    CLibraryWindow* window = NewLibraryWindow();
    if (window != nullptr)
        ShowOrDiscard(window, window->loadPresetData(index));
}

void CAppMain::OnCommandFileImportFromX3970()
{
    CLibraryWindow* window = NewLibraryWindow();
    if (window != nullptr)
        ShowOrDiscard(window, window->ImportFromX3970Library());
}

void CAppMain::OnCommandFileImportFromX8830()
{
    CLibraryWindow* window = NewLibraryWindow();
    if (window != nullptr)
        ShowOrDiscard(window, window->ImportFromX8830Library());
}

void CAppMain::OnCommandFileImportFromX8831()
{
    CLibraryWindow* window = NewLibraryWindow();
    if (window != nullptr)
        ShowOrDiscard(window, window->ImportFromX8831Library());
}

// ---------------------------------------------------------------------------
// The platform's events

int32_t CAppMain::OnMacAeOpenApplication()
{
    if (g_sGlobal.pMidiManager != nullptr)
        g_sGlobal.pMidiManager->MidiDeviceOpen();
    // After this event has returned: the device search's own events first.
    if (g_sGlobal.pDispatchEngine != nullptr)
        g_sGlobal.pDispatchEngine->SendMessage(this, kDmOpenFirstLibrary, 0, 0, 0, nullptr, true);
    return 0;
}

int32_t CAppMain::OnMacAppleEvent(const std::vector<std::string>& files)
{
    if (!CheckCommandExecutable())
        return 0;
    const bool launching = !m_bStartupBegun;
    if (m_bStartupBegun && !m_bStartupDone)
        return 0;  // the start-up window is opening or receiving
    m_bStartupBegun = true;
    if (launching && g_sGlobal.pMidiManager != nullptr)
        g_sGlobal.pMidiManager->MidiDeviceOpen();

    if (files.empty())
        HfcDebugPrintf("AppleEventHandler : %s", "Failed to AECountItems().");
    else
        OpenDocuments(files, launching);
    // A start with nothing that opened still gets its empty library: with no
    // window there would be no menu bar to reach anything from.
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    if (launching && frame != nullptr && frame->GetLibraryWindowCount() == 0)
        OnCommandFileNew(false);
    SetStartupDone();
    return 0;
}

void CAppMain::OpenDocuments(const std::vector<std::string>& files, bool launching)
{
    // A file that cannot be opened or is not ours is skipped; the others
    // still open. Each file once, however often and under whatever names it
    // was named; one that a library window holds already brings that window
    // forward, and no window is built.
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    const std::unordered_map<std::string, int32_t> open = CLibraryWindow::MapOpenFiles(frame);
    std::unordered_set<std::string> seen;
    size_t named = 0;
    std::vector<std::string> left;
    bool room = true;
    for (const std::string& path : files) {
        const std::string identity = CFileManager::GetFileIdentity(path);
        if (!seen.insert(identity).second)
            continue;
        ++named;
        const auto found = open.find(identity);
        if (CLibraryWindow* window =
                found != open.end() ? CLibraryWindow::FindLibrary(frame, found->second) : nullptr) {
            window->Show();
            window->Activate();
            continue;
        }
        // Once there is no room, none comes while this runs: the files
        // after it that may become libraries are counted, not read. A file
        // that fails to open takes no place.
        room = room && GetLibraryRoom() > 0;
        if (!room && MayBecomeLibrary(path)) {
            left.push_back(path);
            continue;
        }
        OpenDocument(path);
    }
    if (left.empty())
        return;
    const char* which = launching ? "named" : "handed over";
    char what[96];
    if (named == 1)
        std::snprintf(what, sizeof what, "the file %s was not opened", which);
    else
        std::snprintf(what, sizeof what, "%zu of the %zu files %s %s not opened", left.size(), named, which,
                      left.size() == 1 ? "was" : "were");
    const std::string line = std::string(what) + ": " + GetDocumentLimitNote(CountHandedOverPlaces());
    const LogPieces names = LeftOutNames(left, left.size());
    LogPrintf("%s", line.c_str());
    LogLine(names);
    if (!launching)
        return;
    PlatErrorPrintf("%s: %s", kFrameTitle, line.c_str());
    PlatErrorPrintf("%s: %s", kFrameTitle, CLogManager::FitLine(names).c_str());
    // A start from a file manager has nobody reading its standard error:
    // one box for all the files this start did not open. (A later start
    // says so in its own box.)
    const int libraries = frame != nullptr ? frame->GetLibraryWindowCount() : 0;
    const juce::String title = Filled(named == 1 ? "LibraryLimitStartOneTitle" : "LibraryLimitStartTitle",
                                      {{"{left}", FillNumber(left.size())}, {"{named}", FillNumber(named)}});
    const juce::String message = Filled("LibraryLimitStartMessage", {{"{open}", FillNumber(libraries)}});
    CAlert alert;
    alert.ShowMessageBox(title, message + "\n\n" + ShownText(names), true);
}

size_t CAppMain::GetDocumentRoom() const
{
    const CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    // The first library window has its place before the start has begun.
    const size_t held =
        (frame != nullptr ? static_cast<size_t>(frame->GetLibraryWindowCount()) : 0) + (m_bStartupBegun ? 0 : 1);
    const size_t most = GetMaxOpenLibraries();
    return most > held ? most - held : 0;
}

std::vector<std::string> CAppMain::GetDocumentPlaces(const std::vector<std::string>& files) const
{
    std::vector<std::string> places;
    if (files.empty())
        return places;
    const std::unordered_map<std::string, int32_t> open = CLibraryWindow::MapOpenFiles(g_sGlobal.pFrameWindow);
    places.reserve(files.size());
    for (const std::string& file : files) {
        std::string identity = MayBecomeLibrary(file) ? CFileManager::GetFileIdentity(file) : std::string();
        places.push_back(open.count(identity) != 0 ? std::string() : std::move(identity));
    }
    return places;
}

std::string CAppMain::GetDocumentLimitNote(size_t places) const
{
    const CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    const int open = frame != nullptr ? frame->GetLibraryWindowCount() : 0;
    const size_t about = places + (m_bStartupBegun ? 0 : 1);
    std::string note = std::to_string(open) + (open == 1 ? " library is open" : " libraries are open");
    if (about > 0)
        note += " and " + std::to_string(about) + " about to open";
    return note + ", the most at once";
}

void CAppMain::SayLeftOut(const std::vector<std::string>& files, size_t inAll)
{
    LogLine(LeftOutNames(files, inAll));
}

std::string CAppMain::NameNotOpened(const std::vector<std::string>& files) const
{
    if (files.empty())
        return std::string();
    return ShownText(LeftOutNames(files, files.size())).toStdString();
}

CHfcAppBase::InstanceWords CAppMain::GetInstanceWords() const
{
    InstanceWords words;
    words.sFull = "has as many libraries open as it keeps open at once";
    words.sNoteLead = "One editor per user: ";
    words.sNoun = "editor";
    // Its quit asks whether to save, and may be cancelled.
    words.sDeciding = "is asking whether to quit";
    words.sEnding = "is quitting";
    words.sNotTakenAdvice = std::string("Close some of the library windows of ") + kFrameTitle +
                            ", or wait until it has opened the files it was given, then open the others again.";
    return words;
}

std::string CAppMain::GetDisplayWaitVariable() const
{
    return "TL2_DISPLAY_WAIT_MS";
}

size_t CAppMain::GetLibraryRoom() const
{
    const size_t room = GetDocumentRoom();
    const size_t places = room > 0 ? CountHandedOverPlaces() : 0;
    return room > places ? room - places : 0;
}

bool CAppMain::CheckLibraryRoom()
{
    if (GetLibraryRoom() > 0)
        return true;
    const size_t places = CountHandedOverPlaces();
    const int open = g_sGlobal.pFrameWindow != nullptr ? g_sGlobal.pFrameWindow->GetLibraryWindowCount() : 0;
    const juce::String title = Filled(places == 0 ? "LibraryLimitTitle" : "LibraryLimitWaitingTitle",
                                      {{"{open}", FillNumber(open)}, {"{waiting}", FillNumber(places)}});
    LogPrintf("No library opened: %s", GetDocumentLimitNote(places).c_str());
    CAlert alert;
    alert.ShowMessageBox(title, Localized("LibraryLimitMessage"), true);
    return false;
}

bool CAppMain::OnHandedOverFiles(const std::vector<std::string>& files)
{
    if (!m_bStartupDone || !CheckCommandExecutable() || CHfcModalBusy::IsBusy())
        return false;
    // No files: the later start only asked for the editor.
    if (!files.empty())
        OnMacAppleEvent(files);
    BringFrontWindowForward();
    return true;
}

void CAppMain::BringFrontWindowForward()
{
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    CHfcWindow* front = frame != nullptr ? frame->GetActiveChildWindow() : nullptr;
    if (front == nullptr)
        return;
    front->Show();
    front->Activate();
}

bool CAppMain::OpenDocument(const std::string& path)
{
    // Every box of this file says which file it was.
    const CFileManager::CNamedFile named(path);
    char magic[kMagicSize] = {};
    bool opened = false;
    PlatFileFailure failure;
    const bool whole = ReadMagic(path, magic, &opened, &failure);
    if (!opened) {
        HfcDebugPrintf("AppleEventHandler : %s", "Can not open file.");
        CFileManager::ShowFileError("OpenAllData", CVxFileException::sm_asFileErrorString[CVxFileException::kFileOpen],
                                    PlatFileNameOf(path), failure);
        return false;
    }
    if (!whole) {
        ShowNotOurs(path);
        return false;
    }
    if (std::memcmp(magic, kLibraryFileMagic, kMagicSize) == 0) {
        CLibraryWindow* window = NewLibraryWindow();
        if (window == nullptr)
            return false;
        const bool loaded = window->MacLoadFromFile(path);
        ShowOrDiscard(window, loaded);
        if (loaded) {
            CFileManager::LogFileOpened(PlatFileNameOf(path));
            SetStartupDone();
        }
        return loaded;
    }
    if (std::memcmp(magic, kProgramFileMagic, kMagicSize) == 0)
        return OpenFileIntoNewLibrary(path, true);
    if (std::memcmp(magic, kGlobalFileMagic, kMagicSize) == 0)
        return OpenFileIntoNewLibrary(path, false);
    HfcDebugPrintf("The file is unsupported file format...");
    ShowNotOurs(path);
    return false;
}

bool CAppMain::OpenFileIntoNewLibrary(const std::string& path, bool program)
{
    CFileManager* files = g_sGlobal.pFileManager;
    if (files == nullptr)
        return false;
    CLibraryWindow* window = NewLibraryWindow();
    if (window == nullptr)
        return false;
    window->CreateNewBankList();
    CBankList* library = window->GetBankList();
    CHfcFile file;
    bool loaded = false;
    if (!file.Open(path.c_str(), CHfcFile::kModeRead)) {
        CFileManager::ShowFileError(program ? "LoadProgram" : "LoadGlobal", "FileErrorFileOpen", PlatFileNameOf(path),
                                    file.GetFailure());
    } else if (library != nullptr) {
        CProgramList* programs = library->GetProgramList();
        if (program)
            loaded = programs != nullptr && files->LoadProgram(&file, programs->GetProgram(kFirstProgram));
        else
            loaded = library->GetGlobal() != nullptr && files->LoadGlobal(&file, library->GetGlobal());
        file.Close();
    }
    if (loaded) {
        // Nothing to save yet: the sound is still in its own file.
        library->SetModified(false);
        CFileManager::LogFileOpened(PlatFileNameOf(path));
        SendToAll(kWmBankDataReplaced, window->GetLibraryId(), -1, -1, 0);
    }
    ShowOrDiscard(window, loaded);
    return loaded;
}

int32_t CAppMain::OnMacApplicationQuit(CAppMain* app)
{
    if (app == nullptr)
        return 0;
    // Refused, and said so: whoever sent a SIGTERM sees why the editor is
    // still there (the next one asks again).
    if (const char* refused = app->GetQuitRefusal()) {
        LogPrintf("Quit request ignored: %s", refused);
        return 0;
    }
    app->OnCommandFileQuit();
    return 0;
}

const char* CAppMain::GetQuitRefusal() const
{
    // No quit while a transaction pumps events: it would pull the library
    // out from under it.
    if (CHfcModalBusy::IsBusy())
        return "a transfer is running";
    if (g_sGlobal.iDialogCount != 0)
        return "a dialog is open";
    if (!CheckCommandExecutable())
        return "a control holds the mouse";
    if (!m_bStartupDone)
        return "the editor is still starting";
    return nullptr;
}

void CAppMain::OnPslMessageReceived(int32_t message, int32_t, int32_t, int32_t, void*)
{
    switch (message) {
    case kDmOpenFirstLibrary: OnCommandFileNew(g_sGlobal.bReceiveOnStartup); break;
    case kDmOpenApplication: OnMacAeOpenApplication(); break;
    case kDmOpenDocuments: {
        const std::vector<std::string> files = std::move(m_asPendingDocuments);
        m_asPendingDocuments.clear();
        OnMacAppleEvent(files);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Quit and shut-down

void CAppMain::OnCommandFileQuit()
{
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    if (frame == nullptr) {
        CHfcApp::OnCommandFileQuit();
        return;
    }
    // A second request while the first waits changes nothing.
    if (m_iQuitWait != 0)
        return;
    // From here on a later start's files wait for the quit's answer: a
    // start is told its files were taken only when they will open.
    // Cancelled, the editor goes on as it was and they open here.
    HoldHandOvers();
    // Files a start was already told were taken, not yet opened (their
    // turn comes a moment later): that start has ended trusting they
    // would open, so they open first and the quit goes on after them, or
    // after the wait's limit whatever holds them back.
    if (HasHandOversPending()) {
        LogPrintf("Quit waits: %s", "files handed over are still to open");
        m_iQuitWait =
            WaitForHandOvers(std::chrono::steady_clock::now() + std::chrono::milliseconds(GetHandOverWaitMs()),
                             [this](bool) { OnQuitWaitOver(); });
        return;
    }
    CloseAllForQuit();
}

void CAppMain::OnQuitWaitOver()
{
    m_iQuitWait = 0;
    // Meanwhile a dialog may have opened, or a transfer begun.
    const char* refused = GetQuitRefusal();
    if (refused == nullptr && PlatEventLoopIsNested())
        refused = "a dialog is open";
    if (refused != nullptr) {
        ReleaseHandOvers();
        LogPrintf("Quit request ignored: %s", refused);
        return;
    }
    CloseAllForQuit();
}

void CAppMain::CloseAllForQuit()
{
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    if (frame == nullptr) {
        ReleaseHandOvers();
        CHfcApp::OnCommandFileQuit();
        return;
    }
    CBaseWindow* kept = nullptr;
    if (!frame->CloseAllWindow(&kept)) {
        ReleaseHandOvers();
        SayQuitKept(dynamic_cast<CLibraryWindow*>(kept));
        return;
    }
    // Ends the loop (QuitApplicationEventLoop); the starts held are told
    // at the end of the run, and run the editor themselves.
    frame->Destroy();
}

void CAppMain::DestroyRemainingWindows()
{
    // Every library has answered its save question: the windows left go
    // now, newest first, while the services they leave still exist.
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    if (frame == nullptr)
        return;
    while (frame->GetWindowCount() > 0) {
        const int count = frame->GetWindowCount();
        CBaseWindow* window = frame->GetWindow(count - 1);
        if (window->GetPlatWindow() != nullptr)
            window->CHfcWindow::Destroy();
        if (frame->GetWindowCount() == count)
            frame->removeWindow(window);
    }
    // Their deletions were posted.
    ProcessMessage();
}

void CAppMain::ExitInstance()
{
    // The loop has ended: the last window going below is no reason to quit
    // again, and a quit asked now would be left over for a later loop.
    PlatSetQuitHandler([] { return 0; });
    CancelHandOverWait(m_iQuitWait);
    m_iQuitWait = 0;

    // The instrument quiet, the tick stopped, the ports closed.
    if (CMidiManager* midi = g_sGlobal.pMidiManager) {
        midi->AllNoteOff();
    }
    if (g_sGlobal.pTimer != nullptr)
        g_sGlobal.pTimer->Stop();
    if (g_sGlobal.pMidiManager != nullptr)
        g_sGlobal.pMidiManager->MidiDeviceClose();
    if (g_sGlobal.pMidi != nullptr)
        g_sGlobal.pMidi->SetListener(nullptr);

    // The settings, as the windows left them, once the ports are closed.
    if (g_sGlobal.pApp == this)
        WriteSettings();

    delete g_sGlobal.pBlockAccessor;
    g_sGlobal.pBlockAccessor = nullptr;

    // The windows (the frame closed the tool windows at quit).
    DestroyRemainingWindows();
    if (CMdiFrameWindow* frame = g_sGlobal.pFrameWindow) {
        if (GetMainWindow() == frame)
            SetMainWindow(nullptr);
        delete frame;
        g_sGlobal.pFrameWindow = nullptr;
    }

    // The services (the log's echo stays for the last line).
    if (m_pLogEcho != nullptr)
        m_pLogEcho->Listen(nullptr);
    DestroyService(g_sGlobal.pWindowManager);
    delete g_sGlobal.pLogManager;
    g_sGlobal.pLogManager = nullptr;
    delete g_sGlobal.pFileManager;
    g_sGlobal.pFileManager = nullptr;
    DestroyService(g_sGlobal.pMenu);
    DestroyService(g_sGlobal.pMidiManager);
    m_pMidiHost.reset();
    DestroyService(g_sGlobal.pMidi);
    DestroyService(g_sGlobal.pTimer);

    // The semaphores after every service that takes them.
    for (auto it = std::rbegin(kSemaphores); it != std::rend(kSemaphores); ++it) {
        delete (g_sGlobal.*it->pField);
        g_sGlobal.*it->pField = nullptr;
    }
    delete g_sGlobal.pClipboard;
    g_sGlobal.pClipboard = nullptr;

    // What the windows drew and showed with.
    if (CEfResourceManagerSingleton<CResourceManager>::GetRefCount() > 0)
        CEfResourceManagerSingleton<CResourceManager>::DestroyInstance();
    UnloadMenuBar();
    if (m_bLayersInitialised) {
        StructUninitialize();
        ParamFuncUninitialize();
    }

    delete g_sGlobal.pDispatchEngine;
    g_sGlobal.pDispatchEngine = nullptr;
    delete g_sGlobal.pResource;
    g_sGlobal.pResource = nullptr;

    // The framework layers, last.
    if (m_bLayersInitialised) {
        CHfcDrag::Uninitialize();
        CHfcKey::Uninitialize();
        CHfcMouse::Uninitialize();
        m_bLayersInitialised = false;
    }
    if (m_bJuceInitialised) {
        juce::shutdownJuce_GUI();
        m_bJuceInitialised = false;
    }
    CLibraryWindow::SetStartupDoneHandler(nullptr);
    if (g_sGlobal.pApp == this)
        g_sGlobal.pApp = nullptr;
    CHfcApp::ExitInstance();
    PlatSetQuitHandler(nullptr);
    RemoveAppGlobalServiceHooks();
    PrintLine(m_pLogEcho, "Tolvane 2 Sound Editor stopped");
    // Written before the process ends, unless nobody reads them.
    delete m_pLogEcho;
    m_pLogEcho = nullptr;
}

// ---------------------------------------------------------------------------
// Menu commands

bool CAppMain::CheckCommandExecutable()
{
    if (CHfcMouse::sm_pInstance != nullptr && CHfcMouse::sm_pInstance->GetCapture() != nullptr)
        return false;
    return g_sGlobal.iDialogCount == 0;
}

CBaseWindow* CAppMain::GetActiveWindow() const
{
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    return frame != nullptr ? dynamic_cast<CBaseWindow*>(frame->GetActiveChildWindow()) : nullptr;
}

int32_t CAppMain::OnMacCommand(uint32_t command)
{
    if (CHfcMouse::sm_pInstance != nullptr && CHfcMouse::sm_pInstance->GetCapture() != nullptr)
        return 0;

    // The commands that wait for the end of start-up.
    const bool afterStartup = command == Cmd("ClWn") || command == Cmd("Abou") || command == Cmd("quit");
    const bool preset = command >= Cmd("NP01") && command <= Cmd("NP06");

    switch (command) {
    case Cmd("new "):
    case Cmd("open"):
    case Cmd("Ip39"):
    case Cmd("IpQN"):
    case Cmd("IpQP"):
    case Cmd("save"):
    case Cmd("svas"):
    case Cmd("SvRp"):
    case Cmd("cut "):
    case Cmd("copy"):
    case Cmd("past"):
    case Cmd("clea"):
    case Cmd("EdRs"):
    case Cmd("MdRA"):
    case Cmd("MdTA"):
    case Cmd("MdRC"):
    case Cmd("MdTC"):
    case Cmd("MRAD"):
    case Cmd("MWAD"):
    case Cmd("ClWn"):
    case Cmd("PrPg"):
    case Cmd("NxPg"):
    case Cmd("ShVL"):
    case Cmd("pref"):
    case Cmd("OpPr"):
    case Cmd("OpMM"):
    case Cmd("OpLW"):
    case Cmd("Abou"):
    case Cmd("quit"): break;
    default:
        if (!preset)
            return kPlatEventNotHandled;
        break;
    }
    if (g_sGlobal.iDialogCount != 0)
        return 0;
    if (afterStartup && !m_bStartupDone)
        return 0;

    // Every command that opens a library window, before its dialog.
    const bool opensLibrary = preset || command == Cmd("new ") || command == Cmd("open") || command == Cmd("Ip39") ||
                              command == Cmd("IpQN") || command == Cmd("IpQP");
    if (opensLibrary && !CheckLibraryRoom())
        return 0;
    if (preset) {
        OnCommandFileOpenPreset(static_cast<int>(command - Cmd("NP01")));
        return 0;
    }
    switch (command) {
    case Cmd("new "): OnCommandFileNew(false); break;
    case Cmd("open"): OnCommandFileOpen(); break;
    case Cmd("Ip39"): OnCommandFileImportFromX3970(); break;
    case Cmd("IpQN"): OnCommandFileImportFromX8830(); break;
    case Cmd("IpQP"): OnCommandFileImportFromX8831(); break;
    case Cmd("save"): OnCommandFileSave(); break;
    case Cmd("svas"): OnCommandFileSaveAs(); break;
    case Cmd("SvRp"): OnCommandFileReport(); break;
    case Cmd("cut "): OnCommandEditCut(); break;
    case Cmd("copy"): OnCommandEditCopy(); break;
    case Cmd("past"): OnCommandEditPaste(); break;
    case Cmd("clea"): OnCommandEditClear(); break;
    case Cmd("EdRs"): OnCommandEditRestore(); break;
    case Cmd("MdRA"): OnCommandMidiReceiveAll(); break;
    case Cmd("MdTA"): OnCommandMidiTransmitAll(); break;
    case Cmd("MdRC"): OnCommandMidiReceiveCurrent(); break;
    case Cmd("MdTC"): OnCommandMidiTransmitCurrent(); break;
    case Cmd("MRAD"): OnCommandMidiReceiveAllData(); break;
    case Cmd("MWAD"): OnCommandMidiWriteAllData(); break;
    case Cmd("ClWn"): OnCommandCloseWindow(); break;
    case Cmd("PrPg"): OnCommandPrevProgram(); break;
    case Cmd("NxPg"): OnCommandNextProgram(); break;
    case Cmd("ShVL"): OnCommandShowValueLayer(); break;
    case Cmd("pref"):
    case Cmd("OpPr"): OnCommandOpenPreference(); break;
    case Cmd("OpMM"): OpenMidiMonitorWindow(); break;
    case Cmd("OpLW"): OpenLogWindow(); break;
    case Cmd("Abou"): OpenVersionInfoWindow(); break;
    case Cmd("quit"): OnCommandFileQuit(); break;
    default: break;
    }
    return 0;
}

// One operation of the active window, when there is one.
#define APP_TO_ACTIVE_WINDOW(Name, Operation)        \
    void CAppMain::Name()                            \
    {                                                \
        if (CBaseWindow* window = GetActiveWindow()) \
            window->Operation();                     \
    }

APP_TO_ACTIVE_WINDOW(OnCommandFileSave, OnCommandSave)
APP_TO_ACTIVE_WINDOW(OnCommandFileSaveAs, OnCommandSaveAs)
APP_TO_ACTIVE_WINDOW(OnCommandFileReport, OnCommandFileReport)
APP_TO_ACTIVE_WINDOW(OnCommandEditUndo, OnCommandEditUndo)
APP_TO_ACTIVE_WINDOW(OnCommandEditCut, OnCommandCut)
APP_TO_ACTIVE_WINDOW(OnCommandEditCopy, OnCommandCopy)
APP_TO_ACTIVE_WINDOW(OnCommandEditPaste, OnCommandPaste)
APP_TO_ACTIVE_WINDOW(OnCommandEditClear, OnCommandClear)
APP_TO_ACTIVE_WINDOW(OnCommandEditRestore, OnCommandEditRestore)
APP_TO_ACTIVE_WINDOW(OnCommandEditClearWindowPosition, OnCommandEditClearWindowPosition)
APP_TO_ACTIVE_WINDOW(OnCommandMidiReceive, OnCommandMidiReceive)
APP_TO_ACTIVE_WINDOW(OnCommandMidiTransmit, OnCommandMidiTransmit)
APP_TO_ACTIVE_WINDOW(OnCommandMidiReceiveAll, OnCommandMidiReceiveAll)
APP_TO_ACTIVE_WINDOW(OnCommandMidiTransmitAll, OnCommandMidiTransmitAll)
APP_TO_ACTIVE_WINDOW(OnCommandMidiReceiveSelected, OnCommandMidiReceiveSelected)
APP_TO_ACTIVE_WINDOW(OnCommandMidiTransmitSelected, OnCommandMidiTransmitSelected)
APP_TO_ACTIVE_WINDOW(OnCommandMidiReceiveCurrent, OnCommandMidiReceiveCurrent)
APP_TO_ACTIVE_WINDOW(OnCommandMidiTransmitCurrent, OnCommandMidiTransmitCurrent)
APP_TO_ACTIVE_WINDOW(OnCommandMidiReceiveAllData, OnCommandMidiReceiveAllData)
APP_TO_ACTIVE_WINDOW(OnCommandMidiWriteAllData, OnCommandMidiWriteAllData)
APP_TO_ACTIVE_WINDOW(OnCommandBankAddProgram, OnCommandBankAddProgram)
APP_TO_ACTIVE_WINDOW(OnCommandBankAddDrum, OnCommandBankAddDrum)
APP_TO_ACTIVE_WINDOW(OnCommandBankAddGlobal, OnCommandBankAddGlobal)
APP_TO_ACTIVE_WINDOW(OnCommandBankAddFormantRec, OnCommandBankAddFormantRec)
APP_TO_ACTIVE_WINDOW(OnCommandBankAddTemplate, OnCommandBankAddTemplate)
APP_TO_ACTIVE_WINDOW(OnCommandBankRemoveBank, OnCommandBankRemoveBank)
APP_TO_ACTIVE_WINDOW(OnCommandCloseWindow, OnCommandCloseWindow)
#undef APP_TO_ACTIVE_WINDOW

void CAppMain::OnCommandVersion()
{
    OpenVersionInfoWindow();
}

void CAppMain::OnCommandOpenMidiMonitor()
{
    OpenMidiMonitorWindow();
}

void CAppMain::OnCommandOpenLogWindow()
{
    OpenLogWindow();
}

void CAppMain::OnCommandPrevProgram()
{
    SendChangeTargetProgramMessage(-1);
}

void CAppMain::OnCommandNextProgram()
{
    SendChangeTargetProgramMessage(+1);
}

void CAppMain::OnCommandShowValueLayer()
{
    g_sGlobal.bShowValueLayer = !g_sGlobal.bShowValueLayer;
    if (g_sGlobal.pMenu != nullptr)
        g_sGlobal.pMenu->CheckItem(Cmd("ShVL"), CBaseWindow::kShowValueLayerItem, g_sGlobal.bShowValueLayer);
    SendToAll(kWmValueOverlaySwitched, g_sGlobal.bShowValueLayer ? 1 : 0, 0, 0, 0);
}

void CAppMain::OnCommandOpenPreference()
{
    CPreferencesDialog dialog;
    if (dialog.Execute(g_sGlobal.pFrameWindow, nullptr) != 1)
        return;
    if (CMidiManager* midi = g_sGlobal.pMidiManager) {
        midi->MidiDeviceClose();
        midi->MidiDeviceOpen();
    }
}

void CAppMain::SendChangeTargetProgramMessage(int step)
{
    const uint32_t now = HfcGetSystemTimeMs();
    if (now - m_iLastChangeTargetTime < g_sGlobal.iIncDecDelay)
        return;
    m_iLastChangeTargetTime = now;

    CBaseWindow* window = GetActiveWindow();
    if (window == nullptr)
        return;
    const int editType = window->GetEditType();
    const int32_t library = window->GetWindowId().windowNumber;

    g_sGlobal.bModifyGate = false;
    SendToAll(kWmTargetProgramChanging, library, 0, 0, 0);
    if (editType == kEditTypeEditing) {
        const int32_t old = window->GetProgramIndex();
        int32_t next = old + step;
        if (next < kFirstProgram)
            next = kFirstProgram;
        if (next > kLastProgram)
            next = kLastProgram;
        if (next != old) {
            SendToAll(kWmTargetProgramChanged, library, kProgramBank, old, next);
            SendToAll(kWmProgramParamChanged, next, -1, library, 0);
            SendToAll(kWmProgramNameChanged, next, -1, library, 0);
            DumpToCurrent(window, next);
        }
    }
    SendToAll(kWmTargetProgramChanging, library, 1, 0, 0);
    g_sGlobal.bModifyGate = true;
}

void CAppMain::DumpToCurrent(CBaseWindow* window, int program)
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    if (midi == nullptr || window == nullptr || !midi->IsMidiEnabled())
        return;
    if (window->GetMainLayer() == nullptr || window->GetEditType() != kEditTypeEditing)
        return;
    CBankList* library = window->GetWindowParam()->pBankList;
    CBank* bank = library != nullptr ? library->GetBank(kProgramBank) : nullptr;
    CProgramList* programs = bank != nullptr ? bank->GetProgramList() : nullptr;
    if (programs == nullptr) {
        HfcDebugPrintf("Failed to get bank.");
        return;
    }
    const int32_t libraryId = window->GetWindowId().windowNumber;
    const tagCurrentProgramInfo& current = g_sGlobal.sCurrent;
    if (g_sGlobal.pCurrentProgram != nullptr && current.iWindowNumber == libraryId && current.iProgramIndex == program)
        return;
    const tagCurrentProgramInfo info{1, libraryId, program, library};
    midi->SendProgramToCurrent(info, programs->GetProgram(program), true);
}
