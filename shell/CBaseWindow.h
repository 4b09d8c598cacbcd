#pragma once
// The base of every document window of the editor: the library window, the
// program, timbre, EQ, arpeggiator, vocoder and master-effect windows, the
// MIDI monitor, the status log and the version window. It gives each window
// its identity (tagWindowId), the six words it was created with
// (tagWindowParam), one main page (a CBaseLayer), an optional message
// pop-up, up to two value overlays, the windows opened from it, the 60 ms
// tick and the window messages, the menu state of its kind when it comes to
// the front, and the forwarding of menu commands to its page or to the
// library window that owns the data.
//
// Life: constructed (the frame lists it) -> a subclass's Create (placed in
// the frame's client area, on the tick, in the window registry, initialised)
// -> OnCreate (the subclass builds its page, which sets the window open) ->
// shown, hidden, activated any number of times -> OnClose (open cleared) ->
// OnDestroy (pages freed, everything left) -> deleted by the framework. A
// window whose Create failed is the caller's to delete; its destructor takes
// it off the frame's list, the tick and the registry.
//
// Ownership: the window owns its main page, its overlays and its pop-up and
// deletes them in OnDestroy. It owns neither its children nor its parent nor
// the library window: those are windows that own themselves.
//
// Threads: main thread only. The tick runs on the main thread too.
#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "framework/hfc/CHfcMdiChildWindow.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CWindowManager.h"
#include "framework/services/tagWindowMessage.h"

class CBank;
class CBankList;
class CBaseLayer;
class CBaseWindow;
class CHfcControl;
class CHfcMenuBar;
class CMdiFrameWindow;
class CMessageWindowLayer;
class CValueDisplayLayer;
struct tagMessageWindowParam;

// The six words every editor window is created with. A library window sets
// words 2 and 3 to itself; every window it opens copies all six.
struct tagWindowParam {
    CMdiFrameWindow* pFrame;          // 0: the frame window
    CBaseWindow* pParent;             // 1: the opener, null for a library window
    CBaseWindow* pLibraryWindow;      // 2: the library window that owns the data
    CBaseWindow* pLibraryWindowPass;  // 3: the library window again (passed on)
    CBank* pBank;                     // 4: the bank the window works on
    CBankList* pBankList;             // 5: the library
};

class CBaseWindow : public CHfcMdiChildWindow, public CMMTimerListener, public CWindowManagerListener {
public:
    // Pages of a library window (the current page).
    enum : int32_t { kPageNone = -1, kPageProgramList = 0, kPageGlobal = 1 };
    // Close box and collapse box: the document windows.
    static constexpr unsigned int kDocumentAttributes = 0x1 | 0x8;
    // Close box only: the version window.
    static constexpr unsigned int kCloseBoxAttributes = 0x1;
    // Distance kept from the far edges of the frame's client area when a
    // window would not fit there.
    static constexpr int kFitMargin = 8;
    // WaitInitializing gives up after this long: a window whose Create never
    // ends must not hang the close of the program.
    static constexpr uint32_t kInitializeTimeoutMs = 3000;
    // The menu command that shows or hides the value overlays, and its item.
    static constexpr int32_t kShowValueLayerItem = 54000;

    CBaseWindow();
    ~CBaseWindow() override;

    using CHfcMdiChildWindow::Destroy;

