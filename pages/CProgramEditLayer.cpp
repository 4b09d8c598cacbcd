// The program page: its table's controls, the graphs and displays, the name,
// the sub-windows it opens and closes, and the blocks dragged out of and
// dropped on its strips.
#include "pages/CProgramEditLayer.h"
#include "framework/services/tagWindowMessage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "controls/CCustomEditText.h"
#include "controls/CCustomEqGraph.h"
#include "controls/CCustomTorvelFilter.h"
#include "controls/CHfcCtrlDragReceiver.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/ParamFunc.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "pages/CMasterFxKnobAssignTable.h"
#include "pages/ProgramEditTable.h"
#include "pages/ProgramSubWindows.h"
#include "shell/CBaseWindow.h"
#include "shell/CKnobAssignMenu.h"

namespace {

// The size of the accessor's value texts and of the displays' texts.
constexpr int kTextSize = 256;

// Parameters the page reads for its own rules.
constexpr tagVxCommonParamId kVoiceMode{0, 35, 0};
constexpr tagVxCommonParamId kVocoderSwitch{5, 0, 0};
constexpr tagVxCommonParamId kArpType{8, 1, 0};
constexpr tagVxCommonParamId kArpLatch{8, 2, 0};
constexpr tagVxCommonParamId kArpKeySync{7, 2, 0};
constexpr tagVxCommonParamId kVocoderAudioIn{5, 6, 0};
constexpr tagVxCommonParamId kFx1Type{6, 1, 0};
// Effect 2 begins at index 25, not 24, while effect 1 takes 1 to 23. The ribbon assignment follows
// the type in both effects, hence 2 and 26 below.
constexpr tagVxCommonParamId kFx2Type{6, 25, 0};
// The effects' long-ribbon assignments.
constexpr tagVxCommonParamId kFx1Ribbon{6, 2, 0};
constexpr tagVxCommonParamId kFx2Ribbon{6, 26, 0};
// Timbre synthesis indexes (group 2) of the graphs.
constexpr uint32_t kFilter1Balance = 35;
constexpr uint32_t kFilter1Cutoff = 36;
constexpr uint32_t kFilter1Resonance = 37;
constexpr uint32_t kFilterRouting = 33;
constexpr uint32_t kFilter2Type = 41;
constexpr uint32_t kFilter2Cutoff = 42;
constexpr uint32_t kFilter2Resonance = 43;
// No graph uses the two sync switches: the knob-assign menu is built from those of the pressed
// control's timbre.
constexpr uint32_t kLfo1BpmSync = 82;
constexpr uint32_t kLfo2BpmSync = 89;
// The EQ parameters (group 4) the response is drawn from.
constexpr uint32_t kEqLowFreq = 48;
constexpr uint32_t kEqLowGain = 49;
constexpr uint32_t kEqHighFreq = 50;
constexpr uint32_t kEqHighGain = 51;
// The EQ cache's rows.
enum { kCacheHighFreq = 0, kCacheHighGain = 1, kCacheLowFreq = 2, kCacheLowGain = 3 };
// The filter graphs' handle a = resonance + 127, b = 2 x cutoff.
constexpr int kResonanceOffset = 127;
// Both handle values share this scale: a cutoff of 127 gives 2 x 127 = 254 and a resonance of 127
// gives 127 + 127 = 254, so both stay below 256.
constexpr int kFilterHandleMax = 256;
constexpr uint32_t kFilterLineColour = 0xFFFFFFFFu;
constexpr uint32_t kFilterFillColour = 0xFF555555u;
// Where a strip's drag image carries its label, and in which font.
constexpr int kDragLabelX = 5;
constexpr int kDragLabelY = 5;
constexpr int kDragFontWidth = 6;
constexpr int kDragFontHeight = 9;
// A left press with the Control key is the page's right press.
constexpr int kControlKey = 8;

}  // namespace

// clang-format off
const CProgramEditLayer::tagParameterArea CProgramEditLayer::sm_amParameterAreas[5] = {
    {kAreaTimbreSynth, 0, 7, 150, 294, 303},
    {kAreaTimbreSynth, 1, 299, 150, 587, 303},
    {kAreaArpeggiator, 0, 55, 431, 178, 467},
    {kAreaVocoder, 0, 244, 431, 333, 467},
    {kAreaMasterEffect, 0, 350, 431, 578, 467},
};
// clang-format on

CProgramEditLayer::CProgramEditLayer() = default;

CProgramEditLayer::~CProgramEditLayer() = default;

bool CProgramEditLayer::Create(CHfcWindow* window)
{
    return CEditLayerBase::Create(0, 0, kWidth, kHeight, window);
}

