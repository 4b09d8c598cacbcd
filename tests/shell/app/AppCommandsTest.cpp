// The menu commands of the running application: every command reached from
// its menu item and from its key equivalent, each item enabled as the kind
// of window in front asks, the commands ignored under a dialog, while the
// mouse is held and before the start is complete, the window opened by
// each file command, the tool windows, the value overlays' switch, the
// preferences, previous/next program with its rate limit, its window
// messages and the program sent to the instrument, and every command for
// the instrument without MIDI ports.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/midi/CMidiManager.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcMouse.h"
#include "framework/hfc/HfcInterfaceFile.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/CTNWResource.h"
#include "framework/services/CWindowManager.h"
#include "framework/services/tagWindowMessage.h"
#include "pages/CArpEditWindow.h"
#include "pages/CGlobalEditLayer.h"
#include "pages/GlobalEditTable.h"
#include "platform/midi/PlatMidiLoopback.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatMenu.h"
#include "platform/qt/PlatWindow.h"
#include "shell/CCustomMenu.h"
#include "shell/CMidiMonitorWindow.h"
#include "shell/CPreferencesDialog.h"
#include "shell/CProgramListLayer.h"
#include "shell/CStatusLogWindow.h"
#include "shell/CVersionInfoWindow.h"
#include "shell/LibraryPageFactory.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/EmulatedInstrument.h"
#include "tests/support/MenuTexts.h"

using apptest::AppTest;
using apptest::CTestApp;
using apptest::PumpUntil;

