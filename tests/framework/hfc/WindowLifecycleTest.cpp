// Window creation, self-deletion, close veto, bounds changes, update
// rectangles and menu-bar switching.
#include "tests/framework/hfc/WindowTestSupport.h"

#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcModalBusy.h"

#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatMenu.h"
#include <algorithm>

using namespace hfctest;

namespace {
// Drives windows through direct calls, synthetic platform events and simulated user actions, then
// compares the shared log, the recorded update rectangles or the platform's state with the
// expected outcome. Destroy runs the window's OnDestroy at once but leaves the delete to the event
// loop, so the tests pump events before they expect a window to be gone. The log is a single list
// for all windows, and a test that compares it clears it beforehand, once creation is over if the
// creation entries are not wanted. Menu bars and frames are locals here while their child windows
// live on the heap.
class WindowLifecycle : public WindowEnv {};

}  // namespace

// When OnCreate returns false, Create fails, leaves no platform window and keeps ownership with
// the caller. The counter handed to the window tells a deletion by the loop from the caller's own.
TEST_F(WindowLifecycle, FailedOnCreateLeavesTheObjectToItsCallerOnce)
{
    Log().clear();
    int deleted = 0;
    auto* w = new TestWindow(&deleted);
    w->m_bCreateOk = false;
    EXPECT_FALSE(w->Create("Failing", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    EXPECT_EQ(w->GetPlatWindow(), nullptr);
    // Gives a deletion queued by the failed Create its chance to run, so the zero below means that
    // none was queued.
    PlatProcessPendingEvents();
    EXPECT_EQ(deleted, 0);  // the dispose did not delete it behind the caller's back
    delete w;
    // A second, queued deletion would show up in this pass; the count has to stay at one.
    PlatProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
    // There is no window.destroy entry: OnDestroy does not run for a window whose OnCreate
    // refused.
    EXPECT_EQ(Log(), (std::vector<std::string>{"window.create", "window.deleted"}));
}

// Destroy calls OnDestroy synchronously and defers the delete, so the pointer stays usable until
// events are next processed.
TEST_F(WindowLifecycle, DestroyRunsOnDestroyThenDeletesFromTheLoop)
{
    Log().clear();
    int deleted = 0;
    auto* w = new TestWindow(&deleted);
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    w->Show();
    EXPECT_TRUE(w->Destroy());
    // Only the last entry is compared, since showing the window may have logged activation lines
    // before it.
    EXPECT_EQ(Log().back(), "window.destroy");
    EXPECT_EQ(deleted, 0);
    PlatProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
}

// The press goes through the window's handler to the layer, whose callback destroys the window.
// The deletion has to wait until that handler has returned, even if events are pumped inside it.
TEST_F(WindowLifecycle, NeverDeletedInsideItsOwnEventHandler)
{
    Log().clear();
    int deleted = 0;
    auto* w = new TestWindow(&deleted);
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    TestLayer layer("page");
    // The layer is on the stack and outlives the window, which is deleted before the test returns.
    layer.Create(0, 0, 100, 80, w);
    layer.Show(false);
    w->Show();
    w->Activate();
    // Starts as false, so the test also fails if the press never reaches the callback.
    bool stillAlive = false;
    layer.m_fnOnDown = [&] {
        w->Destroy();
        // Still inside the window's press handler: the object must be intact,
        // even when a nested loop runs (as a modal dialog's would).
        PlatProcessPendingEvents();
        // The depth check proves that this code ran inside the window's handler; a zero deletion
        // count alone would not show that.
        stillAlive = (deleted == 0) && w->GetHandlerDepth() > 0;
    };
    // The point is in content coordinates and lies inside the layer, which covers the whole 100x80
    // content.
    Press(w, 5, 5);
    EXPECT_TRUE(stillAlive);
    // The handler has returned, so this pass may delete the window.
    PlatProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
}

// A click on the close box asks OnClose first: false keeps the window as it is, true goes on to
// OnDestroy and the deferred deletion.
TEST_F(WindowLifecycle, CloseBoxHonoursTheVeto)
{
    Log().clear();
    int deleted = 0;
    auto* w = new TestWindow(&deleted);
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    w->Show();
    w->m_bCloseOk = false;
    PlatSimulateCloseBox(w->GetPlatWindow());
    PlatProcessPendingEvents();
    EXPECT_EQ(deleted, 0);
    // A refusal must leave the platform window in place and visible, not merely keep the object
    // alive.
    EXPECT_NE(w->GetPlatWindow(), nullptr);
    EXPECT_TRUE(PlatIsWindowVisible(w->GetPlatWindow()));
    w->m_bCloseOk = true;
    // Drops the window.close entry of the refused attempt, which would otherwise head the sequence
    // compared below.
    Log().clear();
    PlatSimulateCloseBox(w->GetPlatWindow());
    PlatProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
    // Deactivation may come between: only the order of these matters.
    std::vector<std::string> life;
    // Keeps the entries that begin with "window.", which leaves out the activated and deactivated
    // lines.
    for (const std::string& line : Log())
        if (line.rfind("window.", 0) == 0)
            life.push_back(line);
    EXPECT_EQ(life, (std::vector<std::string>{"window.close", "window.destroy", "window.deleted"}));
}

// A proposed size or position passes through OnSizeChanging or OnMoving, which may alter it; the
// altered value is applied and then reported to OnSizeChanged or OnMoved.
TEST_F(WindowLifecycle, ResizeAndMoveGoThroughTheProposalHooks)
{
    Log().clear();
    auto* w = new TestWindow;
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 0x10, nullptr, nullptr, nullptr));
    Log().clear();
    // OnSizeChanging now replaces the width: 120x90 is proposed, 150x90 is applied, and the height
    // passes through unchanged.
    w->m_iForceWidth = 150;
    EXPECT_TRUE(w->Resize(120, 90, false));
    EXPECT_EQ(Log(), (std::vector<std::string>{"sizing 120x90", "sized 150x90"}));
    EXPECT_EQ(w->GetWidth(), 150);
    EXPECT_EQ(w->GetHeight(), 90);
    tagHfcRect client;
    w->GetClientRect(&client);
    EXPECT_TRUE(SameRect(client, tagHfcRect{0, 0, 150, 90}));

    Log().clear();
    // OnMoving now adds 5 to x, so a proposal of 200,300 ends at 205,300.
    w->m_iMoveNudge = 5;
    ASSERT_TRUE(PlatMoveWindowContent(w->GetPlatWindow(), 200, 300));
    EXPECT_EQ(Log(), (std::vector<std::string>{"moving 200,300", "moved 205,300"}));
    tagHfcRect screen;
    w->GetWindowRect(&screen);
    // Left and top are the moved position, and the 150x90 size gives the rest: 205+150=355 and
    // 300+90=390.
    EXPECT_TRUE(SameRect(screen, tagHfcRect{205, 300, 355, 390}));
    // The point is converted in place by subtracting the content origin: 210-205=5 and 310-300=10.
    tagHfcPoint p{210, 310};
    EXPECT_TRUE(w->GlobalToLocal(&p));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 10);
    w->Destroy();
}