// The order matters: the filter graphs take m_pBackground as their backdrop while the table's
// controls are made, and UpdateAllParameters needs those controls to exist. The window is marked
// open last, once the page shows the program.
bool CProgramEditLayer::OnCreate()
{
    LoadBackground("ProgramEdit");
    DrawBackground();
    CreateControlsFromTable(kProgramEditControls);
    UpdateAllParameters();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

// Builds the two filter graph classes here, because they need the page's background and their own
// value scale, and leaves the other classes to the base. A graph whose Create fails is deleted and
// null is returned, so callers must expect null.
CCustomControl* CProgramEditLayer::CreateTableControl(const tagEditControlRow& row, int index)
{
    if (row.iClass == kEditCtlFilterGraphA || row.iClass == kEditCtlFilterGraphB) {
        tagQDCtrlFilterGraphParam p = CQDCtrlFilterGraph::sm_mInitParam;
        p.iX = row.iX;
        p.iY = row.iY;
        p.iWidth = row.iWidth;
        p.iHeight = row.iHeight;
        p.pBackBmp = m_pBackground;
        p.iBackX = row.iX;
        p.iBackY = row.iY;
        p.iHandleSize = 0;
        p.iMinValue = 0;
        p.iMaxValue = kFilterHandleMax;
        p.uLineColor = kFilterLineColour;
        p.uFillColor = kFilterFillColour;
        CCustomControl* made = nullptr;
        if (row.iClass == kEditCtlFilterGraphA) {
            auto* c = new CCustomTorvelFilterA;
            if (c->Create(&p, index, row.iEditKind)) {
                c->SetDisabledAlpha(kGraphDisabledAlpha);
                made = c;
            } else {
                delete c;
            }
        } else {
            auto* c = new CCustomTorvelFilterB;
            if (c->Create(&p, index, row.iEditKind)) {
                c->SetDisabledAlpha(kGraphDisabledAlpha);
                made = c;
            } else {
                delete c;
            }
        }
        return made;
    }
    CCustomControl* made = CEditLayerBase::CreateTableControl(row, index);
    if (auto* graph = dynamic_cast<CCustomEqGraph*>(made))
        graph->SetDisabledAlpha(kGraphDisabledAlpha);
    return made;
}

// ---------------------------------------------------------------------------
// Small helpers

int CProgramEditLayer::Param(uint32_t group, uint32_t index, uint32_t sub)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    // Without an accessor or a program the answer is 0, which callers cannot tell from a stored 0:
    // IsTimbre2Enable then says false and the vocoder counts as off, so UpdateParameter closes
    // their windows.
    if (accessor == nullptr || m_pProgram == nullptr)
        return 0;
    return accessor->GetParameter(m_pProgram, tagVxCommonParamId{group, index, sub});
}

int CProgramEditLayer::TimbreOf(int index)
{
    return static_cast<int>(GetControlCommonId(GetCustomControl(index)).sub);
}

bool CProgramEditLayer::IsTimbre2Enable()
{
    return Param(kVoiceMode.group, kVoiceMode.index) != 0;
}

// Acts only on a change, so a refresh that alters nothing does not redraw the graph. The state is
// set through CCustomControl and the redraw is asked for through CHfcControl, two base types of
// the same object, hence the cross cast.
void CProgramEditLayer::SetGraphEnabled(int index, bool enabled)
{
    CCustomControl* c = GetCustomControl(index);
    if (c == nullptr || c->GetEnabled() == enabled)
        return;
    c->SetEnabled(enabled);
    if (auto* w = dynamic_cast<CHfcControl*>(c))
        w->SetDirty(true);
}

// ---------------------------------------------------------------------------
// The edit

bool CProgramEditLayer::OnMessageWindowShowing(CHfcControl* control)
{
    // Two ranges of edit kinds show no value message: the open buttons up to the text display, and
    // the EQ graph up to the drag strips. Both tests rely on the order of the edit kind constants,
    // so a new kind placed inside a range falls silent too.
    const int kind = control->GetData();
    if (kind >= kProgramEditOpenSynth1 && kind <= kProgramEditTextDisplay)
        return false;
    if (kind >= kProgramEditEqGraph && kind <= kEditKindDragSource)
        return false;
    return true;
}

// The open buttons use only the fact that they were pressed; their value is ignored. Pressing one
// whose window is already open brings that window forward, since OpenSubWindow reuses the slot.
// Other kinds are ordinary parameter edits for the base.
void CProgramEditLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    LeaveAllTextEdit();
    switch (control->GetData()) {
    case kProgramEditOpenSynth1: OpenTimbreEditWindow(0); break;
    case kProgramEditOpenSynth2: OpenTimbreEditWindow(1); break;
    case kProgramEditOpenEq1: OpenTimbreEqEditWindow(0); break;
    case kProgramEditOpenEq2: OpenTimbreEqEditWindow(1); break;
    case kProgramEditOpenArp: OpenArpEditWindow(); break;
    case kProgramEditOpenVocoder: OpenVocoderEditWindow(); break;
    case kProgramEditOpenMfx: OpenMfxEditWindow(); break;
    default: CEditLayerBase::OnHfcCtrlIntValueChanged(control, value); break;
    }
}

