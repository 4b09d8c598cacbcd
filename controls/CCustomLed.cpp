// The bound on/off LED.
#include "controls/CCustomLed.h"

CCustomLed::CCustomLed() : m_sCustomParam{0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, nullptr} {}

bool CCustomLed::Create(const tagCustomLedParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    const tagHfcCtrlOldSwitchParam widget = {param->iX, param->iY, param->iWidth, param->iHeight, param->pBmpStrip,
                                             param->pBmpBack, param->iX, param->iY, 2, 0};
    return CHfcCtrlOldSwitch::Create(&widget, id, data);
}

void CCustomLed::SetValue(int value)
{
    if (value != GetIntValue())
        SetIntValue(value, true);
}

void CCustomLed::SetEnabled(bool enabled)
{
    const bool swaps = m_sCustomParam.pBmpDisabled != nullptr;
    if (ChangeEnabled(this, enabled, swaps) && swaps)
        SetStrip(enabled ? m_sCustomParam.pBmpStrip : m_sCustomParam.pBmpDisabled);
}

void CCustomLed::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, GetParam().pBmpBack, GetParam().iBackX, GetParam().iBackY);
}

bool CCustomLed::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!CCustomControl::GetEnabled())
        return true;
    return CHfcCtrlOldSwitch::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}
