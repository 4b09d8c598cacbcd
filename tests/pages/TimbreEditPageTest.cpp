// The timbre synth window and page: the table's 99 controls for timbre 1
// and 2, every bound control turned through the window, the OSC 1 label
// strips and Mod LEDs, the OSC 2 Mod bit LEDs, the PCM arrows, the
// value-name popups of the picture strips, the envelope curves and LFO
// graphs both ways, randomise with and without Shift, the pop-up veto, the
// refresh from the instrument and other windows, the title and renders of
// factory programs.
#include "pages/CTimbreEditLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "controls/CCustomEnvelopeCurve.h"
#include "controls/CCustomLed.h"
#include "controls/CCustomLfoGraph.h"
#include "data/model/CProgramRandomizer.h"
#include "framework/hfc/CHfcFile.h"
#include "pages/CTimbreEditWindow.h"
#include "pages/TimbreEditTable.h"
#include "platform/core/PlatDesktop.h"
#include "platform/core/PlatFile.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatScript.h"
#include "platform/qt/PlatWindow.h"
#include "shell/CMessageWindowLayer.h"
#include "tests/support/EditPageTestSupport.h"

using namespace edittest;

namespace {

// Control indexes of the table.
enum : int {
    // The values are row numbers of kTimbreEditControls, and the page hands out its controls under
    // the same numbers. Inserting or moving a table row shifts the ones after it, so these have to
    // be renumbered with it.
    kCtrl1Label = 0,
    kCtrl2Label = 1,
    kRoutingList = 2,
    kOsc1WaveList = 3,
    kOsc2WaveList = 4,
    // Shows the number of the PCM wave that the arrows kPcmUp and kPcmDown step; index 5, left out
    // before it, is used as a plain number in the last test.
    kPcmWaveText = 6,
    kCutoffKnob = 60,
    kPatch1Knob = 80,
    // The four LEDs stand in the order of the Mod values, so kOsc1ModLed + k is the LED of value
    // k: 87 is lit for Mod 2.
    kOsc1ModLed = 85,  // 85 to 88: Waveform, Cross, Unison, VPM
    // Also a boundary: the turning test takes radio controls only below this index, because Ring
    // and Sync flip bits of one shared parameter instead of each choosing a value.
    kRingLed = 89,
    kSyncLed = 90,
    // The three curves have no single value. Each stands for four parameters and reports a dragged
    // point through a pointer, so they are left out of the turning test and have tests of their
    // own.
    kFilterEgCurve = 91,
    kAmpEgCurve = 92,
    kAssignEgCurve = 93,
    kLfo1Graph = 94,
    kLfo2Graph = 95,
    kRandomize = 96,
    kPcmUp = 97,
    kPcmDown = 98,
    // Must equal the page's custom control count, which the first test checks; the turning test
    // also sizes its bookkeeping with it.
    kControlCount = 99,
};

// Group of the synthesis parameters. A parameter id is {group, index, timbre} with the timbre
// counted from 0, so {kSynth, 36, 1} is the cutoff of timbre 2.
constexpr uint32_t kSynth = 2;

// Shift held, for the randomise button's modifier read.
int32_t ShiftHeld()
{
    // A constant answer: Shift reads as held for as long as this function is installed as the key
    // modifier provider.
    return 1;
}

// Gives each test a program with a known sound and opens the timbre window on it. An edit is
// checked between StartEdit and EndEdit(n), where n is the number of messages the instrument
// should receive; the result holds the changed record bytes, the announcements and the received
// bytes.
class TimbreEditPageTest : public EditPageTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the Set calls below write into the program it
        // provides.
        EditPageTest::SetUp();
        // Layer mode, so that timbre 2 is in use; every section of both
        // timbres on: a second filter, a drive, unison.
        Set({0, 35, 0}, 1);
        // Both timbres get the same values, so a test may open either one and find the same
        // controls enabled.
        for (uint32_t t = 0; t < 2; ++t) {
            Set({kSynth, 19, t}, 0);
            // Cross: every OSC 1 Mod LED but VPM's stands for another value.
            Set({kSynth, 21, t}, 1);
            Set({kSynth, 33, t}, 1);
            Set({kSynth, 50, t}, 1);
            Set({1, 16, t}, 1);
            // 82 and 89 are the tempo sync switches of LFO 1 and LFO 2. With 0 the LFOs run free;
            // the turning test switches them on in its second pass.
            Set({kSynth, 82, t}, 0);
            Set({kSynth, 89, t}, 0);
        }
    }
    void TearDown() override
    {
        // Takes ShiftHeld out again even when the randomise test stopped at a failed ASSERT before
        // its own restore, so that the next test doesn't start with Shift held.
        PlatInstallWindowingDesktopProviders();
        EditPageTest::TearDown();
    }
    // Opens the window on a timbre counted from 0 and returns it. The creation is checked with
    // EXPECT, as an ASSERT can't be used in a function that returns a value. Tests that open one
    // window after another destroy each before the next.
    CTimbreEditWindow* Open(int timbre, int program = kProgram)
    {
        auto* w = new CTimbreEditWindow;
        EXPECT_TRUE(w->Create("Timbre Edit", 30, 30, Param(), program, timbre));
        Front(w);
        return w;
    }
    // Makes the controls read the record again at once, without a window message. Needed after
    // Set, which writes the record but leaves an open page showing the old values.
    void Refresh(CTimbreEditWindow* w) { w->GetPage()->UpdateAllParameters(); }
    // ExpectTurnEdits for OSC 1 Wave and Mod: their writes also bring back
    // the oscillator controls the program remembers for the new wave and
    // mod, memory that a copy of the record does not carry; so the record
    // is checked for the parameter and the oscillator's bytes only.
    void ExpectOscillatorTurnEdits(CTimbreEditWindow* w, int index)
    {
        CTimbreEditLayer* page = w->GetPage();
        CCustomControl* c = page->GetCustomControl(index);
        const tagVxCommonParamId id = page->GetControlCommonId(c);
        const int before = Get(id);
        auto* led = dynamic_cast<CCustomLed*>(c);
        // An LED writes the value it stands for, whatever was there before. Any other control goes
        // up by one wheel step, wave 0 to 1 for example, so the value before must be below the
        // maximum.
        const int expected = led != nullptr ? led->GetLedValue() : before + 1;
        const tagHfcPoint p = Centre(page->GetControl(index));
        // Has to come before the gesture, as the changed bytes and messages are measured from
        // here.
        StartEdit();
        if (led != nullptr)
            Click(w, p.x, p.y);
        else
            Wheel(w, p.x, p.y, 1, kShift);
        const tagEditResult r = EndEdit(1);
        EXPECT_EQ(Get(id), expected);
        // Bytes 16 to 19 of the timbre block: wave, mod and the two controls.
        const int first = 16 + 96 * static_cast<int>(id.sub) + 16;
        // The range starts at 32 for timbre 1 and at 128 for timbre 2, so only bytes 32 to 35 or
        // 128 to 131 may change. Which of the four change depends on what the program remembers,
        // so none of them is required to.
        for (int offset : r.aiChangedBytes)
            EXPECT_TRUE(offset >= first && offset < first + 4) << "byte " << offset;
        // One announcement is expected even though up to four bytes changed; the ASSERT guards the
        // element read on the next line.
        ASSERT_EQ(r.asMessages7.size(), 1u);
        EXPECT_TRUE(shelltest::SameMessage(r.asMessages7[0], 7, kProgram, -1, Library(), -1));
        ASSERT_EQ(r.asReceived.size(), 1u);
        EXPECT_EQ(r.asReceived[0], ParameterChangeBytes(id, expected));
        // A lit LED has the value 1, not the parameter value it stands for; the other controls
        // hold the parameter value itself.
        EXPECT_EQ(c->GetValue(), led != nullptr ? 1 : expected);
    }
    // Clicks the middle of the control through the window, so the window's own hit testing decides
    // who gets the click.
    void ClickControl(CTimbreEditWindow* w, int index, uint32_t mods = 0)
    {
        const tagHfcPoint p = Centre(w->GetPage()->GetControl(index));
        Click(w, p.x, p.y, mods);
    }
    // Returns null when the control at the index is of another class, so a wrong index shows up as
    // a null pointer and not as a wrong cast.
    template <class T>
    T* ControlAs(CTimbreEditWindow* w, int index)
    {
        return dynamic_cast<T*>(w->GetPage()->GetCustomControl(index));
    }
    // The record of one timbre block as the accessor reads it.
    std::vector<int> Timbre(uint32_t group, uint32_t timbre)
    {
        std::vector<int> values;
        // The position in the result is the parameter's index in the group, which the randomise
        // test uses to look values up in the Shift list.
        for (uint32_t i = 0; i < static_cast<uint32_t>(Accessor()->GetNumDescriptorsInGroup(group)); ++i)
            values.push_back(Get({group, i, timbre}));
        return values;
    }
    // Factory program `pick` copied into the test's program.
    void LoadFactoryProgram(int pick)
    {
        // The factory bank is read from disk once and then shared by all later calls in the
        // process; it is kept until the process ends.
        static CBankList* s_pPresets = nullptr;
        if (s_pPresets == nullptr) {
            s_pPresets = new CBankList;
            CHfcFile file;
            const std::string path =
                PlatJoinPath(PlatJoinPath(PlatGetResourceFolder(), "PRESET"), "Preset_01.tolvane2_all");
            ASSERT_TRUE(file.Open(path.c_str(), CHfcFile::kModeRead));
            ASSERT_TRUE(s_pPresets->LoadFromFile(&file));
            file.Close();
        }
        CProgram* from = s_pPresets->GetProgramList()->GetProgram(pick);
        // The record is copied, so the shared bank stays as loaded whatever a test does to its
        // program. Copying raw bytes tells an open window nothing, so load before opening one.
        std::memcpy(Program()->GetDataPtr(), from->GetDataPtr(), CProgram::kRecordSize);
        Program()->SetProgramName(from->GetProgramName());
    }
};

}  // namespace

