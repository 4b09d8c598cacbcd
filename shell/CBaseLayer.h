#pragma once
// The base of every page of the editor: a layer of a CBaseWindow that knows
// which library, bank, program and timbre it shows, keeps its parameter-bound
// controls (CCustomControl) in the order of their control indexes, hears its
// controls as their listener, receives window messages and the 60 ms tick
// (through its window), and holds the two ways an edit leaves a page:
// window message 7 to the other windows and the parameter change to the
// instrument.
//
// Every page shares one colour-scheme rule for its background: "BG_" + page
// name for the scheme in use 0, + "Black" for 1, + "White" for 2; any other
// scheme keeps the background the page has. The page draws it at (0, 0)
// and the editor logo over it.
//
// Life: constructed (the LCD fonts looked up) -> Create (bound to its
// window, bank and program) -> the subclass's OnCreate builds the controls
// and adds each with AddCustomControl in control-index order -> ticks,
// messages and edits -> OnDestroy (subclasses free their controls first) ->
// deleted by its window.
//
// Ownership: the page owns neither its controls (the subclass deletes them)
// nor its window, bank or program.
//
// Threads: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/params/CVxParameterTable.h"
#include "framework/hfc/CHfcControlListener.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "framework/services/CMMTimer.h"
#include "framework/services/CWindowManager.h"
#include "framework/services/tagWindowMessage.h"

class CBank;
class CBankList;
class CBaseWindow;
class CBlockData;
class CCustomControl;
class CGlobal;
class CHfcBmp;
class CHfcControl;
class CProgram;
struct tagWindowParam;

