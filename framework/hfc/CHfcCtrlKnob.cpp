// The rotary knob: frame choice, the three drag modes and the angle
// arithmetic.
#include "framework/hfc/CHfcCtrlKnob.h"

#include <algorithm>
#include <cmath>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/HfcUtility.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = kTwoPi / 360.0;
// One full turn of the relative circular mode moves 1.2 times the range.
constexpr double kTurnScale = 0.19098592;  // 0.6 / pi
}  // namespace

CHfcCtrlKnob::CHfcCtrlKnob()
    : m_sParam{}, m_sPressPoint{0, 0}, m_iAccum(0), m_iLastReported(0), m_iDragMode(2), m_dStartAngle(0), m_dSweep(0),
      m_dHalfGap(0), m_dInvSweep(0), m_dLastFraction(0)
{
}

bool CHfcCtrlKnob::Create(const tagHfcCtrlKnobParam* param, int id, int data)
{
    if (param == nullptr || param->pBmpKnob == nullptr)
        return false;
    m_sParam = *param;
    const int width = m_sParam.iWidth != 0 ? m_sParam.iWidth : m_sParam.pBmpKnob->GetWidth();
    const int height = m_sParam.iHeight != 0 ? m_sParam.iHeight : StripFrameHeight(m_sParam.pBmpKnob, m_sParam.iFrames);
    CreateBase(m_sParam.iX, m_sParam.iY, width, height, id, data);
    SetMinIntValue(m_sParam.iMin, true);
    SetMaxIntValue(m_sParam.iMax, true);
    m_dStartAngle = 246.0 * kDegree;
    m_dSweep = -312.0 * kDegree;  // clockwise
    m_dHalfGap = 24.0 * kDegree;  // half of the dead zone at the bottom
    m_dInvSweep = 1.0 / m_dSweep;
    return true;
}

void CHfcCtrlKnob::SetIntValue(int value, bool dirty)
{
    const int v = ClipInt(value, GetMinIntValue(), GetMaxIntValue());
    if (v == m_iValue)
        return;
    m_iValue = v;
    if (dirty)
        SetDirty(true);
}

void CHfcCtrlKnob::SetBackBmp(CHfcBmp* back, bool dirty)
{
    m_sParam.pBmpBack = back;
    if (dirty)
        SetDirty(true);
}

int CHfcCtrlKnob::GetFrameIndex()
{
    const int frames = m_sParam.iFrames;
    const int lo = GetMinIntValue();
    const int range = GetMaxIntValue() - lo;
    // One frame, or no range to divide by: the first frame.
    if (frames <= 1 || range <= 0)
        return 0;
    const float f = static_cast<float>(frames) * static_cast<float>(GetIntValue() - lo) / static_cast<float>(range) -
                    1.0f / static_cast<float>(frames - 1);
    if (!(f > 0.0f))
        return 0;
    return std::min(static_cast<int>(f), frames - 1);
}

void CHfcCtrlKnob::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    ctx->ClearRect(&m_sRect);
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    DrawStripFrame(ctx, m_sParam.pBmpKnob, GetFrameIndex());
}

double CHfcCtrlKnob::ValueFromPoint(int x, int y) const
{
    const int hw = GetWidth() / 2, hh = GetHeight() / 2;
    // The mathematical angle around the centre: 0 to the right, y upward.
    double theta = std::atan2(static_cast<double>(hh - y), static_cast<double>(x - hw));
    if (theta < 0)
        theta += kTwoPi;
    const double a = theta - m_dStartAngle - m_dSweep;
    double u = a;
    if (a < 0)
        u += kTwoPi;
    else if (a > kTwoPi)
        u -= kTwoPi;
    if (u > m_dHalfGap - m_dSweep)
        return 1.0;  // right half of the dead zone
    if (u > -m_dSweep)
        return 0.0;  // left half
    double a2 = a;
    if (a > m_dHalfGap - m_dSweep)
        a2 = a - kTwoPi;
    else if (a < -m_dHalfGap)
        a2 = a + kTwoPi;
    return a2 * m_dInvSweep + 1.0;
}

