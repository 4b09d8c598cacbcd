#pragma once
// The vocoder window: a child of the program window holding the vocoder
// page, its value overlay and the message pop-up; its title ends in
// "] Vocoder". Window kind 10, 690 x 408.
//
// Threads: main thread only.
#include "shell/CEditWindowBase.h"

class CVocoderEditLayer;

class CVocoderEditWindow : public CEditWindowBase {
public:
    CVocoderEditWindow();
    CVocoderEditLayer* GetPage() const;

protected:
    CBaseLayer* CreatePage() override;
    juce::String GetTitleSuffix() override { return "] Vocoder"; }
};
