// The edit-page base: the edit flow of every bound control, the refresh from
// the program, the value-name popup, block drags out of and onto the page,
// the controls made from a page's table and the shelving-EQ coefficients.
#include "shell/CEditLayerBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "controls/CCustomBitmapList.h"
#include "controls/CCustomButton.h"
#include "controls/CCustomDragReceiver.h"
#include "controls/CCustomEditText.h"
#include "controls/CCustomEqGraph.h"
#include "controls/CCustomKnob.h"
#include "controls/CCustomLed.h"
#include "controls/CCustomSlider.h"
#include "controls/CCustomStaticText.h"
#include "controls/CCustomSwitch.h"
#include "controls/CCustomValueBar.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/Utility.h"
#include "platform/core/PlatUtf8.h"
#include "shell/CBaseWindow.h"

namespace {

// The size of the accessor's value texts.
constexpr int kValueTextSize = 256;
// The frames of every knob strip.
constexpr int kKnobFrames = 101;

// Copies at most kPopupTextLength characters of text into line when they
// differ from it; true when the line changed.
bool TakePopupLine(char* line, const char* text)
{
    static_assert(CEditLayerBase::kPopupTextLength < CBaseLayer::kPopupLineSize, "the cut line keeps its end");
    char cut[CBaseLayer::kPopupLineSize] = {};
    // Cut on purpose at the pop-up's width, between characters.
    const char* from = text != nullptr ? text : "";
    // memcpy adds no terminator here; the zero fill of cut supplies it, because the longest copy
    // is shorter than the buffer.
    std::memcpy(cut, from, PlatUtf8CutLength(from, std::strlen(from), CEditLayerBase::kPopupTextLength));
    if (std::strncmp(line, cut, CBaseLayer::kPopupLineSize) == 0)
        return false;
    // The whole buffer is copied, so nothing of a longer previous text stays behind the new one.
    std::memcpy(line, cut, sizeof(cut));
    return true;
}

// Control i of the page when it is an LED bound to the group's parameter.
CCustomLed* GroupLed(const CEditLayerBase& page, int i, const tagVxCommonParamId& group)
{
    auto* led = dynamic_cast<CCustomLed*>(page.GetCustomControl(i));
    if (led == nullptr)
        return nullptr;
    const tagVxCommonParamId id = page.GetControlCommonId(led);
    // All three parts must match. An LED for the same parameter of the other timbre differs in sub
    // and is not part of the group.
    return id.group == group.group && id.index == group.index && id.sub == group.sub ? led : nullptr;
}

// The bitmap of a name, null for none.
CHfcBmp* Bitmap(const char* name)
{
    return name != nullptr ? GetBitmap(name) : nullptr;
}

}  // namespace

// clang-format off
const float CEditLayerBase::sm_afEqLowFreq[kEqLowFreqCount] = {
    20, 22, 25, 28, 32, 36, 40, 45, 50, 56, 63, 71, 80, 90, 100, 112, 125, 140, 160, 180, 200, 224, 250, 280,
    // The instrument's table has no 355 Hz step.
    315, 400, 450, 500, 560, 630, 710, 800, 900, 1000};
// Looked up by index, so the order and the gap matter: index 10 gives 3150 and index 11 gives
// 4000. An entry added in between would shift every later step.
const float CEditLayerBase::sm_afEqHighFreq[kEqHighFreqCount] = {
    1000, 1120, 1250, 1400, 1600, 1800, 2000, 2240, 2500, 2800,
    // Nor a 3550 Hz one.
    3150, 4000, 4500, 5000, 5600, 6300, 7100, 8000, 9000, 10000, 11200, 12500, 14000, 16000, 18000, 20000};
// clang-format on

CEditLayerBase::CEditLayerBase() = default;

CEditLayerBase::~CEditLayerBase() = default;

// Registers the page and marks it initialised whether or not the base creation worked; the result
// tells only about the base creation.
bool CEditLayerBase::Create(int x, int y, int width, int height, CHfcWindow* window)
{
    SetWindowSubId(kWindowSubMainPage);
    const bool created = CBaseLayer::Create(x, y, width, height, window);
    RegistToWindowManager();
    SetInitialized(true);
    return created;
}

