// The application's start and end: every service up and in the record, the
// first library window, the tool windows the settings reopen, the saved
// main-window rectangle brought onto the desktop, each failure of the
// start with its message (the one-editor claim let go before its box), the
// quit that asks every library (Cancel keeps everything), the quit request
// ignored until start-up is complete, under a dialog and during a transfer
// (and said so), the files of the command line, and shut-down: every
// service gone and the settings written; hand-edited settings at the ends
// of int, and a preferences file that cannot be read.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/midi/CMidiManager.h"
#include "data/model/CBankList.h"
#include "data/model/CGlobal.h"
#include "data/model/CProgram.h"
#include "data/model/CProgramList.h"
#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/ef/CEfSemaphore.h"
#include "framework/hfc/CHfcClipboard.h"
#include "framework/hfc/CHfcControl.h"
#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcFileOutputStream.h"
#include "framework/hfc/CHfcMenuBar.h"
#include "framework/hfc/CHfcModalBusy.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "framework/services/CMMTimer.h"
#include "platform/core/PlatDesktop.h"
#include "platform/core/PlatFile.h"
#include "platform/core/PlatInstanceFolder.h"
#include "platform/qt/PlatApplication.h"
#include "platform/qt/PlatInstance.h"
#include "platform/qt/PlatMenu.h"
#include "shell/CCustomMenu.h"
#include "shell/CFileManager.h"
#include "shell/CMidiMonitorWindow.h"
#include "shell/CPreferencesDialog.h"
#include "shell/CStatusLogWindow.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CapturedErrorLines.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoFileOverride.h"
#include "tests/support/TestLibrary.h"

using apptest::AppTest;
using apptest::CTestApp;
using apptest::LogHas;
using apptest::PumpUntil;

namespace {

std::string TitleOf(CHfcWindow* window)
{
    char title[256] = {};
    if (window != nullptr)
        window->GetTitle(title, sizeof title);
    return title;
}

// Preferences that cannot be made: the settings cannot be read.
CHfcPreferences* NoPreferences()
{
    return nullptr;
}

std::string FileText(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    return FileText(path) == text;
}

// An engine whose timers cannot be given a period.
class CStoppedEngine : public CPslMessageDispatchEngine {
public:
    bool SetTimerPeriod(int32_t, int32_t) override { return false; }
};

}  // namespace

TEST_F(AppTest, StartsEveryServiceAndOpensAnUntitledLibraryShowingItsPrograms)
{
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        struct Case {
            const char* name;
            const void* service;
        };
        const Case services[] = {
            {"pMidi", g_sGlobal.pMidi},
            {"pApp", g_sGlobal.pApp},
            {"pFrameWindow", g_sGlobal.pFrameWindow},
            {"pClipboard", g_sGlobal.pClipboard},
            {"apMenuBar[0]", g_sGlobal.apMenuBar[0]},
            {"apMenuBar[1]", g_sGlobal.apMenuBar[1]},
            {"pTimer", g_sGlobal.pTimer},
            {"pMenu", g_sGlobal.pMenu},
            {"pMidiManager", g_sGlobal.pMidiManager},
            {"pFileManager", g_sGlobal.pFileManager},
            {"pWindowManager", g_sGlobal.pWindowManager},
            {"pLogManager", g_sGlobal.pLogManager},
            {"pDispatchEngine", g_sGlobal.pDispatchEngine},
            {"pResource", g_sGlobal.pResource},
            {"pBlockAccessor", g_sGlobal.pBlockAccessor},
        };
        for (const Case& c : services) {
            SCOPED_TRACE(c.name);
            EXPECT_NE(c.service, nullptr);
        }
        EXPECT_EQ(g_sGlobal.pApp, &a);
        EXPECT_EQ(a.GetMainWindow(), g_sGlobal.pFrameWindow);
        EXPECT_STREQ(g_sGlobal.pFrameWindow->GetFrameTitle(), "Tolvane 2 Sound Editor");

        // Seven locks, each free once.
        struct Lock {
            CEfSemaphore* semaphore;
            const char* name;
        };
        const Lock locks[] = {
            {g_sGlobal.pSemaphore, "Semaphore"},
            {g_sGlobal.pTimerSemaphore, "TimerSemaphore"},
            {g_sGlobal.pProgressSemaphore, "ProgressSemaphore"},
            {g_sGlobal.pMidiMonitorSemaphore, "MidiMonitorSemaphore"},
            {g_sGlobal.pMessageSemaphore, "MessageSemaphore"},
            {g_sGlobal.pValueLayerSemaphore, "ValueLayerSemaphore"},
            {g_sGlobal.pAutoDumpSemaphore, "AutoDumpSemaphore"},
        };
        for (const Lock& l : locks) {
            SCOPED_TRACE(l.name);
            ASSERT_NE(l.semaphore, nullptr);
            EXPECT_STREQ(l.semaphore->GetMyName(), l.name);
            EXPECT_EQ(l.semaphore->Wait(0), 0);
            EXPECT_EQ(l.semaphore->Wait(0), -1);
            l.semaphore->Signal();
        }

        // The fifteen drag and clipboard types, one id each, in table order.
        for (int i = 0; i < CAppMain::kNumClipboardTypes; ++i) {
            SCOPED_TRACE(CAppMain::m_pClipboardType[i]);
            EXPECT_EQ(g_sGlobal.aiClipboardType[i], CHfcClipboard::RegisterType(CAppMain::m_pClipboardType[i]));
            for (int j = 0; j < i; ++j)
                EXPECT_NE(g_sGlobal.aiClipboardType[i], g_sGlobal.aiClipboardType[j]);
        }
        EXPECT_STREQ(CAppMain::m_pClipboardType[1], "x48200DragProgram");
        EXPECT_STREQ(CAppMain::m_pClipboardType[2], "x48200DragFavorite");

        // The two menu bars: only the main one carries the library's items.
        PlatMenuRef menu = nullptr;
        int32_t index = -1;
        EXPECT_TRUE(PlatMenuBarFindCommand(g_sGlobal.apMenuBar[1]->GetMenuHandle(), PlatFourCC("ClWn"), &menu, &index));
        EXPECT_FALSE(
            PlatMenuBarFindCommand(g_sGlobal.apMenuBar[0]->GetMenuHandle(), PlatFourCC("ClWn"), &menu, &index));
        ASSERT_TRUE(PlatMenuBarFindCommand(g_sGlobal.apMenuBar[1]->GetMenuHandle(), PlatFourCC("pref"), &menu, &index));
        EXPECT_TRUE(PlatMenuIsItemEnabled(menu, index));

        // The 60 ms tick runs; the knob mode reached the controls.
        EXPECT_EQ(g_sGlobal.pDispatchEngine->GetTimerPeriod(g_sGlobal.pTimer->GetMainTimerId()), 60);
        EXPECT_EQ(g_sGlobal.iKnobMode, 2);
        EXPECT_EQ(CHfcControl::sm_iGlobalKnobMode, 2);
        EXPECT_EQ(CPreferencesDialog::sm_piControlsKnobMode, &CHfcControl::sm_iGlobalKnobMode);
        EXPECT_TRUE(g_sGlobal.pMidiManager->IsCreated());

        // The run-time state.
        EXPECT_TRUE(g_sGlobal.bModifyGate);
        EXPECT_EQ(g_sGlobal.iDialogCount, 0);
        EXPECT_EQ(g_sGlobal.sCurrent.iProgramIndex, -1);
        EXPECT_EQ(g_sGlobal.pCurrentProgram, nullptr);
        EXPECT_EQ(g_sGlobal.iBackgroundColourInUse, g_sGlobal.iBackgroundColour);

        // One library window, "Untitled", in front, on its program list.
        ASSERT_EQ(g_sGlobal.pFrameWindow->GetLibraryWindowCount(), 1);
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(TitleOf(library), "Untitled - Program");
        EXPECT_TRUE(library->IsShown());
        EXPECT_TRUE(library->IsPagesCreated());
        EXPECT_EQ(library->GetCurrentPage(), CBaseWindow::kPageProgramList);
        EXPECT_EQ(a.GetActiveWindow(), library);
        EXPECT_EQ(g_sGlobal.pMenu->GetMenuStatus(), 1);
        EXPECT_FALSE(library->GetModified());
        // No MIDI system: the status log says so.
        EXPECT_TRUE(LogHas("running without MIDI ports"));

        EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("quit")), 0);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.bRan);

    // Everything the application made is gone again.
    const void* left[] = {g_sGlobal.pMidi,           g_sGlobal.pApp,
                          g_sGlobal.pFrameWindow,    g_sGlobal.pClipboard,
                          g_sGlobal.apMenuBar[0],    g_sGlobal.apMenuBar[1],
                          g_sGlobal.pTimer,          g_sGlobal.pMenu,
                          g_sGlobal.pSemaphore,      g_sGlobal.pAutoDumpSemaphore,
                          g_sGlobal.pMidiManager,    g_sGlobal.pFileManager,
                          g_sGlobal.pWindowManager,  g_sGlobal.pLogManager,
                          g_sGlobal.pDispatchEngine, g_sGlobal.pResource,
                          g_sGlobal.pBlockAccessor,  g_sGlobal.pMidiMonitorWindow,
                          g_sGlobal.pStatusLogWindow};
    for (size_t i = 0; i < sizeof left / sizeof left[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(left[i], nullptr);
    }
    EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
    EXPECT_EQ(GetServiceHooks().pfnGetLogManager, nullptr);

    // The settings of an empty store, written back at exit; the default
    // rectangle as it was brought onto this desktop.
    ASSERT_TRUE(PreferencesFileExists());
    int32_t desktopLeft = 0, desktopTop = 0, desktopWidth = 0, desktopHeight = 0;
    PlatGetMainDisplayBounds(&desktopLeft, &desktopTop, &desktopWidth, &desktopHeight);
    int32_t x = 100, y = 100, width = 800, height = 600;
    CAppMain::ClampWindowRect(desktopWidth, desktopHeight, &x, &y, &width, &height);
    struct Stored {
        const char* key;
        int32_t value;
    };
    const Stored stored[] = {
        {"MainWindowX", x},
        {"MainWindowY", y},
        {"MainWindowWidth", width},
        {"MainWindowHeight", height},
        {"KnobMode", 2},
        {"IncDecDelay", 250},
        {"BackgroundColour", 0},
        {"AutoDumpEnabled", 1},
        {"ShowTipsLayer", 1},
        {"ShowValueLayer", 0},
        {"ReceiveOnStartup", 1},
        {"MidiDeviceAutoScan", 1},
        {"PreferencesVersion", 1},
        {"MidiMonitorWindowShow", 0},
        {"StatusLogWindowShow", 0},
    };
    for (const Stored& s : stored) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(StoredInteger(s.key, -12345), s.value);
    }
}

