// The bound push button.
#include "controls/CCustomButton.h"

CCustomButton::CCustomButton() : m_sCustomParam{0, 0, nullptr, nullptr, nullptr} {}

bool CCustomButton::Create(const tagCustomButtonParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    const tagHfcPoint back = GetBackSource(param->iX, param->iY);
    const tagHfcCtrlButtonParam widget = {param->iX, param->iY, 0, 0, param->pBmpStrip, param->pBmpBack,
                                          back.x,    back.y,    1, 0};
    return CHfcCtrlButton::Create(&widget, id, data);
}

void CCustomButton::SetValue(int value)
{
    if (value != GetIntValue())
        SetIntValue(value, true);
}

void CCustomButton::SetEnabled(bool enabled)
{
    const bool swaps = m_sCustomParam.pBmpDisabled != nullptr;
    if (ChangeEnabled(this, enabled, swaps) && swaps)
        SetStrip(enabled ? m_sCustomParam.pBmpStrip : m_sCustomParam.pBmpDisabled);
}

void CCustomButton::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, GetParam().pBmpBack, GetParam().iBackX, GetParam().iBackY);
}

bool CCustomButton::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!CCustomControl::GetEnabled())
        return true;
    return CHfcCtrlButton::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}