// The requested top of 40 comes back as 62, so 22 units go to the title bar. The content keeps its
// full size below it: 30+100=130 and 62+80=142.
TEST_F(WindowLifecycle, ContentRectangleLeavesRoomForTheTitleBar)
{
    auto* w = new TestWindow;
    ASSERT_TRUE(w->Create("Doc", 30, 40, 100, 80, 1, nullptr, nullptr, nullptr));
    tagHfcRect r;
    w->GetWindowRect(&r);
    EXPECT_TRUE(SameRect(r, tagHfcRect{30, 62, 130, 142}));
    w->Destroy();
}

// Event kind 81 asks for the minimum size. The handler fills in the event and returns 0 only when
// OnGetMinSize returns true; otherwise it reports the event as not handled.
TEST_F(WindowLifecycle, MinimumSizeAnswersOnlyWhenGiven)
{
    auto* w = new TestWindow;
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 0x10, nullptr, nullptr, nullptr));
    PlatEvent e;
    EXPECT_EQ(Send(w, kPlatClassWindow, 81, e), kPlatEventNotHandled);
    w->m_bHasMin = true;
    // The handler is called directly because Send takes its event by value, and the sizes written
    // into that copy would never reach this one.
    e.eventClass = kPlatClassWindow;
    e.kind = 81;
    EXPECT_EQ(w->OnPlatWindowEvent(e), 0);
    EXPECT_EQ(e.sizeX, 200);
    EXPECT_EQ(e.sizeY, 100);
    // Kind 82 stays unhandled although a minimum is now given.
    EXPECT_EQ(Send(w, kPlatClassWindow, 82), kPlatEventNotHandled);
    w->Destroy();
}

