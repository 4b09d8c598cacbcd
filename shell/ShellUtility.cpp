// The logo of the pages and the frame's client area.
#include "shell/ShellUtility.h"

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
    // The white scheme takes the dark logo; the other two the light one.
    CHfcBmp* logo = GetBitmap(g_sGlobal.iBackgroundColourInUse == 2 ? "LogoTl2EditorBlack" : "LogoTl2Editor");
    if (logo == nullptr || logo->IsEmpty())
        return;
    const int w = logo->GetWidth();
    const int h = logo->GetHeight();
    ctx->CopyBmp(width - kLogoMargin - w, kLogoMargin, w, h, logo, 0, 0);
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
