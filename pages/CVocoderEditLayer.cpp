// The vocoder page: its table's controls and the pop-up kept off the hold
// bars.
#include "pages/CVocoderEditLayer.h"

#include "framework/hfc/CHfcControl.h"
#include "pages/VocoderEditTable.h"
#include "shell/CBaseWindow.h"

// Builds the vocoder page from a control table and lets the edit-page base do the editing. Create
// places the page at its fixed size, OnCreate fills it with picture, controls and values, and
// OnMessageWindowShowing later decides for each control whether the message pop-up may appear.
bool CVocoderEditLayer::Create(CHfcWindow* window)
{
    return CEditLayerBase::Create(0, 0, kWidth, kHeight, window);
}

// Fills the page in a fixed order: picture, controls, values, then the open mark on the window. It
// has no failure path and reports success each time.
bool CVocoderEditLayer::OnCreate()
{
    LoadBackground("VocoderEdit");
    // Needs the picture loaded on the line before.
    DrawBackground();
    CreateControlsFromTable(kVocoderEditControls);
    // Must follow the table's controls, since it is they that show the current values.
    UpdateAllParameters();
    // The base window may be null, in which case the page is still built and just no window is
    // marked open.
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

// Answers true to let the pop-up show and false to hold it back. The control is told apart by its
// parameter id, not by its position in the table, so reordering the table's rows does not affect
// the test.
bool CVocoderEditLayer::OnMessageWindowShowing(CHfcControl* control)
{
    const tagVxCommonParamId id = GetControlCommonId(CustomOf(control));
    // Both ends of the hold range are included, so the first and last bars are kept free of the
    // pop-up too. The group is tested as well because an index in that range could belong to
    // another group. The casts keep the comparisons signed.
    const bool hold = id.group == 5 && static_cast<int32_t>(id.index) >= kVocoderEditHoldFirst &&
                      static_cast<int32_t>(id.index) <= kVocoderEditHoldLast;
    return !hold;
}