// Walks the table once for each timbre. Row i must match control i in place, edit kind and
// parameter, and the parameter's timbre must be the window's and not one fixed in the table.
TEST_F(TimbreEditPageTest, ThePageIsBuiltFromItsTableForEitherTimbre)
{
    for (int timbre = 0; timbre < 2; ++timbre) {
        SCOPED_TRACE("timbre " + std::to_string(timbre + 1));
        CTimbreEditWindow* w = Open(timbre);
        CTimbreEditLayer* page = w->GetPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetCustomControlCount(), kControlCount);
        EXPECT_EQ(page->GetWidth(), 794);
        EXPECT_EQ(page->GetHeight(), 600);
        EXPECT_EQ(w->GetWindowId().kind, kWindowKindTimbreSynth);
        EXPECT_EQ(w->GetWindowId().timbre, timbre);
        EXPECT_EQ(w->GetWindowId().program, kProgram);
        EXPECT_EQ(w->GetEditType(), 2);
        EXPECT_EQ(w->GetWindowX5520Mode(), 1);
        EXPECT_TRUE(w->IsOpen());
        ASSERT_NE(w->GetValueLayer(1), nullptr);
        EXPECT_NE(w->GetMessageLayer(), nullptr);
        // One index serves four things here: the table row, the control, its custom control and
        // the mark on the background panel. A change of order in one of them alone fails.
        for (size_t i = 0; i < std::size(kTimbreEditControls); ++i) {
            SCOPED_TRACE(i);
            const tagEditControlRow& row = kTimbreEditControls[i];
            CHfcControl* c = page->GetControl(static_cast<int>(i));
            EXPECT_EQ(c->GetRect().left, row.iX);
            EXPECT_EQ(c->GetRect().top, row.iY);
            // The control carries its edit kind as its data; the turning test reads it back from
            // there to tell which controls write a single parameter.
            EXPECT_EQ(c->GetData(), row.iEditKind);
            // Every binding is the page's timbre's.
            const tagCustomControlInfo info = page->GetCustomControl(static_cast<int>(i))->GetControlInfo();
            EXPECT_EQ(info.id.group, static_cast<uint32_t>(row.sBinding.iGroup));
            EXPECT_EQ(info.id.index, static_cast<uint32_t>(row.sBinding.iIndex));
            EXPECT_EQ(info.id.sub, static_cast<uint32_t>(timbre));
            // Only the knobs ask the value overlay for their values.
            const bool knob = row.iClass == kEditCtlKnobSmall || row.iClass == kEditCtlKnobLarge;
            EXPECT_EQ(info.valueDisplay != 0, knob);
            // The background's mark stands where the control is.
            EXPECT_EQ(kTimbreEditPanelMarks[i].iX, row.iX);
            EXPECT_EQ(kTimbreEditPanelMarks[i].iY, row.iY);
        }
        // The qualified name calls the base class's Destroy directly, without virtual dispatch.
        // Deliver then handles what is queued, so that nothing of this window is left for the next
        // one.
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

// Goes over all controls in three passes. Each bound control is turned once, in the first pass
// where it is enabled and can change something, and the end of the test demands that none was left
// out.
TEST_F(TimbreEditPageTest, EveryBoundControlOfBothTimbresTurnedThroughTheWindowIsWrittenAnnouncedAndSent)
{
    // The edits of one pass change what is in use (a wave, a sync, a
    // switch); a control disabled in one pass is turned in a later one.
    struct Setup {
        const char* name;
        // Written before the pass starts, on top of whatever the edits of the earlier passes left
        // behind.
        std::vector<std::pair<uint32_t, int>> synth;  // timbre-synth index, value
    };
    // The order matters. The first pass uses the values of SetUp, the second picks PCM and tempo
    // sync to enable what needs them, and the third goes back for controls that earlier edits had
    // switched off.
    const Setup setups[] = {
        {"saws, free LFOs", {}},
        {"PCM wave, LFOs on the tempo", {{19, 6}, {82, 1}, {89, 1}}},
        {"saw, free LFOs again", {{19, 0}, {82, 0}, {89, 0}}},
    };
    for (int timbre = 0; timbre < 2; ++timbre) {
        SCOPED_TRACE("timbre " + std::to_string(timbre + 1));
        CTimbreEditWindow* w = Open(timbre);
        CTimbreEditLayer* page = w->GetPage();
        // Lives across the passes, so a control already turned is not turned again, while a
        // skipped one stays open for a later pass.
        std::vector<bool> turned(kControlCount, false);
        for (const Setup& s : setups) {
            SCOPED_TRACE(s.name);
            for (const auto& [index, value] : s.synth)
                Set({kSynth, index, static_cast<uint32_t>(timbre)}, value);
            // The controls' enabled state follows the parameters just written, and the loop below
            // decides by that state, so the page must be brought up to date first.
            Refresh(w);
            for (int i = 0; i < kControlCount; ++i) {
                CHfcControl* widget = page->GetControl(i);
                CCustomControl* c = page->GetCustomControl(i);
                const int kind = widget->GetData();
                // True for controls that write one value of their own parameter. Commands, curves,
                // graphs and the two OSC 2 Mod LEDs fall out here and have their own tests.
                const bool bound =
                    kind == kEditKindValue || kind == kEditKindToggle || (kind == kEditKindRadio && i < kRingLed);
                // The enabled state is read afresh for each control, because a control turned a
                // moment ago in the same pass may have switched this one on or off.
                if (turned[i] || !bound || !c->GetEnabled())
                    continue;
                const tagVxCommonParamId id = page->GetControlCommonId(c);
                // An LED of the value the parameter has changes nothing.
                if (auto* led = dynamic_cast<CCustomLed*>(c); led != nullptr && led->GetLedValue() == Get(id))
                    continue;
                SCOPED_TRACE("control " + std::to_string(i) + " " + Accessor()->GetParameterName(Program(), id));
                EXPECT_EQ(id.sub, static_cast<uint32_t>(timbre));
                // Index 19 is OSC 1's wave and 21 its Mod. Changing them can alter further
                // oscillator bytes, which the general check of a single parameter would report as
                // a failure.
                if (id.group == kSynth && (id.index == 19 || id.index == 21))
                    ExpectOscillatorTurnEdits(w, i);
                else
                    ExpectTurnEdits(w, page, i);
                turned[i] = true;
            }
        }
        // Without this a control disabled in all three passes would go untested unnoticed. The
        // condition is the same as for `bound` above, and the two must be changed together.
        for (int i = 0; i < kControlCount; ++i) {
            const int kind = page->GetControl(i)->GetData();
            if (kind == kEditKindValue || kind == kEditKindToggle || (kind == kEditKindRadio && i < kRingLed)) {
                EXPECT_TRUE(turned[i]) << "control " << i << " was never turned";
            }
        }
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

// Sets wave and Mod of timbre 2 and lets the page refresh through the window message, then checks
// the label strips, the wave picture and the four Mod LEDs against them.
TEST_F(TimbreEditPageTest, Osc1LabelStripsAndModLedsFollowWaveAndMod)
{
    struct Case {
        const char* name;
        int wave, mod;
        // Picture shown by both label strips. In these cases it is the wave number while Mod is 0,
        // and 7 + Mod for the others: triangle with VPM, Mod 3, gives 10. Noise, PCM and audio in
        // keep their wave number.
        int frame;
        bool modLedsEnabled;  // the Cross, Unison and VPM LEDs
        int litLed;           // the Mod LED lit, -1 none
    };
    const Case cases[] = {
        {"saw", 0, 0, 0, true, 0},
        {"triangle with cross", 2, 1, 8, true, 1},
        {"triangle with VPM", 2, 3, 10, true, 3},
        {"sine with unison", 3, 2, 9, true, 2},
        {"noise", 5, 0, 5, false, 0},
        {"PCM", 6, 0, 6, false, 0},
        {"audio in", 7, 0, 7, false, 0},
    };
    CTimbreEditWindow* w = Open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set({kSynth, 19, 1}, c.wave);
        Set({kSynth, 21, 1}, c.mod);
        // Message 7 says that a program's parameters changed. It is sent here in place of a call
        // to Refresh, so the window's own handling of it is tested as well.
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        EXPECT_EQ(w->GetPage()->GetCustomControl(kCtrl1Label)->GetValue(), c.frame);
        EXPECT_EQ(w->GetPage()->GetCustomControl(kCtrl2Label)->GetValue(), c.frame);
        EXPECT_EQ(w->GetPage()->GetCustomControl(kOsc1WaveList)->GetValue(), c.wave);
        // The Waveform LED stays enabled with each of these waves, also where the other three are
        // off.
        EXPECT_TRUE(w->GetPage()->GetCustomControl(kOsc1ModLed)->GetEnabled());
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            CCustomControl* led = w->GetPage()->GetCustomControl(kOsc1ModLed + k);
            if (k > 0) {
                EXPECT_EQ(led->GetEnabled(), c.modLedsEnabled);
            }
            // At most one LED is lit, the one whose number equals Mod. An LED's enabled state is
            // checked apart from this, since a disabled LED must still show the right state.
            EXPECT_EQ(led->GetValue(), k == c.litLed ? 1 : 0);
        }
    }
    EXPECT_EQ(CTimbreEditLayer::Osc1ControlLabelFrame(2, 3), 10);
    // Asked for noise with Mod 3, the function ignores the Mod and returns the wave's own frame, 5
    // and not 10.
    EXPECT_EQ(CTimbreEditLayer::Osc1ControlLabelFrame(5, 3), 5);
}

// The two LEDs share parameter 27. A click must flip one bit and keep the other, unlike the OSC 1
// LEDs, where a click replaces the whole value.
TEST_F(TimbreEditPageTest, EachOsc2ModLedFlipsItsOwnBit)
{
    struct Case {
        const char* name;
        // Example: before is 2, Sync alone; a click on Ring flips bit value 1, which gives 3, Ring
        // and Sync. From 3 a click on Sync takes 2 away and leaves 1.
        int before;
        int led;
        int after;
    };
    // Ring is bit value 1, Sync bit value 2.
    const Case cases[] = {
        {"sync, then ring on", 2, kRingLed, 3},
        {"ring sync, then sync off", 3, kSyncLed, 1},
        {"ring, then ring off", 1, kRingLed, 0},
        {"off, then sync on", 0, kSyncLed, 2},
    };
    // Written before the window opens, so the first check sees what the page reads from the record
    // while it is being built.
    Set({kSynth, 27, 1}, 2);
    CTimbreEditWindow* w = Open(1);
    // Only the Sync LED is lit for Sync.
    EXPECT_EQ(w->GetPage()->GetCustomControl(kRingLed)->GetValue(), 0);
    EXPECT_EQ(w->GetPage()->GetCustomControl(kSyncLed)->GetValue(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set({kSynth, 27, 1}, c.before);
        Refresh(w);
        StartEdit();
        ClickControl(w, c.led);
        const tagEditResult r = EndEdit(1);
        EXPECT_EQ(Get({kSynth, 27, 1}), c.after);
        ExpectEdit(r, {kSynth, 27, 1}, c.after);
        // Both LEDs are checked after each click, because each shows just its bit: value 3 lights
        // both, value 2 only Sync, 0 none.
        EXPECT_EQ(w->GetPage()->GetCustomControl(kRingLed)->GetValue(), c.after & 1);
        EXPECT_EQ(w->GetPage()->GetCustomControl(kSyncLed)->GetValue(), (c.after >> 1) & 1);
    }
}

TEST_F(TimbreEditPageTest, TheArrowsStepThePcmWaveWithinItsRange)
{
    // The last wave is asked of the accessor, so the upper limit case follows the parameter's
    // range if that changes.
    const int max = Accessor()->GetParameterMax(Program(), {kSynth, 24, 0});
    struct Case {
        const char* name;
        int before;
        int arrow;
        int after;
    };
    const Case cases[] = {
        {"up", 10, kPcmUp, 11},
        {"down", 10, kPcmDown, 9},
        {"up at the last wave", max, kPcmUp, max},
        {"down at the first wave", 0, kPcmDown, 0},
    };
    // Wave 6 is PCM. The arrows are enabled only with it, and a disabled arrow would make the
    // limit cases pass for the wrong reason.
    Set({kSynth, 19, 0}, 6);
    CTimbreEditWindow* w = Open(0);
    EXPECT_TRUE(w->GetPage()->GetCustomControl(kPcmUp)->GetEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set({kSynth, 24, 0}, c.before);
        Refresh(w);
        StartEdit();
        ClickControl(w, c.arrow);
        // At either end of the range the arrow stops instead of wrapping round, and then nothing
        // may be written, announced or sent: one message is expected for 10 to 11, none for max to
        // max.
        const bool steps = c.after != c.before;
        const tagEditResult r = EndEdit(steps ? 1 : 0);
        EXPECT_EQ(Get({kSynth, 24, 0}), c.after);
        if (steps) {
            ExpectEdit(r, {kSynth, 24, 0}, c.after);
            EXPECT_EQ(w->GetPage()->GetCustomControl(kPcmWaveText)->GetValue(), c.after);
        } else {
            EXPECT_TRUE(r.aiChangedBytes.empty());
            EXPECT_TRUE(r.asMessages7.empty());
        }
        // The arrows show no pop-up.
        EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
    }
    // Another wave than PCM: the arrows are off and a click does nothing.
    Set({kSynth, 19, 0}, 1);
    // A value from the middle of the range, so that an arrow that still worked would be noticed:
    // the click would turn 10 into 11.
    Set({kSynth, 24, 0}, 10);
    Refresh(w);
    EXPECT_FALSE(w->GetPage()->GetCustomControl(kPcmUp)->GetEnabled());
    EXPECT_FALSE(w->GetPage()->GetCustomControl(kPcmDown)->GetEnabled());
    StartEdit();
    ClickControl(w, kPcmUp);
    const tagEditResult r = EndEdit(0);
    EXPECT_TRUE(r.aiChangedBytes.empty());
}

// A click on a picture strip opens a menu. The test answers it from a script, reads its items
// while it is shown and then checks what the choice wrote.
TEST_F(TimbreEditPageTest, APictureStripOffersItsValueNamesAndWritesANewChoice)
{
    struct Case {
        const char* name;
        int control;
        uint32_t index;
        int before;
        // Counted from 0 like the parameter values, as the menu lists the value names in order:
        // choice 3 writes 3.
        int choice;  // -1: dismissed
        int items;
        int after;
    };
    // Picking the current value and dismissing the menu both end without a write, so in these rows
    // before and after are equal and no message is expected.
    const Case cases[] = {
        {"OSC 1 wave", kOsc1WaveList, 19, 0, 3, 8, 3},
        {"OSC 1 wave, the current one", kOsc1WaveList, 19, 3, 3, 8, 3},
        {"OSC 2 wave", kOsc2WaveList, 26, 1, 2, 4, 2},
        {"OSC 2 wave dismissed", kOsc2WaveList, 26, 1, -1, 4, 1},
        {"filter routing", kRoutingList, 33, 1, 3, 4, 3},
    };
    CTimbreEditWindow* w = Open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tagVxCommonParamId id{kSynth, c.index, 1};
        Set(id, c.before);
        Refresh(w);
        std::vector<std::string> texts;
        std::vector<bool> checked;
        // The answer must be pushed before the click that opens the menu, since it is used as soon
        // as the menu appears.
        PlatScriptAnswer answer;
        answer.eKind = PlatScriptKind::PopupMenu;
        answer.iValue = c.choice;
        // The menu is read in this callback because it is on show only then. The lambda fills the
        // two vectors by reference, and they outlive the click that runs it.
        answer.fnWhileShown = [&](void* context) {
            auto* menu = static_cast<PlatMenu*>(context);
            for (int32_t i = 0; i < PlatMenuItemCount(menu); ++i) {
                std::string text;
                PlatMenuGetItemText(menu, i, &text);
                texts.push_back(text);
                checked.push_back(PlatMenuIsItemChecked(menu, i));
            }
        };
        PlatScriptPush(answer);
        StartEdit();
        ClickControl(w, c.control);
        const bool writes = c.after != c.before;
        const tagEditResult r = EndEdit(writes ? 1 : 0);
        // An ASSERT, since the loop below indexes both vectors up to the expected count; it also
        // fails when no menu was shown at all.
        ASSERT_EQ(static_cast<int>(texts.size()), c.items);
        for (int i = 0; i < c.items; ++i) {
            char name[256] = {};
            Accessor()->GetParameterValueString(Program(), id, i, name, sizeof(name));
            EXPECT_EQ(texts[static_cast<size_t>(i)], name);
            // Exactly one item carries the check mark, the value from before the click, as the
            // menu was read before the choice took effect.
            EXPECT_EQ(checked[static_cast<size_t>(i)], i == c.before);
        }
        EXPECT_EQ(Get(id), c.after);
        if (writes)
            ExpectEdit(r, id, c.after);
        else
            EXPECT_TRUE(r.asMessages7.empty());
        EXPECT_EQ(w->GetPage()->GetCustomControl(c.control)->GetValue(), c.after);
    }
}

// Hands the page a point report directly, without the mouse, so that level and time are exact
// numbers. Each point writes only the parameters it stands for.
TEST_F(TimbreEditPageTest, ADraggedEnvelopePointIsWrittenAsItsEnvelopesParameters)
{
    struct Case {
        const char* name;
        int curve;
        int point, level, time;
        // Only what a point can change is listed. The peak writes Attack from its time and drops
        // its level; the decay point with level 90 and time 30 writes Decay 30 first, then Sustain
        // 90; the start point writes nothing.
        std::vector<std::pair<uint32_t, int>> writes;  // timbre-synth index, value, in the order sent
    };
    const Case cases[] = {
        {"filter EG peak", kFilterEgCurve, 1, 127, 40, {{55, 40}}},
        {"filter EG decay point", kFilterEgCurve, 2, 90, 30, {{56, 30}, {57, 90}}},
        {"amp EG sustain", kAmpEgCurve, 3, 70, 127, {{65, 70}}},
        {"assign EG release", kAssignEgCurve, 4, 0, 100, {{74, 100}}},
        {"the start point", kAmpEgCurve, 0, 50, 50, {}},
    };
    CTimbreEditWindow* w = Open(1);
    CTimbreEditLayer* page = w->GetPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEdit();
        CHfcCtrlEnvelopeCurve::tagEnvelopeValue v{c.point, c.level, c.time, 0};
        page->OnHfcCtrlPtrValueChanged(page->GetControl(c.curve), &v);
        // As many messages as parameters written: two for the decay point, one for the peak, none
        // for the start point.
        const tagEditResult r = EndEdit(c.writes.size());
        ASSERT_EQ(r.asReceived.size(), c.writes.size());
        for (size_t k = 0; k < c.writes.size(); ++k) {
            const tagVxCommonParamId id{kSynth, c.writes[k].first, 1};
            EXPECT_EQ(Get(id), c.writes[k].second);
            EXPECT_EQ(r.asReceived[k], ParameterChangeBytes(id, c.writes[k].second)) << k;
        }
        // One announcement covers the whole point, also when it wrote two parameters, so other
        // windows refresh once for a drag step.
        EXPECT_EQ(r.asMessages7.size(), c.writes.empty() ? 0u : 1u);
        EXPECT_EQ(r.aiChangedBytes.empty(), c.writes.empty());
        // The curve shows what was written; no pop-up for a curve.
        auto* curve = ControlAs<CCustomEnvelopeCurve>(w, c.curve);
        CHfcCtrlEnvelopeCurve::tagEnvelopeValue shown{};
        ASSERT_TRUE(curve->GetEnvelopeValue(&shown, c.point));
        if (!c.writes.empty()) {
            // The held sustain point, 3, stands at a fixed time, so its time can't be compared
            // with the one reported.
            if (c.point != 3) {
                EXPECT_EQ(shown.iTime, c.time);
            }
            // Only points 2 and 3 take their level from a parameter, Sustain; the levels of the
            // others are fixed.
            if (c.point == 2 || c.point == 3) {
                EXPECT_EQ(shown.iLevel, c.level);
            }
        }
        EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
    }
    EXPECT_TRUE(m_pLibrary->bModified);
}

