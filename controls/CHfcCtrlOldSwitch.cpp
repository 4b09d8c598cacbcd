// The bitmap switch: frames per state, the pressed look and its release.
#include "controls/CHfcCtrlOldSwitch.h"

#include <algorithm>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"

namespace {
// Shows a switch from two values kept apart: the state in m_iValue and the pressed mark in
// m_uPressed, which GetFrame joins into one strip frame. A press changes the mark and leaves the
// state alone, so state 1 goes from frame 2 to frame 3 at once. The state itself moves through
// SetIntValue, when the page sets it back.
constexpr uint32_t kPressed = 0x80000000u;
}

const tagHfcCtrlOldSwitchParam CHfcCtrlOldSwitch::sm_mDefaultParam = {0, 0, 1, 1, nullptr, nullptr, 0, 0, 1, 0};

CHfcCtrlOldSwitch::CHfcCtrlOldSwitch() : m_sParam(sm_mDefaultParam), m_uPressed(0) {}

CHfcCtrlOldSwitch::~CHfcCtrlOldSwitch()
{
    if (m_bCreated)
        CHfcCtrlOldSwitch::Destroy();
}

bool CHfcCtrlOldSwitch::Create(const tagHfcCtrlOldSwitchParam* param, int id, int data)
{
    if (param == nullptr || param->pBmpStrip == nullptr)
        return false;
    m_sParam = *param;
    CreateFromStrip(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, m_sParam.pBmpStrip, m_sParam.iStates,
                    2, id, data);
    m_uPressed = 0;
    return true;
}

void CHfcCtrlOldSwitch::Initialize()
{
    m_sParam = sm_mDefaultParam;
    m_uPressed = 0;
}

void CHfcCtrlOldSwitch::Destroy()
{
    // The base goes first, so it still finds the record of the living control; Initialize then
    // drops the strip pointers.
    CHfcControl::Destroy();
    Initialize();
}

void CHfcCtrlOldSwitch::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    ctx->ClearRect(&m_sRect);
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    DrawStripFrame(ctx, m_sParam.pBmpStrip, GetFrame());
}

void CHfcCtrlOldSwitch::SetIntValue(int value, bool dirty)
{
    // The sign is read before the clamp below, which with a minimum of 0 would turn a negative
    // value into 0 and lose the mark.
    const uint32_t pressed = value < 0 ? kPressed : 0;
    if (pressed != m_uPressed) {
        m_uPressed = pressed;
        if (dirty)
            SetDirty(true);
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    value = std::clamp(value, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue()));
    if (value == m_iValue)
        return;
    m_iValue = value;
    if (dirty)
        SetDirty(true);
}

void CHfcCtrlOldSwitch::OnPressBegin()
{
    SetMouseCursorForMouseDown();
    m_uPressed = kPressed;
    SetDirty(true);
}

void CHfcCtrlOldSwitch::OnPressEnd()
{
    m_uPressed = 0;
    SetDirty(true);
}

bool CHfcCtrlOldSwitch::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    const bool consumed = OfferLButtonUp(x, y, modifiers);
    if (!HasMouseCapture())
        return consumed;
    // Even a release the listener took ends the press: the button is up, and
    // a switch that kept the capture would take the next press anywhere.
    ReleaseMouseCapture();
    return true;
}
