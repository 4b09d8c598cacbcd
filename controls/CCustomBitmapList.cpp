// The bound frame strip.
#include "controls/CCustomBitmapList.h"

CCustomBitmapList::CCustomBitmapList() : m_sCustomParam{0, 0, nullptr, nullptr, 1, nullptr} {}

// Fails on a null block before anything is stored. Otherwise the block is kept, since SetEnabled
// and Draw need its disabled strip later. With auto back offset a control at (40, 10) takes its
// back image from (40, 10) of the background; otherwise from the stored offset, which must be set
// before this call.
bool CCustomBitmapList::Create(const tagCustomBitmapListParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    const tagHfcPoint back = GetBackSource(param->iX, param->iY);
    const tagHfcCtrlBitmapListParam widget = {param->iX,       param->iY, 0,      0, param->pBmpStrip,
                                              param->pBmpBack, back.x,    back.y, 0, param->iFrames};
    return CHfcCtrlBitmapList::Create(&widget, id, data);
}

void CCustomBitmapList::SetValue(int value)
{
    // Setting the value already shown costs no redraw.
    if (value != GetIntValue())
        SetIntValue(value, true);
}

void CCustomBitmapList::SetEnabled(bool enabled)
{
    // Never hidden: without a disabled strip the frame is dimmed instead.
    if (!ChangeEnabled(this, enabled, true))
        return;
    // Reached only when the flag has changed; ChangeEnabled has already marked the widget dirty,
    // so the new strip gets drawn.
    if (m_sCustomParam.pBmpDisabled != nullptr)
        SetStrip(enabled ? m_sCustomParam.pBmpStrip : m_sCustomParam.pBmpDisabled);
}

void CCustomBitmapList::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    // The back image goes first, so that a half-transparent frame blends with the background and
    // not with the frame drawn before.
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    const bool opaque = m_sCustomParam.pBmpDisabled != nullptr || CCustomControl::GetEnabled();
    DrawStripFrame(ctx, GetStrip(), m_iValue, opaque ? 1.0f : GetDisabledAlpha());
}

void CCustomBitmapList::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

bool CCustomBitmapList::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    return OfferLButtonDown(x, y, modifiers);
}