// Takes the page down in a fixed order: out of the window registry first, so that no message
// reaches half-deleted controls, then the controls, then the lists that still point at them, and
// the base class last.
bool CEditLayerBase::OnDestroy()
{
    WaitInitializing();
    DeleteFromWindowManager();
    // The window passes its tick to the page only while it is open, so clearing the flag here
    // keeps OnTimer away from controls that are about to go.
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(false);
    for (int i = GetCustomControlCount() - 1; i >= 0; --i) {
        CCustomControl* custom = GetCustomControl(i);
        // Widget and custom control are two sides of one object. The widget side is destroyed
        // first and the object is then deleted once, through the custom pointer; deleting the
        // widget as well would free it twice.
        if (auto* widget = dynamic_cast<CHfcControl*>(custom))
            widget->Destroy();
        delete custom;
    }
    // Both lists hold dangling pointers after the loop and must be emptied before the base class
    // runs its own OnDestroy.
    RemoveAllControls();
    RemoveAllCustomControls();
    return CBaseLayer::OnDestroy();
}

// Finds the custom side of a widget by using the widget's id as an index into the custom list.
// This works because CreateControlsFromTable gives each control its list index as its id. The
// result is null for a null control or when the index leads to a different widget.
CCustomControl* CEditLayerBase::CustomOf(CHfcControl* control) const
{
    if (control == nullptr)
        return nullptr;
    CCustomControl* custom = GetCustomControl(control->GetId());
    // Only the control itself: an index some other widget carries is not it.
    return dynamic_cast<CHfcControl*>(custom) == control ? custom : nullptr;
}

// ---------------------------------------------------------------------------
// The edit

bool CEditLayerBase::OnMessageWindowShowing(CHfcControl*)
{
    // UpdateControlMessageWindow and OnHfcMouseMove both ask this first. A false answer would stop
    // the pop-up text and make a move over the control count as one over the background.
    return true;
}

// The common path of the edits made by dragging, pressing and choosing from a list. The value is
// stored first, because the control refresh and the pop-up text that follow are read back from the
// program; then the data is marked modified, the other windows are told and the change is sent
// out. Without an accessor or a program nothing happens at all.
void CEditLayerBase::WriteEdit(CHfcControl* control, const tagVxCommonParamId& id, int value, bool both)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr)
        return;
    accessor->SetParameter(m_pProgram, id, value);
    // The control takes the written value at once: a knob repeats what it
    // holds when it is let go, which must not bring back the value from
    // before the drag while message 7 is still on its way.
    if (CustomOf(control) != nullptr)
        UpdateParameter(control->GetId());
    UpdateControlMessageWindow(control);
    Modified();
    SendChangeParameterMessage(false);
    // The program was written once, under the control's own id, but the change goes out twice,
    // with sub 0 and with sub 1.
    if (both) {
        for (uint32_t timbre = 0; timbre < 2; ++timbre)
            SendParameterChange(tagVxCommonParamId{id.group, id.index, timbre}, value);
    } else {
        SendParameterChange(id, value);
    }
}

// Turns a widget's new value into a parameter edit. The edit kind kept in the widget's data word
// decides how the value is read: as a number, as a press that flips a switch, or as a press that
// selects one LED of a group.
void CEditLayerBase::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    CCustomControl* custom = CustomOf(control);
    if (custom == nullptr)
        return;
    const tagVxCommonParamId id = GetControlCommonId(custom);
    switch (control->GetData()) {
    case kEditKindValue: {
        // One parameter, named by its group and index, is sent for both timbres; its sub plays no
        // part in the test.
        const bool both = id.group == kBothTimbresGroup && id.index == kBothTimbresIndex;
        WriteEdit(control, id, custom->ConvertFromIntValue(value), both);
        break;
    }
    // The new value is 1 minus what the widget holds, so 0 writes 1 and 1 writes 0. This needs a
    // widget that still holds the old state when it reports the press.
    case kEditKindToggle:
        // The press carries bit 31; the release is the plain value.
        if (value < 0)
            WriteEdit(control, id, 1 - control->GetIntValue(), false);
        break;
    // A pressed LED writes its own LED value, whether it was lit or not. WriteEdit refreshes that
    // LED alone at once; the others of the group change when UpdateParameter next runs for them.
    case kEditKindRadio:
        if (value < 0) {
            auto* led = dynamic_cast<CCustomLed*>(custom);
            if (led != nullptr)
                WriteEdit(control, id, led->GetLedValue(), false);
        }
        break;
    default:
        // The page's own kinds were handled before it called the base.
        break;
    }
}

// Brings the whole page in line with the program: each control takes its range, state and value
// first, and one update pass over all controls follows.
void CEditLayerBase::UpdateAllParameters()
{
    for (int i = 0; i < GetCustomControlCount(); ++i)
        UpdateParameter(i);
    UpdateAllControls(false, true);
}

