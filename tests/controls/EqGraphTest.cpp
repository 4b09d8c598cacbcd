// The EQ response graph: the response sum and the axes against known
// numbers, the messages from the page, the curve (flat line at 0 dB, the stop
// before half the sample rate, the breaks off the axis, the dimmed colour),
// the points (selected colours, none off the axis, none when read-only), and
// the point drag through the window's input: begin and end around it, the
// reported frequency and gain (a tenth as fast with Shift, a Q value with
// Option), the hit box, and the point staying where the page put it.
#include "tests/support/ControlTestSupport.h"
#include "tests/support/GraphTestSupport.h"

#include <cmath>

#include "controls/CCustomEqGraph.h"

using namespace ctltest;

namespace {
// The EQ page's graph: 181 x 70 at (20, 30) over a plain background.
constexpr int kLeft = 20, kTop = 30, kW = 181, kH = 70;
constexpr uint32_t kBack = 0xFF202830u, kCurve = 0xFFFFFFFFu;

tagHfcCtrlEqGraphParam PageParam(CHfcBmp* back)
{
    return EqPageParam(back, kLeft, kTop, kW, kH);
}

tagEqGraphMessage Msg(int kind, int band, float a, float b = 0, float c = 0, float d = 0, float e = 0)
{
    return tagEqGraphMessage{kind, band, {a, b, c, d, e}};
}

// Records the drag messages besides the text log.
class EqListener : public RecordingListener {
public:
    void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override
    {
        const auto* m = static_cast<const tagEqGraphMessage*>(p);
        messages.push_back(*m);
        Add("ptr " + std::to_string(m->iKind) + " " + std::to_string(m->iBand));
    }
    std::vector<tagEqGraphMessage> messages;
};

class EqGraph : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pBack = MakeSolid(kWidth, kHeight, kBack);
        const tagHfcCtrlEqGraphParam p = PageParam(m_pBack.get());
        ASSERT_TRUE(m_mGraph.Create(&p, 4, 7));
        m_mGraph.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mGraph, false);
        m_mGraph.Show(true);
        tagEqGraphMessage rate = Msg(kEqGraphSampleRate, 0, 48000.0f);
        m_mGraph.SetPtrValue(&rate, false);
        // Band 0 at 200 Hz, band 1 at 5 kHz, both flat.
        SetBand(0, 200.0f, 0.0f);
        SetBand(1, 5000.0f, 0.0f);
        Redraw();
    }
    void TearDown() override
    {
        m_mGraph.Destroy();
        ControlWindowTest::TearDown();
    }
    void SetBand(int band, float f, float g)
    {
        tagEqGraphMessage m = Msg(kEqGraphFrequency, band, f);
        m_mGraph.SetPtrValue(&m, false);
        m = Msg(kEqGraphGain, band, g);
        m_mGraph.SetPtrValue(&m, true);
    }
    void Redraw()
    {
        m_mGraph.Update(false, false);
        m_pWindow->FlushUpdateRect();
    }
    // The point of a band in window pixels.
    tagHfcPoint PointOf(int band)
    {
        const tagEqGraphBand* b = m_mGraph.GetBand(band);
        return tagHfcPoint{kLeft + static_cast<int>(m_mGraph.GetX(b->fFrequency)),
                           kTop + static_cast<int>(m_mGraph.GetY(b->fGain))};
    }

    std::unique_ptr<CHfcBmp> m_pBack;
    CCustomEqGraph m_mGraph;
    EqListener m_mListener;
};
}  // namespace

