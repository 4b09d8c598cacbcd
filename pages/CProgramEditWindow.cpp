// The program window.
#include "pages/CProgramEditWindow.h"

#include "pages/CProgramEditLayer.h"

// Hosts the program page and ties the sub-windows it opened to this window's life. Closing, a
// closing parent and destruction each lead to the page's CloseAllSubWindows, while a child that
// closes by itself is dropped through ForgetSubWindow.
CProgramEditWindow::CProgramEditWindow()
    : CEditWindowBase(kWindowKindProgram, CProgramEditLayer::kWidth, CProgramEditLayer::kHeight)
{
}

CProgramEditLayer* CProgramEditWindow::GetPage() const
{
    return static_cast<CProgramEditLayer*>(GetMainLayer());
}

CBaseLayer* CProgramEditWindow::CreatePage()
{
    auto* page = new CProgramEditLayer;
    if (!page->Create(this)) {
        // A page that fails to create is torn down and freed here, so the caller gets null.
        page->Destroy(false);
        delete page;
        return nullptr;
    }
    return page;
}

bool CProgramEditWindow::OnClose()
{
    // Tested first, so a refused close leaves the sub-windows open.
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
