// A list of text items in a fixed grid of cells (columns x rows) drawn with a
// bitmap font, scrolled by whole lines. The list never decides the selection
// itself: mouse and key input become requests to its listener through
// OnHfcCtrlEvent (select or deselect this item, selection complete, activate,
// scroll, drag start, context click, unhandled key), and the listener sets
// the items' flags. The program's one list is the 64-entry CC map of the
// global settings.
//
// Layout: a line is a column of `rows` items (column-major) or a row of
// `columns` items (row-major); the visible cells are numbered in the same
// order, and view index v shows item current line x items per line + v.
//
// Drawing: a visible list draws when it or one of its visible items is
// dirty. Fewer than 5 dirty items redraw only their own cells (each copies
// itself to the window); otherwise the whole list is redrawn and copied.
//
// Ownership: the list owns its items (CHfcCtrlListItem) and deletes them.
// Threads: main thread only; every operation on the items, the layout and
// the drawing holds CHfcUiLock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/hfc/CHfcControl.h"

class CHfcOffscreenContext;

// One cell's content. Every setter holds CHfcUiLock and marks the item
// dirty only when its field changes.
class CHfcCtrlListItem {
public:
    // Captions are cut to this many characters.
    static constexpr int kMaxCaption = 256;

    CHfcCtrlListItem();

    // Replaces the caption when its first 256 characters differ.
    void SetCaption(const char* caption);
    // Copies at most size - 1 characters and a terminating zero; returns buffer.
    char* GetCaption(char* buffer, int size) const;
    const char* GetCaption() const { return m_sCaption.c_str(); }
    void SetEnabled(bool enabled);
    void SetVisible(bool visible);
    void SetSelected(bool selected);
    void SetHold(bool hold);
    void SetIcon(CHfcBmp* icon);
    // Every field of `item` (the caption through SetCaption); marks dirty.
    void Assign(const CHfcCtrlListItem& item);

    bool GetEnabled() const { return m_bEnabled; }
    bool GetVisible() const { return m_bVisible; }
    bool GetSelected() const { return m_bSelected; }
    bool GetHold() const { return m_bHold; }
    CHfcBmp* GetIcon() const { return m_pIcon; }
    bool GetDropTarget() const { return m_bDropTarget; }
    void SetDropTarget(bool target);
    int GetIndex() const { return m_iIndex; }
    void SetIndex(int index) { m_iIndex = index; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    // Words free for the owner (the CC map keeps the value shown in the user value).
    int GetUserValue() const { return m_iUserValue; }
    void SetUserValue(int value) { m_iUserValue = value; }
    int GetUserWord() const { return m_iUserWord; }
    void SetUserWord(int word) { m_iUserWord = word; }
    int GetUserData() const { return m_iUserData; }
    void SetUserData(int data) { m_iUserData = data; }

private:
    bool m_bEnabled;
    bool m_bVisible;
    std::string m_sCaption;
    bool m_bSelected;
    int m_iUserValue;
    int m_iUserWord;
    CHfcBmp* m_pIcon;
    bool m_bDirty;
    int m_iIndex;
    bool m_bHold;
    bool m_bDropTarget;
    int m_iUserData;
};

// The bytes of the list's flag word (word 19).
constexpr uint32_t kHfcListColumnMajor = 0x00000001u;
constexpr uint32_t kHfcListMultipleSelection = 0x00000100u;
constexpr uint32_t kHfcListDragStart = 0x00010000u;

// The list's record, in word order. Fonts are 128 glyphs stacked vertically.
struct tagHfcCtrlListParam {
    int32_t iX, iY;
    int32_t iWidth, iHeight;    // both must be positive
    int32_t iBackX, iBackY;     // the list's rectangle in the back image
    CHfcBmp* pBmpBack;          // null: the background is cleared
    CHfcBmp* pBmpFont;          // required
    CHfcBmp* pBmpFontSelected;  // null: the font
    CHfcBmp* pBmpFontDisabled;  // null: unchanged
    int32_t iCharWidth;         // 0: the font's width
    int32_t iCharHeight;        // 0: the font's height / 128
    int32_t iMaxItems;          // 0: no limit
    int32_t iColumns;
    int32_t iRows;
    int32_t iMarginX, iMarginY;  // the inner rectangle of a cell is inset by them
    int32_t iTextX;              // left indent of icon and text; 0: centred
    int32_t iTextY;              // text y in the inner rectangle; 0: vertically centred
    uint32_t uFlags;             // kHfcList... bytes
    int32_t iShowIcon;           // first byte
    uint32_t uSelectedColor;     // fill of selected items, 0xAARRGGBB
    uint32_t uHoldColor;         // fill of holdable items in hold mode
    uint32_t uDropTargetColor;   // frame of the drop-target item
};

class CHfcCtrlList : public CHfcControl {
public:
    // Events sent to the listener (OnHfcCtrlEvent; the result is ignored).
    enum : int {
        kEventSelect = 0,      // value 1 select / 0 deselect, ptr the item
        kEventSelectDone = 1,  // after a batch of requests
        kEventActivate = 2,    // double click or Enter: value the index, ptr the item
        kEventScroll = 4,      // key navigation left the visible lines: value the index
        kEventDragStart = 5,   // value the pressed index, ptr int[5] (index, screen x, y, cell dx, dy)
        kEventContext = 6,     // value the index or -1, ptr tagHfcPoint in layer coordinates
        kEventKey = 7,         // value the selected index or -1, ptr int[2] (key, modifiers)
    };
    // Press modes.
    enum : int {
        kPressNone = 0,
        kPressSingle = 1,
        kPressTogglePending = 2,
        kPressRange = 3,
    };
    // Fewer dirty visible items than this redraw only their cells.
    static constexpr int kPartialUpdateLimit = 5;
    // A pressed item starts a drag after this much movement (|dx| + |dy|).
    static constexpr int kDragDistance = 4;

