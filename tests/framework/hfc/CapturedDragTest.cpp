// A captured drag through the window's real input path: every platform move
// and release reaches the capture holder once, over its own window, outside
// it and over another window, for a plain control and for a knob, whose
// reports follow the moves one for one.
#include "tests/support/ControlTestSupport.h"

#include "framework/hfc/CHfcCtrlKnob.h"

using namespace ctltest;

namespace {
// Takes the capture on a press and keeps it through the release, so that a
// second delivery of any event would reach it too; records in its own
// coordinates.
class CaptureHolder : public CHfcControl {
public:
    CaptureHolder(int x, int y, int w, int h)
    {
        CreateBase(x, y, w, h, 0, 0);
        Show(false);
    }
    bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override
    {
        Add("down", x, y);
        CaptureMouse();
        return true;
    }
    bool OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int) override
    {
        Add("up", x, y);
        return true;
    }
    bool OnHfcMouseMove(CHfcMouse*, int x, int y, int) override
    {
        Add("move", x, y);
        return true;
    }
    bool OnHfcMouseLostCapture(CHfcMouse*) override
    {
        log.push_back("lost");
        return true;
    }
    void Add(const char* what, int x, int y)
    {
        log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    std::vector<std::string> log;
};

// A knob that counts the moves and releases that reach it.
class CountingKnob : public CHfcCtrlKnob {
public:
    bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override
    {
        ++moves;
        return CHfcCtrlKnob::OnHfcMouseMove(mouse, x, y, modifiers);
    }
    bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override
    {
        ++ups;
        return CHfcCtrlKnob::OnHfcMouseLButtonUp(mouse, x, y, modifiers);
    }
    int moves = 0, ups = 0;
};

class CapturedDrag : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        // Beside the first window, which stays the active one.
        m_pOther = new CHfcMdiChildWindow;
        ASSERT_TRUE(m_pOther->Create("Other", 20 + kWidth + 40, 60, 120, 100, 1, nullptr, nullptr, nullptr));
        m_pOther->Show();
        PlatProcessPendingEvents();
        m_pWindow->Activate();
        PlatProcessPendingEvents();
        ASSERT_TRUE(PlatIsWindowActive(Plat()));
    }
    void TearDown() override
    {
        m_pOther->Destroy();
        ControlWindowTest::TearDown();
    }
    // Sends a platform mouse event at a point given in the first window's
    // content coordinates, to that window or, when `other` is set, to the
    // other window at the same place on the screen.
    void SendAt(bool other, int type, int button, int x, int y, uint32_t mods = 0)
    {
        if (!other) {
            PlatSimulateMouse(Plat(), type, button, x, y, mods);
            return;
        }
        tagHfcRect own, there;
        m_pWindow->GetWindowRect(&own);
        m_pOther->GetWindowRect(&there);
        PlatSimulateMouse(m_pOther->GetPlatWindow(), type, button, x + own.left - there.left, y + own.top - there.top,
                          mods);
    }

    CHfcMdiChildWindow* m_pOther = nullptr;
};

// Platform event types of PlatSimulateMouse.
constexpr int kRelease = 2, kMove = 3;
}  // namespace

TEST_F(CapturedDrag, EveryEventReachesThePlainCaptureHolderOnce)
{
    constexpr int kLeft = 50, kTop = 40;
    CaptureHolder holder(kLeft, kTop, 20, 20);
    m_mLayer.AddControl(&holder, false);
    Press(kLeft + 5, kTop + 5);
    ASSERT_EQ(holder.Take(), (Log{"down 5,5"}));
    ASSERT_EQ(CHfcMouse::sm_pInstance->GetCapture(), &holder);

    struct Case {
        const char* name;
        bool other;  // sent to the other window
        int type, button;
        int x, y;  // in the first window's content
        const char* heard;
    };
    const Case cases[] = {
        {"a drag inside the control", false, kMove, 1, 60, 48, "move 10,8"},
        {"a drag that stays on the same point", false, kMove, 1, 60, 48, "move 10,8"},
        {"a drag far outside the window", false, kMove, 1, 500, -100, "move 450,-140"},
        {"a drag over the other window", true, kMove, 1, 300, 70, "move 250,30"},
        {"the same point over the other window", true, kMove, 1, 300, 70, "move 250,30"},
        {"a move without a button held", false, kMove, 0, 58, 46, "move 8,6"},
        {"the release, the capture kept", false, kRelease, 1, 62, 50, "up 12,10"},
        {"a move after the release", false, kMove, 0, 64, 52, "move 14,12"},
        {"a release over the other window", true, kRelease, 1, 310, 80, "up 260,40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendAt(c.other, c.type, c.button, c.x, c.y);
        EXPECT_EQ(holder.Take(), (Log{c.heard}));
    }
    CHfcMouse::sm_pInstance->ReleaseCapture();
    EXPECT_EQ(holder.Take(), (Log{"lost"}));
    m_mLayer.RemoveControl(&holder, false);
}

TEST_F(CapturedDrag, AKnobHearsEachMoveOnceAndReportsOnlyWhatItChanges)
{
    constexpr int kLeft = 100, kTop = 40;
    const auto strip = MakeStrip(40, 40, 128);
    CountingKnob knob;
    tagHfcCtrlKnobParam p{};
    p.iX = kLeft;
    p.iY = kTop;
    p.pBmpKnob = strip.get();
    p.iFrames = 128;
    p.iMax = 1778;
    p.iDragStep = 7;
    ASSERT_TRUE(knob.Create(&p, 1, 0));
    Place(knob);
    knob.SetIntValue(700, true);
    CHfcControl::SetGlobalKnobMode(2);  // linear: 7 per pixel, 1 with Shift
    Press(kLeft + 20, kTop + 20);
    ASSERT_EQ(m_mListener.Take(), (Log{"begin", "value 700"}));

    struct Case {
        const char* name;
        bool other;
        int x, y;  // in the knob
        uint32_t mods;
        Log reports;
    };
    const Case cases[] = {
        {"one pixel up", false, 20, 19, 0, {"value 707"}},
        {"three more up", false, 20, 16, 0, {"value 728"}},
        {"the same point again", false, 20, 16, 0, {}},
        {"sideways only", false, 30, 16, 0, {}},
        {"two down", false, 30, 18, 0, {"value 714"}},
        {"two up with Shift", false, 30, 16, kQtShift, {"value 716"}},
        {"over the other window, one up", true, 220, 15, kQtShift, {"value 717"}},
        {"far past the top", false, 20, -400, 0, {"value 1778"}},
        {"further on: the clamped value is not sent again", false, 20, -410, 0, {}},
    };
    int moves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendAt(c.other, kMove, 1, kLeft + c.x, kTop + c.y, c.mods);
        EXPECT_EQ(knob.moves, ++moves);
        EXPECT_EQ(m_mListener.Take(), c.reports);
    }
    Release(kLeft + 20, kTop - 410);
    EXPECT_EQ(knob.ups, 1);
    EXPECT_EQ(m_mListener.Take(), (Log{"end"}));
    EXPECT_EQ(knob.moves, moves);
    knob.Destroy();
}
