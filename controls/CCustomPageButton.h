// The page tabs bound to a page: the library's page-select strip and the
// page strip of the CC map. The widget's own record and behaviour; the page
// handles the tab reports itself.
#pragma once
#include "controls/CCustomControl.h"
#include "controls/CHfcCtrlPageButton.h"

class CCustomPageButton : public CHfcCtrlPageButton, public CCustomControl {
public:
    int GetControlType() override { return kCustomTypePageButton; }
};
