// The status log window: opening, the saved position and show flag.
#include "shell/CStatusLogWindow.h"

#include "shell/AppGlobal.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CStatusLogLayer.h"
#include "shell/ShellUtility.h"
#include "shell/ToolWindowLayout.h"

// Builds the log window around two globals, the setting sStatusLogWindow and the pointer
// pStatusLogWindow. Open reuses the window that the pointer names; otherwise it settles the place
// in the setting first and then creates the window there. OnCreate gives the window its page, and
// OnDestroy clears the pointer so that the next Open makes a new window.
CStatusLogWindow::CStatusLogWindow() : CToolWindow(&g_sGlobal.sStatusLogWindow) {}

void CStatusLogWindow::CalcOpenPosition(const tagHfcRect& client, int savedX, int savedY, int* x, int* y)
{
    CalcToolWindowPosition(client, kStatusLogWidth, kDefaultY, savedX, savedY, x, y);
}

CStatusLogWindow* CStatusLogWindow::Open(CMdiFrameWindow* frame)
{
    if (CStatusLogWindow* open = BringToFront(g_sGlobal.pStatusLogWindow))
        return open;
    tagToolWindowSetting& setting = g_sGlobal.sStatusLogWindow;
    // Has to run before iX and iY are read below, because it replaces the saved pair with the
    // calculated place.
    PlaceFromSetting(setting, kStatusLogWidth, kDefaultY);
    return OpenNew(g_sGlobal.pStatusLogWindow, frame, "Log", setting.iX, setting.iY);
}

bool CStatusLogWindow::Create(const char* title, int x, int y, const tagWindowParam& param)
{
    return CreateTool(title, x, y, param, kWindowKindStatusLog, kStatusLogWidth, kStatusLogHeight, kDocumentAttributes,
                      true);
}

bool CStatusLogWindow::OnCreate()
{
    if (!CBaseWindow::OnCreate())
        return false;
    auto* page = new CStatusLogLayer;
    page->Create(0, 0, kStatusLogWidth, kStatusLogHeight, this);
    SetMainLayer(page);
    page->Show(false);
    SetWindowTopMost(true);
    return true;
}

void CStatusLogWindow::OnDestroy()
{
    LeaveTool();
    // Cleared only while it names this window, so the end of another instance leaves the open
    // log's pointer alone.
    if (g_sGlobal.pStatusLogWindow == this)
        g_sGlobal.pStatusLogWindow = nullptr;
    CBaseWindow::OnDestroy();
}

void CStatusLogWindow::SetWindowTitle()
{
    SetTitle("Log");
}

CStatusLogLayer* CStatusLogWindow::GetLogLayer() const
{
    return static_cast<CStatusLogLayer*>(GetMainLayer());
}
