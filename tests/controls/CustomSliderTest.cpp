// The bound slider: tenths of the parameter, units per pixel from the range
// over the travel (and with Shift), the wheel through the window, range
// changes, a travel of 0, and the thumb or the slider itself while disabled.
#include "tests/support/ControlTestSupport.h"

#include "controls/CCustomSlider.h"

using namespace ctltest;

namespace {
// Drives one slider widget through the window and compares what its listener records. Setters put
// the widget in a known state, then Press, MoveTo, Release and Wheel send the input, and Take
// hands back the reports gathered since the previous Take, so each expected log covers just the
// steps before it. The reports carry widget units, ten to one parameter value. Tests that need
// another range, travel or disabled thumb rebuild the same slider with Build.
constexpr int kLeft = 100, kTop = 10;

class CustomSlider : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        // The three solid colours differ, so one sampled pixel tells which image was drawn there
        // last.
        m_pThumb = MakeSolid(14, 10, 0xFFF0F0F0u);
        m_pThumbOff = MakeSolid(14, 10, 0xFF707070u);
        m_pBack = MakeSolid(kWidth, kHeight, 0xFF182838u);
        Build(0, 127, 100, false);
    }
    void TearDown() override
    {
        m_mSlider.Destroy();
        ControlWindowTest::TearDown();
    }
    // Replaces the slider, so listener, layer entry and visibility are set up again after each
    // Create. A failed ASSERT_TRUE leaves Build alone; the calling test still runs on.
    void Build(int lo, int hi, int travel, bool disabledThumb)
    {
        if (m_mSlider.IsCreated())
            m_mSlider.Destroy();
        // Filled by position: travel, lo and hi are neighbouring ints, and swapping them would
        // still compile.
        tagCustomSliderParam p{kLeft,         kTop,   14, 110, m_pThumb.get(),
                               m_pBack.get(), travel, lo, hi,  disabledThumb ? m_pThumbOff.get() : nullptr};
        ASSERT_TRUE(m_mSlider.Create(&p, 5, 0));
        m_mSlider.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mSlider, false);
        m_mSlider.Show(true);
    }
    // The parameter block gets raw pointers to these images. Members are destroyed in reverse
    // order, so declaring the slider last keeps the images alive longer than it.
    std::unique_ptr<CHfcBmp> m_pThumb, m_pThumbOff, m_pBack;
    CCustomSlider m_mSlider;
};
}  // namespace

TEST_F(CustomSlider, CountsInTenthsWithUnitsPerPixelFromTheTravel)
{
    EXPECT_EQ(m_mSlider.GetControlType(), kCustomTypeSlider);
    EXPECT_EQ(m_mSlider.GetMaxIntValue(), 1270);
    EXPECT_EQ(m_mSlider.GetParam().iDragStep, 12);
    EXPECT_EQ(m_mSlider.GetParam().iFineDragStep, 1);
    m_mSlider.SetValue(64);
    EXPECT_EQ(m_mSlider.GetIntValue(), 640);
    EXPECT_EQ(m_mSlider.GetValue(), 64);
    EXPECT_EQ(m_mSlider.ConvertToIntValue(7), 70);
    EXPECT_EQ(m_mSlider.ConvertFromIntValue(79), 7);
    struct Case {
        int lo, hi, travel, step, fine;
    };
    // The step is the range in tenths over the travel, cut to a whole number but at least 1: 0..5
    // gives 50 / 100 = 0, raised to 1. The fine step is a tenth of it with the same lower limit,
    // so -64..63 over 50 pixels gives 1270 / 50 = 25 and 2. A travel of 0 counts like one pixel.
    const Case cases[] = {
        {0, 127, 100, 12, 1}, {0, 1000, 100, 100, 10}, {0, 5, 100, 1, 1}, {-64, 63, 50, 25, 2}, {0, 127, 0, 1270, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " over " + std::to_string(c.travel));
        Build(c.lo, c.hi, c.travel, false);
        EXPECT_EQ(m_mSlider.GetParam().iDragStep, c.step);
        EXPECT_EQ(m_mSlider.GetParam().iFineDragStep, c.fine);
    }
}

