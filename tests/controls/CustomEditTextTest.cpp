// The bound number field: weight conversions and widget ranges, SetValue
// storing without clamping, the wheel through the window, the drag in
// seven-unit steps, the value text, the disabled font, and a move taking the
// back image along.
#include "tests/support/ControlTestSupport.h"

#include "controls/CCustomEditText.h"

using namespace ctltest;

namespace {
constexpr int kLeft = 40, kTop = 60;

class CustomEditText : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pFont = MakeFont(6, 9);
        m_pFontOff = MakeFont(6, 9, 0x00FF0000u);
        m_pBack = MakeStrip(kWidth, 1, kHeight);  // every row its own colour
        Build(-12, 12, 5, false);
    }
    void TearDown() override
    {
        m_mField.Destroy();
        ControlWindowTest::TearDown();
    }
    void Build(int lo, int hi, int weight, bool disabledFont)
    {
        if (m_mField.IsCreated())
            m_mField.Destroy();
        tagCustomEditTextParam p{kLeft, kTop, m_pFont.get(), m_pBack.get(), 4,
                                 lo,    hi,   nullptr,       weight,        disabledFont ? m_pFontOff.get() : nullptr};
        ASSERT_TRUE(m_mField.Create(&p, 6, 0));
        m_mField.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mField, false);
        m_mField.Show(true);
    }
    std::unique_ptr<CHfcBmp> m_pFont, m_pFontOff, m_pBack;
    CCustomEditText m_mField;
};
}  // namespace

TEST_F(CustomEditText, TheWidgetRangeIsTheRangeInSevenUnitSteps)
{
    EXPECT_EQ(m_mField.GetControlType(), kCustomTypeEditText);
    EXPECT_EQ(m_mField.GetWeight(), 10);
    EXPECT_EQ(m_mField.GetMinIntValue(), -840);
    EXPECT_EQ(m_mField.GetMaxIntValue(), 840);
    EXPECT_EQ(m_mField.GetMinValue(), -12);
    EXPECT_EQ(m_mField.GetMaxValue(), 12);
    struct Case {
        int weight, value, units, get;
    };
    // get: GetValue() of that widget value (the value itself without a weight).
    const Case cases[] = {{10, 3, 210, 3}, {-2, 3, 10, 2}, {0, 3, 21, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        m_mField.SetWeight(c.weight);
        EXPECT_EQ(m_mField.ConvertToIntValue(c.value), c.units);
        m_mField.SetIntValue(c.units, false);
        EXPECT_EQ(m_mField.GetValue(), c.get);
    }
    // Without a weight SetValue stores the value itself.
    m_mField.SetValue(5);
    EXPECT_EQ(m_mField.GetIntValue(), 5);
    // With one it stores the units, unclamped.
    m_mField.SetWeight(10);
    m_mField.SetValue(100);
    EXPECT_EQ(m_mField.GetIntValue(), 7000);
}

TEST_F(CustomEditText, TheWheelMovesOneStepAndTheDragSevenUnitsPerPixel)
{
    m_mField.SetValue(0);
    Wheel(kLeft + 3, kTop + 3, 1);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 70"}));
    m_mField.SetIntValue(840, false);
    Wheel(kLeft + 3, kTop + 3, 1);   // at the end: nothing
    Wheel(kLeft + 3, kTop + 3, -2);  // two notches are one wheel event
    EXPECT_EQ(m_mListener.Take(), (Log{"value 770"}));
    m_mField.SetWeight(0);
    m_mField.SetIntValue(3, false);
    Wheel(kLeft + 3, kTop + 3, 1);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 4"}));

    m_mField.SetWeight(10);
    m_mField.SetValue(1);
    Press(kLeft + 3, kTop + 3);
    MoveTo(kLeft + 3, kTop);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 91"}));
    Release(kLeft + 3, kTop);
    EXPECT_EQ(m_mListener.Take(), (Log{"end", "lost"}));
}

TEST_F(CustomEditText, GetTextGivesTheShownTextWithinTheBuffer)
{
    m_mField.SetPtrValue(const_cast<char*>("-12"), true);
    char buffer[8];
    m_mField.GetText(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "-12");
    char small[3];
    m_mField.GetText(small, sizeof(small));
    EXPECT_STREQ(small, "-1");
}

TEST_F(CustomEditText, WhileDisabledTheFontChangesOrTheFieldHides)
{
    m_mField.SetEnabled(false);
    EXPECT_FALSE(m_mField.IsVisible());
    Wheel(kLeft + 3, kTop + 3, 1);
    EXPECT_TRUE(m_mListener.Take().empty());
    m_mField.SetEnabled(true);
    Build(-12, 12, 5, true);
    m_mField.SetEnabled(false);
    EXPECT_TRUE(m_mField.IsVisible());
    EXPECT_EQ(m_mField.GetParam().pBmpChar, m_pFontOff.get());
    Press(kLeft + 3, kTop + 3);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    Release(kLeft + 3, kTop + 3);
    m_mField.SetEnabled(true);
    EXPECT_EQ(m_mField.GetParam().pBmpChar, m_pFont.get());
}

TEST_F(CustomEditText, AMoveTakesTheBackImageAlong)
{
    EXPECT_EQ(m_mField.GetParam().iBackY, kTop);
    ASSERT_TRUE(m_mField.Move(50, 70, true));
    EXPECT_EQ(m_mField.GetParam().iBackX, 50);
    EXPECT_EQ(m_mField.GetParam().iBackY, 70);
    m_mField.Hide(true);
    m_mField.Update(false, false);
    EXPECT_EQ(At(52, 72), FrameColour(72));  // the background's own row
    // With a fixed back offset the source stays where it was set.
    m_mField.SetBackOffset(false, 3, 4);
    m_mField.Move(60, 80, true);
    EXPECT_EQ(m_mField.GetParam().iBackX, 3);
    EXPECT_EQ(m_mField.GetParam().iBackY, 4);
}
