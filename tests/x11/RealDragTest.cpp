// Real framework drags under a virtual X display of the test's own: the
// program tl2xdrag shows two framework windows on Qt's X11 platform, and the
// test is the person at the mouse and keyboard, through XTest. A press on
// the source control and a move start a drag of three items in two
// flavours with a drag image, the mouse captured by the source window or
// (as the program list's layer presses) not. Covered: a drag across into
// another window, through its layer into its control, out and back, with
// each modifier key taken and let go, and dropped; drops on the control
// that started the drag with each effect; drags that end without a drop
// (released where refused, refused by the receiver, Escape). Checked: every
// drag call of the windows, the layer and the controls in order with their
// points, modifiers and effects; TrackDrag's result; the dropped entries'
// types, indices and bytes; the drag image's pixels and place on the
// screen; the button-up after the drag. Skipped only where Xvfb is missing
// or cannot start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestProcess.h"
#include "tests/support/x11/RealDragScene.h"
#include "tests/support/x11/XvfbDisplay.h"

using namespace realdrag;

namespace {
using Clock = std::chrono::steady_clock;

// Every wait is bounded: a step that goes wrong fails, it never hangs; and
// generous, for the sanitizer build on a machine with every core busy.
constexpr int32_t kWaitMs = 30000;

struct tagPt {
    int32_t x, y;
};

tagPt Offset(tagPt p, const tagBox& b)
{
    return {p.x + b.left, p.y + b.top};
}

tagPt Less(tagPt p, const tagBox& b)
{
    return {p.x - b.left, p.y - b.top};
}

tagPt Offset(tagPt p, tagPt origin)
{
    return {p.x + origin.x, p.y + origin.y};
}

tagPt Less(tagPt p, tagPt origin)
{
    return {p.x - origin.x, p.y - origin.y};
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += "  " + l + "\n";
    return s.empty() ? "  (none)\n" : s;
}

// The source control presses with the mouse captured, as a control does,
// or without, as the program list's layer does.
struct tagMode {
    bool capture;
    const char* name;
};

void PrintTo(const tagMode& mode, std::ostream* out)
{
    *out << mode.name;
}

class RealDragTest : public ::testing::TestWithParam<tagMode> {
protected:
    void SetUp() override
    {
        if (CXvfbDisplay::FindServer().empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, which tools/install-deps.sh installs): "
                            "the real drag under an X display cannot run";
        if (!m_mDisplay.Start(kScreenWidth, kScreenHeight, kWaitMs))
            GTEST_SKIP() << "Xvfb could not start here, so the real drag under an X display cannot run: "
                         << m_mDisplay.GetError();
        ASSERT_TRUE(m_mDisplay.HasXTest()) << "the display " << m_mDisplay.GetName() << " has no XTest extension";
        const std::string tool = TestBinPath("tl2xdrag");
        ASSERT_FALSE(tool.empty()) << "tl2xdrag not found in TL2_BIN_DIR";
        // The display the program is to use, and nothing that would lead Qt
        // to another one.
        m_mProgram.Unset("WAYLAND_DISPLAY");
        std::vector<std::string> args = {"--timeout-ms", std::to_string(4 * kWaitMs)};
        if (!GetParam().capture)
            args.push_back("--no-capture");
        if (m_iDrags != 1) {
            args.push_back("--drags");
            args.push_back(std::to_string(m_iDrags));
        }
        ASSERT_TRUE(m_mProgram.Start(tool, args, {{"DISPLAY", m_mDisplay.GetName()}, {"QT_QPA_PLATFORM", "xcb"}}))
            << m_mProgram.GetError();
        std::string ready;
        ASSERT_TRUE(NextReport(&ready)) << "tl2xdrag did not come up:\n" << m_mProgram.GetOutput();
        ASSERT_TRUE(ReadOrigins()) << ready;
    }

    void TearDown() override
    {
        // The program is the display's client: it goes first, then the server.
        m_mProgram.Stop();
        m_mDisplay.Stop();
    }

