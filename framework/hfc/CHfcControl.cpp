#include "framework/hfc/CHfcControl.h"

#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindowLayer.h"

CHfcControl::CHfcControl()
    : m_sRect{0, 0, 0, 0}, m_sFocusRect{0, 0, 0, 0}, m_iId(0), m_iData(0), m_pListener(nullptr), m_pParent(nullptr),
      m_fValue(0), m_iValue(0), m_bCreated(false), m_bVisible(false), m_bEnabled(false), m_bDirty(true),
      m_bErasePending(false), m_bDragInside(false), m_iFocusIndex(-1), m_iFocusMargin(0)
{
}

CHfcControl::~CHfcControl()
{
    if (m_bCreated)
        CHfcControl::Destroy();
}

void CHfcControl::CreateBase(int x, int y, int width, int height, int id, int data)
{
    m_sRect = tagHfcRect{x, y, x + width, y + height};
    m_sFocusRect = tagHfcRect{x - m_iFocusMargin, y - m_iFocusMargin, x + width + m_iFocusMargin,
                              y + height + m_iFocusMargin};
    m_iId = id;
    m_iData = data;
    m_bCreated = true;
    m_bEnabled = true;
    m_bDirty = true;
}

void CHfcControl::Destroy()
{
    ReleaseFocus();
    if (CHfcKey::sm_pInstance != nullptr && CHfcKey::sm_pInstance->GetFocus() == static_cast<CHfcKeyListener*>(this))
        CHfcKey::sm_pInstance->ReleaseFocus();
    if (CHfcMouse::sm_pInstance != nullptr &&
        CHfcMouse::sm_pInstance->GetCapture() == static_cast<CHfcMouseListener*>(this))
        CHfcMouse::sm_pInstance->ReleaseCapture();
    if (m_pParent != nullptr)
        m_pParent->RemoveControl(this, true);
    m_sRect = tagHfcRect{0, 0, 0, 0};
    m_sFocusRect = m_sRect;
    m_bCreated = false;
}

bool CHfcControl::Move(int x, int y, bool dirty)
{
    if (!m_bCreated)
        return false;
    const int w = GetWidth(), h = GetHeight();
    m_sRect = tagHfcRect{x, y, x + w, y + h};
    m_sFocusRect = tagHfcRect{x - m_iFocusMargin, y - m_iFocusMargin, x + w + m_iFocusMargin, y + h + m_iFocusMargin};
    if (m_pParent == nullptr)
        return false;
    if (dirty)
        SetDirty(true);
    return true;
}

bool CHfcControl::Resize(int width, int height, bool dirty)
{
    if (!m_bCreated)
        return false;
    m_sRect.right = m_sRect.left + width;
    m_sRect.bottom = m_sRect.top + height;
    m_sFocusRect = tagHfcRect{m_sRect.left - m_iFocusMargin, m_sRect.top - m_iFocusMargin,
                              m_sRect.right + m_iFocusMargin, m_sRect.bottom + m_iFocusMargin};
    if (m_pParent == nullptr)
        return false;
    if (dirty)
        SetDirty(true);
    return true;
}

void CHfcControl::Draw(CHfcDrawContext* ctx)
{
    if (m_bVisible && ctx != nullptr)
        ctx->ClearRect(&m_sRect);
}

void CHfcControl::DrawFocus(CHfcDrawContext*) {}

void CHfcControl::Update(bool force, bool now)
{
    tagHfcRect area = (m_iFocusMargin != 0) ? m_sFocusRect : m_sRect;
    if (m_bVisible)
    {
        if (!force && !m_bDirty)
            return;
        if (m_pParent == nullptr)
            return;
        m_bDirty = false;
        Draw(m_pParent->GetBackBuffer());
    }
    else
    {
        if (!m_bErasePending || m_pParent == nullptr)
            return;
        m_bErasePending = false;
        Erase(m_pParent->GetBackBuffer());
    }
    m_pParent->CopyToWindow(&area, now);
}

void CHfcControl::Show(bool dirty)
{
    if (!m_bCreated)
        return;
    m_bVisible = true;
    if (dirty)
        SetDirty(true);
}

void CHfcControl::Hide(bool dirty)
{
    if (!m_bCreated)
        return;
    if (m_bVisible)
    {
        m_bVisible = false;
        m_bErasePending = true;
    }
    if (dirty)
        SetDirty(true);
}

