// The control base: geometry, the redraw protocol, focus mark, key focus,
// captured mouse input, long press and drag acceleration.
#include "framework/hfc/CHfcControl.h"

#include <algorithm>
#include <cstdint>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/hfc/CHfcWindowLayer.h"
#include "framework/hfc/HfcUtility.h"

// Shared by all controls; SetGlobalKnobMode clamps what it stores to 0 to 2.
int CHfcControl::sm_iGlobalKnobMode = 2;

void CHfcControl::SetGlobalKnobMode(int mode)
{
    sm_iGlobalKnobMode = std::clamp(mode, 0, 2);
}

// A control starts uncreated, hidden and disabled. CreateBase enables it but does not make it
// visible, so Show must follow before Update draws anything.
CHfcControl::CHfcControl()
    : m_sRect{0, 0, 0, 0}, m_sFocusRect{0, 0, 0, 0}, m_iId(0), m_iData(0), m_pListener(nullptr), m_pParent(nullptr),
      m_fValue(0), m_fMinValue(0), m_fMaxValue(1.0f), m_iValue(0), m_iMinValue(0), m_iMaxValue(1), m_bCreated(false),
      m_bVisible(false), m_bEnabled(false), m_bFocusable(false), m_bDirty(true), m_bErasePending(false),
      m_iPressTime(0), m_uBackColor(0), m_iCursorId(-1), m_bDragInside(false), m_uFocusColor(0xFFBDFF00u),
      m_iFocusIndex(-1), m_fDisabledAlpha(0.5f), m_uLastDragTime(0), m_iFocusMargin(0), m_bFocusOpenBottom(false)
{
}

// The derived part is already gone here, so only the base cleanup can run; a derived class has to
// release its own resources in its own destructor.
CHfcControl::~CHfcControl()
{
    if (m_bCreated)
        CHfcControl::Destroy();
}

// Has to run after every change of m_sRect or the margin, because Update copies this area to the
// window. A margin of 2 around {10, 10, 50, 30} gives {8, 8, 52, 32}.
void CHfcControl::UpdateFocusRect()
{
    m_sFocusRect = tagHfcRect{m_sRect.left - m_iFocusMargin, m_sRect.top - m_iFocusMargin,
                              m_sRect.right + m_iFocusMargin, m_sRect.bottom + m_iFocusMargin};
}

// Right and bottom are exclusive: x = 10 with width = 40 gives right = 50. The enabled flag is set
// directly, so OnEnabled is not called for a new control.
void CHfcControl::CreateBase(int x, int y, int width, int height, int id, int data)
{
    m_sRect = tagHfcRect{x, y, x + width, y + height};
    UpdateFocusRect();
    m_iId = id;
    m_iData = data;
    m_bCreated = true;
    m_bEnabled = true;
    m_bDirty = true;
}

void CHfcControl::Destroy()
{
    // Comes first because ReleaseFocus does nothing once m_bCreated is false or the parent is
    // gone.
    ReleaseFocus();
    // The key focus is dropped only when this control holds it, so destroying one control cannot
    // take the keys from another. The cast gives the listener base's address, which is what
    // GetFocus returns.
    if (CHfcKey::sm_pInstance != nullptr && CHfcKey::sm_pInstance->GetFocus() == static_cast<CHfcKeyListener*>(this))
        CHfcKey::sm_pInstance->ReleaseFocus();
    ReleaseMouseCapture();
    if (m_pParent != nullptr)
        m_pParent->RemoveControl(this, true);
    m_sRect = tagHfcRect{0, 0, 0, 0};
    m_sFocusRect = m_sRect;
    m_bCreated = false;
}

// Keeps the size and changes only the position. Without a parent the rectangle is still updated
// although the result is false, so false does not mean that nothing changed.
bool CHfcControl::Move(int x, int y, bool dirty)
{
    if (!m_bCreated)
        return false;
    const int w = GetWidth(), h = GetHeight();
    m_sRect = tagHfcRect{x, y, x + w, y + h};
    UpdateFocusRect();
    if (m_pParent == nullptr)
        return false;
    if (dirty)
        SetDirty(true);
    return true;
}

