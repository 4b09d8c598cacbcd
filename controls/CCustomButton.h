// A push button bound to a page command: one state, an up and a down image.
// Disabled, it shows its disabled image when the page gave one and is hidden
// otherwise; a press on a disabled button is taken and ignored.
#pragma once
#include <cstdint>

#include "controls/CCustomImageAdapter.h"
#include "framework/hfc/CHfcCtrlButton.h"

struct tagCustomButtonParam {
    int32_t iX, iY;
    CHfcBmp* pBmpStrip;     // an up and a down image
    CHfcBmp* pBmpBack;      // null: none
    CHfcBmp* pBmpDisabled;  // null: hidden while disabled
};

class CCustomButton : public CCustomImageAdapter<CHfcCtrlButton> {
public:
    CCustomButton();

    bool Create(const tagCustomButtonParam* param, int id, int data);
    int GetControlType() override { return kCustomTypeButton; }

    const tagCustomButtonParam& GetCustomParam() const { return m_sCustomParam; }

private:
    tagCustomButtonParam m_sCustomParam;
};
