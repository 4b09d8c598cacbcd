// The master-effect window and page: the controls from the table and the
// rows behind them, the layout that follows all 18 types of both effects,
// every shown field turned through the window and what reaches the
// instrument, the popups, value drags, the effect blocks dragged out,
// exchanged, copied and dropped from elsewhere, the refresh from the
// instrument and from other windows, the redraw of only what changed, and
// the renders.
#include "pages/CMasterFxEditLayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "controls/CCustomDragReceiver.h"
#include "controls/CCustomEditText.h"
#include "controls/CCustomStaticText.h"
#include "data/model/CBlockData.h"
#include "data/params/X8830Record.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcOffscreenContext.h"
#include "pages/CMasterFxEditWindow.h"
#include "pages/CMasterFxKnobAssignTable.h"
#include "pages/MasterFxEditTable.h"
#include "platform/core/PlatFile.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatScript.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/EditPageTestSupport.h"
#include "tests/support/EmulatedInstrument.h"

using namespace edittest;

namespace {

using Page = CMasterFxEditLayer;

// Effect types are numbered from 0, so the 18 types are 0 to 17 and kTypes itself is the first
// number outside the table. The names below pick out the types whose parameters or texts a test
// relies on.
constexpr int kTypes = 18;
constexpr int kTypeOff = 0;
constexpr int kTypeCompressor = 1;
constexpr int kTypeFilter = 2;
constexpr int kTypeDistortion = 4;
constexpr int kTypeDelay = 6;
constexpr int kTypeAutoPanningDelay = 8;
constexpr int kTypeChorus = 11;
constexpr int kTypeRingModulator = 16;
// The Meta key: the editor's Control.
constexpr uint32_t kQtMeta = 0x10000000;
// Record bytes of the two effect blocks.
constexpr int kEffectBytes = 286;
// The two effects are stored one after the other: effect 0 takes bytes 286 to 309 and effect 1
// takes bytes 310 to 333. Effect() cuts them out by these numbers.
constexpr int kEffectSize = 24;

tagVxCommonParamId Row(int e, int row)
{
    // Maps an effect and a row inside it to the page's running row number. With the 23 rows per
    // effect that the tests expect, row 0 of effect 1 is row 23, which GetCommonId() turns into
    // group 6, index 25.
    return Page::GetCommonId(Page::kRowsPerEffect * e + row);
}
tagVxCommonParamId TypeId(int e)
{
    return Row(e, Page::kRowType);
}
tagVxCommonParamId ParamId(int e, int k)
{
    return Row(e, Page::kRowFirstParam + k);
}

std::string Text(CCustomControl* c)
{
    char text[256] = {};
    c->GetText(text, sizeof(text));
    return text;
}

// Set() and SetType() write the program record without telling the page; Announce() then sends the
// message that makes an open window read it. An edit through the window is framed by BeginEdit()
// and EndEdit(), whose argument is the number of changes expected at the instrument. For whole
// programs, MarkEditBuffer() comes before the action and WaitForMarker() between the action and
// ProgramWasSent(): equal contents prove a transfer only if they differed before and the transfer
// has had time to finish.
class MasterFxEditPageTest : public EditPageTest {
protected:
    CMasterFxEditWindow* Open(int program = kProgram)
    {
        // Values set before Open() are read when the window is built; later ones need Announce().
        // The pointer is good until the window is destroyed, and the tests that open several
        // windows close each one before the next.
        auto* w = new CMasterFxEditWindow;
        EXPECT_TRUE(w->Create("MFX Edit", 30, 30, Param(), program));
        Front(w);
        return w;
    }
    void SetType(int e, int type) { Set(TypeId(e), type); }
    // Another window's edit of this program: message 7 for it.
    void Announce(int program = kProgram)
    {
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, program, -1, Library(), -1}, nullptr);
        Deliver();
    }
    std::vector<uint8_t> Effect(int e, int program = kProgram)
    {
        const std::vector<uint8_t> r = Record(program);
        return std::vector<uint8_t>(r.begin() + kEffectBytes + kEffectSize * e,
                                    r.begin() + kEffectBytes + kEffectSize * (e + 1));
    }
    void BeginEdit()
    {
        // The library's modified mark is cleared after StartEdit(), so a mark found after the
        // action was set by the action and not by the preparation.
        StartEdit();
        m_pLibrary->bModified = false;
    }
    // One step of the field through the window (ExpectTurnEdits), the
    // library marked.
    void TurnAndExpect(CMasterFxEditWindow* w, CCustomEditText* field, const tagVxCommonParamId& id)
    {
        // A hidden field cannot be turned through the window, so the helper stops here. ASSERT
        // returns from the helper alone; the calling test goes on with its next field.
        ASSERT_TRUE(field->IsVisible());
        m_pLibrary->bModified = false;
        ExpectTurnEdits(w, w->GetPage(), field->GetId(), id);
        EXPECT_TRUE(m_pLibrary->bModified);
    }
    void PressAndRelease(CMasterFxEditWindow* w, CHfcControl* c, uint32_t mods = 0)
    {
        const tagHfcPoint p = Centre(c);
        MoveTo(w, p.x, p.y, mods);
        Press(w, p.x, p.y, mods);
        Release(w, p.x, p.y, mods);
    }
    // A point of effect e's strip that no field covers.
    static tagHfcPoint StripPoint(int e) { return tagHfcPoint{590, e == 0 ? 70 : 292}; }
    // The instrument's edit buffer holds something else, so that a program
    // sent to it shows.
    void MarkEditBuffer()
    {
        // Waits until earlier traffic has reached the instrument before the pattern is put into
        // its edit buffer. In the other order a program still on its way could overwrite the
        // pattern, and ProgramWasSent() would report a transfer that the test did not cause.
        Deliver();
        WaitForMarker();
        m_mRig.emu.SetProgram(CEmulatedInstrument::kTargetEditBuffer, CEmulatedInstrument::MakeProgramPattern(5));
    }
    bool ProgramWasSent() { return m_mRig.emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer) == Record(); }
};

}  // namespace

