#pragma once
// The first page of a library window: the grid of the library's 200
// programs (number, eight-character name and, in view modes 0 and 1, the
// information the user chose), above it the 40 favourite slots of the
// library's global data, the page buttons A to E, a display of the first
// selected program's category and name, and five controls (view menu,
// information, edit, auto dump, view all).
//
// View modes: 0 shows 40 programs a page on five pages with up to eight
// information columns, 1 all 200 in five columns with one information
// column, 2 all 200 with names only. The mode, the information shown in
// modes 0 and 1 and the category-hold mode live in the library's list
// information (saved in its file); the layer takes them once when it is
// made and writes the mode and the information back at every change,
// marking nothing modified.
//
// Drawing: every cell carries flags (selected, drop target, matches the
// category hold, dirty); a change of the first three marks the cell dirty
// and only dirty cells are drawn again, so an idle list draws nothing.
//
// Threads: main thread only. Input acts only when "ProgressSemaphore" can
// be had within 50 ms (CheckProgressSemaphore).
//
// Ownership: the layer owns its controls and its menu; the editor windows
// it opened own themselves (the layer keeps only their records) and the
// library (CBankList) is the library window's.

#include <cstdint>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "controls/CCustomButton.h"
#include "controls/CCustomEditText.h"
#include "controls/CCustomSwitch.h"
#include "data/model/CProgram.h"
#include "shell/AppGlobal.h"
#include "shell/CBaseLayer.h"
#include "shell/ColourScheme.h"
#include "shell/LibraryWindowLayout.h"

class CGlobal;
class CHfcDrag;
class CHfcDragFlavor;
class CHfcKey;
class CHfcMouse;
class CHfcOffscreenContext;
class CHfcPopupMenu;
class CMidiManager;
class CProgramList;

// One program in transit (drag entry and clipboard data): its index in the
// library it came from, then its program block as it lies in the program
// (the 352-byte record, the texts, priority, category and the reserved
// bytes), in the block's little-endian byte form.
struct tagDragProgramItem {
    int32_t iIndex;
    uint8_t aProgramBlock[CProgram::kProgramBlockSize];
};
static_assert(sizeof(tagDragProgramItem) == 648, "a program item is 648 bytes");

class CProgramListLayer : public CBaseLayer {
public:
    enum : int32_t { kNumPrograms = 200 };
    // Bits of a cell's flag word.
    enum : uint32_t {
        kCellSelected = 1u << 0,
        kCellDropTarget = 1u << 1,
        kCellCategoryHold = 1u << 2,
        kCellDirty = 1u << 3,
    };
    enum : int32_t { kViewModeColumns = 0, kViewModeAll = 1, kViewModeNames = 2 };
    // Category-hold modes (the list information's second word).
    enum : int32_t { kHoldOff = 0, kHoldCategory = 1, kHoldAssign = 2, kHoldProgrammer = 3 };
    // Information items (bit n of the information flags shows item n).
    enum : int32_t { kInfoItemCount = 9 };
    // Control order: the buttons, the switches, the displays.
    enum : int32_t {
        kButtonViewMenu = 0,
        kButtonInfo = 1,
        kButtonEdit = 2,
        kSwitchAutoDump = 0,
        kSwitchViewAll = 1,
    };

    // What the category hold compares between programs: kind 1 a name,
    // kind 0 a number.
    struct tagCategoryHoldInfo {
        int32_t iKind;
        int32_t iNumber;
        char szName[256];
    };

    // The controls' places and images, in control order (positions in the
    // layer); OnCreate fills in the bitmaps.
    static const tagCustomButtonParam m_sButtonParam[kProgramListButtonCount];
    static const tagCustomSwitchParam m_sSwitchParam[kProgramListSwitchCount];
    static const tagCustomEditTextParam m_sEditTextParam[kProgramListDisplayCount];

    CProgramListLayer();
    ~CProgramListLayer() override;

    // The layer at (0, 37) of the library window, 982 x 630, on the
    // library's program set, registered with the window registry.
    bool Create(CHfcWindow* window);
    using CBaseLayer::Create;
    bool OnCreate() override;
    // The bitmaps the list draws in the colour scheme, in the order OnCreate
    // takes them.
    static std::vector<std::string> GetBitmapNames(ColourScheme scheme);
    // Takes the view mode, the information and the category hold from the
    // library's list information, selects program 0 and favourite 0; draws
    // nothing (OnCreate refreshes the page next).
    void ValueInitialize();
    bool OnDestroy() override;

