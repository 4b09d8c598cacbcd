// The editor's windows under a real window manager (openbox, started by the
// test on an X display of its own): every window the editor places has its
// whole frame, title bar included, on the screen, as the X server has the
// frames. Checked on a fresh start without settings (the library window,
// then an editing window opened from it) and with places saved at the
// screen's edges (the main window and the status log at the top left, the
// MIDI monitor at the right), which come back to the same places at the
// next start instead of moving by the frame each time. With TL2_RENDER_DIR
// set the screens are written there as PNGs, to be looked at. Skipped,
// saying why, where Xvfb or openbox is missing or cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "framework/hfc/CHfcPreferences.h"
#include "shell/LibraryWindowLayout.h"
#include "tests/support/EditorPreferences.h"
#include "tests/support/TestProcess.h"
#include "tests/support/x11/ScreenPictures.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Generous: the sanitizer build on a machine with every core busy is many
// times slower, and a wait that holds ends at once.
constexpr int32_t kWaitMs = 60000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 800;
// Where the title "Help" stands in a library window's menu bar.
constexpr int32_t kHelpMenuX = 243;

std::string Described(const tagScreenWindow& w)
{
    auto rect = [](int32_t x, int32_t y, int32_t width, int32_t height) {
        return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
    };
    return "\"" + w.sTitle + "\" frame " + rect(w.iFrameX, w.iFrameY, w.iFrameWidth, w.iFrameHeight) + " client " +
           rect(w.iClientX, w.iClientY, w.iClientWidth, w.iClientHeight);
}

bool FrameOnScreen(const tagScreenWindow& w)
{
    return w.iFrameX >= 0 && w.iFrameY >= 0 && w.iFrameX + w.iFrameWidth <= kScreenWidth &&
           w.iFrameY + w.iFrameHeight <= kScreenHeight;
}

bool IsLibrary(const tagScreenWindow& w)
{
    return w.sTitle.rfind("Untitled", 0) == 0 && w.sTitle.find('[') == std::string::npos;
}

bool IsEditing(const tagScreenWindow& w)
{
    return w.sTitle.find('[') != std::string::npos;
}

bool IsVersion(const tagScreenWindow& w)
{
    return w.sTitle.rfind("Version", 0) == 0;
}

bool IsStatusLog(const tagScreenWindow& w)
{
    return w.sTitle.rfind("Log", 0) == 0;
}

bool IsMonitor(const tagScreenWindow& w)
{
    return w.sTitle.rfind("MIDI Monitor", 0) == 0;
}

class UnderWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TL2_START_EDITOR_DISPLAY(m_mDisplay, kScreenWidth, kScreenHeight, kWaitMs, m_sEditor);
        const std::string noManager = m_mDisplay.StartWindowManager(kWaitMs);
        if (!noManager.empty())
            GTEST_SKIP() << noManager;
        char folder[] = "/tmp/tl2wmXXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_sHome = folder;
    }
    void TearDown() override
    {
        m_mDisplay.Stop();
        std::error_code ignored;
        if (!m_sHome.empty())
            std::filesystem::remove_all(m_sHome, ignored);
    }

    void Start(CTestProcess& program)
    {
        program.Unset("WAYLAND_DISPLAY");
        ASSERT_TRUE(program.Start(m_sEditor, {},
                                  {{"DISPLAY", m_mDisplay.GetName()},
                                   {"QT_QPA_PLATFORM", "xcb"},
                                   {"TL2_MIDI_BACKEND", "none"},
                                   {"HOME", m_sHome},
                                   {"XDG_CONFIG_HOME", m_sHome + "/config"},
                                   {"TL2_INSTANCE_DIR", m_sHome}}))
            << program.GetError();
        ASSERT_TRUE(program.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << program.GetOutput();
    }

    static void Quit(CTestProcess& program)
    {
        ::kill(program.GetPid(), SIGTERM);
        EXPECT_EQ(program.WaitForExit(kWaitMs), 0) << program.GetOutput();
    }

    // The windows once one of each kind asked for is shown with its frame
    // on the screen (given until the time runs out; the windows as they
    // are then).
    std::vector<tagScreenWindow> WaitForFrames(const std::vector<std::function<bool(const tagScreenWindow&)>>& kinds)
    {
        std::vector<tagScreenWindow> windows;
        const auto until = Clock::now() + std::chrono::milliseconds(kWaitMs);
        for (;;) {
            windows = m_mDisplay.ListWindows();
            bool all = true;
            for (const auto& kind : kinds) {
                bool placed = false;
                for (const tagScreenWindow& w : windows)
                    placed = placed || (kind(w) && FrameOnScreen(w));
                all = all && placed;
            }
            if (all || Clock::now() >= until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        // The window manager and the editor settle before the picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return m_mDisplay.ListWindows();
    }

    // The window of the kind, its frame wholly on the screen with a title
    // bar above the client.
    static tagScreenWindow ExpectFramed(const std::vector<tagScreenWindow>& windows,
                                        const std::function<bool(const tagScreenWindow&)>& kind, const char* what)
    {
        for (const tagScreenWindow& w : windows) {
            if (!kind(w))
                continue;
            EXPECT_TRUE(FrameOnScreen(w)) << what << ": " << Described(w);
            EXPECT_GE(w.iClientY - w.iFrameY, 10) << what << " has no title bar: " << Described(w);
            EXPECT_TRUE(w.iClientX >= w.iFrameX && w.iClientX + w.iClientWidth <= w.iFrameX + w.iFrameWidth &&
                        w.iClientY + w.iClientHeight <= w.iFrameY + w.iFrameHeight)
                << what << ": " << Described(w);
            return w;
        }
        std::string shown;
        for (const tagScreenWindow& w : windows)
            shown += "\n  " + Described(w);
        ADD_FAILURE() << "no " << what << " on the screen; shown:" << shown;
        return tagScreenWindow{};
    }

    void Render(const std::string& name) { RenderScreen(m_mDisplay, kScreenWidth, kScreenHeight, name); }

    CXvfbDisplay m_mDisplay;
    std::string m_sEditor;
    std::string m_sHome;
};

}  // namespace

TEST_F(UnderWindowManagerTest, AFreshStartTheAboutBoxAndAnEditingWindowHaveTheirFramesOnTheScreen)
{
    CTestProcess program;
    Start(program);
    const tagScreenWindow library = ExpectFramed(WaitForFrames({IsLibrary}), IsLibrary, "library window");
    Render("WindowManagerFreshStart");
    ASSERT_TRUE(m_mDisplay.HasXTest()) << "the display has no XTest: nobody could choose from the menus";

    // Help > About: the version window opens centred on the library
    // window, as the dialogs do, not in the middle of the screen.
    const int32_t menuBar = library.iClientHeight - kLibraryWindowHeight;
    // The item is chosen once the menu is open below the title.
    const int32_t menuX = library.iClientX + kHelpMenuX, menuY = library.iClientY + menuBar;
    std::vector<uint32_t> closedMenu, menu;
    ASSERT_TRUE(m_mDisplay.ReadScreen(menuX, menuY, 120, 40, &closedMenu));
    m_mDisplay.MovePointer(library.iClientX + kHelpMenuX, library.iClientY + menuBar / 2);
    m_mDisplay.Button(1, true);
    m_mDisplay.Button(1, false);
    const auto menuUntil = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (m_mDisplay.ReadScreen(menuX, menuY, 120, 40, &menu) && menu == closedMenu && Clock::now() < menuUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    ASSERT_NE(menu, closedMenu) << "the Help menu did not open";
    // Drawn through before the click on its item.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    m_mDisplay.MovePointer(library.iClientX + kHelpMenuX + 20, library.iClientY + menuBar + 12);
    m_mDisplay.Button(1, true);
    m_mDisplay.Button(1, false);
    const tagScreenWindow version = ExpectFramed(WaitForFrames({IsLibrary, IsVersion}), IsVersion, "version window");
    EXPECT_NEAR(version.iClientX + version.iClientWidth / 2, library.iClientX + library.iClientWidth / 2, 2)
        << Described(version);
    EXPECT_NEAR(version.iClientY + version.iClientHeight / 2, library.iClientY + library.iClientHeight / 2, 12)
        << Described(version);
    Render("WindowManagerAbout");
    // Ctrl+W closes it again.
    m_mDisplay.Key("Control_L", true);
    m_mDisplay.Key("w", true);
    m_mDisplay.Key("w", false);
    m_mDisplay.Key("Control_L", false);
    const auto until = Clock::now() + std::chrono::milliseconds(kWaitMs);
    bool closed = false;
    while (!closed && Clock::now() < until) {
        closed = true;
        for (const tagScreenWindow& w : m_mDisplay.ListWindows())
            closed = closed && !IsVersion(w);
        if (!closed)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_TRUE(closed) << "Ctrl+W did not close the version window";

    // A double click on program 4 opens its editing window, placed from
    // the library window's place.
    const int32_t x = library.iClientX + kProgramCellLeft + kProgramNameX + 40;
    const int32_t y = library.iClientY + menuBar + kProgramListY + kProgramCellTop + 3 * kProgramCellHeight + 6;
    m_mDisplay.MovePointer(x, y);
    // The window manager hands the focus back to the library window once
    // the version window has gone; a double click that meets that moment
    // (a loaded machine) is taken as an activation and a single click, so
    // it is given again, as a person would, until the editing window shows
    // (one already open only comes forward).
    const auto editingShown = [&] {
        for (const tagScreenWindow& w : m_mDisplay.ListWindows())
            if (IsEditing(w))
                return true;
        return false;
    };
    for (int attempt = 0; attempt < 4 && !editingShown(); ++attempt) {
        for (int click = 0; click < 2; ++click) {
            m_mDisplay.Button(1, true);
            m_mDisplay.Button(1, false);
        }
        const auto shownBy = Clock::now() + std::chrono::milliseconds(kWaitMs / 4);
        while (!editingShown() && Clock::now() < shownBy)
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    const std::vector<tagScreenWindow> windows = WaitForFrames({IsLibrary, IsEditing});
    ExpectFramed(windows, IsEditing, "editing window");
    ExpectFramed(windows, IsLibrary, "library window");
    Render("WindowManagerEditingWindow");
    Quit(program);
}

TEST_F(UnderWindowManagerTest, PlacesSavedAtTheScreensEdgesComeBackOnTheScreenAndStayThere)
{
    ASSERT_TRUE(WriteEditorPreferences(m_sHome + "/config", [](CHfcPreferences& prefs) {
        prefs.WriteInteger("MainWindowX", 0);
        prefs.WriteInteger("MainWindowY", 0);
        prefs.WriteInteger("StatusLogWindowShow", 1);
        prefs.WriteInteger("StatusLogWindowX", 0);
        prefs.WriteInteger("StatusLogWindowY", 0);
        // Its first place: against the right edge.
        prefs.WriteInteger("MidiMonitorWindowShow", 1);
    }));
    const std::vector<std::function<bool(const tagScreenWindow&)>> kinds = {IsLibrary, IsStatusLog, IsMonitor};
    struct Run {
        tagScreenWindow library, log, monitor;
    };
    Run runs[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the first start" : "the next start");
        CTestProcess program;
        Start(program);
        const std::vector<tagScreenWindow> windows = WaitForFrames(kinds);
        runs[i] = {ExpectFramed(windows, IsLibrary, "library window"), ExpectFramed(windows, IsStatusLog, "status log"),
                   ExpectFramed(windows, IsMonitor, "MIDI monitor")};
        Render(i == 0 ? "WindowManagerSavedPlaces" : "WindowManagerSavedPlacesAgain");
        // The places in use are written at the end.
        Quit(program);
    }
    const struct {
        const char* what;
        const tagScreenWindow& first;
        const tagScreenWindow& next;
    } same[] = {{"library window", runs[0].library, runs[1].library},
                {"status log", runs[0].log, runs[1].log},
                {"MIDI monitor", runs[0].monitor, runs[1].monitor}};
    for (const auto& s : same) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.next.iFrameX, s.first.iFrameX) << Described(s.first) << " then " << Described(s.next);
        EXPECT_EQ(s.next.iFrameY, s.first.iFrameY) << Described(s.first) << " then " << Described(s.next);
    }
    // The status log's frame is at the top left, as it was asked to be.
    EXPECT_EQ(runs[1].log.iFrameX, 0) << Described(runs[1].log);
    EXPECT_EQ(runs[1].log.iFrameY, 0) << Described(runs[1].log);
}
