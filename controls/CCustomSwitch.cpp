// The bound on/off switch.
#include "controls/CCustomSwitch.h"

// Builds a two-state switch widget from the switch's record, which is copied first; SetImages gets
// both images before the base Create, sizes are passed as 0, and a null record fails.
CCustomSwitch::CCustomSwitch() : m_sCustomParam{0, 0, nullptr, nullptr, nullptr} {}

bool CCustomSwitch::Create(const tagCustomSwitchParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    SetImages(param->pBmpStrip, param->pBmpDisabled);
    const tagHfcCtrlOldSwitchParam widget = {param->iX,       param->iY, 0,         0, param->pBmpStrip,
                                             param->pBmpBack, param->iX, param->iY, 2, 0};
    return CHfcCtrlOldSwitch::Create(&widget, id, data);
}
