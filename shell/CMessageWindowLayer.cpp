// The message pop-up: its lines, its place next to the control, its drawing
// and the fade on the 60 ms tick.
#include "shell/CMessageWindowLayer.h"

#include <algorithm>
#include <cstring>

#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "shell/AppGlobal.h"
#include "shell/CSemaphoreLock.h"

namespace {

// Keeps two lines of text and draws them in a box that is either held or fading. The setters and
// ShowMessage only change state and send a window message; the full-strength drawing happens when
// that message comes back, and only while the box is held. Each such drawing also refills the fade
// time, which OnTimer uses up after HideMessage before it clears the box once. DrawMessageWindow
// remembers its rectangle, so that the next drawing or clearing knows what to erase.
constexpr char kFontName[] = "LcdCharWhite";

void CopyLine(char* target, const char* line)
{
    // The zero fill supplies the terminator: strncpy writes none when the line has 33 characters
    // or more. It also leaves a null line empty.
    std::memset(target, 0, CMessageWindowLayer::kLineSize);
    if (line != nullptr)
        std::strncpy(target, line, CMessageWindowLayer::kLineSize - 1);
}

}  // namespace

CMessageWindowLayer::CMessageWindowLayer()
{
    if (g_sGlobal.pWindowManager != nullptr) {
        tagWindowId id;
        SetWindowId(&id, 0, 0, 0, 0, 0, 0);
        // The registry is remembered only when the entry succeeded, so Leave never takes out an
        // entry that was not made.
        if (g_sGlobal.pWindowManager->AddWindow(nullptr, this, id))
            m_pRegistry = g_sGlobal.pWindowManager;
    }
}

CMessageWindowLayer::~CMessageWindowLayer()
{
    Leave();
}

// Runs from OnDestroy and again from the destructor; the second call finds a null registry and
// does nothing.
void CMessageWindowLayer::Leave()
{
    // The registry is gone already when the application took it down first.
    if (m_pRegistry != nullptr && m_pRegistry == g_sGlobal.pWindowManager)
        m_pRegistry->DeleteWindow(this);
    m_pRegistry = nullptr;
}

bool CMessageWindowLayer::Create(CHfcWindow* window, int areaWidth, int areaHeight, const tagMessageWindowParam* param)
{
    m_iAreaWidth = areaWidth;
    m_iAreaHeight = areaHeight;
    // A null param reads as all zeros, which the setters below turn into a 170 by 30 box at 0, 0
    // with a fade of 200 ms and no control.
    const tagMessageWindowParam none{};
    const tagMessageWindowParam& p = param != nullptr ? *param : none;
    SetWindowPosition(p.iX, p.iY, p.iWidth, p.iHeight);
    SetModePosition(p.iModePosition);
    SetModeWidth(p.iModeWidth);
    SetTimeOut(p.iTimeOut);
    SetWindowControl(p.pControl);
    m_pFont = GetBitmap(kFontName);
    if (!CHfcWindowLayer::Create(0, 0, areaWidth, areaHeight, window))
        return false;
    // Clear but for the box, so it may always be shown: drawing is then all
    // it takes for the box to appear.
    Show(false);
    return true;
}

void CMessageWindowLayer::SetWindowPosition(int x, int y, int width, int height)
{
    m_iX = x;
    m_iY = y;
    m_iWidth = width != 0 ? width : kDefaultWidth;
    m_iHeight = height != 0 ? height : kDefaultHeight;
}

void CMessageWindowLayer::SetModePosition(int mode)
{
    m_bModePosition = mode != 0;
}

void CMessageWindowLayer::SetModeWidth(int mode)
{
    m_bModeWidth = mode != 0;
}

void CMessageWindowLayer::SetWindowControl(CHfcControl* control)
{
    m_pControl = control;
}

void CMessageWindowLayer::SetTimeOut(int timeOut)
{
    // The fade divides by it.
    m_iTimeOut = timeOut > 0 ? timeOut : kDefaultTimeOut;
}

// While the box is not held the message draws nothing, but a fade in progress picks up the new
// lines on its next tick.
void CMessageWindowLayer::SetMessage(const char* line1, const char* line2)
{
    CopyLine(m_szLine1, line1);
    CopyLine(m_szLine2, line2);
    Broadcast();
}

void CMessageWindowLayer::ShowMessage()
{
    // Already held: no further message is needed, since SetMessage and update ask for their own
    // redraws.
    if (m_bHeld)
        return;
    m_bHeld = true;
    Broadcast();
}

void CMessageWindowLayer::HideMessage()
{
    // Sends no message: the next tick starts the fade from the time the last full-strength drawing
    // set. If the hold ends before its message arrives, that message draws nothing.
    m_bHeld = false;
}

void CMessageWindowLayer::update()
{
    Broadcast();
}

void CMessageWindowLayer::Broadcast()
{
    if (g_sGlobal.pWindowManager == nullptr)
        return;
    tagWindowMessage message;
    message.id = kWmMessagePopupChanged;
    g_sGlobal.pWindowManager->SendMessageToAllWindow(message, this);
}

void CMessageWindowLayer::OnMessageReceived(CWindowManager* /*manager*/, tagWindowMessage message,
                                            CWindowManagerListener* sender)
{
    // The registry sends the message to all its windows, so the sender is compared to keep one
    // pop-up from answering another's.
    if (message.id != kWmMessagePopupChanged || sender != this || !m_bHeld)
        return;
    DrawMessageWindow(m_szLine1, m_szLine2, 255);
    m_bDrawn = true;
    m_iRemaining = m_iTimeOut;
}