TEST_F(AppTest, ReopensTheToolWindowsTheSettingsKeepAndWritesThemBackOpen)
{
    Store({{"MidiMonitorWindowShow", 1},
           {"MidiMonitorWindowX", -1},
           {"MidiMonitorWindowY", -1},
           {"StatusLogWindowShow", 1},
           {"StatusLogWindowX", 100000},
           {"StatusLogWindowY", 100000},
           {"ShowValueLayer", 1}});
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        ASSERT_NE(g_sGlobal.pMidiMonitorWindow, nullptr);
        ASSERT_NE(g_sGlobal.pStatusLogWindow, nullptr);
        tagHfcRect client{0, 0, 0, 0};
        g_sGlobal.pFrameWindow->GetClientRect(&client);
        // No saved place: right - 600 and 200; a place beyond the client
        // area is pulled in to right - 600 and bottom - 200.
        EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iX, client.right - 600);
        EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iY, 200);
        EXPECT_EQ(g_sGlobal.sStatusLogWindow.iX, client.right - 600);
        EXPECT_EQ(g_sGlobal.sStatusLogWindow.iY, client.bottom - 200);
        // The value overlays' item is ticked from the setting.
        PlatMenuRef menu = nullptr;
        int32_t index = -1;
        ASSERT_TRUE(PlatMenuBarFindCommand(g_sGlobal.apMenuBar[1]->GetMenuHandle(), PlatFourCC("ShVL"), &menu, &index));
        EXPECT_TRUE(PlatMenuIsItemChecked(menu, index));
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    // Closed by the quit, they open again at the next start.
    EXPECT_EQ(StoredInteger("MidiMonitorWindowShow", 0), 1);
    EXPECT_EQ(StoredInteger("StatusLogWindowShow", 0), 1);
    EXPECT_EQ(StoredInteger("ShowValueLayer", 0), 1);
}

