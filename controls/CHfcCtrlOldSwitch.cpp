// The bitmap switch: frames per state, the pressed look, and the press,
// release and lost-capture reports.
#include "controls/CHfcCtrlOldSwitch.h"

#include <algorithm>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"

namespace
{
constexpr uint32_t kPressed = 0x80000000u;
}

const tagHfcCtrlOldSwitchParam CHfcCtrlOldSwitch::sm_mDefaultParam = {0, 0, 1, 1, nullptr, nullptr, 0, 0, 1, 0};

CHfcCtrlOldSwitch::CHfcCtrlOldSwitch() : m_sParam(sm_mDefaultParam), m_uPressed(0), m_bEditing(false) {}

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
    const int states = std::max(m_sParam.iStates, 1);
    const int width = m_sParam.iWidth != 0 ? m_sParam.iWidth : m_sParam.pBmpStrip->GetWidth();
    const int height = m_sParam.iHeight != 0 ? m_sParam.iHeight : StripFrameHeight(m_sParam.pBmpStrip, 2 * states);
    CreateBase(m_sParam.iX, m_sParam.iY, width, height, id, data);
    SetMinIntValue(0, true);
    SetMaxIntValue(states - 1, true);
    m_uPressed = 0;
    m_bEditing = false;
    return true;
}

void CHfcCtrlOldSwitch::Initialize()
{
    m_sParam = sm_mDefaultParam;
    m_uPressed = 0;
}

void CHfcCtrlOldSwitch::Destroy()
{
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
    const uint32_t pressed = value < 0 ? kPressed : 0;
    if (pressed != m_uPressed)
    {
        m_uPressed = pressed;
        if (dirty)
            SetDirty(true);
    }
    value = std::clamp(value, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue()));
    if (value == m_iValue)
        return;
    m_iValue = value;
    if (dirty)
        SetDirty(true);
}

bool CHfcCtrlOldSwitch::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    ReleaseKeySingletonFocus();
    // A press that finds this switch still holding the capture ends that edit first.
    CaptureMouse();
    SetMouseCursorForMouseDown();
    m_uPressed = kPressed;
    SetDirty(true);
    m_bEditing = true;
    ReportBeginEdit();
    ReportIntValue(m_iValue | kPressBit);
    return true;
}

bool CHfcCtrlOldSwitch::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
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

bool CHfcCtrlOldSwitch::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    OfferRButtonDown(x, y, modifiers);
    return true;
}

bool CHfcCtrlOldSwitch::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    OfferMouseMove(x, y, modifiers);
    return true;
}

bool CHfcCtrlOldSwitch::OnHfcMouseLostCapture(CHfcMouse*)
{
    if (!m_bEditing)
        return true;
    m_bEditing = false;
    m_uPressed = 0;
    SetDirty(true);
    ReportIntValue(m_iValue);
    ReportEndEdit();
    return true;
}
