// The display-only frame strip.
#include "framework/hfc/CHfcCtrlBitmapList.h"

#include <algorithm>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"

const tagHfcCtrlBitmapListParam CHfcCtrlBitmapList::sm_mDefaultParam = {0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 1};

CHfcCtrlBitmapList::CHfcCtrlBitmapList() : m_sParam(sm_mDefaultParam) {}

CHfcCtrlBitmapList::~CHfcCtrlBitmapList()
{
    // A control that was never created, or was already destroyed, has nothing to undo here.
    if (m_bCreated)
        CHfcCtrlBitmapList::Destroy();
}

bool CHfcCtrlBitmapList::Create(const tagHfcCtrlBitmapListParam* param, int id, int data)
{
    if (param == nullptr)
        return false;
    m_sParam = *param;
    const int frames = std::max(m_sParam.iFrames, 1);
    CHfcBmp* strip = m_sParam.pBmpStrip;
    const int width = m_sParam.iWidth != 0 ? m_sParam.iWidth : (strip != nullptr ? strip->GetWidth() : 0);
    // A strip 160 high with 8 frames gives a height of 20. DrawStripFrame takes frames as high as
    // the control, so an explicit height also sets the distance between frames.
    const int height = m_sParam.iHeight != 0 ? m_sParam.iHeight : StripFrameHeight(strip, frames);
    CreateBase(m_sParam.iX, m_sParam.iY, width, height, id, data);
    m_iMinValue = 0;
    // A single frame gives the range 0 to 0, so SetIntValue then turns every value into 0.
    m_iMaxValue = frames - 1;
    return true;
}

void CHfcCtrlBitmapList::Destroy()
{
    m_sParam = sm_mDefaultParam;
    CHfcControl::Destroy();
}

void CHfcCtrlBitmapList::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    DrawStripFrame(ctx, m_sParam.pBmpStrip, m_iValue);
}

void CHfcCtrlBitmapList::SetIntValue(int value, bool dirty)
{
    // std::clamp is undefined when the upper bound is below the lower one, and the base setters
    // store the bounds unchecked, hence the max.
    value = std::clamp(value, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
    if (value == m_iValue)
        return;
    m_iValue = value;
    if (dirty)
        SetDirty(true);
}
