// The tool windows' shared settings and the pages' shared drawing.
#include "shell/CToolWindow.h"

#include "shell/AppGlobal.h"
#include "shell/ShellUtility.h"

// Keeps a tool window's setting in step with the window and gives its page one drawing routine.
// Placing and creating turn the show flag on, a move stores the position, and LeaveTool turns the
// flag off. A page ends its OnCreate with FinishCreate, redraws through RedrawOnTick, and starts
// its OnDestroy with BeginDestroy.
void CToolWindow::OnMoved(int x, int y)
{
    CBaseWindow::OnMoved(x, y);
    if (m_pSetting != nullptr)
        GetWindowPosition(&m_pSetting->iX, &m_pSetting->iY);
}

void CToolWindow::PlaceFromSetting(tagToolWindowSetting& setting, int width, int defaultY)
{
    tagHfcRect client{0, 0, 0, 0};
    GetFrameClientRect(&client);
    // The saved pair is input and output at once, so the caller finds the final place in the
    // setting.
    CalcToolWindowPosition(client, width, defaultY, setting.iX, setting.iY, &setting.iX, &setting.iY);
    setting.iShow = 1;
}

bool CToolWindow::CreateTool(const char* title, int x, int y, const tagWindowParam& param, int32_t kind, int width,
                             int height, unsigned int attributes, bool registry)
{
    const bool created = CreateToolWindow(title, x, y, param, kind, width, height, attributes, registry);
    if (created && m_pSetting != nullptr)
        m_pSetting->iShow = 1;
    return created;
}

void CToolWindow::LeaveTool()
{
    WaitInitializing();
    SetTimerActive(false);
    if (m_pSetting != nullptr)
        m_pSetting->iShow = 0;
}

CToolPageLayer::CToolPageLayer(bool logo) : m_bLogo(logo)
{
    SetWindowSubId(kWindowSubMainPage);
}

void CToolPageLayer::DrawWhole()
{
    DrawBackground(m_bLogo);
    DrawOverBackground();
    // The background has just covered the controls, so even those with unchanged values must be
    // drawn again.
    SetControlsDirty(true);
    // Marked, not painted: the flush after the controls paints it once.
    CopyToWindow(false);
    UpdateAllControls(false, false);
}

void CToolPageLayer::FinishCreate()
{
    DrawWhole();
    SetInitialized(true);
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
}

void CToolPageLayer::BeginDestroy()
{
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(false);
    DeleteFromWindowManager();
}

void CToolPageLayer::RedrawOnTick()
{
    if (m_bFirstDraw)
        DrawWhole();
    else
        UpdateAllControls(false, false);
    // Cleared only here: the draw in FinishCreate does not count as the first one.
    m_bFirstDraw = false;
}
