// The MIDI monitor: the hexadecimal text of a message, where it (and the
// status log) opens and what it stores, the last message out and in as the
// MIDI manager hands them over (a received dump arrives on the MIDI
// thread), no redraw for a repeated message or an idle tick, messages while
// it is closed dropped, its position and show flag, and the window rendered
// in the three colour schemes.
#include "shell/CMidiMonitorWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/midi/CMidiManager.h"
#include "data/midi/CVxMidiProtocol.h"
#include "data/model/CBankList.h"
#include "data/model/CProgramList.h"
#include "platform/qt/PlatWindow.h"
#include "shell/CMidiMonitorLayer.h"
#include "shell/CStatusLogWindow.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

using namespace shelltest;

namespace {

// The expected text is built here apart from the code under test. Each byte becomes two upper-case
// digits and a blank, three characters in all, and count caps the number of bytes, so a count of
// 26 gives at most 78 characters.
std::string Hex(const std::vector<uint8_t>& bytes, size_t count)
{
    std::string text;
    // Two digits, a blank and the terminating zero fill the four bytes exactly.
    char cell[4];
    for (size_t i = 0; i < bytes.size() && i < count; ++i) {
        std::snprintf(cell, sizeof(cell), "%02X ", bytes[i]);
        text += cell;
    }
    return text;
}

// The MIDI rig is made after the base environment and released before it, so it never outlives the
// environment it was made in.
class MidiMonitorTest : public ShellWindowEnv {
protected:
    void SetUp() override
    {
        ShellWindowEnv::SetUp();
        m_pMidi = std::make_unique<CShellMidi>();
    }
    void TearDown() override
    {
        m_pMidi.reset();
        ShellWindowEnv::TearDown();
    }
    CMidiMonitorWindow* OpenMonitor()
    {
        CMidiMonitorWindow* w = CMidiMonitorWindow::Open(m_pFrame);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static CMidiMonitorLayer* Page(CMidiMonitorWindow* w) { return w->GetMonitorLayer(); }
    static std::string Shown(CMidiMonitorWindow* w, int line)
    {
        char text[128] = {};
        Page(w)->GetDisplay(line)->GetText(text, sizeof(text));
        return text;
    }

    CMidiManager& Manager() { return *m_pMidi->rig.manager; }

    std::unique_ptr<CShellMidi> m_pMidi;
};

}  // namespace

TEST_F(MidiMonitorTest, AMessageBecomesItsFirstTwentySixBytesInHexadecimal)
{
    // Fourteen bytes at three characters each give the 42 characters expected in the table below.
    const std::vector<uint8_t> change = CVxMidiProtocol::BuildParameterChange(0, 0x21, 50, 90);
    ASSERT_EQ(change.size(), 14u);
    // A message far longer than the line. The values i * 7 wrap at 256, so neighbouring bytes
    // differ and a shifted or repeated cell would show. Only the first 26 bytes may appear, so the
    // closing F7 is not in the text.
    std::vector<uint8_t> dump(411);
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<uint8_t>(i * 7);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t length;
    };
    const Case cases[] = {
        {"a parameter change", change, 42},
        {"a program dump", dump, 78},
        {"a clock", {0xF8}, 3},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[CMidiMonitorLayer::kTextSize];
        // The filler leaves no zero in the buffer, so the length check depends on the terminator
        // being written. That matters most for the empty message, whose text must still end at
        // once.
        std::memset(text, 'x', sizeof(text));
        CMidiMonitorLayer::MidiMessageToStr(text, c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(std::strlen(text), c.length);
        EXPECT_EQ(std::string(text), Hex(c.bytes, 26));
    }
    char text[CMidiMonitorLayer::kTextSize];
    CMidiMonitorLayer::MidiMessageToStr(text, change.data(), 14);
    EXPECT_EQ(std::string(text).substr(0, 6), "F0 42 ") << "upper-case pairs, each with its blank";
    // The fourteenth cell starts at 13 * 3 = 39, so this is the last byte with its trailing blank.
    EXPECT_EQ(std::string(text).substr(39), "F7 ");
}

TEST_F(MidiMonitorTest, TheMonitorAndTheLogOpenWhereTheyWereOrAtTheRightOfTheClientArea)
{
    const tagHfcRect client{0, 0, 1280, 800};
    using Place = void (*)(const tagHfcRect&, int, int, int*, int*);
    // Both functions have the same signature, so one table can drive the two windows and show
    // where they differ: never placed, the monitor opens at y 200 and the log at y 0.
    const Place monitor = &CMidiMonitorWindow::CalcOpenPosition;
    const Place log = &CStatusLogWindow::CalcOpenPosition;
    struct Case {
        const char* name;
        Place place;
        int savedX, savedY;
        int x, y;
    };
    // A saved pair of -1 means never placed, while the other negative values here are held at 0.
    // Too large values are pulled back to 680 and 600; for the monitor, 680 is the client width
    // 1280 less its own width of 600. The extreme ints check that the limits hold without
    // overflow.
    const Case cases[] = {
        {"monitor never placed", monitor, -1, -1, 680, 200},
        {"monitor placed", monitor, 100, 300, 100, 300},
        {"monitor beyond the area", monitor, 1200, 750, 680, 600},
        {"monitor left of and above it", monitor, -30, -7, 0, 0},
        {"log never placed", log, -1, -1, 680, 0},
        {"log placed", log, 100, 300, 100, 300},
        {"log beyond the area", log, 1200, 750, 680, 600},
        {"monitor at the largest int", monitor, INT32_MAX, INT32_MAX, 680, 600},
        {"log at the smallest int", log, INT32_MIN, INT32_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -9, so a position that was not written fails the comparison.
        int x = -9, y = -9;
        c.place(client, c.savedX, c.savedY, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(MidiMonitorTest, OpeningItMakesTheToolWindowAndOpeningItAgainOnlyBringsItToTheFront)
{
    // The number and the count are read before opening, because opening changes the registry.
    const int32_t number = m_pRegistry->GetNextWindowNumber();
    const int registered = m_pRegistry->GetWindowCount();
    // The window starts hidden at a saved position: iShow must turn to 1 while the saved iX of 40
    // stays as it was.
    g_sGlobal.sMidiMonitorWindow = tagToolWindowSetting{0, 40, 50};
    CMidiMonitorWindow* w = OpenMonitor();
    EXPECT_EQ(g_sGlobal.pMidiMonitorWindow, w);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iShow, 1);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iX, 40);
    char title[64] = {};
    w->GetTitle(title, sizeof(title));
    EXPECT_STREQ(title, "MIDI Monitor");
    const tagWindowId& id = w->GetWindowId();
    EXPECT_EQ(id.windowNumber, number);
    EXPECT_EQ(id.bank, 0);
    EXPECT_EQ(id.program, 0);
    EXPECT_EQ(id.kind, kWindowKindMidiMonitor);
    EXPECT_EQ(w->GetWidth(), 600);
    EXPECT_EQ(w->GetHeight(), 178);
    EXPECT_EQ(m_pRegistry->GetWindowCount(), registered + 2) << "the window and its page";
    EXPECT_TRUE(w->IsOpen());
    EXPECT_TRUE(w->IsShown());
    EXPECT_EQ(m_mMonitorSemaphore.GetCount(), 1) << "released once it is made";
    // The second call returns the same window, and the frame still counts one.
    EXPECT_EQ(CMidiMonitorWindow::Open(m_pFrame), w);
    EXPECT_EQ(m_pFrame->GetWindowCount(), 1);
}

TEST_F(MidiMonitorTest, ItShowsTheLastMessageOutAndTheLastSystemExclusiveIn)
{
    CMidiMonitorWindow* w = OpenMonitor();
    // A tick with no message yet must leave both lines empty.
    Tick();
    EXPECT_EQ(Shown(w, 0), "");
    EXPECT_EQ(Shown(w, 1), "");

    Manager().SendParameterChange(0x21, 50, 90);
    Tick();
    EXPECT_EQ(Shown(w, 1), Hex(CVxMidiProtocol::BuildParameterChange(0, 0x21, 50, 90), 26));

    // A program received from the edit buffer: its dump came in on the MIDI
    // thread; the request went out last.
    m_pMidi->rig.emu.SetProgram(CEmulatedInstrument::kTargetEditBuffer, CEmulatedInstrument::MakeProgramPattern(3));
    CProgram* program = m_pMidi->rig.library.GetProgramList()->GetProgram(0);
    ASSERT_TRUE(Manager().ReceiveProgram(program, CMidiManager::kEditBuffer));
    Tick();
    const std::string in = Shown(w, 0);
    EXPECT_EQ(in.size(), 78u) << "the first 26 bytes of the dump";
    EXPECT_EQ(in.substr(0, 3), "F0 ");
    // The instrument's list is in order of arrival, so its last entry is the request that
    // ReceiveProgram sent.
    const std::vector<std::vector<uint8_t>> requests = m_pMidi->rig.emu.GetReceivedSysEx();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(Shown(w, 1), Hex(requests.back(), 26)) << "the request is the last message out";
    EXPECT_EQ(std::string(Page(w)->GetShownIn()), in);
}

TEST_F(MidiMonitorTest, ARepeatedMessageAndAnIdleTickDrawNothing)
{
    // Open would make a plain window, so the counting one is created, registered in g_sGlobal and
    // shown by hand. Its asUpdates holds the rectangles it was asked to redraw.
    auto* w = new CPaintCounting<CMidiMonitorWindow>;
    {
        const tagWindowParam param{m_pFrame, nullptr, nullptr, nullptr, nullptr, nullptr};
        ASSERT_TRUE(w->Create("MIDI Monitor", 10, 10, param));
        g_sGlobal.pMidiMonitorWindow = w;
        w->Show();
    }
    Tick();
    Manager().SendParameterChange(0x21, 50, 90);
    Tick();
    // The first message has been drawn by now. Clearing the list leaves only what the later ticks
    // cause.
    w->asUpdates.clear();
    Tick();
    EXPECT_TRUE(w->asUpdates.empty()) << "idle";
    Manager().SendParameterChange(0x21, 50, 90);
    Tick();
    EXPECT_TRUE(w->asUpdates.empty()) << "the same message again";
    // A value of 91 instead of 90 changes the text, so exactly one rectangle is expected, covering
    // the OUT line and leaving the IN line alone.
    Manager().SendParameterChange(0x21, 50, 91);
    Tick();
    ASSERT_EQ(w->asUpdates.size(), 1u);
    const tagHfcRect& r = w->asUpdates[0];
    EXPECT_EQ(r.top, 133) << "only the OUT line";
    EXPECT_EQ(r.bottom, 142);
}

TEST_F(MidiMonitorTest, AMessageWhileItIsClosedIsDroppedAndItOpensEmpty)
{
    // Nothing is kept for later: a message sent before the window exists must not show up once it
    // opens.
    Manager().SendParameterChange(0x21, 50, 90);
    CMidiMonitorWindow* w = OpenMonitor();
    Tick();
    EXPECT_EQ(Shown(w, 1), "");
    // This message is sent while the window is open, but the window goes before a tick can show
    // it. The next window must not inherit it.
    Manager().SendParameterChange(0x21, 50, 90);
    EXPECT_TRUE(w->Destroy(false));
    EXPECT_EQ(g_sGlobal.pMidiMonitorWindow, nullptr);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iShow, 0);
    // The echo now reaches no window.
    Manager().SendParameterChange(0x21, 50, 92);
    // Delivery runs while no window is registered, before the monitor is opened again.
    Deliver();
    CMidiMonitorWindow* again = OpenMonitor();
    Tick();
    EXPECT_EQ(Shown(again, 0), "");
    EXPECT_EQ(Shown(again, 1), "");
}

TEST_F(MidiMonitorTest, ItsPositionGoesToTheSettingsWhenItMoves)
{
    CMidiMonitorWindow* w = OpenMonitor();
    PlatSimulateUserMove(w->GetPlatWindow(), 300, 260);
    int x = 0, y = 0;
    w->GetWindowPosition(&x, &y);
    // The settings are compared with what the window itself reports, and only x is also checked
    // against the requested 300.
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iX, x);
    EXPECT_EQ(g_sGlobal.sMidiMonitorWindow.iY, y);
    EXPECT_EQ(x, 300);
}

TEST_F(MidiMonitorTest, TheWindowInTheThreeColourSchemes)
{
    const std::vector<uint8_t> change = CVxMidiProtocol::BuildParameterChange(0, 0x21, 50, 90);
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        // The scheme is set before the window opens, so that it is made and drawn in that scheme.
        g_sGlobal.iBackgroundColourInUse = scheme;
        CMidiMonitorWindow* w = OpenMonitor();
        Manager().SendParameterChange(0x21, 50, 90);
        m_pMidi->rig.emu.SetProgram(CEmulatedInstrument::kTargetEditBuffer, CEmulatedInstrument::MakeProgramPattern(3));
        ASSERT_TRUE(
            Manager().ReceiveProgram(m_pMidi->rig.library.GetProgramList()->GetProgram(0), CMidiManager::kEditBuffer));
        // The program request was the last message out, so the parameter change is sent again to
        // put its text back on the OUT line.
        Manager().SendParameterChange(0x21, 50, 90);
        Tick();
        Tick();
        EXPECT_EQ(Shown(w, 1), Hex(change, 26));
        // The text is drawn: the OUT line holds lit pixels of the font.
        const CHfcBmp* image = w->GetImage();
        // Row 137 lies within the OUT line, rows 133 to 142. The pixel at x 22 gives the
        // background, and the scan covers 42 characters of 6 pixels, 252 in all. Asking for more
        // than 20 differing pixels proves that text is there without fixing the shape of the font.
        const uint32_t back = image->GetPixel(22, 137);
        int differing = 0;
        for (int x = 23; x < 23 + 42 * 6; ++x)
            differing += image->GetPixel(x, 137) != back ? 1 : 0;
        EXPECT_GT(differing, 20);
        Render(w, std::string("midi-monitor-") + std::to_string(scheme));
        // The qualified name calls the base class version directly. The window has to be gone
        // before the next round opens one in another scheme.
        w->CHfcWindow::Destroy();
        Deliver();
    }
    // The scheme is global, so it is put back for the tests that follow.
    g_sGlobal.iBackgroundColourInUse = 0;
}
