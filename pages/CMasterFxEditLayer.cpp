// The master-effect page: its controls from the table, the layout that
// follows the effect types, the edits, the popups and the effect blocks.
#include "pages/CMasterFxEditLayer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/CCustomDragReceiver.h"
#include "controls/CCustomEditText.h"
#include "controls/CCustomStaticText.h"
#include "data/model/CBlockAccessor.h"
#include "data/model/CBlockData.h"
#include "data/model/CProgram.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/X8830Record.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcWindow.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/Utility.h"
#include "pages/CMasterFxKnobAssignTable.h"
#include "pages/MasterFxEditTable.h"
#include "shell/CBaseWindow.h"

namespace {

// The size of the accessor's value texts.
constexpr int kValueTextSize = 256;
// Master-effect blocks are the effects' record bytes.
constexpr uint32_t kMfxBlock = CBlockData::kTypeMfx;
// Where the effect blocks lie in the record.
constexpr int kEffectBytesFirst = kX8830MfxBase;
// The span covers all effects together, because a drop can change two of them;
// OnControlDragReceive compares it before and after.
constexpr int kEffectBytesCount = kX8830NumMfx * kX8830MfxSize;

// A line's place in the table becomes its control id, and OnCreate finds controls by fixed
// offsets. A line added without raising the count stops the build here.
static_assert(sizeof(kMasterFxEditControls) / sizeof(kMasterFxEditControls[0]) == CMasterFxEditLayer::kControlCount,
              "one table line per control");

// The ribbon texts of the two labels.
const char* const kRibbonLabelText[2] = {"Long Ribbon (Filter)", "Long Ribbon Polarity"};

// A table line may name no bitmap; null is then passed on without a lookup.
CHfcBmp* Bitmap(const char* name)
{
    return name != nullptr ? GetBitmap(name) : nullptr;
}

}  // namespace

// The definition that goes with the in-class initializer; before C++17 a static constexpr array
// that is used by address needs it to link.
constexpr int CMasterFxEditLayer::kGridTopY[kEffects];

// clang-format off
const tagVxCommonParamId CMasterFxEditLayer::sm_amFxParamIdTable[kRowCount] = {
    {6, 1, 0},  {6, 2, 0},  {6, 3, 0},  {6, 4, 0},  {6, 5, 0},  {6, 6, 0},  {6, 7, 0},  {6, 8, 0},
    {6, 9, 0},  {6, 10, 0}, {6, 11, 0}, {6, 12, 0}, {6, 13, 0}, {6, 14, 0}, {6, 15, 0}, {6, 16, 0},
    {6, 17, 0}, {6, 18, 0}, {6, 19, 0}, {6, 20, 0}, {6, 21, 0}, {6, 22, 0}, {6, 23, 0},
    {6, 25, 0}, {6, 26, 0}, {6, 27, 0}, {6, 28, 0}, {6, 29, 0}, {6, 30, 0}, {6, 31, 0}, {6, 32, 0},
    {6, 33, 0}, {6, 34, 0}, {6, 35, 0}, {6, 36, 0}, {6, 37, 0}, {6, 38, 0}, {6, 39, 0}, {6, 40, 0},
    {6, 41, 0}, {6, 42, 0}, {6, 43, 0}, {6, 44, 0}, {6, 45, 0}, {6, 46, 0}, {6, 47, 0},
};
// clang-format on

tagVxCommonParamId CMasterFxEditLayer::GetCommonId(int row)
{
    // Bounded below as well: a row comes from a control's data word.
    if (row < 0 || row >= kRowCount)
        return tagVxCommonParamId{0, 0, 0};
    // The id cannot be computed from the row: row 22 is {6, 23, 0} but row 23 is {6, 25, 0}, as
    // number 24 is skipped.
    return sm_amFxParamIdTable[row];
}

CMasterFxEditLayer::CMasterFxEditLayer() = default;

CMasterFxEditLayer::~CMasterFxEditLayer() = default;

bool CMasterFxEditLayer::Create(CHfcWindow* window)
{
    SetWindowSubId(kWindowSubMainPage);
    const bool created = CBaseLayer::Create(0, 0, kWidth, kHeight, window);
    RegistToWindowManager();
    SetInitialized(true);
    return created;
}