// Takes an entered name and refuses it whole if one byte is above 127; otherwise it stores the
// name, marks the library, sends the characters to the instrument and tells the pages to refresh.
// A null text counts as an empty name.
void CProgramEditLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text)
{
    if (control == nullptr || control->GetData() != kProgramEditName || m_pProgram == nullptr)
        return;
    // One byte longer than strncpy may fill, and zeroed, so the copy is terminated even when the
    // text has 256 characters or more.
    char name[kTextSize + 1] = {};
    if (text != nullptr)
        std::strncpy(name, static_cast<const char*>(text), kTextSize);
    for (const char* p = name; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) > 127) {
            // Refused: every page shows the stored name again.
            SendChangeParameterMessage(false);
            return;
        }
    }
    m_pProgram->SetProgramName(name);
    UpdateControlMessageWindow(control);
    Modified();
    // The name goes out as the record holds it, blank-padded: the
    // instrument shows the same eight characters the library stores.
    const uint8_t* record = m_pProgram->GetDataPtr();
    // The record is read after SetProgramName, so it holds the new name. Character i travels under
    // the id {0, i, 0}, that is {0, 0, 0} to {0, 7, 0}.
    for (uint32_t i = 0; i < static_cast<uint32_t>(CProgram::kNameLength); ++i)
        SendParameterChange(tagVxCommonParamId{0, i, 0}, record[i]);
    SendChangeParameterMessage(false);
}

// Refreshes one control by its edit kind: the buttons of timbre 2 and the vocoder follow the
// switch their window depends on, the displays and graphs have their own methods, and the rest
// goes to the base. The closing checks after the switch run whatever the control was; they may
// repeat for each control, because closing a window that is not open does nothing.
void CProgramEditLayer::UpdateParameter(int index)
{
    CHfcControl* w = GetControl(index);
    CCustomControl* c = GetCustomControl(index);
    if (w == nullptr || c == nullptr)
        return;
    bool base = false;
    switch (w->GetData()) {
    case kProgramEditOpenSynth2:
    case kProgramEditOpenEq2:
        if (c->GetEnabled() != IsTimbre2Enable())
            c->SetEnabled(IsTimbre2Enable());
        break;
    case kProgramEditOpenVocoder: {
        const bool on = Param(kVocoderSwitch.group, kVocoderSwitch.index) != 0;
        if (c->GetEnabled() != on)
            c->SetEnabled(on);
        break;
    }
    case kProgramEditName: UpdateProgramName(index); break;
    case kProgramEditTextDisplay: UpdateParameterDisplay(index); break;
    case kProgramEditEqGraph: UpdateEqGraph(index); break;
    case kProgramEditFilterGraphA: UpdateFilterGraphA(index); break;
    case kProgramEditFilterGraphB: UpdateFilterGraphB(index); break;
    default: base = true; break;
    }
    // Windows with nothing left to edit close at the next refresh, however
    // the switch was turned (here, on another page or on the instrument).
    if (Param(kVocoderSwitch.group, kVocoderSwitch.index) == 0)
        CloseVocoderEditWindow();
    if (!IsTimbre2Enable()) {
        CloseTimbreEditWindow(1);
        CloseTimbreEqEditWindow(1);
    }
    if (base)
        CEditLayerBase::UpdateParameter(index);
}

// The curve is recalculated only when one of the four values differs from the cache, which has one
// column per timbre; a timbre outside 0 and 1 would index past it, hence the early return. The
// cache is filled before CalcEqCoef, so the next refresh with the same values skips it.
void CProgramEditLayer::UpdateEqGraph(int index)
{
    const int t = TimbreOf(index);
    if (t < 0 || t > 1)
        return;
    const uint32_t sub = static_cast<uint32_t>(t);
    const int lowFreq = Param(4, kEqLowFreq, sub);
    const int lowGain = Param(4, kEqLowGain, sub);
    const int highFreq = Param(4, kEqHighFreq, sub);
    const int highGain = Param(4, kEqHighGain, sub);
    if (m_aiEqCache[kCacheLowFreq][t] != lowFreq || m_aiEqCache[kCacheLowGain][t] != lowGain ||
        m_aiEqCache[kCacheHighFreq][t] != highFreq || m_aiEqCache[kCacheHighGain][t] != highGain) {
        m_aiEqCache[kCacheLowFreq][t] = lowFreq;
        m_aiEqCache[kCacheLowGain][t] = lowGain;
        m_aiEqCache[kCacheHighFreq][t] = highFreq;
        m_aiEqCache[kCacheHighGain][t] = highGain;
        CalcEqCoef(index, lowFreq, lowGain, highFreq, highGain);
    }
    if (t == 1)
        SetGraphEnabled(index, IsTimbre2Enable());
}

