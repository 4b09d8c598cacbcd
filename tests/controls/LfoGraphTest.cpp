// The LFO wave graph: the wave formulas and the sample-and-hold levels
// against known values, the rate (fixed when synced, else across the rate
// range), the points (one per column, the triangle a quarter cycle on, a
// start phase of a whole cycle drawing as none), the redraw only after Calc,
// and the drawn line in the window; it takes no mouse input.
#include "tests/support/ControlTestSupport.h"
#include "tests/support/GraphTestSupport.h"

#include "controls/CCustomLfoGraph.h"

using namespace ctltest;

namespace {
// The synth page's graph: 137 x 63 at (40, 50).
constexpr int kLeft = 40, kTop = 50, kW = 137, kH = 63, kMid = 31;
// The page colour fills the backdrop bitmap and the line colour is the one the wave is drawn in,
// so a window test can tell from one pixel whether the line passes there.
constexpr uint32_t kPage = 0xFF15191Cu, kLine = kSynthGraphColour;

// The maths tests pass a null bitmap, since they read the points and never draw; the window
// fixture passes a real one.
tagHfcCtrlLfoGraphParam PageParam(CHfcBmp* back, bool sync)
{
    return LfoPageParam(back, kLeft, kTop, sync);
}

// A created graph of the page's size with a wave set and calculated.
void MakeWave(CHfcCtrlLfoGraph& g, bool sync, int wave, int shape, int phase, int frequency)
{
    // A failed Create ends only this helper, not the test that called it. The setters need a
    // created graph, and Calc comes last because the points are built from the values stored
    // before it.
    const tagHfcCtrlLfoGraphParam p = PageParam(nullptr, sync);
    ASSERT_TRUE(g.Create(&p, 94, 5));
    g.SetWave(wave);
    g.SetShape(shape);
    g.SetInitPhase(phase);
    g.SetFrequency(frequency);
    g.Calc(false);
}

// Point i's height above the middle, in pixels (positive up).
int Lift(const CHfcCtrlLfoGraph& g, int i)
{
    // With the middle at row 31 of 63, the top row gives 31 and the bottom row gives -31. Rows
    // grow downwards, hence the subtraction from the middle.
    return kTop + kMid - g.GetPoints()[static_cast<size_t>(i)].y;
}
}  // namespace

TEST(LfoGraphMaths, TheWavesFollowTheirFormulas)
{
    struct Case {
        const char* name;
        int wave;
        float p, s, v;
    };
    // Each shape case differs from its shape 0 neighbour. The plain saw is 1 - 2p, so p = 0.75
    // gives -0.5; at shape 0.5 it falls through the first half and rises through the second,
    // crossing 0 at 0.25 and at 0.75. The sine is no true sine: an eighth of a cycle gives 0.75,
    // where sin(45 degrees) would give about 0.707, well outside the tolerance.
    const Case cases[] = {
        {"saw falls: start", kLfoGraphSaw, 0.0f, 0.0f, 1.0f},
        {"saw falls: a quarter", kLfoGraphSaw, 0.25f, 0.0f, 0.5f},
        {"saw falls: half", kLfoGraphSaw, 0.5f, 0.0f, 0.0f},
        {"saw falls: three quarters", kLfoGraphSaw, 0.75f, 0.0f, -0.5f},
        {"saw rises with shape -1", kLfoGraphSaw, 0.0f, -1.0f, -1.0f},
        {"saw rises: three quarters", kLfoGraphSaw, 0.75f, -1.0f, 0.5f},
        {"saw shape 0.5 falls then rises", kLfoGraphSaw, 0.25f, 0.5f, 0.0f},
        {"saw shape 0.5, second half", kLfoGraphSaw, 0.75f, 0.5f, 0.0f},
        {"saw shape 1 rises all cycle", kLfoGraphSaw, 0.3f, 1.0f, -0.4f},
        {"saw shape -0.5 rises then falls", kLfoGraphSaw, 0.75f, -0.5f, 0.0f},
        {"square high", kLfoGraphSquare, 0.25f, 0.0f, 1.0f},
        {"square at half is still high", kLfoGraphSquare, 0.5f, 0.0f, 1.0f},
        {"square low", kLfoGraphSquare, 0.75f, 0.0f, -1.0f},
        {"square wider with shape", kLfoGraphSquare, 0.7f, 0.5f, 1.0f},
        {"square plus high", kLfoGraphSquarePlus, 0.25f, 0.0f, 1.0f},
        {"square plus low is 0", kLfoGraphSquarePlus, 0.75f, 0.0f, 0.0f},
        {"triangle bottom", kLfoGraphTriangle, 0.0f, 0.0f, -1.0f},
        {"triangle middle", kLfoGraphTriangle, 0.25f, 0.0f, 0.0f},
        {"triangle top", kLfoGraphTriangle, 0.5f, 0.0f, 1.0f},
        {"triangle rounded by shape", kLfoGraphTriangle, 0.375f, 1.0f, 0.875f},
        {"sine top", kLfoGraphSine, 0.25f, 0.0f, 1.0f},
        {"sine bottom", kLfoGraphSine, 0.75f, 0.0f, -1.0f},
        {"sine zero", kLfoGraphSine, 0.5f, 0.0f, 0.0f},
        {"sine an eighth", kLfoGraphSine, 0.125f, 0.0f, 0.75f},
        {"sine squarer with shape", kLfoGraphSine, 0.125f, 1.0f, 0.99609375f},
        {"no wave", kLfoGraphNone, 0.3f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LfoGraphWaveValue(c.wave, c.p, c.s), c.v, 1e-6);
    }
}

