// The timbre EQ window.
#include "pages/CTimbreEqEditWindow.h"

#include "pages/CTimbreEqEditLayer.h"

// Builds the timbre EQ window by fixing the base's window kind and taking its size from the page's
// own constants, so window and page cannot drift apart. CreatePage supplies the page and GetPage
// hands it back as its real type.
CTimbreEqEditWindow::CTimbreEqEditWindow()
    : CEditWindowBase(kWindowKindTimbreEq, CTimbreEqEditLayer::kWidth, CTimbreEqEditLayer::kHeight)
{
}

CTimbreEqEditLayer* CTimbreEqEditWindow::GetPage() const
{
    // The cast is unchecked: it holds only while the main layer is the type CreatePage makes. A
    // null main layer comes back as null.
    return static_cast<CTimbreEqEditLayer*>(GetMainLayer());
}

// Makes the page with this window as its parent and passes ownership to the caller; null means the
// page could not be created.
CBaseLayer* CTimbreEqEditWindow::CreatePage()
{
    auto* page = new CTimbreEqEditLayer;
    if (!page->Create(this)) {
        // A failed Create is still followed by Destroy before the delete, so whatever it had set
        // up is taken down while the object is whole.
        page->Destroy(false);
        delete page;
        return nullptr;
    }
    return page;
}