// The graph itself serves as the cache: its shown type and handle are compared with the program's
// values and set only on a difference. The balance parameter is what goes to the graph as its
// filter type, where graph B passes a real type parameter.
void CProgramEditLayer::UpdateFilterGraphA(int index)
{
    auto* graph = dynamic_cast<CQDCtrlFilterGraph*>(GetCustomControl(index));
    if (graph == nullptr)
        return;
    const int t = TimbreOf(index);
    const uint32_t sub = static_cast<uint32_t>(t);
    const int type = Param(2, kFilter1Balance, sub);
    // A cutoff of 64 and a resonance of 20 become b = 128 and a = 147.
    const tagFilterValue v{0, Param(2, kFilter1Resonance, sub) + kResonanceOffset, 2 * Param(2, kFilter1Cutoff, sub)};
    // The start values of -1 match no handle made from parameters of 0 or more, so if
    // GetFilterValue leaves them alone the graph is set.
    tagFilterValue shown{0, -1, -1};
    graph->GetFilterValue(&shown, 0);
    if (graph->GetFilterType() != type || shown.iA != v.iA || shown.iB != v.iB) {
        graph->SetFilterType(type, false);
        graph->SetFilterValue(&v, true);
    }
    if (t == 1)
        SetGraphEnabled(index, IsTimbre2Enable());
}

void CProgramEditLayer::UpdateFilterGraphB(int index)
{
    auto* graph = dynamic_cast<CQDCtrlFilterGraph*>(GetCustomControl(index));
    if (graph == nullptr)
        return;
    const int t = TimbreOf(index);
    const uint32_t sub = static_cast<uint32_t>(t);
    const int type = Param(2, kFilter2Type, sub);
    const tagFilterValue v{0, Param(2, kFilter2Resonance, sub) + kResonanceOffset, 2 * Param(2, kFilter2Cutoff, sub)};
    tagFilterValue shown{0, -1, -1};
    graph->GetFilterValue(&shown, 0);
    if (graph->GetFilterType() != type || shown.iA != v.iA || shown.iB != v.iB) {
        graph->SetFilterType(type, false);
        graph->SetFilterValue(&v, true);
    }
    // Graph B has a second condition: with routing 0 it is dimmed for either timbre. For timbre 2
    // the routing and the voice mode must both be nonzero; for timbre 1 the routing alone decides.
    SetGraphEnabled(index, Param(2, kFilterRouting, sub) != 0 && (t == 0 || IsTimbre2Enable()));
}

// Writes the text of one display, chosen by a selector and not by a parameter id. The text starts
// empty, so an unknown selector, a missing program or a ribbon line whose effect is off leaves a
// blank display.
void CProgramEditLayer::MakeDisplayText(int selector, char* text, int size)
{
    text[0] = '\0';
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr || size <= 0)
        return;
    char value[kTextSize] = {};
    switch (selector) {
    case kProgramDisplayArpType: accessor->GetParameterValueString(m_pProgram, kArpType, text, size); break;
    case kProgramDisplayArpLatchKeySync:
        // The blanks are as wide as "[Latch]", seven characters, so "[KeySync]" keeps its column
        // whether the latch is on or off.
        std::snprintf(text, static_cast<size_t>(size), "%s%s",
                      accessor->GetParameter(m_pProgram, kArpLatch) != 0 ? "[Latch]" : "       ",
                      accessor->GetParameter(m_pProgram, kArpKeySync) != 0 ? "  [KeySync]" : "");
        break;
    case kProgramDisplayVocoderSource:
        accessor->GetParameterValueString(m_pProgram, kVocoderAudioIn, text, size);
        break;
    case kProgramDisplayFx1Type:
    case kProgramDisplayFx2Type: {
        const bool first = selector == kProgramDisplayFx1Type;
        accessor->GetParameterValueString(m_pProgram, first ? kFx1Type : kFx2Type, value, kTextSize);
        std::snprintf(text, static_cast<size_t>(size), first ? "Effect1: %s" : "Effect2: %s", value);
        break;
    }
    case kProgramDisplayFx1Ribbon:
    case kProgramDisplayFx2Ribbon: {
        // The parameter the long ribbon moves in the effect, by name; an
        // effect that is off has none to show.
        const unsigned effect = selector == kProgramDisplayFx1Ribbon ? 0u : 1u;
        if (accessor->GetParameter(m_pProgram, effect == 0 ? kFx1Type : kFx2Type) == 0)
            break;
        // The table is made anew for each refresh, because which parameters may be assigned
        // depends on the effect's current type. A stored 31 comes out as "Assign Off" between the
        // brackets, its quotes included.
        const CMasterFxKnobAssignTable table(m_pProgram, effect);
        const int assigned = accessor->GetParameter(m_pProgram, effect == 0 ? kFx1Ribbon : kFx2Ribbon);
        std::snprintf(text, static_cast<size_t>(size), "[%s]", table.GetParameterNameByParameterIndex(assigned));
        break;
    }
    default: break;
    }
}

void CProgramEditLayer::SetDisplayText(int index, const char* text)
{
    CCustomControl* c = GetCustomControl(index);
    auto* w = dynamic_cast<CHfcControl*>(c);
    if (c == nullptr || w == nullptr)
        return;
    char shown[kTextSize] = {};
    c->GetText(shown, kTextSize);
    if (std::strncmp(shown, text, kTextSize) != 0)
        w->SetPtrValue(const_cast<char*>(text), true);
}

