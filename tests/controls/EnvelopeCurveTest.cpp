// The envelope curve: the shape table against its rule, the points from
// levels and times, the setters, which segments are curved and which
// straight, and the point drag through the window's input: begin and end
// around it, the level and time a dragged point would take (only the level
// for the first point), the hit box, the dragged point's colours, and the
// point staying where the page put it.
#include "tests/support/ControlTestSupport.h"
#include "tests/support/GraphTestSupport.h"

#include <cmath>

#include "controls/CCustomEnvelopeCurve.h"

using namespace ctltest;

namespace {
using Value = CHfcCtrlEnvelopeCurve::tagEnvelopeValue;

// The synth page's curve: 199 x 63, five points of 7 pixels.
constexpr int kLeft = 20, kTop = 20;
constexpr uint32_t kPage = 0xFF15191Cu, kLine = kSynthGraphColour, kDragFill = 0xFFE61A1Au;

tagHfcCtrlEnvelopeCurveParam PageParam(CHfcBmp* back)
{
    return EnvelopePageParam(back, kLeft, kTop);
}

// Sets the five points from four values. On the synth page a full time is a slot of (199 - 7) / 4
// = 48 pixels and a full level is 63 - 7 = 56 pixels. A time of 64 thus gives 64 x 48 / 127 = 24
// pixels and a level of 80 gives 35, so the sustain points stand at y = 59 - 35 = 24. They lie one
// whole slot apart, whatever the four values are.
void SetAdsr(CHfcCtrlEnvelopeCurve& e, int attack, int decay, int sustain, int release)
{
    SetEnvelopeFromAdsr(e, attack, decay, sustain, release);
}

class EnvelopeListener : public RecordingListener {
public:
    // The untyped pointer is read as one envelope value. Its fields are turned into text at once,
    // in the order index, level, time, curve, so the pointer is not kept after the call.
    void OnHfcCtrlPtrValueChanged(CHfcControl*, void* p) override
    {
        const auto* v = static_cast<const Value*>(p);
        Add("ptr " + std::to_string(v->iIndex) + " " + std::to_string(v->iLevel) + " " + std::to_string(v->iTime) +
            " " + std::to_string(v->iCurve));
    }
};

class EnvelopeCurve : public ControlWindowTest {
protected:
    // The page bitmap is a member of the fixture, so the raw pointer handed to Create stays valid
    // until TearDown has destroyed the curve. The closing Update draws the points before a test
    // reads pixels.
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pPage = MakeSolid(kWidth, kHeight, kPage);
        const tagHfcCtrlEnvelopeCurveParam p = PageParam(m_pPage.get());
        ASSERT_TRUE(m_mCurve.Create(&p, 91, 4));
        m_mCurve.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mCurve, false);
        m_mCurve.Show(true);
        // Points (3, 59), (27, 3), (51, 24), (99, 24), (123, 59).
        SetAdsr(m_mCurve, 64, 64, 80, 64);
        m_mCurve.Update(false, false);
    }
    void TearDown() override
    {
        m_mCurve.Destroy();
        ControlWindowTest::TearDown();
    }
    // Point i in window pixels.
    tagHfcPoint At(int i)
    {
        // GetPoint counts from the control's corner while the mouse helpers take window pixels,
        // hence the added offset.
        const tagHfcPoint p = m_mCurve.GetPoint(i);
        return tagHfcPoint{kLeft + p.x, kTop + p.y};
    }
    // The At above hides the base class's At(x, y), so the pixel reader has to name the base
    // class.
    uint32_t Pixel(int x, int y) { return ControlWindowTest::At(x, y); }

    std::unique_ptr<CHfcBmp> m_pPage;
    CCustomEnvelopeCurve m_mCurve;
    EnvelopeListener m_mListener;
};
}  // namespace

