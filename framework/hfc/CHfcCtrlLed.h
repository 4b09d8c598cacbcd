// A pressable multi-frame indicator: shows frame `value` of a vertical strip.
// A press reports the value with bit 31 set and begins an edit; the end of
// the press (the release, or the capture taken away by a hide, a disable or
// another holder) reports the plain value and ends the edit. The LED never
// changes its own value: its listener decides.
//
// Threads: main thread only.
#pragma once
#include <cstdint>

#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlLedParam
{
    int32_t iX, iY;
    int32_t iWidth;     // 0: the strip's width
    int32_t iHeight;    // 0: the strip's height / frames
    CHfcBmp* pBmpStrip; // required
    CHfcBmp* pBmpBack;  // null: none
    int32_t iBackX, iBackY;
    int32_t iReserved;
    int32_t iFrames;    // below 1 counts as 1
};

class CHfcCtrlLed : public CHfcControl
{
public:
    // The mark of a press in a value report.
    static constexpr int kPressBit = INT32_MIN;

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

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    const tagHfcCtrlLedParam& GetParam() const { return m_sParam; }
    bool IsEditing() const { return m_bEditing; }

    static const tagHfcCtrlLedParam sm_mDefaultParam;

private:
    tagHfcCtrlLedParam m_sParam;
    // Between the press report and the end report.
    bool m_bEditing;
};
