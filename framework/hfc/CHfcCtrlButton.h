// A push button: a strip with an up and a down image for each state (state
// s up at frame 2s, down at 2s + 1). A press captures the mouse and shows
// the down image while the pointer stays inside; a release inside reports
// the button's unchanged value once, a release outside reports nothing.
// Disabled, the frame is drawn at the disabled alpha.
//
// Threads: main thread only.
#pragma once
#include <cstdint>

#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlButtonParam {
    int32_t iX, iY;
    int32_t iWidth;   // 0: the strip's width
    int32_t iHeight;  // 0: the strip's height / (2 x states)
    CHfcBmp* pBmpStrip;
    CHfcBmp* pBmpBack;  // null: none
    int32_t iBackX, iBackY;
    int32_t iStates;  // below 1 counts as 1
    int32_t iReserved;
};

class CHfcCtrlButton : public CHfcControl {
public:
    CHfcCtrlButton();
    ~CHfcCtrlButton() override;

    // False without a record. The record's width and height become the
    // computed size.
    bool Create(const tagHfcCtrlButtonParam* param, int id, int data);
    // The record restored to the default, then the base.
    void Destroy() override;
    void Draw(CHfcDrawContext* ctx) override;
    // Clamped to the states; marks dirty on a change when asked.
    void SetIntValue(int value, bool dirty) override;

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

    // The strip shown (an adapter swaps in its disabled image).
    void SetStrip(CHfcBmp* strip) { m_sParam.pBmpStrip = strip; }
    CHfcBmp* GetStrip() const { return m_sParam.pBmpStrip; }
    const tagHfcCtrlButtonParam& GetParam() const { return m_sParam; }
    bool IsPressed() const { return m_uPressed != 0; }
    // The strip frame drawn now.
    int GetFrame() const { return 2 * m_iValue + (IsPressed() ? 1 : 0); }

    static const tagHfcCtrlButtonParam sm_mDefaultParam;

private:
    tagHfcCtrlButtonParam m_sParam;
    // 0x80000000 while pressed with the pointer inside.
    uint32_t m_uPressed;
};
