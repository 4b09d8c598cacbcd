// The arpeggiator page: its table's controls and the step rotation.
#include "pages/CArpEditLayer.h"

#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcControl.h"
#include "pages/ArpEditTable.h"
#include "shell/CBaseWindow.h"

bool CArpEditLayer::Create(CHfcWindow* window)
{
    return CEditLayerBase::Create(0, 0, kWidth, kHeight, window);
}

bool CArpEditLayer::OnCreate()
{
    LoadBackground("ArpEdit");
    DrawBackground();
    // Loaded with the page although no control of it turns: the registry
    // keeps them for the other pages.
    GetBitmap("Knob");
    GetBitmap("KnobDim");
    CreateControlsFromTable(kArpEditControls);
    UpdateAllParameters();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

bool CArpEditLayer::OnMessageWindowShowing(CHfcControl* control)
{
    // False for the two rotate buttons, whose data is a command and not a kind of parameter
    // control.
    return control->GetData() != kArpEditRotateLeft && control->GetData() != kArpEditRotateRight;
}

void CArpEditLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    switch (control->GetData()) {
    case kArpEditRotateLeft: RotateSteps(true); break;
    case kArpEditRotateRight: RotateSteps(false); break;
    default: CEditLayerBase::OnHfcCtrlIntValueChanged(control, value); break;
    }
}

// Moves all step values one place round, the end value wrapping to the other end. Each step is
// written to the program and sent as its own parameter change, even when its value stays the same.
void CArpEditLayer::RotateSteps(bool left)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr)
        return;
    // Steps count from 1, so step 1 is kFirstStepIndex itself.
    auto step = [](int k) { return tagVxCommonParamId{8, kFirstStepIndex + static_cast<uint32_t>(k) - 1, 0}; };
    auto write = [&](int k, int value) {
        accessor->SetParameter(m_pProgram, step(k), value);
        SendParameterChange(step(k), value);
    };
    if (left) {
        // Saved first, because the loop overwrites step 1. Going upwards reads each neighbour
        // before it is replaced: with four steps, 1 0 0 1 would become 0 0 1 1.
        const int first = accessor->GetParameter(m_pProgram, step(1));
        for (int k = 1; k < kSteps; ++k)
            write(k, accessor->GetParameter(m_pProgram, step(k + 1)));
        write(kSteps, first);
    } else {
        const int last = accessor->GetParameter(m_pProgram, step(kSteps));
        // Downwards for the same reason; going upwards would copy step 1 into every step. Here 1 0
        // 0 1 would become 1 1 0 0.
        for (int k = kSteps; k > 1; --k)
            write(k, accessor->GetParameter(m_pProgram, step(k - 1)));
        write(1, last);
    }
    // Once for the whole rotation, after the last step is written.
    Modified();
    SendChangeParameterMessage(false);
}
