// A real program drag with the pointer under a virtual X display of the
// test's own: tl2xlistdrag shows two library windows on Qt's X11 platform
// and the test is the person at the mouse, through XTest. A press on a
// program cell and a move start the list's drag with its image; dropped on
// another cell of the same list it moves the program there, dropped on the
// other library's list it copies it. Checked: the effects the windows chose
// on the way, the drag image (the cell framed in black) on the screen under
// the pointer, and the programs of both libraries afterwards. Skipped only
// where Xvfb is missing or cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestProcess.h"
#include "tests/support/x11/XvfbDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every wait is bounded: a step that goes wrong fails, it never hangs; and
// generous, for the sanitizer build on a machine with every core busy.
constexpr int32_t kWaitMs = 30000;
constexpr int32_t kScreenWidth = 1100;
constexpr int32_t kScreenHeight = 1500;
constexpr char kPrefix[] = "xl ";
// The list in its window (below the page tabs) and its cells in view mode 1.
constexpr int32_t kListTop = 37;
constexpr int32_t kCellLeft = 23;
constexpr int32_t kCellTop = 131;
constexpr int32_t kCellWidth = 188;
constexpr int32_t kCellHeight = 12;
constexpr int32_t kRows = 40;

struct tagPt {
    int32_t x, y;
};

class RealListDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (CXvfbDisplay::FindServer().empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, which tools/install-deps.sh installs): "
                            "the real program drag under an X display cannot run";
        if (!m_mDisplay.Start(kScreenWidth, kScreenHeight, kWaitMs))
            GTEST_SKIP() << "Xvfb could not start here, so the real program drag under an X display cannot run: "
                         << m_mDisplay.GetError();
        ASSERT_TRUE(m_mDisplay.HasXTest()) << "the display " << m_mDisplay.GetName() << " has no XTest extension";
        const std::string tool = TestBinPath("tl2xlistdrag");
        ASSERT_FALSE(tool.empty()) << "tl2xlistdrag not found in TL2_BIN_DIR";
        m_mProgram.Unset("WAYLAND_DISPLAY");
        ASSERT_TRUE(m_mProgram.Start(tool, {"--timeout-ms", std::to_string(4 * kWaitMs)},
                                     {{"DISPLAY", m_mDisplay.GetName()}, {"QT_QPA_PLATFORM", "xcb"}}))
            << m_mProgram.GetError();
        std::string ready;
        ASSERT_TRUE(WaitFor("ready ", &ready)) << "tl2xlistdrag did not come up:\n" << m_mProgram.GetOutput();
        ASSERT_EQ(std::sscanf(ready.c_str(), "ready a %d,%d b %d,%d", &m_sA.x, &m_sA.y, &m_sB.x, &m_sB.y), 4) << ready;
    }
    void TearDown() override
    {
        m_mProgram.Stop();
        m_mDisplay.Stop();
    }

    // The next report that starts with `start` (others are passed over);
    // false on time-out or when the program ended.
    bool WaitFor(const std::string& start, std::string* found = nullptr)
    {
        const auto until = Clock::now() + std::chrono::milliseconds(kWaitMs);
        std::string raw;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0 || !m_mProgram.ReadLine(raw, static_cast<int32_t>(left)))
                return false;
            if (raw.compare(0, sizeof(kPrefix) - 1, kPrefix) != 0)
                continue;
            const std::string line = raw.substr(sizeof(kPrefix) - 1);
            if (line.compare(0, start.size(), start) == 0) {
                if (found != nullptr)
                    *found = line;
                return true;
            }
        }
    }
    // The names of a "state" line.
    static std::vector<std::string> Names(const std::string& state)
    {
        std::vector<std::string> names;
        std::stringstream in(state.substr(state.rfind(' ') + 1));
        std::string name;
        while (std::getline(in, name, ','))
            names.push_back(name);
        return names;
    }
    // The screen point of the middle of program i's cell in a window.
    static tagPt Cell(tagPt origin, int i)
    {
        return {origin.x + kCellLeft + (i / kRows) * kCellWidth + 10,
                origin.y + kListTop + kCellTop + (i % kRows) * kCellHeight + 6};
    }
    // Pure black pixels along the row, from x for width pixels.
    int BlackRun(int32_t x, int32_t y, int32_t width)
    {
        std::vector<uint32_t> pixels;
        if (!m_mDisplay.ReadScreen(x, y, width, 1, &pixels))
            return -1;
        int black = 0;
        for (uint32_t p : pixels)
            black += p == 0 ? 1 : 0;
        return black;
    }
    // Presses program `from` of the window and moves until the drag runs
    // over it (the window reports the drag entering).
    void StartDrag(tagPt origin, const char* side, int from)
    {
        m_sPress = Cell(origin, from);
        m_mDisplay.MovePointer(m_sPress.x, m_sPress.y);
        ASSERT_TRUE(m_mDisplay.WaitForPointerFree(kWaitMs));
        m_mDisplay.Button(1, true);
        ASSERT_TRUE(WaitFor(std::string(side) + " press")) << m_mProgram.GetOutput();
        m_mDisplay.MovePointer(m_sPress.x + 3, m_sPress.y);
        m_mDisplay.MovePointer(m_sPress.x + 6, m_sPress.y);
        m_mDisplay.MovePointer(m_sPress.x + 8, m_sPress.y + 1);
        ASSERT_TRUE(WaitFor(std::string(side) + " enter")) << m_mProgram.GetOutput();
    }
    // Moves in steps to p, then waits for the window's report there.
    void MoveOver(tagPt p, const char* side, const std::string& effect)
    {
        for (int step = 1; step <= 4; ++step)
            m_mDisplay.MovePointer(m_sPress.x + (p.x - m_sPress.x) * step / 4,
                                   m_sPress.y + (p.y - m_sPress.y) * step / 4);
        m_mDisplay.MovePointer(p.x + 1, p.y);
        m_mDisplay.MovePointer(p.x, p.y);
        std::string line;
        const std::string expected = std::string(side) + " in " + std::to_string(p.x) + "," + std::to_string(p.y);
        ASSERT_TRUE(WaitFor(expected, &line)) << m_mProgram.GetOutput();
        EXPECT_EQ(line, expected + " effect " + effect);
    }

    CXvfbDisplay m_mDisplay;
    CTestProcess m_mProgram;
    tagPt m_sA{0, 0};
    tagPt m_sB{0, 0};
    tagPt m_sPress{0, 0};
};

}  // namespace