void CMessageWindowLayer::OnTimer()
{
    // The lock of the periodic redraws, when the application has made it.
    const CSemaphoreLock lock(g_sGlobal.pSemaphore);
    if (m_bHeld)
        return;
    // With a time-out of 200 the ticks leave 140, 80, 20 and 0 ms, drawn at strengths 178, 102, 25
    // and 0. The fifth tick then clears the box, and m_bDrawn keeps later ticks from clearing it
    // again.
    if (m_iRemaining >= 1) {
        m_iRemaining = std::max(0, m_iRemaining - kTickMs);
        DrawMessageWindow(m_szLine1, m_szLine2, m_iRemaining * 255 / m_iTimeOut);
    } else if (m_bDrawn) {
        ClearMessageWindow();
        m_bDrawn = false;
    }
}

bool CMessageWindowLayer::OnCreate()
{
    return true;
}

bool CMessageWindowLayer::OnDestroy()
{
    Leave();
    return true;
}

int CMessageWindowLayer::CalcWindowWidth(const char* line1, const char* line2) const
{
    if (!m_bModeWidth)
        return m_iWidth;
    // The longer line decides, and null counts as empty: lines of 10 and 4 characters give 6 * 10
    // + 2 * 6 = 72.
    const size_t longer =
        std::max(line1 != nullptr ? std::strlen(line1) : 0, line2 != nullptr ? std::strlen(line2) : 0);
    return kCharWidth * static_cast<int>(longer) + 2 * kTextMargin;
}

void CMessageWindowLayer::CalcWindowPosition(int* x, int* y, int width) const
{
    if (!m_bModePosition || m_pControl == nullptr) {
        *x = m_iX;
        *y = m_iY;
        return;
    }
    const tagHfcRect& r = m_pControl->GetRect();
    // From the control's layer to this one: both lie in the same window.
    int dx = 0, dy = 0;
    if (const CHfcWindowLayer* layer = m_pControl->GetParent()) {
        dx = layer->GetRect().left - GetRect().left;
        dy = layer->GetRect().top - GetRect().top;
    }
    // The box goes to the right of the control if it fits, else to the left. In an area 400 wide,
    // a control from 280 to 300 and a box of 170 would reach 300 + 6 + 170 = 476, so x becomes 280
    // - 6 - 170 = 104. A box that would pass the bottom edge is moved up to end there.
    const tagHfcPoint topLeft{r.left + dx, r.top + dy};
    const tagHfcPoint bottomRight{r.right + dx, r.bottom + dy};
    *y = topLeft.y + m_iHeight > m_iAreaHeight ? m_iAreaHeight - m_iHeight : topLeft.y;
    *x = bottomRight.x + kControlGap + width > m_iAreaWidth ? topLeft.x - kControlGap - width
                                                            : bottomRight.x + kControlGap;
    // A window too small for the box on either side keeps it inside at the
    // top-left rather than cut off.
    *x = std::max(0, *x);
    *y = std::max(0, *y);
}

void CMessageWindowLayer::DrawMessageWindow(const char* line1, const char* line2, int alpha)
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    if (ctx == nullptr)
        return;
    // Keeps the strength within one byte, as the shifts into the top byte of the colours need.
    alpha = std::clamp(alpha, 0, 255);
    const int width = CalcWindowWidth(line1, line2);
    int x = 0, y = 0;
    CalcWindowPosition(&x, &y, width);
    const int height = m_iHeight;

    // The old box is erased before the new one is drawn. If it moved or changed width, its old
    // place is copied to the window separately, because the copy at the end takes in only the new
    // rectangle.
    int* last = m_aiLastRect;
    ctx->ClearRect(last[0], last[1], last[2], last[3]);
    if (x != last[0] || y != last[1] || width != last[2])
        CopyToWindow(last[0], last[1], last[2], last[3], true);

    // The backing is scaled to its own maximum: strength 255 gives 220, and 102 gives 88.
    ctx->SetBrushColor((static_cast<uint32_t>(alpha * kBrushAlpha / 255) << 24) | kBrushColour);
    ctx->SetPenColor((static_cast<uint32_t>(alpha) << 24) | kPenColour);
    last[0] = x;
    last[1] = y;
    last[2] = width;
    last[3] = height;
    ctx->FillRect(x, y, width, height);
    ctx->FrameRect(x, y, width, height);

    // The text fades with its box.
    if (m_pFont != nullptr && !m_pFont->IsEmpty()) {
        tagHfcCharTextParam font{m_pFont, kCharWidth, kCharHeight};
        const float strength = static_cast<float>(alpha) / 255.0f;
        ctx->CharTextOutAlpha(&font, x + kTextMargin, y + kLine1Top, line1, 0, strength);
        ctx->CharTextOutAlpha(&font, x + kTextMargin, y + kLine2Top, line2, 0, strength);
    }
    CopyToWindow(x, y, width, height, true);
}

void CMessageWindowLayer::ClearMessageWindow()
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    if (ctx == nullptr)
        return;
    // The rectangle is kept after clearing, so the next drawing erases this empty place once more,
    // which does no harm.
    const int* last = m_aiLastRect;
    ctx->ClearRect(last[0], last[1], last[2], last[3]);
    CopyToWindow(last[0], last[1], last[2], last[3], true);
}
