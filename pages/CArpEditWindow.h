#pragma once
// The arpeggiator window: a child of the program window holding the
// arpeggiator page, its value overlay and the message pop-up; its title
// ends in "] Arpeggiator". Window kind 12, 342 x 226.
//
// Threads: main thread only.
#include "shell/CEditWindowBase.h"

class CArpEditLayer;

class CArpEditWindow : public CEditWindowBase {
public:
    CArpEditWindow();
    CArpEditLayer* GetPage() const;

protected:
    CBaseLayer* CreatePage() override;
    juce::String GetTitleSuffix() override { return "] Arpeggiator"; }
};
