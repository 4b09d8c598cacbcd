// The status log window: opening, the saved position and show flag.
#include "shell/CStatusLogWindow.h"

#include "shell/AppGlobal.h"
#include "shell/CMdiFrameWindow.h"
#include "shell/CStatusLogLayer.h"
#include "shell/ShellUtility.h"
#include "shell/ToolWindowLayout.h"

void CStatusLogWindow::CalcOpenPosition(const tagHfcRect& client, int savedX, int savedY, int* x, int* y)
{
    CalcToolWindowPosition(client, kStatusLogWidth, kDefaultY, savedX, savedY, x, y);
}

CStatusLogWindow* CStatusLogWindow::Open(CMdiFrameWindow* frame)
{
    if (CStatusLogWindow* open = g_sGlobal.pStatusLogWindow) {
        open->Show();
        open->Activate();
        return open;
    }
    tagHfcRect client{0, 0, 0, 0};
    GetFrameClientRect(&client);
    tagToolWindowSetting& setting = g_sGlobal.sStatusLogWindow;
    CalcOpenPosition(client, setting.iX, setting.iY, &setting.iX, &setting.iY);
    setting.iShow = 1;
    auto* window = new CStatusLogWindow;
    const tagWindowParam param{frame, nullptr, nullptr, nullptr, nullptr, nullptr};
    if (!window->Create("Log", setting.iX, setting.iY, param)) {
        delete window;
        return nullptr;
    }
    g_sGlobal.pStatusLogWindow = window;
    window->Show();
    window->Activate();
    return window;
}

bool CStatusLogWindow::Create(const char* title, int x, int y, const tagWindowParam& param)
{
    const bool created = CreateToolWindow(title, x, y, param, kWindowKindStatusLog, kStatusLogWidth,
                                          kStatusLogHeight, kDocumentAttributes, true);
    if (created)
        g_sGlobal.sStatusLogWindow.iShow = 1;
    return created;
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
    WaitInitializing();
    SetTimerActive(false);
    if (g_sGlobal.pStatusLogWindow == this)
        g_sGlobal.pStatusLogWindow = nullptr;
    g_sGlobal.sStatusLogWindow.iShow = 0;
    CBaseWindow::OnDestroy();
}

void CStatusLogWindow::OnMoved(int x, int y)
{
    CBaseWindow::OnMoved(x, y);
    GetWindowPosition(&g_sGlobal.sStatusLogWindow.iX, &g_sGlobal.sStatusLogWindow.iY);
}

void CStatusLogWindow::SetWindowTitle()
{
    SetTitle("Log");
}

CStatusLogLayer* CStatusLogWindow::GetLogLayer() const
{
    return static_cast<CStatusLogLayer*>(GetMainLayer());
}