void CProgramEditLayer::UpdateParameterDisplay(int index)
{
    CCustomControl* c = GetCustomControl(index);
    if (c == nullptr)
        return;
    char text[kTextSize] = {};
    // A display has no parameter of its own: the group field of its table id holds the selector
    // for MakeDisplayText.
    MakeDisplayText(static_cast<int>(c->GetControlInfo().id.group), text, kTextSize);
    SetDisplayText(index, text);
}

void CProgramEditLayer::UpdateProgramName(int index)
{
    auto* field = dynamic_cast<CCustomEditText*>(GetCustomControl(index));
    if (field == nullptr || m_pProgram == nullptr)
        return;
    // Typing is the musician's until it is committed or cancelled.
    if (field->IsEditing())
        return;
    char name[CProgram::kNameLength + 1] = {};
    std::memcpy(name, m_pProgram->GetProgramName(), CProgram::kNameLength);
    // Trailing blanks and zeros go, so "Bass" padded with four blanks is compared with the field
    // as plain "Bass"; blanks inside the name stay.
    for (int i = CProgram::kNameLength - 1; i >= 0 && (name[i] == ' ' || name[i] == '\0'); --i)
        name[i] = '\0';
    char shown[kTextSize] = {};
    field->GetText(shown, kTextSize);
    if (std::strncmp(name, shown, CProgram::kNameLength) != 0)
        field->SetPtrValue(name, true);
}

// ---------------------------------------------------------------------------
// Messages

void CProgramEditLayer::OnMessageReceived(CWindowManager* manager, tagWindowMessage message,
                                          CWindowManagerListener* sender)
{
    if (message.id == kWmBlockDropped) {
        // The page that wrote the block sends the whole program, once.
        if (sender == static_cast<CWindowManagerListener*>(this))
            TransmitCurrentProgram();
        return;
    }
    CEditLayerBase::OnMessageReceived(manager, message, sender);
}

// ---------------------------------------------------------------------------
// Sub-windows

CBaseWindow* CProgramEditLayer::GetTimbreEditWindow(int timbre) const
{
    return timbre == 0 || timbre == 1 ? m_apTimbreEditWindow[timbre] : nullptr;
}

CBaseWindow* CProgramEditLayer::GetTimbreEqEditWindow(int timbre) const
{
    return timbre == 0 || timbre == 1 ? m_apTimbreEqEditWindow[timbre] : nullptr;
}

// Brings a sub-window forward, making it first when the slot is empty. The timbre is -1 for
// windows that belong to the whole program. The slot is a reference to the page's member, so
// clearing and filling it here updates the page's own record.
void CProgramEditLayer::OpenSubWindow(CBaseWindow*& slot, int32_t kind, const char* title, int timbre)
{
    CBaseWindow* window = m_pWindow;
    if (window == nullptr)
        return;
    // A window that went without telling us (destroyed with its frame) is
    // no longer our child: forget it.
    bool child = false;
    // Only pointers are compared here: the slot may point to a window that is already deleted, so
    // it must not be dereferenced until it is found among the children.
    for (int i = 0; i < window->GetChildWindowCount(); ++i)
        child = child || window->GetChildWindow(i) == slot;
    if (!child)
        slot = nullptr;
    if (slot == nullptr) {
        window->HideMessage();
        int x = 0;
        int y = 0;
        window->GetWindowPosition(&x, &y);
        tagWindowParam param = *window->GetWindowParam();
        param.pParent = window;
        // The new window is offset by 30 both ways: a program window at 100, 50 opens its child at
        // 130, 80. A failed creation leaves the slot null, and showing is skipped.
        slot = CreateProgramSubWindow(kind, title, x + 30, y + 30, param, m_iProgramIndex, timbre);
    }
    if (slot != nullptr) {
        slot->Show();
        slot->Activate();
    }
    ClearPress();
}

void CProgramEditLayer::CloseSubWindow(CBaseWindow*& slot)
{
    if (slot == nullptr)
        return;
    // Destroy may clear the slot through ForgetSubWindow while it runs, so the call goes through a
    // copy of the pointer.
    CBaseWindow* closing = slot;
    // The window tells its opener as it closes (ForgetSubWindow); one that
    // refuses (its mouse held) stays and is asked again next time.
    if (closing->Destroy(false))
        slot = nullptr;
}

void CProgramEditLayer::OpenTimbreEditWindow(int timbre)
{
    if (timbre == 0 || timbre == 1)
        OpenSubWindow(m_apTimbreEditWindow[timbre], kWindowKindTimbreSynth, "Timbre Synth Edit", timbre);
}

void CProgramEditLayer::OpenTimbreEqEditWindow(int timbre)
{
    if (timbre == 0 || timbre == 1)
        OpenSubWindow(m_apTimbreEqEditWindow[timbre], kWindowKindTimbreEq, "Timbre EQ Edit", timbre);
}

void CProgramEditLayer::OpenArpEditWindow()
{
    OpenSubWindow(m_pArpEditWindow, kWindowKindArpeggiator, "Arpeggiator Edit", -1);
}

void CProgramEditLayer::OpenVocoderEditWindow()
{
    OpenSubWindow(m_pVocoderEditWindow, kWindowKindVocoder, "Vocoder Edit", -1);
}