// ---------------------------------------------------------------------------
// Controls

CCustomControl* CMasterFxEditLayer::CreateTableControl(const tagEditControlRow& line, int index)
{
    // Returns null when a control cannot be made or the class is unknown, with the object already
    // deleted; otherwise the caller owns the result. The line's iEditKind goes in as the control's
    // data word, which GetControlRow later reads back as the parameter row.
    CHfcBmp* back = m_pBackground;
    CHfcBmp* font = Bitmap(line.pBitmap);
    CHfcBmp* dim = Bitmap(line.pBitmapDim);
    switch (line.iClass) {
    case kEditCtlEditText: {
        // The type fields turn through the 18 types, the assignment field
        // through its list; the parameters get their ranges with the type.
        const int row = line.iEditKind % kRowsPerEffect;
        // 19 is just a starting maximum: UpdateRibbon puts the real end of the assignment list in
        // its place once the effect has a type other than 0. The 0 of the parameter fields
        // likewise lasts until UpdateType gives them their limits.
        const int max = row == kRowType ? 17 : (row == kRowRibbon ? 19 : 0);
        const int weight = row == kRowType || row == kRowRibbon ? kFieldWeight : 1;
        const tagCustomEditTextParam p{line.iX, line.iY, font, back, line.iWidth, 0, max, GetFontLcdCharWhiteSelected(),
                                       weight,  dim};
        auto* c = new CCustomEditText;
        if (c->Create(&p, index, line.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlStaticText: {
        const tagCustomStaticTextParam p{line.iX, line.iY, line.iWidth, font, back, dim};
        auto* c = new CCustomStaticText;
        if (c->Create(&p, index, line.iEditKind))
            return c;
        delete c;
        return nullptr;
    }
    case kEditCtlDragStrip: {
        const tagHfcCtrlDragReceiverParam p{line.iX, line.iY, line.iWidth, line.iHeight, line.iArg, line.iArg2, 0};
        auto* c = new CCustomDragReceiver;
        if (c->Create(&p, index, line.iEditKind)) {
            // A strip stands for no parameter, so its info is all zero; GetControlRow also answers
            // -1 for it.
            c->SetControlInfo(tagCustomControlInfo{{0, 0, 0}, 0, 0});
            return c;
        }
        delete c;
        return nullptr;
    }
    default: return nullptr;
    }
}

bool CMasterFxEditLayer::OnCreate()
{
    LoadBackground("MasterFXEdit");
    DrawBackground();
    bool all = true;
    for (int i = 0; i < kControlCount; ++i) {
        // The index is the number of controls added so far, so a control's id equals its place in
        // the list. GetCustomControl depends on that when it looks a control up by its id.
        CCustomControl* custom = CreateTableControl(kMasterFxEditControls[i], GetCustomControlCount());
        // Casting null gives null, so this one test covers both a control that was not made and
        // one that is no widget; deleting null does nothing.
        auto* widget = dynamic_cast<CHfcControl*>(custom);
        if (widget == nullptr) {
            delete custom;
            all = false;
            continue;
        }
        AddControl(widget, false);
        AddCustomControl(custom);
        widget->SetListener(this);
    }
    // A control missing would shift every index after it: the page then
    // shows nothing rather than the wrong parameters.
    if (!all || GetCustomControlCount() != kControlCount)
        return false;
    // Keeps typed pointers to the controls, found by their place in the table. Labels and values
    // lie 20 to an effect: label 3 of effect 1 is at kCtlLabel + 23. Ribbon fields and their
    // labels alternate, four to an effect: for e = 1, k = 1 the field is at kCtlRibbon + 6 and its
    // label at + 7.
    for (int e = 0; e < kEffects; ++e) {
        m_apTypeEdit[e] = dynamic_cast<CCustomEditText*>(CBaseLayer::GetCustomControl(kCtlType + e));
        m_apDragStrip[e] = dynamic_cast<CCustomDragReceiver*>(CBaseLayer::GetCustomControl(kCtlStrip + e));
        for (int k = 0; k < kParams; ++k) {
            m_apLabel[e][k] = dynamic_cast<CCustomStaticText*>(CBaseLayer::GetCustomControl(kCtlLabel + 20 * e + k));
            m_apValueEdit[e][k] = dynamic_cast<CCustomEditText*>(CBaseLayer::GetCustomControl(kCtlValue + 20 * e + k));
        }
        for (int k = 0; k < 2; ++k) {
            const int base = kCtlRibbon + 4 * e + 2 * k;
            m_apRibbonEdit[e][k] = dynamic_cast<CCustomEditText*>(CBaseLayer::GetCustomControl(base));
            m_apRibbonLabel[e][k] = dynamic_cast<CCustomStaticText*>(CBaseLayer::GetCustomControl(base + 1));
        }
        // The types and the strips are always there; the rest shows with
        // the types.
        m_apTypeEdit[e]->Show(false);
        m_apDragStrip[e]->Show(false);
    }
    // Has to follow the loop above: the update returns at once while the first type field is null.
    UpdateAllParameters();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(true);
    return true;
}

bool CMasterFxEditLayer::OnDestroy()
{
    WaitInitializing();
    // Unregistered before the controls are deleted, because a program message would otherwise run
    // UpdateAllParameters on fields that are gone.
    DeleteFromWindowManager();
    if (GetBaseWindow() != nullptr)
        GetBaseWindow()->SetOpen(false);
    // Works from the control list, not from the typed pointers, so it also clears up after an
    // OnCreate that stopped early. The list keeps its length during the loop and is emptied
    // afterwards, which keeps the indices valid.
    for (int i = GetCustomControlCount() - 1; i >= 0; --i) {
        CCustomControl* custom = CBaseLayer::GetCustomControl(i);
        // The widget is taken off the page and destroyed while the object still exists; the delete
        // comes last and also covers a control that is no widget.
        if (auto* widget = dynamic_cast<CHfcControl*>(custom)) {
            RemoveControl(widget, false);
            widget->Destroy();
        }
        delete custom;
    }
    RemoveAllCustomControls();
    // These pointers own nothing; they are cleared because UpdateAllParameters takes a null type
    // field as the sign that the page has no controls.
    for (int e = 0; e < kEffects; ++e) {
        m_apTypeEdit[e] = nullptr;
        m_apDragStrip[e] = nullptr;
        for (int k = 0; k < kParams; ++k) {
            m_apLabel[e][k] = nullptr;
            m_apValueEdit[e][k] = nullptr;
        }
        for (int k = 0; k < 2; ++k) {
            m_apRibbonEdit[e][k] = nullptr;
            m_apRibbonLabel[e][k] = nullptr;
        }
    }
    return CBaseLayer::OnDestroy();
}

CCustomControl* CMasterFxEditLayer::GetCustomControl(CHfcControl* control) const
{
    if (control == nullptr)
        return nullptr;
    // The id serves as a list position, and ids may repeat on other layers. Comparing the found
    // object with the control itself turns away a foreign control that happens to carry the same
    // number.
    CCustomControl* custom = CBaseLayer::GetCustomControl(control->GetId());
    return dynamic_cast<CHfcControl*>(custom) == control ? custom : nullptr;
}

int CMasterFxEditLayer::GetControlRow(CHfcControl* control) const
{
    // Strips are left out because their data word names no parameter. A result of -1 thus means a
    // foreign control, a strip or a row outside the table, and callers test for a negative row
    // alone.
    if (GetCustomControl(control) == nullptr || IsStrip(control))
        return -1;
    const int row = control->GetData();
    return row >= 0 && row < kRowCount ? row : -1;
}

bool CMasterFxEditLayer::IsStrip(CHfcControl* control) const
{
    // The null test is needed: before OnCreate and after OnDestroy the strip pointers are null
    // themselves and would match a null control.
    return control != nullptr && (control == m_apDragStrip[0] || control == m_apDragStrip[1]);
}

int CMasterFxEditLayer::EffectOf(CHfcControl* control) const
{
    const int row = GetControlRow(control);
    // The rows of one effect follow those of the other as a block, so whole-number division gives
    // the effect.
    return row < 0 ? -1 : row / kRowsPerEffect;
}

int CMasterFxEditLayer::RibbonEditOf(CHfcControl* control, int effect) const
{
    // Accepts the -1 that EffectOf gives for a control without a row. The result is 0 for the
    // assignment field, 1 for the polarity field and -1 for others.
    if (effect < 0 || effect >= kEffects)
        return -1;
    for (int k = 0; k < 2; ++k)
        if (control == m_apRibbonEdit[effect][k])
            return k;
    return -1;
}

namespace {

// The text as a field of `columns` characters shows it.
void CutText(char (&cut)[kValueTextSize], const char* text, int columns)
{
    // Clearing the whole buffer supplies the terminator, which strncpy leaves out when the text
    // fills the width. At most 255 characters are copied, so the last byte stays zero even for a
    // field of 300 columns.
    std::memset(cut, 0, sizeof(cut));
    std::strncpy(cut, text != nullptr ? text : "", static_cast<size_t>(std::min(columns, kValueTextSize - 1)));
}

}  // namespace

bool CMasterFxEditLayer::ShowText(CCustomEditText* field, const char* text)
{
    // The comparison uses the cut form: a text longer than the field would otherwise differ from
    // the shown one at each update and be redrawn every time. The result tells UpdateType whether
    // the text changed.
    char cut[kValueTextSize];
    CutText(cut, text, field->GetParam().iColumns);
    char shown[kValueTextSize] = {};
    field->GetText(shown, kValueTextSize);
    if (std::strncmp(cut, shown, kValueTextSize) == 0)
        return false;
    field->SetPtrValue(cut, true);
    return true;
}

void CMasterFxEditLayer::ShowText(CCustomStaticText* label, const char* text)
{
    // The label compares and marks itself.
    label->SetPtrValue(const_cast<char*>(text != nullptr ? text : ""), true);
}

void CMasterFxEditLayer::SetShown(CHfcControl* widget, bool shown)
{
    // Leaves a widget alone when it already has the wanted state, so repeated updates do not
    // redraw it.
    if (widget == nullptr || widget->IsVisible() == shown)
        return;
    if (shown)
        widget->Show(true);
    else
        widget->Hide(true);
}

// ---------------------------------------------------------------------------
// From the program

void CMasterFxEditLayer::UpdateAllParameters()
{
    // The one place where accessor, program and controls are tested; the three helpers called
    // below rely on it and must not run without these tests.
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr || m_apTypeEdit[0] == nullptr)
        return;
    // The type comes first, since a new one sets the limits, places and visibility that
    // UpdateParameters then builds on when it fills in values and texts.
    for (int e = 0; e < kEffects; ++e) {
        UpdateType(e);
        UpdateParameters(e);
        UpdateRibbon(e);
    }
    UpdateAllControls(false, true);
}

void CMasterFxEditLayer::UpdateType(int e)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    const tagVxCommonParamId typeId = GetCommonId(kRowsPerEffect * e + kRowType);
    const int type = accessor->GetParameter(m_pProgram, typeId);
    CCustomEditText* edit = m_apTypeEdit[e];
    edit->SetValue(type);
    char text[kValueTextSize] = {};
    accessor->GetParameterValueString(m_pProgram, typeId, type, text, kValueTextSize);
    // The first update and every new type lay the parameters out.
    if (!ShowText(edit, text))
        return;
    // A new type is recognised by its changed text, not by its number, so the type names must
    // differ within the characters the field can show. While the type stays the same, limits and
    // positions are left alone.
    for (int k = 0; k < kParams; ++k) {
        const tagVxCommonParamId id = GetCommonId(kRowsPerEffect * e + kRowFirstParam + k);
        CCustomStaticText* label = m_apLabel[e][k];
        CCustomEditText* value = m_apValueEdit[e][k];
        // A parameter the type does not have is hidden and passed over; its old limits stay in the
        // field, where nobody sees them.
        if (!accessor->IsVisible(m_pProgram, id)) {
            SetShown(label, false);
            SetShown(value, false);
            continue;
        }
        const int min = accessor->GetParameterMin(m_pProgram, id);
        const int max = accessor->GetParameterMax(m_pProgram, id);
        // Limits and drag weight are set here, before UpdateParameters puts the value in, because
        // the field may still carry the range of the previous type.
        value->SetMinValue(min);
        value->SetMaxValue(max);
        value->SetWeight(AdjustDragParameterWeight(min, max));
        // Moved while possibly still hidden, so that a field appearing for the new type comes up
        // in its final place.
        label->Move(GridLabelX(k), GridY(e, k), true);
        value->Move(GridValueX(k), GridY(e, k), true);
        // This branch shows but does not hide: a parameter that exists but is disabled is placed
        // here, and UpdateParameters hides it.
        if (accessor->IsEnable(m_pProgram, id)) {
            SetShown(label, true);
            SetShown(value, true);
        }
    }
}

void CMasterFxEditLayer::UpdateParameters(int e)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    for (int k = 0; k < kParams; ++k) {
        const tagVxCommonParamId id = GetCommonId(kRowsPerEffect * e + kRowFirstParam + k);
        CCustomStaticText* label = m_apLabel[e][k];
        CCustomEditText* value = m_apValueEdit[e][k];
        if (accessor->IsVisible(m_pProgram, id)) {
            // Asked at each update, because UpdateType looks at the enabled state just when the
            // type text changes, while an edit of one parameter can enable or disable another.
            const bool enabled = accessor->IsEnable(m_pProgram, id);
            SetShown(label, enabled);
            SetShown(value, enabled);
        }
        // Goes by the widget's own state after the lines above, so hidden labels and values cost
        // no text lookups.
        if (label->IsVisible())
            ShowText(label, accessor->GetParameterName(m_pProgram, id));
        if (value->IsVisible()) {
            const int v = accessor->GetParameter(m_pProgram, id);
            value->SetValue(v);
            char text[kValueTextSize] = {};
            accessor->GetParameterValueString(m_pProgram, id, v, text, kValueTextSize);
            ShowText(value, text);
        }
    }
}

