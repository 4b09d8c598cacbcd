// The rotary knob driven through the window's input routing: the angles of
// the absolute mode and its dead zone, the snapping steps of the linear mode
// and its unclamped overshoot, the relative circular mode's 1.2 ranges per
// turn, Option and Command at the press, one end report however the capture
// ends, and the strip frame shown for a value (single-frame strips and an
// empty range included).
#include "tests/support/ControlTestSupport.h"

#include <cmath>

#include "framework/hfc/CHfcCtrlKnob.h"

using namespace ctltest;

namespace {
constexpr int kLeft = 100, kTop = 40, kSize = 40;

class Knob : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pStrip = MakeStrip(kSize, kSize, 128);
        Build(0, 1778, 7, 128);
    }
    void TearDown() override
    {
        m_mKnob.Destroy();
        ControlWindowTest::TearDown();
    }
    void Build(int lo, int hi, int step, int frames, CHfcBmp* strip = nullptr)
    {
        if (m_mKnob.IsCreated())
            m_mKnob.Destroy();
        tagHfcCtrlKnobParam p{};
        p.iX = kLeft;
        p.iY = kTop;
        p.pBmpKnob = strip != nullptr ? strip : m_pStrip.get();
        p.iFrames = frames;
        p.iMin = lo;
        p.iMax = hi;
        p.iDragStep = step;
        ASSERT_TRUE(m_mKnob.Create(&p, 4, 0));
        m_mKnob.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mKnob, false);
        m_mKnob.Show(true);
    }
    // Knob-local points through the window.
    void KPress(int x, int y, uint32_t mods = 0) { Press(kLeft + x, kTop + y, mods); }
    void KMove(int x, int y, uint32_t mods = 0) { MoveTo(kLeft + x, kTop + y, mods); }
    void KRelease(int x, int y) { Release(kLeft + x, kTop + y); }
    // The point at `degrees` (mathematical angle) and radius 15 around the centre.
    static tagHfcPoint OnCircle(float degrees)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        return tagHfcPoint{static_cast<int>(std::lround(20 + 15 * std::cos(a))),
                           static_cast<int>(std::lround(20 - 15 * std::sin(a)))};
    }

    std::unique_ptr<CHfcBmp> m_pStrip;
    CHfcCtrlKnob m_mKnob;
};
}  // namespace