// In the update method a window starts with, areas drawn without the immediate flag grow one
// pending rectangle, which FlushUpdateRect paints once and then resets.
TEST_F(WindowLifecycle, UnionModeFlushesOnePaintOfTheUnion)
{
    auto* w = new TestWindow;
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    // Discards paint passes recorded during creation, so the counts below belong to this test's
    // calls.
    w->m_asUpdates.clear();
    // A flush with nothing pending must not paint at all.
    w->FlushUpdateRect();
    EXPECT_TRUE(w->m_asUpdates.empty());
    // The union takes the smallest left and top and the largest right and bottom: right 20 comes
    // from b, bottom 10 from a.
    tagHfcRect a{0, 0, 10, 10}, b{5, 5, 20, 8};
    w->DrawLayers(&a, false);
    w->DrawLayers(&b, false);
    EXPECT_TRUE(w->m_asUpdates.empty());
    w->FlushUpdateRect();
    ASSERT_EQ(w->m_asUpdates.size(), 1u);
    EXPECT_TRUE(SameRect(w->m_asUpdates[0], tagHfcRect{0, 0, 20, 10}));
    // An all-zero rectangle stands for nothing pending.
    EXPECT_TRUE(SameRect(w->GetPendingUpdateRect(), tagHfcRect{0, 0, 0, 0}));
    w->m_asUpdates.clear();
    // With true the paint happens during the call, without a flush.
    w->DrawLayers(&a, true);
    ASSERT_EQ(w->m_asUpdates.size(), 1u);
    w->Destroy();
}

// Method 1 keeps separate rectangles: a new one is dropped if a listed one contains it, and
// otherwise replaces those it contains. The flush then paints each remaining one in its own pass.
TEST_F(WindowLifecycle, ListModeDropsContainedAndReplacesContainedOnes)
{
    auto* w = new TestWindow;
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    // An unknown method is refused; 2 is already out of range.
    EXPECT_FALSE(w->SetUpdateMethod(2));
    ASSERT_TRUE(w->SetUpdateMethod(1));
    // bigger contains other, as 60 to 70 lies within 55 to 90 and 0 to 10 within 0 to 20. It
    // begins at 55, right of big's edge at 50, so those two both stay.
    tagHfcRect big{0, 0, 50, 50}, inside{10, 10, 20, 20}, other{60, 0, 70, 10}, bigger{55, 0, 90, 20};
    w->AddUpdateRect(&inside);
    w->AddUpdateRect(&big);     // contains the first: replaces it
    w->AddUpdateRect(&inside);  // contained: dropped
    w->AddUpdateRect(&other);
    w->AddUpdateRect(&bigger);  // contains `other`
    ASSERT_EQ(w->GetPendingUpdateList().size(), 2u);
    EXPECT_TRUE(SameRect(w->GetPendingUpdateList()[0], big));
    EXPECT_TRUE(SameRect(w->GetPendingUpdateList()[1], bigger));
    w->m_asUpdates.clear();
    w->FlushUpdateRect();
    EXPECT_EQ(w->m_asUpdates.size(), 2u);
    EXPECT_TRUE(w->GetPendingUpdateList().empty());
    w->Destroy();
}

