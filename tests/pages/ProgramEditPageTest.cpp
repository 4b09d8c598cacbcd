// The program window and page: the table, every bound control turned through
// the window, the refresh from the instrument and other windows, the graphs
// and displays, the name typed in place, the double-click areas, the
// sub-windows opened and closed, the block drags out of and onto the strips,
// the knob-assign menu, the title and renders of factory programs.
#include "pages/CProgramEditLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/CCustomEditText.h"
#include "controls/CCustomEqGraph.h"
#include "controls/CCustomStaticText.h"
#include "controls/CCustomTorvelFilter.h"
#include "controls/CHfcCtrlDragReceiver.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcUtility.h"
#include "pages/CArpEditWindow.h"
#include "pages/CProgramEditWindow.h"
#include "pages/CTimbreEqEditWindow.h"
#include "pages/ProgramEditTable.h"
#include "platform/core/PlatDesktop.h"
#include "platform/core/PlatFile.h"
#include "platform/qt/PlatScript.h"
#include "shell/CMessageWindowLayer.h"
#include "tests/support/ControlTestSupport.h"
#include "tests/support/EditPageTestSupport.h"
#include "tests/support/EmulatedInstrument.h"

using namespace edittest;

namespace {

// The three numbers are group, index and sub, where sub 1 stands for timbre 2. The tests use voice
// mode 0 for a single timbre, 1 for both timbres, 2 for Split and 3 for Multi.
constexpr tagVxCommonParamId kVoiceMode{0, 35, 0};
constexpr tagVxCommonParamId kVocoderSwitch{5, 0, 0};
constexpr tagVxCommonParamId kArpSwitch{7, 1, 0};
constexpr tagVxCommonParamId kRibbonScaleSwitch{0, 48, 0};
// Names timbre 1's copy. The page's control for it writes the same value to sub 1 as well, which
// has a test of its own.
constexpr tagVxCommonParamId kFilterIntensity{2, 110, 0};

// Opens program windows on the fixture's library and works them through simulated mouse and
// keyboard input. A drag takes two helpers in a fixed order: DropOn(), or a tracker of the test's
// own, says where the block will land, and DragStrip() then starts the drag. What an edit did is
// read between StartEdit() and EndEdit(), whose argument is the number of messages the instrument
// is expected to receive.
class ProgramEditPageTest : public EditPageTest {
protected:
    void SetUp() override
    {
        EditPageTest::SetUp();
        // Both timbres, the arpeggiator, the vocoder and the ribbon scale in
        // use, so that every control of the page is.
        Set(kVoiceMode, 1);
        Set(kVocoderSwitch, 1);
        Set(kArpSwitch, 1);
        Set(kRibbonScaleSwitch, 1);
        // Eight letters fill the eight name bytes of the record, so this name needs no padding.
        Program()->SetProgramName("Overview");
    }
    // At (x, y) of the frame: two windows of the same size may not lie on
    // each other, for the test platform finds a window's widget by its
    // place.
    CProgramEditWindow* Open(int program = kProgram, CBaseWindow* parent = nullptr, int x = 30, int y = 30)
    {
        // The result of Create() is checked with EXPECT, since the ASSERT macros can't be used in
        // a function that returns a value. The window is brought to the front, ready for simulated
        // input.
        auto* w = new CProgramEditWindow;
        EXPECT_TRUE(w->Create("Program Edit", x, y, Param(parent), program));
        Front(w);
        return w;
    }
    static CProgramEditLayer* Page(CProgramEditWindow* w) { return w->GetPage(); }
    // The index is the row number in kProgramEditControls. The kProgramCtl constants and the bare
    // numbers in the tests below both count in it.
    static CHfcControl* Widget(CProgramEditWindow* w, int index) { return Page(w)->GetControl(index); }
    static CCustomControl* Custom(CProgramEditWindow* w, int index) { return Page(w)->GetCustomControl(index); }
    // A double click as the platform delivers one: press, release, the
    // double click and its release.
    void DoubleClick(CHfcWindow* w, int x, int y)
    {
        Click(w, x, y);
        // The double click goes straight to the platform and not through the fixture's Press(), so
        // its place is noted by hand in m_sLastPress below.
        PlatSimulateMouse(Plat(w), 4, 1, x, y, 0);
        Release(w, x, y);
        m_sLastPress = tagHfcPoint{x, y};
        Deliver();
    }
    // Text typed into the window that holds the keyboard focus.
    void Type(CHfcWindow* w, const std::string& text)
    {
        for (char c : text) {
            const char s[2] = {c, 0};
            // Qt numbers the letter keys by their capitals, so 'a' is sent as key 65 with the text
            // "a". Other characters use their own code as the key.
            const int key = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            PlatSimulateKey(Plat(w), true, key, 0, s, false);
            PlatSimulateKey(Plat(w), false, key, 0, s, false);
        }
    }
    // Sends a key that carries no text, such as Return.
    void Key(CHfcWindow* w, int qtKey)
    {
        PlatSimulateKey(Plat(w), true, qtKey, 0, "", false);
        PlatSimulateKey(Plat(w), false, qtKey, 0, "", false);
    }
    std::string ShownText(CProgramEditWindow* w, int index)
    {
        // Asks the control for what it shows. The program may already hold something else, which
        // is how the tests tell a refreshed page from a stale one.
        char text[256] = {};
        Custom(w, index)->GetText(text, sizeof(text));
        return text;
    }
    // The block of a strip of program `index` as the page cuts it.
    CBlockData Block(uint32_t type, uint32_t number, int index = kProgram)
    {
        return m_pBlocks->GetBlockData(&m_mBanks, type, static_cast<uint32_t>(index), number, 0);
    }
    // A drag out of a strip of `from`, through the window's input: pressed,
    // moved eight pixels and let go; the tracker decides what becomes of it.
    void DragStrip(CProgramEditWindow* from, int strip)
    {
        // The strip is pressed at its centre, and the move of eight pixels to the right is what
        // starts the drag. The tracker has to be set before this call.
        const tagHfcPoint p = Centre(Widget(from, strip));
        MoveTo(from, p.x, p.y);
        Press(from, p.x, p.y);
        MoveTo(from, p.x + 8, p.y);
        Release(from, p.x + 8, p.y);
        Deliver();
    }
    // While set, a drag that starts is dropped on strip `strip` of window
    // `to` with the Qt modifiers; the drop's action is kept.
    void DropOn(CProgramEditWindow* to, int strip, uint32_t qtMods = 0)
    {
        // The tracker stays set after the drop, until PlatDragSetTracker(nullptr) or another
        // tracker replaces it. It keeps the pointer `to`, so it must be taken away before that
        // window is destroyed if further drags follow.
        PlatDragSetTracker([this, to, strip, qtMods](PlatDragSession* session) {
            const tagHfcPoint q = Centre(Widget(to, strip));
            PlatDragSimulate(session, Plat(to), PlatDragStep::Enter, q.x, q.y, qtMods, kPlatDropAll);
            // The action is kept for the test and also returned, so that the strip the drag came
            // from learns how the drop ended. m_uDropAction keeps its old value when no drag
            // starts.
            m_uDropAction = PlatDragSimulate(session, Plat(to), PlatDragStep::Drop, q.x, q.y, qtMods, kPlatDropAll);
            return m_uDropAction;
        });
    }
    // A drag from another program (or another application) of the block
    // dropped on a strip; the action the page took.
    uint32_t DropFromElsewhere(CProgramEditWindow* to, int strip, const CBlockData& block, uint32_t type)
    {
        // The block travels under the clipboard type of its kind, as a dragged strip's does, but
        // no strip of an open window has been pressed. The page therefore meets it as a block from
        // outside.
        const uint32_t clip = CBlockAccessor::GetClipboardType(type);
        PlatDragSession* session =
            PlatDragCreateSession({PlatDragOutEntry{clip, 0, block.GetData(), block.GetSize(), {}}}, nullptr);
        EXPECT_NE(session, nullptr);
        const tagHfcPoint q = Centre(Widget(to, strip));
        PlatDragSimulate(session, Plat(to), PlatDragStep::Enter, q.x, q.y, 0, kPlatDropAll);
        const uint32_t action = PlatDragSimulate(session, Plat(to), PlatDragStep::Drop, q.x, q.y, 0, kPlatDropAll);
        // Ended after the drop has returned, because the receiving page reads the block out of the
        // session.
        PlatDragDestroySession(session);
        Deliver();
        return action;
    }
    std::vector<uint8_t> Bytes(int from, int to, int index = kProgram)
    {
        // The record is held in a variable first, since both ends of the range must come from the
        // same vector. The byte at `to` is not included: Bytes(0, 8) gives the eight name bytes.
        const std::vector<uint8_t> r = Record(index);
        return std::vector<uint8_t>(r.begin() + from, r.begin() + to);
    }
    // What the emulated instrument holds as its current program. Comparing it with Record() shows
    // whether the page sent the whole program.
    std::vector<uint8_t> EditBuffer() { return m_mRig.emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer); }

