// The edit-page base on a page built from a small control table: the edit
// flow of value controls, toggles and radio LEDs (record, pop-up, modified,
// message 7, the instrument), both timbres for the long ribbon's filter
// intensity, the value-name popup, the refresh from the program, the block
// drag out of a strip and the drop modes, the controls made from a table and
// their background marks, the shared editing window, and the shelving-EQ
// coefficients.
#include "shell/CEditLayerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "controls/CCustomEqGraph.h"
#include "controls/CCustomLed.h"
#include "data/model/CBlockData.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatScript.h"
#include "shell/CEditWindowBase.h"
#include "shell/CMessageWindowLayer.h"
#include "shell/CValueDisplayLayer.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/EditPageTestSupport.h"

using namespace edittest;

namespace {

// clang-format off
constexpr tagEditControlRow kTestControls[] = {
    // class, x, y, w, h, {group, index, overlay, place}, kind, bitmap, dim, arg, arg2, flags, colour, label, label place
    {kEditCtlKnobSmall, 10, 20, 0, 0, {2, 36, 1, 4}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "CUTOFF", kPanelLabelDefault},
    {kEditCtlKnobSmall, 60, 20, 0, 0, {2, 110, 0, 0}, kEditKindValue, "KnobSmall", "KnobSmallDim", 0, 0, 0, 0, "INT", kPanelLabelDefault},
    {kEditCtlEditText, 10, 70, 10, 0, {0, 35, 0, 0}, kEditKindValue, nullptr, nullptr, 0, 0, 0, 0, "MODE", kPanelLabelAbove},
    {kEditCtlSwitch, 110, 20, 0, 0, {8, 2, 0, 0}, kEditKindToggle, "SwitchOnOff", "SwitchOnOffDim", 0, 0, 0, 0, "LATCH", kPanelLabelDefault},
    {kEditCtlLed, 110, 60, 0, 0, {0, 35, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 0, 0, 0, 0, "SGL", kPanelLabelDefault},
    {kEditCtlLed, 110, 76, 0, 0, {0, 35, 0, 0}, kEditKindRadio, "LedButtonLarge", "LedButtonLargeDim", 1, 0, 0, 0, "LAY", kPanelLabelDefault},
    {kEditCtlDragStrip, 10, 110, 88, 15, {0, 0, 0, 0}, kEditKindDragSource, nullptr, nullptr, 7, 0, 0, 0, "ARPEGGIATOR", kPanelLabelDefault},
    {kEditCtlEqGraph, 160, 60, 120, 50, {4, 48, 0, 0}, 7, nullptr, nullptr, 0, 0, 0, 0, nullptr, kPanelLabelNone},
    {kEditCtlButton, 200, 20, 0, 0, {0, 0, 0, 0}, kEditKindPageFirst, "ButtonArrowLeft", "ButtonArrowLeftDim", 0, 0, 0, 0, nullptr, kPanelLabelNone},
};
// clang-format on
constexpr auto kTestMarks = MakeEditPanelMarks(kTestControls);
// Checked while compiling: mark i comes from row i of the table, so row 2, the text field of width
// 10, must give a text field mark of width 10. Reordering the rows breaks the build here before
// any test runs.
static_assert(kTestMarks[0].iKind == kPanelMarkKnobSmall && kTestMarks[2].iKind == kPanelMarkTextField &&
                  kTestMarks[2].iWidth == 10 && kTestMarks[6].iKind == kPanelMarkStrip &&
                  kTestMarks[7].iKind == kPanelMarkEqGraph,
              "the background's marks follow the table");

// Indices into kTestControls, and so also the ids of the controls made from it. The order must
// stay that of the rows: a row put in before the strip needs a name put in before kStrip, or the
// tests act on the wrong control.
enum : int { kCutoff, kIntensity, kMode, kLatch, kLedSingle, kLedLayer, kStrip, kGraph, kButton };

// A page of the table that records its hooks and answers drags as told.
class CTestEditPage : public CEditLayerBase {
public:
    // The controls must exist before UpdateAllParameters can give them the program's values, so
    // the refresh comes last.
    bool OnCreate() override
    {
        LoadBackground("ArpEdit");
        DrawBackground();
        CreateControlsFromTable(kTestControls);
        UpdateAllParameters();
        return true;
    }
    bool OnMessageWindowShowing(CHfcControl* control) override
    {
        // Two kinds refuse the pop-up: the page's own button and the graph, whose row has kind 7.
        // The others let it show.
        return control->GetData() != kEditKindPageFirst && control->GetData() != 7;
    }
    void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override
    {
        // The button is bound to no parameter of its own, so its report is counted and kept from
        // the base, which would otherwise run its edit flow on it. Everything else goes on to the
        // base unchanged.
        if (control->GetData() == kEditKindPageFirst) {
            ++iCommands;
            return;
        }
        CEditLayerBase::OnHfcCtrlIntValueChanged(control, value);
    }
    bool OnControlMouseCursorEnter(CHfcControl* control) override
    {
        // The id is the row's index, so the cutoff knob is logged as "enter 0" and the button as
        // "enter 8". The tests compare the whole list, which also fixes the order of the calls.
        hooks.push_back("enter " + std::to_string(control->GetId()));
        return false;
    }
    bool OnControlMouseCursorExit(CHfcControl* control) override
    {
        hooks.push_back("exit " + std::to_string(control->GetId()));
        return false;
    }
    // The same answer for every control and flavour: a test sets iAccept first and then looks at
    // what the base makes of it.
    int IsPossibleToDragReceive(CHfcControl*, CHfcDragFlavor*) override { return iAccept; }
    bool OnControlDragReceive(CHfcControl*, CHfcDragFlavor*, CBlockData& block, int mode) override
    {
        // The mode is worked out by the base before it calls here. Keeping it together with the
        // block's type lets a test see both what arrived and how it is to be applied.
        modes.push_back(mode);
        blockTypes.push_back(static_cast<int>(block.GetBlockType()));
        return bTake;
    }

    int iCommands = 0;
    int iAccept = 0;
    bool bTake = true;
    std::vector<std::string> hooks;
    std::vector<int> modes;
    std::vector<int> blockTypes;
};

class CTestEditWindow : public CEditWindowBase {
public:
    CTestEditWindow() : CEditWindowBase(kWindowKindTimbreSynth, 300, 140) {}
    // The cast holds because CreatePage makes no other kind of page.
    CTestEditPage* Page() const { return static_cast<CTestEditPage*>(GetMainLayer()); }

protected:
    CBaseLayer* CreatePage() override
    {
        auto* page = new CTestEditPage;
        // The page fills the window. If it cannot be created it is deleted here, since the caller
        // gets only null and could not free it.
        if (!page->Create(0, 0, m_iWidth, m_iHeight, this)) {
            delete page;
            return nullptr;
        }
        return page;
    }
    // The suffix closes the bracket that the base's title leaves open. Timbres count from 0 but
    // are shown from 1, so timbre 1 gives "] Test 2".
    juce::String GetTitleSuffix() override { return "] Test " + juce::String(GetTimbre() + 1); }
};

class EditLayerBaseTest : public EditPageTest {
protected:
    CTestEditWindow* Open(int timbre = 0, int program = kProgram)
    {
        auto* w = new CTestEditWindow;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(w->Create("Test", 20, 20, Param(), program, timbre));
        Front(w);
        return w;
    }
    CHfcControl* Widget(CTestEditWindow* w, int index) { return w->Page()->GetControl(index); }
    // Onto the control, then one notch of the wheel with Shift: one step.
    void Turn(CTestEditWindow* w, int index, int notches)
    {
        const tagHfcPoint p = Centre(Widget(w, index));
        // The wheel acts at a point, not on a control handle, so the position must be the centre
        // of the control meant.
        Wheel(w, p.x, p.y, notches, kShift);
    }
    void ClickControl(CTestEditWindow* w, int index)
    {
        const tagHfcPoint p = Centre(Widget(w, index));
        Click(w, p.x, p.y);
    }
};

}  // namespace

TEST_F(EditLayerBaseTest, TheTableMakesEveryControlInIndexOrderBoundToThePagesTimbre)
{
    // Opened for timbre 1, not 0, so that a binding left with a default timbre of 0 is told apart
    // from one the page has filled in.
    CTestEditWindow* w = Open(1);
    CTestEditPage* page = w->Page();
    // Both counts must hold before the loop, which uses i as an index into the table and into both
    // of the page's lists.
    ASSERT_EQ(page->GetCustomControlCount(), static_cast<int>(std::size(kTestControls)));
    ASSERT_EQ(static_cast<int>(page->GetControls().size()), page->GetCustomControlCount());
    for (int i = 0; i < page->GetCustomControlCount(); ++i) {
        SCOPED_TRACE(i);
        const tagEditControlRow& row = kTestControls[i];
        CHfcControl* widget = page->GetControl(i);
        // A control is known to the page both as a widget and as a custom control. The
        // dynamic_cast crosses from one base to the other, and the result must be the same object
        // at the same index.
        EXPECT_EQ(dynamic_cast<CHfcControl*>(page->GetCustomControl(i)), widget);
        EXPECT_EQ(widget->GetId(), i);
        EXPECT_EQ(widget->GetData(), row.iEditKind);
        EXPECT_EQ(widget->GetRect().left, row.iX);
        EXPECT_EQ(widget->GetRect().top, row.iY);
        EXPECT_TRUE(widget->IsVisible());
        // The cast turns the page into its listener base first, so that two pointers of the same
        // type are compared.
        EXPECT_EQ(widget->GetListener(), static_cast<CHfcControlListener*>(page));
        const tagCustomControlInfo info = page->GetCustomControl(i)->GetControlInfo();
        EXPECT_EQ(info.id.group, static_cast<uint32_t>(row.sBinding.iGroup));
        EXPECT_EQ(info.id.index, static_cast<uint32_t>(row.sBinding.iIndex));
        EXPECT_EQ(info.id.sub, 1u) << "the page's timbre is written into every binding";
        EXPECT_EQ(info.valueDisplay, row.sBinding.iValueDisplay);
        EXPECT_EQ(info.displayPosition, row.sBinding.iDisplayPosition);
    }
    EXPECT_EQ(page->GetEditType(), 2);
    EXPECT_EQ(page->GetWindowId().subId, kWindowSubMainPage);
    auto* led = dynamic_cast<CCustomLed*>(page->GetCustomControl(kLedLayer));
    ASSERT_NE(led, nullptr);
    // The value an LED writes comes from its row's arg column: 1 for LAY, 0 for SGL.
    EXPECT_EQ(led->GetLedValue(), 1);
}

TEST_F(EditLayerBaseTest, AKnobEditIsWrittenShownMarkedAnnouncedAndSent)
{
    // Stored before the window opens, so the page picks up 60 when it is created and one step of
    // the wheel gives 61.
    Set({2, 36, 0}, 60);
    CTestEditWindow* w = Open(0);
    StartEdit();
    Turn(w, kCutoff, 1);
    const tagEditResult r = EndEdit(1);
    EXPECT_EQ(Get({2, 36, 0}), 61);
    ExpectEdit(r, {2, 36, 0}, 61);
    // Timbre 1's cutoff at address {0x11, 50}, value 61: the bytes by hand.
    const std::vector<uint8_t> expected = {0xF0, 0x42, 0x30, 0x00, 0x01, 0x22, 0x41,
                                           0x11, 0x00, 0x32, 0x00, 0x3D, 0x00, 0xF7};
    ASSERT_EQ(r.asReceived.size(), 1u);
    // The expected bytes are spelled out instead of built by ParameterChangeBytes, so a mistake in
    // that helper cannot hide one in the sending. 0x32 is 50, the address, and 0x3D is 61, the
    // value.
    EXPECT_EQ(r.asReceived[0], expected);
    EXPECT_TRUE(m_pLibrary->bModified);
    EXPECT_STREQ(w->Page()->GetMessageLine1(), "Filter 1 Cutoff");
    char text[256] = {};
    // The pop-up's second line must be the accessor's own text for the new value. Asking for it
    // after the edit keeps the test free of any fixed wording.
    Accessor()->GetParameterValueString(Program(), {2, 36, 0}, text, sizeof(text));
    EXPECT_STREQ(w->Page()->GetMessageLine2(), text);
    ASSERT_NE(w->GetMessageLayer(), nullptr);
    EXPECT_TRUE(w->GetMessageLayer()->IsHeld());
    // The knob shows the value the page wrote back.
    EXPECT_EQ(w->Page()->GetCustomControl(kCutoff)->GetValue(), 61);
}

TEST_F(EditLayerBaseTest, TheLongRibbonsFilterIntensityGoesToBothTimbresAndOtherBindingsOnce)
{
    struct Case {
        const char* name;
        int control;
        tagVxCommonParamId id;
        size_t sends;
    };
    // Both parameters belong to a timbre, and only the second is sent for both of them: one step
    // gives one message to the instrument for the cutoff and two for the ribbon.
    const Case cases[] = {
        {"filter 1 cutoff", kCutoff, {2, 36, 0}, 1},
        {"long ribbon filter intensity", kIntensity, {2, 110, 0}, 2},
    };
    CTestEditWindow* w = Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.id, 10);
        // Set changes the program only. Without the refresh the knob would still stand at its old
        // value, and the step would not lead from 10 to 11.
        w->Page()->UpdateAllParameters();
        StartEdit();
        Turn(w, c.control, 1);
        const tagEditResult r = EndEdit(c.sends);
        EXPECT_EQ(Get(c.id), 11);
        ASSERT_EQ(r.asReceived.size(), c.sends);
        // k is the timbre: the first message carries timbre 0 and the second, where there is one,
        // timbre 1, both with the value 11.
        for (size_t k = 0; k < c.sends; ++k)
            EXPECT_EQ(r.asReceived[k], ParameterChangeBytes({c.id.group, c.id.index, static_cast<uint32_t>(k)}, 11));
        // Sending to two timbres is still one edit, so the windows are told once.
        EXPECT_EQ(r.asMessages7.size(), 1u);
    }
}

