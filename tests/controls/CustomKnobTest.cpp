// The bound knob: weight conversions and widget ranges, weight and range
// changes, the wheel through the window (one or ten steps), strips by state
// and value, disabling (hidden, or its strip, and the edit ended), and the
// final value reported when the capture ends.
#include "tests/support/ControlTestSupport.h"

#include "controls/CCustomKnob.h"

using namespace ctltest;

namespace {
constexpr int kLeft = 80, kTop = 30, kSize = 32;

class CustomKnob : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pStrip = MakeStrip(kSize, kSize, 16);
        m_pDisabled = MakeStrip(kSize, kSize, 16);
        m_pSpecial = MakeSolid(kSize, kSize * 16, 0xFF00FF00u);
        m_pBack = MakeSolid(kWidth, kHeight, 0xFF404040u);
        Build(0, 127, 1);
    }
    void TearDown() override
    {
        m_mKnob.Destroy();
        ControlWindowTest::TearDown();
    }
    void Build(int lo, int hi, int weight, bool disabledStrip = false, int special = -1)
    {
        if (m_mKnob.IsCreated())
            m_mKnob.Destroy();
        tagCustomKnobParam p{};
        p.iX = kLeft;
        p.iY = kTop;
        p.pBmpKnob = m_pStrip.get();
        p.pBmpBack = m_pBack.get();
        p.iFrames = 16;
        p.iMin = lo;
        p.iMax = hi;
        p.iWeight = weight;
        p.pBmpKnobDisabled = disabledStrip ? m_pDisabled.get() : nullptr;
        p.pBmpKnobValue = m_pSpecial.get();
        p.iSpecialValue = special;
        ASSERT_TRUE(m_mKnob.Create(&p, 3, 0));
        m_mKnob.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mKnob, false);
        m_mKnob.Show(true);
    }
    std::unique_ptr<CHfcBmp> m_pStrip, m_pDisabled, m_pSpecial, m_pBack;
    CCustomKnob m_mKnob;
};
}  // namespace

