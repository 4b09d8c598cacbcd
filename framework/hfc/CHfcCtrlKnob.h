// The rotary knob: an integer value shown as one frame of a vertical strip of
// knob images, changed by dragging in the drag mode chosen for all knobs
// (CHfcControl::sm_iGlobalKnobMode: 0 absolute angle, 1 relative circular,
// 2 linear vertical; Option at the press swaps to the linear mode, or from
// the linear mode to the absolute one). It reports every new value to its
// listener inside OnHfcCtrlBeginEdit ... OnHfcCtrlEndEdit and stores none:
// the page writes the parameter and sets the knob back.
//
// Angles: the minimum lies at 246 degrees (lower left), the value grows
// clockwise over the top to the maximum at 294 degrees (lower right); the
// 48 degrees at the bottom are a dead zone whose left half means the minimum
// and right half the maximum. In the absolute mode crossing the dead zone
// never wraps the value from one end to the other.
//
// Threads: main thread only.
#pragma once
#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlKnobParam {
    int iX;
    int iY;
    int iWidth;         // 0: the strip's width
    int iHeight;        // 0: the strip's height / the frame count
    CHfcBmp* pBmpKnob;  // required: the frames stacked vertically
    CHfcBmp* pBmpBack;  // 0: none
    int iBackX;         // source point of the knob's rectangle in the back image
    int iBackY;
    int iFrames;
    int iReserved;
    int iMin;
    int iMax;
    int iDragStep;  // units per pixel of the linear mode
};

class CHfcCtrlKnob : public CHfcControl {
public:
    CHfcCtrlKnob();

    // The mode is class-wide (sm_iGlobalKnobMode); this does nothing.
    virtual void SetKnobMode(int) {}

    // False, creating nothing, without a record or strip.
    bool Create(const tagHfcCtrlKnobParam* param, int id, int data);
    // Clamps to the int range; marks dirty on a change when asked. No report.
    void SetIntValue(int value, bool dirty) override;
    void SetBackBmp(CHfcBmp* back, bool dirty) override;
    void Draw(CHfcDrawContext* ctx) override;

    using CHfcControl::OnHfcMouseLButtonDoubleClick;
    using CHfcControl::OnHfcMouseLButtonDown;
    using CHfcControl::OnHfcMouseLButtonUp;
    using CHfcControl::OnHfcMouseMove;
    using CHfcControl::OnHfcMouseRButtonDown;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // The fraction 0..1 of the range that a control point stands for in the
    // absolute mode.
    double ValueFromPoint(int x, int y) const;
    // Units of the range between the angles of two control points around
    // the centre: one full turn is 1.2 times the range, clockwise positive.
    int PointToValueRelativeCircular(const tagHfcPoint& from, const tagHfcPoint& to);
    // The strip frame that shows the current value.
    int GetFrameIndex();
    // The linear drag: the accumulator after a vertical move from fromY to
    // toY at `step` units per pixel (up increases). A value off the step grid
    // is first snapped to it, in the direction of the motion; a move without
    // vertical motion changes nothing.
    static int LinearDrag(int accum, int fromY, int toY, int step);
    // The mode of the current (or last) press.
    int GetDragMode() const { return m_iDragMode; }
    const tagHfcCtrlKnobParam& GetParam() const { return m_sParam; }

protected:
    tagHfcCtrlKnobParam m_sParam;
    tagHfcPoint m_sPressPoint;
    int m_iAccum;
    int m_iLastReported;
    int m_iDragMode;
    // Angles in radians, in double so that the top of the knob is exactly
    // half the range.
    double m_dStartAngle;
    double m_dSweep;
    double m_dHalfGap;
    double m_dInvSweep;
    double m_dLastFraction;
};