void CMasterFxEditLayer::UpdateRibbon(int e)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    const int type = accessor->GetParameter(m_pProgram, GetCommonId(kRowsPerEffect * e + kRowType));
    // Type 0 hides both ribbon fields with their labels. The return below then leaves their
    // contents as they were; they are filled again when another type is chosen.
    const bool shown = type != 0;
    for (int k = 0; k < 2; ++k) {
        SetShown(m_apRibbonLabel[e][k], shown);
        SetShown(m_apRibbonEdit[e][k], shown);
    }
    if (!shown)
        return;
    for (int k = 0; k < 2; ++k)
        ShowText(m_apRibbonLabel[e][k], kRibbonLabelText[k]);

    CCustomEditText* polarity = m_apRibbonEdit[e][1];
    const tagVxCommonParamId polarityId = GetCommonId(kRowsPerEffect * e + kRowPolarity);
    const int min = accessor->GetParameterMin(m_pProgram, polarityId);
    const int max = accessor->GetParameterMax(m_pProgram, polarityId);
    // Limits and weight are set together and just when a limit differs, since the weight follows
    // from the range.
    if (polarity->GetMinValue() != min || polarity->GetMaxValue() != max) {
        polarity->SetMinValue(min);
        polarity->SetMaxValue(max);
        polarity->SetWeight(AdjustDragParameterWeight(min, max));
    }
    const int p = accessor->GetParameter(m_pProgram, polarityId);
    polarity->SetValue(p);
    char text[kValueTextSize] = {};
    accessor->GetParameterValueString(m_pProgram, polarityId, p, text, kValueTextSize);
    ShowText(polarity, text);

    CCustomEditText* assign = m_apRibbonEdit[e][0];
    // Built afresh from the program at each use, because the list belongs to the effect as it is
    // now set; a table kept from before a type change would give wrong positions.
    const CMasterFxKnobAssignTable table(m_pProgram, static_cast<unsigned int>(e));
    const int v = accessor->GetParameter(m_pProgram, GetCommonId(kRowsPerEffect * e + kRowRibbon));
    // The count is the highest list position, not the number of entries: positions run from 0 to
    // count. It also sets the drag weight: 20 gives 127 / 20 = 6, 5 gives 25 and is clipped to 12,
    // and 200 gives 0 and is raised to 1.
    const int count = table.GetCount();
    // An empty list steps by 1, not by 127 / 0.
    const int weight = count > 0 ? ClipInt(127 / count, 1, 12) : 1;
    if (assign->GetMaxValue() != count || assign->GetWeight() != weight) {
        assign->SetMaxValue(count);
        assign->SetWeight(weight);
    }
    // Two numberings meet here: the program stores a parameter index, while the field holds a
    // position in the list. The text is looked up by the stored index, so it does not depend on
    // the conversion.
    assign->SetValue(table.IndexParameterToControl(v));
    ShowText(assign, table.GetParameterNameByParameterIndex(v));
}

