// The vertical slider: thumb position, jump on press and drag by steps.
#include "framework/hfc/CHfcCtrlVerticalFader.h"

#include <algorithm>
#include <cstdint>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/HfcUtility.h"

const tagHfcCtrlVerticalFaderParam CHfcCtrlVerticalFader::sm_sDefaultParam = {
    0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16383, 0, 128, 16};

CHfcCtrlVerticalFader::CHfcCtrlVerticalFader()
    : m_sParam(sm_sDefaultParam), m_iThumbOffset(0), m_iAccum(0), m_iPrevY(0), m_bDragging(false)
{
}

bool CHfcCtrlVerticalFader::Create(const tagHfcCtrlVerticalFaderParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sParam = *param;
    // The thumb's size must be known before the position is computed, since GetTravel subtracts
    // its height.
    if (m_sParam.pBmpThumb != nullptr) {
        if (m_sParam.iThumbWidth == 0)
            m_sParam.iThumbWidth = m_sParam.pBmpThumb->GetWidth();
        if (m_sParam.iThumbHeight == 0)
            m_sParam.iThumbHeight = m_sParam.pBmpThumb->GetHeight();
    }
    CreateBase(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, id, data);
    SetMinIntValue(m_sParam.iMin, true);
    SetMaxIntValue(m_sParam.iMax, true);
    // After the range, because SetIntValue clips against it.
    SetIntValue(m_sParam.iValue, true);
    CalcPosition();
    m_bDragging = false;
    return true;
}

void CHfcCtrlVerticalFader::Destroy()
{
    m_sParam = sm_sDefaultParam;
    CHfcControl::Destroy();
}

// The pixels the thumb can move: a track of 128 and a thumb of 16 give 112. A thumb longer than
// the track gives 0, never a negative travel.
int CHfcCtrlVerticalFader::GetTravel() const
{
    return std::max(m_sParam.iTrackLength - m_sParam.iThumbHeight, 0);
}

// Spreads the values evenly over the t + 1 thumb positions, with the lowest value at the bottom.
// With a travel of 100 and a range of 0 to 127, value 0 gives offset 100, 64 gives 50 and 127
// gives 0. The 64-bit arithmetic keeps wide ranges from overflowing the product.
void CHfcCtrlVerticalFader::CalcPosition()
{
    const int64_t t = GetTravel();
    const int64_t lo = GetMinIntValue();
    const int64_t span = static_cast<int64_t>(GetMaxIntValue()) - lo + 1;
    // An empty range has no position but the bottom.
    if (span <= 0) {
        m_iThumbOffset = static_cast<int>(t);
        return;
    }
    const int64_t offset = t - ((t + 1) * (static_cast<int64_t>(GetIntValue()) - lo)) / span;
    m_iThumbOffset = static_cast<int>(std::clamp<int64_t>(offset, 0, t));
}

void CHfcCtrlVerticalFader::SetIntValue(int value, bool dirty)
{
    const int v = ClipInt(value, GetMinIntValue(), GetMaxIntValue());
    // An unchanged value costs no redraw, even when dirty is set.
    if (v == m_iValue)
        return;
    m_iValue = v;
    CalcPosition();
    if (dirty)
        SetDirty(true);
}

// The offset depends on the range as well as the value, so it is computed again although the value
// may stay the same.
void CHfcCtrlVerticalFader::SetMinIntValue(int value, bool dirty)
{
    CHfcControl::SetMinIntValue(value, dirty);
    CalcPosition();
}

void CHfcCtrlVerticalFader::SetMaxIntValue(int value, bool dirty)
{
    CHfcControl::SetMaxIntValue(value, dirty);
    CalcPosition();
}

void CHfcCtrlVerticalFader::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    // Cleared first, so a back image with translucent parts leaves no old thumb.
    ctx->ClearRect(&m_sRect);
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    if (m_sParam.pBmpThumb != nullptr)
        ctx->CopyBmp(m_sRect.left + m_sParam.iTravelX, m_sRect.top + m_sParam.iTravelY + m_iThumbOffset,
                     m_sParam.iThumbWidth, m_sParam.iThumbHeight, m_sParam.pBmpThumb, 0, 0);
}

bool CHfcCtrlVerticalFader::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    ReleaseKeySingletonFocus();
    // A press while still holding the capture ends the earlier edit first.
    CaptureMouse();
    SetMouseCursorForMouseDown();
    // A press beside the thumb's column holds the capture but starts no drag, so OnHfcMouseMove
    // ignores its moves.
    if (x < m_sParam.iTravelX || x >= m_sParam.iTravelX + m_sParam.iThumbWidth) {
        m_bDragging = false;
        return true;
    }
    // Comes after CaptureMouse, so the end of an earlier edit is reported before this one begins.
    ReportBeginEdit();
    const int lo = GetMinIntValue(), hi = GetMaxIntValue();
    const int t = GetTravel();
    const int thumbTop = m_sParam.iTravelY + m_iThumbOffset;
    int v = GetIntValue();
    // Off the thumb the value jumps to the point; a fader without travel has
    // no point to jump to and keeps its value.
    if ((y < thumbTop || y >= thumbTop + m_sParam.iThumbHeight) && t > 0) {
        // The distance of the point above the lowest position of the thumb's centre. With iTravelY
        // 0, a travel of 100, a thumb of 20 and a range of 0 to 127, y = 110 gives 0, y = 60 gives
        // 50 and so value 63, and y = 10 gives 127.
        const int64_t above = m_sParam.iTravelY + t + m_sParam.iThumbHeight / 2 - y;
        v = static_cast<int>(lo + (static_cast<int64_t>(hi) - lo) * above / t);
    }
    // Kept unclipped: a press at y = 5 in that example gives 133, reported as 127, and the drag
    // must first come back over the excess before the value falls.
    m_iAccum = v;
    ReportIntValue(ClipInt(v, lo, hi));
    m_iPrevY = y;
    m_bDragging = true;
    return true;
}

// The second press of a quick pair acts as an ordinary press, so it can jump and drag too.
bool CHfcCtrlVerticalFader::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlVerticalFader::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (!HasMouseCapture() || !m_bDragging)
        return true;
    // Moving up raises the value: 3 pixels up with a step of 4 adds 12. Shift selects the fine
    // step, and since only the distance from the last move is added, changing it during a drag
    // causes no jump.
    m_iAccum += (m_iPrevY - y) * ((modifiers & 1) ? m_sParam.iFineDragStep : m_sParam.iDragStep);
    // Reported on every move, also when the clamped value repeats.
    ReportIntValue(ClipInt(m_iAccum, GetMinIntValue(), GetMaxIntValue()));
    m_iPrevY = y;
    return true;
}

bool CHfcCtrlVerticalFader::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    // Without the capture the release does not belong to this fader and is left unhandled.
    if (!HasMouseCapture())
        return false;
    // The edit is not ended here but in OnHfcMouseLostCapture, which also serves a capture lost in
    // another way.
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlVerticalFader::OnHfcMouseLostCapture(CHfcMouse*)
{
    ReportEndEdit();
    m_bDragging = false;
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorArrow);
    return true;
}
