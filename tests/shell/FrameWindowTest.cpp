// The frame window: its lists of library windows and of every window, the
// quit that asks each library to save (Cancel stops it), the tool windows
// closed at quit so that they open again at the next start, the quit when
// the last window closes, activation passed on, and the main-window
// rectangle handed to the settings.
#include "shell/CMdiFrameWindow.h"

#include <gtest/gtest.h>

#include "framework/hfc/CHfcAppBase.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "shell/CAppSettings.h"
#include "shell/CMidiMonitorWindow.h"
#include "shell/CStatusLogWindow.h"
#include "shell/CVersionInfoWindow.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

using namespace shelltest;

namespace {

class FrameWindowTest : public ShellWindowEnv {
protected:
    CStubLibraryWindow* OpenLibrary(const std::string& name, bool answer = true)
    {
        auto* w = new CStubLibraryWindow(name);
        EXPECT_TRUE(w->Create("Untitled", 0, 0, m_pFrame));
        w->bAnswer = answer;
        w->Show();
        return w;
    }
    CTestWindow* OpenEditor(CBaseWindow* library, int editType = 2)
    {
        tagTestWindowSetup setup;
        setup.iEditType = editType;
        auto* w = new CTestWindow;
        EXPECT_TRUE(
            w->Create("Edit", 20, 20, tagWindowParam{m_pFrame, library, library, library, nullptr, nullptr}, setup));
        w->Show();
        return w;
    }
};

// The application's quit as the application object runs it: every library
// asked, then the frame's end.
class CQuitApp : public CHfcApp {
public:
    void OnCommandFileQuit() override
    {
        ++iQuits;
        if (pFrame != nullptr && pFrame->CloseAllWindow())
            pFrame->Destroy();
    }
    CMdiFrameWindow* pFrame = nullptr;
    int iQuits = 0;
};

// An application with settings: the frame hands it its rectangle.
class CSettingsApp : public CHfcApp, public CAppSettings {};

}  // namespace

TEST_F(FrameWindowTest, QuitAsksEachLibraryInOrderAndTheFirstCancelStopsIt)
{
    CStubLibraryWindow* first = OpenLibrary("first");
    CStubLibraryWindow* second = OpenLibrary("second", false);
    CStubLibraryWindow* third = OpenLibrary("third");
    ASSERT_EQ(m_pFrame->GetLibraryWindowCount(), 3);
    Calls().clear();
    EXPECT_FALSE(m_pFrame->CloseAllWindow());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.asked", "second.asked"}));
    Calls().clear();
    EXPECT_FALSE(m_pFrame->OnClose());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.asked", "second.asked"}));
    // Nothing was closed.
    EXPECT_EQ(m_pFrame->GetWindowCount(), 3);
    for (CBaseWindow* w :
         {static_cast<CBaseWindow*>(first), static_cast<CBaseWindow*>(second), static_cast<CBaseWindow*>(third)})
        EXPECT_NE(w->GetPlatWindow(), nullptr);
    EXPECT_FALSE(m_pFrame->IsQuitting());
    second->bAnswer = true;
    Calls().clear();
    EXPECT_TRUE(m_pFrame->CloseAllWindow());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first.asked", "second.asked", "third.asked"}));
}

