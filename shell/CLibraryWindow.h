#pragma once
// The document window of one library: it owns the library's CBankList
// (bank 1, the 200 programs; bank 2, the global settings), shows either the
// program list (page 0) or the global settings page (page 1) under a strip
// of page tabs, and carries the library-wide operations: new, open, open
// the factory preset, import, save, save as, receive and send all data,
// and the save-changes question when it closes.
//
// Life: constructed and Create'd (the window and an empty library, no
// pages) -> filled (CreateNewBankList, LoadFromFile, MacLoadFromFile,
// loadPresetData or an import; each makes the pages, and a filling that
// returns false leaves the window for its caller to destroy unshown) ->
// shown by the caller -> used -> OnClose (the save question) -> OnDestroy
// (pages and library freed) -> deleted by the framework.
//
// Every file goes through the application's file manager (CFileManager):
// a damaged file shows its error and changes nothing in an open library,
// and a save goes to a new file that replaces the old one only when it is
// whole. A library already open in another window (the same file by its
// canonical path) brings that window to the front instead of opening it
// twice.
//
// The window cannot close while a MIDI transaction or its start-up receive
// runs: either may be filling its library.
//
// Ownership: the window owns its library, its page tabs, the program list,
// the global page and its two sheets. The editor windows opened from the
// list own themselves; they close with the library window.
//
// Threads: main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/dispatch/CPslMessageDispatchListener.h"
#include "shell/CBaseWindow.h"
#include "shell/ColourScheme.h"

class CBankList;
class CFileManager;
class CMdiFrameWindow;
class CPageSelectLayer;
class CProgramListLayer;

class CLibraryWindow : public CBaseWindow, public CPslMessageDispatchListener {
public:
    // GetWindowX5520Mode of a library window.
    static constexpr int kWindowMode = 5;

    CLibraryWindow();
    ~CLibraryWindow() override;

    // The window id {next library id, 0, -1, -1, 1, 0}, an empty library
    // (not modified) in parameter word 5 and the window itself in words 2
    // and 3, the 982 x 667 window with the main menu bar, its title, the
    // window registry and the tick. The last argument is not used. The
    // result of the platform window's creation.
    bool Create(const char* title, int x, int y, const tagWindowParam& param, bool unused);
    using CBaseWindow::Create;

    // A new library: bank 1 with 200 cleared programs, bank 2 with the
    // initial global data, then the pages.
    void CreateNewBankList();
    // The program list and the page tabs (the main layer), page 0 or 1
    // shown, menu state 1. The global page and its sheets are made when the
    // page is first shown.
    void CreatePageSelectLayer();
    // Page 0 or 1 (page tabs); nothing for the page shown unless forced.
    void ChangeCurrentPage(int page, bool force);
    // The two sheets of the global page made anew (window message 25);
    // nothing while the page was never shown. Both arguments are not used.
    void ChangeGlobalPage(int unused1, bool unused2);

    // Filling a new window; false: the caller destroys the window.
    // The open dialog for library files.
    bool LoadFromFile();
    // A library file named by the desktop or the command line.
    bool MacLoadFromFile(const std::string& path);
    // The factory preset: index 0 only.
    bool loadPresetData(int index);
    // The import dialogs of the Fenn, Quorin and Quorin+ libraries.
    bool ImportFromX3970Library();
    bool ImportFromX8830Library();
    bool ImportFromX8831Library();

    // To the library's file (the save dialog when it has none).
    bool Save();
    bool SaveAs();
    // True when the window may close: not modified, or the user chose to
    // save (and it saved) or to discard; false on Cancel.
    bool CheckSaveChanges() override;

    // Nothing while the modify gate is closed, while a previous/next
    // command runs for this library, or for no change; else the library's
    // flag and the title.
    void SetModified(bool modified) override;
    bool GetModified() override;

    // 0 any file name changed: the title; 14 modified; 20 for this library:
    // the begin and end of a previous/next command; 25 for this library:
    // the sheets of the global page anew.
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // Posts dispatch message 30 to the window, whose handler receives all
    // data from the instrument without a question.
    void ReceiveOnStartup();
    void OnPslMessageReceived(int32_t message, int32_t p1, int32_t p2, int32_t p3, void* ptr) override;
    void ExecuteReceiveAllDataOnStartup();

    // Menu commands (the application passes them to the active window).
    void OnCommandSave() override;
    void OnCommandLoad() override {}
    void OnCommandSaveAs() override;
    void OnCommandFileReport() override;
    void OnCommandCut() override;
    void OnCommandCopy() override;
    void OnCommandPaste() override;
    void OnCommandClear() override;
    void OnCommandMidiReceive() override;
    void OnCommandMidiTransmit() override;
    void OnCommandMidiReceiveAll() override;
    void OnCommandMidiTransmitAll() override;
    void OnCommandMidiReceiveSelected() override;
    void OnCommandMidiTransmitSelected() override;
    void OnCommandMidiReceiveCurrent() override;
    void OnCommandMidiTransmitCurrent() override;
    void OnCommandEditUndo() override {}
    void OnCommandEditClearWindowPosition() override;
    void OnCommandEditRestore() override;
    // After the confirmation: all programs and the global data from or to
    // the instrument.
    void OnCommandMidiReceiveAllData() override;
    void OnCommandMidiWriteAllData() override;

