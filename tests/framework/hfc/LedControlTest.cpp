// The pressable LED: its size from the strip (single frames and zero counts
// too), the frame of its value, the press reported with bit 31 and exactly
// one plain report and end of edit however the press ends, and its record
// words.
#include "tests/support/ControlTestSupport.h"
#include "tests/support/PixelSupport.h"

#include "framework/hfc/CHfcCtrlLed.h"

using namespace ctltest;
using pixeltest::Colour;

namespace {
std::string Pressed(int value)
{
    return "value " + std::to_string(value | CHfcCtrlLed::kPressBit);
}

// An LED of 5 frames of 10 x 8 at (20, 20).
class LedTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pStrip = MakeStrip(10, 8, 5);
        m_sParam = tagHfcCtrlLedParam{20, 20, 0, 0, m_pStrip.get(), nullptr, 0, 0, 0, 5};
        ASSERT_TRUE(m_mLed.Create(&m_sParam, 2, 1));
        m_mLed.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mLed, false);
        m_mLed.Show(true);
        m_mLed.Update(false, false);
    }
    void TearDown() override
    {
        if (m_mLed.IsCreated())
            m_mLed.Destroy();
        ControlWindowTest::TearDown();
    }
    std::unique_ptr<CHfcBmp> m_pStrip;
    tagHfcCtrlLedParam m_sParam{};
    CHfcCtrlLed m_mLed;
};
}  // namespace