    // 1. Placed inside the frame's client area, created, the overlays
    // shown by the setting, added to the parent's children (parameter word
    // 1) and put on the tick (also when the creation failed).
    bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes, CHfcMenuBar* menuBar,
                CHfcMdiFrameWindow* frame) override;
    using CHfcMdiChildWindow::Create;
    // 2. Destroys the window only when OnClose agrees.
    virtual bool Destroy(bool unused);
    // 3, 4. The tick: the pop-up and the page, only while open and shown.
    void OnMMTimer(CMMTimer* timer) override;
    void OnMMTimerIdle(CMMTimer* timer) override;
    // 5, 6. Forwarded to the library window (parameter word 2); false
    // without one.
    virtual void SetModified(bool modified);
    virtual bool GetModified();
    // 7 - 9. Forwarded to the library window.
    virtual void OnCommandSave();
    virtual void OnCommandLoad();
    virtual void OnCommandSaveAs();
    // 10. Forwarded to the main page.
    virtual void OnCommandFileReport();
    // 11 - 21. Nothing here; the library window serves those it has.
    virtual void OnCommandFileImportFromX3970() {}
    virtual void OnCommandCut() {}
    virtual void OnCommandCopy() {}
    virtual void OnCommandPaste() {}
    virtual void OnCommandClear() {}
    virtual void OnCommandBankAddProgram() {}
    virtual void OnCommandBankAddDrum() {}
    virtual void OnCommandBankAddGlobal() {}
    virtual void OnCommandBankAddFormantRec() {}
    virtual void OnCommandBankAddTemplate() {}
    virtual void OnCommandBankRemoveBank() {}
    // 22 - 29. Forwarded to the main page's operation of the same name.
    virtual void OnCommandMidiReceive();
    virtual void OnCommandMidiTransmit();
    virtual void OnCommandMidiReceiveAll();
    virtual void OnCommandMidiTransmitAll();
    virtual void OnCommandMidiReceiveSelected();
    virtual void OnCommandMidiTransmitSelected();
    virtual void OnCommandMidiReceiveCurrent();
    virtual void OnCommandMidiTransmitCurrent();
    // 30. Nothing (the library window has its own).
    virtual void OnCommandEditUndo() {}
    // 31. Forwarded to the main page.
    virtual void OnCommandEditClearWindowPosition();
    // 32. Nothing (the library window has its own).
    virtual void OnCommandEditRestore() {}
    // 33, 34. Forwarded to the library window.
    virtual void OnCommandMidiReceiveAllData();
    virtual void OnCommandMidiWriteAllData();
    // 35. OnParentClose, then Destroy(false).
    virtual void OnCommandCloseWindow();
    // 36, 37. A window with children closes them in OnParentClose and
    // forgets a closing child in OnChildClose.
    virtual void OnParentClose() {}
    virtual void OnChildClose(void* child) { (void)child; }
    // 38. Forwarded to the main page.
    virtual void OnParameterChanged(int a, int b, int c);
    // 39.
    virtual void OnMessage(int, int, int) {}
    // 40 - 42. The old message interface: the first does nothing, the other
    // two send {id, p1, p2, 0, 0} to every registered window.
    virtual void SendMessageToAllMyChildWindow(int, int, int) {}
    virtual void SendMessageToAllChildWindow(int id, int p1, int p2);
    virtual void SendMessageToAllBankWindow(int id, int p1, int p2);
    // 43.
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // 44. Each subclass builds its title.
    virtual void SetWindowTitle() {}
    // 45. 0 here, 2 for the editing windows.
    virtual int GetEditType() { return 0; }
    // 46. The main page or an overlay holds the mouse capture.
    virtual bool hasMouseCapture();
    // 47. -1 here, 1 for the editing windows, 5 for the library window.
    virtual int GetWindowX5520Mode() { return -1; }
    // Whether the window may close for its library: true here (nothing to
    // save); the library window asks to save. The frame asks every library
    // window this before the program quits.
    virtual bool CheckSaveChanges() { return true; }

    bool Show() override;
    bool Hide() override;
    bool OnCreate() override;
    void OnDestroy() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnMoved(int x, int y) override;
    bool OnClose() override;
    bool OnTimer() override { return true; }

    void AddChildWindow(CBaseWindow* child);
    void DeleteChildWindow(CBaseWindow* child);
    int GetChildWindowCount() const { return static_cast<int>(m_apChildWindow.size()); }
    CBaseWindow* GetChildWindow(int index) const;
    // Registers under the window id, with the parent's listener beside it.
    bool RegistToWindowManager();
    void DeleteFromWindowManager();
    // Handles pending events until the window is initialised; false (and a
    // status-log line) when that did not happen within the time.
    bool WaitInitializing(uint32_t timeoutMs = kInitializeTimeoutMs);
    // Shows or hides each overlay whose state differs from the setting
    // ShowValueLayer.
    void ShowValueLayer(bool redraw);
    void GetWindowPosition(int* x, int* y);
    // The editing windows follow the program the previous and next commands
    // moved to.
    void OnReceiveChangeTargetProgram(int program);
    bool canCloseWindow() { return !hasMouseCapture(); }
    // Nothing: the windows keep the platform's normal stacking.
    void SetWindowTopMost(bool) {}
    bool SetTitleUnicode(const juce::String& title);
    juce::String GetTitleUnicode();

    // The message pop-up (nothing while the setting ShowTipsLayer is off).
    void CreateMessageWindow(tagMessageWindowParam* param);
    void DeleteMessageWindow();
    void SetMessage(const char* line1, const char* line2);
    void ShowMessage();
    void HideMessage();
    void SetWindowControl(CHfcControl* control);
    void SetWindowPosition(int x, int y, int width, int height);
    void SetModePosition(int mode);
    void SetModeWidth(int mode);
    void SetTimeOut(int timeOut);

    const tagWindowId& GetWindowId() const { return m_sWindowId; }
    void SetWindowId(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5);
    tagWindowParam* GetWindowParam() { return &m_sWindowParam; }
    void SetWindowParam(const tagWindowParam& param) { m_sWindowParam = param; }
    bool IsOpen() const { return m_bOpen; }
    void SetOpen(bool open) { m_bOpen = open; }
    int GetCurrentPage() const { return m_iCurrentPage; }
    void SetCurrentPage(int page) { m_iCurrentPage = page; }
    CBaseLayer* GetMainLayer() const { return m_pMainLayer; }
    void SetMainLayer(CBaseLayer* layer) { m_pMainLayer = layer; }
    int GetProgramIndex() const { return m_iProgramIndex; }
    int GetTimbre() const { return m_iTimbre; }
    CMessageWindowLayer* GetMessageLayer() const { return m_pMessageLayer; }
    // Slot 0 or 1 (the editing windows use 1); null outside.
    CValueDisplayLayer* GetValueLayer(int slot) const;
    void SetValueLayer(int slot, CValueDisplayLayer* layer);
    bool IsShown() const { return m_bShown; }
    bool IsInitialized() const { return m_bInitialized; }
    void SetInitialized(bool initialized) { m_bInitialized = initialized; }
    // The tick listener's own flag: set by each subclass right after
    // Create, cleared first thing in OnDestroy.
    bool IsTimerActive() const { return m_bTimerActive; }
    void SetTimerActive(bool active) { m_bTimerActive = active; }
    // The frame the window is listed with (g_sGlobal's), or null.
    CMdiFrameWindow* GetFrameWindow() const;