TEST_F(Knob, CreateTakesItsSizeFromTheStripAndNeedsOne)
{
    EXPECT_EQ(m_mKnob.GetWidth(), 40);
    EXPECT_EQ(m_mKnob.GetHeight(), 40);
    EXPECT_EQ(m_mKnob.GetMaxIntValue(), 1778);
    EXPECT_EQ(m_mKnob.GetId(), 4);
    CHfcCtrlKnob other;
    EXPECT_FALSE(other.Create(nullptr, 0, 0));
    tagHfcCtrlKnobParam p{};
    EXPECT_FALSE(other.Create(&p, 0, 0));
    EXPECT_FALSE(other.IsCreated());
    // A frame count of 0 takes the whole strip as one frame.
    p.pBmpKnob = m_pStrip.get();
    ASSERT_TRUE(other.Create(&p, 0, 0));
    EXPECT_EQ(other.GetHeight(), 40 * 128);
    // Values are clamped to the range; no report.
    m_mKnob.SetIntValue(5000, true);
    EXPECT_EQ(m_mKnob.GetIntValue(), 1778);
    m_mKnob.SetIntValue(-3, true);
    EXPECT_EQ(m_mKnob.GetIntValue(), 0);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(Knob, AbsoluteAnglesRunClockwiseFrom246To294Degrees)
{
    struct Case {
        const char* name;
        int x, y;
        double fraction;
    };
    const Case cases[] = {
        {"straight above the centre", 20, 2, 0.5},        {"on the 246 degree ray", 14, 34, 0.0},
        {"below the centre, slightly left", 19, 36, 0.0}, {"below the centre, slightly right", 21, 36, 1.0},
        {"to the right", 36, 20, 1.0 - 66.0 / 312.0},     {"to the left", 4, 20, 1.0 - 246.0 / 312.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(m_mKnob.ValueFromPoint(c.x, c.y), c.fraction, 1e-9);
    }
    // A press in the absolute mode jumps to the pointer.
    CHfcControl::SetGlobalKnobMode(0);
    KPress(20, 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 889"}));
    KRelease(20, 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
}

TEST_F(Knob, AbsoluteDragsNeverWrapAcrossTheDeadZone)
{
    CHfcControl::SetGlobalKnobMode(0);
    const tagHfcPoint nearMax = OnCircle(300);  // 306 of 312 degrees from the minimum
    KPress(nearMax.x, nearMax.y);
    const Log first = m_mListener.Take();
    ASSERT_EQ(first.size(), 2u);
    KMove(21, 36);  // right half of the dead zone: the maximum
    EXPECT_EQ(m_mListener.Take(), (Log{"value 1778"}));
    KMove(19, 36);  // left half: pinned at the maximum, nothing new
    const tagHfcPoint nearMin = OnCircle(240);
    KMove(nearMin.x, nearMin.y);
    EXPECT_TRUE(m_mListener.Take().empty());
    // Back within half a turn of the last accepted position: follows again.
    KMove(nearMax.x, nearMax.y);
    EXPECT_EQ(m_mListener.Take(), (Log{first[1]}));
    KRelease(nearMax.x, nearMax.y);
}

TEST_F(Knob, LinearDragsSnapToTheStepInTheDirectionOfTheMotion)
{
    struct Case {
        const char* name;
        int value, dy;
        uint32_t mods;
        int reported;
    };
    const Case cases[] = {
        {"up one pixel from 10", 10, -1, 0, 14},    {"down one pixel from 10", 10, 1, 0, 7},
        {"up three pixels from 14", 14, -3, 0, 35}, {"up one pixel with Shift", 10, -1, kQtShift, 11},
        {"down past the minimum", 10, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mKnob.SetIntValue(c.value, true);
        KPress(20, 20);
        EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value " + std::to_string(c.value)}));
        KMove(20, 20 + c.dy, c.mods);
        EXPECT_EQ(m_mListener.Take(), (Log{"value " + std::to_string(c.reported)}));
        KRelease(20, 20 + c.dy);
        EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
        KMove(60, 60);  // away, so that the next press is not a double click
        Press(10, 150);
        Release(10, 150);
    }
    // A move without vertical motion does not even snap to the grid.
    m_mKnob.SetIntValue(10, true);
    KPress(20, 20);
    m_mListener.Take();
    KMove(35, 20);
    EXPECT_TRUE(m_mListener.Take().empty());
    KRelease(35, 20);
}

TEST_F(Knob, ALinearOvershootMustComeBackBeforeTheValueMoves)
{
    Build(0, 100, 1, 128);
    m_mKnob.SetIntValue(90, true);
    KPress(20, 30);
    m_mListener.Take();
    KMove(20, 0);  // 30 up: 120, shown as 100
    EXPECT_EQ(m_mListener.Take(), (Log{"value 100"}));
    KMove(20, 19);  // 19 back: 101, still the maximum
    EXPECT_TRUE(m_mListener.Take().empty());
    KMove(20, 21);  // 2 more: 99
    EXPECT_EQ(m_mListener.Take(), (Log{"value 99"}));
    KRelease(20, 21);
}

TEST_F(Knob, ARelativeCircleIsOnePointTwoRanges)
{
    Build(0, 1000, 7, 128);
    CHfcControl::SetGlobalKnobMode(1);
    KPress(OnCircle(90).x, OnCircle(90).y);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin"}));  // no value at the press
    // One full clockwise turn in 16 steps: the accumulator passes the maximum.
    for (int i = 1; i <= 16; ++i)
        KMove(OnCircle(90.0f - 22.5f * i).x, OnCircle(90.0f - 22.5f * i).y);
    Log cw = m_mListener.Take();
    ASSERT_FALSE(cw.empty());
    EXPECT_EQ(cw.back(), "value 1000");
    // A quarter turn back takes 0.3 ranges off about 1.2 ranges.
    for (int i = 1; i <= 4; ++i)
        KMove(OnCircle(-270.0f + 22.5f * i).x, OnCircle(-270.0f + 22.5f * i).y);
    const Log ccw = m_mListener.Take();
    ASSERT_FALSE(ccw.empty());
    const int last = std::stoi(ccw.back().substr(6));
    EXPECT_NEAR(last, 900, 40);
    const tagHfcPoint end = OnCircle(0);
    KRelease(end.x, end.y);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
}

TEST_F(Knob, OptionAtThePressSwapsTheModeForThatPressOnly)
{
    struct Case {
        int global;
        uint32_t mods;
        int mode;
    };
    const Case cases[] = {{2, kQtAlt, 0}, {0, kQtAlt, 2}, {1, kQtAlt, 2}, {2, 0, 2}, {1, 0, 1}, {0, 0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.global) + (c.mods ? " with Option" : ""));
        CHfcControl::SetGlobalKnobMode(c.global);
        const int x = 8 + 4 * (n++ % 3);  // presses apart, never a double click
        KPress(x, 20, c.mods);
        EXPECT_EQ(m_mKnob.GetDragMode(), c.mode);
        KRelease(x, 20);
    }
}

TEST_F(Knob, CommandClickTakesTheListenersDefaultAndStillDrags)
{
    m_mListener.hasDefault = true;
    m_mListener.defaultValue = 700;
    m_mKnob.SetIntValue(100, true);
    KPress(20, 20, kQtControl);
    EXPECT_EQ(m_mKnob.GetIntValue(), 700);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 700"}));
    KMove(20, 19);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 707"}));
    KRelease(20, 19);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    // Without Command the default is not asked for.
    KPress(30, 30);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 700"}));
    KRelease(30, 30);
}

TEST_F(Knob, EveryPressEndsWithOneEndReportAndTheListenerMayTakeEvents)
{
    KPress(20, 20);
    // The release never came; the next press reaches the holder: the first
    // edit ends before the second begins.
    Press(kLeft + 30, kTop + 30);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 0", "end", "begin", "value 0"}));
    KRelease(30, 30);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);

    // A consumed press does nothing more; a consumed move reports nothing.
    m_mListener.consumeDown = true;
    KMove(0, 0);
    Press(10, 150);
    Release(10, 150);
    KPress(10, 10);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    EXPECT_TRUE(m_mListener.Take().empty());
    m_mListener.consumeDown = false;
    m_mListener.consumeMove = true;
    KPress(20, 20);
    KMove(20, 10);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 0"}));
    KRelease(20, 10);
    m_mListener.Take();

    // The right button is always taken; the listener hears of it.
    const int presses = m_mLayer.presses;
    KPress(20, 20, 0);
    KRelease(20, 20);
    m_mListener.Take();
    PlatSimulateMouse(Plat(), 1, 2, kLeft + 5, kTop + 5, 0);
    PlatSimulateMouse(Plat(), 2, 2, kLeft + 5, kTop + 5, 0);
    EXPECT_EQ(m_mListener.Take(), (Log{"rdown"}));
    EXPECT_EQ(m_mLayer.presses, presses);
}

TEST_F(Knob, TheStripFrameFollowsTheValue)
{
    struct Case {
        const char* name;
        int hi, frames, value, frame;
    };
    const Case cases[] = {
        {"minimum", 1778, 128, 0, 0},       {"maximum", 1778, 128, 1778, 127}, {"half way", 1778, 128, 889, 63},
        {"single frame", 1778, 1, 1778, 0}, {"no range", 0, 128, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(0, c.hi, 7, c.frames);
        m_mKnob.SetIntValue(c.value, true);
        EXPECT_EQ(m_mKnob.GetFrameIndex(), c.frame);
        m_mKnob.Update(false, false);
        EXPECT_EQ(At(kLeft + 20, kTop + 20), FrameColour(c.frame));
    }
    // The back image is drawn under the frame; a strip with a transparent
    // frame shows it.
    auto clear = std::make_unique<CHfcBmp>();
    clear->Create(kSize, kSize);
    auto back = MakeSolid(kWidth, kHeight, 0xFF102030u);
    Build(0, 10, 1, 1, clear.get());
    m_mKnob.SetBackBmp(back.get(), true);
    m_mKnob.Update(false, false);
    EXPECT_EQ(At(kLeft + 3, kTop + 3), 0xFF102030u);
}
