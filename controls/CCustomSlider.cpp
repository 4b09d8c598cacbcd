// The bound slider: tenths, drag steps from the travel, thumbs by state, the
// wheel.
#include "controls/CCustomSlider.h"

#include <algorithm>

#include "controls/CustomSteps.h"

// Runs a vertical fader on tenths of the parameter value, so a slow drag can rest between two
// values. Create multiplies the range by ten and then derives the drag steps, which SetRangeEnd
// derives again when an end moves. Values are stored through SetIntValue, after which PickThumb
// matches the thumb to the enabled state.
CCustomSlider::CCustomSlider() : m_sCustomParam{} {}

bool CCustomSlider::Create(const tagCustomSliderParam* param, int index, int kind)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    tagHfcCtrlVerticalFaderParam p{};
    p.iX = param->iX;
    p.iY = param->iY;
    p.iWidth = param->iWidth;
    p.iHeight = param->iHeight;
    p.pBmpThumb = param->pBmpThumb;
    p.pBmpBack = param->pBmpBack;
    p.iBackX = param->iX;
    p.iBackY = param->iY;
    p.iTrackLength = param->iTravel;
    p.iMin = 10 * param->iMin;
    p.iMax = 10 * param->iMax;
    p.iValue = 0;
    if (!CHfcCtrlVerticalFader::Create(&p, index, kind))
        return false;
    // Must follow the base Create, because the steps come from the range read back from the fader.
    UpdateDragSteps();
    return true;
}

void CCustomSlider::UpdateDragSteps()
{
    // A travel of 0 would divide by zero: it counts as one pixel.
    const int travel = std::max(m_sCustomParam.iTravel, 1);
    const int r = (GetMaxIntValue() - GetMinIntValue()) / travel;
    // A range of 0 to 127 over 40 pixels gives 1270 / 40 = 31 units per pixel, and 3 with Shift.
    // Both stay at least 1, or a short range on a long travel would not move.
    m_sParam.iDragStep = std::max(1, r);
    m_sParam.iFineDragStep = r < 10 ? 1 : r / 10;
}

void CCustomSlider::SetValue(int value)
{
    // Compared in whole values: a thumb resting at 57 tenths already reads 5, so SetValue(5) does
    // not pull it back to 50.
    if (GetValue() != value)
        SetIntValue(10 * value, true);
}

void CCustomSlider::SetMinValue(int value)
{
    SetRangeEnd(false, value);
}

void CCustomSlider::SetMaxValue(int value)
{
    SetRangeEnd(true, value);
}

void CCustomSlider::SetRangeEnd(bool maximum, int value)
{
    if ((maximum ? GetMaxValue() : GetMinValue()) == value)
        return;
    if (maximum)
        SetMaxIntValue(10 * value, true);
    else
        SetMinIntValue(10 * value, true);
    UpdateDragSteps();
    SetDirty(true);
}

void CCustomSlider::SetIntValue(int value, bool dirty)
{
    CHfcCtrlVerticalFader::SetIntValue(value, dirty);
    PickThumb();
}

void CCustomSlider::PickThumb()
{
    CHfcBmp* thumb = m_sCustomParam.pBmpThumb;
    if (!GetEnabled() && m_sCustomParam.pBmpThumbDisabled != nullptr)
        thumb = m_sCustomParam.pBmpThumbDisabled;
    // Marks dirty on a real change of image, not on each stored value.
    if (thumb != m_sParam.pBmpThumb) {
        m_sParam.pBmpThumb = thumb;
        SetDirty(true);
    }
}

void CCustomSlider::SetEnabled(bool enabled)
{
    if (ChangeEnabled(this, enabled, m_sCustomParam.pBmpThumbDisabled != nullptr))
        PickThumb();
}

void CCustomSlider::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

bool CCustomSlider::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers)
{
    // The press counts as handled but starts no drag.
    if (!GetEnabled())
        return true;
    return CHfcCtrlVerticalFader::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CCustomSlider::OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int axis, int delta, int modifiers)
{
    // One value with Shift, five without, from the grid of the fine step.
    return CustomWheelStep(this, GetEnabled(), x, y, axis, delta, modifiers, m_sParam.iFineDragStep,
                           (modifiers & 1) ? 10 : 50);
}