// Carries one parameter from the program to its control, never the other way. The index is the
// position in the custom list, which is also the widget's id.
void CEditLayerBase::UpdateParameter(int index)
{
    CCustomControl* c = GetCustomControl(index);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (c == nullptr || accessor == nullptr || m_pProgram == nullptr)
        return;
    const tagVxCommonParamId id = GetControlCommonId(c);
    const int value = accessor->GetParameter(m_pProgram, id);
    const int min = accessor->GetParameterMin(m_pProgram, id);
    const int max = accessor->GetParameterMax(m_pProgram, id);
    const bool enabled = accessor->IsEnable(m_pProgram, id);
    // Comes before SetValue, so that the control already has the current limits and enabled state
    // when the value arrives.
    c->TakeRangeAndState(min, max, enabled);
    // An LED shows a comparison and not the number itself. With a parameter value of 2, the LED
    // whose LED value is 2 gets 1 and its neighbours get 0. The early return keeps the raw
    // parameter value from being set below.
    if (c->GetControlType() == kCustomTypeLed) {
        auto* led = dynamic_cast<CCustomLed*>(c);
        const int lit = led != nullptr && value == led->GetLedValue() ? 1 : 0;
        if (c->GetValue() != lit)
            c->SetValue(lit);
        return;
    }
    if (c->GetValue() != value)
        c->SetValue(value);
    // The text is renewed even when the number stayed the same, because the accessor is given the
    // whole program to format it from, not just this value.
    if (auto* field = dynamic_cast<CCustomEditText*>(c)) {
        char text[kValueTextSize] = {};
        accessor->GetParameterValueString(m_pProgram, id, text, kValueTextSize);
        field->ShowText(text);
    }
}

// Shows the pop-up with the name and value of the control's parameter. It runs on each mouse move
// over a control as well as after an edit, so the last two lines are kept and the window gets new
// text only when one of them changed.
void CEditLayerBase::UpdateControlMessageWindow(CHfcControl* control)
{
    if (!OnMessageWindowShowing(control))
        return;
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr || m_pWindow == nullptr)
        return;
    m_pWindow->ShowMessage();
    const tagVxCommonParamId id = GetControlCommonId(CustomOf(control));
    char text[kValueTextSize] = {};
    accessor->GetParameterValueString(m_pProgram, id, text, kValueTextSize);
    const bool nameChanged = TakePopupLine(m_szMessageLine1, accessor->GetParameterName(m_pProgram, id));
    const bool textChanged = TakePopupLine(m_szMessageLine2, text);
    if (nameChanged || textChanged)
        SetWindowMessage(m_szMessageLine1, m_szMessageLine2, control);
}

// Reacts only to messages about this page's program and window number. A page on program 5 of
// window 2 ignores a change to program 5 of window 3, since each library window numbers its own
// programs.
void CEditLayerBase::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    switch (message.id) {
    case kWmProgramParamChanged:
    case kWmProgramRefresh:
        if (message.p1 == m_iProgramIndex && message.p3 == m_sWindowId.windowNumber) {
            UpdateAllParameters();
            forceUpdateWindow(GetParentWindow());
        }
        break;
    case kWmTargetProgramChanged:
        // Here p1 is the window number, p3 the program being left and p4 the one to go to, unlike
        // the order in the messages above.
        if (message.p1 == m_sWindowId.windowNumber && message.p2 == 1 && message.p3 == m_iProgramIndex) {
            // The page moves to the new program before the refresh; the other way round, the
            // controls would be filled from the program being left.
            OnReceiveChangeTargetProgram(message.p4);
            UpdateAllParameters();
        }
        break;
    default: break;
    }
}

// Passes the tick on to two types of control: text fields get their idle call and buttons an
// update. The others change only through edits and messages.
void CEditLayerBase::OnTimer()
{
    for (int i = 0; i < GetCustomControlCount(); ++i) {
        CCustomControl* c = GetCustomControl(i);
        auto* w = dynamic_cast<CHfcControl*>(c);
        if (w == nullptr)
            continue;
        if (c->GetControlType() == kCustomTypeEditText)
            w->OnIdle(0);
        else if (c->GetControlType() == kCustomTypeButton)
            w->Update(false, true);
    }
}

void CEditLayerBase::LeaveAllTextEdit()
{
    for (int i = 0; i < GetCustomControlCount(); ++i) {
        auto* text = dynamic_cast<CCustomEditText*>(GetCustomControl(i));
        // LeaveEdit is called only on a field that is being edited, so the remaining fields are
        // left alone.
        if (text != nullptr && text->IsEditing())
            text->LeaveEdit();
    }
}