TEST(AppMainRect, TheSavedMainWindowIsBroughtOntoTheDesktop)
{
    struct Case {
        const char* what;
        int32_t x, y, width, height;
        int32_t ex, ey, ewidth, eheight;
    };
    // A desktop of 1920 x 1080.
    const Case cases[] = {
        {"fits", 100, 100, 800, 600, 100, 100, 800, 600},
        {"partly off the right edge", 1500, 100, 800, 600, 1120, 100, 800, 600},
        {"off the bottom", 100, 900, 800, 600, 100, 480, 800, 600},
        {"on a screen that is gone", 4000, 2500, 800, 600, 1120, 480, 800, 600},
        {"above and left of the desktop", -300, -200, 800, 600, 0, 0, 800, 600},
        {"wider than the desktop", 50, 50, 2500, 600, 0, 50, 1920, 600},
        {"taller than the desktop", 50, 50, 800, 1500, 50, 0, 800, 1080},
        {"larger both ways", -10, -10, 3000, 2000, 0, 0, 1920, 1080},
        // Hand-edited settings: any int, and no sum may overflow.
        {"x near the largest int", INT32_MAX - 10, 100, 800, 600, 1120, 100, 800, 600},
        {"y near the largest int", 100, INT32_MAX - 10, 800, 600, 100, 480, 800, 600},
        {"everything the largest int", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 0, 0, 1920, 1080},
        {"the smallest ints", INT32_MIN, INT32_MIN, 800, 600, 0, 0, 800, 600},
        {"negative sizes", 100, 100, -800, -600, 100, 100, 1, 1},
        {"no size", 0, 0, 0, 0, 0, 0, 1, 1},
        {"smallest sizes far off", INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, 1919, 0, 1, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t x = c.x, y = c.y, w = c.width, h = c.height;
        CAppMain::ClampWindowRect(1920, 1080, &x, &y, &w, &h);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        EXPECT_EQ(w, c.ewidth);
        EXPECT_EQ(h, c.eheight);
    }
    // A desktop the window system could not measure still gives a window.
    int32_t x = 50, y = 50, w = 800, h = 600;
    CAppMain::ClampWindowRect(0, -5, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({0, 0, 1, 1}));
}

TEST_F(AppTest, ASavedMainWindowOffTheDesktopIsSavedBackOnIt)
{
    Store({{"MainWindowX", -5000}, {"MainWindowY", -300}, {"MainWindowWidth", 640}, {"MainWindowHeight", 480}});
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(StoredInteger("MainWindowX", -1), 0);
    EXPECT_EQ(StoredInteger("MainWindowY", -1), 0);
    EXPECT_EQ(StoredInteger("MainWindowWidth", -1), 640);
    EXPECT_EQ(StoredInteger("MainWindowHeight", -1), 480);
}

TEST_F(AppTest, HandEditedSettingsAtTheEndsOfIntStartTheEditorOnTheDesktop)
{
    Store({{"MainWindowX", INT32_MAX},
           {"MainWindowY", INT32_MIN},
           {"MainWindowWidth", INT32_MAX},
           {"MainWindowHeight", -5},
           {"IncDecDelay", -1},
           {"MidiMonitorWindowShow", 1},
           {"MidiMonitorWindowX", INT32_MAX},
           {"MidiMonitorWindowY", INT32_MIN},
           {"StatusLogWindowShow", 9},
           {"StatusLogWindowX", -7},
           {"StatusLogWindowY", INT32_MAX}});
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        int32_t left = 0, top = 0, width = 0, height = 0;
        PlatGetMainDisplayBounds(&left, &top, &width, &height);
        int x = -1, y = -1, w = -1, h = -1;
        g_sGlobal.pFrameWindow->GetMainWindowRect(&x, &y, &w, &h);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_GE(w, 1);
        EXPECT_GE(h, 1);
        EXPECT_LE(x + w, width);
        EXPECT_LE(y + h, height);
        EXPECT_EQ(g_sGlobal.iIncDecDelay, 250u);
        // Both tool windows open inside the frame's client area.
        ASSERT_NE(g_sGlobal.pMidiMonitorWindow, nullptr);
        ASSERT_NE(g_sGlobal.pStatusLogWindow, nullptr);
        tagHfcRect client{0, 0, 0, 0};
        g_sGlobal.pFrameWindow->GetClientRect(&client);
        for (const tagToolWindowSetting* tool : {&g_sGlobal.sMidiMonitorWindow, &g_sGlobal.sStatusLogWindow}) {
            EXPECT_GE(tool->iX, 0);
            EXPECT_LE(tool->iX, std::max(client.right - 600, 0));
            EXPECT_GE(tool->iY, 0);
            EXPECT_LE(tool->iY, std::max(client.bottom - 200, 0));
        }
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    // What was in use went back: nothing outside its domain.
    EXPECT_EQ(StoredInteger("IncDecDelay", 0), 250);
    EXPECT_EQ(StoredInteger("MainWindowHeight", 0), 600);
    EXPECT_EQ(StoredInteger("StatusLogWindowShow", 0), 1);
}

TEST_F(AppTest, APreferencesFileThatCannotBeReadIsNamedInTheStatusLogAndLeftAlone)
{
    // A folder in the file's place reads as nothing, for root too.
    const std::string file = PathOf(std::string(kAppPreferencesDomain) + ".json");
    ASSERT_TRUE(std::filesystem::create_directory(file));
    CTestApp app;
    app.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        const std::vector<std::string> expected = {"Preferences not read: " + std::string(std::strerror(EISDIR)),
                                                   "Preferences file: " + file,
                                                   "Running on the default settings; that file is left as it is"};
        const std::vector<std::string> lines = apptest::NewestLogLines(CLogManager::kLineCount);
        const auto first = std::find(lines.begin(), lines.end(), expected[0]);
        ASSERT_GE(std::distance(first, lines.end()), 3) << "the three lines, together";
        EXPECT_EQ(std::vector<std::string>(first, first + 3), expected);
        EXPECT_EQ(g_sGlobal.iKnobMode, 2);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_TRUE(std::filesystem::is_empty(file));
}

// A damaged installation: the strings or the interface file cannot be read,
// or the interface file holds no menus to use the editor with. The start
// ends at once, naming the file and where it breaks or what it lacks; the
// damaged interface file among them made JUCE's parser loop for ever.
TEST_F(AppTest, AStartWithResourcesThatCannotBeReadSaysWhichAndWhereAndStops)
{
    const char* shipped = std::getenv("TL2_RESOURCE_DIR");
    ASSERT_NE(shipped, nullptr);
    const std::string hang = FileText(Corpus("InterfaceFile/interface-file-hang.xml"));
    const std::string mainXml = FileText(std::string(shipped) + "/main.xml");
    ASSERT_FALSE(mainXml.empty());
    char made[] = "/tmp/tl2damagedXXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    // The shipped interface file with one text replaced (everywhere).
    auto edited = [&mainXml](const std::string& from, const std::string& to) {
        std::string text = mainXml;
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    std::string deep = "<Interface><MenuBar Name=\"EmptyMenuBar\"><Menu Title=\"File\"><Item Title=\"Quit\" "
                       "Command=\"quit\"/></Menu></MenuBar><MenuBar Name=\"MainMenuBar\">";
    for (int i = 0; i < 10; ++i)
        deep += "<Menu Title=\"M\">";
    for (int i = 0; i < 10; ++i)
        deep += "</Menu>";
    deep += "</MenuBar></Interface>";
    struct Case {
        const char* name;
        const char* file;  // replaced by the text
        std::string text;
        const char* missing;  // left out
        const char* reason;
        bool barsMade;  // the file was read: the menu bars were made
    };
    const Case cases[] = {
        {"a damaged interface file", "main.xml", hang, nullptr,
         "The interface file \"main.xml\" is damaged (line 4, column 17: an attribute value in quotes was expected).",
         false},
        {"damaged texts", "LocalizableStrings.xml", hang, nullptr,
         "The resource \"LocalizableStrings.xml\" is damaged (line 4, column 17: an attribute value in quotes was "
         "expected).",
         false},
        {"no interface file", nullptr, "", "main.xml", "The interface file \"main.xml\" can not be opened (in ", false},
        {"an empty interface file", "main.xml", "<Interface></Interface>", nullptr,
         "The interface file \"main.xml\" is damaged (it has no menu bar \"EmptyMenuBar\").", true},
        {"another root element", "main.xml", edited("Interface>", "Resources>"), nullptr,
         "The interface file \"main.xml\" is damaged (its root element is not <Interface>).", true},
        {"the menu bars renamed", "main.xml", edited("MenuBar", "Menubar"), nullptr,
         "The interface file \"main.xml\" is damaged (it has no menu bar \"EmptyMenuBar\").", true},
        {"the main menu bar renamed", "main.xml", edited("\"MainMenuBar\"", "\"Main\""), nullptr,
         "The interface file \"main.xml\" is damaged (it has no menu bar \"MainMenuBar\").", true},
        {"a menu bar without menus", "main.xml",
         "<Interface><MenuBar Name=\"EmptyMenuBar\"/><MenuBar Name=\"MainMenuBar\"/></Interface>", nullptr,
         "The interface file \"main.xml\" is damaged (its menu bar \"EmptyMenuBar\" has no menus).", true},
        {"menus nested too deep", "main.xml", deep, nullptr,
         "The interface file \"main.xml\" is damaged (its menu bar \"MainMenuBar\" can not be read).", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"main.xml", "LocalizableStrings.xml"}) {
            std::filesystem::remove(folder + "/" + name);
            if (c.missing != nullptr && std::strcmp(name, c.missing) == 0)
                continue;
            if (c.file != nullptr && std::strcmp(name, c.file) == 0)
                ASSERT_TRUE(WriteFileText(folder + "/" + name, c.text));
            else
                std::filesystem::copy_file(std::string(shipped) + "/" + name, folder + "/" + name);
        }
        HfcSetResourceFolder(folder.c_str());
        PlatScriptReset();
        PlatScriptPushAlert(1);
        PlatScriptPushAlert(1);
        CTestApp app;
        EXPECT_FALSE(app.InitInstance());
        const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
        ASSERT_EQ(prompts.size(), 2u);
        const std::string said = "Failed to initialize the application. : ";
        EXPECT_EQ(prompts[0].sMessage.rfind(said + c.reason, 0), 0u) << prompts[0].sMessage;
        EXPECT_EQ(prompts[1].sMessage, "Failed to application initialize.");
        EXPECT_EQ(g_sGlobal.pFrameWindow, nullptr);
        EXPECT_EQ(g_sGlobal.apMenuBar[0] != nullptr, c.barsMade);
        app.ExitInstance();
        PlatProcessPendingEvents();
        HfcSetResourceFolder(nullptr);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(AppTest, AFailedStartSaysWhyAndStops)
{
    struct Case {
        const char* reason;
        std::function<void(CTestApp&)> arrange;
    };
    CStoppedEngine stopped;
    const Case cases[] = {
        {"Failed to read settings.", [](CTestApp& a) { a.fnNewPreferences = &NoPreferences; }},
        {"Can not create CMMTimer.",
         [](CTestApp& a) {
             // Already created: its Create refuses.
             a.fnNewTimer = [](CPslMessageDispatchEngine* engine) {
                 auto* timer = new CMMTimer(engine);
                 timer->Create();
                 return timer;
             };
         }},
        {"Can not start MMTimer.",
         [&stopped](CTestApp& a) {
             a.fnNewTimer = [&stopped](CPslMessageDispatchEngine*) { return new CMMTimer(&stopped); };
         }},
        {"Can not create CMidiManager",
         [](CTestApp& a) {
             a.fnNewMidiManager = [](CHfcMidi* port, CAppMidiHost* host) {
                 auto* manager = new CMidiManager(port, reinterpret_cast<CMidiManagerHost*>(host));
                 manager->Create();
                 return manager;
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PlatScriptReset();
        PlatScriptPushAlert(1);
        PlatScriptPushAlert(1);
        CTestApp app;
        c.arrange(app);
        EXPECT_FALSE(app.InitInstance());
        const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_EQ(prompts[0].sTitle, "Error");
        EXPECT_EQ(prompts[0].sMessage, std::string("Failed to initialize the application. : ") + c.reason);
        EXPECT_EQ(prompts[1].sTitle, "Error");
        EXPECT_EQ(prompts[1].sMessage, "Failed to application initialize.");
        // No frame and no start: the process ends here.
        EXPECT_EQ(g_sGlobal.pFrameWindow, nullptr);
        EXPECT_FALSE(app.IsStartupBegun());
        // What was made before the failure stays until the process ends.
        if (std::strcmp(c.reason, "Can not create CMidiManager") == 0) {
            EXPECT_NE(g_sGlobal.pTimer, nullptr);
            EXPECT_NE(g_sGlobal.pLogManager, nullptr);
            EXPECT_EQ(g_sGlobal.pBlockAccessor, nullptr);
        }
        if (std::strcmp(c.reason, "Failed to read settings.") == 0) {
            EXPECT_EQ(g_sGlobal.pResource, nullptr);
        }
        // The test process goes on: take down what was made.
        app.ExitInstance();
        PlatProcessPendingEvents();
        EXPECT_EQ(g_sGlobal.pTimer, nullptr);
        EXPECT_EQ(g_sGlobal.pDispatchEngine, nullptr);
    }
}

// A start that fails lets go of being the running editor before its first
// box, which may wait a long time for somebody: a later start then runs
// the editor itself instead of handing its files to this one (the socket
// is gone and the lock free), and SIGTERM is left to end it at once, as
// nothing is open to save. Without the one-editor claim it fails the same.
TEST_F(AppTest, AFailedStartLetsGoOfTheEditorBeforeItsFirstBox)
{
    std::string folder;
    PlatNote why;
    ASSERT_TRUE(PlatInstanceFolder(&folder, &why)) << why;
    for (bool claimed : {true, false}) {
        SCOPED_TRACE(claimed ? "the running editor" : "no claim");
        PlatNote note;
        if (claimed) {
            ASSERT_EQ(PlatInstanceStart({}, 1000, &note), PlatInstanceRole::kRunning) << note;
            ASSERT_TRUE(std::filesystem::exists(PlatInstanceSocketPath(folder)));
        }
        struct sigaction before = {}, installed = {};
        ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
        ASSERT_TRUE(PlatInstallTerminationSignals());
        ASSERT_EQ(::sigaction(SIGTERM, nullptr, &installed), 0);
        ASSERT_NE(installed.sa_handler, before.sa_handler);
        bool looked = false;
        PlatScriptReset();
        PlatScriptPushAlert(1, [&](void*) {
            looked = true;
            EXPECT_FALSE(std::filesystem::exists(PlatInstanceSocketPath(folder)));
            PlatNote busy;
            const int lock = PlatInstanceTryLock(folder, &busy);
            EXPECT_GE(lock, 0) << "the lock is still held: " << busy;
            PlatInstanceUnlock(lock);
            struct sigaction now = {};
            ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, before.sa_handler) << "SIGTERM is still a quit request";
        });
        PlatScriptPushAlert(1);
        CTestApp app;
        app.fnNewPreferences = &NoPreferences;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_TRUE(looked);
        EXPECT_EQ(PlatScriptPrompts().size(), 2u);
        app.ExitInstance();
        PlatProcessPendingEvents();
        PlatRemoveTerminationSignals();
        PlatInstanceEnd();
    }
}

TEST_F(AppTest, QuitAsksEveryLibraryAndCancelKeepsEverythingOpen)
{
    CTestApp app;
    app.fnScenario = [](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CLibraryWindow* library = a.Library(0);
        ASSERT_NE(library, nullptr);
        library->SetModified(true);
        ASSERT_TRUE(library->GetModified());
        // Save, Cancel, Don't Save: Cancel.
        PlatScriptPushAlert(2);
        EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("quit")), 0);
        PlatProcessPendingEvents();
        EXPECT_EQ(a.Library(0), library);
        EXPECT_TRUE(library->IsShown());
        EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
        // The quit request (SIGTERM, the last window) asks the same way.
        PlatScriptPushAlert(2);
        EXPECT_EQ(PlatRequestQuit(), 0);
        EXPECT_EQ(a.Library(0), library);
        // So do the signals themselves, one after another: once Cancel has
        // answered one, the next is a quit request again, with its
        // question, and does not end the editor unasked.
        for (int sig : {SIGTERM, SIGINT, SIGTERM}) {
            SCOPED_TRACE(sig);
            const size_t asked = PlatScriptPrompts().size();
            PlatScriptPushAlert(2);
            ASSERT_EQ(std::raise(sig), 0);
            EXPECT_TRUE(PumpUntil([asked] { return PlatScriptPrompts().size() > asked; }));
            EXPECT_EQ(a.Library(0), library);
            EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
        }
        // Don't Save: the program quits.
        PlatScriptPushAlert(3);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
    ASSERT_EQ(prompts.size(), 6u);
    EXPECT_NE((prompts[0].sTitle + prompts[0].sMessage).find("Untitled"), std::string::npos)
        << prompts[0].sTitle << " / " << prompts[0].sMessage;
    EXPECT_TRUE(PreferencesFileExists());
}

namespace {

// The first program's name in the library file at path; empty when it
// cannot be read.
std::string FirstProgramNameIn(const std::string& path)
{
    CBankList library;
    CHfcFile file;
    if (!file.Open(path.c_str(), CHfcFile::kModeRead))
        return std::string();
    bool read = false;
    try {
        read = library.LoadFromFile(&file);
    } catch (...) {
    }
    file.Close();
    return read ? library.GetProgramList()->GetProgram(0)->GetProgramName() : std::string();
}

}  // namespace

// Where nobody can see the questions (no screen, no script), a signal's quit
// loses nothing: the save question answers Yes; a library never saved gets
// a save dialog that chooses nothing, so the quit stops there with it open
// and modified, and the status log says so. Once only libraries with a file
// are modified, they are saved and the editor ends.
TEST_F(AppTest, WhereNobodyCanSeeTheQuestionsAQuitSavesWhatHasAFileAndKeepsWhatHasNone)
{
    const std::string path = PathOf("Live Set.tolvane2_all");
    ASSERT_TRUE(SaveTestLibrary(path, "FIRST"));
    CTestApp app;
    app.asStartupFiles = {path};
    std::string said;
    app.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        CLibraryWindow* kept = a.Library(0);
        ASSERT_NE(kept, nullptr);
        a.OnCommandFileNew(false);
        CLibraryWindow* untitled = a.Library(1);
        ASSERT_NE(untitled, nullptr);
        kept->GetBankList()->GetProgramList()->GetProgram(0)->SetProgramName("EDITED");
        kept->SetModified(true);
        untitled->SetModified(true);
        PlatScriptSetEnabled(false);
        CaptureErrorLines();
        EXPECT_EQ(PlatRequestQuit(), 0);
        PlatProcessPendingEvents();
        ASSERT_EQ(a.Library(1), untitled);
        EXPECT_TRUE(untitled->GetModified());
        EXPECT_TRUE(untitled->IsShown());
        EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
        // Said where whoever asked for the quit reads it: the status log,
        // and so the standard output.
        EXPECT_TRUE(
            LogHas("Quit request ignored: \"Untitled\" was kept open: it has no file, and nobody can choose one"));

        // Nothing unsaved without a file: the next request saves and ends.
        untitled->SetModified(false);
        kept->GetBankList()->GetProgramList()->GetProgram(0)->SetProgramName("SAVED");
        kept->SetModified(true);
        EXPECT_EQ(PlatRequestQuit(), 0);
        said = CapturedErrorLines();
        PlatScriptSetEnabled(true);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(FirstProgramNameIn(path), "SAVED");
    EXPECT_NE(said.find("Nobody can see the box \"Save changes?\" (no screen): answered \"Yes\"."), std::string::npos)
        << said;
    EXPECT_NE(said.find("Nobody can see the save dialog \"Save Library\" (no screen): answered Cancel."),
              std::string::npos)
        << said;
    EXPECT_TRUE(PreferencesFileExists());
}

TEST_F(AppTest, ALoopEndedWithoutQuittingLeavesNoQuitForTheNextRun)
{
    // The loop is ended from outside, with the windows still open:
    // shut-down closes them, and the last one going must not ask for a quit
    // that the next run of the loop would take at once.
    CTestApp app;
    app.fnScenario = [](CTestApp& a) { ASSERT_TRUE(a.WaitForStartup()); };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.bRan);
    PlatPostToMainThread([] { PlatEventLoopQuit(7); });
    EXPECT_EQ(PlatEventLoopRun(), 7) << "a quit was left over for the next loop";
}

TEST_F(AppTest, TheQuitRequestWaitsForTheStartAndForOpenDialogs)
{
    CTestApp app;
    bool quitBeforeStart = false;
    app.fnScenario = [&quitBeforeStart](CTestApp& a) {
        // The start-up event has been handled; the first library is still
        // to open.
        EXPECT_FALSE(a.IsStartupDone());
        EXPECT_EQ(CHfcAppBase::SendCommand(PlatFourCC("quit")), 0);
        EXPECT_EQ(PlatRequestQuit(), 0);
        quitBeforeStart = g_sGlobal.pFrameWindow == nullptr || g_sGlobal.pFrameWindow->IsQuitting();
        // Said in the log, for whoever sent the SIGTERM.
        EXPECT_TRUE(LogHas("Quit request ignored: the editor is still starting"));
        ASSERT_TRUE(a.WaitForStartup());
        {
            // Under a modal dialog neither the command nor the request.
            CDialogFlag dialog;
            CHfcAppBase::SendCommand(PlatFourCC("quit"));
            PlatRequestQuit();
            EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
            EXPECT_TRUE(LogHas("Quit request ignored: a dialog is open"));
        }
        {
            // Nor while a transfer pumps events.
            CHfcModalBusy transfer;
            PlatRequestQuit();
            EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
            EXPECT_TRUE(LogHas("Quit request ignored: a transfer is running"));
        }
        EXPECT_FALSE(g_sGlobal.pFrameWindow->IsQuitting());
        PlatRequestQuit();
        EXPECT_TRUE(g_sGlobal.pFrameWindow->IsQuitting());
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(quitBeforeStart);
}

namespace {

// A library file with program 1 named, a program file and a global file,
// written as the editor writes them.
struct tagFiles {
    std::string library;
    std::string program;
    std::string global;
    std::string text;
    std::string missing;
};

bool WriteLibrary(const std::string& path, const char* firstName)
{
    return SaveTestLibrary(path, firstName);
}

// Runs the start of the app and quits once it is done: the status log's
// lines by then, oldest first.
std::vector<std::string> LogOfStart(CTestApp& app)
{
    std::vector<std::string> lines;
    app.fnScenario = [&lines](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        lines = apptest::NewestLogLines(CLogManager::kLineCount);
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
    return lines;
}
}  // namespace

TEST_F(AppTest, TheFilesOfTheCommandLineOpenInsteadOfAnUntitledLibrary)
{
    const std::string library = PathOf("Bank A.tolvane2_all");
    ASSERT_TRUE(WriteLibrary(library, "FIRSTPRG"));
    const std::string other = PathOf("Bank B.tolvane2_all");
    ASSERT_TRUE(WriteLibrary(other, "OTHERPRG"));
    const std::string text = PathOf("notes.txt");
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(text.c_str(), CHfcFile::kModeWrite));
        file.Write("not a library at all", 20);
        file.Close();
    }
    // A library's first bytes, then nothing: damaged.
    const std::string broken = PathOf("Broken.tolvane2_all");
    {
        CHfcFile file;
        ASSERT_TRUE(file.Open(broken.c_str(), CHfcFile::kModeWrite));
        file.Write("48200AlD\x10\x00", 10);
        file.Close();
    }
    const std::string unreadable = PathOf("Locked.tolvane2_all");
    ASSERT_TRUE(WriteLibrary(unreadable, "LOCKED"));
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    const std::string folder = PathOf("Folder.tolvane2_all");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // A library with six megabytes of something after it.
    const std::string huge = PathOf("Huge.tolvane2_all");
    ASSERT_TRUE(WriteLibrary(huge, "HUGE"));
    {
        std::vector<uint8_t> bytes = ReadFileBytes(huge);
        bytes.resize(6 * 1024 * 1024, 0);
        WriteFileBytes(huge, bytes);
    }

    // The error box of a file, as the file manager shows it, naming it.
    const std::string cannotOpen =
        "The file could not be opened or created. Check that it exists and that you may read or write it.";
    const std::string notOurs = "This kind of file is not supported.";
    // The file's name under the error's text, and why, when the system said.
    const auto box = [](const std::string& name, const std::string& error, const std::string& reason = "") {
        return "Open Library / " + error + "\n\n\"" + name + "\"" + (reason.empty() ? "" : ": " + reason + ".");
    };
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> titles;
        std::vector<std::string> logLines;
        std::vector<std::string> boxes;  // title / message; "..." stands for any text there
    };
    const Case cases[] = {
        {"one library", {library}, {"Bank A.tolvane2_all - Program"}, {"File opened \"Bank A.tolvane2_all\""}, {}},
        {"two libraries, in order",
         {library, other},
         {"Bank A.tolvane2_all - Program", "Bank B.tolvane2_all - Program"},
         {},
         {}},
        {"the same library twice opens once", {library, library}, {"Bank A.tolvane2_all - Program"}, {}, {}},
        {"a file that is not ours: an empty library",
         {text},
         {"Untitled - Program"},
         {"Can not open file \"notes.txt\": not a Tolvane 2 file.", "Open library : not a Tolvane 2 file"},
         {box("notes.txt", notOurs)}},
        {"a file that is gone: an empty library",
         {PathOf("gone.tolvane2_all")},
         {"Untitled - Program"},
         {"Can not open file \"gone.tolvane2_all\": it does not exist.",
          "Open library : the file could not be opened or created"},
         {box("gone.tolvane2_all", cannotOpen, "it does not exist")}},
        {"one bad, one good: only the good one",
         {text, other},
         {"Bank B.tolvane2_all - Program"},
         {},
         {box("notes.txt", notOurs)}},
        {"a damaged library between good ones",
         {library, broken, other},
         {"Bank A.tolvane2_all - Program", "Bank B.tolvane2_all - Program"},
         {},
         {box("Broken.tolvane2_all", "...")}},
        {"a file that may not be read",
         {unreadable, other},
         {"Bank B.tolvane2_all - Program"},
         {"Can not open file \"Locked.tolvane2_all\": you may not read it."},
         {box("Locked.tolvane2_all", cannotOpen, "you may not read it")}},
        {"a library far too large: it opens, and says why it is not read",
         {huge, other},
         {"Bank B.tolvane2_all - Program"},
         {"Open library : the file is 6.3 MB, far larger than any Tolvane 2 library"},
         {box("Huge.tolvane2_all",
              "This file can be opened, but at 6.3 MB it is far larger than any Tolvane 2 library, so it was not read. "
              "Check that it is the file you meant. Nothing was changed.")}},
        {"a folder",
         {folder, library},
         {"Bank A.tolvane2_all - Program"},
         {"Can not open file \"Folder.tolvane2_all\": it is a folder, not a file."},
         {box("Folder.tolvane2_all", cannotOpen, "it is a folder, not a file")}},
        {"every kind of failure, each its own box",
         {PathOf("gone.tolvane2_all"), text, broken, folder},
         {"Untitled - Program"},
         {},
         {box("gone.tolvane2_all", cannotOpen, "it does not exist"), box("notes.txt", notOurs),
          box("Broken.tolvane2_all", "..."), box("Folder.tolvane2_all", cannotOpen, "it is a folder, not a file")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Root reads files of any mode; the user of the editor does not.
        CNoFileOverride asUser;
        {
            CHfcFile probe;
            if (c.files[0] == unreadable && probe.Open(unreadable.c_str(), CHfcFile::kModeRead)) {
                ADD_FAILURE() << "the file stays readable here";
                continue;
            }
        }
        PlatScriptReset();
        for (size_t i = 0; i < c.boxes.size(); ++i)
            PlatScriptPushAlert(1);
        CTestApp app;
        app.asStartupFiles = c.files;
        std::vector<std::string> titles;
        bool logged = true;
        app.fnScenario = [&](CTestApp& a) {
            ASSERT_TRUE(a.WaitForStartup());
            PlatProcessPendingEvents();
            for (int i = 0; i < g_sGlobal.pFrameWindow->GetLibraryWindowCount(); ++i)
                titles.push_back(TitleOf(a.Library(i)));
            for (const std::string& line : c.logLines)
                logged = logged && LogHas(line);
            CHfcAppBase::SendCommand(PlatFourCC("quit"));
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(titles, c.titles);
        EXPECT_TRUE(logged);
        const std::vector<PlatScriptPrompt> prompts = PlatScriptPrompts();
        ASSERT_EQ(prompts.size(), c.boxes.size());
        for (size_t i = 0; i < prompts.size(); ++i) {
            const std::string shown = prompts[i].sTitle + " / " + prompts[i].sMessage;
            const std::string& expected = c.boxes[i];
            const size_t any = expected.find("...");
            if (any != std::string::npos) {
                const std::string after = expected.substr(any + 3);
                EXPECT_EQ(shown.substr(0, any), expected.substr(0, any)) << shown;
                EXPECT_TRUE(shown.size() >= any + after.size() &&
                            shown.compare(shown.size() - after.size(), after.size(), after) == 0)
                    << shown;
            } else {
                EXPECT_EQ(shown, expected);
            }
        }
    }
}

// A file named at the start that cannot be opened is told once in the log:
// a line that names it and says why, before its box, and the open's line,
// the reason in one of them only.
TEST_F(AppTest, AFileTheStartCannotOpenIsToldOnceWithItsNameAndWhy)
{
    const std::string folder = PathOf("Folder.tolvane2_all");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string unreadable = PathOf("Locked.tolvane2_all");
    ASSERT_TRUE(WriteLibrary(unreadable, "LOCKED"));
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    const std::string loop = PathOf("Loop.tolvane2_all");
    ASSERT_EQ(::symlink(PathOf("b").c_str(), loop.c_str()), 0);
    ASSERT_EQ(::symlink(loop.c_str(), PathOf("b").c_str()), 0);
    struct Case {
        const char* what;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"not there", PathOf("Gone.tolvane2_all"), "it does not exist"},
        {"a folder", folder, "it is a folder, not a file"},
        {"may not be read", unreadable, "you may not read it"},
        {"links in a loop", loop, "its links loop: each leads to another and none to a file"},
    };
    // Root reads files of any mode; the user of the editor does not.
    const CNoFileOverride asUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = PlatFileNameOf(c.path);
        PlatScriptReset();
        PlatScriptPushAlert(1);
        CTestApp app;
        app.asStartupFiles = {c.path};
        const std::vector<std::string> lines = LogOfStart(app);
        const auto count = [&lines](const std::string& text) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&text](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        EXPECT_EQ(count(c.reason), 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(count("\"" + name + "\""), 1) << ::testing::PrintToString(lines);
        EXPECT_EQ(count("Can not open file \"" + name + "\": " + c.reason + "."), 1);
        EXPECT_EQ(count("Open library : the file could not be opened or created"), 1);
        ASSERT_EQ(PlatScriptPrompts().size(), 1u);
        EXPECT_NE(PlatScriptPrompts()[0].sMessage.find("\"" + name + "\": " + c.reason + "."), std::string::npos)
            << "the box says it all";
    }
}

// Whatever keeps a file of the start from opening, the log names it with
// why before its box is up, so that with several files the log and the
// terminal tell which one the box waits about; the open's own line
// follows the box.
TEST_F(AppTest, EachFileTheStartCannotReadIsNamedInTheLogBeforeItsBox)
{
    const std::string folder = PathOf("Folder.tolvane2_all");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string text = PathOf("notes.txt");
    WriteFileBytes(text, std::vector<uint8_t>(40, 'x'));
    // The first bytes of a library, or of a program, then nothing.
    const std::string broken = PathOf("Broken.tolvane2_all");
    WriteFileBytes(broken, std::vector<uint8_t>{'4', '8', '2', '0', '0', 'A', 'l', 'D', 0x10, 0});
    const std::string cut = PathOf("Cut.tolvane2_prog");
    WriteFileBytes(cut, std::vector<uint8_t>{'4', '8', '2', '0', '0', 'P', 'g', 'D', 0x10, 0});
    const std::string huge = PathOf("Huge.tolvane2_all");
    ASSERT_TRUE(WriteLibrary(huge, "HUGE"));
    {
        std::vector<uint8_t> bytes = ReadFileBytes(huge);
        bytes.resize(6 * 1024 * 1024, 0);
        WriteFileBytes(huge, bytes);
    }
    struct Case {
        const char* what;
        std::string path;
        std::string line;   // the one before the box
        std::string after;  // the open's line, after the box
    };
    const Case cases[] = {
        {"not there", PathOf("Gone.tolvane2_all"), "Can not open file \"Gone.tolvane2_all\": it does not exist.",
         "Open library : the file could not be opened or created"},
        {"a folder", folder, "Can not open file \"Folder.tolvane2_all\": it is a folder, not a file.",
         "Open library : the file could not be opened or created"},
        {"not ours", text, "Can not open file \"notes.txt\": not a Tolvane 2 file.",
         "Open library : not a Tolvane 2 file"},
        {"a library cut short", broken, "Can not open file \"Broken.tolvane2_all\": the file ends too early.",
         "Open library : the file ends too early"},
        {"a program cut short", cut, "Can not open file \"Cut.tolvane2_prog\": the file ends too early.",
         "Load program : the file ends too early"},
        {"far too large", huge,
         "Can not open file \"Huge.tolvane2_all\": the file is 6.3 MB, far larger than any Tolvane 2 library.",
         "Open library : the file is 6.3 MB, far larger than any Tolvane 2 library"},
    };
    PlatScriptReset();
    CTestApp app;
    std::vector<std::vector<std::string>> whileShown;
    for (const Case& c : cases) {
        app.asStartupFiles.push_back(c.path);
        PlatScriptPushAlert(1, [&whileShown](void*) { whileShown.push_back(apptest::NewestLogLines(2)); });
    }
    const std::vector<std::string> lines = LogOfStart(app);
    ASSERT_EQ(whileShown.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_EQ(whileShown[i].size(), 2u);
        EXPECT_EQ(whileShown[i][1], c.line) << "not named before its box";
        if (i > 0) {
            EXPECT_EQ(whileShown[i][0], cases[i - 1].after);
        }
        const auto at = std::find(lines.begin(), lines.end(), c.line);
        ASSERT_NE(at, lines.end()) << ::testing::PrintToString(lines);
        ASSERT_NE(at + 1, lines.end());
        EXPECT_EQ(at[1], c.after);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1);
    }
}

TEST_F(AppTest, AProgramOrGlobalFileOpensInANewLibrary)
{
    // The program and the global data of a saved library, each as its own
    // file, written through the file manager as the editor saves them.
    CBankList source;
    source.AddBank(1);
    source.AddBank(2);
    source.GetProgramList()->Clear();
    source.GetGlobal()->Clear();
    CProgram* program = source.GetProgramList()->GetProgram(17);
    program->SetProgramName("SOLOLEAD");
    CGlobal* global = source.GetGlobal();
    global->GetDataPtr()[3] = 0x2A;
    const std::string programPath = PathOf("Lead.tolvane2_prog");
    const std::string globalPath = PathOf("Setup.tolvane2_glob");
    {
        CFileManager files;
        CCustomFile p;
        ASSERT_TRUE(p.MacCreateOpen(m_sFolder.c_str(), "Lead.tolvane2_prog", CHfcFile::kModeWrite, 0, 0));
        ASSERT_TRUE(files.SaveProgram(&p, program));
        CCustomFile g;
        ASSERT_TRUE(g.MacCreateOpen(m_sFolder.c_str(), "Setup.tolvane2_glob", CHfcFile::kModeWrite, 0, 0));
        ASSERT_TRUE(files.SaveGlobal(&g, global));
    }
    CTestApp app;
    app.asStartupFiles = {programPath, globalPath};
    app.fnScenario = [&](CTestApp& a) {
        ASSERT_TRUE(a.WaitForStartup());
        ASSERT_EQ(g_sGlobal.pFrameWindow->GetLibraryWindowCount(), 2);
        CLibraryWindow* first = a.Library(0);
        CLibraryWindow* second = a.Library(1);
        EXPECT_EQ(TitleOf(first), "Untitled - Program");
        EXPECT_EQ(TitleOf(second), "Untitled - Program");
        // The program is program 1 of its library; nothing to save yet.
        EXPECT_STREQ(first->GetBankList()->GetProgramList()->GetProgram(0)->GetProgramName(), "SOLOLEAD");
        EXPECT_STREQ(first->GetBankList()->GetProgramList()->GetProgram(1)->GetProgramName(),
                     source.GetProgramList()->GetProgram(1)->GetProgramName());
        EXPECT_FALSE(first->GetModified());
        EXPECT_EQ(std::memcmp(second->GetBankList()->GetGlobal()->GetDataPtr(), global->GetDataPtr(),
                              static_cast<size_t>(global->GetDataSize())),
                  0);
        EXPECT_FALSE(second->GetModified());
        EXPECT_TRUE(LogHas("File opened \"Lead.tolvane2_prog\""));
        EXPECT_TRUE(LogHas("File opened \"Setup.tolvane2_glob\""));
        CHfcAppBase::SendCommand(PlatFourCC("quit"));
    };
    EXPECT_EQ(app.Run(), 0);
}

// Every line that names a file shortens a long name alike: its start and
// its end (the extension) around "…", so that the whole line fits, and the
// name's bytes shown as one line of text (an escape byte as U+FFFD).
TEST_F(AppTest, ALongNameIsShortenedAlikeInEveryLineThatNamesIt)
{
    const std::string stem = "Live Set \x1B[2J Caf\xC3\xA9 for the Spring Tour with the Choir, the Strings and the "
                             "Brass, the second night in the old hall,\nthe last encore, final take 3";
    const std::string shownStart = "Live Set \xEF\xBF\xBD[2J Caf\xC3\xA9 for";
    ASSERT_GT(stem.size(), CLogManager::kTextRoom) << "too long for any line";
    // The editor makes no file of such a name; another program may.
    const std::string library = PathOf(stem + ".tolvane2_all");
    ASSERT_TRUE(WriteLibrary(PathOf("library"), "LONGNAME"));
    std::filesystem::rename(PathOf("library"), library);
    const std::string program = PathOf(stem + ".tolvane2_prog");
    {
        CBankList source;
        source.AddBank(1);
        source.AddBank(2);
        CFileManager files;
        CCustomFile file;
        ASSERT_TRUE(file.MacCreateOpen(m_sFolder.c_str(), "program", CHfcFile::kModeWrite, 0, 0));
        ASSERT_TRUE(files.SaveProgram(&file, source.GetProgramList()->GetProgram(0)));
        std::filesystem::rename(PathOf("program"), program);
    }
    const std::string text = PathOf(stem + ".txt");
    WriteFileBytes(text, std::vector<uint8_t>(64, 'x'));
    const std::string missing = PathOf(stem + ".tolvane2_glob");
    struct Case {
        const char* what;
        std::string before;  // the line up to the name
        std::string after;   // the name's end and what follows it
    };
    const Case cases[] = {
        {"a library opened", "File opened \"", "take 3.tolvane2_all\""},
        {"a program opened", "File opened \"", "take 3.tolvane2_prog\""},
        {"not one of ours", "Can not open file \"", "take 3.txt\": not a Tolvane 2 file."},
        {"not there", "Can not open file \"", "take 3.tolvane2_glob\": it does not exist."},
    };
    PlatScriptPushAlert(1);
    PlatScriptPushAlert(1);
    CTestApp app;
    app.asStartupFiles = {library, program, text, missing};
    const std::vector<std::string> lines = LogOfStart(app);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto line = std::find_if(lines.begin(), lines.end(), [&c](const std::string& l) {
            return l.size() >= c.after.size() && l.compare(0, c.before.size(), c.before) == 0 &&
                   l.compare(l.size() - c.after.size(), std::string::npos, c.after) == 0;
        });
        ASSERT_NE(line, lines.end()) << ::testing::PrintToString(lines);
        EXPECT_EQ(line->compare(c.before.size(), shownStart.size(), shownStart), 0) << *line;
        EXPECT_NE(line->find("\xE2\x80\xA6"), std::string::npos) << *line;
        EXPECT_EQ(CLogManager::GetPrintable(*line), *line);
        // The name takes all the room the line leaves it.
        EXPECT_LE(line->size(), CLogManager::kTextRoom) << *line;
        EXPECT_GE(line->size(), CLogManager::kTextRoom - 2) << *line;
    }
}