    // The result of the last drop made through DropOn(); 0 means that nothing was done.
    uint32_t m_uDropAction = 0;
};

}  // namespace

// Holds the table, the controls and the background marks to one numbering: row i, control i and
// mark i belong together. A row put in the middle of the table shifts all three, and with them the
// bare control numbers used in the tests below.
TEST_F(ProgramEditPageTest, ThePageIsBuiltFromItsTable)
{
    CProgramEditWindow* w = Open();
    CProgramEditLayer* page = Page(w);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCustomControlCount(), kProgramCtlCount);
    EXPECT_EQ(page->GetWidth(), 594);
    EXPECT_EQ(page->GetHeight(), 482);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindProgram);
    EXPECT_EQ(w->GetWindowId().bank, 1);
    EXPECT_EQ(w->GetWindowId().program, kProgram);
    // The window shows the whole program, so it names no timbre. The windows it opens for a timbre
    // carry 0 or 1 here.
    EXPECT_EQ(w->GetWindowId().timbre, -1);
    EXPECT_EQ(w->GetEditType(), 2);
    EXPECT_EQ(w->GetWindowX5520Mode(), 1);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(w->GetValueLayer(0), nullptr);
    EXPECT_EQ(w->GetValueLayer(1), nullptr) << "the program window has no value overlay";
    EXPECT_NE(w->GetMessageLayer(), nullptr);
    for (int i = 0; i < kProgramCtlCount; ++i) {
        SCOPED_TRACE(i);
        const tagEditControlRow& row = kProgramEditControls[i];
        CHfcControl* c = page->GetControl(i);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetId(), i);
        // The edit kind of the row travels with the control as its data.
        EXPECT_EQ(c->GetData(), row.iEditKind);
        // The filter graphs reach two pixels up and left of their area.
        const int margin = row.iClass == kEditCtlFilterGraphA || row.iClass == kEditCtlFilterGraphB ? 2 : 0;
        EXPECT_EQ(c->GetRect().left, row.iX - margin);
        EXPECT_EQ(c->GetRect().top, row.iY - margin);
        EXPECT_EQ(kProgramEditPanelMarks[i].iX, row.iX);
        EXPECT_EQ(kProgramEditPanelMarks[i].iY, row.iY);
        // The right-hand timbre's controls show timbre 2.
        const tagVxCommonParamId id = page->GetControlCommonId(page->GetCustomControl(i));
        // Rows with the second-timbre flag must resolve to sub 1 and the others to sub 0. A wrong
        // flag would show, and edit, the other timbre.
        EXPECT_EQ(id.sub, (row.uFlags & kEditRowSecondTimbre) != 0 ? 1u : 0u);
        if (row.iClass == kEditCtlEqGraph || row.iClass == kEditCtlFilterGraphA || row.iClass == kEditCtlFilterGraphB) {
            EXPECT_FLOAT_EQ(c->GetDisabledAlpha(), 0.2f);
        }
    }
    // The EQ graphs draw at the instrument's rate and take no drags.
    for (int i : {kProgramCtlEqGraph1, kProgramCtlEqGraph2}) {
        auto* eq = dynamic_cast<CCustomEqGraph*>(page->GetCustomControl(i));
        ASSERT_NE(eq, nullptr);
        EXPECT_FLOAT_EQ(eq->GetSampleRate(), 48000.0f);
        EXPECT_TRUE(eq->IsControlReadOnly());
    }
}

TEST_F(ProgramEditPageTest, TheWindowRendersInTheThreeColourSchemes)
{
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        // Set before the window is opened, so that the page is built and drawn in this scheme from
        // the start.
        g_sGlobal.iBackgroundColourInUse = scheme;
        CProgramEditWindow* w = Open();
        Page(w)->RedrawPage(true);
        // The redraw has to be flushed before the image is read below.
        w->FlushUpdateRect();
        const CHfcBmp* image = w->GetImage();
        ASSERT_NE(image, nullptr);
        // The mask keeps the alpha byte alone: a pixel that was drawn has some opacity, whatever
        // its colour in this scheme.
        EXPECT_NE(image->GetPixel(5, 100) & 0xFF000000u, 0u);
        Render(w, "program-edit-" + std::to_string(scheme));
        // Destroyed in each pass, since the next window opens at the same place and two of the
        // same size may not lie on each other.
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

TEST_F(ProgramEditPageTest, EveryBoundControlTurnedThroughTheWindowIsWrittenAnnouncedAndSent)
{
    CProgramEditWindow* w = Open();
    CProgramEditLayer* page = Page(w);
    for (int i = 0; i < kProgramCtlCount; ++i) {
        const int kind = kProgramEditControls[i].iEditKind;
        // The buttons, strips, graphs, displays and the name have other edit kinds and are tested
        // on their own below.
        if (kind != kEditKindValue && kind != kEditKindToggle && kind != kEditKindRadio)
            continue;
        // The long ribbon's filter intensity goes to both timbres (below).
        if (kProgramEditControls[i].sBinding.iGroup == 2 && kProgramEditControls[i].sBinding.iIndex == 110)
            continue;
        // The id comes from the page and not from the table row, so that it carries the timbre the
        // control stands for.
        const tagVxCommonParamId id = page->GetControlCommonId(page->GetCustomControl(i));
        SCOPED_TRACE(std::string("control ") + std::to_string(i) + " " + Accessor()->GetParameterName(Program(), id));
        // The split key is used in Split, the second timbre's channel in
        // Multi; the voice-mode LEDs each press another mode.
        if (id.group == 0 && id.index == 42)
            Set(kVoiceMode, 2);
        else if (id.group == 0 && id.index == 41)
            Set(kVoiceMode, 3);
        else if (kind != kEditKindRadio)
            Set(kVoiceMode, 1);
        // The mode was set behind the page's back. The refresh lets the controls take the new mode
        // before one of them is turned.
        page->UpdateAllParameters();
        ExpectTurnEdits(w, page, i);
    }
}

// One control stands for two parameters: a turn from 10 to 11 must reach the instrument for sub 0
// and then for sub 1, while the windows are told once.
TEST_F(ProgramEditPageTest, TheLongRibbonFilterIntensityGoesToBothTimbres)
{
    CProgramEditWindow* w = Open();
    // A bare row number. The assertion on its binding stops the test if the table has been
    // reordered.
    const int control = 28;
    ASSERT_EQ(kProgramEditControls[control].sBinding.iIndex, 110);
    Set(kFilterIntensity, 10);
    Page(w)->UpdateAllParameters();
    StartEdit();
    const tagHfcPoint p = Centre(Widget(w, control));
    // One wheel step with Shift held moves the value by one.
    Wheel(w, p.x, p.y, 1, kShift);
    const tagEditResult r = EndEdit(2);
    EXPECT_EQ(Get(kFilterIntensity), 11);
    ASSERT_EQ(r.asReceived.size(), 2u);
    EXPECT_EQ(r.asReceived[0], ParameterChangeBytes({2, 110, 0}, 11));
    EXPECT_EQ(r.asReceived[1], ParameterChangeBytes({2, 110, 1}, 11));
    ASSERT_EQ(r.asMessages7.size(), 1u);
    EXPECT_TRUE(shelltest::SameMessage(r.asMessages7[0], 7, kProgram, -1, Library(), -1));
}

TEST_F(ProgramEditPageTest, AChangeFromTheInstrumentOrAnotherWindowRefreshesOnlyThePagesProgram)
{
    CProgramEditWindow* w = Open();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Overview]"));
    // A scale, a mixer level of timbre 2 and the voice mode, as the
    // instrument reports them.
    ASSERT_TRUE(InstrumentChanges({0, 15, 0}, 3));
    // The expected text is made by the accessor, so the test needs no copy of the scale names.
    char text[256] = {};
    Accessor()->GetParameterValueString(Program(), {0, 15, 0}, text, sizeof(text));
    EXPECT_EQ(ShownText(w, 19), text);
    ASSERT_TRUE(InstrumentChanges({2, 30, 1}, 77));
    // Controls 41 and 44 are the same mixer level for timbre 1 and timbre 2. The change names sub
    // 1, so the bar of timbre 1 has to keep its own value.
    EXPECT_EQ(Custom(w, 44)->GetValue(), 77);
    EXPECT_NE(Custom(w, 41)->GetValue(), 77) << "timbre 1's bar shows timbre 1";
    ASSERT_TRUE(InstrumentChanges(kVoiceMode, 2));
    // The four LEDs act as one choice: with mode 2 the third shows 1 and the others 0.
    for (int led = 0; led < 4; ++led)
        EXPECT_EQ(Custom(w, kProgramCtlFirstVoiceLed + led)->GetValue(), led == 2 ? 1 : 0) << led;
    EXPECT_EQ(Custom(w, kProgramCtlVoiceModeList)->GetValue(), 2);
    // Another program of the library: nothing changes, the title neither.
    Set({0, 15, 0}, 5, kProgram + 1);
    Program(kProgram + 1)->SetProgramName("Other");
    // The page's own program is changed too, but without a message about it. If the page answered
    // the message for the next program, it would read this 6 and the text compared below would
    // change.
    Set({0, 15, 0}, 6);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram + 1, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_EQ(ShownText(w, 19), text);
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Overview]"));
    // The next command moves the window to the next program.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{19, Library(), 1, kProgram, kProgram + 1}, nullptr);
    Deliver();
    // The expected text is now that of the value 5 given to the next program above.
    Accessor()->GetParameterValueString(Program(kProgram + 1), {0, 15, 0}, text, sizeof(text));
    EXPECT_EQ(ShownText(w, 19), text);
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [009:Other]"));
    EXPECT_EQ(ShownText(w, kProgramCtlName), "Other");
}

