// The global page's settings sheet: its controls from the layout table,
// their refresh, edits and value menus.
#include "pages/CGlobalEditGlobalPageLayer.h"

#include <string>
#include <vector>

#include "controls/CCustomEditText.h"
#include "controls/CCustomStaticText.h"
#include "data/params/CVxParameterTable.h"
#include "framework/hfc/CEfResourceManager.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "framework/services/Utility.h"

// Builds the settings sheet from sm_amGlobalControlTable and keeps its fields in step with the
// global record. OnCreate turns each table entry into a text, a field or both, and every control
// carries its entry's position as RefCon, which leads back to the parameter's group and index.
// Edits arrive as a changed value or a menu choice; both are written through SetGlobalParameter,
// marked as modified and announced. Message handling and creation share UpdateAllParameters, which
// reads everything anew. Control ids double as positions in the custom control list, so the two
// must stay in step.
CBaseLayer* CGlobalEditGlobalPageLayer::Make(CHfcWindow* window)
{
    return MakeGlobalPageLayer<CGlobalEditGlobalPageLayer>(window);
}

bool CGlobalEditGlobalPageLayer::Create(CHfcWindow* window)
{
    if (CHfcBmp* background = GlobalEditBackground())
        m_pBackground = background;
    // OnCreate places the fields with these measures, so they are set before the layer is made.
    m_iColumnWidth = kGlobalColumnWidth;
    m_iRowHeight = kGlobalRowHeight;
    m_iValueOffset = kGlobalValueOffset;
    const tagHfcRect rect{kGlobalSheetX, kGlobalSheetY, kGlobalSheetX + kGlobalSheetWidth,
                          kGlobalSheetY + kGlobalSheetHeight};
    return CreateGlobalPageLayer(this, kWindowSubGlobalSheet, rect, window);
}

bool CGlobalEditGlobalPageLayer::OnCreate()
{
    CHfcOffscreenContext* back = GetBackBuffer();
    if (back != nullptr && m_pBackground != nullptr)
        back->CopyBmp(0, 0, GetWidth(), GetHeight(), m_pBackground, kGlobalSheetBackX, kGlobalSheetBackY);
    CHfcBmp* strong = GetBitmap("LcdCharStrong");
    CHfcBmp* strongDim = GetBitmap("LcdCharStrongDim");
    // Drawn after the background, which would otherwise cover it.
    if (CHfcBmp* keyboard = GetBitmap("ScaleKeyboard"); keyboard != nullptr && back != nullptr)
        back->CopyBmp(kGlobalKeyboardX, kGlobalKeyboardY, keyboard->GetWidth(), keyboard->GetHeight(), keyboard, 0, 0);

    m_iControlCount = 0;
    for (int i = 0; i < kGlobalControlTableSize; ++i) {
        const tagGlobalControlTable& entry = sm_amGlobalControlTable[i];
        const int x = GlobalEntryX(entry);
        const int y = GlobalEntryY(entry);
        // A heading is text alone, a scale cell is a field without a name, and any other entry is
        // a name with its field m_iValueOffset to the right.
        if (entry.bHeading != 0) {
            AddText(i, x, y, entry.szLabel, strong, strongDim, kGlobalEditKindHeading);
        } else if (entry.iKind == kGlobalEntryScaleCell) {
            AddField(i, x, y, kGlobalScaleChars);
        } else {
            const char* name = GetGlobalParameterName(entry.iGroup, entry.iIndex);
            AddText(i, x, y, name != nullptr ? name : "", GetFontLcdCharWhite(), GetFontLcdCharWhiteDim(),
                    kGlobalEditKindName);
            AddField(i, x + m_iValueOffset, y, kGlobalFieldChars);
        }
    }
    // The fields have a range but no value text until this call.
    UpdateAllParameters();
    return true;
}

void CGlobalEditGlobalPageLayer::AddSheetControl(CHfcControl* control, CCustomControl* custom, int entry)
{
    // This position is the only link from a control to its parameter; a name and its field share
    // the same one.
    custom->SetRefCon(entry);
    AddPageControl(control, custom);
}

void CGlobalEditGlobalPageLayer::AddText(int entry, int x, int y, const char* text, CHfcBmp* font, CHfcBmp* dim,
                                         int kind)
{
    auto* c = new CCustomStaticText;
    // The control's place on the sheet is shifted to its place in the background bitmap, with the
    // same offsets OnCreate uses for the whole sheet, so the text's backing matches its
    // surroundings.
    c->SetBackOffset(false, x + kGlobalSheetBackX, y + kGlobalSheetBackY);
    const tagCustomStaticTextParam p{x, y, kGlobalNameChars, font, m_pBackground, dim};
    if (!c->Create(&p, m_iControlCount, kind)) {
        delete c;
        return;
    }
    // Counted only after success: a control that failed uses up no id, and ids remain equal to
    // list positions.
    ++m_iControlCount;
    c->SetPtrValue(const_cast<char*>(text), false);
    AddSheetControl(c, c, entry);
}

void CGlobalEditGlobalPageLayer::AddField(int entry, int x, int y, int chars)
{
    const tagGlobalControlTable& row = sm_amGlobalControlTable[entry];
    // The range given here is a first one; UpdateParameter reads it again on every refresh.
    const int min = GetGlobalParameterMin(row.iGroup, row.iIndex);
    const int max = GetGlobalParameterMax(row.iGroup, row.iIndex);
    auto* c = new CCustomEditText;
    c->SetBackOffset(false, x + kGlobalSheetBackX, y + kGlobalSheetBackY);
    const tagCustomEditTextParam p{x,
                                   y,
                                   GetFontLcdCharWhiteBack(),
                                   m_pBackground,
                                   chars,
                                   min,
                                   max,
                                   GetFontLcdCharWhiteSelected(),
                                   AdjustDragParameterWeight(min, max),
                                   GetFontLcdCharWhiteDim()};
    if (!c->Create(&p, m_iControlCount, kGlobalEditKindField)) {
        delete c;
        return;
    }
    ++m_iControlCount;
    AddSheetControl(c, c, entry);
}

