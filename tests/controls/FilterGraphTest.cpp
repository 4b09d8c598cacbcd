// The filter response graphs: the multimode terms, the type mix table, the
// comb tables and the column frequencies against known numbers; the handle
// points and values; the plot (first column only a start, gaps, the bounds,
// lines cut at the plot's edge, dimmed colours); the program page's 60 x 43
// graphs (the multimode curve over all 60 columns, the comb curve stopping at
// x = 59); and the editing of a graph that is not read-only.
#include "tests/support/ControlTestSupport.h"
#include "tests/support/GraphTestSupport.h"

#include <cmath>
#include <set>

#include "controls/CCustomTorvelFilter.h"

using namespace ctltest;

namespace {
// The program page's filter graph at (30, 54).
tagQDCtrlFilterGraphParam PageParam()
{
    return FilterPageParam(nullptr, 30, 54, 0);
}

// What the program page sends for a cutoff and resonance.
tagFilterValue Handle(int cutoff, int resonance)
{
    return tagFilterValue{0, resonance + 127, 2 * cutoff};
}

// Filter A with its plot open to the test.
class PlotProbe : public CQDCtrlTorvelFilterAGraph {
public:
    using CQDCtrlFilterGraph::PlotBegin;
    using CQDCtrlFilterGraph::PlotColumn;
};

// The line segments of the graph's curve, drawn nowhere.
std::vector<tagGraphLine> CurveLines(CQDCtrlFilterGraph& g)
{
    CHfcDrawContext nowhere;
    g.Draw(&nowhere);
    return g.GetCurveLines();
}

class FilterListener : public RecordingListener {
public:
    void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override
    {
        const auto* v = static_cast<const tagFilterValue*>(p);
        Add("ptr " + std::to_string(v->iIndex) + " " + std::to_string(v->iA) + " " + std::to_string(v->iB));
    }
};
}  // namespace

