#pragma once
// What the windows of the program-editing pages share (timbre synth, timbre
// EQ, arpeggiator, vocoder; the program and master-effect windows may use
// it too): the identity {library, bank, program, timbre, kind, 0} taken
// from the opener, the creation at the page's size on the tick and in the
// window registry, one main page made by the subclass, the value overlay
// over it and the message pop-up (each when the window has one), the title
// "<file> [<number>:<name>]<suffix>" kept up to date, the close told to the
// opener, and the window messages every editing window answers:
//   0, 1, 2     the title
//   7           the title, for this window's program and library
//   12          the value overlay shown or hidden by the setting
//   19          the previous and next commands: the window follows
// A subclass adds what its Part adds (HandlesMessage).
//
// Threads: main thread only.
#include <cstdint>

#include <juce_core/juce_core.h>

#include "shell/CBaseWindow.h"

class CEditWindowBase : public CBaseWindow {
public:
    // kind: the window kind (tagWindowId word 4); width x height: the
    // page's size, which is the client area's.
    CEditWindowBase(int32_t kind, int width, int height);
    ~CEditWindowBase() override;

    // Keeps the parameter, place, program and timbre; the id from the
    // library window (word 2) and the opener's bank; CBaseWindow::Create at
    // the page's size with the main menu bar; the title; on the tick, in
    // the registry, initialised. The result of CBaseWindow::Create.
    bool Create(const char* title, int x, int y, const tagWindowParam& param, int program, int timbre = -1);
    using CBaseWindow::Create;
    // The page (CreatePage), made the main layer and shown; the value
    // overlay over it (slot 1) when HasValueOverlay; the pop-up
    // {0, 0, 0, 0, 1, 1, 0, null} when HasMessagePopup.
    bool OnCreate() override;
    // Off the tick and out of the registry, then the base frees the page,
    // the overlay and the pop-up.
    void OnDestroy() override;
    // Refused while the mouse is captured; else the opener forgets this
    // window (OnChildClose) and the base closes it.
    bool OnClose() override;
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // Set only when it differs from the shown one.
    void SetWindowTitle() override;
    int GetEditType() override { return 2; }
    int GetWindowX5520Mode() override { return 1; }

    // "<file> [<number>:<name>]" + GetTitleSuffix().
    juce::String MakeWindowTitle();
    int32_t GetKind() const { return m_iKind; }

protected:
    // Makes and creates the main page over the whole client area; null when
    // that failed.
    virtual CBaseLayer* CreatePage() = 0;
    // What follows the program's name, e.g. "] Arpeggiator".
    virtual juce::String GetTitleSuffix() = 0;
    virtual bool HasValueOverlay() { return true; }
    virtual bool HasMessagePopup() { return true; }
    // A message beyond the shared ones; true when the subclass handled it.
    virtual bool HandlesMessage(const tagWindowMessage&) { return false; }

    int m_iWidth;
    int m_iHeight;

private:
    int32_t m_iKind;
};