TEST_F(EditLayerBaseTest, TogglesAndRadioLedsWriteOnlyOnThePress)
{
    Set({8, 2, 0}, 0);
    Set({0, 35, 0}, 0);
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    // Reports of 0 or more (the release) write nothing.
    StartEdit();
    // The handler is called directly, so that the release's report comes without the press that a
    // real click would bring before it. With 1 passed, neither the program nor the instrument may
    // see a change.
    page->OnHfcCtrlIntValueChanged(Widget(w, kLatch), 1);
    page->OnHfcCtrlIntValueChanged(Widget(w, kLedLayer), 1);
    tagEditResult r = EndEdit(0);
    EXPECT_TRUE(r.aiChangedBytes.empty());
    EXPECT_TRUE(r.asMessages7.empty());
    EXPECT_TRUE(r.asReceived.empty());

    struct Case {
        const char* name;
        int control;
        tagVxCommonParamId id;
        int value;
    };
    // The rows build on each other. The switch writes the opposite of what is stored, so two
    // presses give 1 and then 0. An LED writes its own value, so a second press stores 1 again and
    // is still announced and sent.
    const Case cases[] = {
        {"the switch turns on", kLatch, {8, 2, 0}, 1},
        {"and off again", kLatch, {8, 2, 0}, 0},
        {"the second LED writes its own value", kLedLayer, {0, 35, 0}, 1},
        {"and again on a second press", kLedLayer, {0, 35, 0}, 1},
        {"the first LED writes 0", kLedSingle, {0, 35, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEdit();
        ClickControl(w, c.control);
        r = EndEdit(1);
        EXPECT_EQ(Get(c.id), c.value);
        ASSERT_EQ(r.asReceived.size(), 1u);
        EXPECT_EQ(r.asReceived[0], ParameterChangeBytes(c.id, c.value));
        EXPECT_EQ(r.asMessages7.size(), 1u);
    }
    // The refresh after the last message lit the LED of the value only.
    EXPECT_EQ(page->GetCustomControl(kLedSingle)->GetValue(), 1);
    // An LED control holds whether it is lit, not the parameter's value: with 0 stored, the first
    // LED shows 1 and the second 0.
    EXPECT_EQ(page->GetCustomControl(kLedLayer)->GetValue(), 0);
    // Asked by parameter, the page answers with the value the lit LED stands for, 0 here, and not
    // with its lit state of 1.
    EXPECT_EQ(page->GetLedValue(tagVxCommonParamId{0, 35, 0}), 0);
}

TEST_F(EditLayerBaseTest, AListParameterOffersItsValueNamesWithTheCurrentOneChecked)
{
    Set({0, 35, 0}, 2);
    CTestEditWindow* w = Open(0);
    const tagHfcPoint p = Centre(Widget(w, kMode));
    struct Case {
        const char* name;
        int choice;
        int expected;
        size_t sends;
    };
    // The row that changes the value has to be last, because every row expects item 2 to be the
    // checked one. Choosing the current value again counts as no edit: nothing is sent or
    // announced.
    const Case cases[] = {
        {"dismissed", -1, 2, 0},
        {"the current one", 2, 2, 0},
        {"another one", 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        std::vector<bool> checked;
        PlatScriptAnswer answer;
        answer.eKind = PlatScriptKind::PopupMenu;
        answer.iValue = c.choice;
        // The items are copied into the test's own lists while the menu is open; the checks below
        // run after it has closed.
        answer.fnWhileShown = [&](void* context) {
            auto* menu = static_cast<PlatMenu*>(context);
            for (int32_t i = 0; i < PlatMenuItemCount(menu); ++i) {
                std::string text;
                PlatMenuGetItemText(menu, i, &text);
                texts.push_back(text);
                checked.push_back(PlatMenuIsItemChecked(menu, i));
            }
        };
        // The answer has to be waiting before the press, since the press is what opens the menu.
        PlatScriptPush(answer);
        StartEdit();
        MoveTo(w, p.x, p.y);
        Press(w, p.x, p.y);
        Release(w, p.x, p.y);
        const tagEditResult r = EndEdit(c.sends);
        // An answer still pending would mean that no menu had opened to use it up.
        EXPECT_EQ(PlatScriptPending(), 0u);
        ASSERT_EQ(texts.size(), 4u) << "maximum 3: four items";
        for (int i = 0; i < 4; ++i) {
            char name[256] = {};
            // This form of the call takes the value to name, so each of the names 0 to 3 can be
            // read without changing the program.
            Accessor()->GetParameterValueString(Program(), {0, 35, 0}, i, name, sizeof(name));
            EXPECT_EQ(texts[static_cast<size_t>(i)], name);
            EXPECT_EQ(checked[static_cast<size_t>(i)], i == 2);
        }
        EXPECT_EQ(Get({0, 35, 0}), c.expected);
        EXPECT_EQ(r.asReceived.size(), c.sends);
        EXPECT_EQ(r.asMessages7.size(), c.sends);
    }
}

TEST_F(EditLayerBaseTest, AMessage7ForThePagesProgramRefreshesItAndOneForAnotherDoesNot)
{
    Set({2, 36, 0}, 20);
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    EXPECT_EQ(page->GetCustomControl(kCutoff)->GetValue(), 20);
    struct Case {
        const char* name;
        int32_t id, p1, p3;
        int program;
        bool refreshed;
    };
    // Each of the first two rows is wrong in one place only, the program in p1 or the library in
    // p3, so the page has to check both. Messages 7 and 14 both refresh when the two match.
    const Case cases[] = {
        {"another program of the library", 7, kProgram + 1, Library(), kProgram, false},
        {"the program of another library", 7, kProgram, Library() + 1, kProgram, false},
        {"this program", 7, kProgram, Library(), kProgram, true},
        {"a refresh of this program", 14, kProgram, Library(), kProgram, true},
    };
    int value = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row stores a value not used before, 21 to 24. After the two messages for others
        // the knob must still show 20, and no stale value can pass for a refreshed one.
        Set({2, 36, 0}, ++value);
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{c.id, c.p1, -1, c.p3, -1}, nullptr);
        Deliver();
        EXPECT_EQ(page->GetCustomControl(kCutoff)->GetValue() == value, c.refreshed);
    }
    // The previous and next commands: the page follows the new program.
    Set({2, 36, 0}, 99, kProgram + 1);
    // The message gives the library first, then the program left and the one to go to in its last
    // two places. The value 99 is stored only in the new program, so showing it proves the page
    // reads from there.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{19, Library(), 1, kProgram, kProgram + 1}, nullptr);
    Deliver();
    EXPECT_EQ(page->GetProgramIndex(), kProgram + 1);
    EXPECT_EQ(page->GetCustomControl(kCutoff)->GetValue(), 99);
    EXPECT_EQ(w->GetProgramIndex(), kProgram + 1);
}

TEST_F(EditLayerBaseTest, AParameterChangeFromTheInstrumentRefreshesThePage)
{
    Set({2, 36, 0}, 20);
    CTestEditWindow* w = Open(0);
    // The change comes in from the instrument's side, and the test asks for no refresh itself: the
    // page has to hear of it and take over 77.
    ASSERT_TRUE(InstrumentChanges({2, 36, 0}, 77));
    EXPECT_EQ(w->Page()->GetCustomControl(kCutoff)->GetValue(), 77);
}

TEST_F(EditLayerBaseTest, RefreshTakesRangeEnabledStateAndValueTextFromTheProgram)
{
    Set({0, 35, 0}, 1);
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    CCustomControl* mode = page->GetCustomControl(kMode);
    // The table has no column for a range, so 0 and 3 can only have come from the program's
    // parameter.
    EXPECT_EQ(mode->GetMinValue(), 0);
    EXPECT_EQ(mode->GetMaxValue(), 3);
    char shown[256] = {};
    char text[256] = {};
    mode->GetText(shown, sizeof(shown));
    Accessor()->GetParameterValueString(Program(), {0, 35, 0}, text, sizeof(text));
    EXPECT_STREQ(shown, text);
    Set({0, 35, 0}, 3);
    // Refreshes one control by its index, value and text together: the mode goes from 1 to 3
    // without the rest of the page being read again.
    page->UpdateParameter(kMode);
    mode->GetText(shown, sizeof(shown));
    Accessor()->GetParameterValueString(Program(), {0, 35, 0}, text, sizeof(text));
    EXPECT_STREQ(shown, text);
    EXPECT_EQ(mode->GetValue(), 3);
}

TEST_F(EditLayerBaseTest, ThePopupIsLetGoOverTheBackgroundAndTheCursorHooksFollowTheMouse)
{
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    const tagHfcPoint knob = Centre(Widget(w, kCutoff));
    MoveTo(w, knob.x, knob.y);
    EXPECT_EQ(page->GetControlUnderCursor(), kCutoff);
    EXPECT_TRUE(w->GetMessageLayer()->IsHeld());
    // The button vetoes the pop-up: it stays as it was.
    const tagHfcPoint button = Centre(Widget(w, kButton));
    MoveTo(w, button.x, button.y);
    EXPECT_EQ(page->GetControlUnderCursor(), kButton);
    // Inside the 300 by 140 window but clear of every control: the graph, the one reaching
    // furthest right, ends at x 280.
    MoveTo(w, 290, 135);
    EXPECT_EQ(page->GetControlUnderCursor(), -1);
    EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
    // There is no "exit 0": going straight from the knob to the button reports only the entry to
    // the button. An exit is reported when the cursor reaches the background.
    const std::vector<std::string> expected = {"enter 0", "enter 8", "exit 8"};
    EXPECT_EQ(page->hooks, expected);
    // A press of the page's own button reaches only the page.
    StartEdit();
    ClickControl(w, kButton);
    const tagEditResult r = EndEdit(0);
    // At least one, not exactly one, because the press and the release may each report a value.
    EXPECT_GE(page->iCommands, 1);
    EXPECT_TRUE(r.aiChangedBytes.empty());
    EXPECT_TRUE(r.asReceived.empty());
}

TEST_F(EditLayerBaseTest, ABlockDragStartsAtSixPixelsFromThePress)
{
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    std::vector<PlatDragData> drags;
    // The tracker takes the place of the platform's drag loop. It copies the data out of the
    // session and returns 0, meaning that nothing took the drop.
    PlatDragSetTracker([&drags](PlatDragSession* session) {
        PlatDragData data;
        PlatDragSessionData(session, &data);
        drags.push_back(data);
        return 0u;
    });
    struct Case {
        const char* name;
        int dx, dy;
        bool starts;
    };
    // The distance is the sum of the two offsets without their signs: 3 + 2 = 5 is too short, 3 +
    // 3 = 6 starts the drag although the straight line is only about 4.2 pixels, and -6 counts as
    // 6.
    const Case cases[] = {{"five pixels", 3, 2, false}, {"six pixels", 3, 3, true}, {"six to the left", -6, 0, true}};
    const tagHfcRect& r = Widget(w, kStrip)->GetRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drags.clear();
        const int x = r.left + 40;
        const int y = r.top + 7;
        MoveTo(w, x, y);
        Press(w, x, y);
        // The press is recorded at once, before it is known whether a drag will follow. It has to
        // be cleared again at the release in both cases, or a later drop would be taken for one
        // from this page.
        EXPECT_EQ(page->GetPressedControl(), kStrip);
        MoveTo(w, x + c.dx, y + c.dy);
        Release(w, x + c.dx, y + c.dy);
        ASSERT_EQ(drags.size(), c.starts ? 1u : 0u);
        EXPECT_EQ(page->GetPressedControl(), -1);
        if (!c.starts)
            continue;
        // The arpeggiator block of the page's program, under its type.
        ASSERT_EQ(drags[0].items.size(), 1u);
        ASSERT_EQ(drags[0].items[0].flavors.size(), 1u);
        const PlatDragFlavor& f = drags[0].items[0].flavors[0];
        EXPECT_EQ(f.type, CBlockAccessor::GetClipboardType(CBlockData::kTypeArpeggiator));
        // Read from the banks independently of the drag, then compared byte for byte, so a block
        // of the wrong program or size is noticed.
        const CBlockData expected = m_pBlocks->GetBlockData(&m_mBanks, CBlockData::kTypeArpeggiator, kProgram, 0, 0);
        EXPECT_EQ(f.data, std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.GetSize()));
    }
}

