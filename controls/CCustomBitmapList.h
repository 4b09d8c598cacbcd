// One frame of a bitmap strip bound to a parameter or a page command (the
// library's page-tab images, frame displays on the editing pages). Display
// only: a press is offered to the listener and nothing else.
//
// Disabled, the frame comes from the disabled strip when the page gave one,
// else it is drawn at half opacity.
#pragma once
#include <cstdint>

#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlBitmapList.h"

struct tagCustomBitmapListParam {
    int32_t iX, iY;
    CHfcBmp* pBmpStrip;
    CHfcBmp* pBmpBack;  // null: none
    int32_t iFrames;
    CHfcBmp* pBmpDisabled;  // null: the strip at half opacity
};

class CCustomBitmapList : public CHfcCtrlBitmapList, public CCustomControl {
public:
    CCustomBitmapList();

    // Keeps the block and creates the strip, its back image taken from the
    // back source (the own position with auto back offset).
    bool Create(const tagCustomBitmapListParam* param, int id, int data);
    // Forwards a value the strip does not already show, with a redraw.
    void SetValue(int value) override;
    int GetValue() override { return GetIntValue(); }
    void SetEnabled(bool enabled) override;
    int GetControlType() override { return kCustomTypeBitmapList; }

    void Draw(CHfcDrawContext* ctx) override;
    void Erase(CHfcDrawContext* ctx) override;
    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;

    const tagCustomBitmapListParam& GetCustomParam() const { return m_sCustomParam; }

private:
    tagCustomBitmapListParam m_sCustomParam;
};
