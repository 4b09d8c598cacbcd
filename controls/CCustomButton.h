// A push button bound to a page command: one state, an up and a down image.
// Disabled, it shows its disabled image when the page gave one and is hidden
// otherwise; a press on a disabled button is taken and ignored.
#pragma once
#include <cstdint>

#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlButton.h"

struct tagCustomButtonParam
{
    int32_t iX, iY;
    CHfcBmp* pBmpStrip;     // an up and a down image
    CHfcBmp* pBmpBack;      // null: none
    CHfcBmp* pBmpDisabled;  // null: hidden while disabled
};

class CCustomButton : public CHfcCtrlButton, public CCustomControl
{
public:
    CCustomButton();

    bool Create(const tagCustomButtonParam* param, int id, int data);
    void SetValue(int value) override;
    int GetValue() override { return GetIntValue(); }
    void SetEnabled(bool enabled) override;
    int GetControlType() override { return kCustomTypeButton; }

    void Erase(CHfcDrawContext* ctx) override;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;

    const tagCustomButtonParam& GetCustomParam() const { return m_sCustomParam; }

private:
    tagCustomButtonParam m_sCustomParam;
};