class CBaseLayer : public CHfcWindowLayer,
                   public CHfcControlListener,
                   public CWindowManagerListener,
                   public CMMTimerListener {
public:
    // A line of the message pop-up: 33 characters and the terminator.
    enum : int32_t { kPopupLineSize = 34 };
    // The third word of window message 7 from a page that changed the whole
    // program; -1 otherwise.
    static constexpr int32_t kAllParametersFlag = 0x8000;
    // A press moved this far (|dx| + |dy|) starts a block drag.
    static constexpr int kDragStartDistance = 6;

    CBaseLayer();
    ~CBaseLayer() override;

    // Bound to the window's bank list, bank, program and timbre, then the
    // layer is made (its OnCreate runs inside).
    bool Create(int x, int y, int width, int height, CHfcWindow* window) override;
    using CHfcWindowLayer::Destroy;
    virtual bool Destroy(bool unused);
    // Called by the window's tick and idle pass.
    virtual void OnTimer() {}
    virtual void OnIdle() {}
    virtual void OnParameterChanged(int, int, int) {}
    // 0 here, 2 for the program-editing pages, 5 for the value overlay.
    virtual int GetEditType() { return 0; }
    virtual void OnMessage(int, int, int) {}
    // Window message 7 {7, program index, 0x8000 when all else -1, library
    // id, -1} to every window, this page as sender.
    virtual void SendChangeParameterMessage(bool all);
    // The message to every registered window, this page as sender; the id
    // and the last word are not used.
    virtual void SendMessageToProgramWindow(tagWindowMessage message, tagWindowId id, unsigned int unused);
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // Each control's Update(redraw, false) in list order, then the window's
    // FlushUpdateRect; the second argument is not used.
    virtual void UpdateAllControls(bool redraw, bool unused);
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnCommandFileReport() {}
    // The edit buffer's program: these two call the Current forms.
    virtual void OnCommandMidiReceive();
    virtual void OnCommandMidiTransmit();
    virtual void OnCommandMidiReceiveCurrent();
    virtual void OnCommandMidiTransmitCurrent();
    virtual void OnCommandMidiReceiveSelected() {}
    virtual void OnCommandMidiTransmitSelected() {}
    virtual void OnCommandMidiReceiveAll() {}
    virtual void OnCommandMidiTransmitAll() {}
    virtual void OnCommandEditUndo() {}
    virtual void OnCommandEditClearWindowPosition() {}
    virtual void OnCommandEditRestore() {}
    // The control holding the mouse capture is one of the page's controls.
    virtual bool hasMouseCapture();
    // Empties the buffer, false.
    virtual bool GetCategoryName(char* buffer, int size, int index);
    virtual int GetGlobalMidiChannel() { return 0; }
    virtual void Refresh() {}
    // Through the program accessor by the instrument's address pair (the
    // clip included); -1 without a program or while writing is off.
    virtual int SetParameter(int group, int index, int value);
    // -1 without a program.
    virtual int GetParameter(int group, int index);
    virtual void CheckParameter() {}
    // A left press with the Control key (modifier 8) is the page's right
    // press: its result; else false.
    virtual bool PreCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags);

    bool OnDestroy() override;
    // A drag over the page is only followed (position and hover count);
    // none is consumed and the result word stays as it is.
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod,
                                      int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod, int* effect) override;
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag* drag) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int mod, int* effect) override;

    // Marks the library modified (through the window) unless that is off.
    void Modified();
    // A control built by the page joins the layer and the bound controls,
    // reports to the page and is shown.
    void AddPageControl(CHfcControl* control, CCustomControl* custom);
    // The tick of a drag resting over the page: the hover count advances;
    // at six ticks (301 ms) the window is shown and brought to the front,
    // once (the count stops at -1 until the drag moves).
    void TickDragHoverRaise();
    // Appends a bound control; false for null.
    bool AddCustomControl(CCustomControl* control);
    // Removes the control, closing the gap; false when it was not there or
    // the array became empty.
    bool RemoveCustomControl(CCustomControl* control);
    // Empties the array; the controls are not deleted.
    void RemoveAllCustomControls();
    // The widget at position index of the layer's control list; null outside.
    CHfcControl* GetControl(int index) const;
    // The bound control of control index `index`; null outside.
    CCustomControl* GetCustomControl(int index) const;
    int GetCustomControlCount() const { return static_cast<int>(m_apCustomControl.size()); }
    // The binding's parameter with the page's timbre in its third word
    // (when the page has one); {0, 0, 0} for null.
    tagVxCommonParamId GetControlCommonId(CCustomControl* control) const;
    // Converted to the instrument's address pair and sent at once; an id
    // that does not convert sends nothing.
    void SendParameterChange(const tagVxCommonParamId& id, int value);
    // The page's program to the instrument's edit buffer (with the progress
    // dialog), then the window to the front; false without MIDI.
    bool TransmitCurrentProgram();
    // The program-editing pages and the value overlay follow the program
    // that the previous and next commands moved to.
    void OnReceiveChangeTargetProgram(int program);
    bool RegistToWindowManager();
    void DeleteFromWindowManager();
    // Handles pending events until the page is initialised; false when that
    // did not happen within the time (as the window's).
    bool WaitInitializing(uint32_t timeoutMs);
    bool WaitInitializing();
    // The window's pop-up: bound to the control, then the two lines.
    void SetWindowMessage(const char* line1, const char* line2, CHfcControl* control);
    void flushUpdateRect();
    // The program's eight name characters; false with less than 9 bytes of
    // buffer or without a program.
    bool GetProgramName(char* buffer, int size);
    bool GetProgramTimbreName(char*, int, int) { return false; }
    void SetWheelFocus() {}
    void StoreToUndoBuffer() {}

    // The background of the page name in the colour scheme in use; any
    // other scheme, or a missing bitmap, keeps the one the page has.
    CHfcBmp* LoadBackground(const char* pageName);
    // The background at (0, 0) into the back buffer, then the logo.
    void DrawBackground(bool logo = true);
    // The redraw of a page on its tick. whole: the background (and logo),
    // every control marked and drawn, the whole page copied to the window;
    // else only the controls that changed are drawn and copied. One flush.
    void RedrawPage(bool whole, bool logo = true);

    const tagWindowId& GetWindowId() const { return m_sWindowId; }
    void SetWindowId(int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5);
    void SetWindowSubId(int32_t subId) { m_sWindowId.subId = subId; }
    // Before Create: 0 takes the window's bank, any other number the bank of
    // that type. After Create: the bank's type (1 program set, 2 global).
    int GetBankField() const { return m_iBank; }
    void SetBankField(int bank) { m_iBank = bank; }
    int GetProgramIndex() const { return m_iProgramIndex; }
    int GetTimbre() const { return m_iTimbre; }
    CBankList* GetBankList() const { return m_pBankList; }
    CBank* GetBank() const { return m_pBank; }
    CProgram* GetProgram() const { return m_pProgram; }
    CGlobal* GetGlobal() const { return m_pGlobal; }
    uint8_t* GetRecord() const { return m_pRecord; }
    CHfcBmp* GetBackground() const { return m_pBackground; }
    CBaseWindow* GetBaseWindow() const { return m_pWindow; }
    bool IsInitialized() const { return m_bInitialized; }
    void SetInitialized(bool initialized) { m_bInitialized = initialized; }
    void SetNotifyModified(bool notify) { m_bNotifyModified = notify; }
    bool GetNotifyModified() const { return m_bNotifyModified; }
    void SetWritable(bool writable) { m_bWritable = writable; }
    bool IsWritable() const { return m_bWritable; }
    bool IsDragOver() const { return m_bDragOver; }
    int GetHoverCount() const { return m_iHoverCount; }
    void SetHoverCount(int count) { m_iHoverCount = count; }
    int GetDragX() const { return m_iDragX; }
    int GetDragY() const { return m_iDragY; }
    // The LCD fonts every page may draw with, each taken from the bitmap
    // registry when first asked for: a page loads only those it draws.
    CHfcBmp* GetFontLcdCharWhite() const { return Font(kFontWhite); }
    CHfcBmp* GetFontLcdCharWhiteDim() const { return Font(kFontWhiteDim); }
    CHfcBmp* GetFontLcdCharWhiteBack() const { return Font(kFontWhiteBack); }
    CHfcBmp* GetFontLcdCharWhiteSelected() const { return Font(kFontWhiteSelected); }