// The conversion keeps the bits of a fixed mask, drops the others and sets bit 25 even for an
// input of 0.
TEST_F(WindowLifecycle, AttributesKeepTheirMaskAndTheStandardHandlerBit)
{
    // Create is not called: the conversion needs no platform window.
    CHfcWindow w;
    struct Case {
        unsigned int in, out;
    };
    // With all bits set, the result is the mask itself: bits 0 to 5, 16 to 18, 21 and 24 to 28.
    // The last case sets only bits 6 and 20, both outside the mask, so just bit 25 remains.
    const Case cases[] = {
        {0x0u, 0x02000000u},
        {0x1Fu, 0x0200001Fu},
        {0xFFFFFFFFu, 0x3F | (7u << 16) | (1u << 21) | (1u << 24) | (1u << 25) | (7u << 26)},
        {0x40u | (1u << 20), 0x02000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.MacAttrToWindowAttributes(c.in), c.out) << std::hex << c.in;
}

// A title read back holds at most 255 bytes, or one less than the size of the buffer passed in.
TEST_F(WindowLifecycle, TitlesAreBoundedAndFoundFrontToBack)
{
    auto* a = new TestWindow;
    auto* b = new TestWindow;
    ASSERT_TRUE(a->Create("Library", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    ASSERT_TRUE(b->Create("Library", 20, 20, 100, 80, 1, nullptr, nullptr, nullptr));
    a->Show();
    b->Show();
    b->Activate();
    // Both titles are equal, so the answer depends on which window is in front, not on the window
    // that is asked.
    EXPECT_EQ(a->FindChildWindow("Library"), b);
    a->Activate();
    EXPECT_EQ(b->FindChildWindow("Library"), a);
    // A prefix is no match; the whole title has to be equal.
    EXPECT_EQ(a->FindChildWindow("Librar"), nullptr);

    const std::string longTitle(400, 'x');
    a->SetTitle(longTitle.c_str());
    char buf[300];
    ASSERT_TRUE(a->GetTitle(buf));
    EXPECT_EQ(std::string(buf), std::string(255, 'x'));
    char small[4];
    ASSERT_TRUE(a->GetTitle(small, sizeof(small)));
    EXPECT_EQ(std::string(small), "xxx");
    // Neither bound cuts a character in two: "\xC3\xA9" at bytes 254 and 255.
    const std::string accented = std::string(254, 'x') + "\xC3\xA9";
    // The title is 256 bytes long, so a cut at 255 would keep only half of the last character;
    // that character goes entirely and 254 bytes remain.
    a->SetTitle(accented.c_str());
    ASSERT_TRUE(a->GetTitle(buf));
    EXPECT_EQ(std::string(buf), std::string(254, 'x'));
    // Four bytes for a buffer with room for three and the terminator: the third would be half a
    // character, so two are kept.
    a->SetTitle("ab\xC3\xA9");
    ASSERT_TRUE(a->GetTitle(small, sizeof(small)));
    EXPECT_EQ(std::string(small), "ab");
    a->SetModified(true);
    EXPECT_TRUE(a->IsModified());
    a->Destroy();
    b->Destroy();
}

// Activating a child that has its own bar makes that bar the application's, and destroying the
// child brings the frame's bar back.
TEST_F(WindowLifecycle, ChildWindowsSwitchTheMenuBar)
{
    const char* doc = "<Interface><MenuBar Name=\"Frame\"><Menu Title=\"File\">"
                      "<Item Title=\"Quit\" Command=\"quit\"/></Menu></MenuBar>"
                      "<MenuBar Name=\"Child\"><Menu Title=\"Edit\">"
                      "<Item Title=\"Copy\" Command=\"copy\"/></Menu></MenuBar></Interface>";
    CHfcMenuBar frameBar, childBar;
    ASSERT_TRUE(frameBar.LoadFromText(doc, "Frame"));
    ASSERT_TRUE(childBar.LoadFromText(doc, "Child"));
    CHfcMdiFrameWindow frame;
    ASSERT_TRUE(frame.Create("Frame", 0, 0, 800, 600, 0, &frameBar));
    EXPECT_EQ(PlatGetApplicationMenuBar(), frameBar.GetMenuHandle());
    auto* child = new TestWindow;
    ASSERT_TRUE(child->Create("Child", 10, 10, 100, 80, 1, &childBar, &frame));
    EXPECT_EQ(child->GetFrame(), &frame);
    // The window shows its own bar above its content.
    EXPECT_GT(PlatGetWindowMenuBarHeight(child->GetPlatWindow()), 0);
    // The bar takes its height in addition to the content, which keeps the 80 it was created with.
    EXPECT_EQ(child->GetHeight(), 80);
    child->Show();
    // Makes the frame's bar current again, so the check after Activate sees a change that the
    // activation itself made.
    frameBar.SetMenuBar();
    child->Activate();
    EXPECT_EQ(frame.GetActiveChildWindow(), child);
    EXPECT_EQ(PlatGetApplicationMenuBar(), childBar.GetMenuHandle());
    child->Destroy();
    // The frame forgets the child and regains its bar within Destroy, before the loop deletes the
    // object.
    EXPECT_EQ(frame.GetActiveChildWindow(), nullptr);
    EXPECT_EQ(PlatGetApplicationMenuBar(), frameBar.GetMenuHandle());
    // The child refers to the frame and to a bar that are both locals, so its deletion is run
    // while they still exist.
    PlatProcessPendingEvents();
    CHfcMenuBar::ClearMenuBar();
    tagHfcRect display;
    frame.GetClientRect(&display);
    EXPECT_GT(display.right - display.left, 0);
    // The frame has no window of its own: nothing floats over or under the
    // desktop's panel, and the documents carry the menu bar.
    EXPECT_EQ(frame.GetPlatWindow(), nullptr);
    EXPECT_TRUE(frame.Show()) << "nothing to show, and no failure";
    tagHfcRect frameRect;
    frame.GetWindowRect(&frameRect);
    EXPECT_TRUE(SameRect(frameRect, display)) << "the frame's rectangles are the main display";
    auto* document = new TestWindow;
    ASSERT_TRUE(document->Create("Doc", 10, 10, 100, 80, 1, nullptr, &frame));
    EXPECT_TRUE(PlatHasWindowTitleBar(document->GetPlatWindow()));
    document->Destroy();
    PlatProcessPendingEvents();
}

namespace {
// Installs bars the way a window does on creation, as often as asked.
class ReinstallingWindow : public TestWindow {
public:
    using CHfcWindow::InstallMenuBar;
};

// Runs the loop once so that widgets deleted later are gone.
void RunLoopOnce()
{
    // The quit is queued before the loop starts, so the run returns by itself instead of waiting
    // for input.
    PlatPostToMainThread([] { PlatEventLoopQuit(0); });
    PlatEventLoopRun();
}
}  // namespace

// PlatMenuBarWidgetCount covers the widgets of one bar across windows, so a widget left behind by
// a switch shows as a count that is too high.
TEST_F(WindowLifecycle, OneMenuBarWidgetPerWindowAndBar)
{
    const char* doc = "<Interface><MenuBar Name=\"A\"><Menu Title=\"File\">"
                      "<Item Title=\"Quit\" Command=\"quit\"/></Menu></MenuBar>"
                      "<MenuBar Name=\"B\"><Menu Title=\"Edit\">"
                      "<Item Title=\"Copy\" Command=\"copy\"/></Menu></MenuBar></Interface>";
    CHfcMenuBar a, b;
    ASSERT_TRUE(a.LoadFromText(doc, "A"));
    ASSERT_TRUE(b.LoadFromText(doc, "B"));
    auto* w = new ReinstallingWindow;
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 1, &a, nullptr, nullptr));
    void* shown = PlatGetWindowMenuBar(w->GetPlatWindow());
    ASSERT_NE(shown, nullptr);
    const int32_t barHeight = PlatGetWindowMenuBarHeight(w->GetPlatWindow());
    for (int i = 0; i < 5; ++i)
        w->InstallMenuBar(&a);
    EXPECT_EQ(PlatGetWindowMenuBar(w->GetPlatWindow()), shown) << "installing again reuses the widget";
    EXPECT_EQ(PlatMenuBarWidgetCount(a.GetMenuHandle()), 1);
    EXPECT_EQ(PlatGetWindowMenuBarHeight(w->GetPlatWindow()), barHeight);

    // Switching bars back and forth never leaves more than one widget of
    // each bar alive, and only the shown one once the loop has run.
    for (int i = 0; i < 4; ++i) {
        // Every round ends on a, so after the loop has run one widget of a and none of b must be
        // left.
        w->InstallMenuBar(&b);
        w->InstallMenuBar(&a);
    }
    RunLoopOnce();
    EXPECT_TRUE(a.IsWindowWidget(PlatGetWindowMenuBar(w->GetPlatWindow())));
    EXPECT_EQ(PlatMenuBarWidgetCount(a.GetMenuHandle()), 1);
    EXPECT_EQ(PlatMenuBarWidgetCount(b.GetMenuHandle()), 0);
    EXPECT_EQ(w->GetHeight(), 80);

    // A second window gets a widget of its own.
    auto* other = new TestWindow;
    ASSERT_TRUE(other->Create("Other", 20, 20, 100, 80, 1, &a, nullptr, nullptr));
    EXPECT_EQ(PlatMenuBarWidgetCount(a.GetMenuHandle()), 2);
    EXPECT_NE(PlatGetWindowMenuBar(other->GetPlatWindow()), PlatGetWindowMenuBar(w->GetPlatWindow()));

    // The frame's bar, installed by every Create, becomes the current bar
    // and makes no widget: the frame has no window to show it in.
    CHfcMdiFrameWindow frame;
    ASSERT_TRUE(frame.Create("Frame", 0, 0, 800, 600, 0, &b));
    // A second Create on the same frame succeeds and must not add a widget either.
    ASSERT_TRUE(frame.Create("Frame", 0, 0, 800, 600, 0, &b));
    EXPECT_EQ(PlatMenuBarWidgetCount(b.GetMenuHandle()), 0);
    EXPECT_EQ(PlatGetApplicationMenuBar(), b.GetMenuHandle());

    // A bar disposed of while a window shows it leaves no empty band.
    int32_t l = 0, t = 0, r = 0, bottom = 0;
    // Taken while the bar is still shown; the top edge is compared again afterwards to prove that
    // the content did not slide up into the bar's place.
    PlatGetWindowContentBounds(other->GetPlatWindow(), &l, &t, &r, &bottom);
    a.Destroy();
    EXPECT_EQ(PlatGetWindowMenuBar(other->GetPlatWindow()), nullptr);
    EXPECT_EQ(PlatGetWindowMenuBarHeight(other->GetPlatWindow()), 0);
    int32_t l2 = 0, t2 = 0, r2 = 0, bottom2 = 0;
    PlatGetWindowContentBounds(other->GetPlatWindow(), &l2, &t2, &r2, &bottom2);
    EXPECT_EQ(t2, t) << "the content stays where it was";
    EXPECT_EQ(other->GetHeight(), 80);

    w->Destroy();
    other->Destroy();
    // Lets both windows be deleted while the bars and the frame are still in scope.
    RunLoopOnce();
    CHfcMenuBar::ClearMenuBar();
}

// The log lines carry no window name, so their order is the evidence: a loses activation before b
// gains it.
TEST_F(WindowLifecycle, ActivationOrderAndEvents)
{
    Log().clear();
    auto* a = new TestWindow;
    auto* b = new TestWindow;
    ASSERT_TRUE(a->Create("A", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    ASSERT_TRUE(b->Create("B", 20, 20, 100, 80, 1, nullptr, nullptr, nullptr));
    a->Show();
    b->Show();
    a->Activate();
    // Showing the windows and activating a logged lines of their own; only b's activation is
    // compared.
    Log().clear();
    b->Activate();
    EXPECT_EQ(Log(), (std::vector<std::string>{"deactivated", "activated"}));
    ASSERT_FALSE(PlatGetWindowsFrontToBack().empty());
    EXPECT_EQ(PlatGetWindowsFrontToBack().front(), b->GetPlatWindow());
    EXPECT_TRUE(PlatIsWindowActive(b->GetPlatWindow()));
    a->Destroy();
    b->Destroy();
}

// Resizing and moving by the user pass through the same hooks as the calls made by the program.
TEST_F(WindowLifecycle, UserResizeAndMoveReachTheHooksWithTheContentBounds)
{
    auto* w = new TestWindow;
    ASSERT_TRUE(w->Create("Doc", 10, 10, 100, 80, 0x10, nullptr, nullptr, nullptr));
    w->Show();
    PlatProcessPendingEvents();
    Log().clear();
    w->m_iForceWidth = 140;  // the window keeps its width at 140
    PlatSimulateUserResize(w->GetPlatWindow(), 120, 90);
    // Further entries may follow, so only the first two are fixed. The fatal assertion keeps the
    // indexing below within the list.
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "sizing 120x90");
    EXPECT_EQ(Log()[1], "sized 140x90");
    EXPECT_EQ(w->GetWidth(), 140);
    // The composed image has to follow the width the hook forced, 140, and not the 120 the user
    // proposed.
    EXPECT_EQ(w->GetImage()->GetWidth(), 140);
    Log().clear();
    PlatSimulateUserMove(w->GetPlatWindow(), 300, 200);
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "moving 300,200");
    EXPECT_EQ(Log()[1], "moved 300,200");
    w->Destroy();
}

// While a CHfcModalBusy exists, a close box click is dropped; after its scope ends, the same click
// closes the window.
TEST_F(WindowLifecycle, CloseBoxIsRefusedWhileBusyWorkPumpsEvents)
{
    Log().clear();
    int deleted = 0;
    auto* w = new TestWindow(&deleted);
    ASSERT_TRUE(w->Create("Library", 10, 10, 100, 80, 1, nullptr, nullptr, nullptr));
    w->Show();
    {
        CHfcModalBusy busy;
        PlatSimulateCloseBox(w->GetPlatWindow());
        PlatProcessPendingEvents();
        EXPECT_EQ(deleted, 0);
        EXPECT_TRUE(PlatIsWindowVisible(w->GetPlatWindow()));
    }
    // Not even asked: the window's own veto never ran.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "window.close"), 0);
    PlatSimulateCloseBox(w->GetPlatWindow());
    PlatProcessPendingEvents();
    EXPECT_EQ(deleted, 1);
}
