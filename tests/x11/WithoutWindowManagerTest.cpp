// The editor's windows and dialogs on a real X display without a window
// manager (a kiosk, some remote desktops), where nobody but the editor hands
// activation on. The editor runs as it ships (tl2editor); the test is the
// person at its mouse and keyboard through XTest. Checked: after Ctrl+W
// closes a program editing window, a click on a program of the library
// window selects it (the cell changes its look) instead of being taken as
// the click that activates the window; after a dialog closes (preferences,
// the open and save dialogs, a confirmation, the program information),
// Ctrl+Q quits at once; a name typed without an extension into the save
// dialog is asked about before it replaces the library of that name with
// the extension. The dialogs come up in all three colour schemes. With
// TL2_RENDER_DIR set the screen is written there as PNGs at each step.
// Skipped only where Xvfb is missing or cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcPreferences.h"
#include "shell/LibraryWindowLayout.h"
#include "tests/support/EditorPreferences.h"
#include "tests/support/PngFile.h"
#include "tests/support/TestProcess.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Generous: the sanitizer build on a machine with every core busy is many
// times slower, and a wait that holds ends at once.
constexpr int32_t kWaitMs = 60000;
// How long a step that should happen is given before it counts as not
// happening (the editor answers within a few frames, a loaded one late).
constexpr int32_t kStepMs = 30000;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 900;
// Without a window manager the library window opens at the top left and its
// menu bar is its first row.
constexpr int32_t kMenuBarHeight = 22;

struct tagRect {
    int32_t x, y, w, h;
};

// Program i's cell on the screen, in view mode 0 (one program per row).
tagRect Cell(int32_t i)
{
    return {kProgramCellLeft + kProgramNameX,
            kMenuBarHeight + kProgramListY + kProgramCellTop + i * kProgramCellHeight + 1, 160, kProgramCellHeight - 2};
}

class WithoutWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TL2_START_EDITOR_DISPLAY(m_mDisplay, kScreenWidth, kScreenHeight, kWaitMs, m_sEditor);
        ASSERT_TRUE(m_mDisplay.HasXTest()) << "the display " << m_mDisplay.GetName() << " has no XTest extension";

        char folder[] = "/tmp/tl2nowmXXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_sHome = folder;
        WriteColourScheme();
        m_mProgram.Unset("WAYLAND_DISPLAY");
        ASSERT_TRUE(m_mProgram.Start(m_sEditor, {},
                                     {{"DISPLAY", m_mDisplay.GetName()},
                                      {"QT_QPA_PLATFORM", "xcb"},
                                      {"TL2_MIDI_BACKEND", "none"},
                                      {"HOME", m_sHome},
                                      {"XDG_CONFIG_HOME", m_sHome + "/config"}}))
            << m_mProgram.GetError();
        ASSERT_TRUE(m_mProgram.WaitForLine("Tolvane 2 Sound Editor started", kWaitMs)) << m_mProgram.GetOutput();
        // The list is drawn (the cells' rows differ from the panel), and
        // the page tabs above it, which come a moment later: a screen read
        // before then is not the one a closed dialog leaves.
        ASSERT_TRUE(WaitUntil(kWaitMs, [&] {
            return Colours({0, kMenuBarHeight, 600, 400}) >= 16 &&
                   Colours({0, kMenuBarHeight, kPageSelectWidth, kPageSelectHeight}) >= 16;
        })) << "the library window was not drawn";
    }
    void TearDown() override
    {
        m_mProgram.Stop();
        m_mDisplay.Stop();
        std::error_code ignored;
        if (!m_sHome.empty())
            std::filesystem::remove_all(m_sHome, ignored);
    }

    // The colour scheme the editor starts in.
    virtual int32_t Scheme() const { return 0; }
    void WriteColourScheme()
    {
        ASSERT_TRUE(WriteEditorPreferences(
            m_sHome + "/config", [this](CHfcPreferences& prefs) { prefs.WriteInteger("BackgroundColour", Scheme()); }));
    }

    // The editor's window that the keys go to; 0 when they go to none.
    unsigned long KeysWindow()
    {
        int32_t pid = 0;
        const unsigned long window = m_mDisplay.GetKeyboardWindow(&pid);
        return pid == m_mProgram.GetPid() ? window : 0;
    }
    // Waits until the keys go to one of the editor's windows that is not
    // `other`: that window, 0 after the time. A key typed before then goes
    // to the window that had them.
    unsigned long WaitForKeys(int32_t ms, unsigned long other = 0)
    {
        unsigned long window = 0;
        WaitUntil(ms, [&] {
            window = KeysWindow();
            return window != 0 && window != other;
        });
        return window != other ? window : 0;
    }
    // Whether a program editing window ("[" in its title) is shown.
    bool EditingWindowShown()
    {
        for (const tagScreenWindow& w : m_mDisplay.ListWindows())
            if (w.sTitle.find('[') != std::string::npos)
                return true;
        return false;
    }

    std::vector<uint32_t> Read(const tagRect& r)
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(m_mDisplay.ReadScreen(r.x, r.y, r.w, r.h, &pixels));
        return pixels;
    }
    size_t Colours(const tagRect& r)
    {
        std::set<uint32_t> seen;
        for (uint32_t p : Read(r))
            seen.insert(p & 0xFFFFFFu);
        return seen.size();
    }
    void Click(int32_t x, int32_t y, int clicks = 1)
    {
        m_mDisplay.MovePointer(x, y);
        for (int i = 0; i < clicks; ++i) {
            m_mDisplay.Button(1, true);
            m_mDisplay.Button(1, false);
        }
    }
    void Keys(std::initializer_list<const char*> keys)
    {
        for (const char* k : keys)
            ASSERT_TRUE(m_mDisplay.Key(k, true)) << k;
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            m_mDisplay.Key(*it, false);
    }
    void Render(const std::string& name)
    {
        const char* dir = std::getenv("TL2_RENDER_DIR");
        if (dir == nullptr)
            return;
        std::vector<uint32_t> pixels = Read({0, 0, kScreenWidth, kScreenHeight});
        if (pixels.size() != size_t(kScreenWidth) * kScreenHeight)
            return;
        CHfcBmp bitmap;
        bitmap.Create(kScreenWidth, kScreenHeight);
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x)
                bitmap.SetPixel(x, y, 0xFF000000u | pixels[size_t(y * kScreenWidth + x)]);
        EXPECT_TRUE(WritePngFile(std::string(dir) + "/" + name + ".png", bitmap));
    }

    CXvfbDisplay m_mDisplay;
    CTestProcess m_mProgram;
    std::string m_sEditor;
    std::string m_sHome;
};

}  // namespace

