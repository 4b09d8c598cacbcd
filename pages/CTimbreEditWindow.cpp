// The timbre synth window.
#include "pages/CTimbreEditWindow.h"

#include "pages/CTimbreEditLayer.h"

// Hosts the synth page of one timbre: CreatePage builds it for the base, GetPage returns it with
// its own type, and HandlesMessage renews the title on request.
CTimbreEditWindow::CTimbreEditWindow()
    : CEditWindowBase(kWindowKindTimbreSynth, CTimbreEditLayer::kWidth, CTimbreEditLayer::kHeight)
{
}

CTimbreEditLayer* CTimbreEditWindow::GetPage() const
{
    return static_cast<CTimbreEditLayer*>(GetMainLayer());
}

CBaseLayer* CTimbreEditWindow::CreatePage()
{
    auto* page = new CTimbreEditLayer;
    if (!page->Create(this)) {
        // A page that fails to create is freed before null is returned.
        page->Destroy(false);
        delete page;
        return nullptr;
    }
    return page;
}

bool CTimbreEditWindow::HandlesMessage(const tagWindowMessage& message)
{
    if (message.id != kRetitleMessage)
        return false;
    SetWindowTitle();
    return true;
}