// Makes the same edit with real mouse events. The release reports the point once more, and that
// report must carry the dragged values, not older ones read back from the record.
TEST_F(TimbreEditPageTest, AnEnvelopePointDraggedWithTheMouseKeepsItsValuesWhenLetGo)
{
    // Decay starts low and Sustain high, which leaves room for the drag to the right and down to
    // raise the one and lower the other.
    Set({kSynth, 56, 0}, 20);
    Set({kSynth, 57, 0}, 100);
    CTimbreEditWindow* w = Open(0);
    auto* curve = ControlAs<CCustomEnvelopeCurve>(w, kFilterEgCurve);
    ASSERT_NE(curve, nullptr);
    const tagHfcRect& rect = curve->GetRect();
    const tagHfcPoint p = curve->GetPoint(2);
    // GetPoint counts from the control's own corner, so the corner is added to get a position in
    // the page.
    const int x = rect.left + p.x;
    const int y = rect.top + p.y;
    StartEdit();
    MoveTo(w, x, y);
    Press(w, x, y);
    // Further right and lower, and let go before any message is delivered:
    // the press, the move and the let-go each report the point.
    MoveTo(w, x + 30, y + 20);
    Release(w, x + 30, y + 20);
    // Three reports of the decay point with two parameters each, Decay and Sustain, make six
    // messages.
    const tagEditResult r = EndEdit(6);
    const int decay = Get({kSynth, 56, 0});
    const int sustain = Get({kSynth, 57, 0});
    // Only the direction is checked. How many steps 30 or 20 pixels make depends on the size of
    // the curve.
    EXPECT_GT(decay, 20) << "the decay grew";
    EXPECT_LT(sustain, 100) << "the sustain fell";
    ASSERT_EQ(r.asReceived.size(), 6u);
    // The last report, at the let-go, repeats the dragged values.
    EXPECT_EQ(r.asReceived[4], ParameterChangeBytes({kSynth, 56, 0}, decay));
    // The messages come in pairs, Decay before Sustain, so places 4 and 5 are the third pair, the
    // one of the release.
    EXPECT_EQ(r.asReceived[5], ParameterChangeBytes({kSynth, 57, 0}, sustain));
    // Controls 33 and 34 show the filter envelope's Decay and Sustain; they must follow an edit
    // made on the curve.
    EXPECT_EQ(w->GetPage()->GetCustomControl(33)->GetValue(), decay);
    EXPECT_EQ(w->GetPage()->GetCustomControl(34)->GetValue(), sustain);
}

