// The vocoder window and page: the table's 67 controls, every bound control
// turned through the window, the radio LEDs and the HPF gate pressed again,
// the read-only hold bars without the pop-up, the refresh from the
// instrument and other windows, the title and renders of factory programs.
#include "pages/CVocoderEditLayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "controls/CCustomValueBar.h"
#include "framework/hfc/CHfcFile.h"
#include "pages/CVocoderEditWindow.h"
#include "pages/VocoderEditTable.h"
#include "platform/core/PlatFile.h"
#include "shell/CMessageWindowLayer.h"
#include "tests/support/EditPageTestSupport.h"

using namespace edittest;

namespace {

enum : int {
    kAudioInText = 0,
    kHpfGateSwitch = 2,
    kEfSensKnob = 8,
    kBand1PanKnob = 14,
    kBand1Slider = 30,
    kFormantLed = 46,  // 46 to 50: +2, +1, 0, -1, -2
    kHoldBar = 51,     // 51 to 66: band 1 to 16
    kControlCount = 67,
};

constexpr uint32_t kVocoder = 5;
// E.F.Sens at this value holds the band levels: the hold bars are in use.
constexpr int kEfSensHold = 127;

class VocoderEditPageTest : public EditPageTest {
protected:
    CVocoderEditWindow* Open(int program = kProgram)
    {
        auto* w = new CVocoderEditWindow;
        EXPECT_TRUE(w->Create("Vocoder Edit", 30, 30, Param(), program));
        Front(w);
        return w;
    }
    void ClickControl(CVocoderEditWindow* w, int index)
    {
        const tagHfcPoint p = Centre(w->GetPage()->GetControl(index));
        Click(w, p.x, p.y);
    }
    void LoadFactoryProgram(int pick)
    {
        CBankList presets;
        CHfcFile file;
        const std::string path =
            PlatJoinPath(PlatJoinPath(PlatGetResourceFolder(), "PRESET"), "Preset_01.tolvane2_all");
        ASSERT_TRUE(file.Open(path.c_str(), CHfcFile::kModeRead));
        ASSERT_TRUE(presets.LoadFromFile(&file));
        file.Close();
        CProgram* from = presets.GetProgramList()->GetProgram(pick);
        std::memcpy(Program()->GetDataPtr(), from->GetDataPtr(), CProgram::kRecordSize);
        Program()->SetProgramName(from->GetProgramName());
    }
};

}  // namespace

TEST_F(VocoderEditPageTest, ThePageIsBuiltFromItsTable)
{
    CVocoderEditWindow* w = Open();
    CVocoderEditLayer* page = w->GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCustomControlCount(), kControlCount);
    EXPECT_EQ(page->GetWidth(), 690);
    EXPECT_EQ(page->GetHeight(), 408);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindVocoder);
    EXPECT_EQ(w->GetWindowId().timbre, -1);
    EXPECT_EQ(w->GetWindowId().program, kProgram);
    EXPECT_EQ(w->GetEditType(), 2);
    EXPECT_EQ(w->GetWindowX5520Mode(), 1);
    EXPECT_TRUE(w->IsOpen());
    ASSERT_NE(w->GetValueLayer(1), nullptr);
    EXPECT_NE(w->GetMessageLayer(), nullptr);
    int knobs = 0;
    int sliders = 0;
    for (size_t i = 0; i < std::size(kVocoderEditControls); ++i) {
        SCOPED_TRACE(i);
        const tagEditControlRow& row = kVocoderEditControls[i];
        CHfcControl* widget = page->GetControl(static_cast<int>(i));
        CCustomControl* c = page->GetCustomControl(static_cast<int>(i));
        EXPECT_EQ(widget->GetRect().left, row.iX);
        EXPECT_EQ(widget->GetRect().top, row.iY);
        EXPECT_EQ(widget->GetData(), row.iEditKind);
        const tagCustomControlInfo info = c->GetControlInfo();
        EXPECT_EQ(info.id.group, kVocoder);
        EXPECT_EQ(info.id.sub, 0u);
        // The overlay prints the knobs at their lower right (the pan knobs
        // centred below, and so the levels of the narrow carrier and output
        // sections: Direct, Timbre 1 and 2, Vocoder) and the sliders below
        // their left edge; nothing else.
        if (c->GetControlType() == kCustomTypeKnob) {
            ++knobs;
            EXPECT_NE(info.valueDisplay, 0);
            const bool level = info.id.index >= 10 && info.id.index <= 13;
            EXPECT_EQ(info.displayPosition, i >= kBand1PanKnob ? 5 : level ? 4 : 2);
        } else if (c->GetControlType() == kCustomTypeSlider) {
            ++sliders;
            EXPECT_NE(info.valueDisplay, 0);
            EXPECT_EQ(info.displayPosition, 6);
        } else {
            EXPECT_EQ(info.valueDisplay, 0);
        }
        EXPECT_EQ(c->IsControlReadOnly(), c->GetControlType() == kCustomTypeValueBar);
        EXPECT_EQ(kVocoderEditPanelMarks[i].iX, row.iX);
        EXPECT_EQ(kVocoderEditPanelMarks[i].iY, row.iY);
    }
    EXPECT_EQ(knobs, 27);
    EXPECT_EQ(sliders, 16);
    // The LEDs stand for +2 at the top down to -2.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(kVocoderEditControls[kFormantLed + k].iArg, 2 - k);
}