TEST_F(MasterFxEditPageTest, ThePageIsBuiltFromItsTable)
{
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCustomControlCount(), Page::kControlCount);
    EXPECT_EQ(page->GetWidth(), 630);
    EXPECT_EQ(page->GetHeight(), 518);
    EXPECT_EQ(page->GetEditType(), 2);
    EXPECT_EQ(page->GetWindowId().subId, kWindowSubMainPage);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindMasterEffect);
    EXPECT_EQ(w->GetWindowId().program, kProgram);
    EXPECT_EQ(w->GetWindowId().timbre, -1);
    EXPECT_EQ(w->GetEditType(), 2);
    EXPECT_EQ(w->GetWindowX5520Mode(), 1);
    EXPECT_TRUE(w->IsOpen());
    // Neither a pop-up nor a value overlay.
    EXPECT_EQ(w->GetMessageLayer(), nullptr);
    EXPECT_EQ(w->GetValueLayer(0), nullptr);
    EXPECT_EQ(w->GetValueLayer(1), nullptr);
    // A control's index, its id and its line in kMasterFxEditControls are the same number, and the
    // panel marks follow the same order. A line inserted in one table has to be inserted in the
    // other at the same place.
    for (int i = 0; i < Page::kControlCount; ++i) {
        SCOPED_TRACE(i);
        const tagEditControlRow& line = kMasterFxEditControls[i];
        CHfcControl* c = page->GetControl(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetId(), i);
        EXPECT_EQ(c->GetRect().left, line.iX);
        EXPECT_EQ(c->GetRect().top, line.iY);
        EXPECT_EQ(c->GetData(), line.iEditKind) << "the edit kind is the row";
        EXPECT_EQ(kMasterFxEditPanelMarks[i].iX, line.iX);
        EXPECT_EQ(kMasterFxEditPanelMarks[i].iY, line.iY);
    }
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(page->GetTypeEdit(e)->GetData(), 23 * e);
        EXPECT_EQ(page->GetRibbonEdit(e, 0)->GetData(), 23 * e + 1);
        EXPECT_EQ(page->GetRibbonEdit(e, 1)->GetData(), 23 * e + 2);
        // Both strips carry data 0, the same as the type field of the first effect, so the data
        // value cannot tell them apart. The receiver type and number do: number e is the effect
        // the strip stands for.
        EXPECT_EQ(page->GetDragStrip(e)->GetReceiverType(), static_cast<int>(CBlockData::kTypeMfx));
        EXPECT_EQ(page->GetDragStrip(e)->GetReceiverNumber(), e);
        EXPECT_EQ(page->GetDragStrip(e)->GetData(), 0);
        EXPECT_TRUE(page->GetTypeEdit(e)->IsVisible());
        EXPECT_TRUE(page->GetDragStrip(e)->IsVisible());
        for (int k = 0; k < 20; ++k) {
            // Label and value of a parameter share a row: 23 * e + 3 + k, past the type row and
            // the two ribbon rows. The last parameter of the second effect is 23 + 3 + 19 = 45,
            // the highest row there is.
            EXPECT_EQ(page->GetLabel(e, k)->GetData(), 23 * e + 3 + k);
            EXPECT_EQ(page->GetValueEdit(e, k)->GetData(), 23 * e + 3 + k);
        }
    }
}

TEST_F(MasterFxEditPageTest, TheRowsNameTheEffectsParametersAndNothingOutsideThem)
{
    struct Case {
        int row;
        tagVxCommonParamId id;
    };
    // In the first effect the parameter index is the row plus one, in the second the row plus two,
    // because index 24 belongs to no row: row 22 gives 23 and row 23 gives 25. Rows below 0 or
    // above 45 give all zeros, and the two extreme integers check that the row arithmetic does not
    // let them slip through.
    const Case cases[] = {
        {0, {6, 1, 0}},   {1, {6, 2, 0}},   {2, {6, 3, 0}},       {3, {6, 4, 0}},       {22, {6, 23, 0}},
        {23, {6, 25, 0}}, {24, {6, 26, 0}}, {25, {6, 27, 0}},     {26, {6, 28, 0}},     {45, {6, 47, 0}},
        {46, {0, 0, 0}},  {-1, {0, 0, 0}},  {INT_MIN, {0, 0, 0}}, {INT_MAX, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const tagVxCommonParamId id = Page::GetCommonId(c.row);
        EXPECT_EQ(id.group, c.id.group);
        EXPECT_EQ(id.index, c.id.index);
        EXPECT_EQ(id.sub, c.id.sub);
    }
}

TEST_F(MasterFxEditPageTest, TheGridPlacesEveryParameter)
{
    // Auto Panning Delay uses all twenty.
    SetType(0, kTypeAutoPanningDelay);
    SetType(1, kTypeAutoPanningDelay);
    CMasterFxEditWindow* w = Open();
    struct Case {
        int effect, k;
        int labelX, valueX, y;
    };
    const Case cases[] = {
        {0, 0, 39, 179, 103}, {0, 9, 39, 179, 220},   {0, 10, 314, 454, 103}, {0, 19, 314, 454, 220},
        {1, 0, 39, 179, 326}, {1, 12, 314, 454, 352}, {1, 19, 314, 454, 443},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.effect) + ", " + std::to_string(c.k));
        EXPECT_EQ(w->GetPage()->GetLabel(c.effect, c.k)->GetRect().left, c.labelX);
        EXPECT_EQ(w->GetPage()->GetValueEdit(c.effect, c.k)->GetRect().left, c.valueX);
        EXPECT_EQ(w->GetPage()->GetLabel(c.effect, c.k)->GetRect().top, c.y);
        EXPECT_EQ(w->GetPage()->GetValueEdit(c.effect, c.k)->GetRect().top, c.y);
    }
}

// Each type is set in one effect while the other stays on Chorus, so a page that mixes up the two
// effects fails. The expected texts, values and ranges are read from the accessor after the type
// is set, because the same parameter number can mean something else in another type.
TEST_F(MasterFxEditPageTest, ThePageFollowsEveryEffectTypeOfBothEffects)
{
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    for (int e = 0; e < 2; ++e) {
        // The other effect keeps a type of its own throughout.
        SetType(1 - e, kTypeChorus);
        for (int type = 0; type < kTypes; ++type) {
            SCOPED_TRACE("effect " + std::to_string(e + 1) + " type " + std::to_string(type));
            SetType(e, type);
            Announce();
            char name[256] = {};
            Accessor()->GetParameterValueString(Program(), TypeId(e), type, name, sizeof(name));
            EXPECT_EQ(Text(page->GetTypeEdit(e)), name);
            EXPECT_EQ(page->GetTypeEdit(e)->GetValue(), type);
            EXPECT_EQ(Text(page->GetTypeEdit(1 - e)), "Chorus");
            int shown = 0;
            for (int k = 0; k < 20; ++k) {
                SCOPED_TRACE(k);
                const tagVxCommonParamId id = ParamId(e, k);
                const bool visible = Accessor()->IsVisible(Program(), id) && Accessor()->IsEnable(Program(), id);
                CCustomStaticText* label = page->GetLabel(e, k);
                CCustomEditText* value = page->GetValueEdit(e, k);
                EXPECT_EQ(label->IsVisible(), visible);
                EXPECT_EQ(value->IsVisible(), visible);
                if (!visible)
                    continue;
                ++shown;
                EXPECT_EQ(Text(label), Accessor()->GetParameterName(Program(), id));
                char text[256] = {};
                Accessor()->GetParameterValueString(Program(), id, text, sizeof(text));
                EXPECT_EQ(Text(value), std::string(text).substr(0, kMasterFxValueChars));
                EXPECT_EQ(value->GetValue(), Get(id));
                EXPECT_EQ(value->GetMinValue(), Accessor()->GetParameterMin(Program(), id));
                EXPECT_EQ(value->GetMaxValue(), Accessor()->GetParameterMax(Program(), id));
            }
            // Compares two conditions at once: "Effect Off" shows no parameter, and every other
            // type shows at least one.
            EXPECT_EQ(shown == 0, type == kTypeOff);
            // The ribbon rows go with "Effect Off".
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(page->GetRibbonEdit(e, k)->IsVisible(), type != kTypeOff);
                EXPECT_EQ(page->GetRibbonLabel(e, k)->IsVisible(), type != kTypeOff);
            }
            if (type == kTypeOff)
                continue;
            EXPECT_EQ(Text(page->GetRibbonLabel(e, 0)), "Long Ribbon (Filter)");
            EXPECT_EQ(Text(page->GetRibbonLabel(e, 1)), "Long Ribbon Polarity");
            const CMasterFxKnobAssignTable table(Program(), static_cast<unsigned int>(e));
            // The record stores the number of the assigned parameter, while the field counts
            // places in the list of assignable ones. The table translates between them, so the
            // shown name is looked up by parameter number and the field's maximum is the length of
            // the list.
            const int assigned = Get(Row(e, Page::kRowRibbon));
            EXPECT_EQ(Text(page->GetRibbonEdit(e, 0)), table.GetParameterNameByParameterIndex(assigned));
            EXPECT_EQ(page->GetRibbonEdit(e, 0)->GetMaxValue(), table.GetCount());
            // One notch of the field moves about as far as 127 steps would
            // over the whole list; a list without entries steps by one.
            const int count = table.GetCount();
            // Three entries give 127 / 3 = 42, which is cut to 12; twenty entries give 6. The test
            // for an empty list comes first because the division would otherwise be by zero.
            EXPECT_EQ(page->GetRibbonEdit(e, 0)->GetWeight(), count > 0 ? std::clamp(127 / count, 1, 12) : 1);
            EXPECT_EQ(Text(page->GetRibbonEdit(e, 1)), "Normal");
        }
    }
}

