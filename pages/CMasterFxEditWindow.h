#pragma once
// The master-effect window: a child of the program window holding the
// master-effect page, without a message pop-up or a value overlay; its title
// ends in "] Master FX". Window kind 11, 630 x 518. Its tick and the
// deletion of its page both take "TimerSemaphore", so the tick never runs on
// a page that is being deleted.
//
// Threads: main thread only.
#include "shell/CEditWindowBase.h"

class CMasterFxEditLayer;

class CMasterFxEditWindow : public CEditWindowBase {
public:
    CMasterFxEditWindow();
    CMasterFxEditLayer* GetPage() const;

    // The page's tick while the window is open, shown or not.
    void OnMMTimer(CMMTimer* timer) override;
    // Off the tick and out of the registry, the page freed under the lock,
    // then the base.
    void OnDestroy() override;
    void OnParentClose() override {}
    void ChangeParamLayer(int) {}

protected:
    CBaseLayer* CreatePage() override;
    juce::String GetTitleSuffix() override { return "] Master FX"; }
    bool HasValueOverlay() override { return false; }
    bool HasMessagePopup() override { return false; }
};