TEST_F(WithoutWindowManagerTest, AfterAnEditingWindowClosesTheNextClickSelectsAProgram)
{
    const tagRect first = Cell(3);
    const tagRect second = Cell(7);
    const std::vector<uint32_t> plainFirst = Read(first);
    const std::vector<uint32_t> plainSecond = Read(second);
    const std::vector<uint32_t> screen = Read({0, 0, kScreenWidth, kScreenHeight});

    const unsigned long library = WaitForKeys(kWaitMs);
    ASSERT_NE(library, 0u) << "the keys do not go to the library window";

    // A double click selects program 4 and opens its editing window, which
    // takes the keys.
    Click(first.x + 40, first.y + 5, 2);
    ASSERT_TRUE(WaitUntil(kWaitMs, [&] { return Read({0, 0, kScreenWidth, kScreenHeight}) != screen; }));
    ASSERT_TRUE(WaitUntil(kWaitMs, [&] { return EditingWindowShown() && WaitForKeys(0, library) != 0; }))
        << "no editing window took the keys";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Render("FocusEditingWindowOpen");

    // Ctrl+W closes it: the library window is drawn again where it was.
    Keys({"Control_L", "w"});
    ASSERT_TRUE(WaitUntil(kWaitMs, [&] { return !EditingWindowShown(); })) << "Ctrl+W did not close the editing window";
    ASSERT_TRUE(WaitUntil(kStepMs, [&] { return Read(first) != plainFirst; })) << "program 4 is not shown selected";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Render("FocusEditingWindowClosed");

    // One click on program 8 selects it, and program 4 no longer.
    Click(second.x + 40, second.y + 5);
    EXPECT_TRUE(WaitUntil(kStepMs, [&] { return Read(second) != plainSecond && Read(first) == plainFirst; }))
        << "the click on program 8 did not select it";
    Render("FocusClickAfterClose");
}

// A dialog opened by its key equivalent, closed with Escape.
struct tagDialogCase {
    const char* name;
    std::vector<const char*> open;
    int32_t scheme;  // each in another, to be looked at in all three
};