TEST(EnvelopeCurveMaths, TheShapesRiseFromZeroToOneByTheirRule)
{
    const auto& t = CHfcCtrlEnvelopeCurve::sm_afCurveTable;
    // The strength is a in (1 - exp(-a u)) / (1 - exp(-a)). A positive one rises early, a negative
    // one late: at column 64, where u is 0.25, row 0 is already at 0.86 and row 4 still at 0.016.
    // A strength of 0 would make this 0 / 0, so row 3 is left out of the loop and is checked to
    // hold zeros instead.
    const double strength[] = {7.767098, 4.891619, 2.562836, 0, -5.049670};
    for (int k : {0, 1, 2, 4}) {
        SCOPED_TRACE(k);
        const auto& row = t[static_cast<size_t>(k)];
        // The ends are 0 and 1 whatever the strength, so they can be held to a tighter tolerance
        // than the columns between, which depend on the strengths' six decimals.
        EXPECT_NEAR(row[0], 0.0, 1e-12);
        EXPECT_NEAR(row[255], 1.0, 1e-12);
        for (int j : {1, 64, 128, 200, 254}) {
            const double u = j / 255.0, a = strength[k];
            EXPECT_NEAR(row[static_cast<size_t>(j)], (1 - std::exp(-a * u)) / (1 - std::exp(-a)), 1e-7) << j;
        }
        for (int j = 1; j < 256; ++j)
            EXPECT_GT(row[static_cast<size_t>(j)], row[static_cast<size_t>(j - 1)]) << j;
    }
    // Convex rows lie above the diagonal, strongest first; the concave row below.
    EXPECT_GT(t[0][64], t[1][64]);
    EXPECT_GT(t[1][64], t[2][64]);
    EXPECT_GT(t[2][64], 64 / 255.0);
    EXPECT_LT(t[4][64], 64 / 255.0);
    for (double v : t[3])
        EXPECT_EQ(v, 0.0);
}

