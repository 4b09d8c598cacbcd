// The value bar: plain values over tenths, the bar's rectangle from the
// minimum and around the centre (both directions), a range without length,
// the disabled look, and the press and drag in tenths through the window
// (Shift, read-only, the end report).
#include "tests/support/ControlTestSupport.h"

#include "controls/CCustomValueBar.h"

using namespace ctltest;

namespace {
// Builds a value bar in either direction, with or without a centre, and checks its geometry, its
// pixels and its mouse handling. The widget value and the reports are plain parameter values,
// while a press or drag works on a separate value in tenths, read with GetDragValue, which keeps
// the fractions between moves. Each report is that drag value cut to a whole number, so small
// moves can repeat the same report.
constexpr int kLeft = 20, kTop = 20;

class CustomValueBar : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        Build(0, 100, true, false, 0);
    }
    void TearDown() override
    {
        m_mBar.Destroy();
        ControlWindowTest::TearDown();
    }
    // A 12 x 102 vertical or a 102 x 12 horizontal bar.
    void Build(int lo, int hi, bool vertical, bool centred, int centre)
    {
        // A rebuilt bar starts from the new block, so flags set by an earlier step, such as a
        // disabled state, have to be set again by the test.
        if (m_mBar.IsCreated())
            m_mBar.Destroy();
        // A border of 1 pixel on each side leaves 10 x 100 pixels for the bar itself, so with a
        // range of 100 one value is one pixel. Both image pointers are null, so the bar is drawn
        // from the two colours at the end.
        tagCustomValueBarParam p{
            kLeft,   kTop,   vertical ? 12 : 102, vertical ? 102 : 12, nullptr, nullptr, 0, 0, lo, hi, vertical,
            centred, centre, 0xFF30C030u,         0xFF808080u};
        ASSERT_TRUE(m_mBar.Create(&p, 7, 0));
        m_mBar.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mBar, false);
        m_mBar.Show(true);
    }
    CCustomValueBar m_mBar;
};
}  // namespace

TEST_F(CustomValueBar, KeepsTenthsButTakesAndGivesPlainValues)
{
    EXPECT_EQ(m_mBar.GetControlType(), kCustomTypeValueBar);
    m_mBar.SetValue(42);
    EXPECT_EQ(m_mBar.GetValue(), 42);
    // Unlike the slider, the widget value is not scaled: 42 stays 42, and tenths exist only in the
    // drag value.
    EXPECT_EQ(m_mBar.GetIntValue(), 42);
    m_mBar.SetValue(300);
    EXPECT_EQ(m_mBar.GetValue(), 100);  // clamped in plain values
    m_mBar.SetMaxValue(50);
    EXPECT_EQ(m_mBar.GetMaxValue(), 50);
    m_mBar.SetCenterValue(25);
    EXPECT_EQ(m_mBar.GetCenterValue(), 25);
    EXPECT_EQ(m_mBar.ConvertToIntValue(9), 9);
    CCustomValueBar other;
    EXPECT_FALSE(other.Create(nullptr, 0, 0));
}

