// The bound on/off LED.
#include "controls/CCustomLed.h"

// Builds a two-state switch widget from the LED's record, which is copied first; SetImages
// receives the normal and disabled images before the base Create, and a null record fails.
CCustomLed::CCustomLed() : m_sCustomParam{0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr} {}

bool CCustomLed::Create(const tagCustomLedParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    SetImages(param->pBmpStrip, param->pBmpDisabled);
    const tagHfcCtrlOldSwitchParam widget = {
        param->iX, param->iY, param->iWidth, param->iHeight, param->pBmpStrip, param->pBmpBack, param->iX, param->iY,
        2,         0};
    return CHfcCtrlOldSwitch::Create(&widget, id, data);
}
