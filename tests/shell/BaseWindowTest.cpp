// The base window: where a window opens in the frame's client area, the
// menu state and the program sent to the instrument when it comes to the
// front, the tick only while open and shown, the forwarding to the library
// window and to the page, children, the message pop-up and the overlays,
// the registrations a window leaves, and the positions it stores.
#include "shell/CBaseWindow.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/midi/CMidiManager.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/services/CTNWResource.h"
#include "platform/qt/PlatWindow.h"
#include "shell/CCustomMenu.h"
#include "shell/CMessageWindowLayer.h"
#include "shell/CValueDisplayLayer.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

using namespace shelltest;

namespace {

// A frame whose client area a test chooses.
class CSizedFrame : public CMdiFrameWindow {
public:
    // Opening a window reads the client area to decide where the window may lie, so a test sets
    // sClient before it opens one.
    void GetClientRect(tagHfcRect* rect) override { *rect = sClient; }
    tagHfcRect sClient{0, 0, 1000, 800};
};

// Fixture for the window tests: the shell environment with a frame whose client size is chosen by
// the test. Param and Open build a window with optional parent, library and banks; without banks
// the bank is null too, and the page has no program.
class BaseWindowTest : public ShellWindowEnv {
protected:
    // The environment's frame is made here, which is what makes the unchecked cast in Frame()
    // valid.
    CMdiFrameWindow* MakeFrame() override { return new CSizedFrame; }
    CSizedFrame* Frame() { return static_cast<CSizedFrame*>(m_pFrame); }

    tagWindowParam Param(CBaseWindow* parent = nullptr, CBaseWindow* library = nullptr, CBankList* banks = nullptr)
    {
        CBank* bank = banks != nullptr ? banks->GetBank(CBank::kTypeProgram) : nullptr;
        // The library window goes into both library slots, as an editor opened from a library
        // would have it.
        return tagWindowParam{m_pFrame, parent, library, library, bank, banks};
    }
    CTestWindow* Open(const tagTestWindowSetup& setup = {}, CBaseWindow* parent = nullptr,
                      CBaseWindow* library = nullptr, CBankList* banks = nullptr, int x = 10, int y = 10)
    {
        auto* w = new CTestWindow;
        EXPECT_TRUE(w->Create("Test", x, y, Param(parent, library, banks), setup));
        return w;
    }
};

}  // namespace