// The top left corner stays fixed. As in Move, the new size is kept even when a missing parent
// makes the result false.
bool CHfcControl::Resize(int width, int height, bool dirty)
{
    if (!m_bCreated)
        return false;
    m_sRect.right = m_sRect.left + width;
    m_sRect.bottom = m_sRect.top + height;
    UpdateFocusRect();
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

// Draws one of two marks, chosen by the margin: corner marks inside the control for 0, or a glow
// of nested frames around it. A focus colour of 0 turns the mark off, and the context's pen colour
// is put back at the end.
void CHfcControl::DrawFocus(CHfcDrawContext* ctx)
{
    if (ctx == nullptr || !m_bCreated || !m_bVisible || m_uFocusColor == 0)
        return;
    const unsigned int pen = ctx->GetPenColor();
    // The last column and row that belong to the control, since right and bottom are exclusive.
    const int l = m_sRect.left, t = m_sRect.top, r = m_sRect.right - 1, b = m_sRect.bottom - 1;
    if (m_iFocusMargin == 0) {
        // An L of 3 pixels at each corner.
        ctx->SetPenColor(m_uFocusColor);
        // Each row is a corner followed by the x and y directions that lead inward, so {r, t, -1,
        // 1} draws leftward and downward from the top right.
        const int corners[4][4] = {{l, t, 1, 1}, {r, t, -1, 1}, {l, b, 1, -1}, {r, b, -1, -1}};
        for (const auto& c : corners) {
            ctx->MoveTo(c[0], c[1]);
            ctx->LineTo(c[0] + 3 * c[2], c[1]);
            ctx->MoveTo(c[0], c[1]);
            ctx->LineTo(c[0], c[1] + 3 * c[3]);
        }
    } else {
        const unsigned int alpha = m_uFocusColor >> 24;
        const int w = m_sRect.right - m_sRect.left, h = m_sRect.bottom - m_sRect.top;
        for (int i = 0; i < m_iFocusMargin; ++i) {
            // Opacity grows outward: with alpha 255 and a margin of 4 the rings get 63, 127, 191
            // and 255. The outermost ring lies on the edge of m_sFocusRect.
            const unsigned int a = static_cast<unsigned int>((i + 1) * static_cast<int>(alpha) / m_iFocusMargin);
            ctx->SetPenColor((m_uFocusColor & 0x00FFFFFFu) | (a << 24));
            // A closed ring grows by one pixel at the top and at the bottom. An open one grows
            // only at the top, so its lower edge stays on the control's last row: with h = 20 and
            // i = 2 it starts 3 rows above the control and is 23 high.
            const int ringH = m_bFocusOpenBottom ? h + 1 + i : h + 2 + 2 * i;
            ctx->FrameRect(l - 1 - i, t - 1 - i, w + 2 + 2 * i, ringH);
        }
    }
    ctx->SetPenColor(pen);
}

// Paints into the parent's back buffer, then has the parent copy the area to the window. A visible
// control is drawn when dirty or forced; a hidden one is erased once after Hide, and force has no
// effect on it.
void CHfcControl::Update(bool force, bool now)
{
    // With a margin the glow lies outside m_sRect, so the larger rectangle must be copied or the
    // rings would not reach the window.
    tagHfcRect area = (m_iFocusMargin != 0) ? m_sFocusRect : m_sRect;
    if (m_bVisible) {
        if (!force && !m_bDirty)
            return;
        // Leaves before the dirty flag is cleared, so the repaint is still due once there is a
        // parent.
        if (m_pParent == nullptr)
            return;
        // Cleared before drawing, so a flag set again inside Draw survives for the next Update.
        m_bDirty = false;
        Draw(m_pParent->GetBackBuffer());
    } else {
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
    // Only the step from visible to hidden asks for an erase; hiding a control that is already
    // hidden leaves the back buffer alone.
    if (m_bVisible) {
        m_bVisible = false;
        m_bErasePending = true;
    }
    // A hidden control can take no release: it must not keep the capture.
    ReleaseMouseCapture();
    if (dirty)
        SetDirty(true);
}

void CHfcControl::Enable(bool dirty)
{
    // Leaving early when already enabled means OnEnabled runs only on a real change.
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
    // A disabled control ignores the release: it must not keep the capture.
    ReleaseMouseCapture();
    // By now the flag is false and the capture is released, so the hook sees the control in its
    // final state.
    OnDisabled();
    if (dirty)
        SetDirty(true);
}

// A negative margin counts as 0, which selects the corner marks in DrawFocus. No repaint is
// requested here.
void CHfcControl::SetFocusMergin(int margin)
{
    m_iFocusMargin = std::max(margin, 0);
    UpdateFocusRect();
}

// Takes the window's text-entry focus for one part of the control, named by index; -1 gives the
// focus up instead.
void CHfcControl::SetFocus(int index)
{
    if (!m_bCreated || m_pParent == nullptr)
        return;
    if (index == -1) {
        ReleaseFocus();
        return;
    }
    m_pParent->SetFocus(static_cast<CHfcKeyFocusListener*>(this));
    // Stored after the parent's call, because a lost-focus notice arriving during that call would
    // set the index back to -1.
    m_iFocusIndex = index;
    SetDirty(true);
}

void CHfcControl::ReleaseFocus()
{
    ReleaseFocus(static_cast<CHfcKeyFocusListener*>(this));
}

// The listener may be an object other than this control. The index is reset and a repaint
// requested whether or not that listener held the focus.
void CHfcControl::ReleaseFocus(CHfcKeyFocusListener* listener)
{
    if (!m_bCreated || m_pParent == nullptr)
        return;
    m_pParent->ReleaseFocus(listener);
    m_iFocusIndex = -1;
    SetDirty(true);
}

bool CHfcControl::IsFocused()
{
    return m_pParent != nullptr && m_pParent->IsFocused(static_cast<CHfcKeyFocusListener*>(this));
}

// Converts in place, outermost first: the parent maps the point into its own space, then this
// control's origin is subtracted. At origin (100, 50), a parent-space point (110, 55) becomes (10,
// 5).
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

// Undoes GlobalToLocal with the same steps in reverse order: own origin first, then the parent.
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

void CHfcControl::SetBackColor(unsigned int colour, bool dirty)
{
    m_uBackColor = colour;
    if (dirty)
        SetDirty(true);
}

// Adds up the time the button is held. The long press is reported once, by the call that brings
// the total to kLongPressMs; later calls return at the top until m_iPressTime is set back. The
// listener gets zeros for position and modifiers, not the real pointer data.
void CHfcControl::UpdateMouseDownCounter(int ms)
{
    if (m_iPressTime >= kLongPressMs)
        return;
    m_iPressTime += ms;
    if (m_iPressTime >= kLongPressMs && m_pListener != nullptr)
        m_pListener->OnHfcCtrlMouseLButtonLongDown(this, 0, 0, 0);
}

void CHfcControl::SetMouseCursorForMouseDown()
{
    // A negative id means the control has no cursor of its own, and the current one stays.
    if (m_iCursorId >= 0 && CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(m_iCursorId);
}

float CHfcControl::GetMouseDeltaRatio()
{
    return GetMouseDeltaRatioAt(HfcGetSystemTimeMs());
}

// Turns the time since the previous call into a drag speed factor: quick moves count fully, slow
// ones are scaled down for fine control. Each call restarts the interval, so ask once per mouse
// move.
float CHfcControl::GetMouseDeltaRatioAt(unsigned int nowMs)
{
    // The clock wraps: "later" is a positive difference of the two readings.
    const unsigned int e = nowMs - m_uLastDragTime;
    const bool later = static_cast<int32_t>(e) > 0;
    m_uLastDragTime = nowMs;
    // Equal or backward readings count as a quick move, as do gaps up to 100 ms.
    if (!later || e < 101)
        return 1.0f;
    // A gap of 200 ms gives 0.25. At 1600 ms the quotient is exactly 0.03125, so it joins the
    // constant below without a jump.
    if (e <= 1600)
        return 50.0f / static_cast<float>(e);
    return 0.03125f;
}

float CHfcControl::GetMouseDelta(int delta, int modifiers)
{
    // Modifier bit 1 selects a fixed tenth, so 20 pixels count as 2 whatever the speed. This path
    // leaves the drag clock untouched.
    if (modifiers & 1)
        return static_cast<float>(delta) * 0.1f;
    return static_cast<float>(delta) * GetMouseDeltaRatio();
}

bool CHfcControl::HasMouseCapture() const
{
    return CHfcMouse::sm_pInstance != nullptr &&
           CHfcMouse::sm_pInstance->GetCapture() == static_cast<const CHfcMouseListener*>(this);
}

// The parent window goes along with the listener; it is null while the control has no parent
// layer.
void CHfcControl::CaptureMouse()
{
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCapture(this, GetParentWindow());
}

void CHfcControl::ReleaseMouseCapture()
{
    // The ownership test matters: without it, hiding or disabling this control would end a drag
    // that belongs to another one.
    if (HasMouseCapture())
        CHfcMouse::sm_pInstance->ReleaseCapture();
}

// Unlike the check in Destroy, this drops the key focus whoever holds it.
void CHfcControl::ReleaseKeySingletonFocus()
{
    if (CHfcKey::sm_pInstance != nullptr)
        CHfcKey::sm_pInstance->ReleaseFocus();
}

CHfcWindow* CHfcControl::GetParentWindow() const
{
    return m_pParent != nullptr ? m_pParent->GetParentWindow() : nullptr;
}

int CHfcControl::StripFrameHeight(const CHfcBmp* strip, int frames)
{
    if (strip == nullptr)
        return 0;
    // A count of 0 or less is treated as one frame, which avoids a division by zero. Leftover rows
    // are ignored: 101 rows in 4 frames give 25.
    return strip->GetHeight() / std::max(frames, 1);
}

// ---- reports to the listener

void CHfcControl::ReportIntValue(int value)
{
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlIntValueChanged(this, value);
}

void CHfcControl::ReportPtrValue(void* value)
{
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlPtrValueChanged(this, value);
}

void CHfcControl::ReportBeginEdit()
{
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlBeginEdit(this);
}

void CHfcControl::ReportEndEdit()
{
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlEndEdit(this);
}

void CHfcControl::ReportLostCapture()
{
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlMouseLostCapture(this);
}

// The answer is the listener's own; with no listener it is false.
bool CHfcControl::ReportEvent(int event, int value, void* ptr)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlEvent(this, event, value, ptr);
}

// The Offer methods let the listener see an input event first. True means there is a listener and
// it accepted the event, so a missing listener reads the same as a refusal.
bool CHfcControl::OfferLButtonDown(int x, int y, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}

bool CHfcControl::OfferLButtonDoubleClick(int x, int y, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers);
}

bool CHfcControl::OfferLButtonUp(int x, int y, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers);
}

