#pragma once
// The editor's one application object (g_mApp, made by a static
// initialiser; main only calls its Run). It brings every process-wide
// service up in a fixed order and keeps each in g_sGlobal the moment it
// exists, opens the frame and the first library window, opens the files the
// program was started with, answers every menu command, and takes the
// services down again in a fixed order when the event loop ends.
//
// The three platform events of the start and the end:
//   'oapp'  the first run of the loop without files: the MIDI ports opened
//           (the device search, or the saved port names), then dispatch
//           message 28 opens an "Untitled" library window, which receives
//           all data from the instrument when the settings say so;
//   'odoc'  the files named on the command line (the desktop's file
//           manager starts the editor this way), or handed over by a later
//           start while this editor runs: each library file opens in a
//           window of its own, as does a program or global file, in a new
//           library; a file that cannot be opened shows why; a file named
//           again, or one a library window holds already, opens nothing
//           more (that window comes forward); files beyond the most
//           libraries open at once are counted, not read, and the status
//           log says how many (and the standard error, for the start's);
//   'quit'  the Quit command, the last window closing, SIGTERM or SIGHUP:
//           every library is asked whether to save (Cancel keeps
//           everything open), then the loop ends and ExitInstance runs.
//           Later starts' files wait while it asks: they open here when
//           it is cancelled, and in that start's own editor when it ends.
// Until start-up is complete (the first library window open and its
// start-up receive done) 'quit', 'Abou', 'ClWn' and the quit request are
// ignored; while a modal dialog is open, or the mouse is captured, every
// command and the quit request are. An ignored quit request says why in
// the status log.
//
// Ownership: the services are the application's, from Initialize to
// ExitInstance; windows own themselves. The settings (CAppSettings) are
// read once at start-up and written once at exit.
//
// Threads: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchListener.h"
#include "framework/hfc/CHfcAppBase.h"
#include "shell/CAppSettings.h"

class CAppMidiHost;
class CBaseWindow;
class CHfcMidi;
class CLibraryWindow;
class CLogEcho;
class CMMTimer;
class CMidiManager;
class CPslMessageDispatchEngine;
struct tagHfcXmlElement;

class CAppMain : public CHfcApp, public CAppSettings, public CPslMessageDispatchListener {
public:
    enum : int32_t { kNumClipboardTypes = 15, kNumMenuBars = 2, kNameSize = 64 };
    // The clipboard and drag types, registered in this order into
    // g_sGlobal.aiClipboardType (the program list drags with the second and
    // the third).
    static const char m_pClipboardType[kNumClipboardTypes][kNameSize];
    // "EmptyMenuBar" and "MainMenuBar" of the interface file "main".
    static const char m_pMenuBarName[kNumMenuBars][kNameSize];
    static constexpr const char* kFrameTitle = "Tolvane 2 Sound Editor";
    // Close box, resizable, listed in the window menu.
    static constexpr unsigned int kFrameAttributes = (1u << 0) | (1u << 4) | (1u << 27);
    // The 60 ms tick of the windows.
    static constexpr int kTickMs = 60;
    // Dispatch messages to the application: the two start-up events of the
    // platform, delivered on the loop's first run.
    enum : int32_t {
        kDmOpenApplication = 0x6F617070,  // 'oapp'
        kDmOpenDocuments = 0x6F646F63,    // 'odoc'
    };
    // The most library windows open at once, however they were opened:
    // each holds about 5.5 MiB and a window of the display's, and a start
    // or a hand-over of thousands of files would otherwise fill the memory
    // until the system ends the editor with every unsaved library.
    static constexpr size_t kMaxOpenLibraries = 100;
    // The first bytes of the native files the command line may name.
    static constexpr char kLibraryFileMagic[] = "48200AlD";
    static constexpr char kProgramFileMagic[] = "48200PgD";
    static constexpr char kGlobalFileMagic[] = "48200GbD";

    CAppMain();
    ~CAppMain() override;
    CAppMain(const CAppMain&) = delete;
    CAppMain& operator=(const CAppMain&) = delete;

    // Start-up: the framework's own, JUCE, the mouse, key, parameter,
    // drag and initial-data layers, Initialize (a failure lets go of the
    // one-editor claim and the quit signals, shows why and ends the
    // process with a non-zero status), the frame window and the tool
    // windows the settings reopen, and the start-up event posted.
    bool InitInstance() override;
    // Shut-down, in its fixed order (the settings written after the MIDI
    // ports are closed). Safe after an Initialize that failed part way.
    void ExitInstance() override;
    // The services, each stored in g_sGlobal as soon as it exists; false
    // (after the message box "Failed to initialize the application. : %s")
    // on the first failure, keeping what was made. An interface file
    // without both menu bars is such a failure: the editor could not be
    // used.
    bool Initialize();
    // The box of a start whose running editor does not answer takes the
    // colour scheme of the settings (read, never written by such a start).
    void PrepareEarlyAlert() override;