TEST_F(CustomKnob, TheWidgetCountsSevenUnitsPerStepTimesTheWeight)
{
    EXPECT_EQ(m_mKnob.GetControlType(), kCustomTypeKnob);
    EXPECT_EQ(m_mKnob.GetWeight(), 2);  // twice the block's weight
    EXPECT_EQ(m_mKnob.GetMinIntValue(), 0);
    EXPECT_EQ(m_mKnob.GetMaxIntValue(), 1778);
    EXPECT_EQ(m_mKnob.ConvertFromIntValue(1777), 126);
    EXPECT_EQ(m_mKnob.GetCursorId(), CHfcControl::kCursorPointingHand);
    struct Case {
        int weight, value, units, back;
    };
    // back = ConvertFromIntValue(units - 1): a unit short of a step is the step below.
    const Case cases[] = {{2, 10, 140, 9}, {5, 3, 105, 2}, {-2, 10, 35, 8}, {-8, 16, 14, 8}, {0, 4, 28, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        m_mKnob.SetWeight(c.weight);
        EXPECT_EQ(m_mKnob.ConvertToIntValue(c.value), c.units);
        EXPECT_EQ(m_mKnob.ConvertFromIntValue(c.units), c.value);
        EXPECT_EQ(m_mKnob.ConvertFromIntValue(c.units - 1), c.back);
    }
    // A knob whose range starts below 0 counts from its minimum.
    Build(-63, 63, 1);
    m_mKnob.SetValue(-63);
    EXPECT_EQ(m_mKnob.GetIntValue(), 0);
    EXPECT_EQ(m_mKnob.GetValue(), -63);
    m_mKnob.SetValue(0);
    EXPECT_EQ(m_mKnob.GetIntValue(), 63 * 14);
    EXPECT_EQ(m_mKnob.GetMaxIntValue(), 126 * 14);
    // A weight of 0 in the block counts as 1.
    Build(0, 127, 0);
    EXPECT_EQ(m_mKnob.GetWeight(), 2);
}

TEST_F(CustomKnob, WeightAndRangeChangesKeepTheValue)
{
    m_mKnob.SetValue(100);
    m_mKnob.SetWeight(1);
    EXPECT_EQ(m_mKnob.GetWeight(), 1);
    EXPECT_EQ(m_mKnob.GetMaxIntValue(), 889);
    EXPECT_EQ(m_mKnob.GetIntValue(), 700);
    EXPECT_EQ(m_mKnob.GetValue(), 100);
    // A new minimum: the widget still starts at 0 and its end follows.
    m_mKnob.SetMinValue(-27);
    EXPECT_EQ(m_mKnob.GetMinIntValue(), 0);
    EXPECT_EQ(m_mKnob.GetMaxIntValue(), 154 * 7);
    EXPECT_EQ(m_mKnob.GetMinValue(), -27);
    m_mKnob.SetValue(-27);
    EXPECT_EQ(m_mKnob.GetIntValue(), 0);
    m_mKnob.SetMaxValue(10);
    EXPECT_EQ(m_mKnob.GetMaxIntValue(), 37 * 7);
    EXPECT_EQ(m_mKnob.GetMaxValue(), 10);
    // Setting the value it already has changes nothing.
    m_mKnob.Update(false, false);
    m_mKnob.SetValue(-27);
    EXPECT_FALSE(m_mKnob.IsDirty());
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(CustomKnob, TheWheelReportsTenStepsOrOneWithShift)
{
    struct Case {
        const char* name;
        int units, notches;
        uint32_t mods;
        const char* report;
    };
    const Case cases[] = {
        {"up from 20", 20, 1, 0, "value 84"},   {"up with Shift", 20, 1, kQtShift, "value 28"},
        {"down from 20", 20, -1, 0, "value 0"}, {"down with Shift from 140", 140, -1, kQtShift, "value 126"},
        {"up at the end", 1778, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mKnob.SetIntValue(c.units, true);
        Wheel(kLeft + 10, kTop + 10, c.notches, c.mods);
        const Log expected = c.report != nullptr ? Log{c.report} : Log{};
        EXPECT_EQ(m_mListener.Take(), expected);
        EXPECT_EQ(m_mKnob.GetIntValue(), c.units);  // the page sets the knob
    }
    // Disabled: the wheel is not taken.
    Build(0, 127, 1, true);
    m_mKnob.SetEnabled(false);
    Wheel(kLeft + 10, kTop + 10, 1);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(CustomKnob, StripsFollowTheStateAndTheSpecialValue)
{
    Build(0, 127, 1, true, 0);
    struct Case {
        const char* name;
        bool enabled;
        int value;
        CHfcBmp* strip;
    };
    const Case cases[] = {
        {"special value", true, 0, m_pSpecial.get()},
        {"other value", true, 5, m_pStrip.get()},
        {"disabled", false, 5, m_pDisabled.get()},
        {"disabled at the special value: no strip for it, the enabled one", false, 0, m_pSpecial.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mKnob.SetEnabled(c.enabled);
        m_mKnob.SetValue(c.value);
        EXPECT_EQ(m_mKnob.GetParam().pBmpKnob, c.strip);
        EXPECT_TRUE(m_mKnob.IsVisible());
    }
    m_mKnob.Update(false, false);
    EXPECT_EQ(At(kLeft + 5, kTop + 5), 0xFF00FF00u);
}

TEST_F(CustomKnob, DisablingHidesAKnobWithoutADisabledStripAndEndsItsDrag)
{
    m_mKnob.SetValue(10);
    Press(kLeft + 10, kTop + 10);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 140"}));
    EXPECT_TRUE(m_mKnob.IsPressed());
    m_mKnob.SetEnabled(false);
    EXPECT_FALSE(m_mKnob.IsVisible());
    EXPECT_FALSE(m_mKnob.IsPressed());
    EXPECT_EQ(m_mListener.Take(), (Log{"end", "value 140"}));
    // Hidden: erased with the back image at the next update.
    m_mKnob.Update(false, false);
    EXPECT_EQ(At(kLeft + 5, kTop + 5), 0xFF404040u);
    Release(kLeft + 10, kTop + 10);
    // A disabled knob takes the press and does nothing with it.
    Build(0, 127, 1, true);
    m_mKnob.SetEnabled(false);
    const int presses = m_mLayer.presses;
    Press(kLeft + 20, kTop + 20);
    EXPECT_EQ(m_mLayer.presses, presses);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    EXPECT_TRUE(m_mListener.Take().empty());
    Release(kLeft + 20, kTop + 20);
    m_mKnob.SetEnabled(true);
    EXPECT_EQ(m_mKnob.GetParam().pBmpKnob, m_pStrip.get());
}

TEST_F(CustomKnob, ADragEndsByReportingTheKnobsValueOnceMore)
{
    m_mKnob.SetValue(64);
    Press(kLeft + 16, kTop + 16);
    MoveTo(kLeft + 16, kTop + 14);  // 2 pixels up: 2 x 7 units
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 896", "value 910"}));
    m_mKnob.SetIntValue(910, true);  // as the page sets it back
    Release(kLeft + 16, kTop + 14);
    EXPECT_EQ(m_mListener.Take(), (Log{"end", "value 910"}));
    EXPECT_FALSE(m_mKnob.IsPressed());
}