    // The program's next report line (Qt's own messages are skipped); false
    // on time-out or when the program ended.
    bool NextReport(std::string* line)
    {
        // After one wait ran out the rest of the test fails at once.
        if (m_bStalled)
            return false;
        const auto until = Clock::now() + std::chrono::milliseconds(kWaitMs);
        const std::string prefix = kLinePrefix;
        std::string raw;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0 || !m_mProgram.ReadLine(raw, static_cast<int32_t>(left))) {
                m_bStalled = true;
                return false;
            }
            if (raw.compare(0, prefix.size(), prefix) == 0) {
                *line = raw.substr(prefix.size());
                m_asReports.push_back(*line);
                return true;
            }
        }
    }

    // Reads as many reports as expected and compares them, in order.
    void Expect(const char* step, const std::vector<std::string>& expected)
    {
        std::vector<std::string> got;
        std::string line;
        while (got.size() < expected.size() && NextReport(&line))
            got.push_back(line);
        EXPECT_EQ(expected, got) << "step: " << step << "\nexpected:\n"
                                 << Join(expected) << "got:\n"
                                 << Join(got) << "all the program printed:\n"
                                 << m_mProgram.GetOutput();
    }

    // "ready source X,Y target X,Y": where the window contents lie.
    bool ReadOrigins()
    {
        if (m_asReports.empty())
            return false;
        int sx = 0, sy = 0, tx = 0, ty = 0;
        if (std::sscanf(m_asReports.back().c_str(), "ready source %d,%d target %d,%d", &sx, &sy, &tx, &ty) != 4)
            return false;
        m_sSource = {sx, sy};
        m_sTarget = {tx, ty};
        return true;
    }

    // Screen points of points in the windows, their layers and controls.
    tagPt SourceControlPoint(int32_t x, int32_t y) const
    {
        return Offset(Offset(Offset({x, y}, kSourceControl), kSourceLayer), m_sSource);
    }
    tagPt TargetWindowPoint(int32_t x, int32_t y) const { return Offset({x, y}, m_sTarget); }
    tagPt TargetLayerPoint(int32_t x, int32_t y) const { return Offset(Offset({x, y}, kTargetLayer), m_sTarget); }
    tagPt TargetControlPoint(int32_t x, int32_t y) const
    {
        return Offset(Offset(Offset({x, y}, kTargetControl), kTargetLayer), m_sTarget);
    }
    tagPt InSourceControl(tagPt screen) const
    {
        return Less(Less(Less(screen, m_sSource), kSourceLayer), kSourceControl);
    }

    // What the target's window (its platform message and its own call), its
    // layer and its control report for a message at a screen point.
    std::string WindowLine(const char* op, tagPt screen, int32_t mods) const
    {
        return At("target window", op, screen.x, screen.y, mods);
    }
    std::string WindowLocalLine(const char* op, tagPt screen, int32_t mods) const
    {
        const tagPt p = Less(screen, m_sTarget);
        return At("target window-local", op, p.x, p.y, mods);
    }
    std::string LayerLine(const char* op, tagPt screen, int32_t mods) const
    {
        const tagPt p = Less(Less(screen, m_sTarget), kTargetLayer);
        return At("target layer", op, p.x, p.y, mods);
    }
    std::string ControlLine(const char* op, tagPt screen, int32_t mods, int32_t effect) const
    {
        const tagPt p = Less(Less(Less(screen, m_sTarget), kTargetLayer), kTargetControl);
        return At("target control", op, p.x, p.y, mods) + " effect " + std::to_string(effect);
    }

    std::string SourceControlLine(const char* op, tagPt screen, int32_t mods, int32_t effect) const
    {
        const tagPt p = InSourceControl(screen);
        return At("source control", op, p.x, p.y, mods) + " effect " + std::to_string(effect);
    }

    // Every entry of every item as a side reports it dropped: in the order
    // added, numbered by the entries received so far.
    static std::vector<std::string> EntryLines(const std::string& side)
    {
        std::vector<std::string> lines;
        const std::vector<tagEntry> payload = Payload();
        for (size_t i = 0; i < payload.size(); ++i) {
            const int32_t n = static_cast<int32_t>(i);
            lines.push_back(EntryLine(side, n, payload[i].program ? "program" : "tag", n, payload[i].bytes));
        }
        return lines;
    }

    void MoveTo(tagPt p) { m_mDisplay.MovePointer(p.x, p.y); }

    // A drag loop lets go of the pointer a moment after it has returned; a
    // press before then would reach the window that held it, not the one
    // under the pointer.
    bool PressButton()
    {
        if (!m_mDisplay.WaitForPointerFree(kWaitMs))
            return false;
        m_mDisplay.Button(1, true);
        return true;
    }

    // Presses the source control and moves past the threshold: the drag
    // starts inside the source window, whose control hears it first.
    void StartDrag(tagPt inControl = {30, 40})
    {
        m_sPress = SourceControlPoint(inControl.x, inControl.y);
        MoveTo(m_sPress);
        ASSERT_TRUE(PressButton());
        Expect("press in the source control", {At("source", "press", inControl.x, inControl.y, 0)});
        m_sStart = {m_sPress.x + 2 * kDragThreshold, m_sPress.y};
        MoveTo(m_sStart);
        Expect("move past the threshold",
               {"drag begin image 64x24 offset -12,-8 entries 5",
                At("source window", "enter", m_sStart.x, m_sStart.y, 0), SourceControlLine("enter", m_sStart, 0, 1),
                At("source window", "in", m_sStart.x, m_sStart.y, 0), SourceControlLine("in", m_sStart, 0, 1)});
    }

    // Out of the source window into the gap beside it.
    tagPt LeaveSource()
    {
        const tagPt gap{(m_sSource.x + kSourceWindow.width + m_sTarget.x) / 2, m_sTarget.y + 150};
        MoveTo(gap);
        Expect("out of the source window", {"source window leave", "source control leave"});
        return gap;
    }

    // Into the target window, outside its layer: the layer and the window
    // decline (effect 0).
    void EnterTarget()
    {
        const tagPt inWindow = TargetWindowPoint(10, 10);
        MoveTo(inWindow);
        Expect("into the target window", {WindowLine("enter", inWindow, 0), LayerLine("enter", inWindow, 0),
                                          WindowLocalLine("enter", inWindow, 0), WindowLine("in", inWindow, 0),
                                          LayerLine("in", inWindow, 0), WindowLocalLine("in", inWindow, 0)});
    }

    // How the drag ended. With the capture held, the button-up that ended
    // it reaches the source control once the drag loop has returned, at the
    // release point; without, the drag loop took it and none arrives.
    // The program is done after the last drag's button-up.
    void ExpectDragEnd(const char* step, std::vector<std::string> lines, tagPt release, int32_t mods, bool last = true)
    {
        if (GetParam().capture) {
            const tagPt p = InSourceControl(release);
            lines.push_back(At("source", "release", p.x, p.y, mods));
            if (last)
                lines.push_back("done");
        }
        Expect(step, lines);
    }

    // Without the capture, a click on the source control afterwards is a
    // plain click: no button-up of the drag is left over to come before it.
    void Finish()
    {
        if (!GetParam().capture) {
            const tagPt click = SourceControlPoint(60, 50);
            MoveTo(click);
            ASSERT_TRUE(PressButton());
            m_mDisplay.Button(1, false);
            Expect("click after the drag", {"source press 60,50 mods 0", "source release 60,50 mods 0", "done"});
        }
        if (!m_bStalled) {
            EXPECT_EQ(0, m_mProgram.WaitForExit(kWaitMs)) << m_mProgram.GetOutput();
        }
    }

    // The drag image is on the screen with its top-left corner at the offset
    // from the pointer: every pixel of it, and the pixels around it are not
    // its colours.
    bool ImageShownAt(tagPt pointer, std::string* why)
    {
        const int32_t left = pointer.x + kImageOffsetX - 1, top = pointer.y + kImageOffsetY - 1;
        const int32_t w = kImageWidth + 2, h = kImageHeight + 2;
        std::vector<uint32_t> pixels;
        if (!m_mDisplay.ReadScreen(left, top, w, h, &pixels)) {
            *why = "the screen could not be read";
            return false;
        }
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t shown = pixels[static_cast<size_t>(y * w + x)];
                const bool inside = x >= 1 && y >= 1 && x <= kImageWidth && y <= kImageHeight;
                bool bad = false;
                if (inside)
                    bad = shown != (ImagePixel(x - 1, y - 1) & 0xFFFFFF);
                else
                    for (uint32_t band : kImageBands)
                        bad = bad || shown == (band & 0xFFFFFF);
                if (bad) {
                    char text[160];
                    std::snprintf(text, sizeof text, "pixel %d,%d of the image's place (from %d,%d) shows %06X", x - 1,
                                  y - 1, left + 1, top + 1, shown);
                    *why = text;
                    return false;
                }
            }
        }
        return true;
    }

    CXvfbDisplay m_mDisplay;
    CTestProcess m_mProgram;
    std::vector<std::string> m_asReports;
    tagPt m_sSource{0, 0};
    tagPt m_sTarget{0, 0};
    tagPt m_sPress{0, 0};
    tagPt m_sStart{0, 0};
    // Drags the program waits for before it ends (set before SetUp).
    int32_t m_iDrags = 1;
    bool m_bStalled = false;
};