bool CHfcControl::OfferRButtonDown(int x, int y, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
}

bool CHfcControl::OfferRButtonUp(int x, int y, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlMouseRButtonUp(this, x, y, modifiers);
}

bool CHfcControl::OfferMouseMove(int x, int y, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
}

bool CHfcControl::OfferWheel(int x, int y, int axis, int delta, int modifiers)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlMouseWheelMoved(this, x, y, axis, delta, modifiers);
}

bool CHfcControl::OfferDragEnter(CHfcDragFlavor* flavor, int x, int y, int modifiers, int* effect)
{
    return m_pListener != nullptr &&
           m_pListener->OnHfcCtrlDragTrackingEnterControl(this, flavor, x, y, modifiers, effect);
}

bool CHfcControl::OfferDragIn(CHfcDragFlavor* flavor, int x, int y, int modifiers, int* effect)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlDragTrackingInControl(this, flavor, x, y, modifiers, effect);
}

bool CHfcControl::OfferDragLeave()
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlDragTrackingLeaveControl(this);
}

bool CHfcControl::OfferDragReceive(CHfcDragFlavor* flavor, int x, int y, int modifiers, int* effect)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlDragReceive(this, flavor, x, y, modifiers, effect);
}

bool CHfcControl::AskDefaultIntValue(int* value)
{
    return m_pListener != nullptr && m_pListener->OnHfcCtrlDefaultIntValueRequired(this, value);
}