// Ends open text fields and forgets a recorded press, so that a press made before the window lost
// the front cannot start a drag after it comes back.
void CEditLayerBase::OnDeactivate()
{
    LeaveAllTextEdit();
    ClearPress();
}

// ---------------------------------------------------------------------------
// Mouse

bool CEditLayerBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int)
{
    // Recorded before any of the returns below, because a block drag starts from controls of
    // another edit kind, which leave this method on the next test.
    RecordPress(control, x, y);
    // False hands the press back to the widget, which then handles it in its own way.
    if (control->GetData() != kEditKindValue)
        return false;
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    CCustomControl* custom = CustomOf(control);
    if (accessor == nullptr || m_pProgram == nullptr || custom == nullptr)
        return false;
    const tagVxCommonParamId id = GetControlCommonId(custom);
    // Only parameters of the list type open the list of value names; a number is left to the
    // widget's own dragging.
    if (accessor->GetParameterType(m_pProgram, id) != kVxKindList)
        return false;
    const int choice = TrackValueNames(control, id);
    // Zero is a valid choice, the first name; a negative result means that nothing was chosen.
    if (choice >= 0)
        WriteEdit(control, id, choice, false);
    // True even when nothing was chosen: the list has used up the press, and the widget must not
    // start a drag of its own with it.
    return true;
}

bool CEditLayerBase::OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int)
{
    ClearPress();
    return false;
}

bool CEditLayerBase::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    // A press can begin on a control and end over the background, so the release is watched in
    // both places.
    ClearPress();
    return false;
}

// Handles a move over a control in four steps: the cursor shape, the pop-up, the notice that the
// mouse came onto a new control, and the start of a block drag if a press was recorded.
bool CEditLayerBase::OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int flags)
{
    CCustomControl* custom = CustomOf(control);
    // The pointing hand appears only for an enabled custom control whose widget has a cursor id;
    // otherwise the cursor stays as it is.
    if (control->GetCursorId() >= 0 && custom != nullptr && custom->GetEnabled() && CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(CHfcControl::kCursorPointingHand);
    UpdateControlMessageWindow(control);
    // The id is compared so that the enter call comes once when the mouse arrives, not on every
    // move within the control.
    if (control->GetId() != m_iControlUnderCursor) {
        OnControlMouseCursorEnter(control);
        m_iControlUnderCursor = control->GetId();
    }
    // The callback gets the control that was pressed, which need not be the one under the mouse by
    // now.
    return DragPressedControl(
        x, y, flags, [this](CHfcControl* pressed, int px, int py) { return OnControlTrackDrag(pressed, px, py); });
}

bool CEditLayerBase::OnHfcMouseMove(CHfcMouse*, int x, int y, int flags)
{
    // A display that takes no moves of its own (a picture strip) lets them
    // through to here: it is still the control under the mouse, and shows
    // its pop-up as any other. Only the background lets the pop-up go.
    CHfcControl* over = FindControlByPosition(x, y, true);
    // The coordinates are turned from the page's into the control's: with the control's left edge
    // at 100, an x of 130 is passed on as 30.
    if (over != nullptr && CustomOf(over) != nullptr && OnMessageWindowShowing(over))
        return OnHfcCtrlMouseMove(over, x - over->GetRect().left, y - over->GetRect().top, flags);
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(CHfcControl::kCursorArrow);
    if (m_pWindow != nullptr)
        m_pWindow->HideMessage();
    // Minus one stands for no control. The index is reset even when the control can no longer be
    // found, so the exit call is made at most once.
    if (m_iControlUnderCursor != -1) {
        if (CHfcControl* left = GetControl(m_iControlUnderCursor))
            OnControlMouseCursorExit(left);
        m_iControlUnderCursor = -1;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Block drags

bool CEditLayerBase::OnControlTrackDrag(CHfcControl* control, int x, int y)
{
    // Only widgets of the drag-source kind give out a block; a recorded press on any other control
    // ends here.
    if (control == nullptr || control->GetData() != kEditKindDragSource)
        return false;
    auto* strip = dynamic_cast<CHfcCtrlDragReceiver*>(control);
    CBlockAccessor* blocks = GetBlockAccessor();
    if (strip == nullptr || blocks == nullptr)
        return false;
    const uint32_t type = static_cast<uint32_t>(strip->GetReceiverType());
    // The block is looked up when the drag starts, by this page's program together with the type,
    // number and value the strip carries.
    CBlockData block = blocks->GetBlockData(m_pBankList, type, static_cast<uint32_t>(m_iProgramIndex),
                                            static_cast<uint32_t>(strip->GetReceiverNumber()),
                                            static_cast<uint32_t>(strip->GetReceiverValue()));
    return TrackBlockDrag(control, block, x, y);
}

int CEditLayerBase::CheckPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int flags)
{
    // The page decides whether the content fits the control; DragAcceptance combines that answer
    // with the flags of the drag.
    return DragAcceptance(IsPossibleToDragReceive(control, flavor), flags, true);
}

bool CEditLayerBase::OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int, int,
                                                       int flags, int* result)
{
    return AnswerDragTracking(CheckPossibleToDragReceive(control, flavor, flags), result);
}

bool CEditLayerBase::OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                                    int flags, int* result)
{
    // The full test is repeated on every move, since the flags handed in may differ from those at
    // entry.
    return OnHfcCtrlDragTrackingEnterControl(control, flavor, x, y, flags, result);
}