TEST_F(FrameWindowTest, ALibraryWindowThatGoesLeavesTheOthersToBeAskedAtQuit)
{
    // Mended: deleting one library window could empty the list of all of
    // them, and a later quit asked none.
    CStubLibraryWindow* a = OpenLibrary("a");
    CStubLibraryWindow* b = OpenLibrary("b");
    CStubLibraryWindow* c = OpenLibrary("c");
    b->CHfcWindow::Destroy();
    ASSERT_EQ(m_pFrame->GetLibraryWindowCount(), 2);
    EXPECT_EQ(m_pFrame->GetLibraryWindow(0), a);
    EXPECT_EQ(m_pFrame->GetLibraryWindow(1), c);
    EXPECT_EQ(m_pFrame->GetLibraryWindow(2), nullptr);
    EXPECT_EQ(m_pFrame->GetLibraryWindow(-1), nullptr);
    CStubLibraryWindow stranger("stranger");
    m_pFrame->DeleteLibraryWindow(&stranger);
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 2);
    Calls().clear();
    EXPECT_TRUE(m_pFrame->CloseAllWindow());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.asked", "c.asked"}));

    // A library window destroyed without leaving the list itself is not
    // asked either: the frame drops every window that goes.
    m_pFrame->AddLibraryWindow(a);
    a->CHfcWindow::Destroy();
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
    m_pFrame->AddLibraryWindow(nullptr);
    m_pFrame->addWindow(nullptr);
    EXPECT_EQ(m_pFrame->GetLibraryWindowCount(), 1);
}

TEST_F(FrameWindowTest, QuittingWithTheToolWindowsOpenClosesThemAndTheyOpenAgainAtTheNextStart)
{
    OpenLibrary("library");
    g_sGlobal.sMidiMonitorWindow = tagToolWindowSetting{0, 120, 140};
    CMidiMonitorWindow* monitor = CMidiMonitorWindow::Open(m_pFrame);
    ASSERT_NE(monitor, nullptr);
    ASSERT_NE(CVersionInfoWindow::Open(m_pFrame), nullptr);
    g_sGlobal.sStatusLogWindow = tagToolWindowSetting{0, 60, 70};
    ASSERT_NE(CStatusLogWindow::Open(m_pFrame), nullptr);
    const tagToolWindowSetting opened = g_sGlobal.sMidiMonitorWindow;
    const tagToolWindowSetting log = g_sGlobal.sStatusLogWindow;
    EXPECT_EQ(opened.iShow, 1);
    EXPECT_EQ(log.iShow, 1);
    ASSERT_TRUE(m_pFrame->OnClose());
    EXPECT_EQ(g_sGlobal.pMidiMonitorWindow, nullptr);
    EXPECT_EQ(g_sGlobal.pVersionInfoWindow, nullptr);
    EXPECT_EQ(g_sGlobal.pStatusLogWindow, nullptr);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iShow, 1);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iX, log.iX);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iY, log.iY);
    EXPECT_EQ(m_pFrame->GetWindowCount(), 1) << "only the library window is left";
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iShow, 1);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iX, opened.iX);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iY, opened.iY);
    Deliver();
    EXPECT_EQ(m_iQuitRequests, 0) << "a quit in progress asks for no second one";

    // At the next start the monitor opens at the same place.
    CMidiMonitorWindow* again = CMidiMonitorWindow::Open(m_pFrame);
    ASSERT_NE(again, nullptr);
    int x = 0, y = 0;
    again->GetWindowPosition(&x, &y);
    EXPECT_EQ(x, opened.iX);
    EXPECT_EQ(y, opened.iY);
}

TEST_F(FrameWindowTest, ClosingAToolWindowByItselfTurnsItsShowFlagOff)
{
    CMidiMonitorWindow* monitor = CMidiMonitorWindow::Open(m_pFrame);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iShow, 1);
    EXPECT_TRUE(monitor->Destroy(false));
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iShow, 0);
    EXPECT_EQ(g_sGlobal.pMidiMonitorWindow, nullptr);
}

TEST_F(FrameWindowTest, TheLastWindowClosingQuitsAsQuitDoes)
{
    CQuitApp app;
    app.pFrame = m_pFrame;
    m_pFrame->SetApp(&app);
    PlatSetQuitHandler([&app] { return CHfcAppBase::OnMacQuitApplication(&app); });
    CStubLibraryWindow* library = OpenLibrary("library");
    CTestWindow* editor = OpenEditor(library);
    editor->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(app.iQuits, 0) << "a window is left";
    Calls().clear();
    library->CHfcWindow::Destroy();
    EXPECT_EQ(app.iQuits, 0) << "posted: the quit comes after the close";
    Deliver();
    EXPECT_EQ(app.iQuits, 1);
    EXPECT_TRUE(m_pFrame->IsQuitting());
    // The frame ended the loop before it ran: the next run returns at once.
    EXPECT_EQ(PlatEventLoopRun(), 0);
    m_pFrame->SetApp(nullptr);
}

