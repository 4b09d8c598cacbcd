// The bound number field: weight conversions, the disabled font, the wheel.
#include "controls/CCustomEditText.h"

#include <algorithm>
#include <cstring>

#include "controls/CustomSteps.h"

// Keeps a bound parameter's value and range in a text field that stores scaled integers. Create,
// the setters and SetWeight convert parameter values to widget units through m_iWeight, and
// GetValue converts back; with a weight of 0, GetValue and SetValue pass the number through
// unscaled. The text is separate from the value: ShowText replaces it without touching m_iValue.
// The parameter block copied in Create stays in use afterwards, for the two fonts and the column
// count.
CCustomEditText::CCustomEditText() : m_sCustomParam{}, m_iWeight(0) {}

bool CCustomEditText::Create(const tagCustomEditTextParam* param, int index, int kind)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    // Set before the range is converted below, because ConvertToIntValue reads m_iWeight. A block
    // weight of 5 is kept as 10.
    m_iWeight = 2 * param->iWeight;
    const tagHfcPoint back = GetBackSource(param->iX, param->iY);
    tagHfcCtrlOldCharEditTextParam p{};
    p.iX = param->iX;
    p.iY = param->iY;
    p.pBmpChar = param->pBmpChar;
    p.pBmpBack = param->pBmpBack;
    p.iBackX = back.x;
    p.iBackY = back.y;
    p.iLines = 1;
    p.iColumns = param->iChars;
    p.iMin = ConvertToIntValue(param->iMin);
    p.iMax = ConvertToIntValue(param->iMax);
    p.iDragStep = 7;
    p.pBmpCharSelected = param->pBmpCharSelected;
    return CHfcCtrlOldCharEditText::Create(&p, index, kind);
}

int CCustomEditText::ConvertToIntValue(int value)
{
    return WeightToUnits(value, m_iWeight);
}

int CCustomEditText::ConvertFromIntValue(int widgetValue)
{
    return WeightFromUnits(widgetValue, m_iWeight);
}

int CCustomEditText::GetValue()
{
    // Without a weight the widget value is the value itself.
    return m_iWeight == 0 ? GetIntValue() : ConvertFromIntValue(GetIntValue());
}

void CCustomEditText::SetValue(int value)
{
    // Compared in parameter units, so a refresh with an unchanged value causes no redraw.
    if (GetValue() == value)
        return;
    m_iValue = m_iWeight == 0 ? value : ConvertToIntValue(value);
    SetDirty(true);
}

void CCustomEditText::SetMinValue(int value)
{
    SetMinIntValue(ConvertToIntValue(value), true);
    SetDirty(true);
}

void CCustomEditText::SetMaxValue(int value)
{
    SetMaxIntValue(ConvertToIntValue(value), true);
    SetDirty(true);
}

void CCustomEditText::SetWeight(int weight)
{
    // All three are read while the old weight still applies, since widget units mean something
    // else once m_iWeight changes. Writing them back restates the same parameter values in the new
    // units.
    const int value = GetValue(), lo = GetMinValue(), hi = GetMaxValue();
    m_iWeight = weight;
    SetMinValue(lo);
    SetMaxValue(hi);
    SetValue(value);
}

void CCustomEditText::SetEnabled(bool enabled)
{
    CHfcBmp* disabled = m_sCustomParam.pBmpCharDisabled;
    // The font is swapped only on a reported change and when a disabled font exists.
    if (ChangeEnabled(this, enabled, disabled != nullptr) && disabled != nullptr)
        SetBmpChar(enabled ? m_sCustomParam.pBmpChar : disabled);
}

void CCustomEditText::ShowText(const char* text)
{
    // The longest value text the pages write.
    constexpr int kTextSize = 256;
    if (text == nullptr)
        return;
    char cut[kTextSize] = {};
    // strncpy adds no terminator when the text fills the count; the zeroed array and the limit of
    // 255 provide it. With iChars 4, "-12.5" is compared and stored as "-12.".
    std::strncpy(cut, text, static_cast<size_t>(std::clamp(m_sCustomParam.iChars, 0, kTextSize - 1)));
    char shown[kTextSize] = {};
    GetText(shown, kTextSize);
    if (std::strncmp(cut, shown, kTextSize) != 0)
        SetPtrValue(cut, true);
}

void CCustomEditText::GetText(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    const char* text = GetShownText();
    // One byte is held back for the terminator: size 4 turns "12.50" into "12.".
    const size_t n = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

bool CCustomEditText::Move(int x, int y, bool dirty)
{
    const bool moved = CHfcCtrlOldCharEditText::Move(x, y, dirty);
    if (m_bCreated) {
        // Worked out from the new position, so that Erase restores the part of the back image now
        // under the field.
        const tagHfcPoint back = GetBackSource(x, y);
        m_sParam.iBackX = back.x;
        m_sParam.iBackY = back.y;
    }
    return moved;
}

void CCustomEditText::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

bool CCustomEditText::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers)
{
    // Returning true consumes the press, so the base class starts no drag or typing.
    if (!GetEnabled())
        return true;
    return CHfcCtrlOldCharEditText::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CCustomEditText::OnHfcMouseWheelMoved(CHfcMouse*, int x, int y, int axis, int delta, int modifiers)
{
    // One parameter step (one unit without a weight), off any grid.
    const int step = m_iWeight == 0 ? 1 : WeightStepUnits(m_iWeight);
    return CustomWheelStep(this, GetEnabled(), x, y, axis, delta, modifiers, 1, step);
}
