// The timbre EQ window and page: the four fields turned through the window
// for timbre 1 and 2 from the one table, a drag of the graph's points turned
// into the table frequency and the half-decibel gain, written and sent, the
// graph following the program with the dragged band selected, the pop-up
// only for the fields, and the title and window messages.
#include "pages/CTimbreEqEditLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "controls/CCustomEqGraph.h"
#include "pages/CTimbreEqEditWindow.h"
#include "pages/TimbreEqEditTable.h"
#include "shell/CMessageWindowLayer.h"
#include "tests/support/EditPageTestSupport.h"

using namespace edittest;

namespace {

// Index of the graph in the page's control table, after the four fields: field 0 to 3 edits
// parameter 48 to 51, in that order.
constexpr int kGraph = 4;

class TimbreEqEditPageTest : public EditPageTest {
protected:
    // The timbre counts from 0 here and from 1 in the title. EXPECT_TRUE is used because
    // ASSERT_TRUE needs a function returning void.
    CTimbreEqEditWindow* Open(int timbre, int program = kProgram)
    {
        auto* w = new CTimbreEqEditWindow;
        EXPECT_TRUE(w->Create("Timbre EQ Edit", 30, 30, Param(), program, timbre));
        Front(w);
        return w;
    }
    // The cast gives null if control 4 is not a graph, which the mouse test asserts on before it
    // reads the rectangle.
    CCustomEqGraph* Graph(CTimbreEqEditWindow* w)
    {
        return dynamic_cast<CCustomEqGraph*>(w->GetPage()->GetCustomControl(kGraph));
    }
    // Writes the record directly. Frequencies are indices into the band's table and gains are half
    // decibels, so a gain of 8 is 4 dB. An open page does not show the new values until a message
    // tells it to refresh.
    void SetEq(uint32_t timbre, int lowFreq, int lowGain, int highFreq, int highGain)
    {
        Set({4, 48, timbre}, lowFreq);
        Set({4, 49, timbre}, lowGain);
        Set({4, 50, timbre}, highFreq);
        Set({4, 51, timbre}, highGain);
    }
};

}  // namespace

TEST_F(TimbreEqEditPageTest, TheFieldsOfBothTimbresTurnThroughTheWindowFromOneTable)
{
    // Layer mode: timbre 2 is in use, so its EQ is enabled.
    Set({0, 35, 0}, 1);
    for (int timbre = 0; timbre < 2; ++timbre) {
        SCOPED_TRACE("timbre " + std::to_string(timbre + 1));
        // Starting at 10 and 0 leaves room for one step up, to the 11 and 1 checked at the end.
        SetEq(static_cast<uint32_t>(timbre), 10, 0, 10, 0);
        CTimbreEqEditWindow* w = Open(timbre);
        EXPECT_EQ(w->GetWindowId().kind, kWindowKindTimbreEq);
        EXPECT_EQ(w->GetWindowId().timbre, timbre);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const tagVxCommonParamId id = w->GetPage()->GetControlCommonId(w->GetPage()->GetCustomControl(i));
            EXPECT_EQ(id.index, 48u + static_cast<uint32_t>(i));
            EXPECT_EQ(id.sub, static_cast<uint32_t>(timbre));
            ExpectTurnEdits(w, w->GetPage(), i);
        }
        w->CHfcWindow::Destroy();
        Deliver();
    }
    // Each window wrote only its own timbre.
    for (uint32_t t = 0; t < 2; ++t) {
        // Read after both windows are done: had the second window written to timbre 1, this would
        // be 12 there and still 10 in timbre 2.
        EXPECT_EQ(Get({4, 48, t}), 11);
        EXPECT_EQ(Get({4, 49, t}), 1);
        EXPECT_EQ(Get({4, 50, t}), 11);
        EXPECT_EQ(Get({4, 51, t}), 1);
    }
}

