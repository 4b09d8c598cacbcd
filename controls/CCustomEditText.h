// The bound number field: a bitmap-font text field whose dragged widget
// value counts in seven-unit steps of the parameter scaled by the weight,
// with a font for the disabled state and a wheel that reports one step.
// The page writes the value's text into it (SetPtrValue); typing is the
// field's own (EnterEdit).
//
// Threads: main thread only.
#pragma once
#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlOldCharEditText.h"

struct tagCustomEditTextParam {
    int iX;
    int iY;
    CHfcBmp* pBmpChar;  // the font
    CHfcBmp* pBmpBack;
    int iChars;  // characters of the one line
    int iMin;    // parameter range
    int iMax;
    CHfcBmp* pBmpCharSelected;  // selected text while typing
    int iWeight;
    CHfcBmp* pBmpCharDisabled;  // 0: the field is hidden while disabled
};

class CCustomEditText : public CHfcCtrlOldCharEditText, public CCustomControl {
public:
    CCustomEditText();

    bool Create(const tagCustomEditTextParam* param, int index, int kind);

    void SetValue(int value) override;
    int GetValue() override;
    int ConvertToIntValue(int value) override;
    int ConvertFromIntValue(int widgetValue) override;
    int GetMinValue() override { return ConvertFromIntValue(GetMinIntValue()); }
    int GetMaxValue() override { return ConvertFromIntValue(GetMaxIntValue()); }
    void SetMinValue(int value) override;
    void SetMaxValue(int value) override;
    // The effective weight itself (Create doubles the block's).
    void SetWeight(int weight) override;
    int GetWeight() const { return m_iWeight; }
    void SetEnabled(bool enabled) override;
    // The shown text, at most size - 1 characters, terminated.
    void GetText(char* buffer, int size) override;
    // Takes the text when what fits in the field's columns differs from
    // what it shows: compared whole, a longer text would differ on every
    // refresh and redraw the field each time.
    void ShowText(const char* text);
    int GetControlType() override { return kCustomTypeEditText; }

    // The back image follows the field (when it comes from its position).
    bool Move(int x, int y, bool dirty) override;
    // The back image over the rectangle, or a cleared one.
    void Erase(CHfcDrawContext* ctx) override;

    using CHfcCtrlOldCharEditText::OnHfcMouseWheelMoved;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseWheelMoved(CHfcMouse* mouse, int x, int y, int axis, int delta, int modifiers) override;
    const tagCustomEditTextParam& GetCustomParam() const { return m_sCustomParam; }

protected:
    tagCustomEditTextParam m_sCustomParam;
    int m_iWeight;
};