TEST(LfoGraphMaths, SampleAndHoldStepsThroughItsLevels)
{
    // The order matters as much as the values, because a glide runs from one entry to the next and
    // from the ninth back to the first.
    const float levels[9] = {-1.0f, 1.0f, -0.2f, 0.1f, 0.5f, -0.8f, 0.0f, -0.3f, 0.6f};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(CHfcCtrlLfoGraph::sm_afHoldValueTable[i], levels[i]);
    struct Case {
        const char* name;
        int k;
        float p, s, v;
    };
    // A positive shape glides all through the period and covers that share of the step: from -1 to
    // 1 with p = 0.5 and s = 0.5 it has moved 0.25 x 2, giving -0.5. A negative shape holds first:
    // with s = -0.5 the glide starts at p = 0.5, so p = 0.75 is halfway, at 0. From the last
    // level, 0.6, halfway to -1 is -0.2.
    const Case cases[] = {
        {"a level per period", 1, 0.9f, 0.0f, 1.0f},
        {"the ninth period starts again", 9, 0.5f, 0.0f, -1.0f},
        {"the last level", 8, 0.5f, 0.0f, 0.6f},
        {"a glide reaching half the step", 0, 0.5f, 0.5f, -0.5f},
        {"a full glide", 0, 1.0f, 1.0f, 1.0f},
        {"holding before the glide", 0, 0.25f, -0.5f, -1.0f},
        {"then gliding to the next level", 0, 0.75f, -0.5f, 0.0f},
        {"the glide from the last level to the first", 8, 0.5f, 1.0f, -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LfoGraphHoldValue(c.k, c.p, c.s), c.v, 1e-6);
    }
}

TEST(LfoGraphMaths, ANewGraphDrawsNothingUntilAWaveIsSetAndCalculated)
{
    CCustomLfoGraph g;
    EXPECT_FALSE(g.Create(nullptr, 0, 0));
    tagHfcCtrlLfoGraphParam p = PageParam(nullptr, true);
    // A refused Create leaves the object usable: the same graph is created successfully below once
    // the width is restored.
    p.iWidth = 0;
    EXPECT_FALSE(g.Create(&p, 0, 0));
    p = PageParam(nullptr, true);
    ASSERT_TRUE(g.Create(&p, 94, 5));
    EXPECT_EQ(g.GetControlType(), kCustomTypeLfoGraph);
    EXPECT_EQ(g.GetWave(), kLfoGraphNone);
    // The value -1 marks a shape or frequency that has not been set yet, as distinct from a stored
    // 0.
    EXPECT_EQ(g.GetShapeValue(), -1);
    EXPECT_EQ(g.GetFrequencyValue(), -1);
    EXPECT_EQ(g.GetMaxIntValue(), 0);
    g.Calc(true);
    EXPECT_TRUE(g.GetPoints().empty());
    // Neither number selects a wave, so the graph still reads as having none.
    g.SetWave(6);
    g.SetWave(-1);
    EXPECT_EQ(g.GetWave(), kLfoGraphNone);
    g.SetWave(kLfoGraphSine);
    EXPECT_TRUE(g.GetPoints().empty());
    // This call is what fills the points, one for each of the 137 columns, with x in layer
    // coordinates from 40 to 176.
    g.Calc(false);
    EXPECT_EQ(g.GetPoints().size(), static_cast<size_t>(kW));
    EXPECT_EQ(g.GetPoints()[0].x, kLeft);
    EXPECT_EQ(g.GetPoints()[kW - 1].x, kLeft + kW - 1);
}