// ---------------------------------------------------------------------------
// Edits

void CMasterFxEditLayer::WriteParameter(const tagVxCommonParamId& id, int value)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (accessor == nullptr || m_pProgram == nullptr)
        return;
    // The write comes before the announcement, because whoever answers the message reads the
    // program anew, as this page does in OnMessageReceived. Edits by drag, wheel and menu all pass
    // through here; dropped blocks do not.
    accessor->SetParameter(m_pProgram, id, value);
    Modified();
    SendChangeParameterMessage(false);
    SendParameterChange(id, value);
}

void CMasterFxEditLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    CCustomControl* custom = GetCustomControl(control);
    const int row = GetControlRow(control);
    if (custom == nullptr || row < 0)
        return;
    // The widget reports its raw integer; the control turns it into the parameter's own value
    // before anything is written.
    const int v = custom->ConvertFromIntValue(value);
    const int effect = row / kRowsPerEffect;
    if (RibbonEditOf(control, effect) == 0) {
        const CMasterFxKnobAssignTable table(m_pProgram, static_cast<unsigned int>(effect));
        // The assignment field holds a list position and the program a parameter index, so the
        // value is converted first. A position without a parameter gives a negative index and is
        // not written.
        const int p = table.IndexControlToParameter(v);
        if (p >= 0)
            WriteParameter(GetCommonId(row), p);
        return;
    }
    WriteParameter(GetCommonId(row), v);
}