TEST_F(TimbreEditPageTest, TheEnvelopeCurvesFollowTheirParameters)
{
    struct Case {
        const char* name;
        int curve;
        // The four parameters stand side by side, so one index is enough: 55 gives Attack 55,
        // Decay 56, Sustain 57 and Release 58.
        uint32_t attack;  // Attack; Decay, Sustain and Release follow it
    };
    const Case cases[] = {
        {"filter EG", kFilterEgCurve, 55},
        {"amp EG", kAmpEgCurve, 63},
        {"assignable EG", kAssignEgCurve, 71},
    };
    CTimbreEditWindow* w = Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four different values, so that two parameters swapped in the curve can't go unnoticed.
        Set({kSynth, c.attack, 0}, 11);
        Set({kSynth, c.attack + 1, 0}, 22);
        Set({kSynth, c.attack + 2, 0}, 33);
        Set({kSynth, c.attack + 3, 0}, 44);
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        auto* curve = ControlAs<CCustomEnvelopeCurve>(w, c.curve);
        CHfcCtrlEnvelopeCurve::tagEnvelopeValue p[5] = {};
        ASSERT_TRUE(curve->GetEnvelopeAllValue(p));
        // {level, time}: start, peak after Attack, Sustain after Decay,
        // Sustain held, the end after Release.
        const int expected[5][2] = {{0, 0}, {127, 11}, {33, 22}, {33, 127}, {0, 44}};
        // Sustain 33 appears twice, as the level reached after Decay and as the level held. The
        // 127s, peak level and held time, are fixed and come from no parameter.
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(p[k].iLevel, expected[k][0]);
            EXPECT_EQ(p[k].iTime, expected[k][1]);
        }
        // Nothing changed, nothing to draw again.
        curve->SetDirty(false);
        // The refresh above has redrawn the curve, so the mark is cleared first. A second update
        // with the same values must leave it clear, which keeps idle updates from painting.
        w->GetPage()->UpdateEnvelopeGraph(c.curve, curve);
        EXPECT_FALSE(curve->IsDirty());
    }
}