// A window that passes the right or bottom edge is set 8 short of it, and a negative result
// becomes 0. For example 500 + 594 is beyond 1000, so x becomes 1000 - 594 - 8 = 398; in a client
// area 500 wide the same sum gives -102, hence 0. At 406 the window ends exactly at 1000, counts
// as fitting and is not moved.
TEST_F(BaseWindowTest, AWindowThatWouldNotFitMovesInsideTheFrameClientArea)
{
    struct Case {
        const char* name;
        int clientWidth, clientHeight;
        int x, y, width, height;
        int expectX, expectY;
    };
    const Case cases[] = {
        {"fits", 1000, 800, 100, 50, 594, 482, 100, 50},
        {"too far right", 1000, 800, 500, 10, 594, 482, 398, 10},
        {"wider than the area", 500, 800, 500, 10, 594, 482, 0, 10},
        {"too far down", 1000, 600, 10, 300, 594, 482, 10, 110},
        {"taller than the area", 1000, 400, 10, 300, 594, 482, 10, 0},
        {"right at the edge", 1000, 800, 406, 0, 594, 482, 406, 0},
        {"negative", 1000, 800, -40, -5, 342, 226, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame()->sClient = tagHfcRect{0, 0, c.clientWidth, c.clientHeight};
        tagTestWindowSetup setup;
        setup.iWidth = c.width;
        setup.iHeight = c.height;
        CTestWindow* w = Open(setup, nullptr, nullptr, nullptr, c.x, c.y);
        // -1 is not among the expected positions, so a call that left the variables unset would
        // fail.
        int x = -1, y = -1;
        w->GetWindowPosition(&x, &y);
        EXPECT_EQ(x, c.expectX);
        EXPECT_EQ(y, c.expectY);
        tagHfcRect bounds{0, 0, 0, 0};
        w->GetWindowRect(&bounds);
        EXPECT_EQ(bounds.left, c.expectX);
        // The window is moved but not shrunk: even one larger than the client area keeps the width
        // it asked for.
        EXPECT_EQ(bounds.right - bounds.left, c.width);
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

TEST_F(BaseWindowTest, AMovedWindowStoresThePositionItReopensAt)
{
    CTestWindow* w = Open({}, nullptr, nullptr, nullptr, 40, 60);
    w->Show();
    Deliver();
    // The move goes through the platform layer as a user's drag would, so the position read below
    // is the one the window took from that event and not one the test handed to it.
    PlatSimulateUserMove(w->GetPlatWindow(), 250, 300);
    tagHfcRect moved{0, 0, 0, 0};
    w->GetWindowRect(&moved);
    int x = 0, y = 0;
    w->GetWindowPosition(&x, &y);
    // A window made at the stored position lies where the moved one lies:
    // a saved position does not creep down by a title bar at every start.
    CTestWindow* again = Open({}, nullptr, nullptr, nullptr, x, y);
    tagHfcRect reopened{0, 0, 0, 0};
    again->GetWindowRect(&reopened);
    // The two windows are compared by their rectangles on the screen. Comparing the stored
    // positions alone would not show an offset added each time a window is created.
    EXPECT_EQ(reopened.left, moved.left);
    EXPECT_EQ(reopened.top, moved.top);
}

TEST_F(BaseWindowTest, CreatedWindowsAreListedOnTheTickAndInTheRegistryAndLeaveAllThree)
{
    // The environment may have listeners of its own in the registry, so the counts are compared
    // with this starting value and not with 0.
    const int before = m_pRegistry->GetWindowCount();
    CTestWindow* w = Open();
    EXPECT_EQ(m_pFrame->GetWindowCount(), 1);
    EXPECT_EQ(m_pFrame->GetWindow(0), w);
    EXPECT_EQ(m_pRegistry->GetWindowCount(), before + 1);
    EXPECT_TRUE(w->IsInitialized());
    EXPECT_TRUE(w->IsTimerActive());
    w->CHfcWindow::Destroy();
    // The window has left the frame's list and the registry as soon as Destroy returns, before
    // Deliver has run.
    EXPECT_EQ(m_pFrame->GetWindowCount(), 0);
    EXPECT_EQ(m_pRegistry->GetWindowCount(), before);
    Deliver();
    // The deleted window is off the tick: a tick reaches nothing freed.
    Tick();
}

namespace {

// A window whose page cannot be made: its Create fails.
class CFailingWindow : public CTestWindow {
public:
    bool OnCreate() override { return false; }
};

}  // namespace

TEST_F(BaseWindowTest, AWindowWhoseCreateFailedAndIsDeletedLeavesEveryList)
{
    // Mended: such a window stayed on the frame's list and on the tick.
    const int before = m_pRegistry->GetWindowCount();
    auto* w = new CFailingWindow;
    // The constructor already puts the window on the frame's list, before Create has been called.
    // Deleting it therefore has to undo the registration even if Create failed or was not reached.
    EXPECT_EQ(m_pFrame->GetWindowCount(), 1);
    EXPECT_FALSE(w->Create("Fails", 0, 0, tagWindowParam{m_pFrame, nullptr, nullptr, nullptr, nullptr, nullptr}));
    // The registry entry is made during Create, before the page fails, and stays after the false
    // result. It is the delete below that removes it.
    EXPECT_EQ(m_pRegistry->GetWindowCount(), before + 1);
    delete w;
    EXPECT_EQ(m_pFrame->GetWindowCount(), 0);
    EXPECT_EQ(m_pRegistry->GetWindowCount(), before);
    // A tick after the delete would call into freed memory if the window were still on the timer's
    // list.
    Tick();
    Deliver();
    EXPECT_EQ(m_iQuitRequests, 0) << "no window was ever shown";
}

// The page gets a tick only when four things hold at once: the window is open, shown, active on
// the timer and not closing. Each step changes one of them, and the count stays at 1 whenever one
// is missing.
TEST_F(BaseWindowTest, TheTickReachesThePageOnlyWhileTheWindowIsOpenShownAndOnTheTick)
{
    tagTestWindowSetup closedSetup;
    closedSetup.bOpenPage = false;
    CTestWindow* w = Open(closedSetup);
    CTestPage* page = w->Page();
    Tick();
    EXPECT_EQ(page->iTicks, 0) << "not open, not shown";
    w->SetOpen(true);
    Tick();
    EXPECT_EQ(page->iTicks, 0) << "open, not shown";
    w->Show();
    Tick();
    EXPECT_EQ(page->iTicks, 1);
    // The idle call is made directly on the window and reaches the page through the same
    // forwarding, counted apart from the ticks.
    w->OnMMTimerIdle(m_pTimer.get());
    EXPECT_EQ(page->iIdles, 1);
    w->Hide();
    Tick();
    EXPECT_EQ(page->iTicks, 1) << "hidden";
    w->Show();
    w->SetTimerActive(false);
    Tick();
    EXPECT_EQ(page->iTicks, 1) << "off the tick";
    w->SetTimerActive(true);
    // OnClose alone stops the ticks. The window has not been destroyed at this point, so its page
    // still exists and its count can be read.
    EXPECT_TRUE(w->OnClose());
    Tick();
    EXPECT_EQ(page->iTicks, 1) << "closing";
}

// Activation picks the menu status from the window's kind and, for a library, from its current
// page as well: page 0 gives 1 and page 1 gives 12. The editing kinds share 2 and the remaining
// windows share 13.
TEST_F(BaseWindowTest, ActivationSetsTheMenuStateOfTheKindOfWindow)
{
    CTNWResource strings;
    g_sGlobal.pResource = &strings;
    CHfcMenuBar bar;
    ASSERT_TRUE(bar.LoadFromNib("main", "MainMenuBar"));
    CCustomMenu menu;
    ASSERT_TRUE(menu.Create(bar.GetMenuHandle()));
    g_sGlobal.pMenu = &menu;
    // 99 is not among the statuses the cases expect from a call, so finding it after the
    // activation means that SetMenuStatus was not called.
    constexpr int kUnchanged = 99;
    struct Case {
        const char* name;
        int32_t kind;
        int page;
        int status;  // kUnchanged: no call
    };
    const Case cases[] = {
        {"library before its pages", kWindowKindLibrary, -1, kUnchanged},
        {"library on its program list", kWindowKindLibrary, 0, 1},
        {"library on its global page", kWindowKindLibrary, 1, 12},
        {"program", kWindowKindProgram, -1, 2},
        {"timbre synth", kWindowKindTimbreSynth, -1, 2},
        {"master effects", kWindowKindMasterEffect, -1, 2},
        {"arpeggiator", kWindowKindArpeggiator, -1, 2},
        {"MIDI monitor", kWindowKindMidiMonitor, -1, 13},
        {"status log", kWindowKindStatusLog, -1, 13},
        {"version", kWindowKindVersion, -1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagTestWindowSetup setup;
        setup.iKind = c.kind;
        setup.iMode = -1;
        CTestWindow* w = Open(setup);
        w->SetCurrentPage(c.page);
        // The value is set again for each window, since the menu is shared and would otherwise
        // still show the previous round's status.
        menu.SetMenuStatus(kUnchanged);
        w->OnActivated();
        EXPECT_EQ(menu.GetMenuStatus(), c.status);
        w->CHfcWindow::Destroy();
        Deliver();
    }
    // The menu and the strings are locals of this test, so the process-wide record must not keep
    // pointing to them.
    g_sGlobal.pMenu = nullptr;
    g_sGlobal.pResource = nullptr;
}

TEST_F(BaseWindowTest, ActivationGivesTheKeysToThePageAndDeactivationTakesThemAndTheCaptureAway)
{
    CTestWindow* w = Open();
    w->OnActivated();
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), static_cast<CHfcKeyListener*>(w->Page()));
    // The page is given the capture so that the deactivation has one to take away; without this
    // the null check below would prove nothing.
    CHfcMouse::sm_pInstance->SetCapture(w->Page(), w);
    Calls().clear();
    w->OnDeactivated();
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(), nullptr);
    EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
    // The page is told exactly once. The log was emptied after the activation, so the entry can
    // only come from OnDeactivated.
    EXPECT_EQ(Calls(), std::vector<std::string>{"page.OnDeactivate"});
}

namespace {

// The MIDI manager on the loopback with the emulated instrument.
class BaseWindowMidiTest : public BaseWindowTest {
protected:
    // The first three programs get different names, so that their records differ and a comparison
    // with the edit buffer can tell which program was sent.
    void SetUp() override
    {
        BaseWindowTest::SetUp();
        m_pMidi = std::make_unique<CShellMidi>();
        for (int i = 0; i < 3; ++i)
            Library().GetProgramList()->GetProgram(i)->SetProgramName(("PROG " + std::to_string(i)).c_str());
    }
    void TearDown() override
    {
        m_pMidi.reset();
        BaseWindowTest::TearDown();
    }
    // This is the rig's own bank list. The windows are opened on it, so their pages and the
    // emulated instrument's tests work with the same programs.
    CBankList& Library() { return m_pMidi->rig.library; }
    CTestWindow* OpenProgram(int program)
    {
        tagTestWindowSetup setup;
        setup.iProgram = program;
        setup.iLibraryNumber = 4;
        return Open(setup, nullptr, nullptr, &Library());
    }
    std::vector<uint8_t> EditBuffer() { return m_pMidi->EditBuffer(); }
    // Copies the page's record into a vector for comparison. The page needs a program, since
    // without one GetRecord() is null.
    static std::vector<uint8_t> RecordOf(CTestWindow* w)
    {
        return std::vector<uint8_t>(w->Page()->GetRecord(), w->Page()->GetRecord() + CProgram::kRecordSize);
    }

    std::unique_ptr<CShellMidi> m_pMidi;
};

}  // namespace

// Activation compares the window's program with the current one noted in the process-wide record
// and sends only on a difference. After sending, the note holds the library number 4, the program
// index and the bank list.
TEST_F(BaseWindowMidiTest, ActivatingAProgramWindowSendsItsProgramUnlessItIsOnTheInstrumentAlready)
{
    CTestWindow* first = OpenProgram(1);
    CTestWindow* second = OpenProgram(2);
    ASSERT_NE(first->Page()->GetProgram(), nullptr);

    first->OnActivated();
    EXPECT_EQ(g_sGlobal.sCurrent.bSet, 1);
    EXPECT_EQ(g_sGlobal.sCurrent.iWindowNumber, 4);
    EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, 1);
    EXPECT_EQ(g_sGlobal.sCurrent.pBankList, &Library());
    EXPECT_EQ(g_sGlobal.pCurrentProgram, first->Page()->GetProgram());
    EXPECT_EQ(EditBuffer(), RecordOf(first));

    // Already on the instrument: nothing goes out.
    m_pMidi->rig.emu.SetProgram(CEmulatedInstrument::kTargetEditBuffer, CEmulatedInstrument::MakeProgramPattern(7));
    // The buffer now holds pattern 7 and not program 1, so a second sending of program 1 would be
    // noticed.
    const std::vector<uint8_t> untouched = EditBuffer();
    first->OnActivated();
    EXPECT_EQ(EditBuffer(), untouched);

    // Another program of the same library goes to the edit buffer.
    second->OnActivated();
    EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, 2);
    // Both windows have library number 4 and the same banks; the program index alone differs, and
    // that is enough to send again.
    EXPECT_EQ(EditBuffer(), RecordOf(second));
}

