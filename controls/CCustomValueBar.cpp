// The value bar: bar geometry from the minimum or the centre, drawing and
// the drag in tenths.
#include "controls/CCustomValueBar.h"

#include <algorithm>
#include <cstdint>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/HfcUtility.h"

namespace {
// a x b / c in 64 bits, 0 when c is 0 (an empty range has no scale).
int Scale(int64_t a, int64_t b, int64_t c)
{
    // The division truncates toward zero, so a small distance can give 0 pixels; the centred bars
    // in GetBarRect widen that case.
    return c == 0 ? 0 : static_cast<int>(a * b / c);
}
}  // namespace

// Draws a value as a bar and turns presses and drags into reported edits. Value, range and centre
// are held in tenths, while the setters take whole values and the reports give them. GetBarRect
// turns m_iValue into the rectangle that Draw fills. The mouse handlers work on m_iDragValue
// instead and report it; they do not write m_iValue themselves. An edit begins with the press and
// ends when the capture is lost.
CCustomValueBar::CCustomValueBar() : m_sParam{}, m_iDragValue(0), m_sLastPoint{0, 0}, m_bCentred(false) {}

bool CCustomValueBar::Create(const tagCustomValueBarParam* param, int index, int kind)
{
    if (param == nullptr)
        return false;
    m_sParam = *param;
    m_iMinValue = 10 * param->iMin;
    m_iMaxValue = 10 * param->iMax;
    CCustomControl::m_iCenterValue = 10 * param->iCentre;
    // std::clamp needs its low bound no greater than its high one; with a maximum below the
    // minimum the value is held at the minimum.
    m_iValue = std::clamp(m_iValue, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
    m_bCentred = param->bCentred;
    CreateBase(param->iX, param->iY, param->iWidth, param->iHeight, index, kind);
    return true;
}

void CCustomValueBar::SetIntValue(int value, bool dirty)
{
    const int v = 10 * ClipInt(value, GetMinIntValue(), GetMaxIntValue());
    if (v == m_iValue)
        return;
    m_iValue = v;
    if (dirty)
        SetDirty(true);
}

void CCustomValueBar::SetMinIntValue(int value, bool dirty)
{
    m_iMinValue = 10 * value;
    if (dirty)
        SetDirty(true);
}

void CCustomValueBar::SetMaxIntValue(int value, bool dirty)
{
    m_iMaxValue = 10 * value;
    if (dirty)
        SetDirty(true);
}

void CCustomValueBar::SetCenterValue(int value)
{
    CCustomControl::m_iCenterValue = 10 * value;
    SetDirty(true);
}

void CCustomValueBar::SetEnabled(bool enabled)
{
    if (enabled == CCustomControl::m_bEnabled)
        return;
    CCustomControl::m_bEnabled = enabled;
    // Ends a running drag, since OnHfcMouseMove ignores moves without the capture.
    if (!enabled)
        ReleaseMouseCapture();
    SetDirty(true);
}

tagHfcRect CCustomValueBar::GetBarRect() const
{
    const int l = m_sRect.left, t = m_sRect.top, w = GetWidth(), h = GetHeight();
    // The range setters leave m_iValue alone, so it may lie outside the range; a clamped copy
    // keeps the bar inside.
    const int v = std::clamp(m_iValue, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
    const int lo = m_iMinValue, hi = m_iMaxValue, c = CCustomControl::m_iCenterValue;
    if (!m_bCentred) {
        if (m_sParam.bVertical) {
            // With h = 100 and v halfway, b = 98 * 500 / 1000 = 49, so the bar spans t + 50 to t +
            // 99. At the minimum it is empty.
            const int b = Scale(h - 2, v - lo, hi - lo);
            return tagHfcRect{l + 1, t + h - 1 - b, l + w - 1, t + h - 1};
        }
        const int b = Scale(w - 2, v - lo, hi - lo);
        return tagHfcRect{l + 1, t + 1, l + 1 + b, t + h - 1};
    }
    if (m_sParam.bVertical) {
        const int half = h / 2;
        // At the centre one row shows. Lower values grow downward from that row and higher ones
        // upward, with at least 2 rows, so a small deviation still differs from the centre.
        int top = t + half, height = 1;
        if (v < c) {
            const int s = Scale(c - v, half - 1, c - lo);
            height = s == 0 ? 2 : s + 1;
        } else if (v > c) {
            const int s = Scale(v - c, h - 2 - half, hi - c);
            height = s == 0 ? 2 : s + 1;
            top = t + half + 1 - height;
        }
        return tagHfcRect{l + 1, top, l + w - 1, top + height};
    }
    const int half = w / 2;
    int left = l + half, width = 1;
    if (v < c) {
        // With w = 100, a range of 0 to 1000 and the centre at 500, v = 250 gives s = 250 * 49 /
        // 500 = 24: the bar runs from l + 26 to l + 51 and includes the centre column.
        const int s = std::max(Scale(c - v, half - 1, c - lo), 1);
        left = l + half - s;
        width = s + 1;
    } else if (v > c) {
        const int s = Scale(v - c, w - 2 - half, hi - c);
        width = s == 0 ? 2 : s + 1;
    }
    return tagHfcRect{left, t + 1, left + width, t + h - 1};
}

void CCustomValueBar::Erase(CHfcDrawContext* ctx)
{
    if (ctx == nullptr)
        return;
    ctx->ClearRect(&m_sRect);
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

void CCustomValueBar::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    // Clears the previous bar first, or a shrinking bar would leave its old end visible.
    Erase(ctx);
    tagHfcRect bar = GetBarRect();
    const int bw = bar.right - bar.left, bh = bar.bottom - bar.top;
    if (bw > 0 && bh > 0) {
        if (m_sParam.pBmpBar != nullptr) {
            // A plain vertical bar shows the bottom of the image, every other
            // bar its top-left.
            const int srcY = (!m_bCentred && m_sParam.bVertical) ? GetHeight() - bh : 0;
            const float alpha = GetEnabled() ? 1.0f : m_fDisabledAlpha;
            if (alpha >= 1.0f)
                ctx->CopyBmp(bar.left, bar.top, bw, bh, m_sParam.pBmpBar, 0, srcY);
            else
                ctx->CopyBmpAlpha(bar.left, bar.top, bw, bh, m_sParam.pBmpBar, alpha, 0, srcY);
        } else {
            unsigned int colour = m_sParam.uBarColor;
            // Halves the top byte and keeps the rest: 0xFF204060 becomes 0x7F204060.
            if (!GetEnabled())
                colour = (colour & 0x00FFFFFFu) | (((colour >> 24) >> 1) << 24);
            const unsigned int brush = ctx->GetBrushColor();
            ctx->SetBrushColor(colour);
            ctx->FillRect(&bar);
            ctx->SetBrushColor(brush);
        }
    }
    // Drawn last, so the frame lies over the bar; a colour of 0 means no frame.
    if (m_sParam.uFrameColor != 0) {
        const unsigned int pen = ctx->GetPenColor();
        ctx->SetPenColor(m_sParam.uFrameColor);
        ctx->FrameRect(&m_sRect);
        ctx->SetPenColor(pen);
    }
}

bool CCustomValueBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    if (IsControlReadOnly() || !GetEnabled())
        return true;
    const int lo = m_iMinValue, hi = std::max(m_iMinValue, m_iMaxValue);
    // Vertical bars count up from the bottom: with a height of 102 and a range of 0 to 1000, y =
    // 25 gives 75 * 1000 / 100 = 750, reported as 75.
    const int v = m_sParam.bVertical ? lo + Scale(GetHeight() - 2 - y, hi - lo, GetHeight() - 2)
                                     : lo + Scale(x, hi - lo, GetWidth() - 2);
    // A press while the capture is still held ends the earlier drag first.
    ReleaseMouseCapture();
    m_iDragValue = std::clamp(v, lo, hi);
    m_sLastPoint = tagHfcPoint{x, y};
    // Must come before the first value, so that the report belongs to the edit.
    ReportBeginEdit();
    ReportIntValue(m_iDragValue / 10);
    CaptureMouse();
    SetMouseCursorForMouseDown();
    ReleaseKeySingletonFocus();
    return true;
}

bool CCustomValueBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (!HasMouseCapture())
        return false;
    const int delta = m_sParam.bVertical ? m_sLastPoint.y - y : x - m_sLastPoint.x;
    // Each move counts from the previous one, so with the clamp below a drag past an end responds
    // as soon as it turns back.
    m_sLastPoint = tagHfcPoint{x, y};
    const int lo = m_iMinValue, hi = std::max(m_iMinValue, m_iMaxValue);
    const int length = m_sParam.bVertical ? GetHeight() : GetWidth();
    int dv = Scale(delta, hi - lo, length - 2);
    // Shift takes a tenth of the movement: 25 becomes 2. Movements of 1 to 9 become 1, as the
    // division would give 0 and a slow drag would stall. The tenths add up in m_iDragValue until a
    // whole value changes.
    if (modifiers & 1) {
        if (dv > 0 && dv <= 9)
            dv = 1;
        else if (dv < 0 && dv >= -9)
            dv = -1;
        else
            dv /= 10;
    }
    m_iDragValue = std::clamp(m_iDragValue + dv, lo, hi);
    ReportIntValue(m_iDragValue / 10);
    return true;
}

bool CCustomValueBar::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonUp(x, y, modifiers))
        return true;
    ReleaseMouseCapture();
    return true;
}

bool CCustomValueBar::OnHfcMouseLostCapture(CHfcMouse*)
{
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorArrow);
    // Ending the edit here rather than on button-up also covers a capture lost in another way,
    // such as by SetEnabled(false).
    ReportEndEdit();
    return true;
}