TEST_F(VocoderEditPageTest, EveryBoundControlTurnedThroughTheWindowIsWrittenAnnouncedAndSent)
{
    // Formant Shift 0: the LEDs from the top each stand for another value
    // than the one before them.
    Set({kVocoder, 14, 0}, 0);
    CVocoderEditWindow* w = Open();
    for (int i = 0; i < kHoldBar; ++i) {
        SCOPED_TRACE(std::string("control ") + std::to_string(i) + " " +
                     Accessor()->GetParameterName(Program(),
                                                  w->GetPage()->GetControlCommonId(w->GetPage()->GetCustomControl(i))));
        ExpectTurnEdits(w, w->GetPage(), i);
    }
    // The last LED pressed is the one lit.
    EXPECT_EQ(Get({kVocoder, 14, 0}), -2);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(w->GetPage()->GetCustomControl(kFormantLed + k)->GetValue(), k == 4 ? 1 : 0) << k;
}

TEST_F(VocoderEditPageTest, AKnobOrSliderDraggedWithTheMouseSendsEveryValueItPassesAndShowsIt)
{
    struct Case {
        const char* name;
        int control;
        int start;
        int dy;  // pixels, down positive
        bool rises;
    };
    const Case cases[] = {
        {"band 1 level down", kBand1Slider, 100, 30, false},
        {"band 1 level up", kBand1Slider, 20, -30, true},
        {"band 1 pan up", kBand1PanKnob, 64, -40, true},
        {"band 1 pan down", kBand1PanKnob, 64, 40, false},
    };
    // Knobs follow the mouse up and down, as the setting may choose.
    const int knobMode = CHfcControl::sm_iGlobalKnobMode;
    CHfcControl::sm_iGlobalKnobMode = 2;
    CVocoderEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditLayerBase* page = w->GetPage();
        const tagVxCommonParamId id = page->GetControlCommonId(page->GetCustomControl(c.control));
        Set(id, c.start);
        m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
        Deliver();
        StartEdit();
        const tagHfcPoint p = Centre(page->GetControl(c.control));
        MoveTo(w, p.x, p.y);
        Press(w, p.x, p.y);
        // A slider's thumb jumps to a press on its track: the drag starts
        // from there.
        const int pressed = Get(id);
        for (int step = 1; step <= 5; ++step)
            MoveTo(w, p.x, p.y + c.dy * step / 5);
        // While the mouse is held the pop-up names the parameter.
        EXPECT_TRUE(w->GetMessageLayer()->IsHeld());
        EXPECT_STREQ(page->GetMessageLine1(), Accessor()->GetParameterName(Program(), id));
        Release(w, p.x, p.y + c.dy);
        Deliver();
        const int now = Get(id);
        EXPECT_EQ(now > pressed, c.rises);
        EXPECT_NE(now, pressed) << "let go, the control keeps what it was dragged to";
        // Every value the control passed went out, in order, the last being
        // the one the record holds; each with its message 7.
        const std::vector<std::vector<uint8_t>> sent = WaitForMarker();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), ParameterChangeBytes(id, now));
        EXPECT_EQ(m_mLog.Of(kWmProgramParamChanged).size(), sent.size());
        EXPECT_EQ(Record(), ExpectedRecord(id, now));
        char text[256] = {};
        Accessor()->GetParameterValueString(Program(), id, text, sizeof(text));
        EXPECT_STREQ(page->GetMessageLine2(), text);
        EXPECT_EQ(page->GetCustomControl(c.control)->GetValue(), now);
    }
    CHfcControl::sm_iGlobalKnobMode = knobMode;
}

TEST_F(VocoderEditPageTest, ARadioLedWritesItsValueOnEveryPressAndTheGateSwitchTurnsBack)
{
    struct Case {
        const char* name;
        int control;
        tagVxCommonParamId id;
        int expected;
    };
    Set({kVocoder, 14, 0}, 2);
    Set({kVocoder, 2, 0}, 0);
    const Case cases[] = {
        {"the third LED", kFormantLed + 2, {kVocoder, 14, 0}, 0},
        {"the third LED again", kFormantLed + 2, {kVocoder, 14, 0}, 0},
        {"HPF gate on", kHpfGateSwitch, {kVocoder, 2, 0}, 1},
        {"HPF gate off again", kHpfGateSwitch, {kVocoder, 2, 0}, 0},
    };
    CVocoderEditWindow* w = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEdit();
        ClickControl(w, c.control);
        const tagEditResult r = EndEdit(1);
        EXPECT_EQ(Get(c.id), c.expected);
        ASSERT_EQ(r.asReceived.size(), 1u);
        EXPECT_EQ(r.asReceived[0], ParameterChangeBytes(c.id, c.expected));
        ASSERT_EQ(r.asMessages7.size(), 1u);
        EXPECT_TRUE(shelltest::SameMessage(r.asMessages7[0], 7, kProgram, -1, Library(), -1));
    }
    EXPECT_EQ(w->GetPage()->GetCustomControl(kFormantLed + 2)->GetValue(), 1);
    EXPECT_EQ(w->GetPage()->GetCustomControl(kFormantLed)->GetValue(), 0);
}