// Checks what the page passes to each graph after a parameter change: the kind of wave, its shape
// and the frequency to draw.
TEST_F(TimbreEditPageTest, TheLfoGraphsFollowWaveSyncAndFrequency)
{
    struct Case {
        const char* name;
        int graph;
        uint32_t wave;  // the LFO's wave parameter; BPM Sync, Frequency and Sync Note by the table
        int waveValue, sync, frequency, note;
        // Random is drawn as sample and hold with shape 64, the others with shape 0. The frequency
        // is the parameter itself while sync is off; on the tempo it comes from the note, here
        // four times its number: note 8 gives 32 and the frequency of 20 is ignored.
        int graphWave, shape, graphFrequency;
    };
    // The same wave value can mean different waves in the two LFOs: 1 is square in LFO 1 but
    // square+ in LFO 2, and 2 is triangle in one and sine in the other.
    const Case cases[] = {
        {"LFO 1 saw", kLfo1Graph, 79, 0, 0, 100, 0, kLfoGraphSaw, 0, 100},
        {"LFO 1 square", kLfo1Graph, 79, 1, 0, 20, 0, kLfoGraphSquare, 0, 20},
        {"LFO 1 triangle", kLfo1Graph, 79, 2, 0, 20, 0, kLfoGraphTriangle, 0, 20},
        {"LFO 1 S&H", kLfo1Graph, 79, 3, 0, 20, 0, kLfoGraphSampleHold, 0, 20},
        {"LFO 1 random", kLfo1Graph, 79, 4, 0, 20, 0, kLfoGraphSampleHold, 64, 20},
        {"LFO 1 on the tempo", kLfo1Graph, 79, 2, 1, 20, 8, kLfoGraphTriangle, 0, 32},
        {"LFO 2 square+", kLfo2Graph, 86, 1, 0, 70, 0, kLfoGraphSquarePlus, 0, 70},
        {"LFO 2 sine", kLfo2Graph, 86, 2, 0, 70, 0, kLfoGraphSine, 0, 70},
        {"LFO 2 random on the tempo", kLfo2Graph, 86, 4, 1, 70, 16, kLfoGraphSampleHold, 64, 64},
    };
    CTimbreEditWindow* w = Open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = c.graph == kLfo1Graph ? 0 : 1;
        // Each row lists the LFO's parameter indexes in the order wave, sync, frequency, note,
        // which is the order the Set calls below rely on.
        const uint32_t* lfo = CTimbreEditLayer::sm_aiLfoTable[row];
        EXPECT_EQ(lfo[0], c.wave);
        Set({kSynth, lfo[0], 1}, c.waveValue);
        Set({kSynth, lfo[1], 1}, c.sync);
        Set({kSynth, lfo[2], 1}, c.frequency);
        Set({kSynth, lfo[3], 1}, c.note);
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        auto* graph = ControlAs<CCustomLfoGraph>(w, c.graph);
        EXPECT_EQ(graph->GetWave(), c.graphWave);
        EXPECT_EQ(graph->GetShapeValue(), c.shape);
        EXPECT_EQ(graph->GetFrequencyValue(), c.graphFrequency);
        // One point for each pixel column of the graph; an empty or short list would mean that the
        // wave was not worked out for the full width.
        EXPECT_EQ(static_cast<int>(graph->GetPoints().size()), graph->GetWidth()) << "the wave is drawn";
        graph->SetDirty(false);
        w->GetPage()->UpdateLfoGraph(c.graph, graph);
        EXPECT_FALSE(graph->IsDirty()) << "nothing changed, nothing to draw again";
    }
}