bool CMasterFxEditLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int flags)
{
    // A Control-click is the page's right press, which does nothing here.
    if ((flags & 8) != 0)
        return PreCtrlMouseLButtonDown(control, x, y, flags);
    // Recorded before the row is tested: a strip has no row and leaves at the next test, yet its
    // press is what a later mouse move needs to start a block drag.
    RecordPress(control, x, y);
    const int row = GetControlRow(control);
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    if (row < 0 || accessor == nullptr || m_pProgram == nullptr)
        return false;
    const int effect = row / kRowsPerEffect;
    // The two ribbon fields open their menus without a look at the parameter's kind. The
    // assignment needs a menu of its own, since its entries come from the effect's table and not
    // from the accessor's value texts.
    switch (RibbonEditOf(control, effect)) {
    case 0: return PopupAssignment(control, effect);
    case 1: return PopupValueNames(control, GetCommonId(row));
    default: break;
    }
    const tagVxCommonParamId id = GetCommonId(row);
    const int kind = accessor->GetParameterType(m_pProgram, id);
    // Other kinds open no menu, and the field is left to its drag and wheel editing.
    if (kind != kVxKindList && kind != kVxKindOnOff)
        return false;
    return PopupValueNames(control, id);
}

bool CMasterFxEditLayer::PopupAssignment(CHfcControl* control, int effect)
{
    CVxProgramAccessor* accessor = VxGetProgramAccessor();
    const CMasterFxKnobAssignTable table(m_pProgram, static_cast<unsigned int>(effect));
    const tagVxCommonParamId id = GetCommonId(kRowsPerEffect * effect + kRowRibbon);
    std::vector<std::string> items;
    // Runs up to and including the count, which is the last position: a count of 5 gives six
    // entries. Stopping one short would make the last assignment impossible to choose.
    for (int i = 0; i <= table.GetCount(); ++i)
        items.emplace_back(table.GetParameterNameByControlIndex(i));
    const int current = table.IndexParameterToControl(accessor->GetParameter(m_pProgram, id));
    const int choice = TrackPopupAtControl(control, items, current);
    // Picking the current entry again, or none, writes nothing, so the library is not marked
    // modified for a menu that was merely opened.
    if (choice >= 0 && choice <= table.GetCount() && choice != current) {
        const int p = table.IndexControlToParameter(choice);
        if (p >= 0)
            WriteParameter(id, p);
    }
    return true;
}