// File and all-data commands go to the library window, while the report, the other MIDI commands
// and the parameter change go to the page. Undo, Restore, Cut and Paste reach neither. Each case
// is run twice, first with a library and a page and then without both.
TEST_F(BaseWindowTest, CommandsGoToTheLibraryWindowOrToThePage)
{
    auto* library = new CStubLibraryWindow;
    ASSERT_TRUE(library->Create("Untitled", 0, 0, m_pFrame));
    CTestWindow* editor = Open({}, library, library);
    // The page records forwarded commands only when asked to, so that other tests do not find them
    // in the shared call log.
    editor->Page()->bRecordCommands = true;
    struct Case {
        const char* name;
        void (*run)(CBaseWindow*);
        const char* reached;  // null: nothing
    };
    const Case cases[] = {
        {"SetModified", [](CBaseWindow* w) { w->SetModified(true); }, "library.SetModified 1"},
        {"GetModified", [](CBaseWindow* w) { EXPECT_TRUE(w->GetModified()); }, "library.GetModified"},
        {"Save", [](CBaseWindow* w) { w->OnCommandSave(); }, "library.OnCommandSave"},
        {"Load", [](CBaseWindow* w) { w->OnCommandLoad(); }, "library.OnCommandLoad"},
        {"SaveAs", [](CBaseWindow* w) { w->OnCommandSaveAs(); }, "library.OnCommandSaveAs"},
        {"ReceiveAllData", [](CBaseWindow* w) { w->OnCommandMidiReceiveAllData(); },
         "library.OnCommandMidiReceiveAllData"},
        {"WriteAllData", [](CBaseWindow* w) { w->OnCommandMidiWriteAllData(); }, "library.OnCommandMidiWriteAllData"},
        {"FileReport", [](CBaseWindow* w) { w->OnCommandFileReport(); }, "page.OnCommandFileReport"},
        {"Receive", [](CBaseWindow* w) { w->OnCommandMidiReceive(); }, "page.OnCommandMidiReceive"},
        {"Transmit", [](CBaseWindow* w) { w->OnCommandMidiTransmit(); }, "page.OnCommandMidiTransmit"},
        {"ReceiveAll", [](CBaseWindow* w) { w->OnCommandMidiReceiveAll(); }, "page.OnCommandMidiReceiveAll"},
        {"TransmitAll", [](CBaseWindow* w) { w->OnCommandMidiTransmitAll(); }, "page.OnCommandMidiTransmitAll"},
        {"ReceiveSelected", [](CBaseWindow* w) { w->OnCommandMidiReceiveSelected(); },
         "page.OnCommandMidiReceiveSelected"},
        {"TransmitSelected", [](CBaseWindow* w) { w->OnCommandMidiTransmitSelected(); },
         "page.OnCommandMidiTransmitSelected"},
        {"ReceiveCurrent", [](CBaseWindow* w) { w->OnCommandMidiReceiveCurrent(); },
         "page.OnCommandMidiReceiveCurrent"},
        {"TransmitCurrent", [](CBaseWindow* w) { w->OnCommandMidiTransmitCurrent(); },
         "page.OnCommandMidiTransmitCurrent"},
        {"ClearWindowPosition", [](CBaseWindow* w) { w->OnCommandEditClearWindowPosition(); },
         "page.OnCommandEditClearWindowPosition"},
        {"ParameterChanged", [](CBaseWindow* w) { w->OnParameterChanged(1, 2, 3); }, "page.OnParameterChanged 1 2 3"},
        {"Undo", [](CBaseWindow* w) { w->OnCommandEditUndo(); }, nullptr},
        {"Restore", [](CBaseWindow* w) { w->OnCommandEditRestore(); }, nullptr},
        {"Cut", [](CBaseWindow* w) { w->OnCommandCut(); }, nullptr},
        {"Paste", [](CBaseWindow* w) { w->OnCommandPaste(); }, nullptr},
    };
    // The GetModified case expects true, and the answer comes from the library window, so the flag
    // is set there first.
    library->bModified = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        c.run(editor);
        if (c.reached != nullptr)
            EXPECT_EQ(Calls(), std::vector<std::string>{c.reached});
        else
            EXPECT_TRUE(Calls().empty());
    }

    // Without a library window or a page the same calls do nothing.
    tagTestWindowSetup setup;
    CTestWindow* alone = Open(setup);
    CBaseLayer* page = alone->GetMainLayer();
    // Taking the page away leaves the window with nothing to forward to, which the null checks in
    // the forwarding have to survive.
    alone->SetMainLayer(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("alone: ") + c.name);
        Calls().clear();
        // The case's own function expects true, which holds with a library only. Without one the
        // answer is false, so it is checked separately here.
        if (std::string(c.name) != "GetModified")
            c.run(alone);
        else
            EXPECT_FALSE(alone->GetModified());
        EXPECT_TRUE(Calls().empty());
    }
    // Its page is the window's again, so that it is freed with it.
    alone->SetMainLayer(page);
}

