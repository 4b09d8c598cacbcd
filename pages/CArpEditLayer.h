#pragma once
// The arpeggiator page: type, resolution, octave range, last step, timbre
// assignment, latch, key sync, the eight step switches, swing and gate time
// (the edit-page base's flow), and the two arrows that rotate the step
// pattern by one step, each step written and sent.
//
// Threads: main thread only.
#include "shell/CEditLayerBase.h"

class CArpEditLayer : public CEditLayerBase {
public:
    enum : int32_t { kWidth = 342, kHeight = 226, kSteps = 8 };
    // Steps 1 to 8 are arpeggiator parameters 9 to 16.
    static constexpr uint32_t kFirstStepIndex = 9;

    // A 342 x 226 page at 0, 0.
    bool Create(CHfcWindow* window);
    using CEditLayerBase::Create;
    bool OnCreate() override;
    // No pop-up for the rotate buttons.
    bool OnMessageWindowShowing(CHfcControl* control) override;
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;

    // Step k (1 to 8) := step k + 1 (or k - 1 to the right), the step that
    // falls off the end comes in at the other; each written and sent, then
    // modified and message 7.
    void RotateSteps(bool left);
};
