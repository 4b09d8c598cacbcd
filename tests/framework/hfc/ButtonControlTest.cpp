// The push button: frames per state and press, the one report of a release
// inside however the pointer wandered, the silent release outside, the
// capture lost while pressed, the disabled look and the focus mark.
#include "tests/support/ControlTestSupport.h"

#include "framework/hfc/CHfcCtrlButton.h"
#include "platform/qt/PlatInput.h"

using namespace ctltest;

namespace {
// A button of 3 states (6 frames of 16 x 10) at (30, 30).
class ButtonTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pStrip = MakeStrip(16, 10, 6);
        m_sParam = tagHfcCtrlButtonParam{30, 30, 0, 0, m_pStrip.get(), nullptr, 0, 0, 3, 0};
        ASSERT_TRUE(m_mButton.Create(&m_sParam, 5, 0));
        m_mButton.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mButton, false);
        m_mButton.Show(true);
        m_mButton.Update(false, false);
    }
    void TearDown() override
    {
        if (m_mButton.IsCreated())
            m_mButton.Destroy();
        ControlWindowTest::TearDown();
    }
    uint32_t Shown() { return At(38, 35); }

    std::unique_ptr<CHfcBmp> m_pStrip;
    tagHfcCtrlButtonParam m_sParam{};
    CHfcCtrlButton m_mButton;
};
}  // namespace

TEST_F(ButtonTest, TheRecordTakesTheComputedSize)
{
    EXPECT_EQ(m_mButton.GetWidth(), 16);
    EXPECT_EQ(m_mButton.GetHeight(), 10);
    EXPECT_EQ(m_mButton.GetParam().iWidth, 16);
    EXPECT_EQ(m_mButton.GetParam().iHeight, 10);
    // No strip is allowed (nothing to draw); no record is not.
    CHfcCtrlButton bare;
    tagHfcCtrlButtonParam p{0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0};
    ASSERT_TRUE(bare.Create(&p, 0, 0));
    EXPECT_EQ(bare.GetWidth(), 0);
    EXPECT_EQ(bare.GetParam().iStates, 1);
    CHfcCtrlButton none;
    EXPECT_FALSE(none.Create(nullptr, 0, 0));
    // The class default has one state.
    EXPECT_EQ(CHfcCtrlButton::sm_mDefaultParam.iStates, 1);
}

TEST_F(ButtonTest, EachStateHasAnUpAndADownFrame)
{
    struct Case {
        int set, value;
    };
    const Case cases[] = {{2, 2}, {7, 2}, {-1, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        m_mButton.SetIntValue(c.set, true);
        EXPECT_EQ(m_mButton.GetIntValue(), c.value);
        m_mButton.Update(true, false);
        EXPECT_EQ(Shown(), FrameColour(2 * c.value));
    }
    m_mButton.SetIntValue(2, true);
    Press(35, 35);
    m_mButton.Update(false, false);
    EXPECT_EQ(Shown(), FrameColour(5));
    Release(35, 35);
    m_mButton.Update(false, false);
    EXPECT_EQ(Shown(), FrameColour(4));
}

TEST_F(ButtonTest, AReleaseInsideReportsOnceAndOutsideNothing)
{
    struct Case {
        const char* name;
        std::vector<tagHfcPoint> moves;
        tagHfcPoint release;
        Log reports;
    };
    const Case cases[] = {
        {"straight release", {}, {36, 34}, {"value 1"}},
        {"out and back in", {{80, 80}, {40, 35}}, {40, 35}, {"value 1"}},
        {"released outside", {{80, 80}}, {80, 80}, {}},
        {"edge is outside", {{46, 35}}, {46, 35}, {}},
    };
    m_mButton.SetIntValue(1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(33, 33);
        EXPECT_TRUE(m_mButton.IsPressed());
        EXPECT_TRUE(m_mButton.HasMouseCapture());
        for (const tagHfcPoint& p : c.moves) {
            MoveTo(p.x, p.y);
            m_mButton.Update(false, false);
        }
        Release(c.release.x, c.release.y);
        EXPECT_EQ(m_mListener.Take(), c.reports);
        EXPECT_FALSE(m_mButton.IsPressed());
        EXPECT_FALSE(m_mButton.HasMouseCapture());
        // Elsewhere, so that the next press is no double click.
        Press(200, 130);
        Release(200, 130);
    }
    // No press, no capture: a release is not the button's.
    EXPECT_FALSE(m_mButton.OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, 3, 3, 0));
}

TEST_F(ButtonTest, PressedLookFollowsThePointerAndALostCaptureClearsIt)
{
    Press(33, 33);
    m_mButton.Update(false, false);
    EXPECT_EQ(Shown(), FrameColour(1));
    MoveTo(10, 10);
    EXPECT_FALSE(m_mButton.IsPressed());
    EXPECT_TRUE(m_mButton.IsDirty());
    m_mButton.Update(false, false);
    EXPECT_EQ(Shown(), FrameColour(0));
    MoveTo(31, 31);
    EXPECT_TRUE(m_mButton.IsPressed());
    // Hidden while pressed: the capture goes and nothing is reported.
    m_mButton.Hide(true);
    EXPECT_FALSE(m_mButton.IsPressed());
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    Release(31, 31);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(ButtonTest, APressShowsThePressCursorAndADoubleClickPressesAgain)
{
    m_mButton.SetCursorId(CHfcControl::kCursorPointingHand);
    Press(33, 33);
    EXPECT_EQ(PlatGetThemeCursor(), CHfcControl::kCursorPointingHand);
    Release(33, 33);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 0"}));
    DoubleClick(33, 33);
    EXPECT_TRUE(m_mButton.IsPressed());
    Release(33, 33);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 0"}));
    // A press the listener takes leaves the button up.
    m_mListener.consumeDown = true;
    Press(40, 38);
    EXPECT_FALSE(m_mButton.IsPressed());
    Release(40, 38);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(ButtonTest, ADisabledButtonIsDrawnHalfTransparent)
{
    m_mButton.Disable(true);
    m_mButton.Update(false, false);
    EXPECT_NEAR(static_cast<int>(Shown() >> 24), 0x80, 2);
    // And takes no press from the layer.
    const int presses = m_mLayer.presses;
    Press(33, 33);
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    Release(33, 33);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(ButtonTest, TheFocusMarkIsDrawnWhileTheButtonHoldsTheKeyFocus)
{
    m_mButton.SetFocusColor(0xFFFF0000u);
    m_mButton.SetFocus(0);
    ASSERT_TRUE(m_mButton.IsFocused());
    m_mButton.Update(false, false);
    EXPECT_EQ(At(30, 30), 0xFFFF0000u);
    m_mButton.ReleaseFocus();
    m_mButton.Update(false, false);
    EXPECT_EQ(At(30, 30), FrameColour(0));
}