// The close is decided by OnClose: while it refuses, the log shows "close 4" without a "destroy 4"
// and the platform window stays. Destroy(false) asks in the same way and destroys the window once
// it agrees.
TEST_F(BaseWindowTest, CloseWindowAsksOnCloseAndARefusedCloseKeepsTheWindow)
{
    CTestWindow* w = Open();
    w->bAllowClose = false;
    Calls().clear();
    w->OnCommandCloseWindow();
    EXPECT_EQ(Calls(), std::vector<std::string>{"close 4"});
    EXPECT_NE(w->GetPlatWindow(), nullptr);
    w->bAllowClose = true;
    Calls().clear();
    EXPECT_TRUE(w->Destroy(false));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close 4", "destroy 4"}));
    EXPECT_EQ(m_pFrame->GetWindowCount(), 0);
}

// The middle child is closed first, because that is where a wrong index would show: a has to stay
// at 0, c moves from 2 to 1, and index 2 then gives null.
TEST_F(BaseWindowTest, ClosingAChildRemovesExactlyThatChildFromItsParent)
{
    CTestWindow* parent = Open();
    CTestWindow* a = Open({}, parent);
    CTestWindow* b = Open({}, parent);
    CTestWindow* c = Open({}, parent);
    ASSERT_EQ(parent->GetChildWindowCount(), 3);
    b->CHfcWindow::Destroy();
    ASSERT_EQ(parent->GetChildWindowCount(), 2);
    EXPECT_EQ(parent->GetChildWindow(0), a);
    EXPECT_EQ(parent->GetChildWindow(1), c);
    EXPECT_EQ(parent->GetChildWindow(2), nullptr);

    // A window that is not a child changes nothing.
    CTestWindow* stranger = Open();
    parent->DeleteChildWindow(stranger);
    EXPECT_EQ(parent->GetChildWindowCount(), 2);

    a->CHfcWindow::Destroy();
    c->CHfcWindow::Destroy();
    EXPECT_EQ(parent->GetChildWindowCount(), 0);
    EXPECT_EQ(parent->GetChildWindow(0), nullptr);
}