    // Both menu bars from the document of the interface file "main", as
    // read; one that cannot be loaded is left without a menu handle
    // (Initialize then ends the start).
    void LoadMenuBar(const tagHfcXmlElement& nib);
    void UnloadMenuBar();
    // Why the loaded menu bars leave the editor unusable, naming the
    // interface file (nib, as read) and what is wrong with it; empty when
    // both are there.
    static std::string MenuBarFault(const tagHfcXmlElement& nib);

    // Opened when not open (placed from the saved settings), then shown and
    // activated.
    void OpenMidiMonitorWindow();
    void OpenLogWindow();
    void OpenVersionInfoWindow();

    // A new empty library window titled "Untitled"; with receiveOnStartup
    // it then receives all data from the instrument (the start-up receive).
    using CHfcApp::OnCommandFileNew;
    void OnCommandFileNew(bool receiveOnStartup);
    // A library window filled by the open dialog, a factory preset or an
    // import; shown when that worked, else destroyed.
    void OnCommandFileOpen() override;
    void OnCommandFileOpenPreset(int index);
    void OnCommandFileImportFromX3970();
    void OnCommandFileImportFromX8830();
    void OnCommandFileImportFromX8831();

    // The active window's operations.
    void OnCommandFileSave() override;
    void OnCommandFileSaveAs() override;
    void OnCommandEditUndo() override;
    void OnCommandEditCut() override;
    void OnCommandEditCopy() override;
    void OnCommandEditPaste() override;
    void OnCommandEditClear() override;
    void OnCommandMidiReceive();
    void OnCommandMidiTransmit();
    void OnCommandMidiReceiveAll();
    void OnCommandMidiTransmitAll();
    void OnCommandMidiReceiveSelected();
    void OnCommandMidiTransmitSelected();
    void OnCommandMidiReceiveCurrent();
    void OnCommandMidiTransmitCurrent();
    void OnCommandMidiReceiveAllData();
    void OnCommandMidiWriteAllData();
    void OnCommandFileReport();
    void OnCommandEditRestore();
    void OnCommandEditClearWindowPosition();
    void OnCommandBankAddProgram();
    void OnCommandBankAddDrum();
    void OnCommandBankAddGlobal();
    void OnCommandBankAddFormantRec();
    void OnCommandBankAddTemplate();
    void OnCommandBankRemoveBank();
    void OnCommandCloseWindow();
    void OnCommandVersion();
    void OnCommandOpenMidiMonitor();
    void OnCommandOpenLogWindow();
    void OnCommandPrevProgram();
    void OnCommandNextProgram();
    // Inverts ShowValueLayer, ticks its item and tells every window
    // (window message 12).
    void OnCommandShowValueLayer();
    // The preferences dialog over the frame; after OK the MIDI ports are
    // closed and opened again, so that changed port settings hold at once.
    void OnCommandOpenPreference();
    // Every library window asked whether to save, later starts' files
    // held meanwhile; then the frame destroyed (the tool windows closed
    // keeping their settings) and the loop ended. Files a start was
    // already told were taken open first, the quit waiting for them.
    // Where nobody sees the questions, a library kept open says so in the
    // status log.
    void OnCommandFileQuit() override;
    void OnCommandMidiParameterChangeEnabled() {}
    void LoadImages() {}
    void UnloadImages() {}

    // The command table; 0 for every command it knows (also when it ignores
    // it), -9874 for any other.
    int32_t OnMacCommand(uint32_t command) override;
    // The platform events; each returns 0.
    int32_t OnMacAeOpenApplication();
    int32_t OnMacAppleEvent(const std::vector<std::string>& files);
    static int32_t OnMacApplicationQuit(CAppMain* app);
    // A later start's files: 'odoc' once 'odoc' would be taken (start-up
    // complete, no dialog open, no capture, no transaction); until then
    // they wait. Then the window in front comes forward.
    bool OnHandedOverFiles(const std::vector<std::string>& files) override;
    // The bound on library windows, for the files handed over: the places
    // free (one kept for the first window while the start has not begun),
    // each file by its identity, none for one a window holds already nor
    // for one that can never be a library (not there, no regular file).
    size_t GetDocumentRoom() const override;
    std::vector<std::string> GetDocumentPlaces(const std::vector<std::string>& files) const override;
    // The log line that names the first of them: "Not opened: ...".
    void SayLeftOut(const std::vector<std::string>& files, size_t inAll) override;
    // "Not opened: "a", "b", "c" and 4 more.", as the start's own bound says.
    std::string NameNotOpened(const std::vector<std::string>& files) const override;
    // "100 libraries are open, the most at once", or with those about to
    // open (places held by files handed over).
    std::string GetDocumentLimitNote(size_t places) const override;
    // The lines and boxes of the one-editor hand-over speak of libraries
    // and of the editor.
    InstanceWords GetInstanceWords() const override;
    // TL2_DISPLAY_WAIT_MS: the tests' shorter wait for a display.
    std::string GetDisplayWaitVariable() const override;
    // The library windows that may still open now: the bound, less those
    // open and those the files handed over will open.
    size_t GetLibraryRoom() const;