bool CMasterFxEditLayer::PopupValueNames(CHfcControl* control, const tagVxCommonParamId& id)
{
    const int choice = TrackValueNames(control, id);
    if (choice >= 0)
        WriteParameter(id, choice);
    // True even when nothing was chosen: the press has been used up by the menu.
    return true;
}

bool CMasterFxEditLayer::OnHfcCtrlMouseLButtonUp(CHfcControl*, int, int, int)
{
    ClearPress();
    return false;
}

bool CMasterFxEditLayer::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    // A release off every control still ends the press: a later move over
    // a strip must not start a drag with the button up.
    ClearPress();
    return false;
}

bool CMasterFxEditLayer::OnHfcCtrlMouseMove(CHfcControl* control, int x, int y, int flags)
{
    // The control under the cursor is noted here, but the drag belongs to the pressed one.
    // DragPressedControl is not given the current control; it hands the recorded one to the
    // callback, so a drag begun on a strip keeps its source after the cursor has left it.
    m_iControlUnderCursor = control->GetId();
    return DragPressedControl(
        x, y, flags, [this](CHfcControl* pressed, int px, int py) { return OnControlTrackDrag(pressed, px, py); });
}

bool CMasterFxEditLayer::OnHfcMouseMove(CHfcMouse*, int, int, int)
{
    // -1 stands for no control.
    m_iControlUnderCursor = -1;
    return false;
}

