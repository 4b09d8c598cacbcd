// The version window and its page.
#include "shell/CVersionInfoWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/hfc/CHfcOffscreenContext.h"
#include "shell/AppGlobal.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CSemaphoreLock.h"
#include "shell/ShellUtility.h"
#include "shell/ToolWindowLayout.h"

namespace {

// Shows the program's version and the publisher's line over a picture, in a small window of which
// one instance is tracked through a global pointer. Opening first looks for that instance;
// otherwise it works out a position and creates the window, whose creation step makes one page
// filling it. The page's timer drives the drawing under the shared semaphore, and destroying the
// window clears the pointer.
constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 9;

}  // namespace

CVersionInfoLayer::CVersionInfoLayer() : CToolPageLayer(false) {}

// A null buffer or a size of 0 or less leaves the text untouched; a short buffer gets a cut but
// terminated string.
void CVersionInfoLayer::GetVersionText(char* text, int size)
{
    if (text != nullptr && size > 0)
        std::snprintf(text, static_cast<size_t>(size), "Version %s", kEditorVersion);
}

bool CVersionInfoLayer::OnCreate()
{
    LoadBackground("VersionInfo");
    FinishCreate();
    return true;
}

bool CVersionInfoLayer::OnDestroy()
{
    BeginDestroy();
    return CBaseLayer::OnDestroy();
}

void CVersionInfoLayer::OnTimer()
{
    // The lock is a named local so that it lasts through the redraw below.
    const CSemaphoreLock redraw(g_sGlobal.pSemaphore);
    RedrawOnTick();
}

void CVersionInfoLayer::DrawOverBackground()
{
    CHfcOffscreenContext* ctx = GetBackBuffer();
    CHfcBmp* font = GetFontLcdCharWhite();
    if (ctx == nullptr || font == nullptr)
        return;
    char version[64];
    GetVersionText(version, sizeof(version));
    const tagToolTextRow& v = kVersionInfoLines[0];
    const tagToolTextRow& p = kVersionInfoLines[1];
    ctx->DrawBmpText(v.iX, v.iY, version, static_cast<int>(std::min<size_t>(std::strlen(version), v.iChars)), font,
                     kGlyphWidth, kGlyphHeight);
    ctx->DrawBmpText(p.iX, p.iY, kPublisherNotice,
                     static_cast<int>(std::min<size_t>(std::strlen(kPublisherNotice), p.iChars)), font, kGlyphWidth,
                     kGlyphHeight);
}

// The lower limit is applied last, so it wins when the client area is smaller than the window: a
// client 300 wide gives 300 - 342 = -42, raised to 0, which keeps the left edge in view.
void CVersionInfoWindow::CalcOpenPosition(const tagHfcRect& client, const tagHfcRect& over, int* x, int* y)
{
    *x = std::max(
        std::min(over.left + (over.right - over.left) / 2 - kVersionInfoWidth / 2, client.right - kVersionInfoWidth),
        0);
    *y = std::max(std::min(over.top + (over.bottom - over.top) / 2 - 139, client.bottom - 301), 0);
}

CVersionInfoWindow* CVersionInfoWindow::Open(CMdiFrameWindow* frame)
{
    if (CVersionInfoWindow* open = BringToFront(g_sGlobal.pVersionInfoWindow))
        return open;
    tagHfcRect client{0, 0, 0, 0};
    GetFrameClientRect(&client);
    // This stays in force when there is no frame, no active child, or a child that is not a
    // CBaseWindow.
    tagHfcRect over = client;
    // The window in front, in the places windows are created at.
    if (auto* front = frame != nullptr ? dynamic_cast<CBaseWindow*>(frame->GetActiveChildWindow()) : nullptr) {
        int left = 0, top = 0;
        front->GetWindowPosition(&left, &top);
        over = tagHfcRect{left, top, left + front->GetWidth(), top + front->GetHeight()};
    }
    int x = 0, y = 0;
    CalcOpenPosition(client, over, &x, &y);
    return OpenNew(g_sGlobal.pVersionInfoWindow, frame, "Version", x, y);
}

bool CVersionInfoWindow::Create(const char* title, int x, int y, const tagWindowParam& param)
{
    return CreateTool(title, x, y, param, kWindowKindVersion, kVersionInfoWidth, kVersionInfoHeight,
                      kCloseBoxAttributes, false);
}

bool CVersionInfoWindow::OnCreate()
{
    // Stops before the page is made if the base window fails.
    if (!CBaseWindow::OnCreate())
        return false;
    auto* page = new CVersionInfoLayer;
    page->Create(0, 0, kVersionInfoWidth, kVersionInfoHeight, this);
    SetMainLayer(page);
    page->Show(false);
    return true;
}

void CVersionInfoWindow::OnDestroy()
{
    LeaveTool();
    // The check keeps the pointer intact if it already refers to another instance.
    if (g_sGlobal.pVersionInfoWindow == this)
        g_sGlobal.pVersionInfoWindow = nullptr;
    CBaseWindow::OnDestroy();
}

void CVersionInfoWindow::SetWindowTitle()
{
    SetTitle("Version");
}
