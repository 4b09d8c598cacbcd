// The arpeggiator window.
#include "pages/CArpEditWindow.h"

#include "pages/CArpEditLayer.h"

// Ties the window to the arpeggiator page: the window takes its size from the page's constants,
// and CreatePage returns a page only if its Create succeeded.
CArpEditWindow::CArpEditWindow()
    : CEditWindowBase(kWindowKindArpeggiator, CArpEditLayer::kWidth, CArpEditLayer::kHeight)
{
}

CArpEditLayer* CArpEditWindow::GetPage() const
{
    return static_cast<CArpEditLayer*>(GetMainLayer());
}

CBaseLayer* CArpEditWindow::CreatePage()
{
    auto* page = new CArpEditLayer;
    if (!page->Create(this)) {
        page->Destroy(false);
        delete page;
        return nullptr;
    }
    return page;
}