// ---------------------------------------------------------------------------
// Effect blocks

bool CMasterFxEditLayer::OnControlTrackDrag(CHfcControl* control, int x, int y)
{
    if (!IsStrip(control))
        return false;
    // The cast is sound because IsStrip has matched the control against the two strips; the lookup
    // itself may still give null, hence the test below.
    auto* strip = static_cast<CCustomDragReceiver*>(GetCustomControl(control));
    CBlockAccessor* blocks = GetBlockAccessor();
    if (strip == nullptr || blocks == nullptr)
        return false;
    // The strip's receiver number picks the effect whose bytes are copied. On a drop,
    // OnControlDragReceive reads the source effect back from the block.
    const CBlockData block = blocks->GetBlockData(m_pBankList, kMfxBlock, static_cast<uint32_t>(m_iProgramIndex),
                                                  static_cast<uint32_t>(strip->GetReceiverNumber()), 0);
    return TrackBlockDrag(control, block, x, y);
}

int CMasterFxEditLayer::IsPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor)
{
    if (!IsStrip(control) || flavor == nullptr)
        return 0;
    const uint32_t type = CBlockAccessor::GetClipboardType(kMfxBlock);
    // One matching flavor is enough. A clipboard type of 0 matches nothing, so an item of type 0
    // cannot slip through. The answer is 3 while a press is recorded on this page, which means the
    // drag began here, and 1 for a drag from elsewhere.
    for (int i = 0; i < flavor->GetCount(); ++i)
        if (type != 0 && flavor->GetType(i) == type)
            return m_iPressedControl != -1 ? 3 : 1;
    return 0;
}

int CMasterFxEditLayer::CheckPossibleToDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int flags)
{
    // This page has no rule of its own for Command.
    return DragAcceptance(IsPossibleToDragReceive(control, flavor), flags, false);
}

bool CMasterFxEditLayer::OnHfcCtrlDragTrackingEnterControl(CHfcControl* control, CHfcDragFlavor* flavor, int, int,
                                                           int flags, int* result)
{
    return AnswerDragTracking(CheckPossibleToDragReceive(control, flavor, flags), result);
}

bool CMasterFxEditLayer::OnHfcCtrlDragTrackingInControl(CHfcControl* control, CHfcDragFlavor* flavor, int x, int y,
                                                        int flags, int* result)
{
    // Worked out again at each move, so a modifier key pressed or released during the drag changes
    // the answer at once.
    return OnHfcCtrlDragTrackingEnterControl(control, flavor, x, y, flags, result);
}

