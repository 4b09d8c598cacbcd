// The quit's question on a real X display of the test's own, two editors as
// processes: while the first asks "Save changes?" about its modified
// library, a second start hands a library over and waits, saying why, past
// the ten seconds it gives an editor that does not answer, and is not told
// its file was taken. Cancel (Escape): the file opens in the first editor,
// and the start ends with status 0. Yes (Return): the first saves and ends,
// and the second runs the editor itself and opens the file; quit, it ends
// with status 0. With TL2_RENDER_DIR set the screens are written there as
// PNGs. Skipped only where Xvfb is missing or cannot start, or where it has
// no XTest.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/PlatInstanceFolder.h"
#include "shell/LibraryWindowLayout.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"
#include "tests/support/x11/EditorDisplayTest.h"
#include "tests/support/x11/ScreenPictures.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Generous: the sanitizer build on a machine with every core busy starts
// the editor many times slower, and a wait that holds ends at once.
constexpr int32_t kWaitMs = 60000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 800;
// Without a window manager the library window opens at the top left and its
// menu bar is its first row.
constexpr int32_t kMenuBarHeight = 22;
constexpr char kStarted[] = "Tolvane 2 Sound Editor started";

class QuitQuestionOnScreen : public CEditorDisplayTest {
protected:
    QuitQuestionOnScreen() : CEditorDisplayTest(kScreenWidth, kScreenHeight, kWaitMs) {}

    // An editor of the test: on this display, or offscreen, with the
    // folder's settings and its place to meet the other.
    bool Start(CTestProcess& p, const std::string& folder, const std::vector<std::string>& args, bool onScreen)
    {
        p.Unset("WAYLAND_DISPLAY");
        return p.Start(m_sEditor, args,
                       {{"DISPLAY", m_mDisplay.GetName()},
                        {"QT_QPA_PLATFORM", onScreen ? "xcb" : "offscreen"},
                        {"TL2_MIDI_BACKEND", "none"},
                        {"XDG_CONFIG_HOME", folder},
                        {kPlatInstanceFolderVariable, folder}});
    }

    // Whether a window of that title, or with that in its title, is shown.
    bool Shown(const std::string& title)
    {
        for (const tagScreenWindow& w : m_mDisplay.ListWindows())
            if (w.sTitle.find(title) != std::string::npos)
                return true;
        return false;
    }
    // The window the keys go to, when it is one of that editor's.
    unsigned long KeysWindow(const CTestProcess& editor)
    {
        int32_t pid = 0;
        const unsigned long window = m_mDisplay.GetKeyboardWindow(&pid);
        return pid == editor.GetPid() ? window : 0;
    }
    void Keys(std::initializer_list<const char*> keys)
    {
        for (const char* k : keys)
            ASSERT_TRUE(m_mDisplay.Key(k, true)) << k;
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            m_mDisplay.Key(*it, false);
    }
    void Render(const std::string& name) { RenderScreen(m_mDisplay, kScreenWidth, kScreenHeight, name); }
};

}  // namespace