TEST_F(TimbreEqEditPageTest, ADraggedPointBecomesTheTableFrequencyAndTheHalfDecibelGain)
{
    // Frequency and gain are what the graph reports, in Hz and dB; the two integers are what the
    // record must hold afterwards.
    struct Case {
        const char* name;
        int band;
        float frequency, gain;
        int freqIndex, gainValue;
    };
    // The gain is doubled and cut toward zero: 1.2 dB gives 2.4 and so 2, -7.9 dB gives -15.8 and
    // so -15, -0.4 dB gives 0. The rows depend on their order, as the last one repeats the index
    // 10 and gain 0 left by the row before it.
    const Case cases[] = {
        {"300 Hz is 280 Hz", 0, 300.0f, 3.0f, 23, 6},
        {"350 Hz is 315 Hz", 0, 350.0f, 0.0f, 24, 0},
        {"below the table", 0, 10.0f, 1.2f, 0, 2},
        {"-7.9 dB toward zero", 0, 1000.0f, -7.9f, 33, -15},
        {"15 dB", 1, 20000.0f, 15.0f, 25, 30},
        {"3500 Hz is 3150 Hz", 1, 3500.0f, -0.4f, 10, 0},
        {"the values it has already", 1, 3150.0f, -0.4f, 10, 0},
    };
    SetEq(1, 10, 0, 10, 0);
    CTimbreEqEditWindow* w = Open(1);
    CTimbreEqEditLayer* page = w->GetPage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEdit();
        // For this kind of message the first slot is the frequency and the second the gain.
        // Calling the handler directly passes exact numbers, which a mouse drag in whole pixels
        // could not.
        tagEqGraphMessage m{kEqGraphFrequency, c.band, {c.frequency, c.gain, 0.0f, 0.0f, 0.0f}};
        page->OnHfcCtrlPtrValueChanged(page->GetControl(kGraph), &m);
        const tagEditResult r = EndEdit(2);
        const uint32_t gainIndex = c.band == 0 ? 49 : 51;
        const uint32_t freqIndex = c.band == 0 ? 48 : 50;
        EXPECT_EQ(Get({4, gainIndex, 1}), c.gainValue);
        EXPECT_EQ(Get({4, freqIndex, 1}), c.freqIndex);
        // Gain first, then frequency, each of timbre 2; even unchanged.
        ASSERT_EQ(r.asReceived.size(), 2u);
        EXPECT_EQ(r.asReceived[0], ParameterChangeBytes({4, gainIndex, 1}, c.gainValue));
        EXPECT_EQ(r.asReceived[1], ParameterChangeBytes({4, freqIndex, 1}, c.freqIndex));
        // Two parameters are written, but the other windows are told once.
        ASSERT_EQ(r.asMessages7.size(), 1u);
        EXPECT_TRUE(shelltest::SameMessage(r.asMessages7[0], 7, kProgram, -1, Library(), -1));
        // The graph followed the program, the dragged band selected.
        const tagEqGraphBand* band = Graph(w)->GetBand(c.band);
        ASSERT_NE(band, nullptr);
        // The point snaps to what the record can hold: dragged to 300 Hz it stands at 280 Hz, and
        // a gain of 1.2 dB becomes 1.0 dB.
        EXPECT_FLOAT_EQ(band->fFrequency, c.band == 0 ? CEditLayerBase::sm_afEqLowFreq[c.freqIndex]
                                                      : CEditLayerBase::sm_afEqHighFreq[c.freqIndex]);
        EXPECT_FLOAT_EQ(band->fGain, c.gainValue * 0.5f);
        EXPECT_EQ(page->GetDraggedBand(), c.band);
        EXPECT_EQ(Graph(w)->GetSelectedBand(), c.band);
        // And the fields show the values.
        EXPECT_EQ(page->GetCustomControl(c.band == 0 ? 0 : 2)->GetValue(), c.freqIndex);
    }
    // A Q (an Option drag) has no parameter: nothing happens.
    StartEdit();
    // The cases above leave the low band at index 33 and gain -15, so taking these slots for a
    // frequency of 2 Hz and a gain of 0 dB would change the record and be noticed.
    tagEqGraphMessage q{kEqGraphQ, 0, {2.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    page->OnHfcCtrlPtrValueChanged(page->GetControl(kGraph), &q);
    const tagEditResult r = EndEdit(0);
    EXPECT_TRUE(r.aiChangedBytes.empty());
    EXPECT_TRUE(r.asMessages7.empty());
}

TEST_F(TimbreEqEditPageTest, ThePointIsDraggedWithTheMouse)
{
    SetEq(0, 20, 0, 10, 0);
    CTimbreEqEditWindow* w = Open(0);
    CCustomEqGraph* graph = Graph(w);
    ASSERT_NE(graph, nullptr);
    const tagHfcRect& r = graph->GetRect();
    // The low band's point: 200 Hz at 0 dB.
    const int x = r.left + static_cast<int>(std::lround(graph->GetX(200.0f)));
    // GetX and GetY count from the graph's own corner, so its left and top are added to get the
    // position for the mouse.
    const int y = r.top + static_cast<int>(std::lround(graph->GetY(0.0f)));
    StartEdit();
    MoveTo(w, x, y);
    Press(w, x, y);
    // Up is negative y, so this goes right and up. The checks ask for the direction alone, as the
    // exact values depend on the graph's scale.
    MoveTo(w, x + 20, y - 15);
    Release(w, x + 20, y - 15);
    Deliver();
    EXPECT_GT(Get({4, 48, 0}), 20) << "the frequency went up";
    EXPECT_GT(Get({4, 49, 0}), 0) << "the gain went up";
    EXPECT_EQ(w->GetPage()->GetDraggedBand(), 0);
    EXPECT_TRUE(m_pLibrary->bModified);
}

TEST_F(TimbreEqEditPageTest, OnlyTheFieldsShowThePopup)
{
    CTimbreEqEditWindow* w = Open(0);
    ASSERT_NE(w->GetMessageLayer(), nullptr);
    // The graph comes first, while no field has been passed over that could have brought up the
    // pop-up.
    const tagHfcPoint graph = Centre(w->GetPage()->GetControl(kGraph));
    MoveTo(w, graph.x, graph.y);
    EXPECT_FALSE(w->GetMessageLayer()->IsHeld());
    const tagHfcPoint field = Centre(w->GetPage()->GetControl(1));
    MoveTo(w, field.x, field.y);
    EXPECT_TRUE(w->GetMessageLayer()->IsHeld());
    EXPECT_STREQ(w->GetPage()->GetMessageLine1(), "Low Gain");
}

TEST_F(TimbreEqEditPageTest, TheInstrumentAndOtherWindowsRefreshThePageAndItsTitle)
{
    // The name is set before the window opens, since the title is made from it; 008 is the program
    // index counted from one.
    Program()->SetProgramName("Bass");
    SetEq(0, 10, 0, 10, 0);
    CTimbreEqEditWindow* w = Open(0);
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Bass] Timbre 1 EQ"));
    // -12 half decibels are -6 dB in the graph, while the field keeps the raw -12.
    ASSERT_TRUE(InstrumentChanges({4, 51, 0}, -12));
    EXPECT_FLOAT_EQ(Graph(w)->GetBand(1)->fGain, -6.0f);
    EXPECT_EQ(w->GetPage()->GetCustomControl(3)->GetValue(), -12);
    // A message 7 of another program leaves page and title alone.
    Program()->SetProgramName("Other");
    // Name and gain now differ from what is shown, so a wrong refresh would turn the title to
    // "Other" and the field to 4.
    Set({4, 51, 0}, 4);
    m_pRegistry->SendMessageToAllWindow(tagWindowMessage{7, kProgram + 1, -1, Library(), -1}, nullptr);
    Deliver();
    EXPECT_EQ(w->GetTitleUnicode(), juce::String("Untitled [008:Bass] Timbre 1 EQ"));
    EXPECT_EQ(w->GetPage()->GetCustomControl(3)->GetValue(), -12);
}

