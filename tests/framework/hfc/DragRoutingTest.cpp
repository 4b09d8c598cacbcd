// Drags delivered to a window through its real drag event path, without a
// mouse: a framework drag dropped on another window's control, tracking
// enter, in and leave, the effect deciding the drop action, modifiers,
// dropped files, and a window whose layers all decline.
#include "tests/framework/hfc/WindowTestSupport.h"

#include <cstring>

#include "framework/hfc/CHfcDrag.h"
#include "framework/hfc/CHfcDragFlavor.h"
#include "platform/qt/PlatDrag.h"
#include "platform/qt/PlatInput.h"

using namespace hfctest;

namespace {
// These are the values of Qt::KeyboardModifier. PlatDragSimulate takes them as a mask, and the
// handlers see them translated to 1, 2 and 4.
constexpr uint32_t kQtShift = 0x02000000;
constexpr uint32_t kQtControl = 0x04000000;
constexpr uint32_t kQtAlt = 0x08000000;
constexpr uint32_t kQtMeta = 0x10000000;

// A control that reads what is dropped on it, as a drop target does.
class DropControl : public CHfcControl {
public:
    DropControl(int x, int y, int w, int h)
    {
        CreateBase(x, y, w, h, 0, 0);
        Show(false);
    }
    // Returning true only says that the control handled the event. Whether a drop would be
    // accepted depends on the effect, so true with an effect of 0 still refuses.
    bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int, int* effect) override
    {
        Log().push_back("enter " + std::to_string(x) + "," + std::to_string(y));
        *effect = m_iTrackEffect;
        return true;
    }
    bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor*, int x, int y, int mod, int* effect) override
    {
        Log().push_back("in " + std::to_string(x) + "," + std::to_string(y));
        // Tracking and receiving both store the modifiers, so a test can look at the value of
        // whichever event came last.
        m_iModifiers = mod;
        *effect = m_iTrackEffect;
        return true;
    }
    bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override
    {
        Log().push_back("leave");
        return false;
    }
    bool OnHfcDragReceive(CHfcDrag* drag, CHfcDragFlavor* f, int x, int y, int mod, int* effect) override
    {
        Log().push_back("receive " + std::to_string(x) + "," + std::to_string(y));
        m_pDrag = drag;
        m_iModifiers = mod;
        m_asItems.clear();
        for (int i = 0; i < f->GetCount(); ++i) {
            // The size must match exactly before the read. A shorter entry could not fill the 648
            // bytes, and a longer one is skipped as well.
            if (f->GetType(i) == m_uAccept && f->GetDataSize(i) == 648) {
                std::vector<uint8_t> item(648);
                if (f->GetData(i, item.data(), 648))
                    m_asItems.push_back(item);
            }
            std::string path;
            // GetMacFSRef returns false for byte entries, so it can be tried on every entry
            // without looking at the type first.
            if (f->GetMacFSRef(i, &path))
                m_asFiles.push_back(path);
        }
        *effect = m_iDropEffect;
        return true;
    }

    uint32_t m_uAccept = 0;
    // The tracking and drop effects start with different values, so the final effect shows which
    // of the two handlers set it.
    int m_iTrackEffect = 1;
    int m_iDropEffect = 2;
    // No combination of modifiers gives -1, so this value means that no event has arrived yet.
    int m_iModifiers = -1;
    CHfcDrag* m_pDrag = nullptr;
    std::vector<std::vector<uint8_t>> m_asItems;
    std::vector<std::string> m_asFiles;
};

class DropWindow : public TestWindow {
public:
    // This is the fallback when no layer takes the drop. Its effect of 3 differs from the
    // control's defaults of 1 and 2, and the logged position is in window coordinates.
    bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* f, int x, int y, int, int* effect) override
    {
        Log().push_back("window.receive " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(f->GetCount()));
        *effect = 3;
        return true;
    }
};

class DragRouting : public WindowEnv {
protected:
    void SetUp() override
    {
        WindowEnv::SetUp();
        ASSERT_TRUE(CHfcDrag::Initialize());
        m_uProgram = CHfcDrag::RegisterType("x48200DragProgram");
        Log().clear();
        m_pTarget = new DropWindow;
        m_pTarget->m_bLogActivation = false;
        ASSERT_TRUE(m_pTarget->Create("Target", 200, 30, 120, 80, 1, nullptr, nullptr, nullptr));
        m_mLayer.Create(10, 10, 100, 60, m_pTarget);
        m_mLayer.Show(false);
        m_mControl.m_uAccept = m_uProgram;
        m_mLayer.AddControl(&m_mControl, false);
        m_pTarget->Show();
        // Showing the window queues events. They are processed before the log is cleared, as the
        // tests compare the log with exact lists.
        PlatProcessPendingEvents();
        Log().clear();
    }
    void TearDown() override
    {
        PlatDragSetTracker(nullptr);
        // The control is a member of the fixture, so it is taken out of the layer before either of
        // them goes away.
        m_mLayer.RemoveControl(&m_mControl, false);
        m_mLayer.Destroy();
        m_pTarget->Destroy();
        // This matches the Initialize in SetUp. A test that changes the count itself must restore
        // it before it ends.
        CHfcDrag::Uninitialize();
        WindowEnv::TearDown();
    }
    PlatWindow* Target() const { return m_pTarget->GetPlatWindow(); }