void CHfcControl::Enable(bool dirty)
{
    if (!m_bCreated || m_bEnabled)
        return;
    m_bEnabled = true;
    OnEnabled();
    if (dirty)
        SetDirty(true);
}

void CHfcControl::Disable(bool dirty)
{
    if (!m_bCreated || !m_bEnabled)
        return;
    m_bEnabled = false;
    OnDisabled();
    if (dirty)
        SetDirty(true);
}

void CHfcControl::SetFocus(int index)
{
    if (!m_bCreated || m_pParent == nullptr)
        return;
    if (index == -1)
    {
        ReleaseFocus();
        return;
    }
    m_pParent->SetFocus(static_cast<CHfcKeyFocusListener*>(this));
    m_iFocusIndex = index;
    SetDirty(true);
}

void CHfcControl::ReleaseFocus()
{
    if (!m_bCreated || m_pParent == nullptr)
        return;
    m_pParent->ReleaseFocus(static_cast<CHfcKeyFocusListener*>(this));
    m_iFocusIndex = -1;
    SetDirty(true);
}

bool CHfcControl::IsFocused()
{
    return m_pParent != nullptr && m_pParent->IsFocused(static_cast<CHfcKeyFocusListener*>(this));
}

bool CHfcControl::GlobalToLocal(tagHfcPoint* p)
{
    if (p == nullptr)
        return false;
    if (m_pParent != nullptr)
        m_pParent->GlobalToLocal(p);
    p->x -= m_sRect.left;
    p->y -= m_sRect.top;
    return true;
}

bool CHfcControl::LocalToGlobal(tagHfcPoint* p)
{
    if (p == nullptr)
        return false;
    p->x += m_sRect.left;
    p->y += m_sRect.top;
    if (m_pParent != nullptr)
        m_pParent->LocalToGlobal(p);
    return true;
}

bool CHfcControl::OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!m_bEnabled)
        return false;
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcMouseLButtonDown(mouse, p.x, p.y, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!m_bEnabled)
        return false;
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcMouseLButtonDoubleClick(mouse, p.x, p.y, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!m_bEnabled)
        return false;
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcMouseLButtonUp(mouse, p.x, p.y, modifiers);
}

bool CHfcControl::OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcMouseMove(mouse, p.x, p.y, modifiers);
}

void CHfcControl::OnHfcKeySetFocus(CHfcKeyFocus*)
{
    SetDirty(true);
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlKeySetFocus(this);
    OnKeySetFocus();
}

void CHfcControl::OnHfcKeyLostFocus(CHfcKeyFocus*)
{
    m_iFocusIndex = -1;
    SetDirty(true);
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlKeyLostFocus(this);
    OnKeyLostFocus();
}

bool CHfcControl::OnHfcKeyDown(CHfcKeyFocus*, int charCode, int keyCode, int modifiers)
{
    if (m_pListener != nullptr && m_pListener->OnHfcCtrlKeyDown(this, keyCode, charCode, modifiers))
        return true;
    return OnKeyDown(keyCode, charCode, modifiers);
}

bool CHfcControl::OnHfcKeyRepeat(CHfcKeyFocus*, int charCode, int keyCode, int modifiers)
{
    if (m_pListener != nullptr && m_pListener->OnHfcCtrlKeyRepeat(this, keyCode, charCode, modifiers))
        return true;
    return OnKeyRepeat(keyCode, charCode, modifiers);
}

bool CHfcControl::OnHfcKeyUp(CHfcKeyFocus*, int charCode, int keyCode, int modifiers)
{
    if (m_pListener != nullptr && m_pListener->OnHfcCtrlKeyUp(this, keyCode, charCode, modifiers))
        return true;
    return OnKeyUp(keyCode, charCode, modifiers);
}

bool CHfcControl::OnHfcKeyChar(CHfcKeyFocus*, int charCode)
{
    if (m_pListener != nullptr && m_pListener->OnHfcCtrlKeyChar(this, charCode))
        return true;
    return OnKeyChar(charCode);
}

bool CHfcControl::OnHfcKeyIsPointInside(CHfcKeyFocus*, int x, int y)
{
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return p.x >= 0 && p.x < GetWidth() && p.y >= 0 && p.y < GetHeight();
}
