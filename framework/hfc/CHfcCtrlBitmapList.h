// A display-only frame strip: shows frame `value` of a vertical strip over
// its back image. Takes no input.
//
// Threads: main thread only.
#pragma once
#include <cstdint>

#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlBitmapListParam {
    int32_t iX, iY;
    int32_t iWidth;   // 0: the strip's width
    int32_t iHeight;  // 0: the strip's height / frames
    CHfcBmp* pBmpStrip;
    CHfcBmp* pBmpBack;  // null: none
    int32_t iBackX, iBackY;
    int32_t iReserved;
    int32_t iFrames;  // below 1 counts as 1
};

class CHfcCtrlBitmapList : public CHfcControl {
public:
    CHfcCtrlBitmapList();
    ~CHfcCtrlBitmapList() override;

    // False without a record. The int range is 0 .. frames - 1.
    bool Create(const tagHfcCtrlBitmapListParam* param, int id, int data);
    // The record restored to the default, then the base.
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // Clamped to the int range; marks dirty on a change when asked.
    void SetIntValue(int value, bool dirty) override;

    // The strip shown (an adapter swaps in its disabled strip).
    void SetStrip(CHfcBmp* strip) { m_sParam.pBmpStrip = strip; }
    CHfcBmp* GetStrip() const { return m_sParam.pBmpStrip; }
    const tagHfcCtrlBitmapListParam& GetParam() const { return m_sParam; }

    static const tagHfcCtrlBitmapListParam sm_mDefaultParam;

protected:
    tagHfcCtrlBitmapListParam m_sParam;
};