bool CMasterFxEditLayer::OnHfcCtrlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, int, int, int flags,
                                              int* result)
{
    // The callback adds the target control and the flavor to each block with its mode; its result
    // says whether that block changed anything.
    return ReceiveBlocks(flavor, flags, result, [&](CBlockData& block, int mode) {
        return OnControlDragReceive(control, flavor, block, mode);
    });
}

bool CMasterFxEditLayer::OnControlDragReceive(CHfcControl* control, CHfcDragFlavor* flavor, CBlockData& block, int mode)
{
    CBlockAccessor* blocks = GetBlockAccessor();
    // The drop is tested again and not taken on the word of the earlier tracking. A nonzero answer
    // also proves that the control is a strip, which the cast below depends on; the record is
    // needed for the comparison.
    if (blocks == nullptr || m_pRecord == nullptr || IsPossibleToDragReceive(control, flavor) == 0)
        return false;
    if (!CBlockAccessor::IsBlockType(block, kMfxBlock))
        return false;
    const uint32_t program = static_cast<uint32_t>(m_iProgramIndex);
    const uint32_t target =
        static_cast<uint32_t>(static_cast<CCustomDragReceiver*>(GetCustomControl(control))->GetReceiverNumber());
    const uint32_t source = block.GetBlockTimbreNumber();
    uint8_t before[kEffectBytesCount];
    // A copy taken before any block is written. It spans both effects because an exchange changes
    // the source as well as the target.
    std::memcpy(before, m_pRecord + kEffectBytesFirst, sizeof(before));
    // Modes 1 and 3 overwrite the target and leave the source alone. Mode 2 exchanges two effects
    // of the current program.
    if (mode == 1 || mode == 3) {
        blocks->SetBlockData(m_pBankList, block, kMfxBlock, program, target, 0);
    } else if (mode == 2 && source != target && source < kEffects) {
        // The target's old block must be read before it is overwritten. Dropping effect 0 on
        // effect 1 saves 1, writes the dropped block to 1, then puts the saved one in 0. The
        // source number comes from the block, so it is checked against kEffects first.
        CBlockData old = blocks->GetBlockData(m_pBankList, kMfxBlock, program, target, 0);
        blocks->SetBlockData(m_pBankList, block, kMfxBlock, program, target, 0);
        blocks->SetBlockData(m_pBankList, old, kMfxBlock, program, source, 0);
    }
    // A drop that leaves the effects as they were (onto its own effect, a
    // block of the wrong size, the same sound) is no change: nothing is
    // marked, announced or sent.
    if (std::memcmp(before, m_pRecord + kEffectBytesFirst, sizeof(before)) == 0)
        return false;
    // No single parameter is sent here as WriteParameter does. The block-dropped message comes
    // back to OnMessageReceived with this page as sender, and that sends the whole program once.
    Modified();
    SendChangeParameterMessage(false);
    SendMessageToProgramWindow(tagWindowMessage{kWmBlockDropped, m_sWindowId.windowNumber, m_iProgramIndex, 0, 0},
                               m_sWindowId, 0);
    return true;
}

// ---------------------------------------------------------------------------
// Window messages

void CMasterFxEditLayer::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener* sender)
{
    switch (message.id) {
    case kWmProgramParamChanged:
    case kWmProgramRefresh:
        // Several windows may show the same program number, so both the program and the window
        // have to match.
        if (message.p1 == m_iProgramIndex && message.p3 == m_sWindowId.windowNumber) {
            UpdateAllParameters();
            forceUpdateWindow(GetParentWindow());
        }
        break;
    case kWmTargetProgramChanged:
        // The parameters are ordered differently in this message: the window is in p1, the program
        // shown until now in p3 and the new one in p4. A page showing another program does not
        // follow.
        if (message.p1 == m_sWindowId.windowNumber && message.p2 == 1 && message.p3 == m_iProgramIndex) {
            // The switch to the new program comes before the update, which would otherwise fill
            // the fields from the old one.
            OnReceiveChangeTargetProgram(message.p4);
            UpdateAllParameters();
        }
        break;
    case kWmBlockDropped:
        // The page that took the block sends the program it changed.
        if (sender == this)
            TransmitCurrentProgram();
        break;
    default: break;
    }
}
