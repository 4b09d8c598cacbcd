// The push button: frames per state, pressed look while inside, the report
// on a release inside.
#include "framework/hfc/CHfcCtrlButton.h"

#include <algorithm>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"

namespace {
// Held in m_uPressed as a whole, so the moves can compare old and new states directly.
constexpr uint32_t kPressed = 0x80000000u;
}

const tagHfcCtrlButtonParam CHfcCtrlButton::sm_mDefaultParam = {0, 0, 0, 0, nullptr, nullptr, 0, 0, 1, 0};

CHfcCtrlButton::CHfcCtrlButton() : m_sParam(sm_mDefaultParam), m_uPressed(0) {}

CHfcCtrlButton::~CHfcCtrlButton()
{
    if (m_bCreated)
        CHfcCtrlButton::Destroy();
}

bool CHfcCtrlButton::Create(const tagHfcCtrlButtonParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sParam = *param;
    // Keeps the divisor in the height calculation and the upper bound in SetIntValue valid: with
    // one state the only value is 0.
    m_sParam.iStates = std::max(m_sParam.iStates, 1);
    CHfcBmp* strip = m_sParam.pBmpStrip;
    if (m_sParam.iWidth == 0)
        m_sParam.iWidth = strip != nullptr ? strip->GetWidth() : 0;
    // Each state owns two frames: a strip 120 high with 3 states gives 120 / 6 = 20.
    if (m_sParam.iHeight == 0)
        m_sParam.iHeight = StripFrameHeight(strip, 2 * m_sParam.iStates);
    CreateBase(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, id, data);
    m_uPressed = 0;
    return true;
}

void CHfcCtrlButton::Destroy()
{
    m_sParam = sm_mDefaultParam;
    m_uPressed = 0;
    CHfcControl::Destroy();
}

void CHfcCtrlButton::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    ctx->ClearRect(&m_sRect);
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    if (m_bEnabled) {
        // GetFrame picks the image from value and press: value 2 shows frame 4 when up and frame 5
        // when pressed.
        DrawStripFrame(ctx, m_sParam.pBmpStrip, GetFrame());
        if (IsFocused())
            DrawFocus(ctx);
    } else {
        DrawStripFrame(ctx, m_sParam.pBmpStrip, GetFrame(), m_fDisabledAlpha);
    }
}

void CHfcCtrlButton::SetIntValue(int value, bool dirty)
{
    value = std::clamp(value, 0, m_sParam.iStates - 1);
    if (value == m_iValue)
        return;
    m_iValue = value;
    if (dirty)
        SetDirty(true);
}

bool CHfcCtrlButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    // The listener goes first; when it consumes the press, no capture is taken and the later
    // release does nothing in this button.
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    // Capturing again tells this button it lost the capture first, which
    // clears the pressed look: press after it.
    CaptureMouse();
    m_uPressed = kPressed;
    SetDirty(true);
    SetMouseCursorForMouseDown();
    return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    // The second press of a quick pair arrives as a double click, so treating it as a press lets
    // fast clicking report each time.
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlButton::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (HasMouseCapture()) {
        // The right and bottom edges are outside: at width 20, x = 19 still counts as pressed and
        // x = 20 does not. Dragging out and back in while captured presses the button again.
        const uint32_t pressed = (x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight()) ? kPressed : 0;
        // Redraws only when the pointer crosses the edge, not on every captured move.
        if (pressed != m_uPressed) {
            m_uPressed = pressed;
            SetDirty(true);
        }
    }
    return true;
}

bool CHfcCtrlButton::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    // Without the capture there was no press to finish here, so the release is left unhandled.
    if (!HasMouseCapture())
        return false;
    if (m_uPressed != 0) {
        // Cleared before the report and before the capture is released, so the
        // OnHfcMouseLostCapture that follows finds nothing left to do.
        m_uPressed = 0;
        ReportIntValue(m_iValue);
        SetDirty(true);
    }
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlButton::OnHfcMouseLostCapture(CHfcMouse*)
{
    // Still set only when the capture ends without a completed click, such as when the control is
    // hidden; the look is restored and no value is reported.
    if (m_uPressed != 0) {
        m_uPressed = 0;
        SetDirty(true);
    }
    return true;
}