TEST_F(RealListDragTest, AProgramDraggedOntoAnotherCellOfItsListMovesThere)
{
    StartDrag(m_sA, "a", 2);
    const tagPt target = Cell(m_sA, 6);
    MoveOver(target, "a", "1");
    m_mDisplay.Button(1, false);
    ASSERT_TRUE(WaitFor("a receive")) << m_mProgram.GetOutput();
    std::string state;
    ASSERT_TRUE(WaitFor("state a", &state)) << m_mProgram.GetOutput();
    const std::vector<std::string> names = Names(state);
    ASSERT_EQ(names.size(), 200u) << state;
    const std::vector<std::string> expected = {"A000", "A001", "A003", "A004", "A005", "A006", "A002", "A007"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8), expected);
}

TEST_F(RealListDragTest, AProgramDraggedOntoTheOtherLibrarysListIsCopiedThereUnderItsImage)
{
    // A row of the other list where the image will pass, before the drag.
    const tagPt target = Cell(m_sB, 20);
    const int before = BlackRun(target.x - 10, target.y - 6, 189);
    ASSERT_GE(before, 0);
    ASSERT_LT(before, 150) << "the list itself shows a black line there";

    StartDrag(m_sA, "a", 10);
    MoveOver(target, "b", "2");
    // The image: the cell framed in black, its corner where the cell's
    // corner was from the press.
    const int during = BlackRun(target.x - 10, target.y - 6, 189);
    EXPECT_GE(during, 150) << "no drag image under the pointer";
    m_mDisplay.Button(1, false);
    std::string line;
    ASSERT_TRUE(WaitFor("b receive", &line)) << m_mProgram.GetOutput();
    EXPECT_NE(line.find("effect 2"), std::string::npos) << line;
    std::string state;
    ASSERT_TRUE(WaitFor("state b", &state)) << m_mProgram.GetOutput();
    const std::vector<std::string> names = Names(state);
    ASSERT_EQ(names.size(), 200u) << state;
    EXPECT_EQ(names[19], "B019");
    EXPECT_EQ(names[20], "A010");
    EXPECT_EQ(names[21], "B021");
}
