// A multi-state bitmap switch with a pressed image per state: state s is
// frame 2s of the strip, pressed 2s + 1. The pages use it for their on/off
// LEDs and switches. Like every control it only reports: its press is an
// edit the page decides (CHfcPressControl), reported with bit 31 set, its
// end with the plain value; the page sets the new state back.
//
// Threads: main thread only.
#pragma once
#include <cstdint>

#include "framework/hfc/CHfcPressControl.h"

struct tagHfcCtrlOldSwitchParam {
    int32_t iX, iY;
    int32_t iWidth;      // 0: the strip's width
    int32_t iHeight;     // 0: the strip's height / states / 2
    CHfcBmp* pBmpStrip;  // required
    CHfcBmp* pBmpBack;   // null: none
    int32_t iBackX, iBackY;
    int32_t iStates;  // below 1 counts as 1
    int32_t iReserved;
};

class CHfcCtrlOldSwitch : public CHfcPressControl {
public:
    CHfcCtrlOldSwitch();
    ~CHfcCtrlOldSwitch() override;

    // False without a record or a strip. The int range is 0 .. states - 1.
    bool Create(const tagHfcCtrlOldSwitchParam* param, int id, int data);
    // The default record and no pressed look.
    void Initialize() override;
    // The base, then Initialize.
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // A negative value shows the pressed look (set from outside), a
    // non-negative one clears it; the value is clamped to the int range.
    void SetIntValue(int value, bool dirty) override;

    // Offered to the listener first; even a release it takes ends the press.
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;

    // The strip shown (an adapter swaps in its disabled image).
    void SetStrip(CHfcBmp* strip) { m_sParam.pBmpStrip = strip; }
    CHfcBmp* GetStrip() const { return m_sParam.pBmpStrip; }
    const tagHfcCtrlOldSwitchParam& GetParam() const { return m_sParam; }
    bool IsPressed() const { return m_uPressed != 0; }
    // The strip frame drawn now.
    int GetFrame() const { return 2 * m_iValue + (IsPressed() ? 1 : 0); }

    static const tagHfcCtrlOldSwitchParam sm_mDefaultParam;

protected:
    // The pressed look, with the press cursor.
    void OnPressBegin() override;
    void OnPressEnd() override;

private:
    tagHfcCtrlOldSwitchParam m_sParam;
    uint32_t m_uPressed;
};
