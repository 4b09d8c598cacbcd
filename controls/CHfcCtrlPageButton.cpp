// The page tabs: tab records, hit tests, drawing, the click report and the
// drag-hover report.
#include "controls/CHfcCtrlPageButton.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"

// Keeps a row of tabs as records with fixed rectangles, draws them, and turns clicks and resting
// drags into reports of a tab index. Create must come before AddButton, because a tab's rectangle
// is worked out once from the record. The drag calls store just a point and an inside flag; OnIdle
// reads both, finds the tab and measures the rest. Neither a click nor a hover selects anything
// here: the selection changes when SetIntValue is called.
const tagHfcCtrlPageButtonParam CHfcCtrlPageButton::sm_mDefaultParam = {
    0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

CHfcCtrlPageButton::CHfcCtrlPageButton()
    : m_sParam(sm_mDefaultParam), m_iHoverButton(-1), m_bHoverArmed(false), m_bHoverDragInside(false),
      m_llHoverStart(0), m_llElapsed(0), m_sDragPoint{0, 0}
{
}

CHfcCtrlPageButton::~CHfcCtrlPageButton()
{
    if (m_bCreated)
        CHfcCtrlPageButton::Destroy();
}

bool CHfcCtrlPageButton::Create(const tagHfcCtrlPageButtonParam* param, int id, int data)
{
    if (param == nullptr || param->iWidth <= 0 || param->iHeight <= 0)
        return false;
    m_sParam = *param;
    CreateBase(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, id, data);
    SetMinIntValue(0, true);
    // Sizes left at 0 come from the font image: one of 8 by 1024 pixels gives characters 8 wide
    // and 1024 / 128 = 8 high.
    if (m_sParam.pBmpFont != nullptr) {
        if (m_sParam.iCharWidth == 0)
            m_sParam.iCharWidth = m_sParam.pBmpFont->GetWidth();
        if (m_sParam.iCharHeight == 0)
            m_sParam.iCharHeight = m_sParam.pBmpFont->GetHeight() / 128;
    }
    m_bHoverDragInside = false;
    m_llElapsed = 0;
    ResetHover();
    return true;
}

void CHfcCtrlPageButton::Destroy()
{
    m_asButtons.clear();
    m_sParam = sm_mDefaultParam;
    m_bHoverDragInside = false;
    ResetHover();
    CHfcControl::Destroy();
}

void CHfcCtrlPageButton::ResetHover()
{
    m_iHoverButton = -1;
    m_llHoverStart = 0;
    m_bHoverArmed = false;
}

int CHfcCtrlPageButton::AddButton(const char* name, bool enabled, bool visible)
{
    // The record starts zeroed and at most 31 bytes are copied, so the name ends in a zero even
    // when it is cut.
    tagHfcPageButton button{};
    if (name != nullptr)
        std::strncpy(button.szName, name, sizeof(button.szName) - 1);
    button.bEnabled = enabled;
    button.bVisible = visible;
    button.iIndex = GetNumButtons();
    // With iX 10, tabs 60 wide and a gap of 4, tab 2 starts at 10 + 2 * 64 = 138 and ends at 198.
    // Hidden tabs keep their place in the row.
    const int left = m_sParam.iX + button.iIndex * (m_sParam.iButtonWidth + m_sParam.iGap);
    button.sRect = tagHfcRect{left, m_sParam.iY, left + m_sParam.iButtonWidth, m_sParam.iY + m_sParam.iButtonHeight};
    try {
        m_asButtons.push_back(button);
    } catch (const std::bad_alloc&) {
        // The tabs already there stay usable; the caller hears of the failure.
        return -1;
    }
    SetDirty(true);
    return button.iIndex;
}

void CHfcCtrlPageButton::ClearButtons()
{
    m_asButtons.clear();
    SetDirty(true);
}

const tagHfcPageButton* CHfcCtrlPageButton::GetButton(int index) const
{
    // The pointer leads into the vector, so do not keep it across AddButton or ClearButtons.
    return (index >= 0 && index < GetNumButtons()) ? &m_asButtons[static_cast<size_t>(index)] : nullptr;
}

void CHfcCtrlPageButton::SetButtonVisible(int index, bool visible)
{
    if (index < 0 || index >= GetNumButtons() || m_asButtons[static_cast<size_t>(index)].bVisible == visible)
        return;
    m_asButtons[static_cast<size_t>(index)].bVisible = visible;
    SetDirty(true);
}

void CHfcCtrlPageButton::SetButtonEnabled(int index, bool enabled)
{
    if (index < 0 || index >= GetNumButtons() || m_asButtons[static_cast<size_t>(index)].bEnabled == enabled)
        return;
    m_asButtons[static_cast<size_t>(index)].bEnabled = enabled;
    SetDirty(true);
}

bool CHfcCtrlPageButton::GetButtonVisible(int index) const
{
    const tagHfcPageButton* button = GetButton(index);
    return button != nullptr && button->bVisible;
}

bool CHfcCtrlPageButton::GetButtonEnabled(int index) const
{
    const tagHfcPageButton* button = GetButton(index);
    return button != nullptr && button->bEnabled;
}

void CHfcCtrlPageButton::SetIntValue(int value, bool)
{
    // The outer max comes last so that an empty row, where count - 1 is -1, gives 0. With five
    // tabs a value of 7 selects tab 4.
    m_iValue = std::max(0, std::min(value, GetNumButtons() - 1));
    SetDirty(true);
}

int CHfcCtrlPageButton::PointToIndex(int x, int y) const
{
    for (const tagHfcPageButton& b : m_asButtons) {
        // The comparisons are strict, so the edge pixels do not hit: a tab from 10 to 70 answers
        // for x from 11 to 69.
        if (b.bVisible && b.bEnabled && b.sRect.left < x && x < b.sRect.right && b.sRect.top < y && y < b.sRect.bottom)
            return b.iIndex;
    }
    return -1;
}

int CHfcCtrlPageButton::ControlPointToIndex(int x, int y) const
{
    // Mouse and drag points are relative to the control, while the tab rectangles are in layer
    // coordinates.
    return PointToIndex(x + m_sRect.left, y + m_sRect.top);
}

void CHfcCtrlPageButton::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || !m_bCreated || ctx == nullptr)
        return;
    // Cleared without a back image, so that a tab no longer selected loses its fill.
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    const int charW = m_sParam.iCharWidth, charH = m_sParam.iCharHeight;
    const int tabW = m_sParam.iButtonWidth, tabH = m_sParam.iButtonHeight;
    for (const tagHfcPageButton& b : m_asButtons) {
        if (!b.bVisible)
            continue;
        tagHfcRect r = b.sRect;
        CHfcBmp* font = m_sParam.pBmpFont;
        if (b.iIndex == m_iValue) {
            ctx->SetBrushColor(m_sParam.uSelectedColor);
            ctx->FillRect(&r);
            if (m_sParam.pBmpFontSelected != nullptr)
                font = m_sParam.pBmpFontSelected;
        }
        // Tested after the selected font, so a tab that is both selected and disabled gets the
        // disabled one.
        if (!b.bEnabled && m_sParam.pBmpFontDisabled != nullptr)
            font = m_sParam.pBmpFontDisabled;
        ctx->SetPenColor(m_sParam.uFrameColor);
        ctx->FrameRect(&r);
        // Also keeps the division by charW below from dividing by zero.
        if (font == nullptr || charW <= 0)
            continue;
        // The name is cut to the characters that fit: a tab 60 wide with characters of 8 shows at
        // most 7, and centring puts those 56 pixels at x = 2.
        const int chars = std::min(static_cast<int>(std::strlen(b.szName)), tabW / charW);
        const int x = m_sParam.iTextX == -1 ? (tabW - chars * charW) / 2 : m_sParam.iTextX;
        const int y = m_sParam.iTextY == -1 ? tabH / 2 - charH / 2 : m_sParam.iTextY;
        ctx->DrawBmpText(r.left + x, r.top + y, b.szName, chars, font, charW, charH);
    }
}

