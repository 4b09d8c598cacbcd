// The drop target: its record and block address, the move effect offered
// before the listener answers (which may change it, and so the drop action
// the window reports), mouse input passed to the listener, and nothing drawn.
#include "tests/support/ControlTestSupport.h"

#include "controls/CHfcCtrlDragReceiver.h"
#include "framework/hfc/CHfcDrag.h"
#include "platform/qt/PlatDrag.h"

using namespace ctltest;

namespace {
// Records each drag offer with the effect it found, and answers with its own.
class DropListener : public RecordingListener {
public:
    // The effect is logged before it is overwritten, so the log shows what the control offered and
    // not this listener's own answer. The return value is independent of the effect: a listener
    // may return true and still set the effect to 0.
    bool Offer(const char* what, int x, int y, int* effect)
    {
        Add(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " found " +
            std::to_string(*effect));
        if (answerEffect >= 0)
            *effect = answerEffect;
        return accept;
    }
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int x, int y, int, int* effect) override
    {
        return Offer("enter", x, y, effect);
    }
    bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int x, int y, int, int* effect) override
    {
        return Offer("in", x, y, effect);
    }
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) override
    {
        Add("leave");
        return false;
    }
    bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor*, int x, int y, int, int* effect) override
    {
        return Offer("drop", x, y, effect);
    }
    bool accept = true;
    int answerEffect = -1;  // -1: leave the effect as offered
};

// A receiver of 50 x 40 at (30, 30) standing for block {2, 17, 1}.
class DragReceiverTest : public ControlWindowTest {
protected:
    // The type is registered after Initialize, and the session carries one entry of that type with
    // a four-byte value. The value is static, so its address stays valid after SetUp returns, for
    // as long as the session lives.
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        ASSERT_TRUE(CHfcDrag::Initialize());
        m_uType = CHfcDrag::RegisterType("x48200DragProgram");
        // The order is x, y, width, height, then the block's type, number and value. The 6 and 10
        // given to Create are the id and the data.
        const tagHfcCtrlDragReceiverParam p{30, 30, 50, 40, 2, 17, 1};
        ASSERT_TRUE(m_mReceiver.Create(&p, 6, 10));
        m_mReceiver.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mReceiver, false);
        m_mReceiver.Show(true);
        static const int32_t value = 0;
        m_pSession = PlatDragCreateSession({PlatDragOutEntry{m_uType, 0, &value, 4, {}}}, nullptr);
        ASSERT_NE(m_pSession, nullptr);
    }
    // The session goes before Uninitialize ends what Initialize began. The IsCreated check is
    // needed because one test destroys the receiver itself.
    void TearDown() override
    {
        PlatDragDestroySession(m_pSession);
        if (m_mReceiver.IsCreated())
            m_mReceiver.Destroy();
        CHfcDrag::Uninitialize();
        ControlWindowTest::TearDown();
    }
    // Sends one drag step at window coordinates, with every drop action permitted by the source,
    // and returns the action that the window reports. The listener hears the same place relative
    // to the receiver: (40, 35) becomes 10,5.
    uint32_t Drag(PlatDragStep step, int x, int y)
    {
        return PlatDragSimulate(m_pSession, Plat(), step, x, y, 0, kPlatDropAll);
    }

    uint32_t m_uType = 0;
    PlatDragSession* m_pSession = nullptr;
    CHfcCtrlDragReceiver m_mReceiver;
    DropListener m_mListener;
};
}  // namespace

