#pragma once
// The vocoder page: the 16-band vocoder of one program (group 5, no
// timbre). Audio-in and filter-modulation sources as character fields, the
// HPF gate switch, the gate, level and filter knobs, Formant Shift as five
// radio LEDs, a pan knob and a level slider per band, and the sixteen band
// hold values as read-only bars. Every edit is the edit-page base's; the
// page only keeps the pop-up away from the hold bars.
//
// Threads: main thread only.
#include "shell/CEditLayerBase.h"

class CVocoderEditLayer : public CEditLayerBase {
public:
    enum : int32_t { kWidth = 690, kHeight = 408 };

    // A 690 x 408 page at 0, 0.
    bool Create(CHfcWindow* window);
    using CEditLayerBase::Create;
    bool OnCreate() override;
    // No pop-up for the band hold bars.
    bool OnMessageWindowShowing(CHfcControl* control) override;
};