    // The whole page: the background, every program cell of the page, the
    // favourites, the page buttons and the name display; the next tick
    // draws the controls again and copies the page to the window. A hidden
    // page (just made, or behind the global page) takes the name display's
    // texts and is drawn when it is shown again: by the refresh of its
    // activation, by Show(true), or at the latest by the next tick.
    void Refresh() override;
    bool Show(bool now) override;
    // The two halves of Refresh.
    void DrawList();
    void DrawFavoriteList();
    // The dirty cells of the current page (every cell with force), each
    // copied to the window; flush: the window's update rectangle at the end.
    void DrawCell(bool flush, bool force);
    // One cell when it is on the current page and dirty (or forced); copy:
    // to the window too.
    void DrawCell(int index, bool copy, bool force);
    // Paints program index with the flags at (x, y) of the context (the drag
    // image uses it); copy: the rectangle to the window as well.
    void DrawCell(CHfcOffscreenContext* ctx, int x, int y, int index, uint32_t flags, bool copy);
    void DrawFavoriteCell(bool flush, bool force);
    void DrawFavoriteCell(int slot, bool copy, bool force);
    void DrawFavoriteCell(CHfcOffscreenContext* ctx, int x, int y, int slot, uint32_t flags, bool copy);
    // The page buttons of view mode 0; copy: the strip to the window.
    void DrawBankButton(bool copy);
    // The category and the number and name of the first selected program,
    // each set only when its text differs.
    void UpdateNameDisplay();
    void ChangeViewMode(int mode, bool refresh);
    // bit: one of 1, 2, 4 ... 256.
    void ChangeShowInfo(int bit);
    // The menu of the nine information items at (x, y + 37) of the window.
    void ExecuteViewMenu(int x, int y);
    void ChangeBankPage(int page);
    void SetCategoryHoldFlag();
    void ClearCategoryHoldFlag();
    void GetCategory(tagCategoryHoldInfo* info, int index);
    static bool CategoryCompare(const tagCategoryHoldInfo* a, const tagCategoryHoldInfo* b);

    // Flag helpers: each change of bits 0 to 2 marks the cell dirty.
    void SetAllCellDirty();
    void ClearCellDirtyFlag();
    void ClearFavoriteCellDirtyFlag();
    void ClearSelectedFlag();
    void ClearFavoriteSelectedFlag();
    void ClearDropTargetFlag();
    void ClearFavoriteDropTargetFlag();
    // The lowest selected index, 0 when none is selected.
    int GetSelectedProgram() const;
    int GetSelectedFavorite() const;
    bool IsAnyProgramSelected() const;
    // Mode 0: the index alone; 1: added; 2: toggled. Then the name display.
    void SelectCell(int index, int mode);
    // Mode 3: the favourite alone.
    void SelectFavoriteCell(int index, int mode);

    // Hit tests in layer coordinates (edges excluded). PointToIndex gives
    // the program on the current page, -1 off the grid or past program 200;
    // PointToFavoriteIndex the slot 0 to 39; CheckOnBankButton the page
    // button of view mode 0 (view mode 1: page 0's), -1 none.
    int PointToIndex(int x, int y) const;
    int PointToFavoriteIndex(int x, int y) const;
    int CheckOnBankButton(int x, int y) const;
    // Top-left corners in the layer; false when the program is not on the
    // current page.
    bool GetCellPosition(int index, int* x, int* y) const;
    void GetFavoritePosition(int slot, int* x, int* y) const;

    // The text of information item bit n for a program, cut for the view
    // mode.
    void GetInfoText(int index, int item, char* buffer, int size) const;

    // Editor windows: shown and brought to the front, made through the
    // library's page factory when the program has none.
    void OpenEditWindow(int index);
    // Takes and releases "ProgressSemaphore", then destroys the program's
    // editor window and forgets it.
    void CloseEditWindow(int index, bool unused);
    // Every open editor window: OnParentClose, then destroyed.
    void CloseAllEditWindows();
    // The record of the program's editor window; null when none is open
    // (a window that has gone is forgotten here).
    CBaseWindow* GetEditWindow(int index);
    // A window that is closing is forgotten.
    void ForgetEditWindow(CBaseWindow* window);
    // Message 19: the editor window record moves from p3 to p4.
    void OnReceiveChangeTargetProgram(tagWindowMessage* message);
    using CBaseLayer::OnReceiveChangeTargetProgram;