bool CEditLayerBase::OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int, int, int flags,
                                          int* result)
{
    // ReceiveBlocks supplies the block and the mode, and the lambda adds the control and the
    // flavor. It captures by reference, so it must be called before ReceiveBlocks returns.
    return ReceiveBlocks(flavor, flags, result, [&](CBlockData& block, int mode) {
        return OnControlDragReceive(control, flavor, block, mode);
    });
}

// ---------------------------------------------------------------------------
// Bindings

void CEditLayerBase::ConvertControlInfoTimbre(tagCustomControlInfo& info) const
{
    // A page tied to a timbre overrides the sub that came from the table row, so one table can
    // serve both timbres. A page with timbre -1 keeps the row's own choice, which lets it show the
    // two timbres side by side.
    if (m_iTimbre != -1)
        info.id.sub = static_cast<uint32_t>(m_iTimbre);
}

// Differs from ConvertControlInfoTimbre on a page without a timbre: sub is set to 0 there instead
// of being kept. With sub 1 given and timbre -1, this yields 0 and the other yields 1.
void CEditLayerBase::ConvertControlInfoId(tagVxCommonParamId& id) const
{
    id.sub = m_iTimbre == -1 ? 0u : static_cast<uint32_t>(m_iTimbre);
}

// The timbre here is the row's wish only; callers pass the result through
// ConvertControlInfoTimbre, which may replace it.
tagCustomControlInfo CEditLayerBase::MakeControlInfo(const tagEditControlRow& row)
{
    const tagEditBinding& b = row.sBinding;
    const uint32_t timbre = (row.uFlags & kEditRowSecondTimbre) != 0 ? 1u : 0u;
    return tagCustomControlInfo{
        tagVxCommonParamId{static_cast<uint32_t>(b.iGroup), static_cast<uint32_t>(b.iIndex), timbre}, b.iValueDisplay,
        b.iDisplayPosition};
}

// ---------------------------------------------------------------------------
// Controls from a table

tagHfcCtrlEqGraphParam CEditLayerBase::MakeEqGraphParam(const tagEditControlRow& row) const
{
    // Starts from the graph's default parameters, so fields not assigned below keep their
    // defaults.
    tagHfcCtrlEqGraphParam p = CCustomEqGraph::sm_mInitParam;
    p.iX = row.iX;
    p.iY = row.iY;
    p.iWidth = row.iWidth;
    p.iHeight = row.iHeight;
    p.pBackBmp = m_pBackground;
    // The background picture is cut at the graph's own position, which lines it up with the rest
    // of the page.
    p.iBackX = row.iX;
    p.iBackY = row.iY;
    // Band 0 is the low shelf and band 1 the high shelf; CalcEqCoef sends its records by the same
    // numbers.
    p.iBandCount = 2;
    // The axis reaches a little past what a drag may give, so that the
    // points never sit on the edge.
    p.fMinFreq = 16.0f;
    p.fMaxFreq = 26000.0f;
    // The drag range ends where the two frequency tables end, at 20 Hz and at 20000 Hz.
    p.fMinDragFreq = 20.0f;
    p.fMaxDragFreq = 20000.0f;
    p.fMinGain = -16.0f;
    p.fMaxGain = 16.0f;
    p.fMinDragGain = -15.0f;
    p.fMaxDragGain = 15.0f;
    p.uCurveColor = 0xFFFFFFFFu;
    p.uSelectedFill = 0xFFFF0000u;
    p.uSelectedFrame = 0xFFFFFFFFu;
    p.uPointFill = 0xFF000000u;
    p.uPointFrame = 0xFFFFFFFFu;
    return p;
}

