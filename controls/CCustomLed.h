// An on/off LED of an editing page: a two-state switch widget that stands
// for one value of its parameter. On a page of edit kind 2 a press writes
// that value into the parameter, and the page lights the LED exactly when
// the parameter equals it. Disabled, it shows its disabled image when the
// page gave one and is hidden otherwise; a press while disabled is taken
// and ignored.
#pragma once
#include <cstdint>

#include "controls/CCustomImageAdapter.h"
#include "controls/CHfcCtrlOldSwitch.h"

struct tagCustomLedParam {
    int32_t iX, iY;
    int32_t iWidth, iHeight;  // 0: from the image
    CHfcBmp* pBmpStrip;       // two states
    CHfcBmp* pBmpBack;        // null: none
    int32_t iReserved;
    int32_t iLedValue;  // the value the LED stands for
    int32_t iMinValue;  // reported by GetMinValue and GetMaxValue
    int32_t iMaxValue;
    CHfcBmp* pBmpDisabled;  // null: hidden while disabled
};

class CCustomLed : public CCustomImageAdapter<CHfcCtrlOldSwitch> {
public:
    CCustomLed();

    // The back image always comes from the LED's own position.
    bool Create(const tagCustomLedParam* param, int id, int data);
    int GetMinValue() override { return m_sCustomParam.iMinValue; }
    int GetMaxValue() override { return m_sCustomParam.iMaxValue; }
    int GetControlType() override { return kCustomTypeLed; }
    // The value this LED stands for.
    int GetLedValue() const { return m_sCustomParam.iLedValue; }

    const tagCustomLedParam& GetCustomParam() const { return m_sCustomParam; }

private:
    tagCustomLedParam m_sCustomParam;
};