namespace {

// Names of the overridden handlers that ran, in call order. CRecordingWindow appends to it, and
// the first test clears it before each simulated choice; without that, a call from the previous
// choice would be counted with the next one.
std::vector<std::string> s_calls;

// A document window that records the operations the application hands it,
// of any kind: a library window on either page, an editing window, a tool
// window.
class CRecordingWindow : public CBaseWindow {
public:
    // The identity and the page are set here, before Open() activates the window, because the
    // expected menu status depends on them: the same library kind gives status 1 on the program
    // list and 12 on the global page.
    CRecordingWindow(int32_t kind, int page, int editType) : m_iEditType(editType)
    {
        SetWindowId(90, 0, 3, -1, kind, 0);
        m_iCurrentPage = page;
    }
    bool Open()
    {
        // The window is given apMenuBar[1], the same bar in which ItemEnabled() and the other
        // tests look up their commands, so the item states read there belong to the bar of the
        // window in front.
        if (!Create("Recording", 40, 40, 320, 200, kDocumentAttributes, g_sGlobal.apMenuBar[1], g_sGlobal.pFrameWindow))
            return false;
        m_bOpen = true;
        Show();
        Activate();
        // The activation has to be worked off before returning, since the caller compares
        // GetActiveWindow() and the menu status with this window straight away.
        PlatProcessPendingEvents();
        return true;
    }
    int GetEditType() override { return m_iEditType; }
// The stringized method name is what gets recorded, so the texts in the test's command table must
// match the method names letter for letter. The overrides do not call the base class: a command is
// noted and nothing is saved, sent or closed by it.
#define RECORD(Name)              \
    void Name() override          \
    {                             \
        s_calls.push_back(#Name); \
    }
    RECORD(OnCommandSave)
    RECORD(OnCommandSaveAs)
    RECORD(OnCommandFileReport)
    RECORD(OnCommandCut)
    RECORD(OnCommandCopy)
    RECORD(OnCommandPaste)
    RECORD(OnCommandClear)
    RECORD(OnCommandEditRestore)
    RECORD(OnCommandMidiReceiveAll)
    RECORD(OnCommandMidiTransmitAll)
    RECORD(OnCommandMidiReceiveCurrent)
    RECORD(OnCommandMidiTransmitCurrent)
    RECORD(OnCommandMidiReceiveAllData)
    RECORD(OnCommandMidiWriteAllData)
    RECORD(OnCommandCloseWindow)
#undef RECORD

private:
    int m_iEditType;
};

// The key equivalents of the main menu bar, as the interface file gives
// them: command -> key sequence.
std::map<uint32_t, std::string> KeyEquivalents()
{
    // The keys are read from main.xml in the directory that TL2_RESOURCE_DIR names, so a key
    // changed there is followed by the tests without an edit here.
    std::map<uint32_t, std::string> keys;
    const char* dir = std::getenv("TL2_RESOURCE_DIR");
    std::ifstream in(std::string(dir != nullptr ? dir : "") + "/main.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // The search is narrowed to the one menu bar element first; an item with the same command in
    // another bar of the file would otherwise overwrite the key found here.
    const size_t begin = all.find("<MenuBar Name=\"MainMenuBar\">");
    const size_t end = all.find("</MenuBar>", begin);
    const std::string bar = all.substr(begin, end - begin);
    // The command must be exactly four characters, blanks included, and the Key attribute must
    // follow it directly. An item without a key does not match and is missing from the map, which
    // callers take as "no key equivalent". The [^>]* keeps a match inside a single tag.
    static const std::regex kItem(R"rx(<Item [^>]*Command="(.{4})" Key="([^"]+)")rx");
    // Four captured characters and the terminator make up the five chars that the array type in
    // the cast asks for. The temporary string behind the pointer lives until the end of the
    // statement, long enough for the id to be computed.
    for (std::sregex_iterator it(bar.begin(), bar.end(), kItem), last; it != last; ++it)
        keys[PlatFourCC(*reinterpret_cast<const char(*)[5]>((*it)[1].str().c_str()))] = (*it)[2].str();
    return keys;
}

// Gives false both for a disabled item and for a command that the bar does not contain, so just a
// true answer proves that the item exists.
bool ItemEnabled(uint32_t command)
{
    PlatMenuRef menu = nullptr;
    int32_t index = -1;
    if (!PlatMenuBarFindCommand(g_sGlobal.apMenuBar[1]->GetMenuHandle(), command, &menu, &index))
        return false;
    return PlatMenuIsItemEnabled(menu, index);
}

// Closes every window but the one given, without questions.
void CloseAllBut(CBaseWindow* keep)
{
    CMdiFrameWindow* frame = g_sGlobal.pFrameWindow;
    // Counting down keeps the indexes still to be visited valid when destroying a window takes its
    // entry out of the frame's list; counting up would then skip the window that moved into the
    // gap.
    for (int i = frame->GetWindowCount() - 1; i >= 0; --i) {
        CBaseWindow* w = frame->GetWindow(i);
        // Entries without a platform window are passed over. The qualified call is not dispatched
        // virtually, so no override of Destroy() in a window class gets the chance to ask
        // something.
        if (w != keep && w->GetPlatWindow() != nullptr)
            w->CHfcWindow::Destroy();
    }
    PlatProcessPendingEvents();
}

// The editor's own pages for the library windows: the global page's frame
// with its buttons, the program's editing window.
void UseEditorPages()
{
    // Static because its address is handed over below and the pages are used long after this
    // function has returned. The tests call this before the application runs and pass null to
    // SetLibraryPageFactory() once it has ended.
    static tagLibraryPageFactory s_sPages{};
    FillEditorPageFactory(&s_sPages);
    SetLibraryPageFactory(&s_sPages);
}

// The editing window of the library's first program, opened from its list;
// null when it did not open.
CBaseWindow* OpenFirstEditor(CLibraryWindow* library)
{
    CProgramListLayer* list = library->GetProgramListLayer();
    if (list == nullptr)
        return nullptr;
    // The same index 0 is used to open and to fetch. The events in between let the new window
    // finish opening and coming to the front before the caller gets the pointer.
    list->OpenEditWindow(0);
    PlatProcessPendingEvents();
    return list->GetEditWindow(0);
}

// Records every window message.
class CMessageRecorder : public CWindowManagerListener {
public:
    // Registered under no window and an empty id, the object hears messages for as long as it
    // lives. Both ends go through g_sGlobal.pWindowManager, so it must be created and destroyed
    // while the window manager exists; the tests keep it as a local of the scenario.
    CMessageRecorder() { g_sGlobal.pWindowManager->AddWindow(nullptr, this, tagWindowId{}); }
    ~CMessageRecorder() { g_sGlobal.pWindowManager->DeleteWindow(this); }
    void OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*) override
    {
        // Log lines can be added by whatever happens to write to the log, and their messages would
        // upset tests that expect an exact number, such as the single message of the value
        // overlays' switch.
        if (message.id != kWmLogLineAdded)
            messages.push_back(message);
    }
    std::vector<tagWindowMessage> messages;
};

std::string Describe(const std::vector<tagWindowMessage>& messages)
{
    // Turns a sequence into one string, for instance "{20,5,0,0,0} {20,5,1,0,0} ", so that a
    // comparison covers number, order and parameters at once and a failure prints both sequences
    // readably.
    std::string text;
    for (const tagWindowMessage& m : messages)
        text += "{" + std::to_string(m.id) + "," + std::to_string(m.p1) + "," + std::to_string(m.p2) + "," +
                std::to_string(m.p3) + "," + std::to_string(m.p4) + "} ";
    return text;
}

}  // namespace

// Opens a recording window for each kind in turn and gives it each command by its item and, where
// there is one, by its key. The item's state, the result of the simulation and the recorded calls
// must agree for each pair of window and command.
TEST_F(AppTest, EveryCommandReachesTheWindowInFrontFromItsItemAndItsKeyAsItsKindEnablesIt)
{
    // The status is the number the menu is expected to take on for such a window, and it also
    // serves to work out which commands are enabled. It is therefore checked against
    // GetMenuStatus() before the commands are tried.
    struct Kind {
        const char* what;
        int32_t kind;
        int page;
        int editType;
        int32_t status;
    };
    const Kind kinds[] = {
        {"library on its programs", kWindowKindLibrary, CBaseWindow::kPageProgramList, 0, 1},
        {"library on its global page", kWindowKindLibrary, CBaseWindow::kPageGlobal, 0, 12},
        {"editing window", kWindowKindArpeggiator, CBaseWindow::kPageNone, 2, 2},
        {"status log", kWindowKindStatusLog, CBaseWindow::kPageNone, 0, 13},
    };
    struct Command {
        const char* id;
        const char* call;  // what the window in front hears
    };
    // The ids are four characters long and a trailing blank counts: "cut " without it would be a
    // different command.
    const Command commands[] = {
        {"save", "OnCommandSave"},
        {"svas", "OnCommandSaveAs"},
        {"SvRp", "OnCommandFileReport"},
        {"cut ", "OnCommandCut"},
        {"copy", "OnCommandCopy"},
        {"past", "OnCommandPaste"},
        {"clea", "OnCommandClear"},
        {"EdRs", "OnCommandEditRestore"},
        {"MdRA", "OnCommandMidiReceiveAll"},
        {"MdTA", "OnCommandMidiTransmitAll"},
        {"MdRC", "OnCommandMidiReceiveCurrent"},
        {"MdTC", "OnCommandMidiTransmitCurrent"},
        {"MRAD", "OnCommandMidiReceiveAllData"},
        {"MWAD", "OnCommandMidiWriteAllData"},
        {"ClWn", "OnCommandCloseWindow"},
    };
    const std::map<uint32_t, std::string> keys = KeyEquivalents();
    // With an empty map the loop below would skip the key check of each command and the test would
    // pass without having tried a single key.
    ASSERT_FALSE(keys.empty());
    CTestApp app;
    app.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        for (const Kind& k : kinds) {
            SCOPED_TRACE(k.what);
            auto* window = new CRecordingWindow(k.kind, k.page, k.editType);
            ASSERT_TRUE(window->Open());
            ASSERT_EQ(a.GetActiveWindow(), window);
            EXPECT_EQ(g_sGlobal.pMenu->GetMenuStatus(), k.status);
            for (const Command& c : commands) {
                SCOPED_TRACE(c.id);
                const uint32_t id = HfcMakeCommandId(c.id);
                // 'ClWn' and 'SvRp' are in no group: always enabled (the
                // window decides what a report of it is).
                const bool grouped = id != PlatFourCC("ClWn") && id != PlatFourCC("SvRp");
                // For a grouped command the expectation is asked from CCustomMenu, so this loop
                // checks that the item, the delivery by menu and the delivery by key all follow
                // that one rule.
                const bool enabled = !grouped || CCustomMenu::IsEnabledForStatus(id, k.status);
                EXPECT_EQ(ItemEnabled(id), enabled);
                // Exactly one call or none: a command delivered twice, or to a second handler as
                // well, fails just like a lost one.
                const std::vector<std::string> expected =
                    enabled ? std::vector<std::string>{c.call} : std::vector<std::string>{};
                s_calls.clear();
                // Choosing a disabled item reports false, unlike the key further down, which is
                // expected to report true in either case.
                EXPECT_EQ(PlatSimulateMenuItem(window->GetPlatWindow(), id), enabled);
                EXPECT_EQ(s_calls, expected) << "chosen from the menu";
                const auto key = keys.find(id);
                if (key == keys.end())
                    continue;
                SCOPED_TRACE(key->second);
                s_calls.clear();
                // The key counts as handled even when its command is disabled; that nothing was
                // done then shows in s_calls alone.
                EXPECT_TRUE(PlatSimulateKeyEquivalent(window->GetPlatWindow(), key->second.c_str()));
                EXPECT_EQ(s_calls, expected) << "by its key";
            }
            // Destroyed before the next kind is opened, so that one recording window at a time is
            // there to be heard. The pointer is not used after this.
            window->CHfcWindow::Destroy();
            PlatProcessPendingEvents();
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

// Whichever of the editor's windows comes to the front, no menu shows a
// text twice: the items renamed for it keep names apart from the items
// beside them.
TEST_F(AppTest, NoMenuShowsATextTwiceWhicheverWindowIsInFront)
{
    UseEditorPages();
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        CBaseWindow* editor = OpenFirstEditor(library);
        ASSERT_NE(editor, nullptr);
        // Returns a function to be called later, so the library pointer and the page number are
        // captured by value; the parameter is gone by the time the function runs.
        auto page = [library](int which) {
            return [library, which]() -> CBaseWindow* {
                library->Activate();
                library->ChangeCurrentPage(which, false);
                return library;
            };
        };
        // A tool window, from its menu item.
        auto tool = [library](const char* id, auto window) {
            // The window is asked for through a function, after the command has run, because the
            // global pointer can be null until the command has opened its window. The inner check
            // is an EXPECT since ASSERT contains a bare return, which does not compile in a lambda
            // that returns a pointer.
            return [library, id, window]() -> CBaseWindow* {
                EXPECT_TRUE(PlatSimulateMenuItem(library->GetPlatWindow(), HfcMakeCommandId(id)));
                PlatProcessPendingEvents();
                return window();
            };
        };
        // The bring function puts its window in front and returns it, so that the loop can check
        // that this very window became the active one before it judges the menu texts.
        struct Front {
            const char* what;
            std::function<CBaseWindow*()> bring;
            const char* receiveAll;  // what 'MdRA' then says
        };
        const Front fronts[] = {
            {"the program list", page(CBaseWindow::kPageProgramList), "Receive All Programs"},
            {"the global page", page(CBaseWindow::kPageGlobal), "Receive Global Data"},
            {"an editing window",
             [editor]() -> CBaseWindow* {
                 editor->Activate();
                 return editor;
             },
             "Receive All Items"},
            {"the MIDI monitor", tool("OpMM", [] { return g_sGlobal.pMidiMonitorWindow; }), "Receive All Items"},
            {"the status log", tool("OpLW", [] { return g_sGlobal.pStatusLogWindow; }), "Receive All Items"},
            {"the version window", tool("Abou", [] { return g_sGlobal.pVersionInfoWindow; }), "Receive All Items"},
        };
        PlatMenuBarRef bar = g_sGlobal.apMenuBar[1]->GetMenuHandle();
        for (const Front& f : fronts) {
            SCOPED_TRACE(f.what);
            CBaseWindow* window = f.bring();
            ASSERT_NE(window, nullptr);
            PlatProcessPendingEvents();
            EXPECT_EQ(a.GetActiveWindow(), window);
            // Comparing with an empty list, and not just asking whether it is empty, makes a
            // failure print the texts that occur twice.
            EXPECT_EQ(menutest::RepeatedMenuTexts(bar), std::vector<std::string>{});
            PlatMenuRef menu = nullptr;
            int32_t index = -1;
            std::string text;
            ASSERT_TRUE(PlatMenuBarFindCommand(bar, PlatFourCC("MdRA"), &menu, &index));
            PlatMenuGetItemText(menu, index, &text);
            EXPECT_EQ(text, f.receiveAll);
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    // The factory outlives the application object, so it is taken back here; a later test in the
    // same process would otherwise start with the editor's pages.
    SetLibraryPageFactory(nullptr);
}

TEST_F(AppTest, TheApplicationsOwnCommandsOpenTheirWindowsFromItemAndKey)
{
    // The done function gets the number of libraries counted before the command, so each row can
    // state its result as a difference and does not depend on what was open.
    struct Case {
        const char* id;
        // Queued before: the answers of the dialogs the command shows.
        std::function<void()> answer;
        // True when the command did what it does.
        std::function<bool(int librariesBefore)> done;
    };
    auto libraries = [] { return g_sGlobal.pFrameWindow->GetLibraryWindowCount(); };
    // The row for "pref" always counts as done: what is really checked for it is that a prompt
    // appeared, which the loop asks of each row that queues an answer.
    const Case cases[] = {
        {"new ", nullptr, [&](int before) { return libraries() == before + 1; }},
        // The open dialog, cancelled: no window stays.
        {"open", [] { PlatScriptPushFileCancel(); }, [&](int before) { return libraries() == before; }},
        {"NP01", nullptr, [&](int before) { return libraries() == before + 1; }},
        {"Ip39", [] { PlatScriptPushFileCancel(); }, [&](int before) { return libraries() == before; }},
        {"IpQN", [] { PlatScriptPushFileCancel(); }, [&](int before) { return libraries() == before; }},
        {"IpQP", [] { PlatScriptPushFileCancel(); }, [&](int before) { return libraries() == before; }},
        {"OpMM", nullptr, [](int) { return g_sGlobal.pMidiMonitorWindow != nullptr; }},
        {"OpLW", nullptr, [](int) { return g_sGlobal.pStatusLogWindow != nullptr; }},
        {"Abou", nullptr, [](int) { return g_sGlobal.pVersionInfoWindow != nullptr; }},
        {"pref", [] { PlatScriptPushDialog(CModalDialog::kCommandCancel); }, [](int) { return true; }},
    };
    const std::map<uint32_t, std::string> keys = KeyEquivalents();
    CTestApp app;
    app.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CLibraryWindow* first = a.Library(0);
        ASSERT_NE(first, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            const uint32_t id = HfcMakeCommandId(c.id);
            std::vector<std::string> ways{"menu"};
            if (keys.count(id) != 0)
                ways.push_back(keys.at(id));
            for (const std::string& way : ways) {
                SCOPED_TRACE(way);
                // Each way starts with the first library in front, since the windows opened and
                // closed by the way before may have taken the front from it.
                first->Activate();
                PlatProcessPendingEvents();
                ASSERT_EQ(a.GetActiveWindow(), first);
                const int before = libraries();
                // The list of prompts is not emptied between rounds, so its length is noted here
                // and a dialog shows as growth.
                const size_t prompts = PlatScriptPrompts().size();
                // The answer has to be queued before the command: the dialog takes it while the
                // simulated choice is still running. Rows with a null answer expect no dialog and
                // skip both this and the prompt check.
                if (c.answer)
                    c.answer();
                if (way == "menu") {
                    EXPECT_TRUE(PlatSimulateMenuItem(first->GetPlatWindow(), id));
                } else {
                    EXPECT_TRUE(PlatSimulateKeyEquivalent(first->GetPlatWindow(), way.c_str()));
                }
                PlatProcessPendingEvents();
                EXPECT_TRUE(c.done(before));
                if (c.answer) {
                    EXPECT_GT(PlatScriptPrompts().size(), prompts) << "its dialog was shown";
                }
                // Back to the one library, so that the next way starts from the same state. It
                // also makes sure that the preset opened after the loop is the library at index 1.
                CloseAllBut(first);
            }
        }
        // The factory preset is a library without a file, not modified.
        EXPECT_TRUE(PlatSimulateMenuItem(first->GetPlatWindow(), PlatFourCC("NP01")));
        CLibraryWindow* preset = a.Library(1);
        ASSERT_NE(preset, nullptr);
        EXPECT_FALSE(preset->GetModified());
        EXPECT_EQ(preset->GetBankList()->GetFileName(), juce::String("Untitled"));
        EXPECT_EQ(a.GetActiveWindow(), preset);
        // Presets 2 to 6 do not exist: nothing opens.
        for (const char* id : {"NP02", "NP06"}) {
            const int before = libraries();
            // The result 0 means that the command was taken although nothing opened; an unknown id
            // would give kPlatEventNotHandled instead.
            EXPECT_EQ(CHfcAppBase::SendCommand(HfcMakeCommandId(id)), 0);
            EXPECT_EQ(libraries(), before) << id;
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppTest, CommandsAreTakenButIgnoredUnderADialogWhileTheMouseIsHeldAndSomeBeforeTheStart)
{
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        // Before the start is complete: 'quit', 'Abou' and 'ClWn' wait.
        ASSERT_FALSE(a.IsStartupDone());
        // Each is taken, with result 0, but has no effect. The checks after the start find no
        // version window and no quitting frame, so these early commands are dropped and not
        // carried out later.
        for (const char* id : {"quit", "Abou", "ClWn"})
            EXPECT_EQ(CHfcAppBase::SendCommand(HfcMakeCommandId(id)), 0) << id;
        EXPECT_EQ(g_sGlobal.pVersionInfoWindow, nullptr);
        ASSERT_TRUE(a.WaitForStartup());
        const int libraries = g_sGlobal.pFrameWindow->GetLibraryWindowCount();

        // Each hold must be undone by its release before the next case; a flag or a capture left
        // behind would make the later commands be ignored for the wrong reason.
        struct Case {
            const char* what;
            std::function<void()> hold;
            std::function<void()> release;
        };
        // Declared outside the loop because the capture refers to it by address from the hold
        // until the release.
        CHfcMouseListener holder;
        const Case cases[] = {
            {"a modal dialog", [] { CDialogFlag::Show(); }, [] { CDialogFlag::Hide(); }},
            {"the mouse held", [&holder] { CHfcMouse::sm_pInstance->SetCapture(&holder, nullptr); },
             [] { CHfcMouse::sm_pInstance->ReleaseCapture(); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            c.hold();
            for (const char* id : {"new ", "OpMM", "OpLW", "Abou", "ShVL", "quit", "NP01", "pref"})
                EXPECT_EQ(CHfcAppBase::SendCommand(HfcMakeCommandId(id)), 0) << id;
            c.release();
            // Looked at after the release and not before, so that a command put aside during the
            // hold and carried out on release would be noticed as well.
            EXPECT_EQ(g_sGlobal.pFrameWindow->GetLibraryWindowCount(), libraries);
            EXPECT_EQ(g_sGlobal.pMidiMonitorWindow, nullptr);
            EXPECT_EQ(g_sGlobal.pStatusLogWindow, nullptr);
            EXPECT_EQ(g_sGlobal.pVersionInfoWindow, nullptr);
            EXPECT_FALSE(g_sGlobal.bShowValueLayer);
            EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
        }
        // An id the table does not know goes back to the platform.
        EXPECT_EQ(CHfcAppBase::SendCommand(HfcMakeCommandId("xyzw")), kPlatEventNotHandled);
        EXPECT_EQ(CHfcAppBase::SendCommand(HfcMakeCommandId("sall")), kPlatEventNotHandled);
        // The counter-check: with nothing held, the same command that was ignored above opens its
        // window, so it was the hold that stopped it.
        EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("Abou")), 0);
        EXPECT_NE(g_sGlobal.pVersionInfoWindow, nullptr);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppTest, ShowValuesTogglesTheSettingItsTickAndTellsEveryWindow)
{
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CMessageRecorder recorder;
        PlatMenuRef menu = nullptr;
        int32_t index = -1;
        ASSERT_TRUE(PlatMenuBarFindCommand(g_sGlobal.apMenuBar[1]->GetMenuHandle(), PlatFourCC("ShVL"), &menu, &index));
        // The setting is expected to be off at the start. The first choice turns it on and the
        // second turns it off again, so the loop ends where it began.
        for (const bool expected : {true, false}) {
            SCOPED_TRACE(expected);
            recorder.messages.clear();
            EXPECT_TRUE(PlatSimulateMenuItem(a.Library(0)->GetPlatWindow(), PlatFourCC("ShVL")));
            PlatProcessPendingEvents();
            EXPECT_EQ(g_sGlobal.bShowValueLayer, expected);
            EXPECT_EQ(PlatMenuIsItemChecked(menu, index), expected);
            // An ASSERT, because the lines below read element 0. Exactly one message also rules
            // out that the switch is announced once per window or twice per choice.
            ASSERT_EQ(recorder.messages.size(), 1u) << Describe(recorder.messages);
            EXPECT_EQ(recorder.messages[0].id, kWmValueOverlaySwitched);
            // The message carries the new state in p1, so it must agree with the setting and the
            // tick that were checked just above.
            EXPECT_EQ(recorder.messages[0].p1, expected ? 1 : 0);
            EXPECT_EQ(recorder.messages[0].p2, 0);
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppTest, PreviousAndNextAnswerTheirItemsAndTheirKeysInAnEditingWindow)
{
    const std::map<uint32_t, std::string> keys = KeyEquivalents();
    CTestApp app;
    app.fnScenario = [&keys](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        const int32_t libraryId = library->GetLibraryId();
        CBankList* bankList = library->GetBankList();
        const tagWindowParam param{g_sGlobal.pFrameWindow, library, library, library, bankList->GetBank(1), bankList};
        auto* editor = new CArpEditWindow;
        // Starting at program 10 leaves room for the steps, which build on each other: previous by
        // item and key goes 10, 9, 8, then next by item and key goes 8, 9, 10.
        ASSERT_TRUE(editor->Create("Arpeggiator Edit", 30, 30, param, 10));
        editor->Show();
        editor->Activate();
        PlatProcessPendingEvents();
        ASSERT_EQ(a.GetActiveWindow(), editor);
        // The four commands follow each other at once; with a delay in force the later ones could
        // be ignored by the rate limit.
        g_sGlobal.iIncDecDelay = 0;
        CMessageRecorder recorder;
        struct Case {
            const char* command;
            int step;
        };
        const Case cases[] = {{"PrPg", -1}, {"NxPg", +1}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            const uint32_t id = HfcMakeCommandId(c.command);
            // Must stop the scenario when the key is missing, because keys.at(id) in the loop
            // below would throw.
            ASSERT_EQ(keys.count(id), 1u) << "no key equivalent";
            EXPECT_TRUE(ItemEnabled(id));
            for (const std::string& way : {std::string("menu"), keys.at(id)}) {
                SCOPED_TRACE(way);
                recorder.messages.clear();
                const int from = editor->GetProgramIndex();
                if (way == "menu") {
                    EXPECT_TRUE(PlatSimulateMenuItem(editor->GetPlatWindow(), id));
                } else {
                    EXPECT_TRUE(PlatSimulateKeyEquivalent(editor->GetPlatWindow(), way.c_str()));
                }
                PlatProcessPendingEvents();
                // A step sends other messages too, and the test further down checks their whole
                // sequence. Here just the change itself counts: exactly one, with the old index in
                // p3 and the new one in p4.
                std::vector<tagWindowMessage> changed;
                for (const tagWindowMessage& m : recorder.messages)
                    if (m.id == kWmTargetProgramChanged)
                        changed.push_back(m);
                EXPECT_EQ(Describe(changed),
                          Describe({EfMakeMessage(kWmTargetProgramChanged, libraryId, 1, from, from + c.step)}));
                EXPECT_EQ(editor->GetProgramIndex(), from + c.step);
            }
        }
        editor->CHfcWindow::Destroy();
        PlatProcessPendingEvents();
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

// Without MIDI ports every command that talks to the instrument says so at
// once, the same way, before it asks anything: a confirmation first would
// take the one answer queued for the error box and leave the box unanswered.
TEST_F(AppTest, WithoutPortsEveryCommandForTheInstrumentSaysSoBeforeAnyQuestion)
{
    UseEditorPages();
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        // The whole test rests on this: with ports open the commands would go on to their
        // questions and transfers.
        ASSERT_FALSE(g_sGlobal.pMidiManager->IsMidiEnabled());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        CProgramListLayer* list = library->GetProgramListLayer();
        ASSERT_NE(list, nullptr);
        CBaseWindow* editor = OpenFirstEditor(library);
        ASSERT_NE(editor, nullptr);

        // Where the command is given: the library on either page, or the
        // program's editing window, in front.
        enum { kPrograms, kGlobal, kEditor };
        // Called twice per case, once by the loop and once by the way of giving the command. For
        // the editing window the library's page is left as it is, since the page does not matter
        // there.
        auto front = [&](int where) {
            CBaseWindow* window = where == kEditor ? editor : library;
            if (where != kEditor)
                library->ChangeCurrentPage(where == kGlobal ? CBaseWindow::kPageGlobal : CBaseWindow::kPageProgramList,
                                           false);
            window->Activate();
            PlatProcessPendingEvents();
            EXPECT_EQ(a.GetActiveWindow(), window);
            return window;
        };
        // One answer is queued for each: the error box's.
        auto menu = [&](const char* id) {
            // The id is captured by value because the parameter ends with the outer call; the
            // front function is a local of the scenario and may be held by reference.
            return [&front, id](int where) {
                PlatScriptPushAlert(1);
                EXPECT_TRUE(PlatSimulateMenuItem(front(where)->GetPlatWindow(), HfcMakeCommandId(id)))
                    << "the item is enabled";
            };
        };
        // The right-click menu's receive (item 4) and write (item 5) over
        // program 001, and the global page's own buttons.
        auto popup = [&](int item) {
            return [&, item](int where) {
                front(where);
                int x = 0;
                int y = 0;
                // The position is that of the cell of program index 0. The small offset added
                // below moves the click off the cell's corner and into it.
                ASSERT_TRUE(list->GetCellPosition(0, &x, &y));
                // Both answers are queued before the click because the popup and the error box
                // follow each other within the one call: the popup takes the item number, the box
                // takes the 1.
                PlatScriptPushPopup(item);
                PlatScriptPushAlert(1);
                list->ExecuteRightClickMenu(x + 10, y + 6);
            };
        };
        auto button = [&](int which) {
            return [&, which](int where) {
                front(where);
                // The cast succeeds just for the editor's own global page, which is there because
                // UseEditorPages() ran before the start.
                auto* page = dynamic_cast<CGlobalEditLayer*>(library->GetGlobalEditLayer());
                ASSERT_NE(page, nullptr);
                PlatScriptPushAlert(1);
                // Calls the handler directly, the way the button would report itself, with no
                // mouse position involved.
                page->OnHfcCtrlIntValueChanged(page->GetButton(which), 0);
            };
        };
        struct Case {
            const char* what;
            int where;
            std::function<void(int)> give;
            const char* operation;  // the key of the box's title and the log line
        };
        // The same command stands for different operations by place: "MdRA" is ReceiveAllPrograms
        // on the program list but ReceiveGlobal on the global page, while "MRAD" is ReceiveAll on
        // both. The box's title and the log line must name the operation, not the command.
        const Case cases[] = {
            {"MdRA", kPrograms, menu("MdRA"), "ReceiveAllPrograms"},
            {"MdTA", kPrograms, menu("MdTA"), "WriteAllPrograms"},
            {"MdRC", kPrograms, menu("MdRC"), "ReceiveCurrentProgram"},
            {"MdTC", kPrograms, menu("MdTC"), "TransmitCurrentProgram"},
            {"MRAD", kPrograms, menu("MRAD"), "ReceiveAll"},
            {"MWAD", kPrograms, menu("MWAD"), "WriteAll"},
            {"MdRA", kGlobal, menu("MdRA"), "ReceiveGlobal"},
            {"MdTA", kGlobal, menu("MdTA"), "WriteGlobal"},
            {"MRAD", kGlobal, menu("MRAD"), "ReceiveAll"},
            {"MWAD", kGlobal, menu("MWAD"), "WriteAll"},
            {"MdRC", kEditor, menu("MdRC"), "ReceiveCurrentProgram"},
            {"MdTC", kEditor, menu("MdTC"), "TransmitCurrentProgram"},
            {"right-click receive", kPrograms, popup(4), "ReceiveProgram"},
            {"right-click write", kPrograms, popup(5), "WriteProgram"},
            {"global receive button", kGlobal, button(kGlobalButtonReceive), "ReceiveGlobal"},
            {"global transmit button", kGlobal, button(kGlobalButtonTransmit), "WriteGlobal"},
        };
        // Indexed by the enum above, so the texts must stay in the order kPrograms, kGlobal,
        // kEditor.
        const char* const where[] = {"the program list", "the global page", "the editing window"};
        CLogManager* log = g_sGlobal.pLogManager;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " in " + where[c.where]);
            // The window is brought to the front before the script is reset and the log position
            // is read, so that whatever this change logs or shows is not counted as the command's
            // work.
            front(c.where);
            PlatScriptReset();
            const int32_t before = log->GetWriteIndex();
            c.give(c.where);
            PlatProcessPendingEvents();
            // The log is a ring, so its write index can be smaller after the command than before.
            // With 100 lines, going from 98 to 1 gives (1 - 98 + 100) % 100 = 3 added lines. The
            // sum is never negative, so the remainder is not either.
            const int32_t added = (log->GetWriteIndex() - before + CLogManager::kLineCount) % CLogManager::kLineCount;
            ExpectErrorShown(*g_sGlobal.pResource, LogLines(*log, added), c.operation, "MidiErrorDeviceNotSpecified");
            EXPECT_FALSE(library->GetModified());
        }
        // An answer that was queued but not taken must not be left for a question asked while
        // quitting.
        PlatScriptReset();
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    SetLibraryPageFactory(nullptr);
}

namespace {

// The emulated instrument on the loopback, as the process's MIDI system.
class CInstrumentOnLoopback {
public:
    CInstrumentOnLoopback()
    {
        // The backend is set last, when the instrument is attached and the recording callback is
        // in place. The tests declare this object before the application, so it is also destroyed
        // after it and receives what is sent at exit.
        loopback = PlatMidiLoopback::Create();
        device = emu.AttachTo(*loopback);
        // What the editor sends is also kept, short messages included.
        device->SetReceiveProc([this](const uint8_t* data, size_t size) {
            {
                // The lock covers just the copy and is released before the emulator runs. The
                // mutex is not recursive, so an answer that led back into this callback on the
                // same thread would otherwise block.
                const std::lock_guard<std::mutex> lock(mutex);
                packets.emplace_back(data, data + size);
            }
            // The callback set here takes the place of the emulator's own, so the data must be
            // passed on or the instrument would never answer.
            emu.Receive(data, size);
        });
        PlatMidiSetBackend(loopback);
    }
    ~CInstrumentOnLoopback()
    {
        // The backend is taken away first, then the callback, which holds this object's address.
        // The device is shared and may outlive the object, so the callback must be gone before the
        // members are destroyed.
        PlatMidiSetBackend(nullptr);
        device->SetReceiveProc(nullptr);
    }
    // The All Notes Off messages received (Bn 7B 00).
    int NotesOff()
    {
        // Looks at each position of each packet, so several messages sent together are counted one
        // by one. The mask drops the channel: B0 7B 00 and BF 7B 00 both count. A message must lie
        // whole within one packet, with its status byte, to be found.
        const std::lock_guard<std::mutex> lock(mutex);
        int n = 0;
        for (const std::vector<uint8_t>& p : packets)
            for (size_t i = 0; i + 2 < p.size(); ++i)
                n += (p[i] & 0xF0) == 0xB0 && p[i + 1] == 0x7B && p[i + 2] == 0 ? 1 : 0;
        return n;
    }
    // Guards the packets, which the receive callback fills and NotesOff() reads, possibly on
    // different threads.
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> packets;
    CEmulatedInstrument emu;
    std::shared_ptr<PlatMidiLoopback> loopback;
    std::shared_ptr<PlatMidiLoopbackDevice> device;
};

// Takes a copy of the program's raw record as it is at the moment of the call, in the form in
// which the emulator hands out its own, so that the two can be compared byte by byte. The program
// must not be null.
std::vector<uint8_t> RecordOf(CProgram* program)
{
    return std::vector<uint8_t>(program->GetDataPtr(), program->GetDataPtr() + program->GetDataSize());
}

}  // namespace

TEST_F(AppTest, TheStartFindsTheInstrumentAndReceivesEverythingIntoTheFirstLibrary)
{
    CInstrumentOnLoopback midi;
    CTestApp app;
    app.fnScenario = [&](CTestApp& a) {
        // The start here includes the search for the instrument and the reception of its data, so
        // a limit is given that leaves time for both.
        ASSERT_TRUE(a.WaitForStartup(30000));
        EXPECT_TRUE(g_sGlobal.pMidiManager->IsMidiEnabled());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        CProgramList* programs = library->GetBankList()->GetProgramList();
        // The first program, the last one and one in between: a transfer that stops early or is
        // shifted by one shows in at least one of them.
        for (int k : {0, 57, 199}) {
            SCOPED_TRACE(k);
            EXPECT_EQ(RecordOf(programs->GetProgram(k)), midi.emu.GetProgram(k));
        }
        // Received at the start: nothing to save.
        EXPECT_FALSE(library->GetModified());
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    // All Notes Off on the sixteen channels went out at exit.
    EXPECT_TRUE(PumpUntil([&midi] { return midi.NotesOff() >= 16; }, 5000));
    // The wait above ends as soon as sixteen have come; this exact count also catches a message
    // that was sent twice and has already arrived.
    EXPECT_EQ(midi.NotesOff(), 16);
}

TEST_F(AppTest, PreviousAndNextMoveTheEditingWindowAndSendItsProgram)
{
    CInstrumentOnLoopback midi;
    CTestApp app;
    app.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup(30000));
        ASSERT_TRUE(g_sGlobal.pMidiManager->IsMidiEnabled());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        const int32_t id = library->GetLibraryId();
        CBankList* bankList = library->GetBankList();
        const tagWindowParam param{g_sGlobal.pFrameWindow, library, library, library, bankList->GetBank(1), bankList};
        g_sGlobal.iIncDecDelay = 0;
        CMessageRecorder recorder;

        struct Case {
            const char* what;
            bool editing;  // an editing window in front, else the library
            int from;
            const char* command;
            std::vector<tagWindowMessage> messages;
            int dumped;        // the program sent to the edit buffer, -1 none
            int current = -1;  // the program on the instrument before, -1 none
        };
        auto M = [](int i, int p1, int p2, int p3, int p4) { return EfMakeMessage(i, p1, p2, p3, p4); };
        // Each command is framed by message 20, with p2 = 0 at the beginning and 1 at the end. A
        // real step from 10 to 11 puts between them 19 with both indexes, then 7 and 2 with the
        // new one. At either end of the list, or with the library in front, the frame stays empty.
        // In the last case the messages are those of a real step, yet nothing is dumped, since
        // program 11 is already the current one.
        const Case cases[] = {
            {"next",
             true,
             10,
             "NxPg",
             {M(20, id, 0, 0, 0), M(19, id, 1, 10, 11), M(7, 11, -1, id, 0), M(2, 11, -1, id, 0), M(20, id, 1, 0, 0)},
             11},
            {"previous",
             true,
             10,
             "PrPg",
             {M(20, id, 0, 0, 0), M(19, id, 1, 10, 9), M(7, 9, -1, id, 0), M(2, 9, -1, id, 0), M(20, id, 1, 0, 0)},
             9},
            {"next at the last program", true, 199, "NxPg", {M(20, id, 0, 0, 0), M(20, id, 1, 0, 0)}, -1},
            {"previous at the first program", true, 0, "PrPg", {M(20, id, 0, 0, 0), M(20, id, 1, 0, 0)}, -1},
            {"the library in front", false, 10, "NxPg", {M(20, id, 0, 0, 0), M(20, id, 1, 0, 0)}, -1},
            {"next to the program on the instrument already",
             true,
             10,
             "NxPg",
             {M(20, id, 0, 0, 0), M(19, id, 1, 10, 11), M(7, 11, -1, id, 0), M(2, 11, -1, id, 0), M(20, id, 1, 0, 0)},
             -1,
             11},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            CArpEditWindow* editor = nullptr;
            if (c.editing) {
                // A new window for each case, so that the step starts from the index in the table
                // and not from where the previous case ended.
                editor = new CArpEditWindow;
                ASSERT_TRUE(editor->Create("Arpeggiator Edit", 30, 30, param, c.from));
                editor->Show();
            }
            CBaseWindow* front = editor != nullptr ? static_cast<CBaseWindow*>(editor) : library;
            front->Activate();
            PlatProcessPendingEvents();
            ASSERT_EQ(a.GetActiveWindow(), front);
            // Coming to the front sent the editor's own program; start afresh.
            midi.emu.SetProgram(CEmulatedInstrument::kTargetEditBuffer, std::vector<uint8_t>(352, 0));
            // Index -1 and the null pointer together say that no program is on the instrument. The
            // two globals describe the same thing and are set as a pair, here and below.
            g_sGlobal.sCurrent = tagCurrentProgramInfo{0, 0, -1, nullptr};
            g_sGlobal.pCurrentProgram = nullptr;
            if (c.current >= 0) {
                g_sGlobal.sCurrent = tagCurrentProgramInfo{1, id, c.current, bankList};
                g_sGlobal.pCurrentProgram = bankList->GetProgramList()->GetProgram(c.current);
            }
            recorder.messages.clear();
            EXPECT_EQ(CHfcAppBase::SendCommand(HfcMakeCommandId(c.command)), 0);
            PlatProcessPendingEvents();
            // Other messages may be sent along the way; the table lists just these four ids, in
            // the order in which they must come.
            std::vector<tagWindowMessage> ours;
            for (const tagWindowMessage& m : recorder.messages)
                if (m.id == 2 || m.id == 7 || m.id == 19 || m.id == 20)
                    ours.push_back(m);
            EXPECT_EQ(Describe(ours), Describe(c.messages));
            // Must hold after each command, whether it moved the window or not, and moving through
            // the programs must not count as an edit of the library.
            EXPECT_TRUE(g_sGlobal.bModifyGate);
            EXPECT_FALSE(library->GetModified());
            // The edit buffer was filled with 352 zero bytes before the command, so finding the
            // program's record there proves that this command sent it.
            if (c.dumped >= 0) {
                EXPECT_EQ(midi.emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer),
                          RecordOf(bankList->GetProgramList()->GetProgram(c.dumped)));
                EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, c.dumped);
                EXPECT_EQ(g_sGlobal.sCurrent.iWindowNumber, id);
            } else {
                // Nothing went out (the records of the library are not all
                // zero, so a dump would show).
                EXPECT_EQ(midi.emu.GetProgram(CEmulatedInstrument::kTargetEditBuffer), std::vector<uint8_t>(352, 0));
            }
            if (editor != nullptr) {
                editor->CHfcWindow::Destroy();
                PlatProcessPendingEvents();
            }
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppTest, PreviousAndNextAreTakenAtMostOncePerDelayAndAnIgnoredOneIsNotTimed)
{
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CMessageRecorder recorder;
        // Counts the steps begun since the last call and empties the record, so successive calls
        // do not overlap. Just the message with p2 = 0 is counted; its closing partner would
        // double the number.
        auto begins = [&recorder] {
            PlatProcessPendingEvents();
            int n = 0;
            for (const tagWindowMessage& m : recorder.messages)
                n += m.id == kWmTargetProgramChanging && m.p2 == 0 ? 1 : 0;
            recorder.messages.clear();
            return n;
        };
        // A long delay: the clock cannot pass it during the test.
        g_sGlobal.iIncDecDelay = 3600000;
        // One millisecond more than the delay in the past, so the next step is due. The unsigned
        // subtraction may wrap: at a clock of 1000 the result is 4291368295, and subtracting that
        // from 1000 again gives 3600001 modulo 2^32.
        const uint32_t accepted = HfcGetSystemTimeMs() - 3600001;
        a.m_iLastChangeTargetTime = accepted;
        a.SendChangeTargetProgramMessage(+1);
        // No editing window is in front, so nothing moves, but the opening message is sent all the
        // same and shows that the request passed the rate limit.
        EXPECT_EQ(begins(), 1);
        // The accepted step replaced the time planted above; this new value is what the ignored
        // repeats must leave alone.
        const uint32_t stored = a.m_iLastChangeTargetTime;
        EXPECT_NE(stored, accepted);
        // Held key: every repeat inside the delay is ignored and not timed.
        for (int i = 0; i < 5; ++i)
            a.SendChangeTargetProgramMessage(+1);
        EXPECT_EQ(begins(), 0);
        // If ignored repeats were timed as well, a held key would push the end of the delay
        // further with each repeat and no step would ever be taken.
        EXPECT_EQ(a.m_iLastChangeTargetTime, stored);
        // No delay: each is taken.
        g_sGlobal.iIncDecDelay = 0;
        a.SendChangeTargetProgramMessage(-1);
        a.SendChangeTargetProgramMessage(-1);
        EXPECT_EQ(begins(), 2);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

TEST_F(AppTest, PreferencesWithOkOpenThePortsAgain)
{
    CInstrumentOnLoopback midi;
    CTestApp app;
    app.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup(30000));
        ASSERT_TRUE(g_sGlobal.pMidiManager->IsMidiEnabled());
        struct Case {
            int32_t button;
            bool reopened;
        };
        // Cancel comes first so that it is judged with the ports as the start opened them; OK then
        // opens them again.
        const Case cases[] = {{CModalDialog::kCommandCancel, false}, {CModalDialog::kCommandOk, true}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            // Counts the SysEx messages the instrument has received so far. After Cancel the
            // number must be unchanged, after OK it must have grown, because the search for the
            // instrument is done with such messages.
            const size_t searches = midi.emu.GetReceivedSysEx().size();
            PlatScriptPushDialog(c.button);
            EXPECT_TRUE(PlatSimulateMenuItem(a.Library(0)->GetPlatWindow(), PlatFourCC("pref")));
            PlatProcessPendingEvents();
            // The count of open dialogs must be back to zero after either button, since commands
            // are ignored while a dialog is counted as open.
            EXPECT_EQ(g_sGlobal.iDialogCount, 0);
            EXPECT_TRUE(g_sGlobal.pMidiManager->IsMidiEnabled());
            // Opening the ports again searched for the instrument again.
            EXPECT_EQ(midi.emu.GetReceivedSysEx().size() > searches, c.reopened);
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}