// A child holds a plain pointer to its parent in its window parameters. The parent has to clear it
// when it goes first, since the child's own closing would otherwise use it to leave the parent's
// list.
TEST_F(BaseWindowTest, AParentDestroyedBeforeItsChildrenLeavesThemWithoutAParent)
{
    CTestWindow* parent = Open();
    CTestWindow* child = Open({}, parent);
    parent->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(child->GetWindowParam()->pParent, nullptr);
    // Its own close then reaches no freed window.
    child->CHfcWindow::Destroy();
    Deliver();
}

// With the setting off CreateMessageWindow makes no layer, and every later call in the round runs
// without one and must do nothing. With it on, the same calls reach a real pop-up.
TEST_F(BaseWindowTest, WithoutTheSettingShowTipsLayerThePopUpOperationsDoNothing)
{
    struct Case {
        bool tips;
        bool hasPopup;
    };
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tips ? "tips on" : "tips off");
        // The setting has to be in place before CreateMessageWindow, which decides by it whether
        // there will be a layer.
        g_sGlobal.bShowTipsLayer = c.tips;
        CTestWindow* w = Open();
        tagMessageWindowParam param{0, 0, 0, 0, 1, 1, 0, nullptr};
        w->CreateMessageWindow(&param);
        ASSERT_EQ(w->GetMessageLayer() != nullptr, c.hasPopup);
        w->SetTimeOut(400);
        w->SetModeWidth(0);
        w->SetMessage("Cutoff", "64");
        w->ShowMessage();
        if (c.hasPopup) {
            CMessageWindowLayer* popup = w->GetMessageLayer();
            // Layers are drawn in order of their index, so the pop-up has to be the last one to
            // lie over the page.
            EXPECT_EQ(w->GetLayerIndex(popup), w->GetLayerCount() - 1) << "the top layer";
            // The width was given as 1 in the parameters and the mode width set is 0, which
            // results in a pop-up 200 wide.
            EXPECT_EQ(popup->GetWidth(), 200);
            EXPECT_STREQ(popup->GetLine1(), "Cutoff");
            EXPECT_STREQ(popup->GetLine2(), "64");
            EXPECT_EQ(popup->GetTimeOut(), 400);
            // ShowMessage leaves the pop-up held, and HideMessage ends the hold.
            EXPECT_TRUE(popup->IsHeld());
            w->HideMessage();
            EXPECT_FALSE(popup->IsHeld());
        }
        // Deleting is allowed in both rounds, also when no pop-up was made. The single layer left
        // is the page.
        w->DeleteMessageWindow();
        EXPECT_EQ(w->GetMessageLayer(), nullptr);
        EXPECT_EQ(w->GetLayerCount(), 1);
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