// Compares snapshots of both timbres from before and after a click on the randomise button, plain
// and with Shift, and checks how the result reaches the instrument.
TEST_F(TimbreEditPageTest, RandomiseChangesOnlyThePagesTimbreAndSendsTheWholeProgram)
{
    struct Case {
        const char* name;
        bool shift;
    };
    const Case cases[] = {{"full", false}, {"simple, with Shift", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shift) {
            // Replaces the desktop providers by a set in which only the key modifier read is
            // filled in, so the click below is taken as made with Shift.
            PlatDesktopProviders providers;
            providers.pfnKeyModifiers = ShiftHeld;
            PlatSetDesktopProviders(providers);
        }
        CTimbreEditWindow* w = Open(1);
        // The snapshots are taken after the window is open and before the click, so only the
        // randomiser can account for a difference.
        const std::vector<int> synth1 = Timbre(kSynth, 0);
        const std::vector<int> common1 = Timbre(1, 0);
        const std::vector<int> synth2 = Timbre(kSynth, 1);
        const std::vector<int> common2 = Timbre(1, 1);
        StartEdit();
        ClickControl(w, kRandomize);
        Deliver();
        const std::vector<std::vector<uint8_t>> sent = WaitForMarker();
        EXPECT_EQ(Timbre(kSynth, 0), synth1) << "timbre 1 is left alone";
        EXPECT_EQ(Timbre(1, 0), common1);
        // Compares the whole group, as a single parameter may well draw its old value again.
        EXPECT_NE(Timbre(kSynth, 1), synth2);
        if (c.shift) {
            // The simple randomiser draws only synthesis parameters of its list.
            EXPECT_EQ(Timbre(1, 1), common2);
            // Only the parameters outside the list can be judged one by one: they must stay. A
            // listed one may have changed or drawn the value it had.
            const std::vector<int> after = Timbre(kSynth, 1);
            for (size_t i = 0; i < after.size(); ++i) {
                const bool listed = std::find(std::begin(CProgramRandomizer::sm_aiShiftList),
                                              std::end(CProgramRandomizer::sm_aiShiftList),
                                              static_cast<uint32_t>(i)) != std::end(CProgramRandomizer::sm_aiShiftList);
                if (!listed) {
                    EXPECT_EQ(after[i], synth2[i]) << "index " << i;
                }
            }
        }
        // The whole program went to the instrument's edit buffer, no single
        // parameter change.
        EXPECT_EQ(m_mRig.emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer), Record());
        for (const std::vector<uint8_t>& m : sent)
            EXPECT_NE(m.size(), 14u) << "a parameter change";
        const std::vector<tagWindowMessage> changed = m_mLog.Of(kWmProgramParamChanged);
        // However many parameters were drawn, the change is announced once, for the whole program.
        ASSERT_EQ(changed.size(), 1u);
        EXPECT_TRUE(shelltest::SameMessage(changed[0], 7, kProgram, -1, Library(), -1));
        EXPECT_TRUE(m_pLibrary->bModified);
        // The page shows the new values.
        EXPECT_EQ(w->GetPage()->GetCustomControl(kCutoffKnob)->GetValue(), Get({kSynth, 36, 1}));
        w->CHfcWindow::Destroy();
        Deliver();
        // Brings the real modifier keys back before anything else is opened or clicked.
        PlatInstallWindowingDesktopProviders();
    }
}