TEST_F(MasterFxEditPageTest, AnEffectOfTenParametersShowsOneColumn)
{
    struct Case {
        const char* name;
        int type;
        bool secondColumn;
    };
    const Case cases[] = {
        {"Compressor", kTypeCompressor, false},
        {"Chorus", kTypeChorus, false},
        {"Filter", kTypeFilter, true},
    };
    CMasterFxEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(0, c.type);
        Announce();
        // Parameters 10 to 19 make up the second column. One visible label or value among them is
        // enough to count the column as shown, so the cases with false need all twenty controls
        // hidden.
        bool any = false;
        for (int k = 10; k < 20; ++k)
            any = any || w->GetPage()->GetValueEdit(0, k)->IsVisible() || w->GetPage()->GetLabel(0, k)->IsVisible();
        EXPECT_EQ(any, c.secondColumn);
    }
}

TEST_F(MasterFxEditPageTest, TheSwitchesOfAnEffectShowAndHideTheParametersTheyRule)
{
    struct Case {
        const char* name;
        int type;
        int switchParam, switchValue;
        int shown, hidden;
    };
    // The cases come in pairs, one for each setting of the same switch, and the shown and hidden
    // numbers change places between the two. Testing both settings rules out a parameter that is
    // simply hidden in that type. They run on the second effect, which is index 1.
    const Case cases[] = {
        {"Filter, LFO tempo sync off", kTypeFilter, 8, 0, 9, 10},
        {"Filter, LFO tempo sync on", kTypeFilter, 8, 1, 10, 9},
        {"Delay, delay tempo sync off", kTypeDelay, 2, 0, 3, 6},
        {"Delay, delay tempo sync on", kTypeDelay, 2, 1, 6, 3},
        {"Ring Modulator, fixed frequency", kTypeRingModulator, 1, 0, 2, 3},
        {"Ring Modulator, note offset", kTypeRingModulator, 1, 1, 3, 2},
    };
    CMasterFxEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(1, c.type);
        Set(ParamId(1, c.switchParam), c.switchValue);
        Announce();
        EXPECT_TRUE(w->GetPage()->GetValueEdit(1, c.shown)->IsVisible());
        EXPECT_TRUE(w->GetPage()->GetLabel(1, c.shown)->IsVisible());
        EXPECT_FALSE(w->GetPage()->GetValueEdit(1, c.hidden)->IsVisible());
        EXPECT_FALSE(w->GetPage()->GetLabel(1, c.hidden)->IsVisible());
    }
}

// Goes through the fields in order and asks again before each one whether it is visible, since
// turning a switch may hide or show what follows. The ribbon assignment is left to a test of its
// own, because its field value is a place in a list and not the number written.
TEST_F(MasterFxEditPageTest, EveryShownFieldTurnedThroughTheWindowIsWrittenAnnouncedAndSent)
{
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    for (int e = 0; e < 2; ++e) {
        for (int type = 1; type < kTypes; ++type) {
            SCOPED_TRACE("effect " + std::to_string(e + 1) + " type " + std::to_string(type));
            SetType(e, type);
            Announce();
            for (int k = 0; k < 20; ++k) {
                // An edit may have hidden a parameter a switch rules.
                if (!page->GetValueEdit(e, k)->IsVisible())
                    continue;
                SCOPED_TRACE(std::string("parameter ") + std::to_string(k + 1) + " " +
                             Accessor()->GetParameterName(Program(), ParamId(e, k)));
                TurnAndExpect(w, page->GetValueEdit(e, k), ParamId(e, k));
            }
            SCOPED_TRACE("polarity");
            TurnAndExpect(w, page->GetRibbonEdit(e, 1), Row(e, Page::kRowPolarity));
        }
        // The type field last: turning it chooses the next type.
        SetType(e, kTypeDelay);
        Announce();
        SCOPED_TRACE("type");
        TurnAndExpect(w, page->GetTypeEdit(e), TypeId(e));
        EXPECT_EQ(Text(page->GetTypeEdit(e)), "L/C/R Delay");
    }
}