TEST_F(TimbreEqEditPageTest, TheFrequencyIndexIsTheTableEntryAtOrBelow)
{
    struct Case {
        float f;
        int low, high;
    };
    // A frequency equal to an entry gets that entry: 399 Hz is still 24 and 400 Hz is 25. Outside
    // a table the index stops at its ends, 0 and 33 for low, 0 and 25 for high.
    const Case cases[] = {{0.0f, 0, 0},       {19.9f, 0, 0},     {20.0f, 0, 0},     {399.0f, 24, 0},
                          {400.0f, 25, 0},    {1000.0f, 33, 0},  {5000.0f, 33, 13}, {3999.0f, 33, 10},
                          {20000.0f, 33, 25}, {30000.0f, 33, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(CTimbreEqEditLayer::GetEqLowFreqIndex(c.f), c.low);
        EXPECT_EQ(CTimbreEqEditLayer::GetEqHighFreqIndex(c.f), c.high);
    }
}

TEST_F(TimbreEqEditPageTest, TheWindowRendersInTheThreeColourSchemes)
{
    // Gains of 4 dB and -5 dB put one point above the zero line and one below it.
    SetEq(0, 20, 8, 14, -10);
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        // Set before the window is opened, so that each window is built and drawn in its own
        // scheme.
        g_sGlobal.iBackgroundColourInUse = scheme;
        CTimbreEqEditWindow* w = Open(0);
        w->GetPage()->RedrawPage(true);
        w->FlushUpdateRect();
        Render(w, "timbre-eq-edit-" + std::to_string(scheme));
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

TEST_F(TimbreEqEditPageTest, TheFieldsNameTheFrequenciesTheGraphDraws)
{
    struct Case {
        const char* name;
        uint32_t index;
        const float* table;
        int count;
    };
    const Case cases[] = {
        {"low", 48, CEditLayerBase::sm_afEqLowFreq, CEditLayerBase::kEqLowFreqCount},
        {"high", 50, CEditLayerBase::sm_afEqHighFreq, CEditLayerBase::kEqHighFreqCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The highest value must be the last table index, or the loop below would compare texts
        // and entries that do not pair up.
        ASSERT_EQ(Accessor()->GetParameterMax(Program(), {4, c.index, 0}), c.count - 1);
        for (int i = 0; i < c.count; ++i) {
            char text[256] = {};
            Accessor()->GetParameterValueString(Program(), {4, c.index, 0}, i, text, sizeof(text));
            SCOPED_TRACE(text);
            // atof stops at the unit, so a text like "3.15kHz" reads as 3.15 and is scaled to
            // 3150.
            const double hz = std::atof(text) * (std::strstr(text, "kHz") != nullptr ? 1000.0 : 1.0);
            // Half a percent allows for rounding in the text, about 16 Hz at 3150 Hz, yet is far
            // less than the step between neighbours such as 280 and 315 Hz.
            EXPECT_NEAR(hz, c.table[i], c.table[i] * 0.005);
        }
    }
}