TEST_F(ProgramEditPageTest, TheNameTypedInPlaceIsStoredAndSentAsTheRecordHoldsIt)
{
    CProgramEditWindow* w = Open();
    EXPECT_EQ(ShownText(w, kProgramCtlName), "Overview");
    auto* field = dynamic_cast<CCustomEditText*>(Custom(w, kProgramCtlName));
    ASSERT_NE(field, nullptr);
    StartEdit();
    const tagHfcPoint p = Centre(Widget(w, kProgramCtlName));
    // The double click starts the typing. The typed letters replace the old name: the result is
    // "Pad" and not "OverviewPad".
    DoubleClick(w, p.x, p.y);
    ASSERT_TRUE(field->IsEditing());
    Type(w, "Pad");
    Key(w, ctltest::kQtKeyReturn);
    // The name goes out as one parameter change for each of its eight bytes, the blanks included,
    // although only three letters were typed.
    const tagEditResult r = EndEdit(8);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(std::string(Program()->GetProgramName()), "Pad");
    // The record holds the name blank-padded, and so it goes out: the
    // instrument's name reads as the library's.
    EXPECT_EQ(Bytes(0, 8), std::vector<uint8_t>({'P', 'a', 'd', ' ', ' ', ' ', ' ', ' '}));
    ASSERT_EQ(r.asReceived.size(), 8u);
    // Character i goes out as parameter i of group 0: 'P' as {0, 0, 0}, and the first blank as {0,
    // 3, 0}.
    const char padded[] = "Pad     ";
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(r.asReceived[i], ParameterChangeBytes({0, i, 0}, padded[i])) << i;
    // Eight changes reach the instrument, but the windows get a single message for the whole name.
    ASSERT_EQ(r.asMessages7.size(), 1u);
    EXPECT_TRUE(shelltest::SameMessage(r.asMessages7[0], 7, kProgram, -1, Library(), -1));
    EXPECT_TRUE(m_pLibrary->bModified);
    EXPECT_EQ(ShownText(w, kProgramCtlName), "Pad");
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Pad]"));
    EXPECT_FALSE(w->GetMessageLayer()->IsHeld()) << "the name shows no pop-up";
}

TEST_F(ProgramEditPageTest, ANameOutsideSevenBitsIsRefusedAndTheStoredNameShowsAgain)
{
    CProgramEditWindow* w = Open();
    // Cleared so that a mark set during the edit can be told from an earlier one.
    m_pLibrary->bModified = false;
    StartEdit();
    // The value change is handed to the page directly, without typing. The last letter is two
    // bytes in UTF-8, C3 and A9, both above 7F. The cast is there because the page takes a plain
    // pointer to the text.
    Page(w)->OnHfcCtrlPtrValueChanged(Widget(w, kProgramCtlName), const_cast<char*>("Caf\xC3\xA9"));
    const tagEditResult r = EndEdit(0);
    EXPECT_TRUE(r.aiChangedBytes.empty());
    EXPECT_TRUE(r.asReceived.empty());
    EXPECT_FALSE(m_pLibrary->bModified);
    // The message goes out although the program has not changed: the refresh it causes puts
    // "Overview" back into the field.
    ASSERT_EQ(r.asMessages7.size(), 1u) << "every page shows the stored name again";
    EXPECT_EQ(ShownText(w, kProgramCtlName), "Overview");
}

TEST_F(ProgramEditPageTest, APressBesideTheNameEndsItsTypingWithoutAChange)
{
    CProgramEditWindow* w = Open();
    auto* field = dynamic_cast<CCustomEditText*>(Custom(w, kProgramCtlName));
    const tagHfcPoint p = Centre(Widget(w, kProgramCtlName));
    struct Case {
        const char* name;
        int x, y;  // the press that ends the typing
    };
    const Case cases[] = {{"the background", 300, 20}, {"a switch", 30, 457}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEdit();
        DoubleClick(w, p.x, p.y);
        ASSERT_TRUE(field->IsEditing());
        Type(w, "Bass");
        // The press ends the typing, and unlike Return it drops what was typed. This holds for a
        // press on bare background and for one that lands on another control.
        Click(w, c.x, c.y);
        EXPECT_FALSE(field->IsEditing());
        EXPECT_EQ(std::string(Program()->GetProgramName()), "Overview");
        EXPECT_EQ(ShownText(w, kProgramCtlName), "Overview");
        // Whatever the press on the switch did to the arpeggiator's setting, the next round and
        // the checks after it start from the value SetUp() chose.
        Set(kArpSwitch, 1);
    }
}

TEST_F(ProgramEditPageTest, TheDisplaysShowTheArpeggiatorAndVocoderSettings)
{
    struct Case {
        int latch, keySync;
        const char* line;
    };
    // Each word keeps its place when the other is off. "[Latch]" and two blanks take nine columns,
    // so with the latch off [KeySync] stands behind nine blanks. With both off, the seven blanks
    // of the missing [Latch] remain and the text is not empty.
    const Case cases[] = {
        {1, 1, "[Latch]  [KeySync]"},
        {0, 1, "         [KeySync]"},
        {1, 0, "[Latch]"},
        {0, 0, "       "},
    };
    CProgramEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Set({8, 2, 0}, c.latch);
        Set({7, 2, 0}, c.keySync);
        // The parameters were set without the page knowing, and this message is what makes it read
        // them again. The loop over the types below calls the page's refresh directly instead.
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        EXPECT_EQ(ShownText(w, kProgramCtlFirstDisplay + 1), c.line);
    }
    char text[256] = {};
    for (int type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        Set({8, 1, 0}, type);
        Set({5, 6, 0}, type);
        Page(w)->UpdateAllParameters();
        Accessor()->GetParameterValueString(Program(), {8, 1, 0}, text, sizeof(text));
        EXPECT_EQ(ShownText(w, kProgramCtlFirstDisplay), text);
        Accessor()->GetParameterValueString(Program(), {5, 6, 0}, text, sizeof(text));
        EXPECT_EQ(ShownText(w, kProgramCtlFirstDisplay + 2), text);
        // The fourth display stays empty under the three types tried.
        EXPECT_EQ(ShownText(w, kProgramCtlFirstDisplay + 3), "");
    }
    // The texts the table gives no display of.
    Set({6, 1, 0}, 2);
    Accessor()->GetParameterValueString(Program(), {6, 1, 0}, text, sizeof(text));
    char shown[256] = {};
    // These two texts belong to no display of the table, so they are asked of the page directly.
    Page(w)->MakeDisplayText(kProgramDisplayFx1Type, shown, sizeof(shown));
    EXPECT_EQ(std::string(shown), std::string("Effect1: ") + text);
    Accessor()->GetParameterValueString(Program(), {6, 25, 0}, text, sizeof(text));
    Page(w)->MakeDisplayText(kProgramDisplayFx2Type, shown, sizeof(shown));
    EXPECT_EQ(std::string(shown), std::string("Effect2: ") + text);
}