TEST_F(MasterFxEditPageTest, TheAssignmentFieldStepsThroughTheAssignableParameters)
{
    // Compressor: Dry/Wet, Sensitivity and Attack may be assigned.
    SetType(0, kTypeCompressor);
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    CCustomEditText* field = page->GetRibbonEdit(0, 0);
    struct Case {
        const char* name;
        int before;
        int notches;
        int written;
        const char* shown;
    };
    // The field moves through list places while the record keeps parameter numbers: place 0 is off
    // and written as 31, and places 1, 2 and 3 are parameters 0, 2 and 3. One notch up from
    // parameter 0 therefore leads from place 1 to place 2 and writes 2, skipping parameter 1,
    // which cannot be assigned.
    const Case cases[] = {
        {"off to the first", 31, 1, 0, "Dry/Wet"},
        {"the first to the second", 0, 1, 2, "Sensitivity"},
        {"the third down", 3, -1, 2, "Sensitivity"},
        {"the first down to off", 0, -1, 31, "\"Assign Off\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(Row(0, Page::kRowRibbon), c.before);
        Announce();
        const tagHfcPoint p = Centre(field);
        BeginEdit();
        // With Shift held, one notch is expected to move the field by a single place, even though
        // its weight for a list of three is 12.
        Wheel(w, p.x, p.y, c.notches, kShift);
        const tagEditResult r = EndEdit(1);
        EXPECT_EQ(Get(Row(0, Page::kRowRibbon)), c.written);
        ExpectEdit(r, Row(0, Page::kRowRibbon), c.written);
        EXPECT_EQ(Text(field), c.shown);
        EXPECT_EQ(field->GetMaxValue(), 3);
    }
}

TEST_F(MasterFxEditPageTest, TheAssignmentPopupOffersOffAndTheAssignableParameters)
{
    SetType(0, kTypeCompressor);
    Set(Row(0, Page::kRowRibbon), 2);
    CMasterFxEditWindow* w = Open();
    CCustomEditText* field = w->GetPage()->GetRibbonEdit(0, 0);
    struct Case {
        const char* name;
        int choice;
        int written;
        size_t sends;
    };
    // The choice is the place of the item in the popup. Item 0 writes 31 for off, while item 3
    // happens to be parameter 3 as well. Dismissing the popup or picking the checked item must
    // send and announce nothing.
    const Case cases[] = {
        {"dismissed", -1, 2, 0},
        {"the current one", 2, 2, 0},
        {"the first, off", 0, 31, 1},
        {"the last", 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(Row(0, Page::kRowRibbon), 2);
        Announce();
        std::vector<std::string> texts;
        std::vector<bool> checked;
        PushPopupAnswer(c.choice, &texts, &checked);
        BeginEdit();
        PressAndRelease(w, field);
        const tagEditResult r = EndEdit(c.sends);
        EXPECT_EQ(PlatScriptPending(), 0u);
        const std::vector<std::string> expected = {"\"Assign Off\"", "Dry/Wet", "Sensitivity", "Attack"};
        EXPECT_EQ(texts, expected) << "three assignable parameters: four items";
        EXPECT_EQ(checked, (std::vector<bool>{false, false, true, false}));
        EXPECT_EQ(Get(Row(0, Page::kRowRibbon)), c.written);
        if (c.sends == 1)
            ExpectEdit(r, Row(0, Page::kRowRibbon), c.written);
        else
            EXPECT_TRUE(r.asMessages7.empty());
    }
}

TEST_F(MasterFxEditPageTest, FieldsWithNamedValuesOfferThemAndPlainValuesDragInstead)
{
    SetType(0, kTypeFilter);
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    struct Case {
        const char* name;
        CCustomEditText* field;
        tagVxCommonParamId id;
        int choice;
        size_t items;
    };
    // The field pointers are taken once and used for all cases, even though choosing Delay lays
    // the effect out anew: a new type changes the contents of the controls and does not replace
    // them.
    const Case cases[] = {
        {"the type", page->GetTypeEdit(0), TypeId(0), kTypeDelay, 18},
        {"Filter Type, a list", page->GetValueEdit(0, 1), ParamId(0, 1), 3, 5},
        {"LFO Tempo Sync, on and off", page->GetValueEdit(0, 8), ParamId(0, 8), 1, 2},
        {"the polarity", page->GetRibbonEdit(0, 1), Row(0, Page::kRowPolarity), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(0, kTypeFilter);
        Announce();
        const int current = Get(c.id);
        std::vector<std::string> texts;
        std::vector<bool> checked;
        PushPopupAnswer(c.choice, &texts, &checked);
        BeginEdit();
        PressAndRelease(w, c.field);
        const tagEditResult r = EndEdit(1);
        EXPECT_EQ(PlatScriptPending(), 0u);
        ASSERT_EQ(texts.size(), c.items);
        for (size_t i = 0; i < c.items; ++i) {
            char name[256] = {};
            Accessor()->GetParameterValueString(Program(), c.id, static_cast<int>(i), name, sizeof(name));
            EXPECT_EQ(texts[i], name);
            EXPECT_EQ(checked[i], static_cast<int>(i) == current);
        }
        ExpectEdit(r, c.id, c.choice);
    }
    // Cutoff has no names: a press offers nothing (an unanswered popup
    // would fail the test) and a drag upwards turns it up.
    SetType(0, kTypeFilter);
    Announce();
    CCustomEditText* cutoff = page->GetValueEdit(0, 2);
    const int before = Get(ParamId(0, 2));
    const tagHfcPoint p = Centre(cutoff);
    BeginEdit();
    MoveTo(w, p.x, p.y);
    Press(w, p.x, p.y);
    for (int dy = 2; dy <= 20; dy += 2)
        MoveTo(w, p.x, p.y - dy);
    Release(w, p.x, p.y - 20);
    Deliver();
    WaitForMarker();
    const int after = Get(ParamId(0, 2));
    EXPECT_GT(after, before);
    // Each step of the drag went out, rising, the last one the value kept.
    std::vector<std::vector<uint8_t>> sent = m_mRig.emu.GetReceivedSysEx();
    ASSERT_GE(sent.size(), 2u);
    // The last message received is the marker that WaitForMarker() put behind the changes. It is
    // taken off so that the rest are value changes; the size of at least two asserted above leaves
    // at least one of them.
    sent.pop_back();
    EXPECT_EQ(sent.back(), ParameterChangeBytes(ParamId(0, 2), after));
    int last = before;
    for (const std::vector<uint8_t>& change : sent) {
        // Finds the value of a message by building the bytes for each candidate from before + 1 to
        // after. If none fits, value stays at before, which is not above last, and the check below
        // fails. A repeated or falling value fails in the same way.
        int value = before;
        for (int v = before + 1; v <= after; ++v)
            if (change == ParameterChangeBytes(ParamId(0, 2), v))
                value = v;
        EXPECT_GT(value, last);
        last = value;
    }
    EXPECT_EQ(m_mLog.Of(kWmProgramParamChanged).size(), sent.size());
    EXPECT_EQ(cutoff->GetValue(), after);
}

TEST_F(MasterFxEditPageTest, AControlClickOffersNothing)
{
    CMasterFxEditWindow* w = Open();
    BeginEdit();
    PressAndRelease(w, w->GetPage()->GetTypeEdit(0), kQtMeta);
    const tagEditResult r = EndEdit(0);
    EXPECT_TRUE(r.aiChangedBytes.empty());
    EXPECT_EQ(PlatScriptFailures(), 0);
}

TEST_F(MasterFxEditPageTest, TheAssignmentListReadsTheTypeAndStaysInsideIt)
{
    SetType(0, kTypeCompressor);
    SetType(1, kTypeOff);
    const CMasterFxKnobAssignTable compressor(Program(), 0);
    EXPECT_EQ(compressor.GetEffectType(), kTypeCompressor);
    ASSERT_EQ(compressor.GetCount(), 3);
    struct Case {
        int index;
        int parameter;
        const char* name;
    };
    // Reads from list place to parameter. The list has three entries behind "off", so places 0 to
    // 3 are valid; 4 and the negative numbers give -1 and the text "(null)" and must not reach
    // outside the list.
    const Case byControl[] = {
        {0, 31, "\"Assign Off\""}, {1, 0, "Dry/Wet"},  {2, 2, "Sensitivity"},   {3, 3, "Attack"},
        {4, -1, "(null)"},         {-1, -1, "(null)"}, {INT_MIN, -1, "(null)"},
    };
    for (const Case& c : byControl) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(compressor.IndexControlToParameter(c.index), c.parameter);
        EXPECT_STREQ(compressor.GetParameterNameByControlIndex(c.index), c.name);
    }
    // The other direction, with the same members. Parameters 1, 4 and 19 are within the twenty of
    // an effect but cannot be assigned here, and read as off. The numbers 20, 30 and -1 lie
    // outside: they also give place 0 but have no name, and 31 is the stored value for off.
    const Case byParameter[] = {
        {0, 31, "\"Assign Off\""}, {1, 0, "Dry/Wet"},        {0, 1, "\"Assign Off\""},  {2, 2, "Sensitivity"},
        {3, 3, "Attack"},          {0, 4, "\"Assign Off\""}, {0, 19, "\"Assign Off\""}, {0, 20, "(null)"},
        {0, 30, "(null)"},         {0, -1, "(null)"},
    };
    for (const Case& c : byParameter) {
        SCOPED_TRACE(c.parameter);
        EXPECT_EQ(compressor.IndexParameterToControl(c.parameter), c.index);
        EXPECT_STREQ(compressor.GetParameterNameByParameterIndex(c.parameter), c.name);
    }
    // "Effect Off" has no list: every parameter is control 0.
    const CMasterFxKnobAssignTable off(Program(), 1);
    EXPECT_EQ(off.GetCount(), 0);
    EXPECT_EQ(off.IndexParameterToControl(0), 0);
    EXPECT_EQ(off.IndexParameterToControl(31), 0);
    EXPECT_EQ(off.IndexControlToParameter(0), 31);
    EXPECT_EQ(off.IndexControlToParameter(1), -1);
    // No program: an empty list.
    const CMasterFxKnobAssignTable none(nullptr, 0);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_STREQ(none.GetParameterNameByParameterIndex(0), "(null)");
}

TEST_F(MasterFxEditPageTest, ATypeOutsideTheTableGivesAnEmptyAssignmentListThatStillSteps)
{
    // A record from elsewhere may hold any type byte: the instrument's
    // table ends at 17, so no parameter of the effect can take the ribbon.
    struct Case {
        int effect;
        uint8_t type;
    };
    const Case cases[] = {{0, 18}, {0, 0x7F}, {1, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect + 1 << " type " << int(c.type));
        // The type byte is written straight into the record, at the start of the chosen effect's
        // block, to put in a number that no entry of the type list stands for. The value 18 is the
        // first one outside.
        Program()->GetDataPtr()[kX8830MfxBase + kX8830MfxSize * c.effect] = c.type;
        Set(Row(c.effect, Page::kRowRibbon), 31);
        const CMasterFxKnobAssignTable table(Program(), static_cast<unsigned int>(c.effect));
        EXPECT_EQ(table.GetCount(), 0);
        CMasterFxEditWindow* w = Open();
        CCustomEditText* field = w->GetPage()->GetRibbonEdit(c.effect, 0);
        ASSERT_TRUE(field->IsVisible());
        EXPECT_EQ(field->GetMaxValue(), 0);
        EXPECT_EQ(field->GetWeight(), 1);
        EXPECT_EQ(Text(field), "\"Assign Off\"");
        // Turning it finds nothing to assign and writes nothing.
        BeginEdit();
        const tagHfcPoint p = Centre(field);
        Wheel(w, p.x, p.y, 1, kShift);
        const tagEditResult r = EndEdit(0);
        EXPECT_TRUE(r.aiChangedBytes.empty());
        // The qualified call runs CHfcWindow's own Destroy() even if a derived class overrides it.
        // The window is closed and the type byte put back to 0, so that the next case starts with
        // a fresh window and with no odd type left in the other effect.
        w->CHfcWindow::Destroy();
        Deliver();
        Program()->GetDataPtr()[kX8830MfxBase + kX8830MfxSize * c.effect] = 0;
    }
}

TEST_F(MasterFxEditPageTest, TheLongRibbonFollowsTheTempoSyncSwitch)
{
    // LFO Frequency assigned; switching tempo sync on moves the assignment
    // to the sync note in the record, and the field shows it.
    SetType(0, kTypeFilter);
    Set(Row(0, Page::kRowRibbon), 9);
    CMasterFxEditWindow* w = Open();
    EXPECT_EQ(Text(w->GetPage()->GetRibbonEdit(0, 0)), "LFO Frequency");
    std::vector<std::string> texts;
    std::vector<bool> checked;
    PushPopupAnswer(1, &texts, &checked);
    BeginEdit();
    PressAndRelease(w, w->GetPage()->GetValueEdit(0, 8));
    // A single change is expected at the instrument, the one for the switch, although the record
    // now also holds the moved assignment, 10 instead of 9.
    const tagEditResult r = EndEdit(1);
    ExpectEdit(r, ParamId(0, 8), 1);
    EXPECT_EQ(Get(Row(0, Page::kRowRibbon)), 10);
    EXPECT_EQ(Text(w->GetPage()->GetRibbonEdit(0, 0)), "LFO Sync Note");
    EXPECT_FALSE(w->GetPage()->GetValueEdit(0, 9)->IsVisible());
    EXPECT_TRUE(w->GetPage()->GetValueEdit(0, 10)->IsVisible());
}

TEST_F(MasterFxEditPageTest, ABlockDragStartsAtSixPixelsFromAPressOnAStrip)
{
    SetType(0, kTypeDelay);
    SetType(1, kTypeChorus);
    CMasterFxEditWindow* w = Open();
    std::vector<PlatDragData> drags;
    // Stands in for the system's drag loop and is called when a drag starts. The data is copied
    // out while the session exists, and the return value 0 reports that nobody took the drop.
    PlatDragSetTracker([&drags](PlatDragSession* session) {
        PlatDragData data;
        PlatDragSessionData(session, &data);
        drags.push_back(data);
        return 0u;
    });
    struct Case {
        const char* name;
        int effect;
        int dx, dy;
        bool starts;
    };
    // The distance is the sum of both directions, not the straight line: 3 + 2 = 5 is too short
    // and 3 + 3 = 6 is enough, although the straight line there is about 4.2 pixels. Direction
    // does not matter, so -6 counts as 6.
    const Case cases[] = {
        {"effect 1, five pixels", 0, 3, 2, false},
        {"effect 1, six pixels", 0, 3, 3, true},
        {"effect 2, six to the left", 1, -6, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drags.clear();
        const tagHfcPoint p = StripPoint(c.effect);
        MoveTo(w, p.x, p.y);
        Press(w, p.x, p.y);
        EXPECT_EQ(w->GetPage()->GetPressedControl(), Page::kCtlStrip + c.effect);
        MoveTo(w, p.x + c.dx, p.y + c.dy);
        Release(w, p.x + c.dx, p.y + c.dy);
        EXPECT_EQ(w->GetPage()->GetPressedControl(), -1);
        ASSERT_EQ(drags.size(), c.starts ? 1u : 0u);
        if (!c.starts)
            continue;
        ASSERT_EQ(drags[0].items.size(), 1u);
        ASSERT_EQ(drags[0].items[0].flavors.size(), 1u);
        const PlatDragFlavor& f = drags[0].items[0].flavors[0];
        EXPECT_EQ(f.type, CBlockAccessor::GetClipboardType(CBlockData::kTypeMfx));
        const CBlockData expected = m_pBlocks->GetBlockData(&m_mBanks, CBlockData::kTypeMfx, kProgram, c.effect, 0);
        EXPECT_EQ(f.data, std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.GetSize()));
    }
    PlatDragSetTracker(nullptr);
}

TEST_F(MasterFxEditPageTest, AReleaseOffTheStripsEndsThePress)
{
    CMasterFxEditWindow* w = Open();
    int drags = 0;
    PlatDragSetTracker([&drags](PlatDragSession*) {
        ++drags;
        return 0u;
    });
    const tagHfcPoint p = StripPoint(0);
    MoveTo(w, p.x, p.y);
    Press(w, p.x, p.y);
    // Straight off the strips, let go there, and back with the button up.
    MoveTo(w, 5, 30);
    Release(w, 5, 30);
    MoveTo(w, p.x, p.y);
    // This move covers 10 + 10 = 20 pixels with the button up, well beyond the six that start a
    // drag, so a press still remembered from before would show here.
    MoveTo(w, p.x + 10, p.y + 10);
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(w->GetPage()->GetPressedControl(), -1);
    PlatDragSetTracker(nullptr);
}

TEST_F(MasterFxEditPageTest, AnEffectDraggedOntoTheOtherIsExchangedOrCopiedWithOption)
{
    struct Case {
        const char* name;
        int from, to;
        uint32_t mods;
        int sourceOf[2];  // which old effect each effect holds afterwards
        bool changes;
    };
    // sourceOf lists, for each effect, which old effect it holds afterwards: {1, 0} is an
    // exchange, {0, 0} means both hold the old first effect, and {0, 1} is no change. A drop on
    // the strip the drag came from must do nothing, with or without Option.
    const Case cases[] = {
        {"1 onto 2: exchanged", 0, 1, 0, {1, 0}, true},
        {"2 onto 1: exchanged", 1, 0, 0, {1, 0}, true},
        {"1 onto 2 with Option: copied", 0, 1, ctltest::kQtAlt, {0, 0}, true},
        {"2 onto 1 with Option: copied", 1, 0, ctltest::kQtAlt, {1, 1}, true},
        {"1 onto itself", 0, 0, 0, {0, 1}, false},
        {"2 onto itself with Option", 1, 1, ctltest::kQtAlt, {0, 1}, false},
    };
    CMasterFxEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetType(0, kTypeDelay);
        SetType(1, kTypeChorus);
        Announce();
        const std::vector<uint8_t> old[2] = {Effect(0), Effect(1)};
        MarkEditBuffer();
        BeginEdit();
        const tagHfcPoint target = StripPoint(c.to);
        uint32_t action = 99;
        // Runs inside the MoveTo() that starts the drag. It feeds the page's own session back into
        // the same window, first entering and then dropping at the target strip, while the source
        // strip is still the pressed one. That is how the page can tell its own effect from a
        // block brought from elsewhere. The drop's action is returned to the code that started the
        // drag.
        PlatDragSetTracker([&](PlatDragSession* own) {
            PlatDragSimulate(own, Plat(w), PlatDragStep::Enter, target.x, target.y, c.mods, kPlatDropAll);
            action = PlatDragSimulate(own, Plat(w), PlatDragStep::Drop, target.x, target.y, c.mods, kPlatDropAll);
            return action;
        });
        const tagHfcPoint p = StripPoint(c.from);
        MoveTo(w, p.x, p.y);
        Press(w, p.x, p.y);
        MoveTo(w, p.x - 8, p.y);
        Release(w, p.x - 8, p.y);
        PlatDragSetTracker(nullptr);
        Deliver();
        EXPECT_EQ(Effect(0), old[c.sourceOf[0]]);
        EXPECT_EQ(Effect(1), old[c.sourceOf[1]]);
        EXPECT_EQ(m_pLibrary->bModified, c.changes);
        const std::vector<tagWindowMessage> dropped = m_mLog.Of(kWmBlockDropped);
        ASSERT_EQ(dropped.size(), c.changes ? 1u : 0u);
        EXPECT_EQ(m_mLog.Of(kWmProgramParamChanged).size(), c.changes ? 1u : 0u);
        if (c.changes) {
            EXPECT_TRUE(shelltest::SameMessage(dropped[0], 21, Library(), kProgram, 0, 0));
        }
        WaitForMarker();
        EXPECT_EQ(ProgramWasSent(), c.changes);
        // The page shows what the effects now hold.
        EXPECT_EQ(Text(w->GetPage()->GetTypeEdit(0)), c.sourceOf[0] == 0 ? "Delay" : "Chorus");
        EXPECT_EQ(Text(w->GetPage()->GetTypeEdit(1)), c.sourceOf[1] == 0 ? "Delay" : "Chorus");
    }
}

TEST_F(MasterFxEditPageTest, ABlockFromAnotherProgramIsWrittenAnnouncedAndTheProgramSent)
{
    // Program 3's first effect, a Ring Modulator.
    Set(TypeId(0), kTypeRingModulator, 3);
    Set(ParamId(0, 2), 99, 3);
    SetType(0, kTypeDelay);
    SetType(1, kTypeChorus);
    CMasterFxEditWindow* w = Open();
    const std::vector<uint8_t> first = Effect(0);
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> block;
        bool takes;
    };
    const CBlockData ring = m_pBlocks->GetBlockData(&m_mBanks, CBlockData::kTypeMfx, 3, 0, 0);
    // This block is a copy of what the second effect, the target, holds now, so dropping it
    // changes nothing. It has to be made after the types are set.
    const CBlockData same = m_pBlocks->GetBlockData(&m_mBanks, CBlockData::kTypeMfx, kProgram, 1, 0);
    const CBlockData set = m_pBlocks->GetBlockData(&m_mBanks, CBlockData::kTypeMfxSet, 3, 0, 0);
    CBlockData shortBlock = m_pBlocks->GetBlockData(&m_mBanks, CBlockData::kTypeMfx, 3, 0, 0);
    shortBlock.SetSize(shortBlock.GetSize() - 4, true);
    auto bytes = [](const CBlockData& b) { return std::vector<uint8_t>(b.GetData(), b.GetData() + b.GetSize()); };
    const uint32_t mfx = CBlockAccessor::GetClipboardType(CBlockData::kTypeMfx);
    const uint32_t mfxSet = CBlockAccessor::GetClipboardType(CBlockData::kTypeMfxSet);
    // The accepted case must stay last. Once it has run, the target holds the Ring Modulator, and
    // the block of the third case would no longer match it.
    const Case cases[] = {
        {"the effects of a master-effect set are not this page's", mfxSet, bytes(set), false},
        {"an effect four bytes short writes nothing", mfx, bytes(shortBlock), false},
        {"the sound it already has writes nothing", mfx, bytes(same), false},
        {"another program's effect", mfx, bytes(ring), true},
    };
    const tagHfcPoint p = StripPoint(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = Record();
        MarkEditBuffer();
        BeginEdit();
        // The session is made here and not by a press on a strip, so the page sees a drag from
        // elsewhere. Its entry points into c.block, which must stay alive until the session is
        // destroyed.
        PlatDragSession* session = PlatDragCreateSession(
            {PlatDragOutEntry{c.type, 0, c.block.data(), static_cast<int32_t>(c.block.size()), {}}}, nullptr);
        ASSERT_NE(session, nullptr);
        PlatDragSimulate(session, Plat(w), PlatDragStep::Enter, p.x, p.y, 0, kPlatDropAll);
        PlatDragSimulate(session, Plat(w), PlatDragStep::Drop, p.x, p.y, 0, kPlatDropAll);
        PlatDragDestroySession(session);
        Deliver();
        EXPECT_EQ(m_pLibrary->bModified, c.takes);
        EXPECT_EQ(m_mLog.Of(kWmBlockDropped).size(), c.takes ? 1u : 0u);
        EXPECT_EQ(m_mLog.Of(kWmProgramParamChanged).size(), c.takes ? 1u : 0u);
        WaitForMarker();
        EXPECT_EQ(ProgramWasSent(), c.takes);
        if (!c.takes) {
            EXPECT_EQ(Record(), before);
            continue;
        }
        EXPECT_EQ(Effect(1), Effect(0, 3));
        EXPECT_EQ(Effect(0), first);
        EXPECT_EQ(Text(w->GetPage()->GetTypeEdit(1)), "Ring Modulator");
    }
}

