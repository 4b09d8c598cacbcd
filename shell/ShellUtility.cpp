// The logo of the pages and the frame's client area.
#include "shell/ShellUtility.h"

#include <algorithm>

#include "data/midi/CMidiManager.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/HfcUtility.h"
#include "shell/AppGlobal.h"
#include "shell/CMdiFrameWindow.h"

void DrawLogo(CHfcDrawContext* ctx, int width)
{
    if (ctx == nullptr)
        return;
    CHfcBmp* logo = GetBitmap(LogoBitmapName(g_sGlobal.iBackgroundColourInUse));
    if (logo == nullptr || logo->IsEmpty())
        return;
    const int w = logo->GetWidth();
    const int h = logo->GetHeight();
    ctx->CopyBmp(width - kLogoMargin - w, kLogoMargin, w, h, logo, 0, 0);
}

const char* LogoBitmapName(int scheme)
{
    // The white scheme takes the dark logo; the other two the light one.
    return scheme == 2 ? "LogoTl2EditorBlack" : "LogoTl2Editor";
}

void GetFrameClientRect(tagHfcRect* rect)
{
    if (rect == nullptr)
        return;
    if (g_sGlobal.pFrameWindow != nullptr)
        g_sGlobal.pFrameWindow->GetClientRect(rect);
    else
        GetDesktopRect(rect);
}

void CalcToolWindowPosition(const tagHfcRect& client, int width, int defaultY, int savedX, int savedY, int* x, int* y)
{
    // A saved place beyond the area is pulled in; 200 keeps a strip of the
    // window on screen however tall the area is.
    constexpr int kBottomMargin = 200;
    const int right = client.right - width;
    const int bottom = client.bottom - kBottomMargin;
    if (x != nullptr)
        *x = std::max(savedX == -1 ? right : std::min(savedX, right), 0);
    if (y != nullptr)
        *y = std::max(savedY == -1 ? defaultY : std::min(savedY, bottom), 0);
}

CMidiManager* MidiForCommand(const char* key)
{
    CMidiManager* midi = g_sGlobal.pMidiManager;
    return midi != nullptr && midi->CheckPortsOpen(key) ? midi : nullptr;
}