TEST_F(ProgramEditPageTest, TheRibbonDisplaysNameTheParameterEachEffectGivesTheLongRibbon)
{
    // Type 1 is the compressor: Dry/Wet, Sensitivity and Attack (parameters
    // 0, 2 and 3) may take the ribbon.
    struct Case {
        uint32_t effect;
        int type, assigned;
        const char* shown;
    };
    // Parameter 1 may not take the ribbon, so an assignment of 1 reads as off, just like 31. With
    // type 0 the display is empty, whatever number is assigned.
    const Case cases[] = {
        {0, 1, 31, "[\"Assign Off\"]"},
        {0, 1, 2, "[Sensitivity]"},
        {0, 1, 1, "[\"Assign Off\"]"},
        {0, 0, 2, ""},
        {1, 1, 0, "[Dry/Wet]"},
        {1, 1, 3, "[Attack]"},
        {1, 0, 3, ""},
    };
    CProgramEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " type " << c.type << " ribbon " << c.assigned);
        // The type of the first effect is parameter 1 of group 6 and that of the second is
        // parameter 25. The ribbon's assignment follows directly, at 2 and 26.
        const uint32_t first = c.effect == 0 ? 1 : 25;
        Set({6, first, 0}, c.type);
        Set({6, first + 1, 0}, c.assigned);
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        // The two ribbon displays stand side by side: effect 0 is shown in display 4 and effect 1
        // in display 5.
        EXPECT_EQ(ShownText(w, kProgramCtlFirstDisplay + 4 + static_cast<int>(c.effect)), c.shown);
    }
}

TEST_F(ProgramEditPageTest, TheGraphsFollowTheTimbresFilterAndEqSettings)
{
    CProgramEditWindow* w = Open();
    struct Case {
        uint32_t timbre;
        int balance, cutoff1, resonance1, type2, cutoff2, resonance2, routing;
        int lowFreq, lowGain, highFreq, highGain;
    };
    // The first row uses middling values, the second puts several settings of timbre 2 at the ends
    // of their ranges, and the last sets everything to 0 on timbre 1 again. That last row shows
    // that the graph lets go of the first row's values.
    const Case cases[] = {
        {0, 40, 50, 20, 2, 60, 10, 1, 5, 6, 10, -6},
        {1, 100, 127, 0, 3, 0, 127, 0, 33, -30, 25, 30},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timbre);
        const uint32_t t = c.timbre;
        Set({2, 35, t}, c.balance);
        Set({2, 36, t}, c.cutoff1);
        Set({2, 37, t}, c.resonance1);
        Set({2, 41, t}, c.type2);
        Set({2, 42, t}, c.cutoff2);
        Set({2, 43, t}, c.resonance2);
        Set({2, 33, t}, c.routing);
        Set({4, 48, t}, c.lowFreq);
        Set({4, 49, t}, c.lowGain);
        Set({4, 50, t}, c.highFreq);
        Set({4, 51, t}, c.highGain);
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        // Adding the timbre number relies on timbre 2's graph following timbre 1's directly in the
        // table. The EQ graphs below are reached in the same way.
        auto* a = dynamic_cast<CQDCtrlFilterGraph*>(Custom(w, kProgramCtlFilterA1 + static_cast<int>(t)));
        auto* b = dynamic_cast<CQDCtrlFilterGraph*>(Custom(w, kProgramCtlFilterB1 + static_cast<int>(t)));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        tagFilterValue v{};
        // The expected values here and below are read back with Get(), so the graph is held to
        // what the program stores and not to what the row asked for.
        EXPECT_EQ(a->GetFilterType(), Get({2, 35, t}));
        ASSERT_TRUE(a->GetFilterValue(&v, 0));
        // The graph counts resonance from 127 up and cutoff in half steps: a resonance of 20
        // becomes 147, and a cutoff of 50 becomes 100.
        EXPECT_EQ(v.iA, Get({2, 37, t}) + 127);
        EXPECT_EQ(v.iB, 2 * Get({2, 36, t}));
        EXPECT_EQ(b->GetFilterType(), Get({2, 41, t}));
        ASSERT_TRUE(b->GetFilterValue(&v, 0));
        EXPECT_EQ(v.iA, Get({2, 43, t}) + 127);
        EXPECT_EQ(v.iB, 2 * Get({2, 42, t}));
        // Filter 2 is dimmed while the routing leaves it out.
        EXPECT_EQ(Custom(w, kProgramCtlFilterB1 + static_cast<int>(t))->GetEnabled(), Get({2, 33, t}) != 0);
        auto* eq = dynamic_cast<CCustomEqGraph*>(Custom(w, kProgramCtlEqGraph1 + static_cast<int>(t)));
        ASSERT_NE(eq, nullptr);
        ASSERT_EQ(eq->GetBandCount(), 2);
        EXPECT_FLOAT_EQ(eq->GetBand(0)->fFrequency, CEditLayerBase::GetEqLowFrequency(Get({4, 48, t})));
        // The parameter counts half units of gain, so 6 is drawn as 3.0 and -30 as -15.0.
        EXPECT_FLOAT_EQ(eq->GetBand(0)->fGain, 0.5f * static_cast<float>(Get({4, 49, t})));
        EXPECT_FLOAT_EQ(eq->GetBand(1)->fFrequency, CEditLayerBase::GetEqHighFrequency(Get({4, 50, t})));
        EXPECT_FLOAT_EQ(eq->GetBand(1)->fGain, 0.5f * static_cast<float>(Get({4, 51, t})));
    }
}

TEST_F(ProgramEditPageTest, ARefreshThatChangesNothingRedrawsNothingAndTheTickNeither)
{
    // The window type is wrapped so that it records the areas it paints. That is why the window is
    // created here and not with Open().
    auto* w = new shelltest::CPaintCounting<CProgramEditWindow>;
    ASSERT_TRUE(w->Create("Program Edit", 30, 30, Param(), kProgram));
    Front(w);
    // The painting caused by opening the window is finished and its record cleared, so that what
    // follows starts from nothing.
    w->FlushUpdateRect();
    Deliver();
    w->asUpdates.clear();
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
    Deliver();
    for (int i = 0; i < 5; ++i)
        Tick();
    Deliver();
    EXPECT_TRUE(w->asUpdates.empty()) << w->asUpdates.size() << " areas painted";
    // One change paints one control's area.
    Set({2, 30, 0}, Get({2, 30, 0}) == 50 ? 51 : 50);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
    Deliver();
    ASSERT_FALSE(w->asUpdates.empty());
    // Control 41 is the level bar bound to the parameter just changed. Each painted area must lie
    // inside it, so a refresh that repaints the whole page fails here.
    const tagHfcRect bar = w->GetPage()->GetControl(41)->GetRect();
    for (const tagHfcRect& r : w->asUpdates) {
        EXPECT_GE(r.left, bar.left);
        EXPECT_GE(r.top, bar.top);
        EXPECT_LE(r.right, bar.right);
        EXPECT_LE(r.bottom, bar.bottom);
    }
}

TEST_F(ProgramEditPageTest, WithVoiceModeSingleTimbre2IsDimmedAndOpensNothing)
{
    CProgramEditWindow* w = Open();
    CProgramEditLayer* page = Page(w);
    // An EQ window of timbre 2, open while both timbres play.
    page->OpenTimbreEqEditWindow(1);
    ASSERT_NE(page->GetTimbreEqEditWindow(1), nullptr);
    // The EQ window opened in front, so the program window is brought back before it gets its
    // input.
    Front(w);
    ASSERT_TRUE(InstrumentChanges(kVoiceMode, 0));
    EXPECT_EQ(page->GetTimbreEqEditWindow(1), nullptr) << "timbre 2's window closed with nothing to edit";
    EXPECT_EQ(w->GetChildWindowCount(), 0);
    // The two buttons of timbre 2, its EQ graph and its filter graphs. The same controls of timbre
    // 1 have to stay enabled, apart from its second filter, which depends on the routing.
    const int dimmed[] = {2, 3, kProgramCtlEqGraph2, kProgramCtlFilterA2, kProgramCtlFilterB2};
    for (int i : dimmed)
        EXPECT_FALSE(Custom(w, i)->GetEnabled()) << i;
    for (int i : {0, 1, static_cast<int>(kProgramCtlEqGraph1), static_cast<int>(kProgramCtlFilterA1)})
        EXPECT_TRUE(Custom(w, i)->GetEnabled()) << i;
    // A double click on timbre 2's area or its EQ graph, a press of its
    // buttons: nothing opens.
    DoubleClick(w, 400, 200);
    const tagHfcPoint eq = Centre(Widget(w, kProgramCtlEqGraph2));
    DoubleClick(w, eq.x, eq.y);
    const tagHfcPoint button = Centre(Widget(w, 3));
    Click(w, button.x, button.y);
    Deliver();
    EXPECT_EQ(w->GetChildWindowCount(), 0);
    EXPECT_EQ(page->GetTimbreEqEditWindow(1), nullptr);
    // Timbre 2's strip carries nothing.
    int drags = 0;
    // Counts the drags that start and returns 0, so that none of them is taken anywhere.
    PlatDragSetTracker([&drags](PlatDragSession*) {
        ++drags;
        return 0u;
    });
    DragStrip(w, kProgramCtlFirstStrip + 1);
    EXPECT_EQ(drags, 0);
    // The same gesture on timbre 1's strip does start a drag. This shows that the count of 0 above
    // comes from the dimmed timbre and not from a gesture that fails to drag.
    DragStrip(w, kProgramCtlFirstStrip);
    EXPECT_EQ(drags, 1) << "timbre 1's still does";
}

