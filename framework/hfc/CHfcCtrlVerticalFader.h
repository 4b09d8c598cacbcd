// The vertical slider: a thumb image that moves over a background along a
// vertical travel, the top being the maximum. A press on the thumb column
// jumps to the pressed point (on the thumb it keeps the value), a drag moves
// the value by a fixed number of units per pixel (finer with Shift); the
// accumulated value is not clamped, so after dragging past an end the pointer
// must come back by the overshoot. Values are reported to the listener, not
// stored: the page sets the fader back.
//
// Threads: main thread only.
#pragma once
#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlVerticalFaderParam {
    int iX;
    int iY;
    int iWidth;
    int iHeight;
    CHfcBmp* pBmpThumb;  // required for the default thumb size
    CHfcBmp* pBmpBack;   // 0: the rectangle is cleared instead
    int iBackX;          // source point of the fader's rectangle in the back image
    int iBackY;
    int iReserved;
    int iTravelX;      // the thumb's left edge, relative to the fader
    int iTravelY;      // the thumb's topmost position, relative to the fader
    int iThumbWidth;   // 0: the thumb image's width
    int iThumbHeight;  // 0: the thumb image's height
    int iTrackLength;  // thumb included: the travel is this minus the thumb height
    int iMin;
    int iMax;
    int iValue;         // initial value
    int iDragStep;      // units per pixel of drag
    int iFineDragStep;  // units per pixel with Shift
};

class CHfcCtrlVerticalFader : public CHfcControl {
public:
    CHfcCtrlVerticalFader();

    // False for a null record.
    bool Create(const tagHfcCtrlVerticalFaderParam* param, int id, int data);
    // Restores the class default record, then the base's.
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // Clamps to the int range; a change moves the thumb. No report.
    void SetIntValue(int value, bool dirty) override;
    void SetMinIntValue(int value, bool dirty) override;
    void SetMaxIntValue(int value, bool dirty) override;

    using CHfcControl::OnHfcMouseLButtonDoubleClick;
    using CHfcControl::OnHfcMouseLButtonDown;
    using CHfcControl::OnHfcMouseLButtonUp;
    using CHfcControl::OnHfcMouseMove;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    // Ends the edit however the capture was lost.
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // Recomputes the thumb offset from the value and the range.
    void CalcPosition();
    // Pixels from the top of the travel down to the thumb's top edge.
    int GetThumbOffset() const { return m_iThumbOffset; }
    // The travel: track length minus thumb height (never below 0).
    int GetTravel() const;
    bool IsDragging() const { return m_bDragging; }
    const tagHfcCtrlVerticalFaderParam& GetParam() const { return m_sParam; }

protected:
    static const tagHfcCtrlVerticalFaderParam sm_sDefaultParam;

    tagHfcCtrlVerticalFaderParam m_sParam;
    int m_iThumbOffset;
    int m_iAccum;
    int m_iPrevY;
    bool m_bDragging;
};
