// The pressable multi-frame LED bound to a page (the status log's LED): the
// widget's own record and behaviour; hidden, it restores its background.
#pragma once
#include "controls/CCustomControl.h"
#include "framework/hfc/CHfcCtrlLed.h"

class CCustomAnalogLed : public CHfcCtrlLed, public CCustomControl {
public:
    int GetControlType() override { return kCustomTypeAnalogLed; }
    void Erase(CHfcDrawContext* ctx) override;
};
