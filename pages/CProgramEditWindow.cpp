// The program window.
#include "pages/CProgramEditWindow.h"

#include "pages/CProgramEditLayer.h"

CProgramEditWindow::CProgramEditWindow()
    : CEditWindowBase(kWindowKindProgram, CProgramEditLayer::kWidth, CProgramEditLayer::kHeight)
{
}

bool CProgramEditWindow::Create(const char* title, int x, int y, const tagWindowParam& param, int program)
{
    return CEditWindowBase::Create(title, x, y, param, program, -1);
}

CProgramEditLayer* CProgramEditWindow::GetPage() const
{
    return static_cast<CProgramEditLayer*>(GetMainLayer());
}

CBaseLayer* CProgramEditWindow::CreatePage()
{
    auto* page = new CProgramEditLayer;
    if (!page->Create(this)) {
        page->Destroy(false);
        delete page;
        return nullptr;
    }
    return page;
}

bool CProgramEditWindow::OnClose()
{
    if (!canCloseWindow())
        return false;
    if (CProgramEditLayer* page = GetPage())
        page->CloseAllSubWindows();
    return CEditWindowBase::OnClose();
}

void CProgramEditWindow::OnParentClose()
{
    if (CProgramEditLayer* page = GetPage())
        page->CloseAllSubWindows();
}

void CProgramEditWindow::OnChildClose(void* child)
{
    if (CProgramEditLayer* page = GetPage())
        page->ForgetSubWindow(child);
}

void CProgramEditWindow::OnDestroy()
{
    if (CProgramEditLayer* page = GetPage())
        page->CloseAllSubWindows();
    CEditWindowBase::OnDestroy();
}