TEST_F(CustomSlider, ADragOverTheWholeTravelCoversTheRange)
{
    Press(kLeft + 5, kTop + 95);  // the lowest thumb-centre position: the minimum
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 0"}));
    // This point lies above the control, yet the captured drag still follows it. The step was cut
    // from 12.7 to 12, so 100 pixels give 1200 and not 1270.
    MoveTo(kLeft + 5, kTop - 5);  // 100 pixels up at 12 units
    EXPECT_EQ(m_mListener.Take(), (Log{"value 1200"}));
    MoveTo(kLeft + 5, kTop - 6, kQtShift);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 1201"}));
    Release(kLeft + 5, kTop - 6);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
}

TEST_F(CustomSlider, TheWheelReportsFiveValuesOrOneWithShift)
{
    struct Case {
        int units, notches;
        uint32_t mods;
        const char* report;
    };
    // 643 + 10 = 653 shows that a notch adds to the raw units without rounding them to a whole
    // value first.
    const Case cases[] = {{0, 1, 0, "value 50"},           {0, 1, kQtShift, "value 10"}, {640, -1, 0, "value 590"},
                          {643, 1, kQtShift, "value 653"}, {1270, 1, 0, nullptr},        {0, -1, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        m_mSlider.SetIntValue(c.units, true);
        Wheel(kLeft + 5, kTop + 50, c.notches, c.mods);
        EXPECT_EQ(m_mListener.Take(), c.report != nullptr ? Log{c.report} : Log{});
    }
}

TEST_F(CustomSlider, RangeChangesRecomputeTheSteps)
{
    // Clears the dirty mark left by building, so the check after the unchanged maximum can fail
    // only through that call.
    m_mSlider.Update(false, false);
    m_mSlider.SetMaxValue(127);  // unchanged: nothing
    EXPECT_FALSE(m_mSlider.IsDirty());
    m_mSlider.SetMaxValue(1000);
    EXPECT_EQ(m_mSlider.GetMaxValue(), 1000);
    EXPECT_EQ(m_mSlider.GetParam().iDragStep, 100);
    EXPECT_EQ(m_mSlider.GetParam().iFineDragStep, 10);
    // -1000..1000 is 20000 tenths, over 100 pixels 200 each.
    m_mSlider.SetMinValue(-1000);
    EXPECT_EQ(m_mSlider.GetMinValue(), -1000);
    EXPECT_EQ(m_mSlider.GetParam().iDragStep, 200);
    EXPECT_TRUE(m_mSlider.IsDirty());
}

TEST_F(CustomSlider, WhileDisabledTheThumbChangesOrTheSliderHides)
{
    m_mSlider.SetEnabled(false);
    EXPECT_FALSE(m_mSlider.IsVisible());
    m_mSlider.Update(false, false);  // erased with the back image
    EXPECT_EQ(At(kLeft + 3, kTop + 100), 0xFF182838u);
    m_mSlider.SetEnabled(true);
    EXPECT_TRUE(m_mSlider.IsVisible());

    Build(0, 127, 100, true);
    m_mSlider.SetEnabled(false);
    EXPECT_TRUE(m_mSlider.IsVisible());
    EXPECT_EQ(m_mSlider.GetParam().pBmpThumb, m_pThumbOff.get());
    m_mSlider.Update(false, false);
    EXPECT_EQ(At(kLeft + 3, kTop + 95), 0xFF707070u);  // the thumb at the bottom of 90 pixels of travel
    // Presses are taken and ignored.
    Press(kLeft + 5, kTop + 50);
    EXPECT_TRUE(m_mListener.Take().empty());
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    Release(kLeft + 5, kTop + 50);
    m_mSlider.SetEnabled(true);
    EXPECT_EQ(m_mSlider.GetParam().pBmpThumb, m_pThumb.get());
}