    void OnParentClose() override;
    void OnChildClose(void* child) override;
    // "<file name>[ *] - Program" or " - Global".
    void SetWindowTitle() override;
    bool hasMouseCapture() override;
    int GetWindowX5520Mode() override { return kWindowMode; }

    bool OnCreate() override;
    void OnDestroy() override;
    bool OnClose() override;
    // The tabs and the page shown are activated (the page only when it is
    // not active yet: it is activated as it is shown), the keyboard focus
    // goes to the program list; deactivated likewise.
    void OnActivated() override;
    void OnDeactivated() override;
    // Under "TimerSemaphore", while shown with its pages: the page tabs and
    // the page shown.
    void OnMMTimer(CMMTimer* timer) override;
    void OnMMTimerIdle(CMMTimer* timer) override;

    // The page tabs tell the window they exist (null: gone).
    void SetPageSelectLayer(CPageSelectLayer* layer) { m_pPageSelectLayer = layer; }

    CBankList* GetBankList() const { return m_pBankList; }
    CPageSelectLayer* GetPageSelectLayer() const { return m_pPageSelectLayer; }
    CProgramListLayer* GetProgramListLayer() const { return m_pProgramListLayer; }
    CBaseLayer* GetGlobalEditLayer() const { return m_pGlobalEditLayer; }
    CBaseLayer* GetGlobalPageLayer(int i) const { return i == 0 || i == 1 ? m_apGlobalPageLayer[i] : nullptr; }
    bool IsPagesCreated() const { return m_bPagesCreated; }
    bool IsAcceptingModify() const { return m_bAcceptModify; }
    // The library id (word 0 of the window id).
    int32_t GetLibraryId() const { return GetWindowId().windowNumber; }

    // The other library window that holds the file (canonical paths), or
    // null.
    CLibraryWindow* FindWindowOfFile(const std::string& reference) const;
    // The frame's library window that holds the file (canonical paths, or
    // one file under two names), except the one given; null when none.
    static CLibraryWindow* FindWindowOfFile(CMdiFrameWindow* frame, const std::string& path,
                                            const CLibraryWindow* except = nullptr);
    // The files the frame's library windows hold, by their identities
    // (CFileManager::GetFileIdentity), each to its window's library id: many
    // names are looked up at the cost of one look at each window.
    static std::unordered_map<std::string, int32_t> MapOpenFiles(CMdiFrameWindow* frame);
    // The frame's library window of that library id, or null.
    static CLibraryWindow* FindLibrary(CMdiFrameWindow* frame, int32_t libraryId);

    // The bitmaps a new window draws first, in the colour scheme: its
    // program list's, then its tabs', in the order they are taken.
    static std::vector<std::string> GetFirstPageBitmapNames(ColourScheme scheme);

    // What the application does once the first library window is ready
    // (its start-up receive included): set by the application object.
    using StartupDoneHandler = void (*)();
    static void SetStartupDoneHandler(StartupDoneHandler handler);
    // The debug lines of the library window and its pages (printed
    // nowhere); also handed to the sink, which tests set.
    using DebugSink = void (*)(const char* text);
    static void SetDebugSink(DebugSink sink);
    static void Debug(const char* text);

private:
    // The layers of a page: the program list, or the global page and its
    // two sheets (null where there is none).
    std::array<CBaseLayer*, 3> PageLayers(int page) const;
    void HidePageLayers(int page);
    void ShowPageLayers(int page);
    void DestroyGlobalSheets();
    // The global page's frame and sheets, made (not shown) on the first
    // showing of the page; nothing when they exist.
    void MakeGlobalPage();
    // New sheets for the global page (not shown).
    void MakeGlobalSheets();
    // The tick (or idle tick) of the page tabs and the page shown, under
    // "TimerSemaphore", while the window is shown with its pages.
    void TickPages(void (CBaseLayer::*tick)());
    // The file the file manager completed with is the library's, which is
    // as on disk (not modified).
    void TakeFile(const CFileManager& files);
    // Another window holds the library's file already: it comes to the
    // front (true), and this window is not filled.
    bool BringForwardOtherWindowOfFile();
    // The filling's common end: message 0, the pages, the title.
    void FinishFilling();
    // An import dialog of the file manager into the library, then the log
    // line and the pages.
    bool Import(int32_t (CFileManager::*dialog)(CBankList*), const char* line);
    void SendToAll(int32_t id, int32_t p1, int32_t p2, int32_t p3);
    // Library modified and message 18 when the receive replaced anything
    // (also when it stopped part way).
    void AfterReceiveAll(bool received, bool markModified);
    // The program windows opened from this library (also those the list
    // no longer knows) are closed.
    void CloseLibraryEditors(bool ask);
    bool IsTransactionRunning() const;

    CBankList* m_pBankList = nullptr;
    bool m_bPagesCreated = false;
    // The page shown was activated (OnActivate) since it was shown or the
    // window was last deactivated.
    bool m_bPageActive = false;
    bool m_bAcceptModify = true;
    bool m_bClosing = false;
    // The start-up receive (dispatch message 30) is running.
    bool m_bReceivingOnStartup = false;
    CPageSelectLayer* m_pPageSelectLayer = nullptr;
    CProgramListLayer* m_pProgramListLayer = nullptr;
    CBaseLayer* m_pGlobalEditLayer = nullptr;
    CBaseLayer* m_apGlobalPageLayer[2] = {nullptr, nullptr};
};
