// The page tabs: tab rectangles and hit tests with their edges excluded, the
// click report, the selected tab, drawing of fills, frames and names, a
// failed AddButton that keeps the tabs, and the drag-hover report after
// more than 800 ms of idle time over one tab, driven through the window's
// real drag path.
#include "tests/support/ControlTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "controls/CHfcCtrlPageButton.h"
#include "framework/hfc/CHfcDrag.h"
#include "platform/qt/PlatDrag.h"

using namespace ctltest;

// Allocation failure on demand, for the tab array that cannot grow. Not in
// sanitizer builds, whose allocator must keep its own operator new.
#if defined(__SANITIZE_ADDRESS__)
#define CTL_FAILING_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CTL_FAILING_NEW 0
#endif
#endif
#ifndef CTL_FAILING_NEW
#define CTL_FAILING_NEW 1
#endif

#if CTL_FAILING_NEW
// Our new is malloc and our delete free: the pair gcc's check cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<bool> s_bFailNew{false};
std::thread::id s_mFailThread;
}  // namespace

void* operator new(std::size_t size)
{
    if (s_bFailNew.load(std::memory_order_relaxed) && std::this_thread::get_id() == s_mFailThread)
        throw std::bad_alloc();
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ::operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

namespace {
// Also records the drag offers, with the effect the tabs offered.
class TabListener : public RecordingListener {
public:
    bool OnHfcCtrlDragTrackingEnterControl(CHfcControl*, CHfcDragFlavor*, int x, int y, int, int* effect) override
    {
        Add("enter " + std::to_string(x) + "," + std::to_string(y) + " effect " + std::to_string(*effect));
        return accept;
    }
    bool OnHfcCtrlDragTrackingInControl(CHfcControl*, CHfcDragFlavor*, int x, int y, int, int* effect) override
    {
        if (logMoves)
            Add("in " + std::to_string(x) + "," + std::to_string(y) + " effect " + std::to_string(*effect));
        return accept;
    }
    bool OnHfcCtrlDragTrackingLeaveControl(CHfcControl*) override
    {
        Add("leave");
        return false;
    }
    bool OnHfcCtrlDragReceive(CHfcControl*, CHfcDragFlavor*, int, int, int, int* effect) override
    {
        Add("receive");
        *effect = 2;
        return accept;
    }
    bool accept = true;
    bool logMoves = false;
};

constexpr uint32_t kFrame = 0xFFA0A0A0u;
constexpr uint32_t kFill = 0xFF303030u;

// A row at layer (10, 20) of 200 x 20 with tabs of 60 x 16 and gaps of 2:
// tab 0 spans x 10-70, tab 1 72-132, tab 2 134-194, y 20-36.
class PageButtonTest : public ControlWindowTest {
protected:
    void SetUp() override
    {
        ControlWindowTest::SetUp();
        ASSERT_TRUE(CHfcDrag::Initialize());
        m_uType = CHfcDrag::RegisterType("x48200DragProgram");
        m_pFont = MakeFont(6, 9);
        m_pSelectedFont = MakeFont(6, 9, 0x00FF0000u);
        m_pDisabledFont = MakeFont(6, 9, 0x0000FF00u);
        m_sParam = tagHfcCtrlPageButtonParam{10,
                                             20,
                                             200,
                                             20,
                                             0,
                                             0,
                                             nullptr,
                                             m_pFont.get(),
                                             m_pSelectedFont.get(),
                                             m_pDisabledFont.get(),
                                             0,
                                             0,
                                             60,
                                             16,
                                             2,
                                             -1,
                                             -1,
                                             kFrame,
                                             kFill,
                                             1};
    }
    void TearDown() override
    {
        if (m_pSession != nullptr)
            PlatDragDestroySession(m_pSession);
        if (m_mTabs.IsCreated())
            m_mTabs.Destroy();
        CHfcDrag::Uninitialize();
        ControlWindowTest::TearDown();
    }
    void Build(std::initializer_list<const char*> names)
    {
        ASSERT_TRUE(m_mTabs.Create(&m_sParam, 0, 0));
        for (const char* name : names)
            m_mTabs.AddButton(name, true, true);
        m_mTabs.SetListener(&m_mListener);
        m_mLayer.AddControl(&m_mTabs, false);
        m_mTabs.Show(true);
        m_mTabs.Update(false, false);
    }
    // One step of a drag over the window at a layer point.
    void Drag(PlatDragStep step, int x, int y)
    {
        if (m_pSession == nullptr) {
            static const int32_t value = 0;
            m_pSession = PlatDragCreateSession({PlatDragOutEntry{m_uType, 0, &value, 4, {}}}, nullptr);
            ASSERT_NE(m_pSession, nullptr);
        }
        PlatDragSimulate(m_pSession, Plat(), step, x, y, 0, kPlatDropAll);
    }
    // Ticks of `ms` until the tabs report, at most `limit`; 0 when none did.
    int TicksUntilReport(int ms, int limit)
    {
        for (int tick = 1; tick <= limit; ++tick) {
            m_mTabs.Idle(ms);
            for (const std::string& s : m_mListener.Take())
                if (s.rfind("value ", 0) == 0) {
                    m_iReported = std::stoi(s.substr(6));
                    return tick;
                }
        }
        return 0;
    }

    uint32_t m_uType = 0;
    PlatDragSession* m_pSession = nullptr;
    std::unique_ptr<CHfcBmp> m_pFont, m_pSelectedFont, m_pDisabledFont;
    tagHfcCtrlPageButtonParam m_sParam{};
    CHfcCtrlPageButton m_mTabs;
    TabListener m_mListener;
    int m_iReported = -1;
};
}  // namespace

TEST_F(PageButtonTest, CreateNeedsARecordAndASizeAndFillsTheGlyphSize)
{
    struct Case {
        const char* name;
        int width, height;
        bool created;
    };
    const Case cases[] = {{"sized", 200, 20, true}, {"no width", 0, 20, false}, {"negative height", 200, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagHfcCtrlPageButtonParam p = m_sParam;
        p.iWidth = c.width;
        p.iHeight = c.height;
        CHfcCtrlPageButton tabs;
        EXPECT_EQ(tabs.Create(&p, 0, 0), c.created);
        EXPECT_EQ(tabs.IsCreated(), c.created);
    }
    CHfcCtrlPageButton tabs;
    EXPECT_FALSE(tabs.Create(nullptr, 0, 0));
    ASSERT_TRUE(tabs.Create(&m_sParam, 0, 0));
    EXPECT_EQ(tabs.GetParam().iCharWidth, 6);
    EXPECT_EQ(tabs.GetParam().iCharHeight, 9);
    // Without a font (the library's tab strip draws its own images) nothing is filled in.
    tagHfcCtrlPageButtonParam bare = m_sParam;
    bare.pBmpFont = nullptr;
    CHfcCtrlPageButton plain;
    ASSERT_TRUE(plain.Create(&bare, 0, 0));
    EXPECT_EQ(plain.GetParam().iCharWidth, 0);
    EXPECT_EQ(plain.AddButton("PAGE", true, true), 0);
    plain.Update(true, false);  // no glyphs to draw, no division by a glyph width of 0
}

TEST_F(PageButtonTest, TabsAreHitStrictlyInsideTheirRectangles)
{
    Build({"A", "BB", "CCC"});
    const tagHfcPageButton* tab2 = m_mTabs.GetButton(2);
    ASSERT_NE(tab2, nullptr);
    EXPECT_EQ(tab2->sRect.left, 134);
    EXPECT_EQ(tab2->sRect.right, 194);
    struct Case {
        int x, y, tab;
    };
    const Case cases[] = {{134, 28, -1}, {135, 28, 2}, {193, 28, 2}, {194, 28, -1}, {71, 28, -1}, {100, 28, 1},
                          {40, 20, -1},  {40, 21, 0},  {40, 35, 0},  {40, 36, -1},  {11, 28, 0},  {10, 28, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(m_mTabs.PointToIndex(c.x, c.y), c.tab);
        EXPECT_EQ(m_mTabs.ControlPointToIndex(c.x - 10, c.y - 20), c.tab);
    }
    // Hidden and disabled tabs are not hit.
    m_mTabs.SetButtonVisible(1, false);
    EXPECT_EQ(m_mTabs.PointToIndex(100, 28), -1);
    m_mTabs.SetButtonVisible(1, true);
    m_mTabs.SetButtonEnabled(1, false);
    EXPECT_EQ(m_mTabs.PointToIndex(100, 28), -1);
    EXPECT_FALSE(m_mTabs.GetButtonEnabled(1));
    EXPECT_TRUE(m_mTabs.GetButtonVisible(1));
    // Bad indices are ignored.
    m_mTabs.SetButtonEnabled(9, false);
    EXPECT_FALSE(m_mTabs.GetButtonEnabled(9));
    EXPECT_FALSE(m_mTabs.GetButtonVisible(-1));
    EXPECT_EQ(m_mTabs.GetButton(3), nullptr);
}

TEST_F(PageButtonTest, AClickReportsTheTabAndThePageSelectsIt)
{
    Build({"A", "BB", "CCC"});
    struct Case {
        int x;
        Log reports;
        bool toLayer;
    };
    const Case cases[] = {
        {100, {"value 1"}, false}, {160, {"value 2"}, false}, {71, {}, true}, {20, {"value 0"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int presses = m_mLayer.presses;
        Press(c.x, 28);
        Release(c.x, 28);
        EXPECT_EQ(m_mListener.Take(), c.reports);
        EXPECT_EQ(m_mLayer.presses, presses + (c.toLayer ? 1 : 0));
        EXPECT_FALSE(m_mTabs.HasMouseCapture());
    }
    // The click changes nothing itself.
    EXPECT_EQ(m_mTabs.GetIntValue(), 0);
    // Two quick clicks on a tab are two clicks.
    DoubleClick(20, 28);
    EXPECT_EQ(m_mListener.Take(), (Log{"value 0"}));
    Release(20, 28);
    // Selection is clamped to the tabs and always redraws.
    struct Select {
        int set, value;
    };
    const Select selects[] = {{2, 2}, {7, 2}, {-3, 0}, {1, 1}};
    for (const Select& s : selects) {
        SCOPED_TRACE(s.set);
        m_mTabs.Update(false, false);
        m_mTabs.SetIntValue(s.set, false);
        EXPECT_EQ(m_mTabs.GetIntValue(), s.value);
        EXPECT_TRUE(m_mTabs.IsDirty());
    }
    m_mTabs.ClearButtons();
    m_mTabs.SetIntValue(4, true);
    EXPECT_EQ(m_mTabs.GetIntValue(), 0);
}

TEST_F(PageButtonTest, TheSelectedTabIsFilledAndEveryVisibleTabFramedAndNamed)
{
    Build({"A", "BB", "CCC"});
    m_mTabs.SetButtonEnabled(2, false);
    m_mTabs.SetIntValue(1, true);
    m_mTabs.Update(false, false);
    // Names centred: x = left + (60 - n x 6) / 2, y = 20 + 8 - 4.
    struct Case {
        const char* name;
        int x, y;
        uint32_t colour;
    };
    const Case cases[] = {
        {"frame of tab 0", 10, 20, kFrame},
        {"inside tab 0", 12, 22, 0},
        {"name of tab 0", 37, 24, GlyphColour('A')},
        {"fill of the selected tab", 74, 22, kFill},
        {"name of the selected tab", 72 + 24, 24, GlyphColour('B') ^ 0x00FF0000u},
        {"name of the disabled tab", 134 + 21, 24, GlyphColour('C') ^ 0x0000FF00u},
        {"gap", 71, 28, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(At(c.x, c.y), c.colour);
    }
    // Another selection: the old fill goes, as the row is cleared first.
    m_mTabs.SetIntValue(0, true);
    m_mTabs.Update(false, false);
    EXPECT_EQ(At(74, 22), 0u);
    EXPECT_EQ(At(12, 22), kFill);
    // A hidden tab is not drawn at all.
    m_mTabs.SetButtonVisible(1, false);
    m_mTabs.Update(false, false);
    EXPECT_EQ(At(72, 20), 0u);
    // A name longer than the tab is cut to whole glyphs: 60 / 6 = 10.
    m_mTabs.ClearButtons();
    EXPECT_EQ(m_mTabs.AddButton("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ", true, true), 0);
    EXPECT_STREQ(m_mTabs.GetButton(0)->szName, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE");
    m_mTabs.Update(false, false);
    EXPECT_EQ(At(10 + 54, 24), GlyphColour('J') ^ 0x00FF0000u);
    EXPECT_EQ(At(10 + 60, 24), 0u);
}

TEST_F(PageButtonTest, AFailedAddButtonKeepsTheTabsAndSaysSo)
{
#if CTL_FAILING_NEW
    Build({"A"});
    s_mFailThread = std::this_thread::get_id();
    s_bFailNew = true;
    const int result = m_mTabs.AddButton("BB", true, true);
    s_bFailNew = false;
    EXPECT_EQ(result, -1);
    ASSERT_EQ(m_mTabs.GetNumButtons(), 1);
    EXPECT_STREQ(m_mTabs.GetButton(0)->szName, "A");
    EXPECT_EQ(m_mTabs.PointToIndex(40, 28), 0);
    // The next one that can grow is added after the kept tab.
    EXPECT_EQ(m_mTabs.AddButton("BB", true, true), 1);
#else
    GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail";
#endif
}

TEST_F(PageButtonTest, ADragOverTheRowIsOfferedTheSwitchingFlagAsEffect)
{
    struct Case {
        const char* name;
        uint32_t flags;
        const char* effect;
    };
    const Case cases[] = {{"switching on", 1, "1"}, {"switching off", 0, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sParam.uFlags = c.flags;
        Build({"A", "BB"});
        Drag(PlatDragStep::Enter, 100, 28);
        EXPECT_EQ(m_mListener.Take(), (Log{"enter 90,8 effect " + std::string(c.effect)}));
        EXPECT_TRUE(m_mTabs.IsHoverDragInside());
        Drag(PlatDragStep::Leave, 0, 0);
        EXPECT_EQ(m_mListener.Take(), (Log{"leave"}));
        EXPECT_FALSE(m_mTabs.IsHoverDragInside());
        m_mTabs.Destroy();
    }
}

TEST_F(PageButtonTest, RestingOnATabForMoreThan800MsOfIdleTimeReportsItOnce)
{
    struct Case {
        int tickMs, ticks;  // ticks after the one that saw the drag arrive
    };
    const Case cases[] = {{60, 14}, {100, 9}, {200, 5}, {801, 1}, {800, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tickMs);
        Build({"A", "BB", "CCC"});
        Drag(PlatDragStep::Enter, 100, 28);
        m_mListener.Take();
        m_mTabs.Idle(c.tickMs);  // the drag arrives on tab 1
        EXPECT_EQ(m_mTabs.GetHoverButton(), 1);
        EXPECT_EQ(TicksUntilReport(c.tickMs, 40), c.ticks);
        EXPECT_EQ(m_iReported, 1);
        // Resting longer reports nothing more.
        EXPECT_EQ(TicksUntilReport(c.tickMs, 40), 0);
        Drag(PlatDragStep::Leave, 0, 0);
        m_mTabs.Destroy();
    }
}

TEST_F(PageButtonTest, OnlyIdleTimeCountsAndAnotherTabStartsAgain)
{
    Build({"A", "BB", "CCC"});
    Drag(PlatDragStep::Enter, 80, 28);
    m_mTabs.Idle(60);
    // Moves within the tab between ticks neither add time nor start again.
    for (int i = 0; i < 10; ++i) {
        Drag(PlatDragStep::Move, 80 + i * 4, 28);
        m_mTabs.Idle(60);
    }
    EXPECT_EQ(TicksUntilReport(60, 40), 4);  // 14 ticks after arriving
    EXPECT_EQ(m_iReported, 1);
    // To tab 2 and resting: tab 2 is reported.
    Drag(PlatDragStep::Move, 160, 28);
    EXPECT_EQ(TicksUntilReport(60, 40), 15);
    EXPECT_EQ(m_iReported, 2);
    // Off the tabs (a gap) and back: the same tab is reported again.
    Drag(PlatDragStep::Move, 133, 28);
    m_mTabs.Idle(60);
    EXPECT_EQ(m_mTabs.GetHoverButton(), -1);
    Drag(PlatDragStep::Move, 160, 28);
    EXPECT_EQ(TicksUntilReport(60, 40), 15);
    EXPECT_EQ(m_iReported, 2);
}

TEST_F(PageButtonTest, LeavingOrDroppingEndsTheHover)
{
    Build({"A", "BB", "CCC"});
    Drag(PlatDragStep::Enter, 100, 28);
    m_mTabs.Idle(500);
    Drag(PlatDragStep::Leave, 0, 0);
    m_mTabs.Idle(500);
    EXPECT_EQ(m_mTabs.GetHoverButton(), -1);
    EXPECT_EQ(TicksUntilReport(500, 4), 0);
    // A drop ends it too, and the drop goes to the listener.
    Drag(PlatDragStep::Enter, 100, 28);
    m_mTabs.Idle(500);
    m_mListener.Take();
    Drag(PlatDragStep::Drop, 100, 28);
    EXPECT_EQ(m_mListener.Take(), (Log{"receive"}));
    EXPECT_FALSE(m_mTabs.IsHoverDragInside());
    EXPECT_EQ(TicksUntilReport(500, 4), 0);
    // With switching off nothing is reported however long the drag rests.
    m_mTabs.Destroy();
    m_sParam.uFlags = 0;
    Build({"A", "BB"});
    Drag(PlatDragStep::Enter, 100, 28);
    EXPECT_EQ(TicksUntilReport(60, 40), 0);
    EXPECT_EQ(m_mTabs.GetHoverButton(), -1);
}
