// A document window under the frame: it installs its own menu bar when it is
// activated, and the frame's again when it goes and no other child is in front.
#pragma once
#include "framework/hfc/CHfcWindow.h"

class CHfcMdiFrameWindow;

class CHfcMdiChildWindow : public CHfcWindow {
public:
    using CHfcWindow::Create;
    virtual bool Create(const char* title, int x, int y, int width, int height, unsigned int attributes,
                        CHfcMenuBar* menuBar, CHfcMdiFrameWindow* frame);

    int32_t OnMacActivated(PlatEvent& event) override;
    int32_t OnMacDeactivated(PlatEvent& event) override;
    int32_t OnMacClosed(PlatEvent& event) override;

private:
    void RestoreFrameMenuBarIfAlone();
};