bool CHfcControl::TakeDefaultOnCommand(int modifiers)
{
    int value = 0;
    // The listener is asked only when modifier bit 2 is set. If it has no default to give, the
    // value stays unchanged and false lets the caller treat the click normally.
    if ((modifiers & 2) == 0 || !AskDefaultIntValue(&value))
        return false;
    SetIntValue(value, true);
    return true;
}

// ---- drawing helpers

void CHfcControl::DrawBackImage(CHfcDrawContext* ctx, CHfcBmp* back, int srcX, int srcY)
{
    if (ctx != nullptr && back != nullptr)
        ctx->CopyBmp(m_sRect.left, m_sRect.top, GetWidth(), GetHeight(), back, srcX, srcY);
}

void CHfcControl::DrawBackOrClear(CHfcDrawContext* ctx, CHfcBmp* back, int srcX, int srcY)
{
    if (ctx == nullptr)
        return;
    // Without a picture the area is cleared, so pixels from the previous drawing do not remain
    // under the new one.
    if (back != nullptr)
        DrawBackImage(ctx, back, srcX, srcY);
    else
        ctx->ClearRect(&m_sRect);
}

// Frames are stacked top to bottom, each as tall as the control, so frame n starts at source row n
// * h. The height check also guards the division below.
void CHfcControl::DrawStripFrame(CHfcDrawContext* ctx, CHfcBmp* strip, int frame, float alpha)
{
    const int h = GetHeight();
    if (ctx == nullptr || strip == nullptr || h <= 0)
        return;
    // A frame past the strip's end draws nothing; keep the product in range.
    frame = std::clamp(frame, 0, strip->GetHeight() / h);
    if (alpha >= 1.0f)
        ctx->CopyBmp(m_sRect.left, m_sRect.top, GetWidth(), h, strip, 0, frame * h);
    else
        ctx->CopyBmpAlpha(m_sRect.left, m_sRect.top, GetWidth(), h, strip, alpha, 0, frame * h);
}

