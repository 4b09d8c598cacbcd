// The vertical fader driven through the window's input routing: thumb
// offsets for values, the jump of a press on the track, a press on the thumb
// or beside its column, drag steps with and without Shift reported at the
// clamp too, one end report however the capture ends, and faders without
// travel or without a range that must not divide by zero.
#include "tests/support/ControlTestSupport.h"

#include "framework/hfc/CHfcCtrlVerticalFader.h"

using namespace ctltest;

namespace {
constexpr int kLeft = 60, kTop = 10;
constexpr int kTravelX = 7, kTravelY = 5;
constexpr int kThumbW = 16, kThumbH = 20;

class Fader : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        m_pThumb = MakeSolid(kThumbW, kThumbH, 0xFFE0E0E0u);
        m_pBack = MakeSolid(kWidth, kHeight, 0xFF203040u);
        Build(0, 1270, 120);
    }
    void TearDown() override
    {
        m_mFader.Destroy();
        ControlWindowTest::TearDown();
    }
    // A track of `track` pixels holds the 20-pixel thumb: travel track - 20.
    void Build(int lo, int hi, int track)
    {
        if (m_mFader.IsCreated())
            m_mFader.Destroy();
        tagHfcCtrlVerticalFaderParam p{};
        p.iX = kLeft;
        p.iY = kTop;
        p.iWidth = 30;
        p.iHeight = 130;
        p.pBmpThumb = m_pThumb.get();
        p.pBmpBack = m_pBack.get();
        p.iBackX = kLeft;
        p.iBackY = kTop;
        p.iTravelX = kTravelX;
        p.iTravelY = kTravelY;
        p.iTrackLength = track;
        p.iMin = lo;
        p.iMax = hi;
        p.iValue = lo;
        p.iDragStep = 12;
        p.iFineDragStep = 1;
        ASSERT_TRUE(m_mFader.Create(&p, 9, 0));
        m_mFader.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mFader, false);
        m_mFader.Show(true);
    }
    void FPress(int x, int y, uint32_t mods = 0) { Press(kLeft + x, kTop + y, mods); }
    void FMove(int x, int y, uint32_t mods = 0) { MoveTo(kLeft + x, kTop + y, mods); }
    void FRelease(int x, int y) { Release(kLeft + x, kTop + y); }
    // A press elsewhere and back, so that the next press is not a double click.
    void Away()
    {
        Press(230, 150);
        Release(230, 150);
    }

    std::unique_ptr<CHfcBmp> m_pThumb, m_pBack;
    CHfcCtrlVerticalFader m_mFader;
};
}  // namespace

TEST_F(Fader, TheThumbRunsFromTheBottomAtTheMinimumToTheTopAtTheMaximum)
{
    struct Case {
        int lo, hi, value, offset;
    };
    const Case cases[] = {
        {0, 1270, 0, 100},  {0, 1270, 1270, 0},     {0, 1270, 635, 50}, {0, 1270, 9999, 0},
        {0, 1270, -5, 100}, {-640, 630, -640, 100}, {-640, 630, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi) + " at " + std::to_string(c.value));
        Build(c.lo, c.hi, 120);
        m_mFader.SetIntValue(c.value, true);
        EXPECT_EQ(m_mFader.GetThumbOffset(), c.offset);
    }
    EXPECT_TRUE(m_mListener.Take().empty());  // setting reports nothing
    // Drawn over the back image at the thumb column and offset.
    m_mFader.Update(false, false);
    EXPECT_EQ(At(kLeft + kTravelX + 1, kTop + kTravelY + 50 + 1), 0xFFE0E0E0u);
    EXPECT_EQ(At(kLeft + kTravelX + 1, kTop + kTravelY + 50 - 1), 0xFF203040u);
    EXPECT_EQ(At(kLeft + 1, kTop + 1), 0xFF203040u);
}

TEST_F(Fader, APressJumpsToThePointAndAPressOnTheThumbKeepsTheValue)
{
    struct Case {
        const char* name;
        int lo, hi, value, y, reported;
    };
    // The lowest thumb-centre position is travel y + travel + thumb height / 2 = 115.
    const Case cases[] = {
        {"10 pixels above the lowest centre", 0, 1270, 1270, 105, 127},
        {"at the lowest centre", -640, 630, 630, 115, -640},
        {"at the top of the travel", 0, 1270, 0, 15, 1270},
        {"below the track: clamped", 0, 1270, 1270, 128, 0},
        {"on the thumb", 0, 1270, 635, 60, 635},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.lo, c.hi, 120);
        m_mFader.SetIntValue(c.value, true);
        FPress(10, c.y);
        EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value " + std::to_string(c.reported)}));
        FRelease(10, c.y);
        EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
        Away();
    }
}