TEST_F(LedTest, TakesItsSizeAndRangeFromTheStrip)
{
    struct Case {
        const char* name;
        int width, height, frames;
        int w, h, max;
    };
    const Case cases[] = {
        {"sizes from the strip", 0, 0, 5, 10, 8, 4}, {"given size", 6, 4, 5, 6, 4, 4},
        {"one frame", 0, 0, 1, 10, 40, 0},           {"no frame count", 0, 0, 0, 10, 40, 0},
        {"negative count", 0, 0, -3, 10, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagHfcCtrlLedParam p{1, 2, c.width, c.height, m_pStrip.get(), nullptr, 0, 0, 0, c.frames};
        CHfcCtrlLed led;
        ASSERT_TRUE(led.Create(&p, 0, 0));
        EXPECT_EQ(led.GetWidth(), c.w);
        EXPECT_EQ(led.GetHeight(), c.h);
        EXPECT_EQ(led.GetMinIntValue(), 0);
        EXPECT_EQ(led.GetMaxIntValue(), c.max);
        led.SetIntValue(3, true);
        EXPECT_EQ(led.GetIntValue(), std::min(3, c.max));
    }
    CHfcCtrlLed led;
    EXPECT_FALSE(led.Create(nullptr, 0, 0));
    tagHfcCtrlLedParam noStrip{1, 2, 0, 0, nullptr, nullptr, 0, 0, 0, 5};
    EXPECT_FALSE(led.Create(&noStrip, 0, 0));
    EXPECT_FALSE(led.IsCreated());
}

TEST_F(LedTest, ShowsTheFrameOfItsClampedValue)
{
    struct Case {
        int set, value;
    };
    const Case cases[] = {{3, 3}, {9, 4}, {-2, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        m_mLed.SetIntValue(c.set, true);
        EXPECT_EQ(m_mLed.GetIntValue(), c.value);
        m_mLed.Update(true, false);
        EXPECT_EQ(At(25, 24), FrameColour(c.value));
    }
    // The same value marks nothing; a change without the flag marks nothing either.
    m_mLed.Update(false, false);
    m_mLed.SetIntValue(0, true);
    EXPECT_FALSE(m_mLed.IsDirty());
    m_mLed.SetIntValue(2, false);
    EXPECT_FALSE(m_mLed.IsDirty());
}

TEST_F(LedTest, ABackColourAndBackImageLieUnderTheFrame)
{
    // A strip whose frame 1 is transparent on its right half.
    auto strip = MakeStrip(10, 8, 2);
    for (int y = 8; y < 16; ++y)
        for (int x = 5; x < 10; ++x)
            strip->SetPixel(x, y, 0);
    auto back = MakeSolid(40, 40, 0xFF0000FFu);
    tagHfcCtrlLedParam p{60, 20, 0, 0, strip.get(), back.get(), 0, 0, 0, 2};
    CHfcCtrlLed led;
    ASSERT_TRUE(led.Create(&p, 0, 0));
    m_mLayer.AddControl(&led, false);
    led.Show(true);
    led.SetIntValue(1, true);
    led.Update(false, false);
    EXPECT_EQ(At(62, 22), FrameColour(1));
    EXPECT_TRUE(Colour(At(67, 22), 0xFF0000FFu));
    // Without a back image the back colour shows through.
    led.SetParameter(5, 0, nullptr, true);
    led.SetBackColor(0xFF00FF00u, true);
    led.Update(false, false);
    EXPECT_TRUE(Colour(At(67, 22), 0xFF00FF00u));
    led.Destroy();
}

TEST_F(LedTest, APressReportsBit31AndItsEndReportsThePlainValueOnce)
{
    m_mLed.SetIntValue(3, true);
    CHfcKey::sm_pInstance->SetFocus(&m_mLayer, nullptr);
    Press(25, 24);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", Pressed(3)}));
    EXPECT_TRUE(m_mLed.HasMouseCapture());
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    // The LED does not change its own value.
    EXPECT_EQ(m_mLed.GetIntValue(), 3);
    MoveTo(90, 90);
    Release(90, 90);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 3", "end"}));
    EXPECT_FALSE(m_mLed.HasMouseCapture());
    EXPECT_FALSE(m_mLed.IsEditing());
}

TEST_F(LedTest, EveryWayOfLosingTheCaptureEndsThePressOnce)
{
    struct Case {
        const char* name;
        void (*lose)(CHfcCtrlLed&);
    };
    const Case cases[] = {
        {"hidden", [](CHfcCtrlLed& l) { l.Hide(true); }},
        {"disabled", [](CHfcCtrlLed& l) { l.Disable(true); }},
        {"another holder",
         [](CHfcCtrlLed&) {
             static CHfcMouseListener other;
             CHfcMouse::sm_pInstance->SetCapture(&other, nullptr);
             CHfcMouse::sm_pInstance->ReleaseCapture();
         }},
        {"destroyed", [](CHfcCtrlLed& l) { l.Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mLed.Show(true);
        m_mLed.Enable(true);
        Press(21, 22);
        ASSERT_TRUE(m_mLed.HasMouseCapture());
        EXPECT_EQ(m_mListener.Take(), (Log{"begin", Pressed(0)}));
        c.lose(m_mLed);
        EXPECT_EQ(m_mListener.Take(), (Log{"value 0", "end"}));
        // The release that follows reports nothing more.
        Release(21, 22);
        EXPECT_TRUE(m_mListener.Take().empty());
        // Elsewhere, so that the next press is no double click.
        Press(200, 130);
        Release(200, 130);
    }
}

TEST_F(LedTest, ADoubleClickIsAPressAndOtherButtonsGoToTheListener)
{
    Press(22, 22);
    Release(22, 22);
    m_mListener.Take();
    DoubleClick(22, 22);
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", Pressed(0)}));
    Release(22, 22);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 0", "end"}));
    // Right press: the listener hears it, the LED takes it whatever it answers.
    const int presses = m_mLayer.presses;
    Press(24, 26, 0, 2);
    EXPECT_EQ(m_mListener.Take(), (Log{"rdown"}));
    Release(24, 26, 0, 2);
    EXPECT_EQ(m_mLayer.presses, presses);
    // A press the listener takes neither captures nor reports.
    m_mListener.consumeDown = true;
    Press(26, 21);
    EXPECT_FALSE(m_mLed.HasMouseCapture());
    Release(26, 21);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(LedTest, RecordWordsAreReadAndWrittenByNumber)
{
    void* out = nullptr;
    ASSERT_TRUE(m_mLed.GetParameter(4, &out));
    EXPECT_EQ(out, m_pStrip.get());
    ASSERT_TRUE(m_mLed.GetParameter(9, &out));
    EXPECT_EQ(reinterpret_cast<intptr_t>(out), 5);
    EXPECT_FALSE(m_mLed.GetParameter(10, &out));
    EXPECT_FALSE(m_mLed.GetParameter(-1, &out));
    m_mLed.Update(false, false);
    m_mLed.SetParameter(6, 12, nullptr, false);
    EXPECT_EQ(m_mLed.GetParam().iBackX, 12);
    EXPECT_FALSE(m_mLed.IsDirty());
    m_mLed.SetParameter(5, 0, m_pStrip.get(), true);
    EXPECT_EQ(m_mLed.GetParam().pBmpBack, m_pStrip.get());
    EXPECT_TRUE(m_mLed.IsDirty());
    // Destroyed: the record is cleared.
    m_mLed.Destroy();
    EXPECT_EQ(m_mLed.GetParam().pBmpStrip, nullptr);
    EXPECT_EQ(m_mLed.GetParam().iFrames, 0);
}
