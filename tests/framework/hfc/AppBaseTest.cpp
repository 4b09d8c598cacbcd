// The application base: the command table, event routing results, the quit
// path with and without a main window, and the order of Run, including a
// quit requested by SIGTERM.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "framework/hfc/CHfcAppBase.h"
#include "framework/hfc/CHfcKey.h"
#include "framework/hfc/CHfcMdiFrameWindow.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/CHfcMouse.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatEventLoop.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"

namespace {
// Each test drives the application either by handing an event straight to a static handler or by a
// full Run, and most then compare a shared log with the exact list of calls expected, so missing,
// extra and misordered calls all fail. The recording subclasses append to that log and forward to
// the base where its real behaviour is needed. Work for a running loop goes in through the init
// hook, which posts a task to the main thread. The log outlives each test, so it must be cleared
// before the part being checked.
std::vector<std::string> s_log;

class RecordingApp : public CHfcApp {
public:
    bool InitInstance() override
    {
        s_log.push_back("init");
        if (!CHfcApp::InitInstance())
            return false;
        // Runs only once the base has initialised; a failed base initialisation skips the hook and
        // is passed on.
        if (m_fnOnInit)
            m_fnOnInit();
        return true;
    }
    void ExitInstance() override
    {
        s_log.push_back("exit");
        CHfcApp::ExitInstance();
    }
// The name is turned into the logged text, so RECORD(OnCommandFileNew) logs "OnCommandFileNew".
// The base is not called: these commands end here.
#define RECORD(Name)            \
    void Name() override        \
    {                           \
        s_log.push_back(#Name); \
    }
    RECORD(OnCommandPreferences)
    RECORD(OnCommandFileNew)
    RECORD(OnCommandFileOpen)
    RECORD(OnCommandFileClose)
    RECORD(OnCommandFileSave)
    RECORD(OnCommandFileSaveAs)
    RECORD(OnCommandEditUndo)
    RECORD(OnCommandEditCut)
    RECORD(OnCommandEditCopy)
    RECORD(OnCommandEditPaste)
    RECORD(OnCommandEditClear)
    RECORD(OnCommandEditSelectAll)
#undef RECORD
    void OnCommandFileQuit() override
    {
        // Logged before forwarding, so this entry precedes the "frame.Destroy" that the base call
        // can lead to.
        s_log.push_back("OnCommandFileQuit");
        CHfcApp::OnCommandFileQuit();
    }
    // Empty unless a test sets it. The hooks capture test locals by reference, so they may run
    // only while the test body is active.
    std::function<void()> m_fnOnInit;
};

class RecordingFrame : public CHfcMdiFrameWindow {
public:
    bool Destroy() override
    {
        s_log.push_back("frame.Destroy");
        return CHfcMdiFrameWindow::Destroy();
    }
};

PlatEvent Event(uint32_t cls, uint32_t kind, uint32_t command = 0)
{
    PlatEvent e;
    e.eventClass = cls;
    e.kind = kind;
    e.commandId = command;
    return e;
}
}  // namespace

TEST(AppBase, CommandTableAndResults)
{
    RecordingApp app;
    struct Case {
        // Four characters and the terminating zero; shorter codes are padded with a space, as in
        // "cut ".
        char id[5];
        const char* call;
    };
    const Case cases[] = {
        {"pref", "OnCommandPreferences"}, {"new ", "OnCommandFileNew"},   {"open", "OnCommandFileOpen"},
        {"clos", "OnCommandFileClose"},   {"save", "OnCommandFileSave"},  {"svas", "OnCommandFileSaveAs"},
        {"undo", "OnCommandEditUndo"},    {"cut ", "OnCommandEditCut"},   {"copy", "OnCommandEditCopy"},
        {"past", "OnCommandEditPaste"},   {"clea", "OnCommandEditClear"}, {"sall", "OnCommandEditSelectAll"}};
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison proves exactly one call per command.
        s_log.clear();
        PlatEvent e = Event(kPlatClassCommand, 1, PlatFourCC(c.id));
        EXPECT_EQ(CHfcAppBase::OnMacEvent(e, &app), 0) << c.id;
        EXPECT_EQ(s_log, (std::vector<std::string>{c.call})) << c.id;
    }
    s_log.clear();
    PlatEvent unknown = Event(kPlatClassCommand, 1, PlatFourCC("MRAD"));
    EXPECT_EQ(CHfcAppBase::OnMacEvent(unknown, &app), kPlatEventNotHandled);
    // The same code is handled above with kind 1, so only the kind can cause the refusal.
    PlatEvent status = Event(kPlatClassCommand, 2, PlatFourCC("copy"));
    EXPECT_EQ(CHfcAppBase::OnMacEvent(status, &app), kPlatEventNotHandled);
    PlatEvent kind3 = Event(kPlatClassCommand, 3, PlatFourCC("copy"));
    EXPECT_EQ(CHfcAppBase::OnMacEvent(kind3, &app), kPlatEventNotHandled);
    for (uint32_t kind = 1; kind <= 7; ++kind) {
        PlatEvent key = Event(kPlatClassKeyboard, kind);
        EXPECT_EQ(CHfcAppBase::OnMacEvent(key, &app), kPlatEventNotHandled) << kind;
    }
    PlatEvent mouse = Event(kPlatClassMouse, 1);
    EXPECT_EQ(CHfcAppBase::OnMacEvent(mouse, &app), kPlatEventNotHandled);
    // Nothing has cleared the log since the first refused event, so this covers all of them.
    EXPECT_TRUE(s_log.empty());
}

