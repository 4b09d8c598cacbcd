#pragma once
// What the three tool windows (MIDI monitor, status log, version) and their
// pages share: opening once (an open one is only brought to the front),
// the saved position and show flag of the settings, and the page that draws
// itself whole on its first tick and then only what changed.
//
// Threads: main thread only.

#include "shell/CBaseLayer.h"
#include "shell/CBaseWindow.h"

struct tagToolWindowSetting;

class CToolWindow : public CBaseWindow {
public:
    // setting: the show flag and position in g_sGlobal that the window
    // keeps up to date, or null (the version window keeps none).
    explicit CToolWindow(tagToolWindowSetting* setting = nullptr) : m_pSetting(setting) {}

    // The position goes to the settings.
    void OnMoved(int x, int y) override;

protected:
    // The open window brought to the front; null when none is open.
    template <class Window>
    static Window* BringToFront(Window* open)
    {
        if (open != nullptr) {
            open->Show();
            open->Activate();
        }
        return open;
    }
    // A new window made at (x, y), kept in `slot`, shown and activated;
    // null (and nothing kept) when it could not be made.
    template <class Window>
    static Window* OpenNew(Window*& slot, CMdiFrameWindow* frame, const char* title, int x, int y)
    {
        auto* window = new Window;
        const tagWindowParam param{frame, nullptr, nullptr, nullptr, nullptr, nullptr};
        if (!window->Create(title, x, y, param)) {
            delete window;
            return nullptr;
        }
        slot = window;
        return BringToFront(window);
    }
    // The place a window of `width` opens at, from its saved position
    // (CalcToolWindowPosition in the frame's client area), written back
    // into the setting with the show flag on.
    static void PlaceFromSetting(tagToolWindowSetting& setting, int width, int defaultY);
    // The creation, and the show flag on when it succeeded.
    bool CreateTool(const char* title, int x, int y, const tagWindowParam& param, int32_t kind, int width, int height,
                    unsigned int attributes, bool registry);
    // The first steps of OnDestroy: the creation ended, off the tick, the
    // show flag off.
    void LeaveTool();

private:
    tagToolWindowSetting* m_pSetting;
};

class CToolPageLayer : public CBaseLayer {
public:
    // logo: the editor logo over the background (the version page has a
    // large one of its own).
    explicit CToolPageLayer(bool logo = true);

protected:
    // What a page draws over its background before its controls.
    virtual void DrawOverBackground() {}
    // The background (and logo), what lies over it and every control, all
    // copied to the window in one flush.
    void DrawWhole();
    // The end of OnCreate: drawn now (so the window never shows an empty
    // page before its first tick), initialised, the window open.
    void FinishCreate();
    // The start of OnDestroy: the window no longer open, out of the
    // registry.
    void BeginDestroy();
    // The tick's redraw: the whole page the first time, then only what
    // changed.
    void RedrawOnTick();
    // A control of the page destroyed and deleted (null: nothing).
    template <class Control>
    static void DeleteControl(Control*& control)
    {
        if (control == nullptr)
            return;
        control->Destroy();
        delete control;
        control = nullptr;
    }

private:
    bool m_bLogo;
    bool m_bFirstDraw = true;
};