int CHfcCtrlKnob::PointToValueRelativeCircular(const tagHfcPoint& from, const tagHfcPoint& to)
{
    const double hw = GetWidth() / 2, hh = GetHeight() / 2;
    const double x1 = from.x - hw, y1 = from.y - hh;
    const double x2 = to.x - hw, y2 = to.y - hh;
    // 0 upward, clockwise positive on the screen.
    const double a1 = std::atan2(x1, -y1);
    double a2 = std::atan2(x2, -y2);
    const double cross = x1 * y2 - x2 * y1;
    if (cross > 0 && a1 > a2)
        a2 += kTwoPi;
    else if (cross < 0 && a1 < a2)
        a2 -= kTwoPi;
    const double d = (a2 - a1) * kTurnScale;
    return static_cast<int>(static_cast<double>(GetMaxIntValue() - GetMinIntValue()) * d);
}

bool CHfcCtrlKnob::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    // A press that reaches the knob while it still holds the capture (its
    // release never came) ends the earlier edit before this one begins.
    ReleaseMouseCapture();
    TakeDefaultOnCommand(modifiers);
    m_sPressPoint = tagHfcPoint{x, y};
    m_iAccum = m_iLastReported = GetIntValue();
    m_iDragMode = sm_iGlobalKnobMode;
    if (modifiers & 4)
        m_iDragMode = (sm_iGlobalKnobMode == 2) ? 0 : 2;
    ReportBeginEdit();
    if (m_iDragMode == 0) {
        const double f = ValueFromPoint(x, y);
        m_dLastFraction = f;
        // The knob jumps to the pointer.
        m_iLastReported =
            GetMinIntValue() + static_cast<int>(static_cast<double>(GetMaxIntValue() - GetMinIntValue()) * f);
        ReportIntValue(m_iLastReported);
    } else if (m_iDragMode != 1) {
        ReportIntValue(m_iAccum);
    }
    CaptureMouse();
    SetMouseCursorForMouseDown();
    ReleaseKeySingletonFocus();
    return true;
}

bool CHfcCtrlKnob::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (!HasMouseCapture())
        return true;
    const int lo = GetMinIntValue(), hi = GetMaxIntValue();
    if (m_iDragMode == 1) {
        const int v = m_iAccum + PointToValueRelativeCircular(m_sPressPoint, tagHfcPoint{x, y});
        if (v == m_iAccum)
            return true;  // too small a turn: the press point stays
        m_iAccum = v;
        m_sPressPoint = tagHfcPoint{x, y};
        m_iLastReported = ClipInt(v, lo, hi);
        ReportIntValue(m_iLastReported);
        return true;
    }
    if (m_iDragMode == 0) {
        const double f = ValueFromPoint(x, y);
        double used = f;
        // A jump of more than half a turn crossed the dead zone: pin the end
        // and keep the last accepted position.
        if (m_dLastFraction - f > 0.5)
            used = 1.0;
        else if (f - m_dLastFraction > 0.5)
            used = 0.0;
        else
            m_dLastFraction = f;
        const int v = lo + static_cast<int>(static_cast<double>(hi - lo) * used);
        if (v != m_iLastReported) {
            m_iLastReported = v;
            ReportIntValue(v);
        }
        return true;
    }
    m_iAccum = LinearDrag(m_iAccum, m_sPressPoint.y, y, (modifiers & 1) ? 1 : m_sParam.iDragStep);
    const int v = ClipInt(m_iAccum, lo, hi);
    if (v != m_iLastReported) {
        m_iLastReported = v;
        ReportIntValue(v);
    }
    m_sPressPoint = tagHfcPoint{x, y};
    return true;
}

int CHfcCtrlKnob::LinearDrag(int accum, int fromY, int toY, int step)
{
    // Without vertical motion nothing moves, not even the snap to the grid.
    if (fromY == toY)
        return accum;
    step = std::max(step, 1);
    // The remainder keeps the sign of the accumulator.
    const int rem = accum % step;
    if (rem != 0) {
        accum -= rem;
        if (fromY < toY)
            accum += step;
    }
    return accum + (fromY - toY) * step;
}

bool CHfcCtrlKnob::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonUp(x, y, modifiers))
        return true;
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlKnob::OnHfcMouseLostCapture(CHfcMouse*)
{
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorArrow);
    ReportEndEdit();
    return true;
}

bool CHfcCtrlKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (OfferLButtonDoubleClick(x, y, modifiers))
        return true;
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    OfferRButtonDown(x, y, modifiers);
    return true;
}
