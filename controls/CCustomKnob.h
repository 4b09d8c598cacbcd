// The bound knob: a framework knob whose widget value counts in seven-unit
// steps of the parameter scaled by the weight (one parameter step takes W
// pixels of a linear drag), with strips for the disabled state and for one
// special value, and a wheel that reports one or ten steps.
//
// Threads: main thread only.
#pragma once
#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlKnob.h"

struct tagCustomKnobParam {
    int iX;
    int iY;
    CHfcBmp* pBmpKnob;
    CHfcBmp* pBmpBack;  // 0: none
    int iFrames;
    int iMin;  // parameter range
    int iMax;
    int iWeight;                     // 0 counts as 1
    CHfcBmp* pBmpKnobDisabled;       // 0: the knob is hidden while disabled
    CHfcBmp* pBmpKnobValue;          // shown while the value is iSpecialValue
    CHfcBmp* pBmpKnobValueDisabled;  // the same while disabled
    int iSpecialValue;               // -1: none
};

class CCustomKnob : public CHfcCtrlKnob, public CCustomControl {
public:
    CCustomKnob();

    // False when the widget cannot be made (no block or no strip).
    bool Create(const tagCustomKnobParam* param, int index, int kind);

    void SetValue(int value) override;
    int GetValue() override;
    int ConvertToIntValue(int value) override;
    int ConvertFromIntValue(int widgetValue) override;
    int GetMinValue() override { return m_sCustomParam.iMin; }
    int GetMaxValue() override { return m_sCustomParam.iMax; }
    void SetMinValue(int value) override;
    void SetMaxValue(int value) override;
    // The effective weight itself (Create doubles the block's).
    void SetWeight(int weight) override;
    int GetWeight() const { return m_iWeight; }
    void SetEnabled(bool enabled) override;
    int GetControlType() override { return kCustomTypeKnob; }

    // Stores through the knob, then shows the strip for the value and state.
    void SetIntValue(int value, bool dirty) override;
    // Only when dirty: the back image over the rectangle, or a cleared one.
    void Erase(CHfcDrawContext* ctx) override;

    using CHfcCtrlKnob::OnHfcMouseWheelMoved;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
    bool IsPressed() const { return m_bPressed; }
    const tagCustomKnobParam& GetCustomParam() const { return m_sCustomParam; }

protected:
    void PickStrip();

    tagCustomKnobParam m_sCustomParam;
    int m_iWeight;
    bool m_bPressed;
};
