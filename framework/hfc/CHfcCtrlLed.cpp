// The pressable LED: its size, frame drawing and record words.
#include "framework/hfc/CHfcCtrlLed.h"

#include <algorithm>
#include <cstdint>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"

const tagHfcCtrlLedParam CHfcCtrlLed::sm_mDefaultParam = {0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0};

CHfcCtrlLed::CHfcCtrlLed() : m_sParam(sm_mDefaultParam) {}

// Virtual calls in a destructor stop at this class, and the qualified name says so. The flag skips
// a control that was never created or is already destroyed.
CHfcCtrlLed::~CHfcCtrlLed()
{
    if (m_bCreated)
        CHfcCtrlLed::Destroy();
}

// A refused call returns before the record is copied, so an earlier record survives it.
bool CHfcCtrlLed::Create(const tagHfcCtrlLedParam* param, int id, int data)
{
    if (param == nullptr || param->pBmpStrip == nullptr)
        return false;
    m_sParam = *param;
    CreateFromStrip(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, m_sParam.pBmpStrip, m_sParam.iFrames,
                    1, id, data);
    return true;
}

void CHfcCtrlLed::Destroy()
{
    CHfcControl::Destroy();
    m_sParam = sm_mDefaultParam;
    // Keeps the destructor from running Destroy a second time.
    m_bCreated = false;
}

void CHfcCtrlLed::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    ctx->ClearRect(&m_sRect);
    // Colour 0 means no fill. The brush belongs to the shared context, so its old colour is put
    // back for whoever draws next.
    if (m_uBackColor != 0) {
        const unsigned int brush = ctx->GetBrushColor();
        ctx->SetBrushColor(m_uBackColor);
        ctx->FillRect(&m_sRect);
        ctx->SetBrushColor(brush);
    }
    DrawBackImage(ctx, m_sParam.pBmpBack, m_sParam.iBackX, m_sParam.iBackY);
    DrawStripFrame(ctx, m_sParam.pBmpStrip, m_iValue);
}

void CHfcCtrlLed::SetIntValue(int value, bool dirty)
{
    // std::clamp needs low <= high. With a minimum of 0 and a maximum of -1 the upper bound
    // becomes 0, and every value ends as 0.
    value = std::clamp(value, GetMinIntValue(), std::max(GetMinIntValue(), GetMaxIntValue()));
    if (value == m_iValue)
        return;
    m_iValue = value;
    if (dirty)
        SetDirty(true);
}

bool CHfcCtrlLed::GetParameter(int index, void** out)
{
    if (out == nullptr)
        return false;
    // Slots 4 and 5 only hold the places of the two pointers, which the switch answers before the
    // table is read.
    const int32_t words[10] = {m_sParam.iX, m_sParam.iY,     m_sParam.iWidth, m_sParam.iHeight,   0,
                               0,           m_sParam.iBackX, m_sParam.iBackY, m_sParam.iReserved, m_sParam.iFrames};
    switch (index) {
    case 4: *out = m_sParam.pBmpStrip; return true;
    case 5: *out = m_sParam.pBmpBack; return true;
    default:
        // The integer travels inside the pointer itself, so the caller casts it back and must not
        // dereference it. A refused index leaves *out untouched.
        if (index < 0 || index >= 10)
            return false;
        *out = reinterpret_cast<void*>(static_cast<intptr_t>(words[index]));
        return true;
    }
}

// Writes the record only. New images and back offsets show at the next Draw, while words 0 to 3 do
// not alter m_sRect here.
void CHfcCtrlLed::SetParameter(int index, int value, void* ptr, bool dirty)
{
    int32_t* words[10] = {&m_sParam.iX, &m_sParam.iY,     &m_sParam.iWidth, &m_sParam.iHeight,   nullptr,
                          nullptr,      &m_sParam.iBackX, &m_sParam.iBackY, &m_sParam.iReserved, &m_sParam.iFrames};
    if (index == 4)
        m_sParam.pBmpStrip = static_cast<CHfcBmp*>(ptr);
    else if (index == 5)
        m_sParam.pBmpBack = static_cast<CHfcBmp*>(ptr);
    else if (index >= 0 && index < 10)
        *words[index] = value;
    else
        return;
    if (dirty)
        SetDirty(true);
}