void CProgramEditLayer::OpenMfxEditWindow()
{
    OpenSubWindow(m_pMfxEditWindow, kWindowKindMasterEffect, "MFX Edit", -1);
}

void CProgramEditLayer::CloseTimbreEditWindow(int timbre)
{
    if (timbre == 0 || timbre == 1)
        CloseSubWindow(m_apTimbreEditWindow[timbre]);
}

void CProgramEditLayer::CloseTimbreEqEditWindow(int timbre)
{
    if (timbre == 0 || timbre == 1)
        CloseSubWindow(m_apTimbreEqEditWindow[timbre]);
}

void CProgramEditLayer::CloseArpEditWindow()
{
    CloseSubWindow(m_pArpEditWindow);
}

void CProgramEditLayer::CloseVocoderEditWindow()
{
    CloseSubWindow(m_pVocoderEditWindow);
}

void CProgramEditLayer::CloseMfxEditWindow()
{
    CloseSubWindow(m_pMfxEditWindow);
}

void CProgramEditLayer::CloseAllSubWindows()
{
    for (int t = 0; t < 2; ++t) {
        CloseTimbreEditWindow(t);
        CloseTimbreEqEditWindow(t);
    }
    CloseArpEditWindow();
    CloseMfxEditWindow();
    CloseVocoderEditWindow();
}

// Called as a sub-window closes. The pointer must be the window's CBaseWindow address turned to
// void, since it is compared as an address and not dereferenced; an unknown one changes nothing. A
// new kind of sub-window needs its slot in this list, or its pointer stays behind after it closes.
void CProgramEditLayer::ForgetSubWindow(void* child)
{
    CBaseWindow** slots[] = {&m_apTimbreEditWindow[0],   &m_apTimbreEditWindow[1], &m_apTimbreEqEditWindow[0],
                             &m_apTimbreEqEditWindow[1], &m_pArpEditWindow,        &m_pVocoderEditWindow,
                             &m_pMfxEditWindow};
    for (CBaseWindow** slot : slots)
        if (*slot != nullptr && static_cast<void*>(*slot) == child)
            *slot = nullptr;
}

// ---------------------------------------------------------------------------
// Mouse

bool CProgramEditLayer::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int)
{
    LeaveAllTextEdit();
    return false;
}

// Tells which area holds a point, the edges included: at y 200, x 294 is still timbre 1 and x 299
// is already timbre 2, while 295 to 298 belong to neither. The areas do not overlap, so the order
// of the table does not matter. On a miss both outputs are reset, to kAreaNone and -1.
bool CProgramEditLayer::IsParameterArea(int& kind, int& timbre, int x, int y)
{
    for (const tagParameterArea& a : sm_amParameterAreas) {
        if (x >= a.iLeft && x <= a.iRight && y >= a.iTop && y <= a.iBottom) {
            kind = a.iKind;
            timbre = a.iTimbre;
            return true;
        }
    }
    kind = kAreaNone;
    timbre = -1;
    return false;
}

// A second way to the windows of the open buttons. It repeats their conditions, since a click on
// the background is not stopped by a disabled button: without the checks the vocoder window would
// open with its switch off, and the next refresh would close it.
bool CProgramEditLayer::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int)
{
    int kind = kAreaNone;
    int timbre = -1;
    if (!IsParameterArea(kind, timbre, x, y))
        return false;
    switch (kind) {
    case kAreaTimbreSynth:
        if (timbre == 1 && !IsTimbre2Enable())
            return false;
        OpenTimbreEditWindow(timbre);
        return true;
    case kAreaArpeggiator: OpenArpEditWindow(); return true;
    case kAreaVocoder:
        if (Param(kVocoderSwitch.group, kVocoderSwitch.index) == 0)
            return false;
        OpenVocoderEditWindow();
        return true;
    case kAreaMasterEffect: OpenMfxEditWindow(); return true;
    default: return false;
    }
}

bool CProgramEditLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags)
{
    if ((flags & kControlKey) != 0)
        return PreCtrlMouseLButtonDown(control, x, y, flags);
    CCustomControl* custom = CustomOf(control);
    // A press on a text field leaves the edit running, as it may be the very field being typed in.
    if (custom == nullptr || custom->GetControlType() != kCustomTypeEditText)
        LeaveAllTextEdit();
    if (control->GetData() != kProgramEditKnobAssign || custom == nullptr)
        return CEditLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, flags);
    // The knob-assign menu at the press, the current assignment ticked.
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr)
        return true;
    const tagVxCommonParamId id = GetControlCommonId(custom);
    const int current = accessor->GetParameter(m_pProgram, id);
    CKnobAssignMenu menu(Param(2, kLfo1BpmSync, id.sub) != 0, Param(2, kLfo2BpmSync, id.sub) != 0);
    menu.SetSelectedItem(current);
    // Page origin plus control origin plus press: with the page at 0, 0, a control at 40, 100
    // pressed at 5, 3 puts the menu at 45, 103.
    const int wx = GetRect().left + control->GetRect().left;
    const int wy = GetRect().top + control->GetRect().top;
    const int choice = menu.Execute(wx + x, wy + y, GetParentWindow());
    // Picking the ticked entry again writes nothing, so no edit is made for it.
    if (choice != CKnobAssignMenu::kCancelled && choice != current)
        WriteEdit(control, id, choice, false);
    ClearPress();
    return true;
}