    // Dispatch message 28 opens the first library window; the start-up
    // events arrive the same way.
    void OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr) override;

    // No mouse capture and no modal dialog open.
    static bool CheckCommandExecutable();

    // Previous/next program, at most once per IncDecDelay: the editing
    // window in front moves to the neighbouring program, every window hears
    // it between the two messages 20, and the program goes to the
    // instrument's edit buffer.
    void SendChangeTargetProgramMessage(int step);
    // The program to the instrument's edit buffer, when MIDI is on, the
    // window is an editing window with a page and a program bank, and the
    // program is not the one there already.
    void DumpToCurrent(CBaseWindow* window, int program);

    // Start-up state: begun (the first library window is opening) and done
    // (it is open, its start-up receive included).
    bool IsStartupBegun() const { return m_bStartupBegun; }
    bool IsStartupDone() const { return m_bStartupDone; }
    // Both flags set; the first time the start-up line is printed.
    void SetStartupDone();

    // The frame's active document window (a CBaseWindow), or null.
    CBaseWindow* GetActiveWindow() const;
    // The main-window rectangle clamped into a desktop of width x height:
    // moved left and up until it fits, then cut where it is still larger.
    // Any int in, no overflow; a width or height below 1 becomes 1.
    static void ClampWindowRect(int32_t desktopWidth, int32_t desktopHeight, int32_t* x, int32_t* y, int32_t* width,
                                int32_t* height);

    bool m_bStartupDone = false;
    bool m_bStartupBegun = false;
    uint32_t m_iLastChangeTargetTime = 0;

protected:
    // The tick and the MIDI manager as Initialize makes them (tests hand
    // over ones that fail).
    virtual CMMTimer* NewTimer(CPslMessageDispatchEngine* engine);
    virtual CMidiManager* NewMidiManager(CHfcMidi* port, CAppMidiHost* host);
    // The files the program was started with (the command line's).
    virtual std::vector<std::string> GetStartupFiles();
    // kMaxOpenLibraries (tests take fewer).
    virtual size_t GetMaxOpenLibraries() const;
    // True when another library window may open; else the box that says
    // how many are open (the command does nothing more) and its log line.
    bool CheckLibraryRoom();
    // A new library window created "Untitled" at (0, 0), not yet filled;
    // null (nothing left over) when it could not be created, or when the
    // most are open (CheckLibraryRoom has said so).
    CLibraryWindow* NewLibraryWindow();
    // Shown and activated, or destroyed when its filling failed.
    static void ShowOrDiscard(CLibraryWindow* window, bool filled);

private:
    // 'odoc' for one file; true when a window was opened for it.
    bool OpenDocument(const std::string& path);
    // 'odoc' for files, each once: opened while there is room, brought
    // forward when open already, counted when not (launching: the start's
    // own, said on the standard error too).
    void OpenDocuments(const std::vector<std::string>& files, bool launching);
    // A program or global file into a new library.
    bool OpenFileIntoNewLibrary(const std::string& path, bool program);
    void InstallStartupHandlers();
    // Why a quit may not begin now (null: it may), as its log line says.
    const char* GetQuitRefusal() const;
    // The quit's questions, later starts held (the caller took the hold).
    void CloseAllForQuit();
    // The files handed over have opened, or the wait for them is over
    // (WaitForHandOvers): the quit goes on, or is refused as then due.
    void OnQuitWaitOver();
    void DestroyRemainingWindows();
    // The window in front shown and activated (restored when minimised).
    static void BringFrontWindowForward();

    std::unique_ptr<CAppMidiHost> m_pMidiHost;
    CLogEcho* m_pLogEcho = nullptr;
    std::vector<std::string> m_asPendingDocuments;
    // The wait of a quit for files handed over to open (0: none).
    uint64_t m_iQuitWait = 0;
    bool m_bStartupPrinted = false;
    bool m_bJuceInitialised = false;
    bool m_bLayersInitialised = false;
};

// The application object (defined beside main).
extern CAppMain g_mApp;