TEST_F(CustomValueBar, TheBarGrowsFromTheMinimumOrAroundTheCentre)
{
    struct Case {
        const char* name;
        int lo, hi;
        bool vertical, centred;
        int centre, value;
        tagHfcRect bar;  // relative to the control
    };
    // Right and bottom are exclusive. Without a centre the bar's share is (value - lo) / (hi - lo)
    // of 100 pixels: 15 in 10..20 fills 50, from 51 to 101. With a centre the line sits at offset
    // 51 whatever the centre value is, as the last two cases show with 0 and 100, and it stays
    // covered when the bar grows either way. A value just above the centre still adds a pixel,
    // though 1 of 1000 is only a tenth of one.
    const Case cases[] = {
        {"vertical, half", 0, 100, true, false, 0, 50, {1, 51, 11, 101}},
        {"vertical, empty", 0, 100, true, false, 0, 0, {1, 101, 11, 101}},
        {"vertical, honours the minimum", 10, 20, true, false, 0, 15, {1, 51, 11, 101}},
        {"horizontal, a quarter", 0, 100, false, false, 0, 25, {1, 1, 26, 11}},
        {"vertical, at the centre: one pixel", -50, 50, true, true, 0, 0, {1, 51, 11, 52}},
        {"vertical, below the centre", -50, 50, true, true, 0, -25, {1, 51, 11, 77}},
        {"vertical, above the centre", -50, 50, true, true, 0, 25, {1, 27, 11, 52}},
        {"vertical, just above: two pixels", -500, 500, true, true, 0, 1, {1, 50, 11, 52}},
        {"horizontal, at the centre", -50, 50, false, true, 0, 0, {51, 1, 52, 11}},
        {"horizontal, below", -50, 50, false, true, 0, -50, {1, 1, 52, 11}},
        {"horizontal, above", -50, 50, false, true, 0, 50, {51, 1, 101, 11}},
        {"no range", 0, 0, true, false, 0, 0, {1, 101, 11, 101}},
        {"centre at the minimum", 0, 100, true, true, 0, 0, {1, 51, 11, 52}},
        {"centre at the maximum", 0, 100, true, true, 100, 100, {1, 51, 11, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.lo, c.hi, c.vertical, c.centred, c.centre);
        m_mBar.SetValue(c.value);
        const tagHfcRect r = m_mBar.GetBarRect();
        EXPECT_EQ(r.left - kLeft, c.bar.left);
        EXPECT_EQ(r.top - kTop, c.bar.top);
        EXPECT_EQ(r.right - kLeft, c.bar.right);
        EXPECT_EQ(r.bottom - kTop, c.bar.bottom);
        m_mBar.Update(true, false);  // drawn without dividing by zero
    }
}

TEST_F(CustomValueBar, DrawsTheBarFramedAndHalfTransparentWhileDisabled)
{
    Build(-50, 50, true, true, 0);
    m_mBar.SetValue(0);
    m_mBar.Update(true, false);
    EXPECT_EQ(At(kLeft + 5, kTop + 51), 0xFF30C030u);  // the centre line
    // The rows directly above and below stay 0, which proves the centre line is exactly one pixel
    // high.
    EXPECT_EQ(At(kLeft + 5, kTop + 50), 0u);
    EXPECT_EQ(At(kLeft + 5, kTop + 52), 0u);
    // The mask drops the alpha byte, so just the frame's colour is compared.
    EXPECT_EQ(At(kLeft, kTop + 30) & 0x00FFFFFFu, 0x00808080u);  // the frame
    m_mBar.SetEnabled(false);
    m_mBar.Update(false, false);
    // Half of the opaque alpha 0xFF, cut to a whole number, is 0x7F.
    EXPECT_EQ(At(kLeft + 5, kTop + 51) >> 24, 0x7Fu);
}

TEST_F(CustomValueBar, APressJumpsAndADragMovesInTenths)
{
    Press(kLeft + 5, kTop + 50);  // (100 - 50) x 1000 / 100 tenths
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 50"}));
    EXPECT_EQ(m_mBar.GetDragValue(), 500);
    MoveTo(kLeft + 5, kTop + 40);  // 10 pixels up: 100 tenths
    EXPECT_EQ(m_mListener.Take(), (Log{"value 60"}));
    MoveTo(kLeft + 5, kTop + 39, kQtShift);  // one pixel with Shift: one tenth
    // 600 + 1 = 601 tenths still cuts to 60, so the report repeats while the drag value moves on.
    EXPECT_EQ(m_mBar.GetDragValue(), 601);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 60"}));
    MoveTo(kLeft + 9, kTop + 39);  // sideways only: reported once, unchanged
    EXPECT_EQ(m_mBar.GetDragValue(), 601);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 60"}));
    // 139 pixels up would add 1390 tenths to 601; the result stops at the maximum of 1000,
    // reported as 100.
    MoveTo(kLeft + 5, kTop - 100);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 100"}));
    Release(kLeft + 5, kTop - 100);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    // Read-only and disabled bars take the press and do nothing.
    m_mBar.SetControlReadOnly(true);
    Press(kLeft + 6, kTop + 10);
    EXPECT_TRUE(m_mListener.Take().empty());
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    Release(kLeft + 6, kTop + 10);
    m_mBar.SetControlReadOnly(false);
    m_mBar.SetEnabled(false);
    // The layer's count must not change: the disabled bar consumes the press instead of letting it
    // through to the layer behind.
    const int presses = m_mLayer.presses;
    Press(kLeft + 5, kTop + 80);
    EXPECT_EQ(m_mLayer.presses, presses);
    EXPECT_TRUE(m_mListener.Take().empty());
    Release(kLeft + 5, kTop + 80);
}

TEST_F(CustomValueBar, AHorizontalBarWithAMinimumPressesFromIt)
{
    Build(-64, 63, false, false, 0);
    // 50 x 1270 / 100 = 635, and -640 + 635 = -5. The report cuts toward zero, so -5 tenths is 0
    // and not -1.
    Press(kLeft + 50, kTop + 5);                               // -640 + 50 x 1270 / 100 tenths
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 0"}));  // -5 tenths
    EXPECT_EQ(m_mBar.GetDragValue(), -5);
    MoveTo(kLeft + 60, kTop + 5);
    // Ten pixels add 10 x 1270 / 100 = 127 tenths, so -5 becomes 122. Multiplying before dividing
    // matters: a step cut to 12 per pixel, as the slider uses, would give 115.
    EXPECT_EQ(m_mBar.GetDragValue(), 122);
    Release(kLeft + 60, kTop + 5);
}