bool CGlobalEditGlobalPageLayer::OnDestroy()
{
    WaitInitializing();
    DeleteFromWindowManager();
    // The custom control list is the only record of these controls, so they are deleted through
    // it. It is emptied afterwards, because the loop still reads from it. The cast reaches the
    // framework side of the same object, whose Destroy must run before the delete.
    for (int i = GetCustomControlCount() - 1; i >= 0; --i) {
        CCustomControl* custom = GetCustomControl(i);
        if (auto* widget = dynamic_cast<CHfcControl*>(custom))
            widget->Destroy();
        delete custom;
    }
    RemoveAllControls();
    RemoveAllCustomControls();
    return CBaseLayer::OnDestroy();
}

void CGlobalEditGlobalPageLayer::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    // Only messages about this sheet's own library count; a change in another library's global
    // data is ignored.
    if ((message.id == kWmGlobalParamChanged || message.id == kWmBankDataReplaced) &&
        message.p1 == m_sWindowId.windowNumber)
        UpdateAllParameters();
}

void CGlobalEditGlobalPageLayer::UpdateAllParameters()
{
    for (int i = 0; i < GetCustomControlCount(); ++i)
        UpdateParameter(i);
    UpdateAllControls(false, true);
}

void CGlobalEditGlobalPageLayer::UpdateParameter(int controlIndex)
{
    CCustomControl* c = GetCustomControl(controlIndex);
    auto* field = dynamic_cast<CCustomEditText*>(c);
    const tagGlobalControlTable* entry = GetControlTableFromIndex(controlIndex);
    // Headings and names are in the same list and have table entries too, so the control's type
    // and kind decide whether there is a value to show.
    if (field == nullptr || entry == nullptr || field->GetData() != kGlobalEditKindField)
        return;
    const int group = entry->iGroup;
    const int index = entry->iIndex;
    const int value = GetGlobalParameter(group, index);
    const int min = GetGlobalParameterMin(group, index);
    const int max = GetGlobalParameterMax(group, index);
    const bool enabled = IsGlobalParameterEnable(group, index);
    // The range goes in before the value, so that a new value does not meet an outdated range.
    field->TakeRangeAndState(min, max, enabled);
    if (field->GetValue() != value)
        field->SetValue(value);
    char text[kValueTextSize] = {};
    GetGlobalParameterValueString(group, index, text, kValueTextSize);
    // The accessor's wording is shown, not the bare number, and it is renewed even if the value is
    // the same.
    field->ShowText(text);
}

const tagGlobalControlTable* CGlobalEditGlobalPageLayer::GetControlTableFromIndex(int controlIndex)
{
    CCustomControl* c = GetCustomControl(controlIndex);
    if (c == nullptr)
        return nullptr;
    const int entry = c->GetRefCon();
    return entry >= 0 && entry < kGlobalControlTableSize ? &sm_amGlobalControlTable[entry] : nullptr;
}

const tagGlobalControlTable* CGlobalEditGlobalPageLayer::GetControlTableFromControl(CHfcControl* control)
{
    if (control == nullptr)
        return nullptr;
    // Only the control itself: an index another widget carries is not it.
    CCustomControl* c = GetCustomControl(control->GetId());
    // Compares the object found under the id with the control itself, which also turns away a
    // foreign control that happens to have the same id.
    if (dynamic_cast<CHfcControl*>(c) != control)
        return nullptr;
    return GetControlTableFromIndex(control->GetId());
}

void CGlobalEditGlobalPageLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value)
{
    const tagGlobalControlTable* entry = GetControlTableFromControl(control);
    auto* field = dynamic_cast<CCustomEditText*>(control);
    if (entry == nullptr || field == nullptr || control->GetData() != kGlobalEditKindField)
        return;
    // The control reports its own integer form, which the field converts to the parameter's value
    // before it is stored.
    SetGlobalParameter(entry->iGroup, entry->iIndex, field->ConvertFromIntValue(value));
    Modified();
    SendChangeGlobalParameterMessage();
}

// Opens a value menu for list and on/off parameters and returns true even if nothing was chosen.
// For other kinds it returns false and does nothing.
bool CGlobalEditGlobalPageLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int)
{
    const tagGlobalControlTable* entry = GetControlTableFromControl(control);
    if (entry == nullptr || control->GetData() != kGlobalEditKindField)
        return false;
    const int group = entry->iGroup;
    const int index = entry->iIndex;
    const int kind = GetGlobalParameterType(group, index);
    if (kind != kVxKindList && kind != kVxKindOnOff)
        return false;
    std::vector<std::string> items;
    // Menu positions serve directly as values, so the items must run from 0 without gaps: a
    // maximum of 3 gives four items, 0 to 3.
    for (int i = 0; i <= GetGlobalParameterMax(group, index); ++i) {
        char text[kValueTextSize] = {};
        GetGlobalParameterValueString(group, index, i, text, kValueTextSize);
        items.emplace_back(text);
    }
    const int current = GetGlobalParameter(group, index);
    const int chosen = TrackPopupAtControl(control, items, current);
    // A negative result means no choice was made, and choosing the current value again is no edit,
    // so neither marks the library modified.
    if (chosen >= 0 && chosen != current) {
        SetGlobalParameter(group, index, chosen);
        Modified();
        SendChangeGlobalParameterMessage();
    }
    return true;
}