// Moves the mouse over each control and looks at whether the message layer is held and which name
// it shows.
TEST_F(TimbreEditPageTest, ThePopupShowsTheParameterOfAControlExceptForCommandsAndCurves)
{
    struct Case {
        int control;
        const char* name;  // null: no pop-up
    };
    const Case cases[] = {
        {kCutoffKnob, "Filter 1 Cutoff"},
        {kRandomize, nullptr},
        // The wave graph and the picture strips take no moves of their
        // own; they show their parameter all the same.
        {kLfo1Graph, "LFO 1 Frequency"},
        {3, "OSC 1 Wave"},
        {0, "OSC 1 Wave"},
        {kPcmUp, nullptr},
        {kAmpEgCurve, nullptr},
        {kRingLed, "OSC 2 Mod"},
        {kPatch1Knob, "Patch 1 Intensity"},
        {kPcmDown, nullptr},
    };
    // With PCM chosen the arrows are enabled, so their missing pop-up comes from what they are and
    // not from being switched off.
    Set({kSynth, 19, 0}, 6);
    CTimbreEditWindow* w = Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Over the background first: the pop-up is let go.
        MoveTo(w, 790, 596);
        // Starting from a released pop-up makes the next check count for this control alone and
        // not for the one visited before it.
        ASSERT_FALSE(w->GetMessageLayer()->IsHeld());
        const tagHfcPoint p = Centre(w->GetPage()->GetControl(c.control));
        MoveTo(w, p.x, p.y);
        EXPECT_EQ(w->GetMessageLayer()->IsHeld(), c.name != nullptr);
        if (c.name != nullptr) {
            EXPECT_STREQ(w->GetPage()->GetMessageLine1(), c.name);
        }
    }
}

