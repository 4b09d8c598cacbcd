// An on/off switch of an editing page (edit kind 1: a press toggles the
// parameter between 0 and 1). Disabled, it shows its disabled image when the
// page gave one and is hidden otherwise; a press while disabled is taken and
// ignored.
#pragma once
#include <cstdint>

#include "controls/CCustomImageAdapter.h"
#include "controls/CHfcCtrlOldSwitch.h"

struct tagCustomSwitchParam {
    int32_t iX, iY;
    CHfcBmp* pBmpStrip;     // two states
    CHfcBmp* pBmpBack;      // null: none
    CHfcBmp* pBmpDisabled;  // null: hidden while disabled
};

class CCustomSwitch : public CCustomImageAdapter<CHfcCtrlOldSwitch> {
public:
    CCustomSwitch();

    // The back image always comes from the switch's own position.
    bool Create(const tagCustomSwitchParam* param, int id, int data);
    int GetControlType() override { return kCustomTypeSwitch; }

    const tagCustomSwitchParam& GetCustomParam() const { return m_sCustomParam; }

private:
    tagCustomSwitchParam m_sCustomParam;
};