// ---- captured mouse input

bool CHfcControl::OnHfcMouseLButtonDownGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    // A disabled control gives the capture back, so a capture left over from before cannot keep
    // the mouse tied to it.
    if (!m_bEnabled) {
        ReleaseMouseCapture();
        return false;
    }
    tagHfcPoint p{x, y};
    // The ordinary handler expects control coordinates. During a capture the pointer may be
    // outside, so they can be negative or beyond the size.
    GlobalToLocal(&p);
    return OnHfcMouseLButtonDown(mouse, p.x, p.y, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonDoubleClickGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!m_bEnabled) {
        ReleaseMouseCapture();
        return false;
    }
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcMouseLButtonDoubleClick(mouse, p.x, p.y, modifiers);
}

bool CHfcControl::OnHfcMouseLButtonUpGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (!m_bEnabled) {
        ReleaseMouseCapture();
        return false;
    }
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcMouseLButtonUp(mouse, p.x, p.y, modifiers);
}

// Moves are passed on whether or not the control is enabled, unlike the button events above.
bool CHfcControl::OnHfcMouseMoveGlobal(CHfcMouse* mouse, int x, int y, int modifiers)
{
    tagHfcPoint p{x, y};
    GlobalToLocal(&p);
    return OnHfcMouseMove(mouse, p.x, p.y, modifiers);
}

// ---- the window's text-entry focus

void CHfcControl::OnHfcKeySetFocus(CHfcKeyFocus*)
{
    // The repaint is requested first, then the listener is told, and the derived class's hook runs
    // last.
    SetDirty(true);
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlKeySetFocus(this);
    OnKeySetFocus();
}

void CHfcControl::OnHfcKeyLostFocus(CHfcKeyFocus*)
{
    // Reset before anyone is told, so the listener and the hook already find no focused part.
    m_iFocusIndex = -1;
    SetDirty(true);
    if (m_pListener != nullptr)
        m_pListener->OnHfcCtrlKeyLostFocus(this);
    OnKeyLostFocus();
}

bool CHfcControl::OnHfcKeyDown(CHfcKeyFocus*, int charCode, int keyCode, int modifiers)
{
    // The listener goes first, and true from it keeps the key from the control. The arguments
    // arrive as charCode, keyCode but are handed on as keyCode, charCode; both are ints, so the
    // compiler will not catch a mix-up.
    if (m_pListener != nullptr && m_pListener->OnHfcCtrlKeyDown(this, keyCode, charCode, modifiers))
        return true;
    return OnKeyDown(keyCode, charCode, modifiers);
}

bool CHfcControl::OnHfcKeyRepeat(CHfcKeyFocus*, int charCode, int keyCode, int modifiers)
{
    // Repeats follow the same path and argument swap as OnHfcKeyDown, but reach their own
    // callbacks.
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
    // The far edges are excluded: a control 40 wide accepts x from 0 to 39. The focus margin does
    // not count as inside.
    return p.x >= 0 && p.x < GetWidth() && p.y >= 0 && p.y < GetHeight();
}