TEST_F(VocoderEditPageTest, TheHoldBarsFollowTheProgramTakeNoPressAndShowNoPopup)
{
    Set({kVocoder, 19, 0}, kEfSensHold);
    for (uint32_t n = 1; n <= 16; ++n)
        Set({kVocoder, 52 + n, 0}, static_cast<int>(n) * 2000);
    CVocoderEditWindow* w = Open();
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        CCustomControl* bar = w->GetPage()->GetCustomControl(kHoldBar + n - 1);
        EXPECT_TRUE(bar->GetEnabled());
        EXPECT_EQ(bar->GetValue(), n * 2000);
        EXPECT_EQ(bar->GetMaxValue(), 32767);
    }
    // A press and a drag on a bar: nothing written, nothing sent, no pop-up.
    const tagHfcPoint p = Centre(w->GetPage()->GetControl(kHoldBar + 3));
    MoveTo(w, 680, 400);
    StartEdit();
    MoveTo(w, p.x, p.y);
    EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
    Press(w, p.x, p.y);
    MoveTo(w, p.x, p.y - 30);
    Release(w, p.x, p.y - 30);
    const tagEditResult r = EndEdit(0);
    EXPECT_TRUE(r.aiChangedBytes.empty());
    EXPECT_TRUE(r.asMessages7.empty());
    EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
    // A pop-up shown over a band control stays as it is over a bar.
    struct Case {
        int control;
        const char* name;
        const char* text;
    };
    Set({kVocoder, 21, 0}, 64);
    Set({kVocoder, 37, 0}, 100);
    w->GetPage()->UpdateAllParameters();
    const Case cases[] = {{kBand1PanKnob, "Band 1 Pan", "CNT"}, {kBand1Slider, "Band 1 Level", "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tagHfcPoint q = Centre(w->GetPage()->GetControl(c.control));
        MoveTo(w, q.x, q.y);
        EXPECT_TRUE(w->GetMessageLayer()->IsHeld());
        EXPECT_STREQ(w->GetPage()->GetMessageLine1(), c.name);
        EXPECT_STREQ(w->GetPage()->GetMessageLine2(), c.text);
        MoveTo(w, p.x, p.y);
        EXPECT_STREQ(w->GetPage()->GetMessageLine1(), c.name);
    }
    // Without the hold the bars are off.
    Set({kVocoder, 19, 0}, 20);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_FALSE(w->GetPage()->GetCustomControl(kHoldBar)->GetEnabled());
}

TEST_F(VocoderEditPageTest, TheInstrumentAndOtherWindowsRefreshThePageAndItsTitle)
{
    Program(0)->SetProgramName("Robovox");
    Program(1)->SetProgramName("Other");
    CVocoderEditWindow* w = Open(0);
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [001:Robovox] Vocoder"));
    // A message 4, or a 7 of another program, leaves the title as it is.
    Program(0)->SetProgramName("Renamed");
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{4, 0, 0, 0, 0}, nullptr);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, 1, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [001:Robovox] Vocoder"));
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, 0, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [001:Renamed] Vocoder"));
    w->CHfcWindow::Destroy();
    Deliver();

    w = Open();
    ASSERT_TRUE(InstrumentChanges({kVocoder, 19, 0}, 90));
    EXPECT_EQ(w->GetPage()->GetCustomControl(kEfSensKnob)->GetValue(), 90);
    ASSERT_TRUE(InstrumentChanges({kVocoder, 6, 0}, 1));
    EXPECT_EQ(w->GetPage()->GetCustomControl(kAudioInText)->GetValue(), 1);
    char text[64] = {};
    w->GetPage()->GetCustomControl(kAudioInText)->GetText(text, sizeof(text));
    EXPECT_STREQ(text, "Audio In 2");
}

TEST_F(VocoderEditPageTest, TheWindowRendersFactoryProgramsInTheThreeColourSchemes)
{
    g_sGlobal.bShowValueLayer = true;
    const int programs[] = {188, 194};
    for (int program : programs) {
        LoadFactoryProgram(program);
        for (int scheme = 0; scheme < 3; ++scheme) {
            SCOPED_TRACE(std::to_string(program) + " scheme " + std::to_string(scheme));
            g_sGlobal.iBackgroundColourInUse = scheme;
            CVocoderEditWindow* w = Open();
            w->GetPage()->RedrawPage(true);
            w->FlushUpdateRect();
            const CHfcBmp* image = w->GetImage();
            ASSERT_NE(image, nullptr);
            EXPECT_NE(image->GetPixel(5, 300) & 0xFF000000u, 0u) << "the background is drawn";
            Render(w, "vocoder-edit-" + std::to_string(program) + "-" + std::to_string(scheme));
            w->CHfcWindow::Destroy();
            Deliver();
        }
    }
}