TEST(EnvelopeCurveMaths, PointsStandByLevelAndByTimeWithinTheirSlot)
{
    struct Case {
        const char* name;
        int width, height, size, count;
        std::vector<Value> values;
        std::vector<tagHfcPoint> points;
    };
    // A slot is (width - size) / (count - 1) in whole pixels, and each x starts from the previous
    // point's x. In the second case the slot is 245 / 2 = 122, so a time of 64 gives 61 pixels: x
    // = 63, then 63 + 122 = 185. Levels count up from the bottom, so 64 gives y = 97 - 47 = 50. A
    // time of 0 puts a point straight above or below the one before it, or on top of it.
    const Case cases[] = {
        {"bottom to top on 250 x 100", 250, 100, 5, 2, {{0, 0, 0, 3}, {1, 127, 127, 3}}, {{2, 97}, {247, 2}}},
        {"half a slot, half the height",
         250,
         100,
         5,
         3,
         {{0, 0, 0, 3}, {1, 64, 64, 3}, {2, 0, 127, 3}},
         {{2, 97}, {2 + 64 * 122 / 127, 97 - 64 * 95 / 127}, {2 + 64 * 122 / 127 + 122, 97}}},
        {"the synth page's initial points",
         199,
         63,
         7,
         5,
         {{0, 0, 0, 3}, {1, 127, 0, 2}, {2, 0, 0, 1}, {3, 0, 127, 3}, {4, 0, 0, 1}},
         {{3, 59}, {3, 3}, {3, 59}, {51, 59}, {51, 59}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagHfcCtrlEnvelopeCurveParam p = CHfcCtrlEnvelopeCurve::sm_mInitParam;
        p.iWidth = c.width;
        p.iHeight = c.height;
        p.iPointSize = c.size;
        p.iPointCount = c.count;
        CHfcCtrlEnvelopeCurve e;
        ASSERT_TRUE(e.Create(&p, 0, 0));
        // This form of the setter takes the index from the value and places the points at once,
        // even with false: they are read back without a call to CalcPoints.
        for (const Value& v : c.values)
            e.SetEnvelopeValue(&v, false);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(e.GetPoint(i).x, c.points[static_cast<size_t>(i)].x) << i;
            EXPECT_EQ(e.GetPoint(i).y, c.points[static_cast<size_t>(i)].y) << i;
        }
    }
}

TEST(EnvelopeCurveMaths, CreateAndTheSettersKeepTheirPointsInRange)
{
    CCustomEnvelopeCurve e;
    Value v{};
    EXPECT_FALSE(e.GetEnvelopeValue(&v, 0));
    EXPECT_FALSE(e.GetEnvelopeAllValue(&v));
    EXPECT_FALSE(e.Create(nullptr, 0, 0));
    tagHfcCtrlEnvelopeCurveParam p = PageParam(nullptr);
    // Two points are the least, since the slot width is divided by the count less one. The block
    // is rebuilt before each attempt, so one field at a time is wrong, and a failed Create does
    // not prevent the later good one.
    p.iPointCount = 1;
    EXPECT_FALSE(e.Create(&p, 0, 0));
    p = PageParam(nullptr);
    p.iHeight = 0;
    EXPECT_FALSE(e.Create(&p, 0, 0));
    p = PageParam(nullptr);
    ASSERT_TRUE(e.Create(&p, 91, 4));
    EXPECT_EQ(e.GetControlType(), kCustomTypeEnvelopeCurve);
    EXPECT_EQ(e.GetCustomParam().iPointSize, 7);
    EXPECT_EQ(e.GetRect().right, kLeft + 199);
    EXPECT_EQ(e.GetMaxIntValue(), 127);
    EXPECT_TRUE(e.IsDirty());
    ASSERT_TRUE(e.GetEnvelopeValue(&v, 4));
    EXPECT_EQ(v.iIndex, 4);
    EXPECT_EQ(v.iCurve, 3);
    EXPECT_FALSE(e.GetEnvelopeValue(&v, 5));
    // Without recalculation the points wait for CalcPoints.
    const Value attack{9, 127, 127, 2};
    // The index argument decides which point is set; the 9 inside the value is ignored, and the
    // stored value reads back with index 1. After CalcPoints the full time moves the point by a
    // whole slot, from 3 to 3 + 48 = 51.
    e.SetEnvelopeValue(1, &attack, false, false);
    EXPECT_EQ(e.GetPoint(1).x, 3);
    e.CalcPoints();
    EXPECT_EQ(e.GetPoint(1).x, 51);
    ASSERT_TRUE(e.GetEnvelopeValue(&v, 1));
    EXPECT_EQ(v.iIndex, 1);
    EXPECT_EQ(v.iLevel, 127);
    // Indexes outside the points are ignored.
    const Value outside{5, 100, 100, 1};
    // 5 is one past the last point and -1 is before the first. The level of point 4 stays 0, which
    // shows that an index too high is dropped and not clamped to the last point.
    e.SetEnvelopeValue(&outside, true);
    e.SetEnvelopeValue(-1, &outside, true, true);
    Value all[5] = {};
    ASSERT_TRUE(e.GetEnvelopeAllValue(all));
    EXPECT_EQ(all[4].iLevel, 0);
    // One value is enough here: it is given to all five points. The dirty flag is cleared first,
    // so that it can have been set by this call alone.
    const Value same{0, 50, 10, 4};
    e.SetDirty(false);
    e.SetEnvelopeAllValue(&same, true);
    EXPECT_TRUE(e.IsDirty());
    ASSERT_TRUE(e.GetEnvelopeAllValue(all));
    for (const Value& a : all) {
        EXPECT_EQ(a.iLevel, 50);
        EXPECT_EQ(a.iCurve, 4);
    }
    e.Destroy();
    EXPECT_FALSE(e.GetEnvelopeValue(&v, 0));
}

TEST(EnvelopeCurveMaths, ARangeWithoutAPositiveMaximumDividesByOne)
{
    tagHfcCtrlEnvelopeCurveParam p = PageParam(nullptr);
    // Both mappings divide by the maximum, so 0 needs a substitute. With a divisor of 1, a value
    // of 1 already spans the whole slot and the whole height.
    p.iMaxValue = 0;
    CHfcCtrlEnvelopeCurve e;
    ASSERT_TRUE(e.Create(&p, 0, 0));
    const Value v{1, 1, 1, 1};
    e.SetEnvelopeValue(&v, true);
    // 1 x slot / 1 and 1 x H' / 1.
    EXPECT_EQ(e.GetPoint(1).x, 3 + 48);
    EXPECT_EQ(e.GetPoint(1).y, 59 - 56);
}

TEST(EnvelopeCurveMaths, OnlyNarrowSlopingSegmentsOfACurvedShapeAreCurved)
{
    struct Case {
        const char* name;
        int width;
        Value to;  // point 1, from point 0 at level 0
        // A curved segment has one line more than its width in pixels, a straight one a single
        // line. On 250 pixels a time of 100 is 100 x 245 / 127 = 192 wide and so gives 193 lines.
        // On 600 pixels a time of 60 is 281 wide, which is past the limit, and one line remains.
        size_t lines;
    };
    // On 250 x 100 with s = 5 a full time is 245 pixels; 600 wide, 595.
    const Case cases[] = {
        {"convex", 250, {1, 127, 100, 1}, static_cast<size_t>(100 * 245 / 127) + 1},
        {"concave", 250, {1, 127, 60, 4}, static_cast<size_t>(60 * 245 / 127) + 1},
        {"straight shape 3", 250, {1, 127, 100, 3}, 1},
        {"shape 5 and above", 250, {1, 127, 100, 5}, 1},
        {"negative shape", 250, {1, 127, 100, -1}, 1},
        {"no width", 250, {1, 127, 0, 0}, 1},
        {"flat", 250, {1, 0, 100, 0}, 1},
        {"256 pixels or more", 600, {1, 127, 60, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagHfcCtrlEnvelopeCurveParam p = CHfcCtrlEnvelopeCurve::sm_mInitParam;
        p.iWidth = c.width;
        p.iPointCount = 2;
        CHfcCtrlEnvelopeCurve e;
        ASSERT_TRUE(e.Create(&p, 0, 0));
        e.SetEnvelopeValue(&c.to, false);
        const auto lines = e.GetSegmentLines(1);
        // The count is asserted and not merely expected, because front and back need at least one
        // line.
        ASSERT_EQ(lines.size(), c.lines);
        const tagHfcPoint a = e.GetPoint(0), b = e.GetPoint(1);
        // The first line starts exactly on one point and the last ends exactly on the other, so
        // neighbouring segments meet without a gap.
        EXPECT_EQ(lines.front().fX0, a.x);
        EXPECT_EQ(lines.front().fY0, a.y);
        EXPECT_EQ(lines.back().fX1, b.x);
        EXPECT_EQ(lines.back().fY1, b.y);
        // Each step of a curve follows its shape, column by column.
        const int dx = b.x - a.x, dy = b.y - a.y;
        // The first and last lines are skipped. With a single line the loop does not run at all,
        // which keeps shapes -1 and 5 from indexing the table and a width of 0 from dividing.
        // Otherwise column j is stretched over the 256 entries: at j = 96 of 192 it reads entry
        // 127.
        for (size_t j = 1; j + 1 < lines.size(); ++j) {
            const auto& shape = CHfcCtrlEnvelopeCurve::sm_afCurveTable[static_cast<size_t>(c.to.iCurve)];
            const double u = shape[static_cast<size_t>(static_cast<int>(j) * 255 / dx)];
            EXPECT_FLOAT_EQ(lines[j].fX1, static_cast<float>(a.x + static_cast<int>(j)));
            EXPECT_NEAR(lines[j].fY1, a.y + u * dy, 1e-4);
        }
    }
}

TEST_F(EnvelopeCurve, DraggingAPointReportsWhereItWouldGoWithoutMovingIt)
{
    const tagHfcPoint p = At(2);
    ASSERT_EQ(p.x, kLeft + 51);
    ASSERT_EQ(p.y, kTop + 24);
    Press(p.x, p.y);
    EXPECT_TRUE(m_mCurve.HasMouseCapture());
    EXPECT_EQ(m_mCurve.GetDraggedPoint(), 2);
    // The press reports the stored value and not one worked out from the mouse: the stored time is
    // 64, while the formula below would give 24 x 127 / 48 = 63.
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "ptr 2 80 64 1"}));
    // level = max - (y - s/2) max / H', time = (x - x1) max / slot.
    MoveTo(p.x + 10, p.y - 5);
    // The point is now aimed at (61, 19). The level is 127 - 16 x 127 / 56 = 91 and the time,
    // counted from point 1 at x = 27, is 34 x 127 / 48 = 89, both divisions rounded down.
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 2 91 89 1"}));
    EXPECT_EQ(m_mCurve.GetPoint(2).x, 51);
    MoveTo(p.x + 10, p.y - 5);  // the same point: reported once more
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 2 91 89 1"}));
    // Far outside, both stop at the range.
    MoveTo(p.x + 300, p.y - 70);
    // The capture keeps the moves coming although the mouse is outside the control, here even left
    // of the window at x = -29.
    MoveTo(p.x - 100, p.y + 200);
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 2 127 127 1", "ptr 2 0 0 1"}));
    Release(p.x - 100, p.y + 200);
    EXPECT_FALSE(m_mCurve.HasMouseCapture());
    // -2 stands for no drag in this control.
    EXPECT_EQ(m_mCurve.GetDraggedPoint(), -2);
    // The end reports the point's stored value.
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 2 80 64 1", "end"}));
}