bool CProgramEditLayer::OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int, int, int)
{
    switch (control->GetData()) {
    case kProgramEditName:
        LeaveAllTextEdit();
        if (auto* field = dynamic_cast<CCustomEditText*>(CustomOf(control)))
            field->EnterEdit(nullptr);
        return true;
    case kProgramEditEqGraph: {
        const int t = TimbreOf(control->GetId());
        if (t == 0 || (t == 1 && IsTimbre2Enable()))
            OpenTimbreEqEditWindow(t);
        return true;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Blocks

const char* CProgramEditLayer::GetDragLabel(uint32_t blockType, uint32_t number)
{
    switch (blockType) {
    case CBlockData::kTypeTimbre: return number == 1 ? "TIMBRE 2" : "TIMBRE 1";
    case CBlockData::kTypeMfxSet: return "MASTER EFFECT";
    case CBlockData::kTypeVocoder: return "VOCODER";
    case CBlockData::kTypeArpeggiator: return "ARPEGGIATOR";
    case CBlockData::kTypeRibbon: return "RIBBON";
    default: return nullptr;
    }
}

void CProgramEditLayer::DrawDragImage(CHfcOffscreenContext* image, int width, int height, const char* label)
{
    if (image == nullptr)
        return;
    image->SetBrushColor(0xFFFFFFFFu);
    image->FillRect(0, 0, width, height);
    CHfcBmp* font = GetBitmap("LcdChar");
    if (label != nullptr && font != nullptr)
        image->DrawBmpText(kDragLabelX, kDragLabelY, label, static_cast<int>(std::strlen(label)), font, kDragFontWidth,
                           kDragFontHeight);
}

// Starts a drag from a strip: reads the strip's block out of the library, paints an image of the
// strip's size, puts the block in the flavour and tracks the mouse. It returns false when the
// control is no strip or has nothing to give, and true once the drag was tracked, whatever became
// of it.
bool CProgramEditLayer::OnControlTrackDrag(CHfcControl* control, int x, int y)
{
    if (control == nullptr || control->GetData() != kEditKindDragSource)
        return false;
    auto* strip = dynamic_cast<CHfcCtrlDragReceiver*>(control);
    CBlockAccessor* blocks = GetBlockAccessor();
    if (strip == nullptr || blocks == nullptr)
        return false;
    const uint32_t type = static_cast<uint32_t>(strip->GetReceiverType());
    const uint32_t number = static_cast<uint32_t>(strip->GetReceiverNumber());
    // Timbre 2 carries nothing while the program plays one timbre.
    if (type == CBlockData::kTypeTimbre && number == 1 && !IsTimbre2Enable())
        return false;
    CBlockData block = blocks->GetBlockData(m_pBankList, type, static_cast<uint32_t>(m_iProgramIndex), number,
                                            static_cast<uint32_t>(strip->GetReceiverValue()));
    CHfcDragFlavor flavor;
    flavor.Create(control->GetWidth(), control->GetHeight());
    DrawDragImage(flavor.GetDragImage(), control->GetWidth(), control->GetHeight(), GetDragLabel(type, number));
    // IsPossibleToDragReceive looks for this same clipboard type, which is how a strip recognises
    // a block it can take.
    flavor.AddData(CBlockAccessor::GetClipboardType(type), block.GetData(), block.GetSize(), -1);
    flavor.TrackDrag(-x, -y);
    flavor.Destroy();
    return true;
}

int CProgramEditLayer::IsPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor)
{
    if (control == nullptr || flavor == nullptr || control->GetData() != kEditKindDragSource)
        return 0;
    auto* strip = dynamic_cast<CHfcCtrlDragReceiver*>(control);
    if (strip == nullptr)
        return 0;
    const uint32_t type = static_cast<uint32_t>(strip->GetReceiverType());
    const uint32_t clip = CBlockAccessor::GetClipboardType(type);
    bool holds = false;
    for (int i = 0; i < flavor->GetCount(); ++i)
        holds = holds || flavor->GetType(i) == clip;
    if (!holds || clip == 0)
        return 0;
    // Blocks of the other types answer 1 even for a drag begun on this page; DropFromElsewhere
    // later writes them only in mode 3.
    if (type != CBlockData::kTypeTimbre)
        return 1;
    if (strip->GetReceiverNumber() == 1 && !IsTimbre2Enable())
        return 0;
    // From this page a timbre moves (the two exchange) or, with Option,
    // copies; from elsewhere it copies.
    return m_iPressedControl != -1 ? 3 : 1;
}

// Carries out a drop: checks the strip and the block again, lets the method for the block type
// write, and goes on only if the program's bytes really changed. Then it marks the library,
// refreshes the pages and announces the drop; when that announcement comes back to this page,
// OnMessageReceived sends the whole program.
bool CProgramEditLayer::OnControlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, CBlockData& block, int mode)
{
    if (control == nullptr || control->GetData() != kEditKindDragSource || m_pProgram == nullptr)
        return false;
    auto* strip = dynamic_cast<CHfcCtrlDragReceiver*>(control);
    if (strip == nullptr || IsPossibleToDragReceive(control, flavor) == 0)
        return false;
    const uint32_t type = static_cast<uint32_t>(strip->GetReceiverType());
    if (!CBlockAccessor::IsBlockType(block, type))
        return false;
    uint8_t before[CProgram::kRecordSize];
    // The drop methods write to the library by m_iProgramIndex, not through m_pProgram. The
    // comparison works only while m_pProgram points at that same record; otherwise a drop would
    // look as if it wrote nothing.
    std::memcpy(before, m_pProgram->GetDataPtr(), sizeof(before));
    switch (type) {
    case CBlockData::kTypeTimbre:
        OnDropReceiveTimbre(static_cast<unsigned>(strip->GetReceiverNumber()), block, mode);
        break;
    case CBlockData::kTypeMfxSet: OnDropReceiveMfxSet(block, mode); break;
    case CBlockData::kTypeVocoder: OnDropReceiveVocoder(block, mode); break;
    case CBlockData::kTypeArpeggiator: OnDropReceiveArp(block, mode); break;
    case CBlockData::kTypeRibbon: OnDropReceiveRibbon(block, mode); break;
    default: return false;
    }
    // A drop that wrote nothing (a block dropped where it came from) leaves
    // the library unmarked and sends nothing.
    if (std::memcmp(before, m_pProgram->GetDataPtr(), sizeof(before)) == 0)
        return false;
    Modified();
    SendChangeParameterMessage(false);
    SendMessageToProgramWindow(EfMakeMessage(kWmBlockDropped, m_sWindowId.windowNumber, m_iProgramIndex, 0, 0),
                               m_sWindowId, 0);
    return true;
}

// Modes 1 and 3 overwrite the target timbre; mode 2 exchanges it with the timbre the block came
// from. An exchange of a timbre with itself, or with a source number above 1, does nothing, and
// OnControlDragReceive then finds the record unchanged.
void CProgramEditLayer::OnDropReceiveTimbre(unsigned target, CBlockData& block, int mode)
{
    CBlockAccessor* blocks = GetBlockAccessor();
    if (blocks == nullptr || target > 1)
        return;
    const uint32_t program = static_cast<uint32_t>(m_iProgramIndex);
    if (mode == 1 || mode == 3) {
        blocks->SetBlockData(m_pBankList, block, CBlockData::kTypeTimbre, program, target, 0);
        return;
    }
    const uint32_t source = block.GetBlockTimbreNumber();
    if (mode != 2 || source == target || source > 1)
        return;
    // The two timbres change places.
    CBlockData old = blocks->GetBlockData(m_pBankList, CBlockData::kTypeTimbre, program, target, 0);
    // The old timbre had to be read before this write, which replaces it. Dragging timbre 1 onto
    // timbre 2 has source 0 and target 1: the block goes to 1, and what was there goes to 0.
    blocks->SetBlockData(m_pBankList, block, CBlockData::kTypeTimbre, program, target, 0);
    blocks->SetBlockData(m_pBankList, old, CBlockData::kTypeTimbre, program, source, 0);
}

namespace {

// The blocks of one per program are taken only from another program's page.
void DropFromElsewhere(CBankList* library, CBlockData& block, uint32_t type, int program, int mode)
{
    CBlockAccessor* blocks = GetBlockAccessor();
    // Any other mode leaves the record untouched, which OnControlDragReceive takes as no change,
    // so nothing is sent.
    if (blocks != nullptr && mode == 3)
        blocks->SetBlockData(library, block, type, static_cast<uint32_t>(program), 0, 0);
}

}  // namespace

// This and the three methods after it differ only in the block type they pass;
// OnControlDragReceive has already checked that the block is of that type.
void CProgramEditLayer::OnDropReceiveArp(CBlockData& block, int mode)
{
    DropFromElsewhere(m_pBankList, block, CBlockData::kTypeArpeggiator, m_iProgramIndex, mode);
}

void CProgramEditLayer::OnDropReceiveVocoder(CBlockData& block, int mode)
{
    DropFromElsewhere(m_pBankList, block, CBlockData::kTypeVocoder, m_iProgramIndex, mode);
}

void CProgramEditLayer::OnDropReceiveMfxSet(CBlockData& block, int mode)
{
    DropFromElsewhere(m_pBankList, block, CBlockData::kTypeMfxSet, m_iProgramIndex, mode);
}

void CProgramEditLayer::OnDropReceiveRibbon(CBlockData& block, int mode)
{
    DropFromElsewhere(m_pBankList, block, CBlockData::kTypeRibbon, m_iProgramIndex, mode);
}