TEST_F(BaseWindowTest, OverlaysFollowTheSettingShowValueLayer)
{
    CTestWindow* w = Open();
    auto* overlay = new CValueDisplayLayer;
    ASSERT_TRUE(overlay->Create(w, w->Page()));
    // The overlay takes slot 1, and its neighbours 0 and 2 still answer null.
    w->SetValueLayer(1, overlay);
    EXPECT_EQ(w->GetValueLayer(0), nullptr);
    EXPECT_EQ(w->GetValueLayer(2), nullptr);
    EXPECT_FALSE(overlay->IsVisible());
    g_sGlobal.bShowValueLayer = true;
    // Changing the setting does not touch an overlay by itself; ShowValueLayer applies it. The
    // argument is false both times, so the visibility follows the setting and not the argument.
    w->ShowValueLayer(false);
    EXPECT_TRUE(overlay->IsVisible());
    g_sGlobal.bShowValueLayer = false;
    w->ShowValueLayer(false);
    EXPECT_FALSE(overlay->IsVisible());
    // The window deletes its overlay with itself.
}

// A window follows the target program with edit type 2 alone. Type 5 stays on program 3 here,
// although a page of type 5 does follow.
TEST_F(BaseWindowTest, OnlyEditingWindowsFollowTheTargetProgram)
{
    struct Case {
        int editType;
        int expect;
    };
    const Case cases[] = {{2, 9}, {0, 3}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editType);
        tagTestWindowSetup setup;
        setup.iProgram = 3;
        setup.iEditType = c.editType;
        CTestWindow* w = Open(setup);
        w->OnReceiveChangeTargetProgram(9);
        EXPECT_EQ(w->GetProgramIndex(), c.expect);
        EXPECT_EQ(w->GetWindowId().program, c.expect);
        w->CHfcWindow::Destroy();
        Deliver();
    }
}