TEST(FilterGraphMaths, TheMultimodeTermsFollowCutoffAndResonance)
{
    struct Case {
        const char* name;
        int cutoff, resonance;
        double g, r;
    };
    // G at cutoff 0: e = 2^-3.
    const double g0 = std::sin(0.125 * 0.010901041666666667 * M_PI / 2) / 0.92;
    const Case cases[] = {
        {"cutoff 127 uses G = 1", 127, 0, 1.0, 1.0},
        {"cutoff above 127 is 127", 300, 0, 1.0, 1.0},
        {"cutoff 0", 0, 0, g0, 1.0},
        {"cutoff below 0 is 0", -5, 0, g0, 1.0},
        {"resonance 127", 127, 127, 1.0, 0.0332},
        {"resonance 64", 127, 64, 1.0, 1.0 - 0.9668 * 64 / 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tagMultimodeTerms t = FilterGraphMultimodeTerms(c.cutoff, c.resonance);
        EXPECT_NEAR(t.fG, c.g, 1e-12);
        EXPECT_NEAR(t.fR, c.r, 1e-12);
        const double h = 0.5 + 0.42 * std::pow(1.0 - c.r * c.r * c.g, 2);
        EXPECT_NEAR(t.fF, 2 * h * c.g, 1e-12);
        EXPECT_NEAR(t.fQ, 2 * c.r * c.r * h, 1e-12);
        EXPECT_NEAR(t.fA1, t.fF * t.fF + t.fQ * t.fF - 2, 1e-12);
        EXPECT_NEAR(t.fA2, 1 - t.fQ * t.fF, 1e-12);
    }
}

TEST(FilterGraphMaths, TheTypeRowsMixNeighbouringResponses)
{
    struct Case {
        int row;
        float c1, c2, c3, c4;
    };
    const Case cases[] = {
        {0, 2.0f, 0, 0, 0},
        {15, 2.0f - 15.0f / 31, 0, 0, 0},
        {31, 1, 0, 0, 0},
        {33, 1, 0, 0, 0},
        {34, 29.0f / 30, 1.0f / 30, 0, 0},
        {48, 0.5f, 0.5f, 0, 0},
        {62, 1.0f / 30, 29.0f / 30, 0, 0},
        {63, 0, 1, 0, 0},
        {65, 0, 1, 0, 0},
        {80, 0, 0.5f, 0.5f, 0},
        {95, 0, 0, 1, 0},
        {97, 0, 0, 1, 0},
        {98, 0, 0, 29.0f / 30, 1.0f / 30},
        {112, 0, 0, 0.5f, 0.5f},
        {127, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto& w = CQDCtrlTorvelFilterAGraph::FilterTypeMixGain[static_cast<size_t>(c.row)];
        EXPECT_EQ(w[0], 0.0f);
        EXPECT_NEAR(w[1], c.c1, 1e-6);
        EXPECT_NEAR(w[2], c.c2, 1e-6);
        EXPECT_NEAR(w[3], c.c3, 1e-6);
        EXPECT_NEAR(w[4], c.c4, 1e-6);
    }
}

TEST(FilterGraphMaths, TypesBelow31AreLowPassAndType127IsFlat)
{
    for (int type : {0, 20, 31}) {
        SCOPED_TRACE(type);
        const tagFilterSection a = CQDCtrlTorvelFilterAGraph::MultimodeSection(type, 70, 40);
        tagFilterSection lp{};
        ASSERT_TRUE(CQDCtrlTorvelFilterBGraph::Section(0, 70, 40, &lp));
        EXPECT_DOUBLE_EQ(a.fB0, lp.fB0);
        EXPECT_DOUBLE_EQ(a.fB1, lp.fB1);
        EXPECT_DOUBLE_EQ(a.fB2, lp.fB2);
        EXPECT_DOUBLE_EQ(a.fA1, lp.fA1);
    }
    const tagFilterSection flat = CQDCtrlTorvelFilterAGraph::MultimodeSection(127, 90, 127);
    for (int i : {0, 20, 59}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(FilterGraphSectionValue(flat, FilterGraphColumnFrequency(i, 60)), 0.0, 1e-9);
    }
    // B's types: high-pass (1, -2, 1), band-pass (F, -F, 0); other types have none.
    tagFilterSection s{};
    const double f = FilterGraphMultimodeTerms(64, 0).fF;
    ASSERT_TRUE(CQDCtrlTorvelFilterBGraph::Section(1, 64, 0, &s));
    EXPECT_EQ(s.fB1, -2.0);
    ASSERT_TRUE(CQDCtrlTorvelFilterBGraph::Section(2, 64, 0, &s));
    EXPECT_DOUBLE_EQ(s.fB0, f);
    EXPECT_DOUBLE_EQ(s.fB1, -f);
    EXPECT_FALSE(CQDCtrlTorvelFilterBGraph::Section(3, 64, 0, &s));
    EXPECT_FALSE(CQDCtrlTorvelFilterBGraph::Section(-1, 64, 0, &s));
}

TEST(FilterGraphMaths, TheCombTablesHoldTheDelaysAndFeedbacks)
{
    const auto& delay = CQDCtrlTorvelFilterBGraph::CombFcTbl;
    const auto& feedback = CQDCtrlTorvelFilterBGraph::CombFeedBackTbl;
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ(delay[static_cast<size_t>(i)], 4088.0) << i;
    EXPECT_LT(delay[7], 4088.0);
    for (int i = 117; i <= 127; ++i)
        EXPECT_EQ(delay[static_cast<size_t>(i)], 7.0) << i;
    EXPECT_GT(delay[116], 7.0);
    EXPECT_NEAR(delay[69], 109.0909, 1e-4);
    EXPECT_NEAR(delay[81], 54.5454, 1e-4);
    for (int r = 0; r <= 34; ++r)
        EXPECT_EQ(feedback[static_cast<size_t>(r)], 0.0) << r;
    struct Case {
        int row;
        double value;
    };
    const Case cases[] = {{35, 4.768e-7},     {40, 0.0002919436}, {48, 0.0395601988},
                          {64, 0.6012874842}, {96, 0.9874622822}, {127, 0.9996488094}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_NEAR(feedback[static_cast<size_t>(c.row)], c.value, 1e-6);
    }
    for (int r = 35; r < 127; ++r)
        EXPECT_LT(feedback[static_cast<size_t>(r)], feedback[static_cast<size_t>(r + 1)]) << r;
    // Without feedback the comb is flat.
    for (double fn : {0.0005, 0.01, 0.3})
        EXPECT_NEAR(FilterGraphCombValue(109.0909, 0.0, fn), 0.0, 1e-12);
}

TEST(FilterGraphMaths, ColumnsSpanThreeDecadesUpToHalfTheRate)
{
    EXPECT_DOUBLE_EQ(FilterGraphColumnFrequency(0, 60), static_cast<double>(0.0005f));
    EXPECT_NEAR(FilterGraphColumnFrequency(59, 60), 0.5, 1e-7);
    EXPECT_NEAR(FilterGraphColumnFrequency(30, 61), 0.0005 * std::sqrt(1000.0), 1e-9);
    // A one-column graph samples the lowest frequency instead of 0 / 0.
    EXPECT_DOUBLE_EQ(FilterGraphColumnFrequency(0, 1), static_cast<double>(0.0005f));
}

TEST(FilterGraph, CreateSetsTheRectangleRangeTypeAndOneHandle)
{
    CCustomTorvelFilterB g;
    EXPECT_FALSE(g.Create(nullptr, 0, 0));
    tagQDCtrlFilterGraphParam p = PageParam();
    p.iWidth = 0;
    EXPECT_FALSE(g.Create(&p, 0, 0));
    tagFilterValue v{};
    EXPECT_FALSE(g.GetFilterValue(&v, 0));
    p = PageParam();
    p.iFilterType = 3;
    ASSERT_TRUE(g.Create(&p, 51, 9));
    EXPECT_EQ(g.GetRect().left, 28);
    EXPECT_EQ(g.GetRect().top, 52);
    EXPECT_EQ(g.GetRect().right, 94);
    EXPECT_EQ(g.GetRect().bottom, 101);
    EXPECT_EQ(g.GetMinIntValue(), 0);
    EXPECT_EQ(g.GetMaxIntValue(), 256);
    EXPECT_EQ(g.GetFilterType(), 3);
    EXPECT_EQ(g.GetHandleCount(), 1);
    EXPECT_EQ(g.GetId(), 51);
    EXPECT_EQ(g.GetData(), 9);
    EXPECT_EQ(g.GetControlType(), kCustomTypeTorvelFilterB);
    ASSERT_TRUE(g.GetFilterValue(&v, 0));
    EXPECT_EQ(v.iA, 0);
    EXPECT_FALSE(g.GetFilterValue(&v, 1));
    CCustomTorvelFilterA a;
    EXPECT_EQ(a.GetControlType(), kCustomTypeTorvelFilterA);
}

TEST(FilterGraph, HandleValuesSetPointsAndOnlyExistingHandlesTakeThem)
{
    CCustomTorvelFilterA g;
    tagQDCtrlFilterGraphParam p = PageParam();
    p.iHandleSize = 6;
    ASSERT_TRUE(g.Create(&p, 0, 0));
    struct Case {
        int cutoff, resonance;
        int x, y;
    };
    // x = b (w - s) / max + s / 2, y = (h - s) + s / 2 - a (h - s) / max.
    const Case cases[] = {
        {0, 0, 3, 37 + 3 - 127 * 37 / 256},
        {64, 0, 128 * 54 / 256 + 3, 37 + 3 - 127 * 37 / 256},
        {127, 127, 254 * 54 / 256 + 3, 37 + 3 - 254 * 37 / 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutoff);
        const tagFilterValue v = Handle(c.cutoff, c.resonance);
        g.SetFilterValue(&v, false);
        EXPECT_EQ(g.GetHandlePoint(0).x, c.x);
        EXPECT_EQ(g.GetHandlePoint(0).y, c.y);
    }
    // A range without a positive maximum divides by 1.
    CCustomTorvelFilterA zero;
    tagQDCtrlFilterGraphParam z = p;
    z.iMaxValue = 0;
    ASSERT_TRUE(zero.Create(&z, 0, 0));
    const tagFilterValue one{0, 1, 1};
    zero.SetFilterValue(&one, false);
    EXPECT_EQ(zero.GetHandlePoint(0).x, 54 + 3);
    EXPECT_EQ(zero.GetHandlePoint(0).y, 37 + 3 - 37);
    g.SetDirty(false);
    const tagFilterValue second{1, 200, 10};
    g.SetFilterValue(&second, true);
    EXPECT_FALSE(g.IsDirty());
    tagFilterValue out{};
    ASSERT_TRUE(g.GetFilterValue(&out, 0));
    EXPECT_EQ(out.iA, 254);
    const tagFilterValue all{0, 140, 20};
    g.SetFilterAllValue(&all, true);
    EXPECT_TRUE(g.IsDirty());
    tagFilterValue both[2] = {};
    ASSERT_TRUE(g.GetFilterAllValue(both));
    EXPECT_EQ(both[0].iA, 140);
    EXPECT_EQ(both[0].iB, 20);
    // The type alone does not redraw unless asked.
    g.SetDirty(false);
    g.SetFilterType(40, false);
    EXPECT_FALSE(g.IsDirty());
    g.SetFilterType(41, true);
    EXPECT_TRUE(g.IsDirty());
}

TEST(FilterGraph, ThePlotStartsAtTheFirstColumnAndLeavesGapsAndBounds)
{
    PlotProbe g;
    const tagQDCtrlFilterGraphParam p = PageParam();
    ASSERT_TRUE(g.Create(&p, 0, 0));
    // y = 0.6 h - 0.005 h value: value 0 lies at 25.8, value 100 at 4.3.
    struct Column {
        double x, value;
    };
    const Column columns[] = {
        {10, 0},             // only a start
        {11, 0},             // a line from the start, filled under
        {12, -95},           // a gap
        {13, 0},             // a line from itself
        {14, 0},             // from 13
        {15, 120},           // above the plot (y = 0): nothing, but the next starts here
        {16, 0},             // a line from 15 cut at the top edge
        {58, 0},             // x < w - 1 = 59
        {59, 0},             // not drawn
        {60, std::nan("")},  // a gap too
    };
    g.PlotBegin();
    for (const Column& c : columns)
        g.PlotColumn(c.x, c.value, 0.005);
    const auto& fills = g.GetFillBars();
    const auto& lines = g.GetCurveLines();
    const float y0 = static_cast<float>(0.6 * 43);
    // The fill: one bar per pixel column under the drawn segments, from the
    // line down to h + 1.
    std::set<float> fillXs;
    for (const auto& b : fills) {
        fillXs.insert(b.fX0);
        EXPECT_FLOAT_EQ(b.fY0, y0);
        EXPECT_FLOAT_EQ(b.fY1, 44.0f);
    }
    std::set<float> expected{10, 11, 13, 14};
    for (int c = 16; c <= 58; ++c)
        expected.insert(static_cast<float>(c));
    EXPECT_EQ(fillXs, expected);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_FLOAT_EQ(lines[0].fX0, 10);
    EXPECT_FLOAT_EQ(lines[1].fX0, 13);  // after the gap, from the point itself
    EXPECT_FLOAT_EQ(lines[1].fX1, 13);
    EXPECT_FLOAT_EQ(lines[2].fX0, 13);
    // From the point above the plot, cut where it enters (y = 2).
    EXPECT_FLOAT_EQ(lines[3].fY0, 2.0f);
    EXPECT_GT(lines[3].fX0, 15.0f);
    EXPECT_FLOAT_EQ(lines[4].fX0, 16);
    EXPECT_FLOAT_EQ(lines[4].fX1, 58);
}

TEST(FilterGraph, ProgramPageCurvesSpanTheirColumns)
{
    struct Case {
        const char* name;
        int type;
        int cutoff, resonance;
        float firstX;  // of the first drawn column, relative to the control
    };
    // The multimode curve uses x = i and draws from column 3; the comb runs
    // from x = 21 (log10(fn w) + 1.8), column 0 at about 5.8, and would reach
    // 69: it is cut at 59.
    const float combFirst = static_cast<float>(21 * (std::log10(FilterGraphColumnFrequency(1, 60) * 60) + 1.8));
    const Case cases[] = {
        {"low-pass", 0, 90, 60, 3},
        {"band-pass", 2, 64, 100, 3},
        {"comb", 3, 69, 90, combFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCustomTorvelFilterB g;
        tagQDCtrlFilterGraphParam p = PageParam();
        p.iFilterType = c.type;
        ASSERT_TRUE(g.Create(&p, 0, 0));
        g.SetControlReadOnly(true);
        const tagFilterValue v = Handle(c.cutoff, c.resonance);
        g.SetFilterValue(&v, true);
        g.Show(true);
        const auto lines = CurveLines(g);
        ASSERT_FALSE(lines.empty());
        EXPECT_NEAR(lines.front().fX1, c.firstX, 0.05);
        EXPECT_LT(lines.back().fX1, 59.0f);
        EXPECT_GT(lines.back().fX1, 57.0f);
        for (const auto& l : lines) {
            EXPECT_GT(l.fY1, 2.0f);
            EXPECT_LT(l.fY1, 44.0f);
        }
        for (const auto& b : g.GetFillBars()) {
            EXPECT_GE(b.fX0, 2.0f);
            EXPECT_LE(b.fX0, 59.0f);
        }
    }
}

TEST(FilterGraph, FlatResponsesAndFilterBsOtherTypes)
{
    // A flat response: value 0, y = 0.6 h, in every drawn column.
    struct Case {
        const char* name;
        bool filterA;
        int type, cutoff, resonance;
        int storedType;
        size_t minLines, maxLines;
    };
    const Case cases[] = {
        {"A type 127", true, 127, 30, 90, 127, 56, 56},
        {"A type 300 is clamped to 127", true, 300, 30, 90, 127, 56, 56},
        {"comb without feedback", false, 3, 69, 34, 3, 40, 56},
        {"B type 4", false, 4, 69, 90, 4, 0, 0},
        {"B type -1", false, -1, 69, 90, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCustomTorvelFilterA a;
        CCustomTorvelFilterB b;
        CQDCtrlFilterGraph& g = c.filterA ? static_cast<CQDCtrlFilterGraph&>(a) : b;
        const tagQDCtrlFilterGraphParam p = PageParam();
        ASSERT_TRUE(g.Create(&p, 0, 0));
        g.SetFilterType(c.type, false);
        const tagFilterValue v = Handle(c.cutoff, c.resonance);
        g.SetFilterValue(&v, true);
        g.Show(true);
        const auto lines = CurveLines(g);
        EXPECT_GE(lines.size(), c.minLines);
        EXPECT_LE(lines.size(), c.maxLines);
        for (const auto& l : lines)
            EXPECT_NEAR(l.fY1, 0.6 * 43, 1e-4);
        EXPECT_EQ(g.GetFilterType(), c.storedType);
    }
}

TEST(FilterGraph, ANarrowGraphPlacesColumnsOnItsOwnLogarithmicScale)
{
    CCustomTorvelFilterA g;
    tagQDCtrlFilterGraphParam p = PageParam();
    p.iWidth = 40;
    ASSERT_TRUE(g.Create(&p, 0, 0));
    g.SetFilterType(127, false);
    const tagFilterValue v = Handle(64, 0);
    g.SetFilterValue(&v, true);
    g.Show(true);
    const auto lines = CurveLines(g);
    ASSERT_FALSE(lines.empty());
    // x = 12 (log10(fn w) + 2.05): column 1 at 12 (log10(0.0005 x 1000^(1/39) x 40) + 2.05).
    const double x1 = 12 * (std::log10(FilterGraphColumnFrequency(1, 40) * 40) + 2.05);
    EXPECT_NEAR(lines.front().fX1, x1, 1e-3);
}

class FilterGraphEditing : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pPage = MakeSolid(kWidth, kHeight, kPage);
        tagQDCtrlFilterGraphParam p = PageParam();
        p.pBackBmp = m_pPage.get();
        p.iBackX = p.iX;
        p.iBackY = p.iY;
        p.iHandleSize = 6;
        p.iMaxValue = 254;
        p.fDragRatio = 10.0f;
        ASSERT_TRUE(m_mGraph.Create(&p, 0, 8));
        m_mGraph.SetListener(&m_mListener);
        m_mGraph.SetFocusable(true);
        m_mLayer.AddControl(&m_mGraph, false);
        m_mGraph.Show(true);
        const tagFilterValue v = Handle(64, 64);
        m_mGraph.SetFilterValue(&v, true);
    }
    void TearDown() override
    {
        m_mGraph.Destroy();
        ControlWindowTest::TearDown();
    }
    // The handle in window pixels.
    tagHfcPoint HandleAt()
    {
        const tagHfcPoint p = m_mGraph.GetHandlePoint(0);
        return tagHfcPoint{30 + p.x, 54 + p.y};
    }
    static constexpr uint32_t kPage = 0xFF101820u;
    std::unique_ptr<CHfcBmp> m_pPage;
    CCustomTorvelFilterA m_mGraph;
    FilterListener m_mListener;
};

TEST_F(FilterGraphEditing, ADisabledGraphIsDrawnDimmedAsAWhole)
{
    // A fill pixel below the curve.
    const int x = m_mGraph.GetRect().left + 30, y = m_mGraph.GetRect().top + 40;
    m_mGraph.Update(false, false);
    EXPECT_TRUE(ColourNear(At(x, y), 0xFF555555u));
    m_mGraph.SetDisabledAlpha(0.2f);
    m_mGraph.SetEnabled(false);
    EXPECT_FALSE(m_mGraph.GetEnabled());
    EXPECT_FALSE(m_mGraph.IsEnabled());
    m_mGraph.Update(false, false);
    EXPECT_TRUE(ColourNear(At(x, y), ColourBetween(kPage, 0xFF555555u, 0.2f)));
    // No fill bar reaches above the curve: the pixel two rows over the
    // flat part's line is clear.
    const tagFilterValue flat = Handle(127, 0);
    m_mGraph.SetFilterType(127, false);
    m_mGraph.SetFilterValue(&flat, true);
    m_mGraph.SetEnabled(true);
    m_mGraph.Update(false, false);
    EXPECT_TRUE(ColourNear(At(x, m_mGraph.GetRect().top + 24), kPage));
    EXPECT_TRUE(ColourNear(At(x, m_mGraph.GetRect().top + 28), 0xFF555555u));
}

TEST_F(FilterGraphEditing, DraggingAHandleReportsValuesWithoutMovingIt)
{
    const tagHfcPoint h = HandleAt();
    // Inside the handle's box of 6 + 10 pixels.
    Press(h.x + 7, h.y - 7);
    EXPECT_TRUE(m_mGraph.HasMouseCapture());
    EXPECT_TRUE(m_mGraph.IsFocused());
    EXPECT_EQ(m_mListener.Take(), (Log{"keyset", "begin", "ptr 0 191 128"}));
    // With Shift a tenth of the range over the area per pixel: 20 pixels
    // right add 20 x 0.1 x 254 / 54 to b, 10 down take 10 x 0.1 x 254 / 37 from a.
    MoveTo(h.x + 27, h.y - 7, kQtShift);
    MoveTo(h.x + 27, h.y + 3, kQtShift);
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 0 191 137", "ptr 0 184 137"}));
    tagFilterValue v{};
    ASSERT_TRUE(m_mGraph.GetFilterValue(&v, 0));
    EXPECT_EQ(v.iA, 191);
    EXPECT_EQ(v.iB, 128);
    Release(h.x + 27, h.y + 3);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 0 184 137", "end", "lost"}));
}

TEST_F(FilterGraphEditing, PressesBesideTheHandleAndOnAReadOnlyGraphDoNothing)
{
    const tagHfcPoint h = HandleAt();
    const int presses = m_mLayer.presses;
    Press(h.x + 10, h.y + 2);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    Release(h.x + 10, h.y + 2);
    m_mGraph.SetControlReadOnly(true);
    EXPECT_TRUE(m_mGraph.IsReadOnly());
    Press(h.x + 30, h.y + 30);
    Press(h.x, h.y);
    EXPECT_FALSE(m_mGraph.HasMouseCapture());
    EXPECT_EQ(m_mLayer.presses, presses + 3);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(FilterGraphEditing, ArrowKeysStepTheSelectedHandle)
{
    m_mGraph.SetFocus(0);
    m_mListener.Take();
    struct Case {
        int key;
        const char* report;
    };
    const Case cases[] = {
        {kQtKeyRight, "ptr 0 191 129"},
        {kQtKeyLeft, "ptr 0 191 127"},
        {kQtKeyUp, "ptr 0 192 128"},
        {kQtKeyDown, "ptr 0 190 128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        PlatSimulateKey(Plat(), true, c.key, 0, nullptr, false);
        const Log log = m_mListener.Take();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1], c.report);
    }
    // At the top of the range the step is clamped.
    const tagFilterValue top{0, 254, 254};
    m_mGraph.SetFilterValue(&top, true);
    PlatSimulateKey(Plat(), true, kQtKeyUp, 0, nullptr, false);
    EXPECT_EQ(m_mListener.Take().back(), "ptr 0 254 254");
    m_mGraph.SetControlReadOnly(true);
    PlatSimulateKey(Plat(), true, kQtKeyUp, 0, nullptr, false);
    EXPECT_EQ(m_mListener.Take().size(), 1u);  // only the listener's offer
}