TEST(LfoGraphMaths, TheRateIsFixedWhenSyncedElseAcrossTheRange)
{
    struct Case {
        const char* name;
        bool sync;
        int frequency;
        float cycles;  // across the width
    };
    // Free running maps 0 to 127 linearly onto 0.3 to 20 cycles: frequency 64 gives about 10.23
    // cycles, a phase step of about 0.0747 per column. Synced ignores the frequency and keeps 2
    // cycles, a step of about 0.0146.
    const Case cases[] = {
        {"synced, frequency 0", true, 0, 2.0f},
        {"synced, frequency 127", true, 127, 2.0f},
        {"free, frequency 0", false, 0, 0.3f},
        {"free, frequency 127", false, 127, 20.0f},
        {"free, frequency 64", false, 64, 19.7f * 64 / 127 + 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcCtrlLfoGraph g;
        MakeWave(g, c.sync, kLfoGraphSaw, 0, 0, c.frequency);
        EXPECT_NEAR(g.GetPhaseStep(), c.cycles / kW, 1e-6);
        // Through the widget's int value too.
        g.SetIntValue(c.frequency, false);
        EXPECT_EQ(g.GetIntValue(), c.frequency);
        EXPECT_NEAR(g.GetPhaseStep(), c.cycles / kW, 1e-6);
    }
    CHfcCtrlLfoGraph g;
    MakeWave(g, true, kLfoGraphSaw, 0, 0, 0);
    // The shape is divided by 63 and not clamped, so 64 gives about 1.016, slightly beyond a full
    // shape. The start phase is divided by 127, which makes 127 exactly one cycle.
    g.SetShape(-63);
    EXPECT_FLOAT_EQ(g.GetShapeFactor(), -1.0f);
    g.SetShape(64);
    EXPECT_FLOAT_EQ(g.GetShapeFactor(), 64.0f / 63.0f);
    g.SetInitPhase(127);
    EXPECT_FLOAT_EQ(g.GetInitPhase(), 1.0f);
}

TEST(LfoGraphMaths, PointsDrawTheWaveOneColumnEach)
{
    // Two cycles over 137 columns: a cycle is 68.5 columns.
    CHfcCtrlLfoGraph saw, square, triangle, plus;
    MakeWave(saw, true, kLfoGraphSaw, 0, 0, 0);
    MakeWave(square, true, kLfoGraphSquare, 0, 0, 0);
    MakeWave(triangle, true, kLfoGraphTriangle, 0, 0, 0);
    MakeWave(plus, true, kLfoGraphSquarePlus, 0, 0, 0);
    EXPECT_EQ(Lift(saw, 0), kMid);        // falls from the top...
    EXPECT_LE(Lift(saw, 68), -kMid + 1);  // ...to the bottom over a cycle
    // Column 69 is at phase 138 / 137, which wraps to about 0.007. The saw is then about 0.985,
    // and 0.985 x 31 truncates to 30, one row short of the top.
    EXPECT_EQ(Lift(saw, 69), kMid - 1);   // and starts again
    EXPECT_EQ(Lift(square, 10), kMid);
    EXPECT_EQ(Lift(square, 40), -kMid);
    EXPECT_EQ(Lift(plus, 40), 0);
    // The triangle starts in the middle and is at the top a quarter cycle later.
    EXPECT_EQ(Lift(triangle, 0), 0);
    // A quarter cycle is 17.125 columns, so no column falls exactly on the peak or the trough; the
    // bounds allow one row for that.
    EXPECT_GE(Lift(triangle, 17), kMid - 1);
    EXPECT_LE(Lift(triangle, 51), -kMid + 1);
    for (const CHfcCtrlLfoGraph* g : {&saw, &square, &triangle, &plus}) {
        for (const tagHfcPoint& p : g->GetPoints()) {
            EXPECT_GE(p.y, kTop);
            EXPECT_LT(p.y, kTop + kH);
        }
    }
}

TEST(LfoGraphMaths, AStartPhaseOfAWholeCycleDrawsAsNone)
{
    // Sample and hold is the telling case: a start phase of 1.0 must wrap to 0 without also moving
    // on to the next level.
    for (int wave : {kLfoGraphSaw, kLfoGraphSquare, kLfoGraphTriangle, kLfoGraphSine, kLfoGraphSampleHold}) {
        SCOPED_TRACE(wave);
        CHfcCtrlLfoGraph zero, whole;
        MakeWave(zero, true, wave, 0, 0, 0);
        MakeWave(whole, true, wave, 0, 127, 0);
        // Equal sizes must hold before the loop, which indexes both lists by the length of the
        // first.
        ASSERT_EQ(zero.GetPoints().size(), whole.GetPoints().size());
        for (size_t i = 0; i < zero.GetPoints().size(); ++i)
            EXPECT_EQ(zero.GetPoints()[i].y, whole.GetPoints()[i].y) << i;
    }
}

TEST(LfoGraphMaths, SampleAndHoldChangesLevelAtEachWrap)
{
    // A step of 0.5 per column: a new level every second column.
    tagHfcCtrlLfoGraphParam p = PageParam(nullptr, true);
    p.iWidth = 10;
    p.iHeight = 21;
    // The graph is synced, so this rate alone sets the step: 5 cycles over 10 columns is 0.5,
    // whatever the frequency.
    p.fFixedRate = 5.0f;
    CHfcCtrlLfoGraph g;
    ASSERT_TRUE(g.Create(&p, 0, 0));
    g.SetWave(kLfoGraphSampleHold);
    g.SetShape(0);
    g.SetInitPhase(0);
    g.SetFrequency(0);
    g.Calc(false);
    // y = top + 10 - trunc(level x 10) for -1, -1, 1, 1, -0.2, -0.2, 0.1, 0.1, 0.5, 0.5.
    const int expected[] = {20, 20, 0, 0, 12, 12, 9, 9, 5, 5};
    // Height 21 puts the middle at row 10. Level -0.2 gives 10 + 2 = 12 and level 0.5 gives 10 - 5
    // = 5. The ten columns cover the first five levels.
    ASSERT_EQ(g.GetPoints().size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(g.GetPoints()[static_cast<size_t>(i)].y - kTop, expected[i]) << i;
    // A glide a little past the step (the page's shape 64) stays inside.
    g.SetShape(64);
    g.Calc(false);
    for (const tagHfcPoint& pt : g.GetPoints()) {
        EXPECT_GE(pt.y, kTop);
        EXPECT_LT(pt.y, kTop + 21);
    }
}

// Puts a synced graph on the window's layer over a plain page bitmap, with a listener that records
// its reports. No wave is set here, so each test starts with an empty graph.
class LfoGraph : public ControlWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first, as the layer used below belongs to it; a fatal failure in here
        // skips the test body, but TearDown still runs.
        ControlWindowTest::SetUp();
        m_pPage = MakeSolid(kWidth, kHeight, kPage);
        const tagHfcCtrlLfoGraphParam p = PageParam(m_pPage.get(), true);
        ASSERT_TRUE(m_mGraph.Create(&p, 94, 5));
        m_mGraph.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mGraph, false);
        m_mGraph.Show(true);
    }
    void TearDown() override
    {
        // The graph goes before the base takes down the window and layer it was added to.
        m_mGraph.Destroy();
        ControlWindowTest::TearDown();
    }
    // Declared before the graph so that it is destroyed after it, because the graph's parameters
    // hold a plain pointer to this bitmap.
    std::unique_ptr<CHfcBmp> m_pPage;
    CCustomLfoGraph m_mGraph;
};