TEST_F(ProgramEditPageTest, TheAreasOfTheBackgroundAreFoundWithTheirEdges)
{
    struct Case {
        int x, y;
        bool found;
        int kind, timbre;
    };
    // The edges belong to the areas: 294 is still timbre 1 and 295 is not, 178 is still the
    // arpeggiator and 179 is not, and 467 is the last row of the lower areas. The areas that
    // belong to no timbre report timbre 0, although their windows are opened with -1.
    const Case cases[] = {
        {200, 260, true, CProgramEditLayer::kAreaTimbreSynth, 0},
        {7, 150, true, CProgramEditLayer::kAreaTimbreSynth, 0},
        {294, 303, true, CProgramEditLayer::kAreaTimbreSynth, 0},
        {295, 200, false, 0, -1},
        {299, 150, true, CProgramEditLayer::kAreaTimbreSynth, 1},
        {400, 200, true, CProgramEditLayer::kAreaTimbreSynth, 1},
        {587, 303, true, CProgramEditLayer::kAreaTimbreSynth, 1},
        {55, 431, true, CProgramEditLayer::kAreaArpeggiator, 0},
        {178, 467, true, CProgramEditLayer::kAreaArpeggiator, 0},
        {179, 450, false, 0, -1},
        {244, 431, true, CProgramEditLayer::kAreaVocoder, 0},
        {333, 467, true, CProgramEditLayer::kAreaVocoder, 0},
        {350, 431, true, CProgramEditLayer::kAreaMasterEffect, 0},
        {578, 467, true, CProgramEditLayer::kAreaMasterEffect, 0},
        {100, 100, false, 0, -1},
        {300, 468, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // Neither a kind nor a timbre has the value -5, so a found area that left one of the two
        // unwritten would show up. For a miss the two values are not looked at.
        int kind = -5;
        int timbre = -5;
        EXPECT_EQ(CProgramEditLayer::IsParameterArea(kind, timbre, c.x, c.y), c.found);
        if (c.found) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(timbre, c.timbre);
        }
    }
}

TEST_F(ProgramEditPageTest, TheButtonsAndDoubleClicksOpenTheirWindowsOnce)
{
    struct Case {
        const char* name;
        int control;  // a button, or -1: a double click at x, y
        int x, y;
        int32_t kind;
        int timbre;
    };
    // The double-click points lie on bare background or on a graph. Both ways must lead to the
    // same window as the button of that section.
    const Case cases[] = {
        {"timbre 1 synth button", 0, 0, 0, kWindowKindTimbreSynth, 0},
        {"timbre 1 EQ button", 1, 0, 0, kWindowKindTimbreEq, 0},
        {"timbre 2 synth button", 2, 0, 0, kWindowKindTimbreSynth, 1},
        {"timbre 2 EQ button", 3, 0, 0, kWindowKindTimbreEq, 1},
        {"arpeggiator button", 4, 0, 0, kWindowKindArpeggiator, -1},
        {"vocoder button", 5, 0, 0, kWindowKindVocoder, -1},
        {"master-effect button", 6, 0, 0, kWindowKindMasterEffect, -1},
        {"timbre 1 area", -1, 150, 240, kWindowKindTimbreSynth, 0},
        {"timbre 2 area", -1, 310, 160, kWindowKindTimbreSynth, 1},
        {"arpeggiator area", -1, 175, 460, kWindowKindArpeggiator, -1},
        {"vocoder area", -1, 325, 445, kWindowKindVocoder, -1},
        {"master-effect area", -1, 400, 454, kWindowKindMasterEffect, -1},
        {"timbre 1 EQ graph", -1, 230, 274, kWindowKindTimbreEq, 0},
        {"timbre 2 EQ graph", -1, 520, 274, kWindowKindTimbreEq, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProgramEditWindow* w = Open();
        int wx = 0;
        int wy = 0;
        w->GetWindowPosition(&wx, &wy);
        // The second pass repeats the press with the window already open. The count of 1 shows
        // that the open window is used again and no second one made.
        for (int pass = 0; pass < 2; ++pass) {
            if (c.control >= 0) {
                const tagHfcPoint p = Centre(Widget(w, c.control));
                Click(w, p.x, p.y);
            } else {
                DoubleClick(w, c.x, c.y);
            }
            Deliver();
            ASSERT_EQ(w->GetChildWindowCount(), 1) << "pass " << pass << ": one window, brought to the front again";
            // The window just opened lies in front of the program window. Without this the next
            // click would not find the program window in front.
            Front(w);
        }
        CBaseWindow* child = w->GetChildWindow(0);
        EXPECT_EQ(child->GetWindowId().kind, c.kind);
        EXPECT_EQ(child->GetWindowId().program, kProgram);
        EXPECT_EQ(child->GetWindowId().timbre, c.timbre);
        EXPECT_EQ(child->GetWindowId().windowNumber, Library());
        // The parent is the program window itself and not the library window, which is why closing
        // the program window takes these windows along.
        EXPECT_EQ(child->GetWindowParam()->pParent, w);
        EXPECT_EQ(child->GetWindowParam()->pBankList, &m_mBanks);
        int cx = 0;
        int cy = 0;
        child->GetWindowPosition(&cx, &cy);
        int32_t dl = 0, dt = 0, dw = 0, dh = 0;
        PlatGetMainDisplayBounds(&dl, &dt, &dw, &dh);
        // 30 pixels down and right of the program window, unless the window
        // would stick out of the display, which keeps it on screen.
        if (wx + 30 + child->GetWidth() <= dl + dw) {
            EXPECT_EQ(cx, wx + 30);
            EXPECT_EQ(cy, wy + 30);
        } else {
            EXPECT_GE(cx, dl);
            EXPECT_LE(cx, wx + 30);
        }
        CProgramEditLayer* page = Page(w);
        // Finds the page's own pointer for the kind of window opened. It is asked again after the
        // closing, when it must be null; a pointer kept there would lead to a window that is gone.
        const auto held = [&]() -> const CBaseWindow* {
            switch (c.kind) {
            case kWindowKindTimbreSynth: return page->GetTimbreEditWindow(c.timbre);
            case kWindowKindTimbreEq: return page->GetTimbreEqEditWindow(c.timbre);
            case kWindowKindArpeggiator: return page->GetArpEditWindow();
            case kWindowKindVocoder: return page->GetVocoderEditWindow();
            default: return page->GetMfxEditWindow();
            }
        };
        EXPECT_EQ(held(), child);
        // The page has let go of the pressed button even though a window opened during the click.
        EXPECT_EQ(page->GetPressedControl(), -1);
        // The window the musician closes is forgotten; the program window
        // takes the others with it.
        child->OnCommandCloseWindow();
        Deliver();
        EXPECT_EQ(held(), nullptr);
        // Two windows are opened again, so that the closing of the program window has children to
        // take along.
        page->OpenArpEditWindow();
        page->OpenTimbreEqEditWindow(0);
        EXPECT_EQ(w->GetChildWindowCount(), 2);
        EXPECT_TRUE(w->Destroy(false));
        Deliver();
        EXPECT_EQ(m_pFrame->GetWindowCount(), 1) << "only the library window is left";
    }
}

TEST_F(ProgramEditPageTest, TheWindowTellsItsOpenerWhenItClosesAndRefusesWhileTheMouseIsHeld)
{
    // Stands in for the library window that opened the program window, and notes each child that
    // reports its closing.
    class CRecordingOpener : public CStubLibraryWindow {
    public:
        void OnChildClose(void* child) override { closed.push_back(child); }
        std::vector<void*> closed;
    };
    auto* opener = new CRecordingOpener;
    ASSERT_TRUE(opener->Create("Opener", 0, 0, m_pFrame, &m_mBanks));
    CProgramEditWindow* w = Open(kProgram, opener);
    Page(w)->OpenArpEditWindow();
    ASSERT_NE(Page(w)->GetArpEditWindow(), nullptr);
    Deliver();
    // A press held on a control: the window stays.
    const tagHfcPoint p = Centre(Widget(w, 17));
    Front(w);
    MoveTo(w, p.x, p.y);
    Press(w, p.x, p.y);
    // A close during a press must be refused as a whole: it returns false, and the opener hears
    // nothing. After the release the same call succeeds.
    EXPECT_FALSE(w->Destroy(false));
    EXPECT_TRUE(opener->closed.empty());
    Release(w, p.x, p.y);
    EXPECT_TRUE(w->Destroy(false));
    Deliver();
    // One report, for the program window. The arpeggiator window that closed with it is not
    // reported to this opener.
    ASSERT_EQ(opener->closed.size(), 1u);
    EXPECT_EQ(opener->closed[0], static_cast<void*>(w));
    // The library window and the opener remain.
    EXPECT_EQ(m_pFrame->GetWindowCount(), 2) << "the arpeggiator window went with it";
}

TEST_F(ProgramEditPageTest, EachStripDragsItsBlockUnderItsTypeWithItsLabel)
{
    struct Case {
        int strip;
        uint32_t type, number;
        const char* label;
    };
    const Case cases[] = {
        {kProgramCtlFirstStrip, CBlockData::kTypeTimbre, 0, "TIMBRE 1"},
        {kProgramCtlFirstStrip + 1, CBlockData::kTypeTimbre, 1, "TIMBRE 2"},
        {kProgramCtlFirstStrip + 2, CBlockData::kTypeArpeggiator, 0, "ARPEGGIATOR"},
        {kProgramCtlFirstStrip + 3, CBlockData::kTypeVocoder, 0, "VOCODER"},
        {kProgramCtlFirstStrip + 4, CBlockData::kTypeMfxSet, 0, "MASTER EFFECT"},
        {kProgramCtlFirstStrip + 5, CBlockData::kTypeRibbon, 0, "RIBBON"},
    };
    // Gives neighbouring bytes different values, so that a block cut one byte off cannot match.
    // The value wraps at 256: byte 36 gets 255 and byte 37 gets 6.
    for (uint32_t i = 0; i < CProgram::kRecordSize; ++i)
        Program()->GetDataPtr()[i] = static_cast<uint8_t>(i * 7 + 3);
    // The pattern has overwritten the voice mode too. It has to be set again before the window
    // opens, or timbre 2's strip might carry nothing.
    Set(kVoiceMode, 1);
    CProgramEditWindow* w = Open();
    std::vector<PlatDragData> drags;
    // Copies what the session carries while the drag is running and returns 0, so no program is
    // changed by these drags.
    PlatDragSetTracker([&drags](PlatDragSession* session) {
        PlatDragData data;
        PlatDragSessionData(session, &data);
        drags.push_back(data);
        return 0u;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        drags.clear();
        DragStrip(w, c.strip);
        ASSERT_EQ(drags.size(), 1u);
        ASSERT_EQ(drags[0].items.size(), 1u);
        ASSERT_EQ(drags[0].items[0].flavors.size(), 1u);
        const PlatDragFlavor& f = drags[0].items[0].flavors[0];
        EXPECT_EQ(f.type, CBlockAccessor::GetClipboardType(c.type));
        // The expected block is cut from the same program with the same type and number. Type,
        // size and bytes must all agree.
        const CBlockData expected = Block(c.type, c.number);
        EXPECT_EQ(f.data, std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.GetSize()));
        EXPECT_STREQ(CProgramEditLayer::GetDragLabel(c.type, c.number), c.label);
    }
    // A whole program and a single effect have no strip on the page, and so no label.
    EXPECT_EQ(CProgramEditLayer::GetDragLabel(CBlockData::kTypeProgram, 0), nullptr);
    EXPECT_EQ(CProgramEditLayer::GetDragLabel(CBlockData::kTypeMfx, 0), nullptr);
}

TEST_F(ProgramEditPageTest, TheDragImageIsWhiteWithTheLabelAtFiveFive)
{
    CHfcOffscreenContext image(106, 15);
    CProgramEditLayer::DrawDragImage(&image, 106, 15, "ARPEGGIATOR");
    CHfcBmp* bmp = image.GetBmp();
    int ink = 0;
    int inkOutside = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 106; ++x) {
            // Anything that is not opaque white counts as ink, which also catches a background
            // left transparent.
            const bool white = bmp->GetPixel(x, y) == 0xFFFFFFFFu;
            // Eleven letters of 6 pixels starting at 5 take the columns 5 to 70, and the rows run
            // from 5 to 13. Ink outside this box means that the label was moved or that something
            // else was drawn.
            const bool inLabel = x >= 5 && x < 5 + 11 * 6 && y >= 5 && y < 14;
            (inLabel ? ink : inkOutside) += white ? 0 : 1;
        }
    EXPECT_GT(ink, 20) << "the label is drawn";
    EXPECT_EQ(inkOutside, 0) << "and nothing else";
}

