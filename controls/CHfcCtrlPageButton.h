// A row of page tabs drawn with a bitmap font. A click on a tab reports the
// tab's index (the page then selects it with SetIntValue). While something
// is dragged over the row, resting on one tab for more than 800 ms reports
// that tab too, so that a drag can switch pages before it is dropped; the
// time is the sum of the idle intervals the page passes to Idle from its
// tick, which pauses while input arrives.
//
// The tab under a drag is found from the point of the last drag-tracking
// call: on Linux the program cannot read the global pointer while another
// client (or the compositor) runs the drag, but every tracking call carries
// the point.
//
// Threads: main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlPageButtonParam {
    int32_t iX, iY;
    int32_t iWidth, iHeight;    // of the row; both must be positive
    int32_t iBackX, iBackY;     // source in the back image
    CHfcBmp* pBmpBack;          // null: the row is cleared
    CHfcBmp* pBmpFont;          // 128 glyphs stacked vertically; null: no names
    CHfcBmp* pBmpFontSelected;  // null: the font
    CHfcBmp* pBmpFontDisabled;  // null: unchanged
    int32_t iCharWidth;         // 0: the font's width
    int32_t iCharHeight;        // 0: the font's height / 128
    int32_t iButtonWidth, iButtonHeight;
    int32_t iGap;             // between tabs
    int32_t iTextX;           // in a tab; -1: centred
    int32_t iTextY;           // in a tab; -1: centred
    uint32_t uFrameColor;     // of every tab, 0xAARRGGBB
    uint32_t uSelectedColor;  // fill of the selected tab
    uint32_t uFlags;          // first byte: drag-hover switching, also the drag effect offered
};

// One tab, in the order added.
struct tagHfcPageButton {
    char szName[32];  // at most 31 characters and a zero
    bool bEnabled;
    bool bVisible;
    int32_t iIndex;
    tagHfcRect sRect;  // layer coordinates
};
static_assert(sizeof(tagHfcPageButton) == 56, "a tab record is 56 bytes");

class CHfcCtrlPageButton : public CHfcControl {
public:
    // Resting on a tab longer than this (in idle time) reports it.
    static constexpr int kHoverMs = 800;

    CHfcCtrlPageButton();
    ~CHfcCtrlPageButton() override;

    // False without a record or with a width or height of 0 or less.
    bool Create(const tagHfcCtrlPageButtonParam* param, int id, int data);
    // Removes the tabs, clears the record, then the base.
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // The back image over the row, or the row cleared.
    void Erase(CHfcDrawContext* ctx) override;
    // Advances the hover time; no redraw of its own.
    void OnIdle(int ms) override;
    // Selects tab max(0, min(value, count - 1)); always marks dirty.
    void SetIntValue(int value, bool dirty) override;

    // Appends a tab (the name cut to 31 characters) and returns its index;
    // -1, with the tabs as they were, when the array cannot grow.
    int AddButton(const char* name, bool enabled, bool visible);
    void ClearButtons();
    int GetNumButtons() const { return static_cast<int>(m_asButtons.size()); }
    const tagHfcPageButton* GetButton(int index) const;
    // Bad indices are ignored (the getters answer false).
    void SetButtonVisible(int index, bool visible);
    void SetButtonEnabled(int index, bool enabled);
    bool GetButtonVisible(int index) const;
    bool GetButtonEnabled(int index) const;
    // The first visible, enabled tab strictly inside whose rectangle the
    // layer point lies, else -1; the control form takes a control point.
    int PointToIndex(int x, int y) const;
    int ControlPointToIndex(int x, int y) const;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag* drag) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;

    bool GetHoverSwitching() const { return (m_sParam.uFlags & 0xFFu) != 0; }
    bool IsHoverDragInside() const { return m_bHoverDragInside; }
    int GetHoverButton() const { return m_iHoverButton; }
    const tagHfcCtrlPageButtonParam& GetParam() const { return m_sParam; }

    static const tagHfcCtrlPageButtonParam sm_mDefaultParam;

private:
    void ResetHover();

    tagHfcCtrlPageButtonParam m_sParam;
    std::vector<tagHfcPageButton> m_asButtons;
    int m_iHoverButton;
    bool m_bHoverArmed;
    bool m_bHoverDragInside;
    // Idle time: 64 bits, so that a window open for weeks never wraps it.
    int64_t m_llHoverStart;
    int64_t m_llElapsed;
    tagHfcPoint m_sDragPoint;  // control coordinates of the last tracking call
};