TEST(AppBase, TheFirstApplicationObjectStaysTheInstance)
{
    RecordingApp first;
    CHfcAppBase* instance = CHfcAppBase::sm_pInstance;
    ASSERT_NE(instance, nullptr);
    RecordingApp second;
    EXPECT_EQ(CHfcAppBase::sm_pInstance, instance);
}

TEST(AppBase, QuitWithAMainWindowOnlyDestroysIt)
{
    // Run is not called before the quit here, so the test has to set up the loop itself.
    ASSERT_TRUE(PlatEventLoopInitialise());
    RecordingApp app;
    RecordingFrame frame;
    frame.Create("Frame", 0, 0, 100, 100, 0, nullptr);
    app.SetMainWindow(&frame);
    s_log.clear();
    EXPECT_EQ(CHfcAppBase::OnMacQuitApplication(&app), 0);
    EXPECT_EQ(s_log, (std::vector<std::string>{"OnCommandFileQuit", "frame.Destroy"}));
    // The frame's Destroy asked the loop to end: a run now returns at once.
    PlatPostToMainThread([] { s_log.push_back("delivered afterwards"); });
    PlatEventLoopRun();
    // Delivers the posted task if the run ended before reaching it.
    PlatProcessPendingEvents();
    EXPECT_EQ(s_log.back(), "delivered afterwards");
}

TEST(AppBase, RunInitialisesLoopsAndExitsInOrderOnSigterm)
{
    RecordingApp app;
    // The test owns the frame: it is made during initialisation, must survive the Destroy call of
    // the quit, and is deleted after Run returns.
    RecordingFrame* frame = nullptr;
    app.m_fnOnInit = [&] {
        // Both singletons exist by the time of the hook and are gone after Run, which the checks
        // at the end confirm.
        EXPECT_NE(CHfcMouse::sm_pInstance, nullptr);
        EXPECT_NE(CHfcKey::sm_pInstance, nullptr);
        frame = new RecordingFrame;
        frame->SetApp(&app);
        frame->Create("Frame", 0, 0, 100, 100, 0, nullptr);
        app.SetMainWindow(frame);
        // The system asks the process to end once the loop runs.
        PlatPostToMainThread([] {
            s_log.push_back("running");
            // Raised from a posted task, so the signal arrives while the loop is delivering rather
            // than during initialisation.
            std::raise(SIGTERM);
        });
    };
    s_log.clear();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(s_log, (std::vector<std::string>{"init", "running", "OnCommandFileQuit", "frame.Destroy", "exit"}));
    EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
    EXPECT_EQ(CHfcKey::sm_pInstance, nullptr);
    delete frame;
}

TEST(AppBase, AnUnhandledQuitCommandBecomesAQuitRequest)
{
    RecordingApp app;
    app.m_fnOnInit = [&] {
        PlatPostToMainThread([] {
            s_log.push_back("running");
            PlatSendCommand(PlatFourCC("quit"));
        });
    };
    s_log.clear();
    EXPECT_EQ(app.Run(), 0);
    // Without a main window the quit ends the loop itself.
    EXPECT_EQ(s_log, (std::vector<std::string>{"init", "running", "OnCommandFileQuit", "exit"}));
}

TEST(AppBase, ChosenMenuItemsArriveAsCommands)
{
    RecordingApp app;
    app.m_fnOnInit = [&] {
        PlatPostToMainThread([] {
            // Both go out from one task: the copy must still arrive, and before the quit that ends
            // the loop.
            PlatSendMenuCommand(PlatFourCC("copy"));
            PlatSendMenuCommand(PlatFourCC("quit"));
        });
    };
    s_log.clear();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(s_log, (std::vector<std::string>{"init", "OnCommandEditCopy", "OnCommandFileQuit", "exit"}));
}

TEST(AppBase, WhileBusyNoCommandAndNoQuitRequestReachTheApplication)
{
    RecordingApp app;
    app.m_fnOnInit = [&] {
        PlatPostToMainThread([] {
            {
                // The busy state lasts until the inner brace closes, so all three requests below
                // fall within it.
                CHfcModalBusy busy;
                s_log.push_back("busy");
                PlatSendCommand(PlatFourCC("copy"));
                PlatSendCommand(PlatFourCC("quit"));
                PlatRequestQuit();
            }
            s_log.push_back("done");
            // Sent after the busy state has ended; this is the quit that lets Run return.
            PlatSendCommand(PlatFourCC("quit"));
        });
    };
    s_log.clear();
    EXPECT_EQ(app.Run(), 0);
    // A single quit after "done" and no copy entry show that the requests made while busy were
    // dropped, not held back for later.
    EXPECT_EQ(s_log, (std::vector<std::string>{"init", "busy", "done", "OnCommandFileQuit", "exit"}));
    EXPECT_FALSE(CHfcModalBusy::IsBusy());
}
