// A drop target bound to a page (edit kind 10): the invisible rectangle
// whose three words name the data block a drop there replaces.
#pragma once
#include "controls/CCustomControl.h"
#include "controls/CHfcCtrlDragReceiver.h"

class CCustomDragReceiver : public CHfcCtrlDragReceiver, public CCustomControl {
public:
    int GetControlType() override { return kCustomTypeDragReceiver; }
};