// Builds the control for one table row and returns it, owned by the caller, or null when the row's
// class is unknown or the creation failed. A control whose Create fails is deleted here. The index
// becomes the widget's id and must be the place the control will take in the custom list, or
// CustomOf will not find it.
CCustomControl* CEditLayerBase::CreateTableControl(const tagEditControlRow& row, int index)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    tagCustomControlInfo info = MakeControlInfo(row);
    ConvertControlInfoTimbre(info);
    const tagVxCommonParamId id = info.id;
    // Without a program the range stays 0 to 0; UpdateParameter supplies the real limits once
    // there is one.
    int min = 0;
    int max = 0;
    if (accessor != nullptr && m_pProgram != nullptr) {
        min = accessor->GetParameterMin(m_pProgram, id);
        max = accessor->GetParameterMax(m_pProgram, id);
    }
    const int weight = AdjustDragParameterWeight(min, max);
    CHfcBmp* back = m_pBackground;
    CHfcBmp* strip = Bitmap(row.pBitmap);
    CHfcBmp* dim = Bitmap(row.pBitmapDim);
    switch (row.iClass) {
    case kEditCtlKnobSmall:
    case kEditCtlKnob:
    case kEditCtlKnobLarge: {
        static const char* const kKnobs[3] = {"KnobSmall", "Knob", "KnobLarge"};
        // A row without a bitmap takes the standard strip for its size. The subtraction needs the
        // three knob classes to be consecutive and in the order of the names.
        if (strip == nullptr)
            strip = GetBitmap(kKnobs[row.iClass - kEditCtlKnobSmall]);
        const tagCustomKnobParam p{row.iX, row.iY, strip, back, kKnobFrames, min, max, weight, dim, strip, dim, -1};
        auto* c = new CCustomKnob;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlEditText: {
        CHfcBmp* font = strip != nullptr ? strip : GetFontLcdCharWhite();
        // A row that names its own font gets the selected version by adding "Selected" to that
        // name, and the dim version from pBitmapDim. The standard LCD fonts serve only a row that
        // names none.
        CHfcBmp* selected = row.pBitmap != nullptr ? GetBitmap((std::string(row.pBitmap) + "Selected").c_str())
                                                   : GetFontLcdCharWhiteSelected();
        CHfcBmp* disabled = row.pBitmap != nullptr ? dim : GetFontLcdCharWhiteDim();
        const tagCustomEditTextParam p{row.iX, row.iY, font, back, row.iWidth, min, max, selected, weight, disabled};
        auto* c = new CCustomEditText;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlStaticText: {
        CHfcBmp* font = strip != nullptr ? strip : GetFontLcdCharWhite();
        // As with the text field, a named font brings its own dim version, which is null when the
        // row gives none; the standard dim font is not mixed in.
        CHfcBmp* disabled = row.pBitmap != nullptr ? dim : GetFontLcdCharWhiteDim();
        const tagCustomStaticTextParam p{row.iX, row.iY, row.iWidth, font, back, disabled};
        auto* c = new CCustomStaticText;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlSwitch: {
        const tagCustomSwitchParam p{row.iX, row.iY, strip, back, dim};
        auto* c = new CCustomSwitch;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlLed: {
        // iArg2 is passed before iArg here, while the drag strip takes them the other way round.
        // What the two words mean depends on the row's class.
        const tagCustomLedParam p{row.iX, row.iY, row.iWidth, row.iHeight, strip, back, row.iArg2, row.iArg, 0, 0, dim};
        auto* c = new CCustomLed;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlButton: {
        const tagCustomButtonParam p{row.iX, row.iY, strip, back, dim};
        auto* c = new CCustomButton;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlSlider: {
        // A row with iArg 0 lets the slider travel its full height; any other value sets the
        // travel itself.
        const int travel = row.iArg != 0 ? row.iArg : row.iHeight;
        const tagCustomSliderParam p{row.iX, row.iY, row.iWidth, row.iHeight, strip, back, travel, min, max, dim};
        auto* c = new CCustomSlider;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlValueBar: {
        // The row's position is given twice: once for the bar and once for the place to cut from
        // the background picture.
        const tagCustomValueBarParam p{row.iX,
                                       row.iY,
                                       row.iWidth,
                                       row.iHeight,
                                       strip,
                                       back,
                                       row.iX,
                                       row.iY,
                                       min,
                                       max,
                                       (row.uFlags & kEditRowVertical) != 0,
                                       (row.uFlags & kEditRowCentred) != 0,
                                       0,
                                       row.uColour,
                                       0u};
        auto* c = new CCustomValueBar;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlBitmapList: {
        const tagCustomBitmapListParam p{row.iX, row.iY, strip, back, row.iArg, dim};
        auto* c = new CCustomBitmapList;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlDragStrip: {
        const tagHfcCtrlDragReceiverParam p{row.iX, row.iY, row.iWidth, row.iHeight, row.iArg, row.iArg2, 0};
        auto* c = new CCustomDragReceiver;
        if (c->Create(&p, index, row.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlEqGraph: {
        const tagHfcCtrlEqGraphParam p = MakeEqGraphParam(row);
        auto* c = new CCustomEqGraph;
        if (c->Create(&p, index, row.iEditKind)) {
            // The graph must know the rate CalcEqCoef works with, as coefficients describe a curve
            // only together with their sampling rate. It is therefore sent right after creation,
            // before any coefficients.
            const float rate = static_cast<float>(kEqSampleRate);
            SendEqRecord(c, kEqGraphSampleRate, 0, &rate, 1);
            return c;
        }
        delete c;
        return nullptr;
    }
    default: return nullptr;
    }
}

// Creates the controls of a page and enters them in the page's two lists. A row that fails is left
// out and the rest are still made; false then tells that at least one is missing.
bool CEditLayerBase::CreateControlsFromTable(const tagEditControlRow* rows, int count)
{
    bool all = true;
    for (int i = 0; i < count; ++i) {
        const tagEditControlRow& row = rows[i];
        // Taken from the list and not from i, so ids and list positions stay equal after a failed
        // row. If the second of three rows fails on an empty page, the third gets index 1.
        const int index = GetCustomControlCount();
        CCustomControl* custom = CreateTableControl(row, index);
        auto* widget = dynamic_cast<CHfcControl*>(custom);
        // Covers both a creation that returned null and a control without a widget side; deleting
        // null does nothing.
        if (widget == nullptr) {
            delete custom;
            all = false;
            continue;
        }
        tagCustomControlInfo info = MakeControlInfo(row);
        ConvertControlInfoTimbre(info);
        // The binding is set before the control enters the lists, so no refresh can meet it
        // without its parameter id.
        custom->SetControlInfo(info);
        if ((row.uFlags & kEditRowReadOnly) != 0)
            custom->SetControlReadOnly(true);
        AddControl(widget, false);
        AddCustomControl(custom);
        widget->Show(false);
        // Attached last, so none of the steps above can call back into the page through it.
        widget->SetListener(this);
    }
    return all;
}

// ---------------------------------------------------------------------------
// EQ

float CEditLayerBase::GetEqLowFrequency(int index)
{
    // An index outside the table takes the nearest end: -1 gives 20 Hz and 34 or more gives 1000
    // Hz.
    return sm_afEqLowFreq[std::clamp(index, 0, static_cast<int>(kEqLowFreqCount) - 1)];
}

float CEditLayerBase::GetEqHighFrequency(int index)
{
    return sm_afEqHighFreq[std::clamp(index, 0, static_cast<int>(kEqHighFreqCount) - 1)];
}

// Packs up to five values into one message; values beyond the fifth are dropped and unused places
// stay zero. The message lives on the stack, so the graph has to take what it needs during the
// call.
void CEditLayerBase::SendEqRecord(CHfcControl* graph, int kind, int band, const float* values, int count)
{
    tagEqGraphMessage m{kind, band, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    for (int i = 0; i < count && i < 5; ++i)
        m.afValue[i] = values[i];
    graph->SetPtrValue(&m, false);
}

// Feeds the graph with the corner and gain of both shelves and with the filter coefficients for
// their curves. The gains come in half decibels, so 12 means 6 dB and -30 means -15 dB. Nothing
// happens when the index does not lead to a widget.
void CEditLayerBase::CalcEqCoef(int graph, int lowFreqIndex, int lowGain, int highFreqIndex, int highGain)
{
    CHfcControl* g = dynamic_cast<CHfcControl*>(GetCustomControl(graph));
    if (g == nullptr)
        return;
    const float fL = GetEqLowFrequency(lowFreqIndex);
    const float gL = static_cast<float>(lowGain) * 0.5f;
    const float fH = GetEqHighFrequency(highFreqIndex);
    const float gH = static_cast<float>(highGain) * 0.5f;
    SendEqRecord(g, kEqGraphFrequency, 0, &fL, 1);
    SendEqRecord(g, kEqGraphGain, 0, &gL, 1);
    SendEqRecord(g, kEqGraphFrequency, 1, &fH, 1);
    SendEqRecord(g, kEqGraphGain, 1, &gH, 1);
    constexpr double kPi = 3.14159265358979323846;
    // First-order shelves with the corner at f: t is the bilinear
    // transform's pole, A the linear gain.
    for (int band = 0; band < 2; ++band) {
        const double f = band == 0 ? fL : fH;
        const double gain = band == 0 ? gL : gH;
        const double w = 2.0 * kPi * f / kEqSampleRate;
        // Equal to -tan(pi/4 - w/2): close to -1 for a very low corner, 0 at a quarter of the
        // sampling rate and rising towards 1 at half of it.
        const double t = (std::sin(w) - 1.0) / std::cos(w);
        // These values pass the signal unchanged and stay in force for a gain of 0 dB, which
        // neither branch below handles.
        double b0 = 1.0;
        double b1 = 0.0;
        double a1 = 0.0;
        if (gain > 0.0) {
            // The sign is turned so that A is below 1 for a boost as well; 6 dB gives about 0.501.
            // The result is then the exact inverse of the cut by the same amount, so +6 dB and -6
            // dB draw mirrored curves.
            const double A = std::pow(10.0, -gain / 20.0);
            if (band == 0) {
                // Check for the low shelf: (b0 + b1) / (1 + a1) is the gain at zero frequency and
                // comes to 1 / A, about 2 for 6 dB, while (b0 - b1) / (1 - a1) at the top of the
                // range comes to 1.
                b0 = (A + 1.0 + t - A * t) / (2.0 * A);
                b1 = (1.0 + t - A + A * t) / (2.0 * A);
            } else {
                // The high shelf swaps the two ends: the gain is 1 at zero frequency and 1 / A at
                // the top.
                b0 = (1.0 + A + A * t - t) / (2.0 * A);
                b1 = (A + A * t - 1.0 + t) / (2.0 * A);
            }
            a1 = t;
        } else if (gain < 0.0) {
            const double A = std::pow(10.0, gain / 20.0);
            if (band == 0) {
                // D is the leading term of the denominator. Dividing all terms by it makes that
                // term 1, which is why the record needs no place for it.
                const double D = A + 1.0 + t - A * t;
                b0 = 2.0 * A / D;
                b1 = 2.0 * A * t / D;
                a1 = (1.0 + t - A + A * t) / D;
            } else {
                const double E = 1.0 + A + A * t - t;
                b0 = 2.0 * A / E;
                b1 = 2.0 * A * t / E;
                a1 = (A + A * t - 1.0 + t) / E;
            }
        }
        // The order is b0, b1, 0, a1, 0. The zeros hold the places of the second-order terms,
        // which a first-order shelf does not have.
        const float coef[5] = {static_cast<float>(b0), static_cast<float>(b1), 0.0f, static_cast<float>(a1), 0.0f};
        SendEqRecord(g, kEqGraphCoefficients, band, coef, 5);
    }
    // Marked once, after both bands are complete, so the redraw sees matching points and curves.
    g->SetDirty(true);
}

// ---------------------------------------------------------------------------
// LED groups

void CEditLayerBase::SetLedValue(CCustomLed* led, int value)
{
    // The LED is lit only when the value equals its own LED value. This changes the display alone;
    // the program is not written.
    if (led != nullptr)
        led->SetValue(value == led->GetLedValue() ? 1 : 0);
}

// Gives the LED value of a lit LED, and -1 for one that is dark or null.
int CEditLayerBase::GetLedValue(CCustomLed* led)
{
    return led != nullptr && led->GetValue() != 0 ? led->GetLedValue() : -1;
}

// Lights the LEDs of the group that stand for the value and puts out the others. A value that no
// LED stands for leaves the whole group dark.
void CEditLayerBase::SetLedValue(const tagVxCommonParamId& group, int value)
{
    for (int i = 0; i < GetCustomControlCount(); ++i)
        if (CCustomLed* led = GroupLed(*this, i, group))
            SetLedValue(led, value);
}

// Reads the group's choice back from the display, not from the program. The first lit LED in list
// order decides; -1 means that none is lit or that the page has no LED for the parameter.
int CEditLayerBase::GetLedValue(const tagVxCommonParamId& group)
{
    for (int i = 0; i < GetCustomControlCount(); ++i) {
        CCustomLed* led = GroupLed(*this, i, group);
        if (led != nullptr && led->GetValue() != 0)
            return led->GetLedValue();
    }
    return -1;
}
