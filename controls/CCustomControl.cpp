// The binding mix-in: flags, binding record, back-image source and the value
// overlay's text positions.
#include "controls/CCustomControl.h"

#include <cstring>

#include "framework/hfc/CHfcControl.h"
#include "framework/services/Utility.h"

CCustomControl::CCustomControl()
    : m_bEnabled(true), m_iCenterValue(0), m_bAutoBackOffset(true), m_iBackOffsetX(0), m_iBackOffsetY(0),
      m_bReadOnly(false), m_sControlInfo{{0, 0, 0}, 0, 0}, m_iRefCon(0)
{
}

void CCustomControl::GetText(char* buffer, int size)
{
    // A null buffer or a size of zero or less is ignored; the check also keeps a negative size
    // from becoming a huge size_t.
    if (buffer != nullptr && size > 0)
        std::memset(buffer, 0, static_cast<size_t>(size));
}

void CCustomControl::SetBackOffset(bool autoOffset, int x, int y)
{
    m_bAutoBackOffset = autoOffset;
    m_iBackOffsetX = x;
    m_iBackOffsetY = y;
}

tagHfcPoint CCustomControl::GetBackSource(int x, int y) const
{
    return m_bAutoBackOffset ? tagHfcPoint{x, y} : tagHfcPoint{m_iBackOffsetX, m_iBackOffsetY};
}

tagHfcPoint CCustomControl::GetValueTextOrigin(int displayPosition, const tagHfcRect& r, int characters)
{
    // Three characters take 6 * 3 + 3 = 21 pixels. Over a control from 100 to 140 the centred text
    // starts at 100 + (40 - 21) / 2 = 109. A text wider than the control gives a negative
    // difference and starts left of it.
    const int textWidth = kValueTextAdvance * characters + 3;
    const int centred = r.left + (r.right - r.left - textWidth) / 2;
    switch (displayPosition) {
    case 1: return tagHfcPoint{r.left - textWidth, r.top};
    case 3: return tagHfcPoint{r.left, r.top - 11};
    case 4:
    case 5: return tagHfcPoint{centred, r.bottom};
    case 6: return tagHfcPoint{r.left, r.bottom};
    case 7: return tagHfcPoint{centred, r.bottom - 6};
    case 2:
    default: return tagHfcPoint{r.right, r.bottom - 11};
    }
}

// The flag is stored first, so a null widget still changes state and returns true. The early
// return spares an unchanged control any redraw.
bool CCustomControl::ChangeEnabled(CHfcControl* widget, bool enabled, bool swapsImage)
{
    if (enabled == m_bEnabled)
        return false;
    m_bEnabled = enabled;
    if (widget == nullptr)
        return true;
    // Done before the widget is hidden, so a drag in progress ends with the disabling.
    if (!enabled)
        widget->ReleaseMouseCapture();
    if (!swapsImage) {
        if (enabled)
            widget->Show(true);
        else
            widget->Hide(true);
    }
    widget->SetDirty(true);
    return true;
}

void CCustomControl::TakeRangeAndState(int min, int max, bool enabled)
{
    // A change of either bound sets both and then the weight, which is worked out from the new
    // range.
    if (GetMinValue() != min || GetMaxValue() != max) {
        SetMinValue(min);
        SetMaxValue(max);
        SetWeight(AdjustDragParameterWeight(min, max));
    }
    // Goes through the virtual SetEnabled, so a derived control also updates its image or
    // visibility.
    if (GetEnabled() != enabled)
        SetEnabled(enabled);
}