TEST_F(MasterFxEditPageTest, OnlyTheStripsTakeEffectBlocksAndOnlyThisPagesDragMoves)
{
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    CHfcDragFlavor mfx;
    mfx.Create(1, 1);
    uint8_t data[56] = {};
    mfx.AddData(CBlockAccessor::GetClipboardType(CBlockData::kTypeMfx), data, sizeof(data), -1);
    CHfcDragFlavor mfxSet;
    mfxSet.Create(1, 1);
    mfxSet.AddData(CBlockAccessor::GetClipboardType(CBlockData::kTypeMfxSet), data, sizeof(data), -1);
    struct Case {
        const char* name;
        CHfcControl* control;
        CHfcDragFlavor* flavor;
        bool fromPage;
        int flags;
        int result;
    };
    CHfcControl* strip = page->GetDragStrip(1);
    // Result 0 refuses the block, 1 moves it and 2 copies it. In the flags, 4 is Option and 2 is
    // Command. A block from elsewhere is copied with or without Option; the page's own is moved
    // unless Option is among the flags, so 4 + 2 = 6 copies.
    const Case cases[] = {
        {"from elsewhere", strip, &mfx, false, 0, 2},
        {"from elsewhere with Option", strip, &mfx, false, 4, 2},
        {"from the page", strip, &mfx, true, 0, 1},
        {"from the page with Command", strip, &mfx, true, 2, 1},
        {"from the page with Option", strip, &mfx, true, 4, 2},
        {"from the page with Command and Option", strip, &mfx, true, 6, 2},
        {"a master-effect set", strip, &mfxSet, false, 0, 0},
        {"no flavour", strip, nullptr, false, 0, 0},
        {"the type field", page->GetTypeEdit(1), &mfx, false, 0, 0},
    };
    const tagHfcPoint p = StripPoint(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A press held on the first strip is what makes the drag count as the page's own. It is
        // let go after the check, so the next case does not inherit it.
        if (c.fromPage) {
            MoveTo(w, p.x, p.y);
            Press(w, p.x, p.y);
        }
        EXPECT_EQ(page->CheckPossibleToDragReceive(c.control, c.flavor, c.flags), c.result);
        // Starts at -1, which is none of the answers, so the check also fails if the handler
        // leaves the result unwritten when it refuses.
        int result = -1;
        EXPECT_EQ(page->OnHfcCtrlDragTrackingEnterControl(c.control, c.flavor, 0, 0, c.flags, &result), c.result != 0);
        EXPECT_EQ(result, c.result);
        if (c.fromPage)
            Release(w, p.x, p.y);
    }
    mfx.Destroy();
    mfxSet.Destroy();
}