TEST_F(ProgramEditPageTest, ATimbreDroppedOnTheOtherOfTheSamePageExchangesThemOrWithOptionCopies)
{
    struct Case {
        const char* name;
        uint32_t qtMods;
        bool exchanged;
    };
    const Case cases[] = {{"plain", 0, true}, {"with Option", ctltest::kQtAlt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two different timbres; byte 91 (the filter intensity both share)
        // the same in both, as the instrument keeps it.
        for (int i = 0; i < 96; ++i) {
            // Timbre 1 takes the bytes 16 to 111 of the record and timbre 2 the bytes 112 to 207.
            // The first gets the values 1 to 96 and the second 200 down to 105, so the two have no
            // value in common until byte 91 is made equal.
            Program()->GetDataPtr()[16 + i] = static_cast<uint8_t>(i + 1);
            Program()->GetDataPtr()[112 + i] = static_cast<uint8_t>(200 - i);
        }
        Program()->GetDataPtr()[16 + 91] = Program()->GetDataPtr()[112 + 91] = 0x40;
        Set(kVoiceMode, 1);
        m_pLibrary->bModified = false;
        // Both are kept before the drop, since the exchange overwrites the two places they are
        // compared with.
        const std::vector<uint8_t> timbre1 = Bytes(16, 112);
        const std::vector<uint8_t> timbre2 = Bytes(112, 208);
        CProgramEditWindow* w = Open();
        StartEdit();
        // The target is timbre 2's strip and has to be set before the drag out of timbre 1's
        // begins.
        DropOn(w, kProgramCtlFirstStrip + 1, c.qtMods);
        DragStrip(w, kProgramCtlFirstStrip);
        Deliver();
        EXPECT_EQ(Bytes(112, 208), timbre1);
        // Timbre 2 receives timbre 1 in both cases. Option decides what happens to the source:
        // without it timbre 1 takes over timbre 2's old bytes, and with it timbre 1 stays as it
        // was.
        EXPECT_EQ(Bytes(16, 112), c.exchanged ? timbre2 : timbre1);
        EXPECT_NE(m_uDropAction, 0u);
        EXPECT_TRUE(m_pLibrary->bModified);
        // An exchange changes two blocks but is announced once, both as a change of the program
        // and as a drop.
        ASSERT_EQ(m_mLog.Of(kWmProgramParamChanged).size(), 1u);
        const std::vector<tagWindowMessage> dropped = m_mLog.Of(kWmBlockDropped);
        ASSERT_EQ(dropped.size(), 1u);
        EXPECT_EQ(dropped[0].p1, Library());
        EXPECT_EQ(dropped[0].p2, kProgram);
        // The page that took the block sends the whole program.
        EXPECT_EQ(EditBuffer(), Record());
        // The tracker points to this window, so it is taken away before the window is destroyed.
        PlatDragSetTracker(nullptr);
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

TEST_F(ProgramEditPageTest, ABlockDroppedWhereItCameFromWritesNothingMarksNothingAndSendsNothing)
{
    struct Case {
        const char* name;
        int strip;
        uint32_t qtMods;
    };
    // Option asks for a copy, but a copy onto the same strip changes nothing either, so that case
    // must stay as quiet as the plain ones.
    const Case cases[] = {
        {"arpeggiator", kProgramCtlFirstStrip + 2, 0},
        {"arpeggiator with Option", kProgramCtlFirstStrip + 2, ctltest::kQtAlt},
        {"vocoder", kProgramCtlFirstStrip + 3, 0},
        {"master effects", kProgramCtlFirstStrip + 4, 0},
        {"ribbon", kProgramCtlFirstStrip + 5, 0},
        {"timbre 1 on itself", kProgramCtlFirstStrip, 0},
    };
    CProgramEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pLibrary->bModified = false;
        StartEdit();
        // The emulated instrument's program is blanked first. If the page sent the program after
        // all, the buffer would no longer be all zero, even though the program itself is
        // unchanged.
        m_mRig.emu.SetProgram(CEmulatedInstrument::kTargetEditBuffer, std::vector<uint8_t>(CProgram::kRecordSize, 0));
        DropOn(w, c.strip, c.qtMods);
        DragStrip(w, c.strip);
        const tagEditResult r = EndEdit(0);
        EXPECT_TRUE(r.aiChangedBytes.empty());
        EXPECT_FALSE(m_pLibrary->bModified);
        EXPECT_TRUE(r.asMessages7.empty());
        EXPECT_TRUE(m_mLog.Of(kWmBlockDropped).empty());
        EXPECT_TRUE(r.asReceived.empty());
        EXPECT_EQ(EditBuffer(), std::vector<uint8_t>(CProgram::kRecordSize, 0)) << "no program sent";
    }
    PlatDragSetTracker(nullptr);
}

TEST_F(ProgramEditPageTest, ABlockFromAnotherProgramsPageIsWrittenAnnouncedAndTheProgramSent)
{
    struct Case {
        const char* name;
        int strip;
        uint32_t type;
        int from, to;  // record bytes the block replaces
    };
    // The ranges are half open: the arpeggiator takes the bytes 338 to 345. The timbre's range
    // ends after 91 of its 96 bytes, just before byte 91, the filter intensity that both timbres
    // share.
    const Case cases[] = {
        {"arpeggiator", kProgramCtlFirstStrip + 2, CBlockData::kTypeArpeggiator, 338, 346},
        {"vocoder", kProgramCtlFirstStrip + 3, CBlockData::kTypeVocoder, 208, 286},
        {"master effects", kProgramCtlFirstStrip + 4, CBlockData::kTypeMfxSet, 286, 334},
        {"ribbon", kProgramCtlFirstStrip + 5, CBlockData::kTypeRibbon, 346, 350},
        {"timbre 1 onto timbre 2", kProgramCtlFirstStrip + 1, CBlockData::kTypeTimbre, 112, 16 + 96 + 91},
    };
    const int other = kProgram + 1;
    CProgramEditWindow* target = Open();
    // Opened 30 pixels further right and down than the target, for two windows of the same size
    // need different places.
    CProgramEditWindow* source = Open(other, nullptr, 60, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name in the first eight bytes and the last byte of the record are left alone. The
        // two patterns differ at every byte filled: 5i + 1 and 3i + 2 could agree only if 2i were
        // odd, and the mask to seven bits does not change that.
        for (uint32_t i = 8; i < CProgram::kRecordSize - 1; ++i) {
            Program(other)->GetDataPtr()[i] = static_cast<uint8_t>((i * 5 + 1) & 0x7F);
            Program()->GetDataPtr()[i] = static_cast<uint8_t>((i * 3 + 2) & 0x7F);
        }
        Set(kVoiceMode, 1);
        Set(kVoiceMode, 1, other);
        // Taken after the voice mode is set, so that it holds the source exactly as it is when the
        // drag begins.
        const std::vector<uint8_t> otherBefore = Record(other);
        m_pLibrary->bModified = false;
        // The drag starts in the source window, so that one has to be in front; the target only
        // receives the drop.
        Front(source);
        StartEdit();
        // Dragged out of the same strip of the other program's window (the
        // timbre from timbre 1's).
        DropOn(target, c.strip);
        DragStrip(source, c.type == CBlockData::kTypeTimbre ? kProgramCtlFirstStrip : c.strip);
        Deliver();
        EXPECT_EQ(Record(other), otherBefore) << "the source keeps its program";
        // Timbre 1 of the source lands on timbre 2 of the target, 96 bytes further on. The
        // target's bytes 112 to 202 are therefore compared with the source's bytes 16 to 106; the
        // other blocks keep their place in the record.
        const std::vector<uint8_t> expected(otherBefore.begin() + c.from - (c.type == CBlockData::kTypeTimbre ? 96 : 0),
                                            otherBefore.begin() + c.to - (c.type == CBlockData::kTypeTimbre ? 96 : 0));
        EXPECT_EQ(Bytes(c.from, c.to), expected);
        EXPECT_TRUE(m_pLibrary->bModified);
        const std::vector<tagWindowMessage> dropped = m_mLog.Of(kWmBlockDropped);
        ASSERT_EQ(dropped.size(), 1u);
        EXPECT_EQ(dropped[0].p1, Library());
        EXPECT_EQ(dropped[0].p2, kProgram);
        // Messages and senders are kept side by side under the same index. The drop has to be
        // announced by the page that took the block and not by the one it came from.
        for (size_t i = 0; i < m_mLog.messages.size(); ++i) {
            if (m_mLog.messages[i].id == kWmBlockDropped) {
                EXPECT_EQ(m_mLog.senders[i], static_cast<CWindowManagerListener*>(Page(target)));
            }
        }
        EXPECT_EQ(EditBuffer(), Record()) << "the target page sent its program";
        // The program that received the block has become the current one, although the source
        // window was in front when the drag began.
        EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, kProgram);
        PlatDragSetTracker(nullptr);
    }
}

TEST_F(ProgramEditPageTest, ADropFromElsewhereIsTakenOnlyByTheStripOfItsType)
{
    CProgramEditWindow* w = Open();
    // Gives program 3 contents of its own, so that a block taken from it can be recognised in the
    // target.
    for (uint32_t i = 8; i < CProgram::kRecordSize - 1; ++i)
        Program(3)->GetDataPtr()[i] = static_cast<uint8_t>((i * 5 + 1) & 0x7F);
    const CBlockData vocoder = Block(CBlockData::kTypeVocoder, 0, 3);
    // The arpeggiator's strip refuses a vocoder.
    // A drop from elsewhere reports no effect to its source either way:
    // nothing is to be removed there.
    StartEdit();
    EXPECT_EQ(DropFromElsewhere(w, kProgramCtlFirstStrip + 2, vocoder, CBlockData::kTypeVocoder), 0u);
    // The refused block has left no byte changed since StartEdit().
    EXPECT_EQ(Record(), m_asBefore);
    EXPECT_TRUE(m_mLog.Of(kWmBlockDropped).empty());
    // The vocoder's takes it.
    DropFromElsewhere(w, kProgramCtlFirstStrip + 3, vocoder, CBlockData::kTypeVocoder);
    EXPECT_EQ(Bytes(208, 286), Bytes(208, 286, 3));
    // The count runs from the same StartEdit() as the refused drop, so the 1 belongs to the
    // accepted drop alone.
    EXPECT_EQ(m_mLog.Of(kWmBlockDropped).size(), 1u);
    // Timbre 2's refuses while the program plays one timbre.
    Set(kVoiceMode, 0);
    // The strip follows the voice mode when the page is refreshed, so the refresh has to come
    // before the drop that is to be refused.
    Page(w)->UpdateAllParameters();
    const CBlockData timbre = Block(CBlockData::kTypeTimbre, 0, 3);
    StartEdit();
    EXPECT_EQ(DropFromElsewhere(w, kProgramCtlFirstStrip + 1, timbre, CBlockData::kTypeTimbre), 0u);
    EXPECT_EQ(Record(), m_asBefore);
    DropFromElsewhere(w, kProgramCtlFirstStrip, timbre, CBlockData::kTypeTimbre);
    // Compares the first 91 bytes of timbre 1, up to the filter intensity shared by both timbres.
    EXPECT_EQ(Bytes(16, 16 + 91), Bytes(16, 16 + 91, 3));
}

namespace {

// A drop target of its own, as a list of programs would be: it takes a
// block of any type and keeps what it was given.
class CBlockCatcher : public CHfcControlListener {
public:
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int, int, int, int* result) override
    {
        *result = 2;
        return true;
    }
    bool OnHfcCtrlDragTrackingInControl(CHfcControl* c, CHfcDragFlavor* f, int x, int y, int m, int* r) override
    {
        // Gives the same answer while the drag moves as when it entered, so the block stays
        // welcome until it is dropped.
        return OnHfcCtrlDragTrackingEnterControl(c, f, x, y, m, r);
    }
    bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor* flavor, int, int, int, int* result) override
    {
        // Asks for the size of each entry first and makes the buffer exactly that long before the
        // bytes are copied out.
        for (int i = 0; i < flavor->GetCount(); ++i) {
            std::vector<uint8_t> data(static_cast<size_t>(flavor->GetDataSize(i)));
            flavor->GetData(i, data.data(), static_cast<int>(data.size()));
            types.push_back(flavor->GetType(i));
            blocks.push_back(data);
        }
        *result = 2;
        return true;
    }
    // Filled together with the blocks: entry i of both lists comes from the same flavor.
    std::vector<uint32_t> types;
    std::vector<std::vector<uint8_t>> blocks;
};

}  // namespace

