// The bound on/off switch.
#include "controls/CCustomSwitch.h"

CCustomSwitch::CCustomSwitch() : m_sCustomParam{0, 0, nullptr, nullptr, nullptr} {}

bool CCustomSwitch::Create(const tagCustomSwitchParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    const tagHfcCtrlOldSwitchParam widget = {param->iX, param->iY, 0,         0, param->pBmpStrip, param->pBmpBack,
                                             param->iX, param->iY, 2,         0};
    return CHfcCtrlOldSwitch::Create(&widget, id, data);
}

void CCustomSwitch::SetValue(int value)
{
    if (value != GetIntValue())
        SetIntValue(value, true);
}

void CCustomSwitch::SetEnabled(bool enabled)
{
    const bool swaps = m_sCustomParam.pBmpDisabled != nullptr;
    if (ChangeEnabled(this, enabled, swaps) && swaps)
        SetStrip(enabled ? m_sCustomParam.pBmpStrip : m_sCustomParam.pBmpDisabled);
}

void CCustomSwitch::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, GetParam().pBmpBack, GetParam().iBackX, GetParam().iBackY);
}

bool CCustomSwitch::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!CCustomControl::GetEnabled())
        return true;
    return CHfcCtrlOldSwitch::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}