void CHfcCtrlPageButton::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
}

bool CHfcCtrlPageButton::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    const int tab = ControlPointToIndex(x, y);
    if (tab < 0)
        return false;
    // A click on the tab already selected is reported too.
    ReportIntValue(tab);
    return true;
}

bool CHfcCtrlPageButton::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    // Two quick clicks on neighbouring tabs are two clicks.
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlPageButton::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    m_bHoverDragInside = true;
    m_sDragPoint = tagHfcPoint{x, y};
    // The effect is filled in before the listener is asked, so the listener receives the pointer
    // with this answer already in it.
    if (effect != nullptr)
        *effect = GetHoverSwitching() ? 1 : 0;
    return OfferDragEnter(f, x, y, mod, effect);
}

bool CHfcCtrlPageButton::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    // Set again on each move, so that the hover works even if no enter call came first.
    m_bHoverDragInside = true;
    m_sDragPoint = tagHfcPoint{x, y};
    if (effect != nullptr)
        *effect = GetHoverSwitching() ? 1 : 0;
    return OfferDragIn(f, x, y, mod, effect);
}

bool CHfcCtrlPageButton::OnHfcDragTrackingLeaveWindow(CHfcDrag*)
{
    m_bHoverDragInside = false;
    return OfferDragLeave();
}

bool CHfcCtrlPageButton::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int mod, int* effect)
{
    // A drop ends the hover as well, so OnIdle stops counting without waiting for a leave call.
    m_bHoverDragInside = false;
    return OfferDragReceive(f, x, y, mod, effect);
}

void CHfcCtrlPageButton::OnIdle(int ms)
{
    m_llElapsed += ms;
    if (!m_bHoverDragInside || !GetHoverSwitching()) {
        ResetHover();
        return;
    }
    const int tab = ControlPointToIndex(m_sDragPoint.x, m_sDragPoint.y);
    if (tab >= 0 && tab == m_iHoverButton) {
        // With calls of 50 ms, a tab first seen at 50 is reported at 900: at 850 the difference is
        // exactly 800, which is not enough. Disarming makes it one report per rest; moving to
        // another tab or off the tabs arms it anew.
        if (m_bHoverArmed && m_llElapsed - m_llHoverStart > kHoverMs) {
            m_bHoverArmed = false;
            ReportIntValue(tab);
        }
        return;
    }
    // Off the tabs, tab is -1 and this runs on each call, so the wait starts afresh when a tab is
    // reached.
    m_iHoverButton = tab;
    m_llHoverStart = m_llElapsed;
    m_bHoverArmed = true;
}
