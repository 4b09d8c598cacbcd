// The bound knob: weight conversions, strips by state and value, the wheel.
#include "controls/CCustomKnob.h"

#include "controls/CustomSteps.h"

// Maps a parameter range onto the framework knob's widget range and swaps the knob's image strip.
// Create copies the record, then hands the base knob a range that starts at 0; ConvertToIntValue
// and ConvertFromIntValue translate between the two scales from iMin and m_iWeight, so both must
// be set before a conversion. Value changes pass through SetIntValue, which stores in the base and
// then lets PickStrip choose the image. Mouse presses go to the base knob, while the wheel has its
// own stepping.
CCustomKnob::CCustomKnob() : m_sCustomParam{}, m_iWeight(2), m_bPressed(false)
{
    // Zero would make parameter value 0 the special one in PickStrip; -1 turns the test off.
    m_sCustomParam.iSpecialValue = -1;
}

bool CCustomKnob::Create(const tagCustomKnobParam* param, int index, int kind)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    if (m_sCustomParam.iWeight == 0)
        m_sCustomParam.iWeight = 1;
    // ConvertToIntValue below already reads the weight and iMin. A block weight of 3 gives 6; 0
    // counts as 1 and gives 2.
    m_iWeight = 2 * m_sCustomParam.iWeight;
    tagHfcCtrlKnobParam p{};
    p.iX = param->iX;
    p.iY = param->iY;
    p.pBmpKnob = param->pBmpKnob;
    p.pBmpBack = param->pBmpBack;
    // The knob always takes its back image from its own position.
    p.iBackX = param->iX;
    p.iBackY = param->iY;
    p.iFrames = param->iFrames;
    p.iMin = 0;
    p.iMax = ConvertToIntValue(param->iMax);
    p.iDragStep = 7;
    if (!CHfcCtrlKnob::Create(&p, index, kind))
        return false;
    SetCursorId(kCursorPointingHand);
    PickStrip();
    return true;
}

int CCustomKnob::ConvertToIntValue(int value)
{
    return WeightToUnits(value - m_sCustomParam.iMin, m_iWeight);
}

int CCustomKnob::ConvertFromIntValue(int widgetValue)
{
    return WeightFromUnits(widgetValue, m_iWeight) + m_sCustomParam.iMin;
}

int CCustomKnob::GetValue()
{
    return ConvertFromIntValue(GetIntValue());
}

void CCustomKnob::SetValue(int value)
{
    if (GetValue() != value)
        SetIntValue(ConvertToIntValue(value), true);
}

void CCustomKnob::SetMinValue(int value)
{
    // The widget range counts from the new minimum: it starts at 0 and its
    // end follows.
    m_sCustomParam.iMin = value;
    SetMinIntValue(ConvertToIntValue(value), true);
    SetMaxIntValue(ConvertToIntValue(m_sCustomParam.iMax), true);
    SetDirty(true);
}

void CCustomKnob::SetMaxValue(int value)
{
    SetMaxIntValue(ConvertToIntValue(value), true);
    m_sCustomParam.iMax = value;
    SetDirty(true);
}

void CCustomKnob::SetWeight(int weight)
{
    // The value must be read before m_iWeight changes, because the stored widget value converts by
    // it. The range is then rebuilt before the value is set again.
    const int value = GetValue(), lo = GetMinValue(), hi = GetMaxValue();
    m_iWeight = weight;
    SetMinValue(lo);
    SetMaxValue(hi);
    SetValue(value);
}

void CCustomKnob::SetIntValue(int value, bool dirty)
{
    // The base stores first, since PickStrip reads the value back through GetValue.
    CHfcCtrlKnob::SetIntValue(value, dirty);
    PickStrip();
}

void CCustomKnob::PickStrip()
{
    const tagCustomKnobParam& p = m_sCustomParam;
    const bool special = p.iSpecialValue != -1 && GetValue() == p.iSpecialValue;
    CHfcBmp* enabled = (special && p.pBmpKnobValue != nullptr) ? p.pBmpKnobValue : p.pBmpKnob;
    CHfcBmp* strip = enabled;
    if (!GetEnabled()) {
        // At the special value just its own disabled strip is tried; when that is null the enabled
        // choice stays, even if pBmpKnobDisabled is set.
        CHfcBmp* disabled = special ? p.pBmpKnobValueDisabled : p.pBmpKnobDisabled;
        if (disabled != nullptr)
            strip = disabled;
    }
    if (strip != m_sParam.pBmpKnob) {
        m_sParam.pBmpKnob = strip;
        SetDirty(true);
    }
}

void CCustomKnob::SetEnabled(bool enabled)
{
    if (ChangeEnabled(this, enabled, m_sCustomParam.pBmpKnobDisabled != nullptr))
        PickStrip();
}

void CCustomKnob::Erase(CHfcDrawContext* ctx)
{
    if (IsDirty())
        DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

bool CCustomKnob::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!GetEnabled())
        return true;
    const bool result = CHfcCtrlKnob::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
    // Follows the capture, so a press that starts no drag leaves the flag false.
    m_bPressed = HasMouseCapture();
    return result;
}

bool CCustomKnob::OnHfcMouseLostCapture(CHfcMouse* mouse)
{
    m_bPressed = false;
    const bool result = CHfcCtrlKnob::OnHfcMouseLostCapture(mouse);
    ReportIntValue(GetIntValue());
    return result;
}

bool CCustomKnob::OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int axis, int delta, int modifiers)
{
    // One parameter step with Shift, ten without, from the 7-unit grid.
    const int step = (modifiers & 1) ? WeightStepUnits(m_iWeight) : 70;
    // The grid is 7 units and the plain step 70, ten grid steps at every weight; the Shift step
    // depends on the weight.
    return CustomWheelStep(this, GetEnabled(), x, y, axis, delta, modifiers, 7, step);
}