TEST_F(LfoGraph, ItRedrawsAfterCalcAndDrawsTheWave)
{
    // Clears the redraw still pending from showing the graph, so the dirty checks below see only
    // what the setters and Calc do.
    m_mGraph.Update(false, false);
    EXPECT_FALSE(m_mGraph.IsDirty());
    EXPECT_TRUE(ColourNear(At(kLeft + 10, kTop), kPage));
    // The setters only store; Calc computes and asks for the redraw.
    m_mGraph.SetWave(kLfoGraphSquare);
    m_mGraph.SetShape(0);
    m_mGraph.SetInitPhase(0);
    m_mGraph.SetFrequency(0);
    EXPECT_FALSE(m_mGraph.IsDirty());
    m_mGraph.Calc(false);
    // With false the points are computed but no redraw is requested; a caller that wants the new
    // wave on screen must pass true.
    EXPECT_FALSE(m_mGraph.IsDirty());
    m_mGraph.Calc(true);
    EXPECT_TRUE(m_mGraph.IsDirty());
    m_mGraph.Update(false, false);
    // High for the first half cycle, low for the second.
    EXPECT_TRUE(ColourNear(At(kLeft + 10, kTop), kLine));
    EXPECT_TRUE(ColourNear(At(kLeft + 10, kTop + kH - 1), kPage));
    EXPECT_TRUE(ColourNear(At(kLeft + 50, kTop + kH - 1), kLine));
    EXPECT_TRUE(ColourNear(At(kLeft + 50, kTop), kPage));
    // Nothing outside the graph.
    EXPECT_EQ(At(kLeft + 10, kTop - 1), 0u);
    // The right edge is exclusive: this is the first column beyond the graph, and 0 means nothing
    // was drawn there.
    EXPECT_EQ(At(kLeft + kW, kTop + 10), 0u);
}

TEST_F(LfoGraph, ItTakesNoMouseInput)
{
    // Counted relative to the start, since the press should fall through to the layer and raise
    // its count by exactly one.
    const int presses = m_mLayer.presses;
    Press(kLeft + 20, kTop + 20);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    Release(kLeft + 20, kTop + 20);
    EXPECT_TRUE(m_mListener.Take().empty());
}
