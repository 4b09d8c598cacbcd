#pragma once
// The timbre EQ window: a child of the program window holding the EQ page of
// one timbre, its value overlay and the message pop-up; its title ends in
// "] Timbre <n> EQ". Window kind 9, 342 x 166.
//
// Threads: main thread only.
#include "shell/CEditWindowBase.h"

class CTimbreEqEditLayer;

class CTimbreEqEditWindow : public CEditWindowBase {
public:
    CTimbreEqEditWindow();
    CTimbreEqEditLayer* GetPage() const;

protected:
    CBaseLayer* CreatePage() override;
    juce::String GetTitleSuffix() override { return "] Timbre " + juce::String(GetTimbre() + 1) + " EQ"; }
};