    CHfcCtrlList();
    ~CHfcCtrlList() override;

    // False when the record or its font is missing or the size is not
    // positive. Columns and rows below 1 count as 1.
    bool Create(const tagHfcCtrlListParam* param, int id, int data);
    void Destroy() override;
    void Show(bool dirty) override;
    bool Move(int x, int y, bool dirty) override;
    bool Resize(int width, int height, bool dirty) override;
    void Update(bool force, bool now) override;
    void Draw(CHfcDrawContext* ctx) override;
    // The back image over the list, or the rectangle cleared.
    void Erase(CHfcDrawContext* ctx) override;

    using CHfcControl::OnHfcKeyChar;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag* drag) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;

    // Keys from the key singleton while the list is its focus: arrows move
    // the selection, Enter activates, anything else goes to the listener.
    bool OnHfcKeyChar(CHfcKey* key, int keyCode, int modifiers) override;
    virtual int GetItemLine(int index);
    // Column and row to the cell's top-left corner in layer coordinates.
    virtual void CellIndicatorToPoint(tagHfcPoint* point, int column, int row);
    virtual void ViewIndexToCellIndicator(int* column, int* row, int viewIndex);
    virtual void ViewIndexToPoint(tagHfcPoint* point, int viewIndex);
    // A control point to a view index, -1 outside the cells; the outputs
    // (either may be null) receive the cell's left and top, relative to the
    // control, minus x and y.
    virtual int PointToViewIndex(int x, int y, int* cellDx, int* cellDy);
    virtual int ViewIndexToIndex(int viewIndex);
    virtual int IndexToViewIndex(int index);
    virtual void DrawList(CHfcDrawContext* ctx, bool all);
    virtual void DrawCell(CHfcDrawContext* ctx, int index, bool all);
    virtual void EraseCell(CHfcDrawContext* ctx, int viewIndex, bool all);
    // Paints one item into a cell-sized buffer.
    virtual void DrawCell(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int index, int width, int height);

    // Items. AddItem and InsertItem return null at the maximum count or when
    // memory runs out, leaving the list unchanged.
    CHfcCtrlListItem* AddItem();
    CHfcCtrlListItem* InsertItem(int index);
    bool DeleteItem(int index);
    void ClearItems();
    bool MoveItem(int to, int from);
    CHfcCtrlListItem* GetItem(int index);
    int GetNumItems() const { return static_cast<int>(m_apItems.size()); }