protected:
    // Leaves the tick (when on it).
    void DeleteFromTimer();
    // The creation the tool windows share: the registry's next window
    // number, the id {number, 0, 0, 0, kind, 0}, no program and no timbre,
    // the window at (x, y) with the main menu bar, its title, the window
    // registry (when `registry`), the tick, initialised.
    bool CreateToolWindow(const char* title, int x, int y, const tagWindowParam& param, int32_t kind, int width,
                          int height, unsigned int attributes, bool registry);

    tagWindowId m_sWindowId;
    tagWindowParam m_sWindowParam;
    bool m_bOpen = false;
    int m_iCurrentPage = kPageNone;
    CBaseLayer* m_pMainLayer = nullptr;
    int m_iX = 0;
    int m_iY = 0;
    int m_iProgramIndex = -1;
    int m_iTimbre = -1;
    CMessageWindowLayer* m_pMessageLayer = nullptr;
    CValueDisplayLayer* m_apValueLayer[2] = {nullptr, nullptr};
    std::vector<CBaseWindow*> m_apChildWindow;
    bool m_bShown = false;
    bool m_bInitialized = false;

private:
    // The library window of parameter word 2, when it is another window.
    CBaseWindow* DataOwner() const;

    bool m_bTimerActive = false;
    CMMTimer* m_pTickTimer = nullptr;       // the tick this window is on
    CWindowManager* m_pRegistry = nullptr;  // the registry it is entered in
    // Content top minus the y given to Create: moves are stored in the
    // form Create takes, so a saved position reopens where it was.
    int m_iTopOffset = 0;
};
