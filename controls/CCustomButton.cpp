// The bound push button.
#include "controls/CCustomButton.h"

CCustomButton::CCustomButton() : m_sCustomParam{0, 0, nullptr, nullptr, nullptr} {}

// Gives the adapter both images, then creates the widget from the up and down strip. A null block
// returns false and leaves the stored one unchanged. The back offset must be set before this call.
bool CCustomButton::Create(const tagCustomButtonParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sCustomParam = *param;
    SetImages(param->pBmpStrip, param->pBmpDisabled);
    const tagHfcPoint back = GetBackSource(param->iX, param->iY);
    const tagHfcCtrlButtonParam widget = {param->iX,       param->iY, 0,      0, param->pBmpStrip,
                                          param->pBmpBack, back.x,    back.y, 1, 0};
    return CHfcCtrlButton::Create(&widget, id, data);
}
