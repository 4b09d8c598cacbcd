// An invisible rectangle that accepts drops: every drag over it is offered
// the move effect before its listener answers, and a drop goes to the
// listener with the three words that name the data block the rectangle
// stands for (type, program, timbre or index).
//
// Threads: main thread only.
#pragma once
#include <cstdint>

#include "framework/hfc/CHfcControl.h"

struct tagHfcCtrlDragReceiverParam {
    int32_t iX, iY;
    int32_t iWidth, iHeight;  // both positive
    int32_t iType;            // the block address a drop here stands for
    int32_t iNumber;
    int32_t iValue;
};

class CHfcCtrlDragReceiver : public CHfcControl {
public:
    // The effect offered before the listener answers.
    static constexpr int kDefaultEffect = 1;

    CHfcCtrlDragReceiver();
    ~CHfcCtrlDragReceiver() override;

    // False without a record or with a width or height of 0 or less.
    bool Create(const tagHfcCtrlDragReceiverParam* param, int id, int data);
    // Clears the record, then the base.
    void Destroy() override;
    // Paints nothing: the receiver is invisible.
    void Draw(CHfcDrawContext*) override {}
    void Erase(CHfcDrawContext*) override {}

    int GetReceiverType() const { return m_sParam.iType; }
    int GetReceiverNumber() const { return m_sParam.iNumber; }
    int GetReceiverValue() const { return m_sParam.iValue; }

    bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
    bool OnHfcDragTrackingEnterWindow(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;
    bool OnHfcDragTrackingInWindow(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag* drag) override;
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override;

    const tagHfcCtrlDragReceiverParam& GetParam() const { return m_sParam; }

private:
    tagHfcCtrlDragReceiverParam m_sParam;
};
