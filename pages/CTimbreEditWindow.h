#pragma once
// The timbre synth window: a child of the program window holding the synth
// page of one timbre, its value overlay and the message pop-up; its title
// ends in "] Timbre <n> Synth". Window kind 6, 794 x 600. Beyond the
// editing windows' messages it retitles on window message 4.
//
// Threads: main thread only.
#include "shell/CEditWindowBase.h"

class CTimbreEditLayer;

class CTimbreEditWindow : public CEditWindowBase {
public:
    // The message beyond 0 to 2 on which the window retitles.
    static constexpr int32_t kRetitleMessage = 4;

    CTimbreEditWindow();
    CTimbreEditLayer* GetPage() const;

protected:
    CBaseLayer* CreatePage() override;
    juce::String GetTitleSuffix() override { return "] Timbre " + juce::String(GetTimbre() + 1) + " Synth"; }
    bool HandlesMessage(const tagWindowMessage& message) override;
};