// The window asks its page, and the page looks for the capture among its controls. A control on
// the page does not block the closing by itself, only while it holds the capture.
TEST_F(BaseWindowTest, AMouseCaptureOnThePageKeepsTheWindowFromClosing)
{
    CTestWindow* w = Open();
    hfctest::TestControl control("knob", 10, 10, 20, 20);
    w->Page()->AddControl(&control, false);
    EXPECT_TRUE(w->canCloseWindow());
    CHfcMouse::sm_pInstance->SetCapture(&control, w);
    EXPECT_TRUE(w->hasMouseCapture());
    EXPECT_FALSE(w->canCloseWindow());
    // The knob is a local, so the capture and the page's list let go of it before the test ends.
    CHfcMouse::sm_pInstance->ReleaseCapture();
    w->Page()->RemoveControl(&control, false);
}

TEST_F(BaseWindowTest, WaitingForAWindowThatNeverFinishesOpeningEndsAndSaysSo)
{
    // Mended: the wait went on for ever.
    auto* w = new CTestWindow;
    // Create is not called, so nothing would ever set the flag that the wait looks for.
    ASSERT_FALSE(w->IsInitialized());
    // With a limit of 0 the wait gives up at once, returns false and writes a line to the log.
    // After SetInitialized(true) the same call succeeds despite the limit of 0.
    EXPECT_FALSE(w->WaitInitializing(0));
    char line[256] = {};
    ASSERT_TRUE(m_pLog->GetLog(line, sizeof(line)));
    EXPECT_NE(std::string(line).find("did not finish opening"), std::string::npos) << line;
    w->SetInitialized(true);
    EXPECT_TRUE(w->WaitInitializing(0));
    delete w;
}