    // The auto-dump setting and the program-set item of a program.
    static void SetDragProgramItem(tagDragProgramItem* item, CProgram* program);
    static void GetDropProgramItem(CProgram* program, const tagDragProgramItem* item);

    void OnTimer() override;
    void OnIdle() override {}
    void OnActivate() override;
    void OnDeactivate() override {}
    void OnParameterChanged(int bank, int index, int unused) override;
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    void OnCommandEditClearWindowPosition() override {}
    // The clipboard commands of the Edit menu, for the selected programs.
    virtual void OnCommandCut();
    virtual void OnCommandCopy();
    virtual void OnCommandPaste();
    virtual void OnCommandClear();
    // The information dialog of the first selected program; OK writes the
    // fields into every selected program.
    virtual void ExecuteChangeInfo();

    // ---- Selection and keys (every user action first passes the progress
    // check; a failed check does nothing). Modifiers: 1 Shift, 2 Command,
    // 4 Option, 8 Control.
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    // "I" the information dialog, Return the editor, Delete the clear, the
    // arrows move the selection (left and right by a column of 40).
    using CHfcKeyFocusListener::OnHfcKeyChar;
    bool OnHfcKeyChar(CHfcKey* key, int code, int modifiers) override;

    // ---- Editing
    // Every selected program initialised (its backup stays for Restore);
    // confirm: asked first, and the program on the instrument is forgotten.
    void ExecuteClear(bool confirm);
    // Every selected program back to its backup, after the question.
    void ExecuteRestore();
    // The OK/Cancel box "Title" + key, "Confirm" + key: true for OK.
    bool ShowConfirmDialog(const juce::String& key);
    // A transfer's ports check and then its question, both under its
    // operation key: the MIDI manager when both passed, else null.
    CMidiManager* ConfirmTransfer(const char* key);
    // The nine-item menu over a program cell, at (x, y + 37) in the window.
    void ExecuteRightClickMenu(int x, int y);
    void ExecuteLoadOneProgram();
    void ExecuteSaveOneProgram();
    void OnCommandFileReport() override;
    void OnCommandEditRestore() override;

    // ---- Transfers to and from the instrument; true on success.
    bool ReceiveFromCurrent(int index, bool unused = false);
    bool TransmitToCurrent(int index, bool unused = false);
    bool ReceiveProgram(int index, bool report);
    bool TransmitProgram(int index, bool report);
    bool ReceiveSelectedProgram();
    bool WriteSelectedProgram();
    bool ReceiveAllProgram(bool unused = false);
    bool TransmitAllProgram(bool unused = false);
    void OnCommandMidiReceive() override;
    void OnCommandMidiTransmit() override;
    void OnCommandMidiReceiveCurrent() override;
    void OnCommandMidiTransmitCurrent() override;
    void OnCommandMidiReceiveSelected() override;
    void OnCommandMidiTransmitSelected() override;
    void OnCommandMidiReceiveAll() override;
    void OnCommandMidiTransmitAll() override;
    // Members nothing calls: the auto dump of a program and message 1.
    void ExecuteAutoDump(int index, bool unused);
    void SendChangeBankNameMessage(int index);