TEST_F(DragReceiverTest, KeepsItsBlockAddressAndNeedsAPositiveSize)
{
    EXPECT_EQ(m_mReceiver.GetReceiverType(), 2);
    EXPECT_EQ(m_mReceiver.GetReceiverNumber(), 17);
    EXPECT_EQ(m_mReceiver.GetReceiverValue(), 1);
    EXPECT_EQ(m_mReceiver.GetId(), 6);
    EXPECT_EQ(m_mReceiver.GetData(), 10);
    struct Case {
        const char* name;
        int width, height;
    };
    // Each case has one bad dimension beside a good one of 10, so width and height are each shown
    // to be checked on their own.
    const Case cases[] = {{"no width", 0, 10}, {"no height", 10, 0}, {"negative", -5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tagHfcCtrlDragReceiverParam p{0, 0, c.width, c.height, 1, 2, 3};
        CHfcCtrlDragReceiver r;
        EXPECT_FALSE(r.Create(&p, 0, 0));
        EXPECT_FALSE(r.IsCreated());
    }
    CHfcCtrlDragReceiver r;
    EXPECT_FALSE(r.Create(nullptr, 0, 0));
    // Destroying clears the block address as well: the type reads 0 and no longer 2.
    m_mReceiver.Destroy();
    EXPECT_EQ(m_mReceiver.GetReceiverType(), 0);
}

TEST_F(DragReceiverTest, TheMoveEffectIsOfferedBeforeTheListenerAnswers)
{
    struct Case {
        const char* name;
        bool accept;
        int answer;
        uint32_t action;
    };
    // The answer alone decides the action here, since accept is true in all three cases. An answer
    // of -1 leaves the offered 1, a move; 2 becomes a copy; 0 gives no action, which is how this
    // listener refuses.
    const Case cases[] = {
        {"taken as offered", true, -1, kPlatDropMove},
        {"the listener asks for a copy", true, 2, kPlatDropCopy},
        {"the listener refuses", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_mListener.accept = c.accept;
        m_mListener.answerEffect = c.answer;
        EXPECT_EQ(Drag(PlatDragStep::Enter, 40, 35), c.action);
        EXPECT_EQ(Drag(PlatDragStep::Move, 45, 36), c.action);
        // Entering calls the listener twice, first "enter" and then "in" at the same place, so two
        // steps give three entries. Each entry finds 1 even after an answer of 2 or 0, because the
        // move effect is set afresh before each call.
        EXPECT_EQ(m_mListener.Take(), (Log{"enter 10,5 found 1", "in 10,5 found 1", "in 15,6 found 1"}));
        EXPECT_EQ(Drag(PlatDragStep::Drop, 45, 36), c.action);
        EXPECT_EQ(m_mListener.Take(), (Log{"drop 15,6 found 1"}));
    }
    // Out of the rectangle the receiver hears that the drag left it.
    m_mListener.answerEffect = -1;
    // The drop ended the previous drag, so a new one has to enter before it can leave. Its entries
    // are discarded, which leaves the step to (150, 120) to be checked alone; that place is
    // outside the receiver's 30 to 80 by 30 to 70.
    Drag(PlatDragStep::Enter, 40, 35);
    m_mListener.Take();
    Drag(PlatDragStep::Move, 150, 120);
    EXPECT_EQ(m_mListener.Take(), (Log{"leave"}));
    Drag(PlatDragStep::Leave, 0, 0);
}

TEST_F(DragReceiverTest, MouseInputGoesToTheListenerAndNothingIsDrawn)
{
    // The back buffer gets a known colour first, so that a pixel inside the receiver would betray
    // any drawing by Update.
    m_mLayer.GetBackBuffer()->SetBrushColor(0xFF445566u);
    m_mLayer.GetBackBuffer()->FillRect(0, 0, kWidth, kHeight);
    m_mReceiver.Update(true, false);
    EXPECT_EQ(At(40, 40), 0xFF445566u);
    // The press goes on to the page when the listener declines it.
    m_mListener.logOffers = true;
    // The layer counts the presses that reach it. The count is compared with its value before the
    // press: one more when the listener declines, unchanged when it consumes.
    const int presses = m_mLayer.presses;
    Press(40, 40);
    Release(40, 40);
    EXPECT_EQ(m_mListener.Take(), (Log{"down 10,10", "up"}));
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    m_mListener.consumeDown = true;
    Press(60, 60);
    EXPECT_EQ(m_mLayer.presses, presses + 1);
    Release(60, 60);
    EXPECT_TRUE(m_mReceiver.OnHfcMouseMove(CHfcMouse::sm_pInstance, 1, 1, 0));
    // Hidden: erased as nothing, and the back buffer stays as it was.
    m_mReceiver.Hide(true);
    m_mReceiver.Update(false, false);
    EXPECT_EQ(At(40, 40), 0xFF445566u);
}