protected:
    // ---- what the editing pages share for presses, block drags and popups
    // Records the press on the control when the mouse is over a control.
    void RecordPress(CHfcControl* control, int x, int y);
    // Forgets the recorded press.
    void ClearPress();
    // A move of the recorded press by kDragStartDistance or more: `track`
    // runs the drag of the pressed control from the press point; when it
    // did, the control is sent a release so that it stops its own tracking;
    // the press is forgotten either way. The result of `track`; false before
    // the distance, and without a control at the pressed index.
    bool DragPressedControl(int x, int y, int flags, const std::function<bool(CHfcControl*, int, int)>& track);
    // The block dragged out of the control: a white image of its size, the
    // block under its type's clipboard type, run to its end; true.
    bool TrackBlockDrag(CHfcControl* control, const CBlockData& block, int x, int y);
    // A drop on a control: its mode (3 from elsewhere, 1 from this page
    // with bit value 4 in the flags, 2 without), each item of the flavour
    // read into a block and offered to `take` with the mode until one is
    // taken; the result word 2 for mode 1, 1 for mode 2, else 0. False.
    bool ReceiveBlocks(CHfcDragFlavor* flavor, int flags, int* result,
                       const std::function<bool(CBlockData&, int)>& take);
    // What a page accepts of a drag (a bit mask, 0 nothing) as the drag's
    // acceptance for its modifier flags: 2 copy, 1 move, 0 refused. An
    // answer of 1 copies; Option (bit value 4) copies what bit value 1
    // allows; with `commandMoves`, Command (bit value 2) moves what bit
    // value 2 allows first.
    static int DragAcceptance(int answer, int flags, bool commandMoves);
    // A drag over a control answered with its acceptance (2 copy, 1 move,
    // 0 refused) in the result word; true when accepted.
    static bool AnswerDragTracking(int acceptance, int* result);
    // A popup of the items at the control's top-left corner in the window,
    // item `checked` marked: the chosen index, -1 for none.
    int TrackPopupAtControl(CHfcControl* control, const std::vector<std::string>& items, int checked);
    // The parameter's value names, 0 to its maximum, in that popup with the
    // current value marked: the value chosen when it is another, else -1.
    int TrackValueNames(CHfcControl* control, const tagVxCommonParamId& id);

    tagWindowId m_sWindowId;
    int m_iBank = 0;
    int m_iProgramIndex = -1;
    int m_iTimbre = -1;
    CBankList* m_pBankList = nullptr;
    CBank* m_pBank = nullptr;
    CProgram* m_pProgram = nullptr;
    CGlobal* m_pGlobal = nullptr;
    CHfcBmp* m_pBackground = nullptr;
    tagWindowParam* m_pWindowParam = nullptr;
    CBaseWindow* m_pWindow = nullptr;
    bool m_bInitialized = false;
    uint8_t* m_pRecord = nullptr;
    std::vector<CCustomControl*> m_apCustomControl;
    bool m_bDragOver = false;
    int m_iHoverCount = 0;
    int m_iDragX = 0;
    int m_iDragY = 0;
    char m_szMessageLine1[kPopupLineSize] = {};
    char m_szMessageLine2[kPopupLineSize] = {};
    bool m_bNotifyModified = true;
    bool m_bWritable = true;
    // The press the edit pages record (control index, armed, where).
    int m_iPressedControl = -1;
    bool m_bPressArmed = false;
    int m_iPressX = 0;
    int m_iPressY = 0;
    int m_iControlUnderCursor = -1;

private:
    enum FontIndex { kFontWhite, kFontWhiteDim, kFontWhiteBack, kFontWhiteSelected, kFontCount };
    CHfcBmp* Font(FontIndex index) const;
    // The program of the bank at the program index (program-set banks).
    void TakeProgram();

    CWindowManager* m_pRegistry = nullptr;  // the registry it is entered in
    // The fonts taken so far (the registry keeps them; null: not yet).
    mutable CHfcBmp* m_apFont[kFontCount] = {};
};