TEST_P(RealDragTest, DragsSeveralItemsFromOneWindowToAControlOfAnother)
{
    StartDrag();
    // Between the windows only the image follows the pointer.
    const tagPt gap = LeaveSource();
    std::string why;
    bool shown = false;
    for (const auto until = Clock::now() + std::chrono::milliseconds(kWaitMs); !shown && Clock::now() < until;) {
        shown = ImageShownAt(gap, &why);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(shown) << "the drag image is not on the screen at the pointer: " << why;

    EnterTarget();
    const tagPt inLayer = TargetLayerPoint(20, 20);
    MoveTo(inLayer);
    Expect("into the layer",
           {WindowLine("in", inLayer, 0), LayerLine("in", inLayer, 0), WindowLocalLine("in", inLayer, 0)});

    // The control takes the drag with the move effect.
    const tagPt first = TargetControlPoint(10, 10);
    MoveTo(first);
    Expect("into the control", {WindowLine("in", first, 0), ControlLine("enter", first, 0, 1)});
    const tagPt second = TargetControlPoint(50, 40);
    MoveTo(second);
    Expect("inside the control", {WindowLine("in", second, 0), ControlLine("in", second, 0, 1)});

    // Out of the control into the layer below it, and back.
    const tagPt below = TargetLayerPoint(30, kTargetControl.top + kTargetControl.height + 40);
    MoveTo(below);
    Expect("out of the control", {WindowLine("in", below, 0), "target control leave", LayerLine("in", below, 0),
                                  WindowLocalLine("in", below, 0)});
    const tagPt back = TargetControlPoint(100, 80);
    MoveTo(back);
    Expect("back into the control", {WindowLine("in", back, 0), ControlLine("enter", back, 0, 1)});

    // Each modifier taken or let go reaches the target at once, as the
    // drag's own modifiers: Shift 1, Command (Ctrl) 2, Option (Alt) 4, and
    // never Control (Meta, the Super key). The control asks for copy with
    // Option, alias with Command.
    struct tagKeyStep {
        const char* key;
        bool press;
        int32_t mods;
        int32_t effect;
    };
    const tagKeyStep keys[] = {
        {"Alt_L", true, 4, 2},   {"Control_L", true, 6, 2}, {"Alt_L", false, 2, 3},
        {"Super_L", true, 2, 3}, {"Shift_L", true, 3, 3},   {"Super_L", false, 3, 3},
    };
    for (const tagKeyStep& k : keys) {
        ASSERT_TRUE(m_mDisplay.Key(k.key, k.press)) << k.key;
        const std::string step = std::string(k.key) + (k.press ? " pressed" : " let go");
        Expect(step.c_str(), {WindowLine("in", back, k.mods), ControlLine("in", back, k.mods, k.effect)});
    }
    const tagPt drop = TargetControlPoint(120, 90);
    MoveTo(drop);
    Expect("with Shift and Command", {WindowLine("in", drop, 3), ControlLine("in", drop, 3, 3)});

    // The drop delivers every entry; the source learns the effect.
    m_mDisplay.Button(1, false);
    std::vector<std::string> dropped = {WindowLine("receive", drop, 3), ControlLine("receive", drop, 3, 3)};
    for (const std::string& line : EntryLines("target"))
        dropped.push_back(line);
    dropped.push_back("source result 3");
    ExpectDragEnd("drop", dropped, drop, 3);
    m_mDisplay.Key("Shift_L", false);
    m_mDisplay.Key("Control_L", false);
    Finish();
}

// As inside one list: the drag never leaves the control that started it.
// One drag for each effect, chosen by the modifier held at the drop.
class RealDragWithinTest : public RealDragTest {
protected:
    RealDragWithinTest() { m_iDrags = 3; }
};

TEST_P(RealDragWithinTest, DropsOnTheControlThatStartedTheDrag)
{
    struct tagRow {
        const char* key;  // held from the start to the drop; null for none
        int32_t mods;
        int32_t effect;
    };
    const tagRow rows[] = {{nullptr, 0, 1}, {"Alt_L", 4, 2}, {"Control_L", 2, 3}};
    for (size_t r = 0; r < 3; ++r) {
        const tagRow& row = rows[r];
        SCOPED_TRACE(row.key != nullptr ? row.key : "no key");
        // Presses apart, or the next would count as a double click.
        StartDrag({30, 20 + 30 * static_cast<int32_t>(r)});
        if (row.key != nullptr) {
            ASSERT_TRUE(m_mDisplay.Key(row.key, true));
            Expect("key pressed", {At("source window", "in", m_sStart.x, m_sStart.y, row.mods),
                                   SourceControlLine("in", m_sStart, row.mods, row.effect)});
        }
        const tagPt drop = SourceControlPoint(150, 90);
        MoveTo(drop);
        Expect("inside the source control", {At("source window", "in", drop.x, drop.y, row.mods),
                                             SourceControlLine("in", drop, row.mods, row.effect)});
        m_mDisplay.Button(1, false);
        std::vector<std::string> dropped = {At("source window", "receive", drop.x, drop.y, row.mods),
                                            SourceControlLine("receive", drop, row.mods, row.effect)};
        for (const std::string& line : EntryLines("source"))
            dropped.push_back(line);
        dropped.push_back("source result " + std::to_string(row.effect));
        ExpectDragEnd("drop", dropped, drop, row.mods, r == 2);
        if (row.key != nullptr)
            m_mDisplay.Key(row.key, false);
    }
    Finish();
}

// A drag that ends without a drop reports no effect to the source, and the
// target hears it leave: released where the target refused, or Escape.
TEST_P(RealDragTest, DragEndedWithoutADropReportsNoEffect)
{
    StartDrag();
    LeaveSource();
    EnterTarget();
    const tagPt refused = TargetLayerPoint(20, 20);
    MoveTo(refused);
    Expect("over the layer",
           {WindowLine("in", refused, 0), LayerLine("in", refused, 0), WindowLocalLine("in", refused, 0)});
    m_mDisplay.Button(1, false);
    ExpectDragEnd("released where refused",
                  {"target window leave", "target layer leave", "target window-local leave", "source result 0"},
                  refused, 0);
    Finish();
}

// A target that offers an effect while tracking but refuses the drop itself
// (its operation failed): the source learns no effect, not the offered one.
TEST_P(RealDragTest, DropRefusedByItsReceiverReportsNoEffect)
{
    StartDrag();
    LeaveSource();
    EnterTarget();
    const tagPt over = TargetLayerPoint(kTargetRefuser.left + 20, kTargetRefuser.top + 30);
    MoveTo(over);
    const tagPt p{20, 30};
    Expect("into the refusing control",
           {WindowLine("in", over, 0), At("target refuser", "enter", p.x, p.y, 0) + " effect 1"});
    m_mDisplay.Button(1, false);
    ExpectDragEnd(
        "drop",
        {WindowLine("receive", over, 0), At("target refuser", "receive", p.x, p.y, 0) + " effect 0", "source result 0"},
        over, 0);
    Finish();
}

TEST_P(RealDragTest, EscapeCancelsTheDragOverAControlThatWouldTakeIt)
{
    StartDrag();
    LeaveSource();
    EnterTarget();
    const tagPt over = TargetControlPoint(10, 10);
    MoveTo(over);
    Expect("into the control", {WindowLine("in", over, 0), ControlLine("enter", over, 0, 1)});
    ASSERT_TRUE(m_mDisplay.Key("Escape", true));
    m_mDisplay.Key("Escape", false);
    Expect("Escape", {"target window leave", "target control leave", "target layer leave", "target window-local leave",
                      "source result 0"});
    // The button still held comes up: in the source window while it holds
    // the capture, else in the window under the pointer, which ignores it.
    m_mDisplay.Button(1, false);
    ExpectDragEnd("button up", {}, over, 0);
    Finish();
}

const tagMode kModes[] = {{true, "Captured"}, {false, "NotCaptured"}};
std::string ModeName(const ::testing::TestParamInfo<tagMode>& info)
{
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(Modes, RealDragTest, ::testing::ValuesIn(kModes), ModeName);
INSTANTIATE_TEST_SUITE_P(Modes, RealDragWithinTest, ::testing::ValuesIn(kModes), ModeName);
}  // namespace