// Three messages are sent and two arrive at the log: 25 and 26 are broadcast to every listener,
// while 27 goes to the window's own children, of which it has none.
TEST_F(BaseWindowTest, TheOldMessageInterfaceBroadcastsFromTheWindow)
{
    CMessageLog log;
    m_pRegistry->AddWindow(nullptr, &log, tagWindowId{});
    CTestWindow* w = Open();
    w->SendMessageToAllBankWindow(25, 3, 4);
    w->SendMessageToAllChildWindow(26, 5, 6);
    w->SendMessageToAllMyChildWindow(27, 7, 8);
    Deliver();
    ASSERT_EQ(log.messages.size(), 2u);
    // The two arguments follow the message number, and the last two fields are 0 because this
    // interface has no values for them.
    EXPECT_TRUE(SameMessage(log.messages[0], 25, 3, 4, 0, 0));
    EXPECT_TRUE(SameMessage(log.messages[1], 26, 5, 6, 0, 0));
    EXPECT_EQ(log.senders[0], static_cast<CWindowManagerListener*>(w));
    m_pRegistry->DeleteWindow(&log);
}

TEST_F(BaseWindowTest, TitlesInUnicode)
{
    auto* w = new CTestWindow;
    // Before Create there is no platform window to carry a title, so the call returns false and
    // the title reads back empty.
    EXPECT_FALSE(w->SetTitleUnicode("Früh"));
    EXPECT_TRUE(w->GetTitleUnicode().isEmpty());
    delete w;
    CTestWindow* shown = Open();
    // fromUTF8 states the encoding of the literal. The accents and the dash have to come back
    // unchanged from GetTitleUnicode.
    EXPECT_TRUE(shown->SetTitleUnicode(juce::String::fromUTF8("Bibliothèque – Programme")));
    EXPECT_EQ(shown->GetTitleUnicode(), juce::String::fromUTF8("Bibliothèque – Programme"));
}