// Both messages have the same contents, so the page must judge by where they come from. The first
// goes out through the registry, the second through the page with the page's own window id.
TEST_F(MasterFxEditPageTest, OnlyItsOwnDropAnnouncementSendsTheProgram)
{
    CMasterFxEditWindow* w = Open();
    MarkEditBuffer();
    // Another page's drop, or one of another library.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{21, Library(), kProgram, 0, 0}, nullptr);
    Deliver();
    WaitForMarker();
    EXPECT_FALSE(ProgramWasSent());
    // Its own.
    w->GetPage()->SendMessageToProgramWindow(tagWindowMessage{21, Library(), kProgram, 0, 0},
                                             w->GetPage()->GetWindowId(), 0);
    Deliver();
    WaitForMarker();
    EXPECT_TRUE(ProgramWasSent());
}

TEST_F(MasterFxEditPageTest, AChangeFromTheInstrumentRefreshesThePage)
{
    SetType(0, kTypeFilter);
    CMasterFxEditWindow* w = Open();
    ASSERT_TRUE(InstrumentChanges(ParamId(0, 2), 99));
    EXPECT_EQ(w->GetPage()->GetValueEdit(0, 2)->GetValue(), 99);
    EXPECT_EQ(Text(w->GetPage()->GetValueEdit(0, 2)), "99");
    // A new type from the instrument lays the effect out again.
    ASSERT_TRUE(InstrumentChanges(TypeId(0), kTypeCompressor));
    // Parameter 2 is Cutoff in the Filter and Sensitivity in the Compressor, and parameter 5 is
    // not shown there. Texts and visibility must follow a type that arrives from the instrument
    // just as one chosen on the page.
    EXPECT_EQ(Text(w->GetPage()->GetTypeEdit(0)), "Compressor");
    EXPECT_EQ(Text(w->GetPage()->GetLabel(0, 2)), "Sensitivity");
    EXPECT_FALSE(w->GetPage()->GetValueEdit(0, 5)->IsVisible());
}

