// The editor as it comes up on a real X display of the test's own: the
// first library window with its menu bar lies wholly on the screen and has
// drawn its page (not one colour), a MIDI monitor saved at a place of a
// screen that is gone comes back on this one, a click on "File" opens its
// menu, and Ctrl+Q (without XTest, SIGTERM) ends it with exit code 0. With
// TL2_RENDER_DIR set the screen is written there as PNGs, to be looked at.
// Skipped only where Xvfb is missing or cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "framework/hfc/CHfcPreferences.h"
#include "tests/support/EditorPreferences.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestProcess.h"
#include "tests/support/x11/ScreenPictures.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

// Generous: the sanitizer build on a machine with every core busy is many
// times slower, and a wait that holds ends at once.
constexpr int32_t kWaitMs = 60000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 800;
// The library window's content and the monitor's, as the shell makes them.
constexpr int32_t kLibraryWidth = 982;
constexpr int32_t kLibraryHeight = 667;
constexpr int32_t kMonitorWidth = 600;
constexpr int32_t kMonitorHeight = 178;
// The library window's menu bar and the place its "File" menu opens at.
constexpr int32_t kMenuBarHeight = 22;
constexpr int32_t kMenuWidth = 160;
constexpr int32_t kMenuHeight = 200;

void Render(CXvfbDisplay& display, const char* name)
{
    RenderScreen(display, kScreenWidth, kScreenHeight, name);
}

}  // namespace

TEST(EditorOnScreen, TheFirstLibraryWindowAndItsMenuBarAreOnTheScreenAndDrawn)
{
    CXvfbDisplay display;
    std::string editor;
    TL2_START_EDITOR_DISPLAY(display, kScreenWidth, kScreenHeight, kWaitMs, editor);

    char folder[] = "/tmp/tl2screenXXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string config = folder;
    // A monitor left open on a screen far to the right that is gone.
    ASSERT_TRUE(WriteEditorPreferences(config, [](CHfcPreferences& prefs) {
        prefs.WriteInteger("MidiMonitorWindowShow", 1);
        prefs.WriteInteger("MidiMonitorWindowX", 3000);
        prefs.WriteInteger("MidiMonitorWindowY", 2000);
    }));

    CTestProcess program;
    program.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.Start(editor, {},
                              {{"DISPLAY", display.GetName()},
                               {"QT_QPA_PLATFORM", "xcb"},
                               {"TL2_MIDI_BACKEND", "none"},
                               {"XDG_CONFIG_HOME", config}}))
        << program.GetError();
    ASSERT_TRUE(program.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << program.GetOutput();

    // The library window opens at the top left; without a window manager
    // its menu bar is the first row of the window. Wait until its page is
    // drawn: many colours where the program list lies.
    std::vector<uint32_t> library;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    bool drawn = false;
    while (!drawn && std::chrono::steady_clock::now() < until) {
        ASSERT_TRUE(display.ReadScreen(0, 0, kLibraryWidth, kLibraryHeight, &library));
        drawn = ColoursIn(library, 16) >= 16;
        if (!drawn)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(drawn) << "the library window's page was not drawn";
    // The monitor came back inside the screen: its last rows are on it and
    // drawn.
    std::vector<uint32_t> monitor;
    ASSERT_TRUE(display.ReadScreen(kScreenWidth - kMonitorWidth, kScreenHeight - kMonitorHeight - 40, kMonitorWidth,
                                   kMonitorHeight, &monitor));
    EXPECT_GE(ColoursIn(monitor, 8), 8u) << "no MIDI monitor at the bottom right";
    Render(display, "EditorOnScreen");

    if (display.HasXTest()) {
        // A click on "File" opens its menu below the bar: the column under
        // the title changes from the library's page to the menu's items.
        std::vector<uint32_t> before;
        ASSERT_TRUE(display.ReadScreen(0, kMenuBarHeight, kMenuWidth, kMenuHeight, &before));
        display.MovePointer(18, kMenuBarHeight / 2);
        display.Button(1, true);
        display.Button(1, false);
        std::vector<uint32_t> open;
        bool shown = false;
        const auto menuUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!shown && std::chrono::steady_clock::now() < menuUntil) {
            ASSERT_TRUE(display.ReadScreen(0, kMenuBarHeight, kMenuWidth, kMenuHeight, &open));
            shown = open != before;
            if (!shown)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(shown) << "the File menu did not open";
        Render(display, "EditorMenuOpen");
        display.Key("Escape", true);
        display.Key("Escape", false);
        // The menu is gone before the key equivalent is typed: one still open
        // would take the key itself (a loaded machine closes it late).
        bool closed = false;
        const auto closeUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (!closed && std::chrono::steady_clock::now() < closeUntil) {
            ASSERT_TRUE(display.ReadScreen(0, kMenuBarHeight, kMenuWidth, kMenuHeight, &open));
            closed = open == before;
            if (!closed)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(closed) << "the File menu did not close";
        // Quit by its key equivalent: an unmodified library asks nothing and
        // the editor ends by itself.
        display.Key("Control_L", true);
        display.Key("q", true);
        display.Key("q", false);
        display.Key("Control_L", false);
        EXPECT_EQ(program.WaitForExit(kWaitMs), 0) << program.GetOutput();
        EXPECT_NE(program.GetOutput().find("Tolvane 2 Sound Editor stopped"), std::string::npos) << program.GetOutput();
    } else {
        ::kill(program.GetPid(), SIGTERM);
        EXPECT_EQ(program.WaitForExit(kWaitMs), 0) << program.GetOutput();
    }
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
}