    // ---- Drag and drop and the clipboard
    // The drag of the selected programs (or favourites) from the cell whose
    // corner is (x, y); returns when the drag has ended.
    void TrackDrag(int x, int y);
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                      int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                   int* effect) override;
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag* drag) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* flavor, int x, int y, int modifiers, int* effect) override;
    // Each true when it changed something.
    bool DropCopyFlavor(CHfcDragFlavor* flavor, int target);
    bool DropCopyFlavorFromOtherWindow(CHfcDragFlavor* flavor, int target);
    bool DropExchangeFlavor(CHfcDragFlavor* flavor, int target);
    bool DropInsertFlavor(CHfcDragFlavor* flavor, int target);
    bool DropFavoriteToFavoriteFlavor(CHfcDragFlavor* flavor, int slot);
    bool DropProgramToFavoriteFlavor(CHfcDragFlavor* flavor, int slot);
    void ExecuteCopy();
    void ExecutePaste();
    void ExecuteCut();
    // The type ids of the two drag entries (also the clipboard's program).
    static uint32_t GetDragProgramType();
    static uint32_t GetDragFavoriteType();
    // The drag image of a program (cell width + 1 by 13) or of a favourite
    // (49 by 13) into ctx at (0, 0).
    void PaintDragImage(CHfcOffscreenContext* ctx, int index, bool favourite);
    // The program entries of a flavour, in entry order; entries of other
    // types or of another size are skipped.
    static std::vector<tagDragProgramItem> ReadProgramItems(CHfcDragFlavor* flavor);
    // Empty: nothing opens editor windows when the list is made.
    void OpenEditWindowOnCreate() {}

    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
    void OnHfcCtrlPtrValueChanged(CHfcControl*, void*) override {}
    bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
    bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int, int, int) override { return true; }
    void OnHfcCtrlEndEdit(CHfcControl* control) override;

    // Accessors (tests, the drag and the commands).
    int GetViewMode() const { return m_iViewMode; }
    uint32_t GetShowInfo() const { return m_iShowInfo; }
    int GetCategoryHold() const { return m_iCategoryHold; }
    int GetBankPage() const { return m_iBankPage; }
    int GetCellWidth() const { return m_iCellWidth; }
    int GetCellsPerPage() const { return m_iCellsPerPage; }
    uint32_t GetCellFlag(int index) const;
    uint32_t GetFavoriteFlag(int slot) const;
    bool IsRefreshed() const { return m_bRefreshed; }
    int GetClickState() const { return m_iClickState; }
    int GetPressIndex() const { return m_iPressIndex; }
    bool IsPressArmed() const { return m_bPressArmed; }
    int GetPageHoverTime() const { return m_iPageHoverTime; }
    bool IsFavoriteDragRunning() const { return m_bFavoriteDragRunning; }
    CCustomButton* GetButton(int i) const { return i >= 0 && i < kProgramListButtonCount ? m_apButton[i] : nullptr; }
    CCustomSwitch* GetSwitch(int i) const { return i >= 0 && i < kProgramListSwitchCount ? m_apSwitch[i] : nullptr; }
    CCustomEditText* GetNameDisplay() const { return m_pNameDisplay; }
    CCustomEditText* GetCategoryDisplay() const { return m_pCategoryDisplay; }
    CHfcPopupMenu* GetCategoryHoldMenu() const { return m_pCategoryHoldMenu; }
    // The library's program set and global data (null without them).
    CProgramList* GetProgramList() const;
    CGlobal* GetLibraryGlobal() const;
    CProgram* GetListProgram(int index) const;
    // Favourite slot s: the program number stored in the global data.
    int GetFavoriteProgram(int slot) const;