TEST_F(MasterFxEditPageTest, ANewTypeFromAnotherWindowLaysOutOnlyItsEffect)
{
    SetType(0, kTypeFilter);
    SetType(1, kTypeFilter);
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    // Marks in both effects' Cutoff ranges: a layout would set them back.
    page->GetValueEdit(0, 2)->SetMaxValue(5);
    // The limit 5 is not the real maximum of the parameter. A new layout reads the range again and
    // replaces it, so the 5 shows whether an effect was laid out.
    page->GetValueEdit(1, 2)->SetMaxValue(5);
    Set(TypeId(0), kTypeChorus);
    // The type goes to Chorus and back before the one announcement, so the page finds the type it
    // already shows and must leave the ranges alone.
    Set(TypeId(0), kTypeFilter);
    Announce();
    EXPECT_EQ(page->GetValueEdit(0, 2)->GetMaxValue(), 5) << "the same type is no new layout";
    SetType(0, kTypeDistortion);
    Announce();
    EXPECT_EQ(page->GetValueEdit(0, 2)->GetMaxValue(), 58) << "Pre EQ Frequency";
    EXPECT_EQ(page->GetValueEdit(1, 2)->GetMaxValue(), 5) << "effect 2 was not laid out";
    // Another program of the library, or this one of another library: nothing.
    SetType(0, kTypeChorus);
    // The record already says Chorus, so a page that reacted to the wrong program or the wrong
    // library would show it; the field must still read Distortion.
    Announce(kProgram + 1);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library() + 1, -1}, nullptr);
    Deliver();
    EXPECT_EQ(Text(page->GetTypeEdit(0)), "Distortion");
}

