// The bound vertical slider: a framework fader whose widget value is the
// parameter value in tenths, so that a drag over the whole travel covers the
// whole range (finer with Shift), with a thumb for the disabled state and a
// wheel that reports one or five values.
//
// Threads: main thread only.
#pragma once
#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlVerticalFader.h"

struct tagCustomSliderParam {
    int iX;
    int iY;
    int iWidth;
    int iHeight;
    CHfcBmp* pBmpThumb;
    CHfcBmp* pBmpBack;
    int iTravel;  // of the thumb in pixels, thumb included
    int iMin;     // parameter range
    int iMax;
    CHfcBmp* pBmpThumbDisabled;  // 0: the slider is hidden while disabled
};

class CCustomSlider : public CHfcCtrlVerticalFader, public CCustomControl {
public:
    CCustomSlider();

    bool Create(const tagCustomSliderParam* param, int index, int kind);

    void SetValue(int value) override;
    int GetValue() override { return GetIntValue() / 10; }
    int ConvertToIntValue(int value) override { return value * 10; }
    int ConvertFromIntValue(int widgetValue) override { return widgetValue / 10; }
    int GetMinValue() override { return GetMinIntValue() / 10; }
    int GetMaxValue() override { return GetMaxIntValue() / 10; }
    void SetMinValue(int value) override;
    void SetMaxValue(int value) override;
    void SetEnabled(bool enabled) override;
    int GetControlType() override { return kCustomTypeSlider; }

    // Stores through the fader, then the thumb for the enabled state.
    void SetIntValue(int value, bool dirty) override;
    // The back image over the rectangle, or a cleared one.
    void Erase(CHfcDrawContext* ctx) override;

    using CHfcCtrlVerticalFader::OnHfcMouseWheelMoved;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
    const tagCustomSliderParam& GetCustomParam() const { return m_sCustomParam; }

protected:
    // Units per pixel from the range over the travel: at least 1, and a
    // tenth of that with Shift (at least 1).
    void UpdateDragSteps();
    void PickThumb();
    // Nothing when unchanged; else the end in tenths and the steps anew.
    void SetRangeEnd(bool maximum, int value);

    tagCustomSliderParam m_sCustomParam;
};