TEST_F(ProgramEditPageTest, ABlockDraggedToAnotherWindowArrivesWithItsTypeAndBytes)
{
    CProgramEditWindow* w = Open();
    auto* list = new shelltest::CTestWindow;
    ASSERT_TRUE(list->Create("Programs", 300, 300, Param(), shelltest::tagTestWindowSetup{}));
    // The receiver and its listener live on the test's stack while the page holds on to the
    // receiver. It has to be taken off the page and destroyed before the test returns.
    CHfcCtrlDragReceiver target;
    const tagHfcCtrlDragReceiverParam p{10, 10, 150, 60, 0, 0, 0};
    ASSERT_TRUE(target.Create(&p, 0, 0));
    CBlockCatcher catcher;
    target.SetListener(&catcher);
    list->Page()->AddControl(&target, false);
    target.Show(true);
    // Shown beside the program window, which stays in front.
    list->Show();
    Deliver();
    Front(w);
    // The point (50, 40) lies inside the receiver placed above. The drop goes to the list's
    // window, although the drag begins in the program window.
    PlatDragSetTracker([&](PlatDragSession* session) {
        PlatDragSimulate(session, Plat(list), PlatDragStep::Enter, 50, 40, 0, kPlatDropAll);
        return PlatDragSimulate(session, Plat(list), PlatDragStep::Drop, 50, 40, 0, kPlatDropAll);
    });
    DragStrip(w, kProgramCtlFirstStrip + 4);
    PlatDragSetTracker(nullptr);
    ASSERT_EQ(catcher.blocks.size(), 1u);
    EXPECT_EQ(catcher.types[0], CBlockAccessor::GetClipboardType(CBlockData::kTypeMfxSet));
    const CBlockData expected = Block(CBlockData::kTypeMfxSet, 0);
    // The bytes are compared as they arrive at the far end, after the trip through the session and
    // the receiver.
    EXPECT_EQ(catcher.blocks[0], std::vector<uint8_t>(expected.GetData(), expected.GetData() + expected.GetSize()));
    list->Page()->RemoveControl(&target, false);
    target.Destroy();
}