protected:
    // The handlers of the controls, in control order.
    void OnMiscChanged(CHfcControl* control, int value);
    void OnInfoChanged(CHfcControl* control, int value);
    void OnEditChanged(CHfcControl* control, int value);
    void OnAutoDumpChanged(CHfcControl* control, int value);
    void OnViewAllChanged(CHfcControl* control, int value);
    // The controls the layer does not create; never called.
    void OnNameChanged(CHfcControl*, int) {}
    void OnRecvChanged(CHfcControl*, int) {}
    void OnTransmitChanged(CHfcControl*, int) {}
    void OnCategoryHoldChanged(CHfcControl*, int) {}
    void OnViewBankChanged(CHfcControl*, int) {}
    using Handler = void (CProgramListLayer::*)(CHfcControl*, int);
    static const Handler sm_apHandler[kProgramListButtonCount + kProgramListSwitchCount];

    // Sets or clears the bits of a cell, marking it dirty on a change.
    void ChangeCellFlag(int index, uint32_t bits, bool on);
    void ChangeFavoriteFlag(int slot, uint32_t bits, bool on);
    // The name display stops typing when something else is pressed.
    void EndNameEditing();
    // Draws the dirty cells and copies them (the window's flush at the end).
    void DrawDirtyCells();
    // The background over a rectangle of the back buffer.
    void RestoreBackground(int x, int y, int width, int height);
    // The page tick of a drag resting on a page button or over the list.
    void TickDragOver();
    // Select the program alone and draw (the highlight recomputed).
    void SelectAlone(int index);
    void SelectFavoriteAlone(int slot);
    // A press that may become a drag of the program or favourite.
    void ArmPress(int index, int x, int y, bool favourite);
    // The page of the program made current (buttons drawn, cells dirty).
    void ShowPageOf(int index);
    // The library's id, the record of the program on the instrument.
    tagCurrentProgramInfo CurrentInfo(int index) const;
    // Messages {id, index, -1, library id} to every window, the list as
    // sender.
    void SendProgramMessage(int32_t id, int index);
    // A program written from outside: dirty, its editor closed.
    void ProgramReplaced(int index);
    // The programs of the selection, in index order.
    std::vector<int> SelectedPrograms() const;
    // The program drops' common end: highlight, refresh, modified.
    void EndProgramDrop();
    // Favourite slot := program (both in range); the favourite drops' end.
    bool SetFavoriteProgram(int slot, int program);
    void EndFavoriteDrop(int slot);
    // The copy drops: the k-th item over target + k.
    bool CopyItems(const std::vector<tagDragProgramItem>& items, int target);

    // Fields, in the order of the list's record.
    CBaseWindow* m_apEditWindow[kNumPrograms] = {};
    CHfcBmp* m_pLcdFont = nullptr;
    uint32_t m_uFrameColour = kProgramListFrameColour;
    uint32_t m_uHoldColour = kProgramListHoldColour;
    uint32_t m_uDropColour = kProgramListDropColour;
    uint32_t m_uSelectColour = kProgramListSelectColour;
    uint32_t m_uNumberColour = kProgramListNumberColour;
    int32_t m_iBankPage = 0;
    int32_t m_iCellLeft = kProgramCellLeft;
    int32_t m_iCellTop = kProgramCellTop;
    int32_t m_iCellWidth = 191;
    int32_t m_iCellHeight = kProgramCellHeight;
    int32_t m_iCellGap = kProgramCellGap;
    int32_t m_iCellsPerPage = 200;
    int32_t m_iFavoriteColumns = kFavoriteColumns;
    int32_t m_iFavoritePage = 0;
    int32_t m_iFavoriteLeft = kFavoriteLeft;
    int32_t m_iFavoriteTop = kFavoriteTop;
    int32_t m_iFavoriteWidth = kFavoriteWidth;
    int32_t m_iFavoriteHeight = kFavoriteHeight;
    int32_t m_iFavoriteGap = kFavoriteGap;
    int32_t m_iFavoriteCount = kFavoriteCount;
    uint32_t m_aiFavoriteFlag[kFavoriteCount] = {};
    int32_t m_iPageButtonLeft = kPageButtonLeft;
    int32_t m_iPageButtonTop = kPageButtonTop;
    int32_t m_iPageButtonWidth = kPageButtonWidth;
    int32_t m_iPageButtonHeight = kPageButtonHeight;
    int32_t m_iPageButtonGap = kPageButtonGap;
    int32_t m_iViewMode = kViewModeColumns;
    uint32_t m_iShowInfo = 0;
    int32_t m_iCategoryHold = kHoldOff;
    uint32_t m_aiFlag[kNumPrograms] = {};
    // The press of the mouse: 0 none, 1 plain (the choice is made on the
    // release), 2 Command (the cell toggles on the release); the program or
    // favourite pressed, -1 when no press of this list is pending (and
    // while no drag of it runs). Where the press began and whether it is
    // armed are CBaseLayer's m_iPressX, m_iPressY and m_bPressArmed; the
    // drag-over flag is CBaseLayer's m_bDragOver.
    int32_t m_iClickState = 0;
    int32_t m_iPressIndex = -1;
    // How long a drag has rested on one page button.
    int32_t m_iPageHoverTime = 0;
    bool m_bSelectionChangedOnPress = false;
    bool m_bInRightClickMenu = false;
    bool m_bFavoriteDragRunning = false;
    bool m_bDraggingFavorite = false;
    uint32_t m_uCreateTime = 0;
    // A refresh since the last tick.
    bool m_bRefreshed = false;
    // A refresh asked for while hidden, not drawn yet.
    bool m_bRefreshPending = false;
    int32_t m_iControlCount = 0;
    CCustomButton* m_apButton[kProgramListButtonCount] = {};
    CCustomSwitch* m_apSwitch[kProgramListSwitchCount] = {};
    CCustomEditText* m_pNameDisplay = nullptr;
    CCustomEditText* m_pCategoryDisplay = nullptr;
    CHfcPopupMenu* m_pCategoryHoldMenu = nullptr;

private:
    CHfcBmp* m_pLcdFontWhite = nullptr;
};