TEST_F(EnvelopeCurve, TheFirstPointOnlyChangesItsLevel)
{
    const tagHfcPoint p = At(0);
    Press(p.x, p.y);
    // The point starts at y = 59 and is pulled to 30, so the level is 127 - 27 x 127 / 56 = 66.
    // The 37 pixels to the right are ignored and the time stays 0, because there is no earlier
    // point to count from.
    MoveTo(p.x + 37, p.y - 29);
    Release(p.x + 37, p.y - 29);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "ptr 0 0 0 3", "ptr 0 66 0 3", "ptr 0 0 0 3", "end"}));
}

TEST_F(EnvelopeCurve, APressHitsInsideThePointsBoxOnly)
{
    const tagHfcPoint p = At(2);
    // With a size of 7 the box runs from 6 before the point to 7 after it. Without its borders, -5
    // to 6 remain, so it reaches one pixel further right and down than left and up.
    struct Case {
        int dx, dy;
        bool hits;
    };
    // The box runs from x - (s/2 + 3) to that + s + 6, its borders excluded.
    const Case cases[] = {{-5, 0, true},  {6, 0, true},  {0, -5, true},  {0, 6, true},
                          {-6, 0, false}, {7, 0, false}, {0, -6, false}, {0, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        const int presses = m_mLayer.presses;
        Press(p.x + c.dx, p.y + c.dy);
        EXPECT_EQ(m_mCurve.HasMouseCapture(), c.hits);
        // A press that hits is kept from the layer, and one that misses goes on to it.
        EXPECT_EQ(m_mLayer.presses, presses + (c.hits ? 0 : 1));
        Release(p.x + c.dx, p.y + c.dy);
        m_mListener.Take();
        // Far apart, so that the next press is not a double click.
        Press(kLeft + 180, kTop + 5);
        Release(kLeft + 180, kTop + 5);
    }
}

TEST_F(EnvelopeCurve, OverlappingPointsGiveTheHighestNumberedOne)
{
    // No sustain and no release: points 3 and 4 stand on each other.
    SetAdsr(m_mCurve, 64, 64, 0, 0);
    // The points are read after SetAdsr, since At returns copies of the places as they are then.
    // The press below lies inside both boxes, so the numbering alone decides between them.
    const tagHfcPoint p3 = At(3), p4 = At(4);
    ASSERT_EQ(p3.x, p4.x);
    ASSERT_EQ(p3.y, p4.y);
    Press(p3.x + 2, p3.y - 2);
    EXPECT_EQ(m_mCurve.GetDraggedPoint(), 4);
    Release(p3.x + 2, p3.y - 2);
}

TEST_F(EnvelopeCurve, TheDraggedPointIsDrawnInItsOwnColours)
{
    const tagHfcPoint p = At(1);
    EXPECT_TRUE(ColourNear(Pixel(p.x, p.y), kLine));
    Press(p.x, p.y);
    // The press changes the state, and the Update puts it on screen. Without one after the press
    // and another after the release, the pixel would still show the earlier colour.
    m_mCurve.Update(false, false);
    EXPECT_TRUE(ColourNear(Pixel(p.x, p.y), kDragFill));
    Release(p.x, p.y);
    m_mCurve.Update(false, false);
    EXPECT_TRUE(ColourNear(Pixel(p.x, p.y), kLine));
}

TEST_F(EnvelopeCurve, PressesBetweenPointsAndPressesTheListenerTakesDoNothing)
{
    const int presses = m_mLayer.presses;
    // This place is midway between points 2 and 3 and well below both, outside every box.
    Press(kLeft + 75, kTop + 50);
    EXPECT_FALSE(m_mCurve.HasMouseCapture());
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    Release(kLeft + 75, kTop + 50);
    m_mListener.consumeDown = true;
    const tagHfcPoint p = At(2);
    Press(p.x, p.y);
    EXPECT_FALSE(m_mCurve.HasMouseCapture());
    // The listener is asked before the point is grabbed, so a consumed press gives no "begin". The
    // log has not been emptied since the start, so this also shows that the earlier press reported
    // nothing.
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(EnvelopeCurve, CommandClickAsksForADefault)
{
    m_mListener.hasDefault = true;
    m_mListener.defaultValue = 42;
    const tagHfcPoint p = At(2);
    // Qt reports the Command key as its Control modifier on macOS. The listener's default goes to
    // the control's own int value, which is separate from the values of the points.
    Press(p.x, p.y, kQtControl);
    EXPECT_EQ(m_mCurve.GetIntValue(), 42);
    // The press still grabs the point.
    EXPECT_TRUE(m_mCurve.HasMouseCapture());
    Release(p.x, p.y);
}

TEST_F(EnvelopeCurve, LosingTheCaptureEndsTheDragWithTheStoredValue)
{
    const tagHfcPoint p = At(4);
    Press(p.x, p.y);
    // Three pixels further right would be a time of 27 x 127 / 48 = 71. The end still reports 64,
    // so a drag cut short leaves the listener with the stored value and not the last place of the
    // mouse.
    MoveTo(p.x + 3, p.y);
    m_mListener.Take();
    m_mCurve.Hide(true);
    EXPECT_EQ(m_mCurve.GetDraggedPoint(), -2);
    EXPECT_EQ(m_mListener.Take(), (Log{"ptr 4 0 64 1", "end"}));
}