TEST_F(Fader, APressBesideTheThumbColumnCapturesButReportsOnlyTheEnd)
{
    FPress(2, 60);
    EXPECT_TRUE(m_mFader.HasMouseCapture());
    EXPECT_FALSE(m_mFader.IsDragging());
    FMove(2, 30);
    EXPECT_TRUE(m_mListener.Take().empty());
    FRelease(2, 30);
    EXPECT_FALSE(m_mFader.HasMouseCapture());
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
}

TEST_F(Fader, DragsMoveByTheStepPerPixelAndReportAtTheClampToo)
{
    m_mFader.SetIntValue(635, true);
    FPress(10, 60);  // on the thumb
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 635"}));
    FMove(10, 57);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 671"}));
    FMove(10, 54, kQtShift);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 674"}));
    FMove(10, 0);  // far past the top: clamped, and reported again at the clamp
    FMove(10, -5);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 1270", "value 1270"}));
    FMove(30, -5);  // sideways only: the value it has, reported once
    EXPECT_EQ(m_mListener.Take(), (Log{"value 1270"}));
    FMove(10, 40);  // the overshoot comes back first: 674 + 708 - 540
    EXPECT_EQ(m_mListener.Take(), (Log{"value 842"}));
    FRelease(10, 40);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    // The value itself is the page's to set.
    EXPECT_EQ(m_mFader.GetIntValue(), 635);
}

TEST_F(Fader, LosingTheCaptureEndsTheDrag)
{
    FPress(10, 60);
    m_mListener.Take();
    m_mFader.Hide(true);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    EXPECT_FALSE(m_mFader.IsDragging());
    FMove(10, 10);
    EXPECT_TRUE(m_mListener.Take().empty());
    FRelease(10, 10);
    EXPECT_TRUE(m_mListener.Take().empty());
}

TEST_F(Fader, ADoubleClickIsAPressAndTheListenerMayTakeThePress)
{
    m_mListener.logOffers = true;
    m_mListener.consumeDouble = true;
    FPress(10, 60);
    FRelease(10, 60);
    m_mListener.Take();
    DoubleClick(kLeft + 10, kTop + 60);
    // Not offered as a double click: handled as a press, which is offered.
    EXPECT_EQ(m_mListener.Take(), (Log{"down 10,60", "begin", "value 698"}));
    FRelease(10, 60);
    m_mListener.Take();
    m_mListener.consumeDown = true;
    Away();
    m_mListener.Take();
    FPress(10, 60);
    EXPECT_EQ(m_mListener.Take(), (Log{"down 10,60"}));
    EXPECT_FALSE(m_mFader.HasMouseCapture());
}

TEST_F(Fader, NoTravelAndNoRangeDivideByNothing)
{
    Build(0, 1270, kThumbH);  // the track is only as long as the thumb
    EXPECT_EQ(m_mFader.GetTravel(), 0);
    EXPECT_EQ(m_mFader.GetThumbOffset(), 0);
    m_mFader.SetIntValue(400, true);
    FPress(10, 40);  // below the thumb: no point to jump to
    EXPECT_EQ(m_mListener.Take(), (Log{"begin", "value 400"}));
    FRelease(10, 40);
    m_mListener.Take();
    Build(0, 1270, 5);  // shorter than the thumb
    EXPECT_EQ(m_mFader.GetTravel(), 0);
    // An empty range: the thumb sits at the bottom.
    Build(0, 1270, 120);
    m_mFader.SetMinIntValue(10, true);
    m_mFader.SetMaxIntValue(-10, true);
    EXPECT_EQ(m_mFader.GetThumbOffset(), 100);
    m_mFader.Update(true, false);
}

TEST_F(Fader, CreateNeedsARecordAndDestroyRestoresTheDefaults)
{
    CHfcCtrlVerticalFader other;
    EXPECT_FALSE(other.Create(nullptr, 0, 0));
    EXPECT_EQ(other.GetParam().iMax, 16383);
    EXPECT_EQ(other.GetParam().iDragStep, 128);
    EXPECT_EQ(other.GetParam().iFineDragStep, 16);
    // A zero thumb size comes from the thumb image.
    EXPECT_EQ(m_mFader.GetParam().iThumbWidth, kThumbW);
    EXPECT_EQ(m_mFader.GetParam().iThumbHeight, kThumbH);
    m_mFader.Destroy();
    EXPECT_EQ(m_mFader.GetParam().iMax, 16383);
    EXPECT_FALSE(m_mFader.IsCreated());
}