    uint32_t m_uProgram = 0;
    DropWindow* m_pTarget = nullptr;
    TestLayer m_mLayer{"layer", 0, false};
    // The control's position is relative to the layer at 10,10. A window point of 35,25 therefore
    // reaches it as 5,5: 35 - 10 - 20 and 25 - 10 - 10.
    DropControl m_mControl{20, 10, 40, 30};  // window 30..70 x 20..50
};

TEST_F(DragRouting, FrameworkDragDropsItemsOnAControl)
{
    std::vector<uint8_t> a(648), b(648);
    // The blocks differ at every position, since i and 255 - i are never equal modulo 256. Swapped
    // or mixed items would be noticed.
    for (size_t i = 0; i < 648; ++i) {
        a[i] = static_cast<uint8_t>(i);
        b[i] = static_cast<uint8_t>(255 - i);
    }
    // TrackDrag hands its session to this tracker, which plays the user's moves over the other
    // window. The action returned by the drop step is what TrackDrag turns into its effect.
    PlatDragSetTracker([&](PlatDragSession* s) {
        PlatDragSimulate(s, Target(), PlatDragStep::Enter, 35, 25, 0, kPlatDropAll);
        PlatDragSimulate(s, Target(), PlatDragStep::Move, 40, 30, kQtAlt, kPlatDropAll);
        return PlatDragSimulate(s, Target(), PlatDragStep::Drop, 40, 30, kQtAlt, kPlatDropAll);
    });
    CHfcDragFlavor f;
    ASSERT_TRUE(f.Create(20, 13));
    f.GetDragImage()->SetBrushColor(0xFF000000);
    f.GetDragImage()->FillRect(0, 0, 20, 13);
    f.AddData(m_uProgram, a.data(), 648, -1);
    f.AddData(m_uProgram, b.data(), 648, -1);
    EXPECT_EQ(2, f.TrackDrag(-10, -6));
    f.Destroy();

    ASSERT_EQ(2u, m_mControl.m_asItems.size());
    EXPECT_EQ(a, m_mControl.m_asItems[0]);
    EXPECT_EQ(b, m_mControl.m_asItems[1]);
    EXPECT_EQ(CHfcDrag::sm_pInstance, m_mControl.m_pDrag);
    EXPECT_EQ(4, m_mControl.m_iModifiers);  // Alt is Option
    // The window keeps the effect of the drop, 2, and not the 1 that tracking reported before it.
    EXPECT_EQ(2, m_pTarget->GetDragEffect());
    // The enter step makes two calls at the same point, first enter and then in. The drop goes
    // straight to receive without another in.
    const std::vector<std::string> expected = {"enter 5,5", "in 5,5", "in 10,10", "receive 10,10"};
    EXPECT_EQ(expected, Log());
}

TEST_F(DragRouting, TrackingEffectDecidesAcceptanceAndLeaveReachesTheControl)
{
    int32_t value = 0;
    // An outgoing entry holds its type, item number, bytes, byte count and path. The path stays
    // empty for byte entries.
    PlatDragSession* s = PlatDragCreateSession({PlatDragOutEntry{m_uProgram, 0, &value, 4, {}}}, nullptr);
    ASSERT_NE(nullptr, s);
    m_mControl.m_iTrackEffect = 0;
    // The control returns true here, yet its effect of 0 means that no action is accepted.
    EXPECT_EQ(0u, PlatDragSimulate(s, Target(), PlatDragStep::Enter, 35, 25, 0, kPlatDropAll));
    m_mControl.m_iTrackEffect = 3;
    EXPECT_EQ(kPlatDropLink, PlatDragSimulate(s, Target(), PlatDragStep::Move, 36, 25, 0, kPlatDropAll));
    // An action the source does not allow is not accepted.
    EXPECT_EQ(0u, PlatDragSimulate(s, Target(), PlatDragStep::Move, 36, 25, 0, kPlatDropCopy));
    m_mControl.m_iTrackEffect = 1;
    EXPECT_EQ(kPlatDropMove, PlatDragSimulate(s, Target(), PlatDragStep::Move, 37, 25, 0, kPlatDropAll));
    // Out of the control: it hears leave, the layer and window decline.
    EXPECT_EQ(0u, PlatDragSimulate(s, Target(), PlatDragStep::Move, 5, 5, 0, kPlatDropAll));
    // The control was already told when the pointer moved to 5,5, so leaving the window must not
    // log a second leave.
    PlatDragSimulate(s, Target(), PlatDragStep::Leave, 0, 0, 0, kPlatDropAll);
    PlatDragDestroySession(s);
    // The move with only copy allowed still reaches the control, which is why "in 6,5" appears
    // twice. The source's allowed actions limit the answer and not the delivery.
    const std::vector<std::string> expected = {"enter 5,5", "in 5,5", "in 6,5", "in 6,5", "in 7,5", "leave"};
    EXPECT_EQ(expected, Log());
    EXPECT_EQ(0, PlatGetThemeCursor());
}