// Follows one open window on timbre 2 through changes from the instrument, a message about another
// program, a new name and a move to the next program.
TEST_F(TimbreEditPageTest, TheInstrumentAndOtherWindowsRefreshThePageAndItsTitle)
{
    Program()->SetProgramName("Bass");
    CTimbreEditWindow* w = Open(1);
    // The title is made of the library's name, the program's number with three digits and its
    // name, and the timbre counted from 1, so timbre index 1 reads "Timbre 2".
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Bass] Timbre 2 Synth"));
    ASSERT_TRUE(InstrumentChanges({kSynth, 36, 1}, 77));
    EXPECT_EQ(w->GetPage()->GetCustomControl(kCutoffKnob)->GetValue(), 77);
    // 63 is the amp envelope's Attack, which the curve shows as the time of its peak, point 1.
    ASSERT_TRUE(InstrumentChanges({kSynth, 63, 1}, 90));
    CHfcCtrlEnvelopeCurve::tagEnvelopeValue peak{};
    ASSERT_TRUE(ControlAs<CCustomEnvelopeCurve>(w, kAmpEgCurve)->GetEnvelopeValue(&peak, 1));
    EXPECT_EQ(peak.iTime, 90);
    // Timbre 1's change is not this page's.
    ASSERT_TRUE(InstrumentChanges({kSynth, 36, 0}, 5));
    EXPECT_EQ(w->GetPage()->GetCustomControl(kCutoffKnob)->GetValue(), 77);
    // A message 7 of another program leaves page and title alone; 4
    // retitles.
    Program()->SetProgramName("Other");
    // The record now says 4 while the page still shows 77. That difference is what reveals a
    // refresh that should not take place.
    Set({kSynth, 36, 1}, 4);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram + 1, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Bass] Timbre 2 Synth"));
    EXPECT_EQ(w->GetPage()->GetCustomControl(kCutoffKnob)->GetValue(), 77);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{4, 0, 0, 0, 0}, nullptr);
    Deliver();
    // The name was changed earlier without any effect on the title; it is read again only with
    // message 4.
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Other] Timbre 2 Synth"));
    // The next command moves the window to the next program.
    Set({kSynth, 36, 1}, 99, kProgram + 1);
    Program(kProgram + 1)->SetProgramName("Next");
    // The last two fields are the program left and the program moved to. The page must then read
    // the new program's record, cutoff 99, and the title its number and name.
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{19, Library(), 1, kProgram, kProgram + 1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetPage()->GetCustomControl(kCutoffKnob)->GetValue(), 99);
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [009:Next] Timbre 2 Synth"));
}

// Opens the window anew for four factory programs in three colour schemes and hands each of the
// twelve pictures to Render; only the background is checked by a test.
TEST_F(TimbreEditPageTest, TheWindowRendersFactoryProgramsInTheThreeColourSchemes)
{
    struct Case {
        int program;  // of the factory library
        int timbre;
    };
    const Case cases[] = {{0, 0}, {17, 0}, {60, 0}, {120, 1}};
    g_sGlobal.bShowValueLayer = true;
    for (const Case& c : cases) {
        LoadFactoryProgram(c.program);
        for (int scheme = 0; scheme < 3; ++scheme) {
            SCOPED_TRACE(std::to_string(c.program) + " scheme " + std::to_string(scheme));
            // Set before the window is opened, so that the page is built and drawn in this scheme
            // from the start.
            g_sGlobal.iBackgroundColourInUse = scheme;
            CTimbreEditWindow* w = Open(c.timbre);
            // The whole page is redrawn and the pending area flushed first, so the image is
            // complete when its pixel is read.
            w->GetPage()->RedrawPage(true);
            w->FlushUpdateRect();
            const CHfcBmp* image = w->GetImage();
            ASSERT_NE(image, nullptr);
            // The mask keeps the top byte of the pixel, its alpha; zero would mean that nothing
            // was painted there.
            EXPECT_NE(image->GetPixel(5, 300) & 0xFF000000u, 0u) << "the background is drawn";
            // The name carries program, timbre from 1 and scheme, so no two pictures share one:
            // the last program gives timbre-edit-120-2-0 for scheme 0.
            Render(w, "timbre-edit-" + std::to_string(c.program) + "-" + std::to_string(c.timbre + 1) + "-" +
                          std::to_string(scheme));
            w->CHfcWindow::Destroy();
            Deliver();
        }
    }
}

// Records the rectangles the window paints. Idle ticks must add none, and a parameter change only
// such as lie around the controls that show it.
TEST_F(TimbreEditPageTest, ATickDrawsNothingAndAChangeDrawsOnlyTheControlsItChanged)
{
    // Created by hand and not through Open, which makes a plain window that keeps no list of its
    // updates.
    auto* w = new shelltest::CPaintCounting<CTimbreEditWindow>;
    ASSERT_TRUE(w->Create("Timbre Edit", 30, 30, Param(), kProgram, 0));
    Front(w);
    // The first tick paints what opening the window left to draw; the list is emptied after it, so
    // only idle ticks are counted.
    Tick();
    w->asUpdates.clear();
    Tick();
    Tick();
    EXPECT_TRUE(w->asUpdates.empty()) << "a tick without a change";
    struct Case {
        const char* name;
        uint32_t index;
        int value;
        std::vector<int> controls;  // the controls that may be drawn
    };
    const Case cases[] = {
        {"cutoff", 36, 33, {kCutoffKnob}},
        {"amp EG attack", 63, 70, {37, kAmpEgCurve}},
        {"OSC 1 wave", 19, 2, {5, kOsc1WaveList}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set({kSynth, c.index, 0}, c.value);
        // Emptied just before the message, so the list holds only what this change causes.
        w->asUpdates.clear();
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        Tick();
        // Without this a page that painted nothing would pass, as the loop over the rectangles
        // below would have nothing to check.
        ASSERT_FALSE(w->asUpdates.empty());
        // The window joins what is drawn in one pass: the box around the
        // controls that changed.
        tagHfcRect box{10000, 10000, -1, -1};
        // The box starts inside out, so the first rectangle replaces all four of its sides; the
        // later ones only widen it.
        for (int index : c.controls) {
            // A copy, because a knob's rectangle is widened below and the control's own must stay
            // as it is.
            tagHfcRect r = w->GetPage()->GetControl(index)->GetRect();
            // With the value overlay's text at a knob's lower right.
            if (w->GetPage()->GetCustomControl(index)->GetControlType() == kCustomTypeKnob)
                r.right += 4 * CCustomControl::kValueTextAdvance;
            box = tagHfcRect{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                             std::max(box.bottom, r.bottom)};
        }
        // Each rectangle has to lie inside the joined box. For the amp Attack that box spans both
        // the knob and the curve, so the space between them may be painted too.
        for (const tagHfcRect& u : w->asUpdates) {
            const bool inside =
                u.left >= box.left && u.top >= box.top && u.right <= box.right && u.bottom <= box.bottom;
            EXPECT_TRUE(inside) << u.left << "," << u.top << " - " << u.right << "," << u.bottom;
        }
    }
}
