#pragma once
// The program window: the program page of one program of a library, opened
// from the library's program list, with the message pop-up (no value
// overlay). Its title is "<file> [<number>:<name>]". Window kind 4,
// 594 x 482. The editing windows the page opens are its children: they
// close with it, and each tells it when it closes on its own.
//
// Threads: main thread only.
#include "shell/CEditWindowBase.h"

class CProgramEditLayer;

class CProgramEditWindow : public CEditWindowBase {
public:
    CProgramEditWindow();

    CProgramEditLayer* GetPage() const;

    // Refused while the mouse is captured; else the sub-windows close, the
    // library window is told and the window closes.
    bool OnClose() override;
    // The sub-windows close with the window.
    void OnParentClose() override;
    // A closing sub-window is forgotten.
    void OnChildClose(void* child) override;
    // A window destroyed without being asked still takes its sub-windows
    // with it: none is left pointing at a window that is gone.
    void OnDestroy() override;
    // Nothing: the sub-windows open when the musician asks for them.
    void OpenEditWindows() {}

protected:
    CBaseLayer* CreatePage() override;
    juce::String GetTitleSuffix() override { return "]"; }
    bool HasValueOverlay() override { return false; }
};