void PrintTo(const tagDialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialogCloseTest : public WithoutWindowManagerTest, public ::testing::WithParamInterface<tagDialogCase> {
protected:
    int32_t Scheme() const override { return GetParam().scheme; }
};

TEST_P(DialogCloseTest, AfterTheDialogClosesCtrlQQuits)
{
    const tagDialogCase& c = GetParam();
    // The library window has the keyboard: a click on its list first.
    Click(Cell(0).x + 40, Cell(0).y + 5);
    const unsigned long library = WaitForKeys(kStepMs);
    ASSERT_NE(library, 0u) << "the keys do not go to the library window";
    const std::vector<uint32_t> screen = Read({0, 0, kScreenWidth, kScreenHeight});
    for (const char* k : c.open)
        ASSERT_TRUE(m_mDisplay.Key(k, true)) << k;
    for (auto it = c.open.rbegin(); it != c.open.rend(); ++it)
        m_mDisplay.Key(*it, false);
    // Open once it has the keys, or Escape would go to the library window.
    ASSERT_TRUE(
        WaitUntil(kWaitMs,
                  [&] {
                      return Read({0, 0, kScreenWidth, kScreenHeight}) != screen && WaitForKeys(0, library) != 0;
                  }))
        << "the " << c.name << " dialog did not open";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Render(std::string("FocusDialogOpen-") + c.name);
    Keys({"Escape"});
    ASSERT_TRUE(WaitUntil(kWaitMs,
                          [&] {
                              return Read({0, 0, kScreenWidth, kScreenHeight}) == screen;
                          }))
        << "the " << c.name << " dialog did not close";
    Keys({"Control_L", "q"});
    EXPECT_EQ(m_mProgram.WaitForExit(kStepMs), 0) << "Ctrl+Q did not quit:\n" << m_mProgram.GetOutput();
}

const tagDialogCase kDialogCases[] = {
    {"Preferences", {"Control_L", "comma"}, 0},
    {"Open", {"Control_L", "o"}, 1},
    {"SaveAs", {"Control_L", "Shift_L", "s"}, 2},
    {"Confirmation", {"Delete"}, 1},  // to clear the selected program
    {"ProgramInformation", {"i"}, 2},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogCloseTest, ::testing::ValuesIn(kDialogCases),
                         [](const ::testing::TestParamInfo<tagDialogCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WithoutWindowManagerTest, ANameTypedWithoutExtensionIsAskedAboutBeforeItReplacesALibrary)
{
    // A library of that name with the extension in the save dialog's folder.
    const std::string existing = m_sHome + "/gig.tolvane2_all";
    const std::string before = "48200AlD the library saved before";
    {
        std::FILE* f = std::fopen(existing.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(before.c_str(), f);
        std::fclose(f);
    }
    Click(Cell(0).x + 40, Cell(0).y + 5);
    const unsigned long library = WaitForKeys(kStepMs);
    ASSERT_NE(library, 0u) << "the keys do not go to the library window";
    const std::vector<uint32_t> screen = Read({0, 0, kScreenWidth, kScreenHeight});
    Keys({"Control_L", "Shift_L", "s"});
    unsigned long save = 0;
    ASSERT_TRUE(WaitUntil(kWaitMs, [&] {
        save = WaitForKeys(0, library);
        return Read({0, 0, kScreenWidth, kScreenHeight}) != screen && save != 0;
    })) << "the save dialog did not open";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<uint32_t> dialog = Read({0, 0, kScreenWidth, kScreenHeight});
    // The proposed name is selected: typing replaces it.
    for (const char* k : {"g", "i", "g"})
        Keys({k});
    Keys({"Return"});
    // The question whether to replace it comes up over the dialog.
    EXPECT_TRUE(WaitUntil(kStepMs, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return Read({0, 0, kScreenWidth, kScreenHeight}) != dialog;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Render("ReplaceQuestion");
    // No, then, once the save dialog has the keys again, Cancel: nothing
    // was written.
    Keys({"Escape"});
    WaitUntil(kStepMs, [&] { return KeysWindow() == save; });
    Keys({"Escape"});
    ASSERT_TRUE(WaitUntil(kWaitMs, [&] {
        return Read({0, 0, kScreenWidth, kScreenHeight}) == screen;
    })) << "the save dialog did not close";
    std::FILE* f = std::fopen(existing.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char bytes[128] = {};
    const size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    EXPECT_EQ(std::string(bytes, n), before) << "the library was replaced without asking";
    Keys({"Control_L", "q"});
    EXPECT_EQ(m_mProgram.WaitForExit(kStepMs), 0) << m_mProgram.GetOutput();
}
