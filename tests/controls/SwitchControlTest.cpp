// The bitmap switch: frames per state and press, the pressed look set from
// outside by a negative value, the press reported with bit 31, and exactly
// one plain report and end of edit however the press ends (a release the
// listener took included).
#include "tests/support/ControlTestSupport.h"

#include <functional>

#include "controls/CHfcCtrlOldSwitch.h"

using namespace ctltest;

namespace {
std::string Pressed(int value)
{
    return "value " + std::to_string(value | CHfcCtrlOldSwitch::kPressBit);
}

// A two-state switch (4 frames of 12 x 7) at (40, 40).
class SwitchTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pStrip = MakeStrip(12, 7, 4);
        m_sParam = tagHfcCtrlOldSwitchParam{40, 40, 0, 0, m_pStrip.get(), nullptr, 0, 0, 2, 0};
        ASSERT_TRUE(m_mSwitch.Create(&m_sParam, 1, 1));
        m_mSwitch.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mSwitch, false);
        m_mSwitch.Show(true);
        m_mSwitch.Update(false, false);
    }
    void TearDown() override
    {
        if (m_mSwitch.IsCreated())
            m_mSwitch.Destroy();
        ControlWindowTest::TearDown();
    }
    uint32_t Shown()
    {
        m_mSwitch.Update(false, false);
        return At(45, 43);
    }
    // A click elsewhere, so that the next press is no double click.
    void Forget()
    {
        Press(200, 130);
        Release(200, 130);
    }

    std::unique_ptr<CHfcBmp> m_pStrip;
    tagHfcCtrlOldSwitchParam m_sParam{};
    CHfcCtrlOldSwitch m_mSwitch;
};
}  // namespace

TEST_F(SwitchTest, TakesItsSizeAndStatesFromTheStrip)
{
    struct Case {
        const char* name;
        int states, height, max;
    };
    const Case cases[] = {
        {"two states", 2, 7, 1}, {"one state", 1, 14, 0}, {"no state count", 0, 14, 0}, {"three states", 3, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagHfcCtrlOldSwitchParam p{0, 0, 0, 0, m_pStrip.get(), nullptr, 0, 0, c.states, 0};
        CHfcCtrlOldSwitch s;
        ASSERT_TRUE(s.Create(&p, 0, 0));
        EXPECT_EQ(s.GetWidth(), 12);
        EXPECT_EQ(s.GetHeight(), c.height);
        EXPECT_EQ(s.GetMaxIntValue(), c.max);
    }
    CHfcCtrlOldSwitch s;
    EXPECT_FALSE(s.Create(nullptr, 0, 0));
    tagHfcCtrlOldSwitchParam noStrip{0, 0, 0, 0, nullptr, nullptr, 0, 0, 2, 0};
    EXPECT_FALSE(s.Create(&noStrip, 0, 0));
    // Destroyed, the switch holds the default record again.
    m_mSwitch.Destroy();
    EXPECT_EQ(m_mSwitch.GetParam().iWidth, 1);
    EXPECT_EQ(m_mSwitch.GetParam().iStates, 1);
    EXPECT_EQ(m_mSwitch.GetParam().pBmpStrip, nullptr);
}

TEST_F(SwitchTest, ANegativeValueShowsTheMinimumPressed)
{
    struct Case {
        int set, value;
        bool pressed;
        int frame;
    };
    const Case cases[] = {{1, 1, false, 2}, {-5, 0, true, 1}, {1, 1, false, 2}, {7, 1, false, 2}, {0, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        m_mSwitch.SetIntValue(c.set, true);
        EXPECT_EQ(m_mSwitch.GetIntValue(), c.value);
        EXPECT_EQ(m_mSwitch.IsPressed(), c.pressed);
        EXPECT_EQ(Shown(), FrameColour(c.frame));
    }
    // Neither change marks anything without the flag.
    m_mSwitch.SetIntValue(-1, false);
    EXPECT_FALSE(m_mSwitch.IsDirty());
}

TEST_F(SwitchTest, APressReportsBit31AndTheReleaseThePlainValue)
{
    m_mSwitch.SetIntValue(1, true);
    CHfcKey::sm_pInstance->SetFocus(&m_mLayer, nullptr);
    Press(45, 43);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", Pressed(1)}));
    EXPECT_EQ(Shown(), FrameColour(3));
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    // The switch does not change its own value; the page does.
    EXPECT_EQ(m_mSwitch.GetIntValue(), 1);
    MoveTo(150, 10);
    Release(150, 10);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 1", "end"}));
    EXPECT_EQ(Shown(), FrameColour(2));
    EXPECT_FALSE(m_mSwitch.HasMouseCapture());
}

TEST_F(SwitchTest, EveryWayOfEndingThePressReportsOnce)
{
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"released", [this] { Release(45, 43); }},
        {"release taken by the listener",
         [this] {
             m_mListener.consumeUp = true;
             Release(45, 43);
             m_mListener.consumeUp = false;
         }},
        {"hidden", [this] { m_mSwitch.Hide(true); }},
        {"disabled", [this] { m_mSwitch.Disable(true); }},
        {"another holder",
         [] {
             static CHfcMouseListener other;
             CHfcMouse::sm_pInstance->SetCapture(&other, nullptr);
             CHfcMouse::sm_pInstance->ReleaseCapture();
         }},
        {"destroyed", [this] { m_mSwitch.Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mSwitch.Show(true);
        m_mSwitch.Enable(true);
        Press(45, 43);
        ASSERT_TRUE(m_mSwitch.HasMouseCapture());
        EXPECT_EQ(m_mListener.Take(), (Log{"begin", Pressed(0)}));
        c.end();
        EXPECT_EQ(m_mListener.Take(), (Log{"value 0", "end"}));
        EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
        EXPECT_FALSE(m_mSwitch.IsPressed());
        Release(45, 43);
        EXPECT_TRUE(m_mListener.Take().empty());
        // The next press elsewhere reaches the page.
        const int presses = m_mLayer.presses;
        Forget();
        EXPECT_EQ(m_mLayer.presses, presses + 1);
    }
}

TEST_F(SwitchTest, ADoubleClickIsAPressAndOtherButtonsGoToTheListener)
{
    Press(45, 43);
    Release(45, 43);
    m_mListener.Take();
    DoubleClick(45, 43);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", Pressed(0)}));
    Release(45, 43);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 0", "end"}));
    Forget();
    const int presses = m_mLayer.presses;
    Press(42, 41, 0, 2);
    Release(42, 41, 0, 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"rdown"}));
    EXPECT_EQ(m_mLayer.presses, presses);
    // A press the listener takes: no capture, no report.
    m_mListener.consumeDown = true;
    Press(48, 45);
    EXPECT_FALSE(m_mSwitch.HasMouseCapture());
    Release(48, 45);
    EXPECT_TRUE(m_mListener.Take().empty());
    // Without a press the switch takes no release.
    EXPECT_FALSE(m_mSwitch.OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, 1, 1, 0));
}