    int GetNumViewItems() const;
    int GetNumViewLines() const;
    int GetNumLines() const;
    int GetItemsPerLine() const;
    int PointToIndex(int x, int y);
    int GetCurrentLine() const { return m_iCurrentLine; }
    void SetCurrentLine(int line);
    // Mode 0 scrolls just enough to show the item, mode 1 by whole pages.
    void AutoScroll(int index, int mode);
    bool CheckNeedScroll(int index);

    int GetSelectedItemIndex();
    bool GetItemSelected(int index);
    int GetNumSelectedItems();
    // Sets the flag directly, without a request.
    void SetItemSelected(int index, bool selected);
    // A deselect request for every selected item.
    void ClearItemSelected();
    // Requests for a valid enabled item: mode 0 make it the only selection,
    // 1 add it, 2 toggle it.
    void SelectCell(int index, int mode);
    // The selection-complete report.
    void SelectFinish();

    void SetItemEnabled(int index, bool enabled);
    bool GetItemEnabled(int index);
    void SetHoldEnabled(bool hold);
    bool GetHoldEnabled() const { return m_bHoldMode; }
    void SetShowIcon(bool show);
    bool GetShowIcon() const;
    void SetItemDropTarget(int index, bool target);
    void ClearItemDropTarget();
    int GetDropTargetItemIndex();
    bool GetItemDropTarget(int index);
    // The context report at the right-button press instead of its release.
    void SetContextOnPress(bool onPress) { m_bContextOnPress = onPress; }

    // A copy of the item (enabled, holdable, not selected, no drop mark)
    // painted at (0, 0) of the context.
    void DrawDragImage(CHfcDrawContext* ctx, int index);

    const tagHfcCtrlListParam& GetParam() const { return m_sParam; }
    float GetCellWidth() const { return m_fCellWidth; }
    float GetCellHeight() const { return m_fCellHeight; }
    int GetPressMode() const { return m_iPressMode; }
    bool IsPartialUpdate() const { return m_bPartialUpdate; }
    bool IsColumnMajor() const { return (m_sParam.uFlags & kHfcListColumnMajor) != 0; }
    bool IsMultipleSelection() const { return (m_sParam.uFlags & kHfcListMultipleSelection) != 0; }
    bool IsDragStartEnabled() const { return (m_sParam.uFlags & kHfcListDragStart) != 0; }

    static const tagHfcCtrlListParam sm_mDefaultParam;

protected:
    // The item painting shared with subclasses: fill, drop frame, font
    // choice, icon (when `icons`) and the caption cut to whole characters.
    void PaintItem(CHfcOffscreenContext* ctx, CHfcCtrlListItem* item, int width, int height, bool icons);
    // The cell's rectangle in layer coordinates.
    tagHfcRect CellRect(int viewIndex);

private:
    bool ValidIndex(int index) const { return index >= 0 && index < GetNumItems(); }
    // The first item whose flag is set (-1 none); whether item `index` has it.
    int FirstItemWith(bool (CHfcCtrlListItem::*flag)() const);
    bool ItemHas(int index, bool (CHfcCtrlListItem::*flag)() const);
    // The item under a control point (null none) and its index (-1 none).
    CHfcCtrlListItem* ItemAt(int x, int y, int* index);
    void Renumber(int from);
    void MarkAllItemsDirty();
    int CountDirtyVisibleItems();
    int KeyTarget(int keyCode, int selected);
    int NextHoldable(int from, int step);
    void ResetPress();

    tagHfcCtrlListParam m_sParam;
    std::vector<CHfcCtrlListItem*> m_apItems;
    std::vector<uint8_t> m_abCellShown;
    int m_iCurrentLine;
    float m_fCellWidth;
    float m_fCellHeight;
    bool m_bHoldMode;
    bool m_bPartialUpdate;
    bool m_bNow;
    bool m_bContextOnPress;
    int m_iPressMode;
    int m_iPressedItem;
    bool m_bDragArmed;
    tagHfcPoint m_sPressPoint;
};