TEST_F(MasterFxEditPageTest, TheTitleAndTheProgramFollowTheMessages)
{
    Program()->SetProgramName("Wide Pad");
    Program(kProgram + 1)->SetProgramName("Other");
    SetType(0, kTypeFilter);
    Set(TypeId(0), kTypeRingModulator, kProgram + 1);
    CMasterFxEditWindow* w = Open();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Wide Pad] Master FX"));
    Program()->SetProgramName("Warm Pad");
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{2, kProgram, -1, Library(), 0}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Warm Pad] Master FX"));
    // The next command moves the window to the next program.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{19, Library(), 1, kProgram, kProgram + 1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetPage()->GetProgramIndex(), kProgram + 1);
    EXPECT_EQ(Text(w->GetPage()->GetTypeEdit(0)), "Ring Modulator");
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [009:Other] Master FX"));
}

TEST_F(MasterFxEditPageTest, AnEditRedrawsOnlyItsFieldAndTheTickNothing)
{
    SetType(0, kTypeFilter);
    SetType(1, kTypeDelay);
    CMasterFxEditWindow* w = Open();
    Page* page = w->GetPage();
    // Draws the page completely and flushes it, so nothing is waiting when the marks are set. A
    // redraw left over from opening would wipe them.
    page->RedrawPage(true);
    w->FlushUpdateRect();
    // A mark in every shown control: a control that draws covers its own.
    constexpr uint32_t kMark = 0xFFFF00FFu;
    CHfcBmp* back = page->GetBackBuffer()->GetBmp();
    auto markAll = [&] {
        for (int i = 0; i < Page::kControlCount; ++i) {
            CHfcControl* c = page->GetControl(i);
            // The mark sits one pixel inside the top left corner, where a control that draws
            // itself paints over it. The two strips lie behind the fields and are left out here
            // and in the check below.
            if (c->IsVisible() && i != Page::kCtlStrip && i != Page::kCtlStrip + 1)
                back->SetPixel(c->GetRect().left + 1, c->GetRect().top + 1, kMark);
        }
    };
    auto marked = [&](int i) {
        CHfcControl* c = page->GetControl(i);
        return back->GetPixel(c->GetRect().left + 1, c->GetRect().top + 1) == kMark;
    };
    markAll();
    // The tick draws nothing and leaves nothing to copy.
    m_pTimer->OnPslTimer(m_pTimer->GetMainTimerId());
    EXPECT_EQ(w->GetPendingUpdateRect().right, 0);
    // An edit of Cutoff redraws Cutoff alone.
    CCustomEditText* cutoff = page->GetValueEdit(0, 2);
    const tagHfcPoint p = Centre(cutoff);
    BeginEdit();
    Wheel(w, p.x, p.y, 1, kShift);
    EndEdit(1);
    for (int i = 0; i < Page::kControlCount; ++i) {
        CHfcControl* c = page->GetControl(i);
        if (!c->IsVisible() || i == Page::kCtlStrip || i == Page::kCtlStrip + 1)
            continue;
        SCOPED_TRACE(i);
        // The mark must be gone from Cutoff and still stand on the other visible controls.
        EXPECT_EQ(marked(i), c != cutoff);
    }
}

TEST_F(MasterFxEditPageTest, TheTickAndTheCloseLeaveTheTimerLockFree)
{
    CMasterFxEditWindow* w = Open();
    w->Hide();
    // Open but hidden: the tick still runs, and hands the lock back.
    m_pTimer->OnPslTimer(m_pTimer->GetMainTimerId());
    // Wait() takes the semaphore when it succeeds with 0, so the test must hand it back with
    // Signal(). If the tick had kept the lock, the wait would run out and return something else.
    EXPECT_EQ(m_mTimerSemaphore.Wait(50), 0);
    m_mTimerSemaphore.Signal();
    w->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(m_mTimerSemaphore.Wait(50), 0);
    m_mTimerSemaphore.Signal();
}

TEST_F(MasterFxEditPageTest, TheWindowRendersInTheThreeColourSchemes)
{
    // Programs of the factory library beside the types set by hand.
    CBankList factory;
    factory.AddBank(CBank::kTypeProgram);
    factory.AddBank(CBank::kTypeGlobal);
    CHfcFile file;
    const std::string path = PlatJoinPath(PlatGetResourceFolder(), "PRESET/Preset_01.tolvane2_all");
    ASSERT_TRUE(file.Open(path.c_str(), 1)) << path;
    ASSERT_TRUE(factory.LoadFromFile(&file));
    file.Close();
    struct Case {
        const char* name;
        int factoryProgram;  // -1: the types below
        int types[2];
    };
    const Case cases[] = {
        {"delay-chorus", -1, {kTypeDelay, kTypeChorus}},
        {"autopan-off", -1, {kTypeAutoPanningDelay, kTypeOff}},
        {"filter-ringmod", -1, {kTypeFilter, kTypeRingModulator}},
        {"factory-001", 0, {0, 0}},
        {"factory-010", 9, {0, 0}},
        {"factory-050", 49, {0, 0}},
    };
    for (const Case& c : cases) {
        if (c.factoryProgram >= 0) {
            CProgram* source = factory.GetProgramList()->GetProgram(c.factoryProgram);
            std::memcpy(Program()->GetDataPtr(), source->GetDataPtr(), CProgram::kRecordSize);
        } else {
            SetType(0, c.types[0]);
            SetType(1, c.types[1]);
        }
        for (int scheme = 0; scheme < 3; ++scheme) {
            SCOPED_TRACE(std::string(c.name) + " scheme " + std::to_string(scheme));
            // The colour scheme is a global setting and is chosen before the window is built. Each
            // scheme gets a window of its own, closed again at the end of the pass.
            g_sGlobal.iBackgroundColourInUse = scheme;
            CMasterFxEditWindow* w = Open();
            w->GetPage()->RedrawPage(true);
            w->FlushUpdateRect();
            const CHfcBmp* image = w->GetImage();
            ASSERT_NE(image, nullptr);
            // The top byte of the pixel is its alpha, so a value other than 0 shows that something
            // was drawn there.
            EXPECT_NE(image->GetPixel(5, 100) & 0xFF000000u, 0u);
            Render(w, std::string("master-fx-edit-") + c.name + "-" + std::to_string(scheme));
            w->CHfcWindow::Destroy();
            Deliver();
        }
    }
}