TEST_F(EditLayerBaseTest, ADropFromElsewhereIsMode3AndFromThePageMode1Or2)
{
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    // With the default of 0 the page would refuse the drag and no drop would reach it.
    page->iAccept = 1;
    const CBlockData block = m_pBlocks->GetBlockData(&m_mBanks, CBlockData::kTypeArpeggiator, 3, 0, 0);
    const uint32_t type = CBlockAccessor::GetClipboardType(CBlockData::kTypeArpeggiator);
    PlatDragSession* session =
        PlatDragCreateSession({PlatDragOutEntry{type, 0, block.GetData(), block.GetSize(), {}}}, nullptr);
    ASSERT_NE(session, nullptr);
    const tagHfcPoint p = Centre(Widget(w, kStrip));
    // From another window: no press on this page.
    PlatDragSimulate(session, Plat(w), PlatDragStep::Enter, p.x, p.y, 0, kPlatDropAll);
    const uint32_t action = PlatDragSimulate(session, Plat(w), PlatDragStep::Drop, p.x, p.y, 0, kPlatDropAll);
    ASSERT_EQ(page->modes.size(), 1u);
    // No control of this page is pressed, so the base takes the block as coming from elsewhere and
    // gives mode 3.
    EXPECT_EQ(page->modes[0], 3);
    EXPECT_EQ(page->blockTypes[0], static_cast<int>(CBlockData::kTypeArpeggiator));
    (void)action;
    // From this page: the drop arrives while the press is recorded.
    struct Case {
        const char* name;
        uint32_t qtMods;
        int mode;
    };
    // With the page as its own source, the modifier decides: 2 without a key, 1 with Option held.
    const Case cases[] = {{"plain", 0, 2}, {"with Option", ctltest::kQtAlt, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->modes.clear();
        // Runs in the middle of the page's own drag, between the move that starts it and the
        // release. Entering and dropping from inside the tracker is what makes the drop arrive
        // with the press still recorded.
        PlatDragSetTracker([&](PlatDragSession* own) {
            PlatDragSimulate(own, Plat(w), PlatDragStep::Enter, p.x, p.y, c.qtMods, kPlatDropAll);
            return PlatDragSimulate(own, Plat(w), PlatDragStep::Drop, p.x, p.y, c.qtMods, kPlatDropAll);
        });
        MoveTo(w, p.x, p.y);
        Press(w, p.x, p.y);
        // Eight pixels, past the six at which a drag starts.
        MoveTo(w, p.x + 8, p.y);
        Release(w, p.x + 8, p.y);
        ASSERT_EQ(page->modes.size(), 1u);
        EXPECT_EQ(page->modes[0], c.mode);
    }
    // The tracker refers to locals of this test and must not be called once they are gone.
    PlatDragSetTracker(nullptr);
    PlatDragDestroySession(session);
}

TEST_F(EditLayerBaseTest, TheAcceptanceAnswerMapsToTheDragResult)
{
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    struct Case {
        int accept, flags, result;
    };
    // Answers 1 and 2 give 2 and 1 whatever the flags. Answer 3 leaves it to them: 4 alone gives
    // 2, while 0, 2 and 6 give 1, so the bit of value 2 wins over that of 4. Answer 0 refuses in
    // every case.
    const Case cases[] = {
        {0, 0, 0}, {0, 6, 0}, {1, 0, 2}, {1, 4, 2}, {2, 0, 1}, {2, 2, 1},
        {3, 0, 1}, {3, 2, 1}, {3, 4, 2}, {3, 6, 1}, {4, 4, 1}, {5, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.accept) + " with flags " + std::to_string(c.flags));
        page->iAccept = c.accept;
        EXPECT_EQ(page->CheckPossibleToDragReceive(Widget(w, kStrip), nullptr, c.flags), c.result);
        // No case expects -1, so a handler that forgets to write the result fails. Its return
        // value says only whether the drag is accepted at all.
        int result = -1;
        EXPECT_EQ(page->OnHfcCtrlDragTrackingEnterControl(Widget(w, kStrip), nullptr, 0, 0, c.flags, &result),
                  c.result != 0);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(EditLayerBaseTest, TheShelvingCoefficientsFollowTheFrequencyAndHalfDecibelGain)
{
    CTestEditWindow* w = Open(0);
    CTestEditPage* page = w->Page();
    auto* graph = dynamic_cast<CCustomEqGraph*>(page->GetCustomControl(kGraph));
    ASSERT_NE(graph, nullptr);
    EXPECT_FLOAT_EQ(graph->GetSampleRate(), 48000.0f);
    struct Case {
        const char* name;
        int lowIndex, lowGain, highIndex, highGain;
    };
    // Gains count half decibels: 6 is +3 dB and -30 is -15 dB. The frequencies are indices into
    // the low and the high table, which are separate.
    const Case cases[] = {
        {"flat", 10, 0, 10, 0},
        {"+3 dB low, -3 dB high", 24, 6, 11, -6},
        {"-15 dB low, +15 dB high", 0, -30, 25, 30},
    };
    constexpr double kPi = 3.14159265358979323846;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->CalcEqCoef(kGraph, c.lowIndex, c.lowGain, c.highIndex, c.highGain);
        const int gains[2] = {c.lowGain, c.highGain};
        const float freqs[2] = {CEditLayerBase::sm_afEqLowFreq[c.lowIndex],
                                CEditLayerBase::sm_afEqHighFreq[c.highIndex]};
        for (int band = 0; band < 2; ++band) {
            SCOPED_TRACE(band);
            const tagEqGraphBand* b = graph->GetBand(band);
            ASSERT_NE(b, nullptr);
            EXPECT_FLOAT_EQ(b->fFrequency, freqs[band]);
            EXPECT_FLOAT_EQ(b->fGain, gains[band] * 0.5f);
            // With both second-order terms at 0 each band is a first-order section, which is what
            // the shorter formula for h below relies on.
            EXPECT_EQ(b->fB2, 0.0f);
            EXPECT_EQ(b->fA2, 0.0f);
            // No gain must give exactly 1, 0 and 0, a section that passes the signal unchanged, so
            // these are compared without a tolerance.
            if (gains[band] == 0) {
                EXPECT_EQ(b->fB0, 1.0f);
                EXPECT_EQ(b->fB1, 0.0f);
                EXPECT_EQ(b->fA1, 0.0f);
                continue;
            }
            // The section's response at DC (low band) or at half the rate
            // (high band) is the band's gain.
            const double z = band == 0 ? 1.0 : -1.0;
            // The transfer function at one point. At z = 1 or -1 everything is real, so no complex
            // numbers are needed. A gain of 6 is 3 dB, and h must come out near 1.4125.
            const double h = (b->fB0 + b->fB1 / z) / (1.0 + b->fA1 / z);
            EXPECT_NEAR(20.0 * std::log10(std::fabs(h)), gains[band] * 0.5, 0.01);
            // The corner frequency in radians per sample. For example, 480 Hz at a rate of 48000
            // gives about 0.0628, and the formula for a boost then puts fA1 near -0.939.
            const double wc = 2.0 * kPi * freqs[band] / 48000.0;
            EXPECT_NEAR(b->fA1, gains[band] > 0 ? (std::sin(wc) - 1.0) / std::cos(wc) : b->fA1, 1e-6);
        }
    }
    // New coefficients have to leave the graph marked for drawing, or the old curve would stay on
    // the screen.
    EXPECT_TRUE(graph->IsDirty());
}

TEST_F(EditLayerBaseTest, TheEditingWindowNamesItsProgramAndFollowsItsMessages)
{
    // Named before the window opens, because the title is first built then.
    Program()->SetProgramName("Pad");
    CTestEditWindow* w = Open(1);
    EXPECT_EQ(w->GetWindowId().windowNumber, Library());
    EXPECT_EQ(w->GetWindowId().program, kProgram);
    EXPECT_EQ(w->GetWindowId().timbre, 1);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindTimbreSynth);
    EXPECT_EQ(w->GetEditType(), 2);
    EXPECT_EQ(w->GetWindowX5520Mode(), 1);
    // The title joins the library's name, the program's number and name, and the suffix of the
    // test window, which brings the closing bracket.
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Pad] Test 2"));
    ASSERT_NE(w->GetValueLayer(1), nullptr);
    EXPECT_EQ(w->GetValueLayer(1)->IsVisible(), g_sGlobal.bShowValueLayer);
    // A new name shows with message 2; a message 7 of another program
    // leaves the title alone.
    Program()->SetProgramName("Lead");
    // Sent after the name has changed, so a title wrongly rebuilt for another program's message
    // would give itself away by showing Lead.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram + 1, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Pad] Test 2"));
    // Carries the program but -1 where message 7 carries the library, and the title must follow
    // all the same.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{2, kProgram, -1, -1, 0}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Lead] Test 2"));
    // Message 12 shows or hides the overlay by the setting.
    g_sGlobal.bShowValueLayer = !g_sGlobal.bShowValueLayer;
    // Changing the setting does not touch open windows by itself; the message is what makes them
    // read it. Turning the setting round instead of fixing it makes the test work from either
    // starting state.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{12, 1, 0, 0, 0}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetValueLayer(1)->IsVisible(), g_sGlobal.bShowValueLayer);
}