TEST_F(QuitQuestionOnScreen, AStartWaitsForTheAnswerAndItsFileOpensWhereTheEditorGoesOn)
{
    struct Case {
        const char* what;
        const char* key;  // the answer to "Save changes?"
        bool quits;
    };
    const Case cases[] = {{"Cancel", "Escape", false}, {"Yes", "Return", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CScratchFolder folder("tl2quitq");
        ASSERT_FALSE(folder.Path().empty());
        const std::string live = folder / "Live.tolvane2_all";
        const std::string later = folder / "Later.tolvane2_all";
        ASSERT_TRUE(SaveTestLibrary(live));
        ASSERT_TRUE(SaveTestLibrary(later));

        CTestProcess first;
        ASSERT_TRUE(Start(first, folder.Path(), {live}, true)) << first.GetError();
        ASSERT_TRUE(first.WaitForLine(kStarted, kWaitMs)) << first.GetOutput();
        std::vector<uint32_t> list;
        ASSERT_TRUE(WaitUntil(kWaitMs, [&] {
            return m_mDisplay.ReadScreen(0, kMenuBarHeight, 600, 400, &list) && ColoursIn(list, 16) >= 16;
        })) << "the library window was not drawn";

        // The first program selected and cut: the library is modified.
        const int32_t x = kProgramCellLeft + kProgramNameX + 40;
        const int32_t y = kMenuBarHeight + kProgramListY + kProgramCellTop + kProgramCellHeight / 2;
        m_mDisplay.MovePointer(x, y);
        m_mDisplay.Button(1, true);
        m_mDisplay.Button(1, false);
        unsigned long library = 0;
        ASSERT_TRUE(WaitUntil(kWaitMs, [&] { return (library = KeysWindow(first)) != 0; }))
            << "the keys do not go to the library window";
        Keys({"Control_L", "x"});
        ASSERT_TRUE(WaitUntil(kWaitMs, [&] { return Shown("Live.tolvane2_all * - Program"); }))
            << "the library is not modified";

        // Quit: the question comes up and takes the keys.
        Keys({"Control_L", "q"});
        ASSERT_TRUE(WaitUntil(kWaitMs,
                              [&] {
                                  const unsigned long keys = KeysWindow(first);
                                  return Shown("Save changes?") && keys != 0 && keys != library;
                              }))
            << "no question: " << first.GetOutput();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Render(std::string("QuitQuestionUp-") + c.what);

        // A start meanwhile waits, saying why, past the ten seconds it
        // gives an editor that does not answer.
        CTestProcess second;
        ASSERT_TRUE(Start(second, folder.Path(), {later}, false)) << second.GetError();
        const std::string running = "the editor already running (process " + std::to_string(first.GetPid()) + ")";
        EXPECT_TRUE(
            second.WaitForLine(running + " is asking whether to quit; this start waits for its answer", kWaitMs))
            << second.GetOutput();
        const auto since = Clock::now();
        while (Clock::now() - since < std::chrono::seconds(11) && second.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(second.IsRunning()) << second.GetOutput();
        EXPECT_EQ(second.GetOutput().find("handed"), std::string::npos) << second.GetOutput();
        EXPECT_TRUE(Shown("Save changes?")) << "the question went";

        Keys({c.key});
        if (!c.quits) {
            EXPECT_EQ(second.WaitForExit(kWaitMs), 0) << second.GetOutput();
            EXPECT_NE(second.GetOutput().find("handed 1 file to " + running), std::string::npos) << second.GetOutput();
            EXPECT_TRUE(first.WaitForLine("File opened \"Later.tolvane2_all\"", kWaitMs)) << first.GetOutput();
            EXPECT_TRUE(first.IsRunning()) << first.GetOutput();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Render("QuitCancelledFileOpened");
            // Its library is still modified: nobody is asked any more.
            ::kill(first.GetPid(), SIGKILL);
            first.WaitForExit(kWaitMs);
            continue;
        }
        EXPECT_EQ(first.WaitForExit(kWaitMs), 0) << first.GetOutput();
        EXPECT_NE(first.GetOutput().find("Save to \"Live.tolvane2_all\" complete."), std::string::npos)
            << first.GetOutput();
        EXPECT_EQ(first.GetOutput().find("were not opened"), std::string::npos) << first.GetOutput();
        EXPECT_TRUE(second.WaitForLine("File opened \"Later.tolvane2_all\"", kWaitMs)) << second.GetOutput();
        if (second.GetOutput().find(kStarted) == std::string::npos) {
            EXPECT_TRUE(second.WaitForLine(kStarted, kWaitMs)) << second.GetOutput();
        }
        EXPECT_EQ(second.GetOutput().find("handed"), std::string::npos) << second.GetOutput();
        ::kill(second.GetPid(), SIGTERM);
        EXPECT_EQ(second.WaitForExit(kWaitMs), 0) << second.GetOutput();
    }
}