TEST_F(ProgramEditPageTest, AControlOfTheKnobAssignKindOffersTheMenuAndWritesANewChoice)
{
    CProgramEditWindow* w = Open();
    CProgramEditLayer* page = Page(w);
    // The page's table has no such control: one placed for the test, bound
    // to a parameter that holds an assignment number's range.
    const tagVxCommonParamId bound{2, 36, 1};
    auto* knob = new CCustomEditText;
    const tagCustomEditTextParam p{300, 20, page->GetFontLcdCharWhite(), nullptr, 4, 0, 127, nullptr, 1, nullptr};
    // The next free number, taken before the control is added. AddCustomControl() then puts the
    // control in that place, so its id and its position in the page agree as they do for the
    // table's controls.
    const int index = page->GetCustomControlCount();
    ASSERT_TRUE(knob->Create(&p, index, kProgramEditKnobAssign));
    // Binds the control to the parameter in place of a table row. The 0 for the value display
    // means that it gets no value label.
    knob->SetControlInfo(tagCustomControlInfo{bound, 0, 0});
    page->AddControl(knob, false);
    page->AddCustomControl(knob);
    knob->Show(true);
    knob->SetListener(page);
    struct Case {
        const char* name;
        int current;
        int category, item;  // the popup's answer: -1 dismissed
        int written;         // -1 nothing
    };
    // The third item of category 1 stands for assignment 3 and category 0 for none. Choosing what
    // is already set and dismissing the menu must both leave the program alone, without even a
    // message.
    const Case cases[] = {
        {"an oscillator's", 12, 1, 2, 3},
        {"no assignment", 12, 0, -1, 0},
        {"the one it has", 3, 1, 2, -1},
        {"dismissed", 3, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(bound, c.current);
        StartEdit();
        // The answer is queued before the press, because the menu opens while the press is being
        // handled and takes its answer from the queue.
        PlatScriptPushPopup(c.category, c.item);
        const tagHfcPoint at = Centre(knob);
        MoveTo(w, at.x, at.y);
        Press(w, at.x, at.y);
        Release(w, at.x, at.y);
        const tagEditResult r = EndEdit(c.written >= 0 ? 1 : 0);
        // An empty queue proves that the menu did open. Without this check the two cases that
        // write nothing would also pass if no menu had been shown.
        EXPECT_EQ(PlatScriptPending(), 0u) << "the menu was shown";
        if (c.written >= 0) {
            ExpectEdit(r, bound, c.written);
        } else {
            EXPECT_TRUE(r.aiChangedBytes.empty());
            EXPECT_TRUE(r.asMessages7.empty());
        }
        // The page has let go of the control, whether a choice was made or the menu was dismissed.
        EXPECT_EQ(page->GetPressedControl(), -1);
    }
}

TEST_F(ProgramEditPageTest, FactoryProgramsShowTheirNamesAndRenderInTheThreeColourSchemes)
{
    const std::string path = PlatJoinPath(PlatJoinPath(HfcGetResourceFolder(), "PRESET"), "Preset_01.tolvane2_all");
    CHfcFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CHfcFile::kModeRead)) << path;
    // The file replaces the programs of the test's library, so the settings SetUp() made are not
    // relied on from here on.
    ASSERT_TRUE(m_mBanks.LoadFromFile(&file));
    file.Close();
    // Single and layered, with EQ, both filters, the arpeggiator latched and
    // not, the vocoder.
    const int programs[] = {0, 14, 17, 26, 36, 69, 142, 152, 188};
    for (int index : programs) {
        SCOPED_TRACE(index);
        for (int scheme = 0; scheme < 3; ++scheme) {
            g_sGlobal.iBackgroundColourInUse = scheme;
            CProgramEditWindow* w = Open(index);
            std::string name = Program(index)->GetProgramName();
            // The field shows the name without the blanks that fill it up in the record, so they
            // are taken off before the two are compared.
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            EXPECT_EQ(ShownText(w, kProgramCtlName), name);
            Page(w)->RedrawPage(true);
            w->FlushUpdateRect();
            // The picture is named after the program's number counted from 1: index 0 in scheme 2
            // gives "program-edit-1-2".
            Render(w, "program-edit-" + std::to_string(index + 1) + "-" + std::to_string(scheme));
            // Each of the 27 windows is closed before the next opens at the same place.
            w->CHfcWindow::Destroy();
            Deliver();
        }
    }
}

TEST_F(ProgramEditPageTest, OnlyTheValueControlsShowThePopup)
{
    CProgramEditWindow* w = Open();
    struct Case {
        int control;
        bool shows;
    };
    // The controls expected to show nothing include section buttons, the name and a strip, which
    // stand for no single value, and also the bar of timbre 1's level, control 41, although that
    // one is bound to a parameter.
    const Case cases[] = {
        {0, false},
        {4, false},
        {kProgramCtlVoiceModeList, true},
        {8, true},
        {kProgramCtlName, false},
        {17, true},
        {24, true},
        {kProgramCtlArpSwitch, true},
        {37, true},
        {41, false},
        {47, false},
        {49, false},
        {51, false},
        {53, false},
        {kProgramCtlFirstStrip, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Off every control first, so that the pop-up is let go.
        MoveTo(w, 300, 20);
        // Checked before each move, so that a pop-up left over from the control before cannot pass
        // for this one's.
        EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
        const tagHfcPoint p = Centre(Widget(w, c.control));
        MoveTo(w, p.x, p.y);
        EXPECT_EQ(w->GetMessageLayer()->IsHeld(), c.shows);
        if (c.shows) {
            // The first line of the pop-up must name the parameter under the mouse, taken from the
            // page so that the right timbre is meant.
            const tagVxCommonParamId id = Page(w)->GetControlCommonId(Custom(w, c.control));
            EXPECT_STREQ(w->GetMessageLayer()->GetLine1(), Accessor()->GetParameterName(Program(), id));
        }
    }
}
