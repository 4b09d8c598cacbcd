// The library window's program list on a real X display after the scenes
// that move its picture about: it draws into the window's image while
// shown and keeps no picture while the global page is shown, so it must
// come back exactly as it was when the global page is left again and when
// another library window opened over it is closed. Skipped where Xvfb or
// XTest is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "tests/support/TestProcess.h"
#include "tests/support/x11/ScreenPictures.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

constexpr int32_t kWaitMs = 30000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 800;
// Without a window manager the library window lies at the top left, its
// menu bar its first rows; the list lies under the page tabs.
constexpr int32_t kMenuBarHeight = 22;
constexpr int32_t kListY = kMenuBarHeight + 37;
constexpr int32_t kListWidth = 982;
constexpr int32_t kListHeight = 630;
// The middle of the program tab and of the global tab.
constexpr int32_t kTabY = kMenuBarHeight + 20;
constexpr int32_t kProgramTabX = 57;
constexpr int32_t kGlobalTabX = 134;

class LibraryPagesOnScreen : public ::testing::Test {
protected:
    std::vector<uint32_t> List()
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(m_mDisplay.ReadScreen(0, kListY, kListWidth, kListHeight, &pixels));
        return pixels;
    }
    // Until `done` holds of the list's pixels (false after kWaitMs).
    bool WaitForList(const std::function<bool(const std::vector<uint32_t>&)>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < until) {
            if (done(List()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool WaitForWindows(size_t count)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (std::chrono::steady_clock::now() < until) {
            if (m_mDisplay.ListWindows().size() == count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Click(int32_t x, int32_t y)
    {
        m_mDisplay.MovePointer(x, y);
        m_mDisplay.Button(1, true);
        m_mDisplay.Button(1, false);
    }
    void Chord(const char* key)
    {
        m_mDisplay.Key("Control_L", true);
        m_mDisplay.Key(key, true);
        m_mDisplay.Key(key, false);
        m_mDisplay.Key("Control_L", false);
    }
    void Render(const char* name) { RenderScreen(m_mDisplay, kScreenWidth, kScreenHeight, name); }

    CXvfbDisplay m_mDisplay;
};

}  // namespace

TEST_F(LibraryPagesOnScreen, TheListComesBackAsItWasAfterTheGlobalPageAndAnotherWindow)
{
    std::string editor;
    TL2_START_EDITOR_DISPLAY(m_mDisplay, kScreenWidth, kScreenHeight, kWaitMs, editor);
    if (!m_mDisplay.HasXTest())
        GTEST_SKIP() << "no XTest on the display";
    char folder[] = "/tmp/tl2pagesXXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string config = folder;
    CTestProcess program;
    program.Unset("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.Start(editor, {},
                              {{"DISPLAY", m_mDisplay.GetName()},
                               {"QT_QPA_PLATFORM", "xcb"},
                               {"TL2_MIDI_BACKEND", "none"},
                               {"XDG_CONFIG_HOME", config}}))
        << program.GetError();
    ASSERT_TRUE(program.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << program.GetOutput();

    // The list drawn and settled: many colours, the same on two reads a
    // moment apart.
    std::vector<uint32_t> shown;
    ASSERT_TRUE(WaitForList([&](const std::vector<uint32_t>& list) {
        const bool settled = ColoursIn(list, 16) >= 16 && list == shown;
        shown = list;
        if (!settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return settled;
    })) << "the program list was not drawn";
    const size_t windows = m_mDisplay.ListWindows().size();
    Render("LibraryPagesList");

    Click(kGlobalTabX, kTabY);
    EXPECT_TRUE(WaitForList([&](const std::vector<uint32_t>& list) { return list != shown; }))
        << "the global page was not shown";
    Render("LibraryPagesGlobal");
    Click(kProgramTabX, kTabY);
    EXPECT_TRUE(WaitForList([&](const std::vector<uint32_t>& list) { return list == shown; }))
        << "the program list did not come back as it was";
    Render("LibraryPagesListAgain");

    // Another library window opened and closed: the first one's list is
    // shown again from the window's image.
    Chord("n");
    EXPECT_TRUE(WaitForWindows(windows + 1)) << "no second library window";
    Chord("w");
    EXPECT_TRUE(WaitForWindows(windows)) << "the second library window did not close";
    EXPECT_TRUE(WaitForList([&](const std::vector<uint32_t>& list) { return list == shown; }))
        << "the program list is not shown as it was after another window closed";
    Render("LibraryPagesAnotherClosed");

    ::kill(program.GetPid(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(kWaitMs), 0) << program.GetOutput();
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
}