TEST_F(DragRouting, ModifiersCarryShiftCommandOptionOnly)
{
    struct Row {
        uint32_t qt;
        int mod;
    };
    // Shift gives 1, Control 2 and Alt 4, while Meta adds nothing. All four keys together
    // therefore give 1 + 2 + 4 = 7.
    const Row rows[] = {{0, 0},      {kQtShift, 1}, {kQtControl, 2},
                        {kQtAlt, 4}, {kQtMeta, 0},  {kQtShift | kQtControl | kQtAlt | kQtMeta, 7}};
    int32_t value = 0;
    PlatDragSession* s = PlatDragCreateSession({PlatDragOutEntry{m_uProgram, 0, &value, 4, {}}}, nullptr);
    ASSERT_NE(nullptr, s);
    PlatDragSimulate(s, Target(), PlatDragStep::Enter, 35, 25, 0, kPlatDropAll);
    for (const Row& r : rows) {
        // Without this reset, a move that never reached the control could pass on the value left
        // by the row before.
        m_mControl.m_iModifiers = -1;
        PlatDragSimulate(s, Target(), PlatDragStep::Move, 35, 25, r.qt, kPlatDropAll);
        EXPECT_EQ(r.mod, m_mControl.m_iModifiers) << r.qt;
    }
    PlatDragSimulate(s, Target(), PlatDragStep::Leave, 0, 0, 0, kPlatDropAll);
    PlatDragDestroySession(s);
}

TEST_F(DragRouting, ShortItemIsNotReadAndFilesArriveAsPaths)
{
    // A 5-byte entry under the program type: the target's size check skips it.
    const char shortItem[] = "short";
    // The two entries have different item numbers, so the bytes and the file arrive as separate
    // items of one drag.
    std::vector<PlatDragOutEntry> entries = {PlatDragOutEntry{m_uProgram, 0, shortItem, 5, {}},
                                             PlatDragOutEntry{kPlatDragFileType, 1, nullptr, 0, "/tmp/a b.tl2"}};
    PlatDragSession* s = PlatDragCreateSession(entries, nullptr);
    ASSERT_NE(nullptr, s);
    PlatDragSimulate(s, Target(), PlatDragStep::Enter, 35, 25, 0, kPlatDropAll);
    // The drop counts as a copy although the short item was skipped. The answer comes from the
    // effect the handler sets, not from how much it could read.
    EXPECT_EQ(kPlatDropCopy, PlatDragSimulate(s, Target(), PlatDragStep::Drop, 35, 25, 0, kPlatDropAll));
    PlatDragDestroySession(s);
    EXPECT_TRUE(m_mControl.m_asItems.empty());
    EXPECT_EQ(std::vector<std::string>{"/tmp/a b.tl2"}, m_mControl.m_asFiles);
}

TEST_F(DragRouting, DeclinedByEveryLayerReachesTheWindow)
{
    int32_t value = 0;
    PlatDragSession* s = PlatDragCreateSession({PlatDragOutEntry{m_uProgram, 0, &value, 4, {}}}, nullptr);
    ASSERT_NE(nullptr, s);
    // Outside the control, inside the layer (which declines).
    PlatDragSimulate(s, Target(), PlatDragStep::Enter, 90, 60, 0, kPlatDropAll);
    // Link is the window's effect of 3. The point lies in the layer, which spans 10..110 by
    // 10..70, but beyond the control's right and bottom edges.
    EXPECT_EQ(kPlatDropLink, PlatDragSimulate(s, Target(), PlatDragStep::Drop, 90, 60, 0, kPlatDropAll));
    PlatDragDestroySession(s);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ("window.receive 90,60 1", Log().back());
    EXPECT_EQ(3, m_pTarget->GetDragEffect());
}

TEST_F(DragRouting, WindowsTakeNoDragsWithoutTheService)
{
    int32_t value = 0;
    PlatDragSession* s = PlatDragCreateSession({PlatDragOutEntry{m_uProgram, 0, &value, 4, {}}}, nullptr);
    ASSERT_NE(nullptr, s);
    // SetUp took one reference, and giving it back ends the service. The window exists already, so
    // this shows that the service is looked up when a drag arrives.
    CHfcDrag::Uninitialize();
    EXPECT_EQ(0u, PlatDragSimulate(s, Target(), PlatDragStep::Enter, 35, 25, 0, kPlatDropAll));
    EXPECT_EQ(0u, PlatDragSimulate(s, Target(), PlatDragStep::Drop, 35, 25, 0, kPlatDropAll));
    EXPECT_TRUE(Log().empty());
    // Starting the service again lets the same window take drags without being recreated. It also
    // restores the reference that TearDown gives back.
    ASSERT_TRUE(CHfcDrag::Initialize());
    EXPECT_EQ(kPlatDropMove, PlatDragSimulate(s, Target(), PlatDragStep::Enter, 35, 25, 0, kPlatDropAll));
    PlatDragSimulate(s, Target(), PlatDragStep::Leave, 0, 0, 0, kPlatDropAll);
    PlatDragDestroySession(s);
}
}  // namespace
