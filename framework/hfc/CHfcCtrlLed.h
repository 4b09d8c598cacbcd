// A pressable multi-frame indicator: shows frame `value` of a vertical strip.
// Its press is an edit its listener decides (CHfcPressControl): reported with
// bit 31 set, its end with the plain value.
//
// Threads: main thread only.
#pragma once
#include <cstdint>

#include "framework/hfc/CHfcPressControl.h"

struct tagHfcCtrlLedParam {
    int32_t iX, iY;
    int32_t iWidth;      // 0: the strip's width
    int32_t iHeight;     // 0: the strip's height / frames
    CHfcBmp* pBmpStrip;  // required
    CHfcBmp* pBmpBack;   // null: none
    int32_t iBackX, iBackY;
    int32_t iReserved;
    int32_t iFrames;  // below 1 counts as 1
};

class CHfcCtrlLed : public CHfcPressControl {
public:
    CHfcCtrlLed();
    ~CHfcCtrlLed() override;

    // False without a record or a strip.
    bool Create(const tagHfcCtrlLedParam* param, int id, int data);
    // The base, then the record cleared.
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // Clamped to the int range; marks dirty on a change when asked.
    void SetIntValue(int value, bool dirty) override;
    // Record word i (0..9); words 4 and 5 are the strip and back image.
    bool GetParameter(int index, void** out) override;
    void SetParameter(int index, int value, void* ptr, bool dirty) override;

    const tagHfcCtrlLedParam& GetParam() const { return m_sParam; }

    static const tagHfcCtrlLedParam sm_mDefaultParam;

private:
    tagHfcCtrlLedParam m_sParam;
};
