// The binding mix-in: its initial state and defaults, the binding record,
// the value text of a control without one, the back-image source, the value
// overlay's text positions, and the enabled change an adapter makes (shown
// or hidden, the capture given up).
#include "tests/support/ControlTestSupport.h"

#include <cstring>

#include "controls/CCustomControl.h"

using namespace ctltest;

namespace {
// A widget bound by the mix-in, as the adapters are built.
class BoundProbe : public CHfcControl, public CCustomControl {
public:
    BoundProbe() { CreateBase(10, 10, 30, 20, 0, 0); }
    void SetEnabled(bool enabled) override { ChangeEnabled(this, enabled, swapsImage); }
    bool OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) override
    {
        ReportBeginEdit();
        CaptureMouse();
        return true;
    }
    bool OnHfcMouseLostCapture(CHfcMouse*) override
    {
        ReportEndEdit();
        return true;
    }
    bool swapsImage = false;
};
}  // namespace

TEST(CustomControl, StartsEnabledUnboundWithTheDefaultRange)
{
    CCustomControl c;
    EXPECT_TRUE(c.GetEnabled());
    EXPECT_FALSE(c.IsControlReadOnly());
    EXPECT_TRUE(c.GetAutoBackOffset());
    EXPECT_EQ(c.GetCenterValue(), 0);
    EXPECT_EQ(c.GetRefCon(), 0);
    EXPECT_EQ(c.GetControlType(), kCustomTypeControl);
    EXPECT_EQ(c.GetMinValue(), 0);
    EXPECT_EQ(c.GetMaxValue(), 127);
    EXPECT_EQ(c.GetValue(), 0);
    EXPECT_EQ(c.ConvertToIntValue(55), 0);
    EXPECT_EQ(c.ConvertFromIntValue(55), 0);
    // Never bound: id {0, 0, 0} and no value display, so the overlay prints nothing.
    const tagCustomControlInfo info = c.GetControlInfo();
    EXPECT_EQ(info.id, (tagVxCommonParamId{0, 0, 0}));
    EXPECT_EQ(info.valueDisplay, 0);
    EXPECT_EQ(info.displayPosition, 0);
}

TEST(CustomControl, KeepsItsBindingFlagsAndWords)
{
    CCustomControl c;
    const tagCustomControlInfo info{{2, 17, 1}, 1, 4};
    c.SetControlInfo(info);
    EXPECT_EQ(c.GetControlInfo().id, (tagVxCommonParamId{2, 17, 1}));
    EXPECT_EQ(c.GetControlInfo().displayPosition, 4);
    c.SetCenterValue(64);
    c.SetRefCon(-9);
    c.SetControlReadOnly(true);
    c.SetEnabled(false);
    EXPECT_EQ(c.GetCenterValue(), 64);
    EXPECT_EQ(c.GetRefCon(), -9);
    EXPECT_TRUE(c.IsControlReadOnly());
    EXPECT_FALSE(c.GetEnabled());
    // The back image comes from the control's own position unless a point is set.
    EXPECT_EQ(c.GetBackSource(30, 40).x, 30);
    c.SetBackOffset(false, 5, 6);
    EXPECT_FALSE(c.GetAutoBackOffset());
    EXPECT_EQ(c.GetBackSource(30, 40).x, 5);
    EXPECT_EQ(c.GetBackSource(30, 40).y, 6);
}

TEST(CustomControl, AControlWithoutTextGivesAFullBufferOfZeroBytes)
{
    CCustomControl c;
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    c.GetText(buffer, sizeof(buffer));
    for (char ch : buffer)
        EXPECT_EQ(ch, 0);
    c.GetText(nullptr, 8);  // nothing to fill
    c.GetText(buffer, 0);
}

TEST(CustomControl, ValueTextsSitWhereTheirDisplayPositionSays)
{
    // A control at 100,50 - 140,70 and a text of 3 characters (6 pixels each, plus 3).
    const tagHfcRect r{100, 50, 140, 70};
    struct Case {
        int code, x, y;
    };
    const Case cases[] = {
        {1, 100 - 21, 50}, {2, 140, 70 - 11}, {3, 100, 50 - 11}, {4, 100 + (40 - 21) / 2, 70},
        {5, 109, 70},      {6, 100, 70},      {7, 109, 64},      {0, 140, 59},
        {8, 140, 59},      {-1, 140, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const tagHfcPoint p = CCustomControl::GetValueTextOrigin(c.code, r, 3);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    // A text wider than the control is centred to the left of it.
    EXPECT_EQ(CCustomControl::GetValueTextOrigin(4, r, 10).x, 100 + (40 - 63) / 2);
}

class CustomControlInWindow : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_mProbe.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mProbe, false);
        m_mProbe.Show(false);
    }
    void TearDown() override
    {
        m_mProbe.Destroy();
        ControlWindowTest::TearDown();
    }
    BoundProbe m_mProbe;
};

TEST_F(CustomControlInWindow, DisablingHidesTheWidgetOrKeepsItForAnImageSwapAndEndsItsEdit)
{
    Press(15, 15);
    ASSERT_TRUE(m_mProbe.HasMouseCapture());
    m_mProbe.SetEnabled(false);
    EXPECT_FALSE(m_mProbe.GetEnabled());
    EXPECT_FALSE(m_mProbe.IsVisible());
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "end"}));
    m_mProbe.SetEnabled(true);
    EXPECT_TRUE(m_mProbe.IsVisible());
    EXPECT_TRUE(m_mProbe.IsDirty());

    // With a disabled image the widget stays shown; the adapter swaps the image.
    m_mProbe.swapsImage = true;
    m_mProbe.SetEnabled(false);
    EXPECT_TRUE(m_mProbe.IsVisible());
    m_mProbe.Update(false, false);
    EXPECT_FALSE(m_mProbe.IsDirty());
    m_mProbe.SetEnabled(false);  // no change: nothing marked
    EXPECT_FALSE(m_mProbe.IsDirty());
}
