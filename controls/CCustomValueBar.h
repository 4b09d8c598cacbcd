// The value bar: a bar that draws itself, vertical or horizontal, from the
// minimum or centred on a centre value (bipolar), filled with a bar image or
// a colour and framed. It keeps its value, range and centre in tenths, so a
// drag moves in tenths of a value (finer with Shift), but its integer
// operations take and return plain values. A read-only or disabled bar takes
// no edits.
//
// Threads: main thread only.
#pragma once
#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcControl.h"

struct tagCustomValueBarParam {
    int iX;
    int iY;
    int iWidth;
    int iHeight;
    CHfcBmp* pBmpBar;   // 0: filled with the bar colour
    CHfcBmp* pBmpBack;  // 0: the rectangle is cleared
    int iBackX;
    int iBackY;
    int iMin;
    int iMax;
    bool bVertical;
    bool bCentred;
    int iCentre;
    unsigned int uBarColor;  // 0xAARRGGBB
    unsigned int uFrameColor;
};

class CCustomValueBar : public CHfcControl, public CCustomControl {
public:
    CCustomValueBar();

    // False for a null block.
    bool Create(const tagCustomValueBarParam* param, int index, int kind);

    // Plain values; stored in tenths.
    void SetIntValue(int value, bool dirty) override;
    int GetIntValue() override { return m_iValue / 10; }
    int GetMinIntValue() override { return m_iMinValue / 10; }
    int GetMaxIntValue() override { return m_iMaxValue / 10; }
    void SetMinIntValue(int value, bool dirty) override;
    void SetMaxIntValue(int value, bool dirty) override;

    void SetValue(int value) override { SetIntValue(value, true); }
    int GetValue() override { return GetIntValue(); }
    int ConvertToIntValue(int value) override { return value; }
    int ConvertFromIntValue(int widgetValue) override { return widgetValue; }
    int GetMinValue() override { return GetMinIntValue(); }
    int GetMaxValue() override { return GetMaxIntValue(); }
    void SetMinValue(int value) override { SetMinIntValue(value, true); }
    void SetMaxValue(int value) override { SetMaxIntValue(value, true); }
    void SetCenterValue(int value) override;
    int GetCenterValue() override { return CCustomControl::m_iCenterValue / 10; }
    void SetEnabled(bool enabled) override;
    int GetControlType() override { return kCustomTypeValueBar; }

    void Draw(CHfcDrawContext* ctx) override;
    void Erase(CHfcDrawContext* ctx) override;

    using CHfcControl::OnHfcMouseLButtonDown;
    using CHfcControl::OnHfcMouseLButtonUp;
    using CHfcControl::OnHfcMouseMove;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // The bar's rectangle for the current value (empty: no bar).
    tagHfcRect GetBarRect() const;
    // The value being dragged, in tenths.
    int GetDragValue() const { return m_iDragValue; }
    const tagCustomValueBarParam& GetParam() const { return m_sParam; }

protected:
    tagCustomValueBarParam m_sParam;
    int m_iDragValue;
    tagHfcPoint m_sLastPoint;
    bool m_bCentred;
};
