// The vocoder window.
#include "pages/CVocoderEditWindow.h"

#include "pages/CVocoderEditLayer.h"

// Builds the vocoder window with its window kind and the page's own width and height, so a change
// to the page's constants resizes both. CreatePage makes the page that fills it, and GetPage
// returns that page under its real type.
CVocoderEditWindow::CVocoderEditWindow()
    : CEditWindowBase(kWindowKindVocoder, CVocoderEditLayer::kWidth, CVocoderEditLayer::kHeight)
{
}

CVocoderEditLayer* CVocoderEditWindow::GetPage() const
{
    // Not checked at run time: it relies on CreatePage making no other type of main layer. Null
    // passes through as null. The cast also needs the full class from the layer header, as the
    // window's header only forward-declares it.
    return static_cast<CVocoderEditLayer*>(GetMainLayer());
}

// Returns a page already created inside this window, which the caller then owns, or null when its
// Create fails.
CBaseLayer* CVocoderEditWindow::CreatePage()
{
    auto* page = new CVocoderEditLayer;
    if (!page->Create(this)) {
        // The half-made page is destroyed first and freed second; the other way round, Destroy
        // would run on freed memory.
        page->Destroy(false);
        delete page;
        return nullptr;
    }
    return page;
}
