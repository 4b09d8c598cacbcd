// The box of a start's file that cannot be opened, on a real X display of
// the test's own: it comes up on the screen, naming the file, before the
// editor has finished starting; Return closes it, the good file named after
// it opens and the start completes. A second start then hands a library to
// that editor and ends with status 0; a start whose running editor does
// not answer says so in a box and ends with status 1. With TL2_RENDER_DIR
// set the screens are written there as PNGs, to be looked at. Skipped only
// where Xvfb is missing or cannot start, or where it has no XTest.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "platform/core/PlatInstanceFolder.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"
#include "tests/support/x11/ScreenPictures.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

constexpr int32_t kWaitMs = 30000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 800;

// Distinct colours in a rectangle of the screen (at most limit counted).
size_t ColoursAt(CXvfbDisplay& display, int32_t x, int32_t y, int32_t w, int32_t h, size_t limit)
{
    std::vector<uint32_t> pixels;
    return display.ReadScreen(x, y, w, h, &pixels) ? ColoursIn(pixels, limit) : 0;
}

void Render(CXvfbDisplay& display, const std::string& name)
{
    RenderScreen(display, kScreenWidth, kScreenHeight, name);
}

}  // namespace

TEST(StartFileBoxOnScreen, TheBoxOfAFileThatCannotBeOpenedIsAnsweredAndTheStartGoesOn)
{
    const std::string editor = TestBinPath("tl2editor");
    if (editor.empty())
        GTEST_SKIP() << "tl2editor is not built beside the tests";
    CXvfbDisplay display;
    if (CXvfbDisplay::FindServer().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    if (!display.Start(kScreenWidth, kScreenHeight, kWaitMs))
        GTEST_SKIP() << "Xvfb could not start here: " << display.GetError();
    if (!display.HasXTest())
        GTEST_SKIP() << "no XTest on this display: nobody could answer the box";

    char made[] = "/tmp/tl2boxXXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    ASSERT_TRUE(SaveTestLibrary(folder + "/Good.tolvane2_all"));
    ASSERT_TRUE(SaveTestLibrary(folder + "/Later.tolvane2_all"));
    const std::vector<std::pair<std::string, std::string>> env = {{"DISPLAY", display.GetName()},
                                                                  {"QT_QPA_PLATFORM", "xcb"},
                                                                  {"TL2_MIDI_BACKEND", "none"},
                                                                  {"XDG_CONFIG_HOME", folder}};

    CTestProcess program;
    program.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.Start(editor, {folder + "/Gone.tolvane2_all", folder + "/Good.tolvane2_all"}, env))
        << program.GetError();
    ASSERT_TRUE(program.WaitForLine("Can not open file \"Gone.tolvane2_all\".", kWaitMs)) << program.GetOutput();
    // The box comes up in the middle of the empty screen.
    const int32_t boxX = kScreenWidth / 2 - 150, boxY = kScreenHeight / 2 - 60;
    bool shown = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!shown && std::chrono::steady_clock::now() < until) {
        shown = ColoursAt(display, boxX, boxY, 300, 120, 4) >= 4;
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown) << "no box on the screen";
    // Drawn through: let its text settle before the picture.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Render(display, "StartFileBox");
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos)
        << "the start went on under the box";

    display.MovePointer(kScreenWidth / 2, kScreenHeight / 2);
    display.Key("Return", true);
    display.Key("Return", false);
    EXPECT_TRUE(program.WaitForLine("File opened \"Good.tolvane2_all\"", kWaitMs)) << program.GetOutput();
    if (program.GetOutput().find("Tolvane 2 Sound Editor started") == std::string::npos) {
        EXPECT_TRUE(program.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << program.GetOutput();
    }

    // A second start on the same display hands its library over.
    CTestProcess second;
    second.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(second.Start(editor, {folder + "/Later.tolvane2_all"}, env)) << second.GetError();
    EXPECT_EQ(second.WaitForExit(kWaitMs), 0) << second.GetOutput();
    EXPECT_NE(second.GetOutput().find("handed 1 file"), std::string::npos) << second.GetOutput();
    EXPECT_TRUE(program.WaitForLine("File opened \"Later.tolvane2_all\"", kWaitMs)) << program.GetOutput();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Render(display, "HandedOverOnScreen");

    ::kill(program.GetPid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 0) << program.GetOutput();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(StartFileBoxOnScreen, AStartWhoseRunningEditorDoesNotAnswerSaysSoAndEnds)
{
    const std::string editor = TestBinPath("tl2editor");
    if (editor.empty())
        GTEST_SKIP() << "tl2editor is not built beside the tests";
    CXvfbDisplay display;
    if (CXvfbDisplay::FindServer().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    if (!display.Start(kScreenWidth, kScreenHeight, kWaitMs))
        GTEST_SKIP() << "Xvfb could not start here: " << display.GetError();
    if (!display.HasXTest())
        GTEST_SKIP() << "no XTest on this display: nobody could answer the box";
    char made[] = "/tmp/tl2deafXXXXXX";
    ASSERT_NE(::mkdtemp(made), nullptr);
    const std::string folder = made;
    // This test holds the lock and never listens: an editor stuck on its
    // way out looks like this to a new start.
    std::string why;
    const int lock = PlatInstanceTryLock(folder, &why);
    ASSERT_GE(lock, 0) << why;

    CTestProcess program;
    program.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.Start(editor, {},
                              {{"DISPLAY", display.GetName()},
                               {"QT_QPA_PLATFORM", "xcb"},
                               {"TL2_MIDI_BACKEND", "none"},
                               {"XDG_CONFIG_HOME", folder},
                               {kPlatInstanceFolderVariable, folder}}))
        << program.GetError();
    ASSERT_TRUE(program.WaitForLine("does not answer", kWaitMs)) << program.GetOutput();
    const int32_t boxX = kScreenWidth / 2 - 150, boxY = kScreenHeight / 2 - 60;
    bool shown = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!shown && std::chrono::steady_clock::now() < until) {
        shown = ColoursAt(display, boxX, boxY, 300, 120, 4) >= 4;
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown) << "no box on the screen";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Render(display, "StartNoAnswerBox");
    display.MovePointer(kScreenWidth / 2, kScreenHeight / 2);
    display.Key("Return", true);
    display.Key("Return", false);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 1) << program.GetOutput();
    EXPECT_EQ(program.GetOutput().find("Tolvane 2 Sound Editor started"), std::string::npos) << program.GetOutput();
    EXPECT_FALSE(std::filesystem::exists(folder + "/VELNAR Tolvane 2 Sound Editor.json")) << "settings written";
    PlatInstanceUnlock(lock);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