TEST_F(FrameWindowTest, NoQuitBeforeAWindowWasShownOrWhenAnotherOpensInTheSameEvent)
{
    // A first library that failed to load goes before it was ever shown.
    auto* failed = new CStubLibraryWindow("failed");
    ASSERT_TRUE(failed->Create("Untitled", 0, 0, m_pFrame));
    failed->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(m_iQuitRequests, 0);

    // A file opened from the last window: the old one goes, the new one
    // comes, in one event.
    CStubLibraryWindow* old = OpenLibrary("old");
    old->CHfcWindow::Destroy();
    OpenLibrary("new");
    Deliver();
    EXPECT_EQ(m_iQuitRequests, 0);

    // Quitting closes windows without asking for a second quit.
    m_pFrame->Destroy();
    EXPECT_EQ(PlatEventLoopRun(), 0) << "the loop was ended";
    m_pFrame->GetWindow(0)->CHfcWindow::Destroy();
    Deliver();
    EXPECT_EQ(m_iQuitRequests, 0);
}

TEST_F(FrameWindowTest, TheFramesDestroyEndsTheEventLoop)
{
    bool ran = false;
    PlatPostToMainThread([&] {
        ran = true;
        m_pFrame->Destroy();
    });
    // Returns only because the frame ended the loop.
    PlatEventLoopRun();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(m_pFrame->IsQuitting());
}

TEST_F(FrameWindowTest, ActivationGoesToTheWindowInFrontAndDeactivationToTheEditingWindows)
{
    CStubLibraryWindow* library = OpenLibrary("library");
    CTestWindow* editor = OpenEditor(library, 2);
    CTestWindow* other = OpenEditor(library, 0);
    Calls().clear();
    m_pFrame->OnDeactivated();
    EXPECT_EQ(Calls(), std::vector<std::string>{"page.OnDeactivate"}) << "only the editing window";
    editor->Activate();
    Deliver();
    CHfcKey::sm_pInstance->ReleaseFocus();
    m_pFrame->OnActivated();
    CHfcWindow* front = m_pFrame->GetActiveChildWindow();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(CHfcKey::sm_pInstance->GetFocus(),
              static_cast<CHfcKeyListener*>(static_cast<CBaseWindow*>(front)->GetMainLayer()));
    (void)other;
    EXPECT_EQ(m_pFrame->Win32GetWindowMenuPosition(), 3);
}

TEST_F(FrameWindowTest, TheMainWindowRectangleGoesToTheSettings)
{
    CSettingsApp app;
    CMdiFrameWindow frame;
    frame.SetApp(&app);
    ASSERT_TRUE(frame.Create("Tolvane 2 Sound Editor", 30, 40, 900, 700, 0x11, nullptr));
    EXPECT_EQ(app.m_iWindowX, 30);
    EXPECT_EQ(app.m_iWindowY, 40);
    EXPECT_EQ(app.m_iWindowWidth, 900);
    EXPECT_EQ(app.m_iWindowHeight, 700);
    frame.OnSizeChanged(1024, 768);
    EXPECT_EQ(app.m_iWindowWidth, 1024);
    EXPECT_EQ(app.m_iWindowHeight, 768);
    int x = 0, y = 0, w = 0, h = 0;
    frame.GetMainWindowRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(frame.GetPlatWindow(), nullptr) << "no window of its own";
    EXPECT_STREQ(frame.GetFrameTitle(), "Tolvane 2 Sound Editor");
    frame.SetApp(nullptr);
}