TEST(EqGraphMaths, TheResponseIsTheSumOfEachSectionsMagnitudeInDecibels)
{
    // 10 x 0.4343 x ln(|N|^2 / |D|^2) per section, 2 pi as 6.2831855.
    auto db = [](double ratio) { return 10.0 * 0.4343 * std::log(ratio); };
    const tagEqGraphBand flat = CCustomEqGraph::sm_mInitEqCoef;
    const tagEqGraphBand twice = {1000, 0.3f, 0, 2.0f, 0, 0, 0, 0};
    // A zero at half the sample rate: |N|^2 = 2 + 2 cos w.
    const tagEqGraphBand zero = {1000, 0.3f, 0, 1.0f, 1.0f, 0, 0, 0};
    // A pole: |D|^2 at w = 0 is (1 - 0.5)^2.
    const tagEqGraphBand pole = {1000, 0.3f, 0, 1.0f, 0, 0, -0.5f, 0};
    struct Case {
        const char* name;
        std::vector<tagEqGraphBand> bands;
        float f;
        double expected;
    };
    const Case cases[] = {
        {"no section", {}, 1000.0f, 0.0},
        {"flat", {flat, flat}, 1234.0f, 0.0},
        {"gain of two", {twice}, 50.0f, db(4.0)},
        {"two sections add", {twice, twice}, 50.0f, 2.0 * db(4.0)},
        {"zero, a quarter of the rate", {zero}, 12000.0f, db(2.0)},
        {"zero, near half the rate", {zero}, 23000.0f, db(2.0 + 2.0 * std::cos(6.2831855 * 23000.0 / 48000.0))},
        {"pole at 0 Hz", {pole}, 0.0f, db(1.0 / 0.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(EqGraphResponse(c.bands.data(), static_cast<int>(c.bands.size()), c.f, 48000.0f), c.expected, 2e-4);
    }
}

TEST(EqGraphMaths, TheAxesMapFrequencyLogarithmicallyAndGainLinearly)
{
    CCustomEqGraph g;
    const tagHfcCtrlEqGraphParam p = PageParam(nullptr);
    ASSERT_TRUE(g.Create(&p, 0, 0));
    const float decades = std::log10(26000.0f / 16.0f);
    struct Case {
        const char* name;
        float got;
        float expected;
    };
    const Case cases[] = {
        {"x of the lowest frequency", g.GetX(16.0f), 0.0f},
        {"x of the highest", g.GetX(26000.0f), static_cast<float>(kW)},
        {"x of 1 kHz", g.GetX(1000.0f), kW * std::log10(1000.0f / 16.0f) / decades},
        {"x below the axis", g.GetX(10.0f), -1.0f},
        {"x above the axis", g.GetX(30000.0f), -1.0f},
        {"x of NaN", g.GetX(std::nanf("")), -1.0f},
        {"y of 0 dB", g.GetY(0.0f), 35.0f},
        {"y of the top", g.GetY(16.0f), 0.0f},
        {"y of the bottom", g.GetY(-16.0f), 70.0f},
        {"y above the axis", g.GetY(16.5f), -1.0f},
        {"frequency at x 0", g.GetFrequency(0.0f), 16.0f},
        {"frequency at the width", g.GetFrequency(kW), 26000.0f},
        {"gain at the middle", g.GetGainAt(35.0f), 0.0f},
        {"gain at the top", g.GetGainAt(0.0f), 16.0f},
        {"gain below the graph", g.GetGainAt(105.0f), -32.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.got, c.expected, std::fabs(c.expected) * 1e-5f + 1e-3f);
    }
    // Where the axis exponent is not positive (below 1 Hz) the frequency is
    // the smallest one.
    tagHfcCtrlEqGraphParam low = p;
    low.fMinFreq = 0.5f;
    low.fMaxFreq = 100.0f;
    CCustomEqGraph lg;
    ASSERT_TRUE(lg.Create(&low, 0, 0));
    EXPECT_FLOAT_EQ(lg.GetFrequency(0.0f), 0.0001f);
    EXPECT_GT(lg.GetFrequency(kW), 99.0f);
}

TEST(EqGraphMaths, CreateCopiesTheBlockAndStartsEveryBandFlat)
{
    CCustomEqGraph g;
    EXPECT_FALSE(g.Create(nullptr, 0, 0));
    EXPECT_FALSE(g.IsCreated());
    // An empty area has no axes.
    tagHfcCtrlEqGraphParam empty = CCustomEqGraph::sm_mInitParam;
    empty.iWidth = 0;
    EXPECT_FALSE(g.Create(&empty, 0, 0));
    const tagHfcCtrlEqGraphParam& d = CCustomEqGraph::sm_mInitParam;
    EXPECT_EQ(d.iWidth, 120);
    EXPECT_EQ(d.iHeight, 61);
    EXPECT_EQ(d.iBandCount, 4);
    EXPECT_EQ(d.uCurveColor, 0xFF7F7F7Fu);
    ASSERT_TRUE(g.Create(&d, 3, 7));
    EXPECT_EQ(g.GetId(), 3);
    EXPECT_EQ(g.GetData(), 7);
    EXPECT_EQ(g.GetRect().right, 120);
    EXPECT_EQ(g.GetRect().bottom, 61);
    EXPECT_TRUE(g.IsEnabled());
    EXPECT_EQ(g.GetControlType(), kCustomTypeEqGraph);
    EXPECT_FLOAT_EQ(g.GetSampleRate(), 44100.0f);
    ASSERT_EQ(g.GetBandCount(), 4);
    EXPECT_EQ(g.GetSelectedBand(), -1);
    EXPECT_EQ(g.GetBand(4), nullptr);
    EXPECT_FLOAT_EQ(g.GetBand(3)->fFrequency, 1000.0f);
    EXPECT_FLOAT_EQ(g.GetBand(3)->fQ, 0.3f);
    EXPECT_FLOAT_EQ(g.GetBand(3)->fB0, 1.0f);
    EXPECT_FLOAT_EQ(g.GetGain(500.0f, false), 0.0f);
    g.Destroy();
    EXPECT_FALSE(g.IsCreated());
    EXPECT_EQ(g.GetParam().iWidth, 120);
}

TEST(EqGraphMaths, MessagesSetTheBandsRateAndSelectionAndBadOnesAreIgnored)
{
    CCustomEqGraph g;
    const tagHfcCtrlEqGraphParam p = PageParam(nullptr);
    ASSERT_TRUE(g.Create(&p, 0, 0));
    g.SetDirty(false);
    struct Case {
        const char* name;
        tagEqGraphMessage m;
        bool redraw;
    };
    const Case cases[] = {
        {"frequency", Msg(kEqGraphFrequency, 1, 3150.0f), false},
        {"Q", Msg(kEqGraphQ, 1, 0.7f), false},
        {"gain", Msg(kEqGraphGain, 1, -7.5f), false},
        {"coefficients", Msg(kEqGraphCoefficients, 1, 0.9f, 0.1f, 0.0f, -0.2f, 0.0f), false},
        {"sample rate", Msg(kEqGraphSampleRate, 1, 48000.0f), false},
        {"select", Msg(kEqGraphSelect, 1, 0.0f), true},
        {"band out of range", Msg(kEqGraphGain, 2, 9.0f), true},
        {"negative band", Msg(kEqGraphGain, -1, 9.0f), true},
        {"unknown kind", Msg(6, 0, 9.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagEqGraphMessage m = c.m;
        g.SetPtrValue(&m, c.redraw);
    }
    const tagEqGraphBand* b = g.GetBand(1);
    EXPECT_FLOAT_EQ(b->fFrequency, 3150.0f);
    EXPECT_FLOAT_EQ(b->fQ, 0.7f);
    EXPECT_FLOAT_EQ(b->fGain, -7.5f);
    EXPECT_FLOAT_EQ(b->fB0, 0.9f);
    EXPECT_FLOAT_EQ(b->fB1, 0.1f);
    EXPECT_FLOAT_EQ(b->fA1, -0.2f);
    EXPECT_FLOAT_EQ(g.GetSampleRate(), 48000.0f);
    EXPECT_EQ(g.GetSelectedBand(), 1);
    EXPECT_FLOAT_EQ(g.GetBand(0)->fGain, 0.0f);
    // Only the accepted message asked for a redraw; the ignored ones did not mark it.
    EXPECT_TRUE(g.IsDirty());
    g.SetDirty(false);
    tagEqGraphMessage ignored = Msg(kEqGraphGain, 5, 1.0f);
    g.SetPtrValue(&ignored, true);
    EXPECT_FALSE(g.IsDirty());
    g.SetPtrValue(nullptr, true);
    EXPECT_FALSE(g.IsDirty());
}

TEST_F(EqGraph, AllBandsFlatDrawAHorizontalLineAtZeroDecibels)
{
    // y = height x (1 - (0 - gmin) / (gmax - gmin)) = 35.
    for (int x : {kLeft + 10, kLeft + 90, kLeft + 170}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(ColourNear(At(x, kTop + 35), kCurve));
        EXPECT_EQ(At(x, kTop + 33), kBack);
        EXPECT_EQ(At(x, kTop + 37), kBack);
    }
}

TEST_F(EqGraph, TheCurveStopsBeforeTheFirstColumnAtHalfTheSampleRate)
{
    tagEqGraphMessage rate = Msg(kEqGraphSampleRate, 0, 44100.0f);
    m_mGraph.SetPtrValue(&rate, true);
    Redraw();
    int stop = 0;
    while (m_mGraph.GetFrequency(static_cast<float>(stop)) < 22050.0f)
        ++stop;
    ASSERT_LT(stop, kW - 2);
    EXPECT_TRUE(ColourNear(At(kLeft + stop - 3, kTop + 35), kCurve));
    EXPECT_EQ(At(kLeft + stop + 1, kTop + 35), kBack);
    EXPECT_EQ(At(kLeft + kW - 1, kTop + 35), kBack);
}

TEST_F(EqGraph, TheCurveBreaksWhereItLeavesTheAxis)
{
    // A section of +20 dB everywhere lies above the +16 dB top: nothing is drawn.
    tagEqGraphMessage loud = Msg(kEqGraphCoefficients, 0, 10.0f, 0, 0, 0, 0);
    m_mGraph.SetPtrValue(&loud, true);
    m_mGraph.SetControlReadOnly(true);
    Redraw();
    for (int y = kTop; y < kTop + kH; ++y)
        EXPECT_EQ(At(kLeft + 60, y), kBack) << y;
    // Nor does anything reach outside the graph.
    EXPECT_EQ(At(kLeft + 60, kTop - 1), 0u);
}

TEST_F(EqGraph, PointsShowTheBandsInTheirColoursAndOnlyOnTheAxis)
{
    const tagHfcPoint p0 = PointOf(0), p1 = PointOf(1);
    EXPECT_TRUE(ColourNear(At(p0.x, p0.y), 0xFF000000u));          // fill of an unselected point
    EXPECT_TRUE(ColourNear(At(p0.x - 2, p0.y - 2), 0xFFFFFFFFu));  // its frame
    tagEqGraphMessage select = Msg(kEqGraphSelect, 1, 0);
    m_mGraph.SetPtrValue(&select, true);
    Redraw();
    EXPECT_TRUE(ColourNear(At(p1.x, p1.y), 0xFFFF0000u));
    EXPECT_TRUE(ColourNear(At(p0.x, p0.y), 0xFF000000u));
    // A band below the axis has no point at all, not even at the left edge.
    SetBand(0, 10.0f, 0.0f);
    Redraw();
    EXPECT_TRUE(ColourNear(At(p0.x, p0.y), kCurve));
    for (int y = kTop + 30; y < kTop + 40; ++y) {
        EXPECT_NE(At(kLeft, y), 0xFF000000u) << y;
        EXPECT_EQ(At(kLeft - 1, y), 0u) << y;
    }
    // A read-only graph draws no points.
    m_mGraph.SetControlReadOnly(true);
    Redraw();
    EXPECT_TRUE(ColourNear(At(p1.x, p1.y), kCurve));
    EXPECT_TRUE(ColourNear(At(p1.x - 2, p1.y - 2), kBack));
}

TEST_F(EqGraph, ADisabledGraphDrawsItsCurveDimmed)
{
    // As the program page's second graph while timbre 2 is off.
    m_mGraph.SetControlReadOnly(true);
    m_mGraph.SetDisabledAlpha(0.2f);
    m_mGraph.SetEnabled(false);
    EXPECT_FALSE(m_mGraph.GetEnabled());
    EXPECT_FALSE(m_mGraph.IsEnabled());
    Redraw();
    // A fifth of the way from the background to white, evenly along the line.
    for (int x = kLeft + 1; x < kLeft + 170; x += 7)
        EXPECT_TRUE(ColourNear(At(x, kTop + 35), ColourBetween(kBack, kCurve, 0.2f))) << x;
    m_mGraph.SetEnabled(true);
    Redraw();
    EXPECT_TRUE(ColourNear(At(kLeft + 100, kTop + 35), kCurve));
}

TEST_F(EqGraph, ItRedrawsWhenItsValuesChangeNotOnEveryTick)
{
    m_mGraph.OnIdle(60);
    m_pWindow->FlushUpdateRect();
    EXPECT_FALSE(m_mGraph.IsDirty());
    // A message without redraw waits; the page's final SetDirty draws it.
    SetBand(0, 200.0f, 0.0f);
    EXPECT_TRUE(m_mGraph.IsDirty());
    m_mGraph.OnIdle(60);
    EXPECT_FALSE(m_mGraph.IsDirty());
    m_mGraph.OnIdle(60);
    EXPECT_FALSE(m_mGraph.IsDirty());
}

TEST_F(EqGraph, DraggingAPointReportsItsNewPlaceWithoutMovingIt)
{
    const tagHfcPoint p = PointOf(0);
    Press(p.x, p.y);
    EXPECT_TRUE(m_mGraph.HasMouseCapture());
    EXPECT_EQ(m_mGraph.GetDraggedBand(), 0);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "ptr 0 0"}));
    ASSERT_EQ(m_mListener.messages.size(), 1u);
    const float x0 = static_cast<float>(p.x - kLeft), y0 = static_cast<float>(p.y - kTop);
    EXPECT_FLOAT_EQ(m_mListener.messages[0].afValue[0], m_mGraph.GetFrequency(x0));
    EXPECT_FLOAT_EQ(m_mListener.messages[0].afValue[1], m_mGraph.GetGainAt(y0));

    MoveTo(p.x + 20, p.y - 10);
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 0 0"}));
    EXPECT_FLOAT_EQ(m_mListener.messages[1].afValue[0], m_mGraph.GetFrequency(x0 + 20));
    EXPECT_FLOAT_EQ(m_mListener.messages[1].afValue[1], m_mGraph.GetGainAt(y0 - 10));
    // A move to the same point is a move too: reported once, at the same place.
    MoveTo(p.x + 20, p.y - 10);
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 0 0"}));
    ASSERT_EQ(m_mListener.messages.size(), 3u);
    EXPECT_FLOAT_EQ(m_mListener.messages[2].afValue[0], m_mGraph.GetFrequency(x0 + 20));
    // The point stays until the page sends the band back.
    EXPECT_FLOAT_EQ(m_mGraph.GetBand(0)->fFrequency, 200.0f);
    EXPECT_FLOAT_EQ(m_mGraph.GetBand(0)->fGain, 0.0f);

    // Far outside the graph the report stops at the drag range.
    MoveTo(p.x - 150, p.y - 100);
    ASSERT_EQ(m_mListener.messages.size(), 4u);
    EXPECT_FLOAT_EQ(m_mListener.messages[3].afValue[0], 20.0f);
    EXPECT_FLOAT_EQ(m_mListener.messages[3].afValue[1], 15.0f);
    Release(p.x - 150, p.y - 100);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    EXPECT_EQ(m_mGraph.GetDraggedBand(), -1);
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 0 0", "end"}));
}

TEST_F(EqGraph, ShiftDragsATenthAsFastAndOptionReportsAQValue)
{
    const tagHfcPoint p = PointOf(1);
    const float x0 = static_cast<float>(p.x - kLeft), y0 = static_cast<float>(p.y - kTop);
    Press(p.x, p.y);
    MoveTo(p.x + 10, p.y + 20, kQtShift);
    ASSERT_EQ(m_mListener.messages.size(), 2u);
    EXPECT_FLOAT_EQ(m_mListener.messages[1].afValue[0], m_mGraph.GetFrequency(x0 + 1.0f));
    EXPECT_FLOAT_EQ(m_mListener.messages[1].afValue[1], m_mGraph.GetGainAt(y0 + 2.0f));
    // With Option: 10 pixels right is the band's Q x 9.5 + 0.5, plus 1.0.
    MoveTo(p.x + 20, p.y + 20, kQtAlt);
    ASSERT_EQ(m_mListener.messages.size(), 3u);
    EXPECT_EQ(m_mListener.messages[2].iKind, kEqGraphQ);
    EXPECT_EQ(m_mListener.messages[2].iBand, 1);
    EXPECT_NEAR(m_mListener.messages[2].afValue[0], 0.3f * 9.5f + 0.5f + 1.0f, 1e-5);
    // The Q drag leaves the position where it was.
    MoveTo(p.x + 20, p.y + 20);
    MoveTo(p.x + 21, p.y + 20);
    EXPECT_FLOAT_EQ(m_mListener.messages.back().afValue[0], m_mGraph.GetFrequency(x0 + 2.0f));
    Release(p.x + 21, p.y + 20);
}

TEST_F(EqGraph, APressHitsAPointWithinFourPixels)
{
    const tagHfcPoint p = PointOf(1);
    struct Case {
        const char* name;
        int dx, dy;
        bool hits;
    };
    const Case cases[] = {
        {"on it", 0, 0, true},    {"4 right and 4 below", 4, 4, true}, {"4 left and 4 above", -4, -4, true},
        {"5 right", 5, 0, false}, {"5 above", 0, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mListener.messages.clear();
        Press(p.x + c.dx, p.y + c.dy);
        // Every press on an editable graph takes the capture until the release.
        EXPECT_TRUE(m_mGraph.HasMouseCapture());
        EXPECT_EQ(m_mGraph.GetDraggedBand(), c.hits ? 1 : -1);
        Release(p.x + c.dx, p.y + c.dy);
        EXPECT_EQ(m_mListener.Take(), c.hits ? (Log{"begin", "ptr 0 1", "end"}) : Log{});
    }
}

TEST_F(EqGraph, LosingTheCaptureEndsTheDrag)
{
    const tagHfcPoint p = PointOf(0);
    Press(p.x, p.y);
    m_mListener.Take();
    m_mGraph.Hide(true);
    EXPECT_EQ(m_mGraph.GetDraggedBand(), -1);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    m_mGraph.Show(true);
    Press(p.x, p.y);
    m_mListener.Take();
    m_mGraph.SetEnabled(false);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
}

TEST_F(EqGraph, AReadOnlyGraphIgnoresPressesButOffersDoubleClicks)
{
    m_mGraph.SetControlReadOnly(true);
    m_mListener.logOffers = true;
    const tagHfcPoint p = PointOf(0);
    const int presses = m_mLayer.presses;
    Press(p.x, p.y);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    Release(p.x, p.y);
    // The program page opens the EQ window on a double click.
    m_mListener.consumeDouble = true;
    DoubleClick(p.x, p.y);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    const Log log = m_mListener.Take();
    EXPECT_NE(std::find(log.begin(), log.end(), "double"), log.end());
    EXPECT_TRUE(m_mListener.messages.empty());
}

TEST_F(EqGraph, TheListenerTakesPressesFirstAndADoubleClickIsAPressOtherwise)
{
    const tagHfcPoint p = PointOf(0);
    m_mListener.consumeDown = true;
    Press(p.x, p.y);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    Release(p.x, p.y);
    m_mListener.consumeDown = false;
    m_mListener.Take();
    DoubleClick(p.x, p.y);
    EXPECT_TRUE(m_mGraph.HasMouseCapture());
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "ptr 0 0"}));
    Release(p.x, p.y);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
}
