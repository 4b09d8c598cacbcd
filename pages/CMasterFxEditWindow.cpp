// The master-effect window.
#include "pages/CMasterFxEditWindow.h"

#include "pages/CMasterFxEditLayer.h"
#include "shell/AppGlobal.h"
#include "shell/CSemaphoreLock.h"

// Builds the master-effect page for the base window, passes it the tick, and on destruction stops
// the tick first and then frees the page under the same lock the tick takes.
CMasterFxEditWindow::CMasterFxEditWindow()
    : CEditWindowBase(kWindowKindMasterEffect, CMasterFxEditLayer::kWidth, CMasterFxEditLayer::kHeight)
{
}

CMasterFxEditLayer* CMasterFxEditWindow::GetPage() const
{
    return static_cast<CMasterFxEditLayer*>(GetMainLayer());
}

CBaseLayer* CMasterFxEditWindow::CreatePage()
{
    auto* page = new CMasterFxEditLayer;
    if (!page->Create(this)) {
        // A page whose Create failed may be half built, so it is destroyed before it is deleted.
        page->Destroy(false);
        delete page;
        return nullptr;
    }
    return page;
}

void CMasterFxEditWindow::OnMMTimer(CMMTimer*)
{
    if (!IsTimerActive() || !IsOpen())
        return;
    CSemaphoreLock lock(g_sGlobal.pTimerSemaphore);
    // Looked up under the lock: a tick that waited there while OnDestroy freed the page finds null
    // and does nothing.
    if (CBaseLayer* page = GetMainLayer())
        page->OnTimer();
}

void CMasterFxEditWindow::OnDestroy()
{
    WaitInitializing();
    SetTimerActive(false);
    DeleteFromWindowManager();
    DeleteFromTimer();
    {
        CSemaphoreLock lock(g_sGlobal.pTimerSemaphore);
        RemoveAllLayers(false);
        if (CBaseLayer* page = GetMainLayer()) {
            page->Destroy(false);
            delete page;
            SetMainLayer(nullptr);
        }
    }
    CBaseWindow::OnDestroy();
}
