// The status log window: its title and kind (where it opens: the MIDI
// monitor's test), the nine newest of the log's 50 lines with the oldest at
// the top, a line longer than a row read whole in two, the LED lit by a new
// line and dark after its steps, nothing drawn once it is dark, its
// position and show flag, and the window rendered in the three schemes.
#include "shell/CStatusLogWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CStatusLogLayer.h"
#include "shell/ToolWindowLayout.h"
#include "tests/support/ShellTestWindows.h"
#include "tests/support/ShellWindowEnv.h"

using namespace shelltest;

namespace {

class StatusLogTest : public ShellWindowEnv {
protected:
    CStatusLogWindow* OpenLog()
    {
        CStatusLogWindow* w = CStatusLogWindow::Open(m_pFrame);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static std::string Line(CStatusLogWindow* w, int i)
    {
        char text[256] = {};
        w->GetLogLayer()->GetLine(i)->GetText(text, sizeof(text));
        return text;
    }
    // A line as the log keeps it: behind its ten-character time stamp.
    static std::string Text(const std::string& line) { return line.size() > 10 ? line.substr(10) : ""; }
    void AddLines(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            m_pLog->AddLog(("Line " + std::to_string(i)).c_str());
        Deliver();
    }
    static int Led(CStatusLogWindow* w) { return w->GetLogLayer()->GetLed()->GetIntValue(); }
};

}  // namespace

TEST_F(StatusLogTest, TheWindowIsTheStatusLogToolWindow)
{
    const int32_t number = m_pRegistry->GetNextWindowNumber();
    CStatusLogWindow* w = OpenLog();
    EXPECT_EQ(g_sGlobal.pStatusLogWindow, w);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iShow, 1);
    char title[64] = {};
    w->GetTitle(title, sizeof(title));
    EXPECT_STREQ(title, "Log");
    EXPECT_EQ(w->GetWindowId().windowNumber, number);
    EXPECT_EQ(w->GetWindowId().kind, kWindowKindStatusLog);
    EXPECT_EQ(w->GetProgramIndex(), -1);
    EXPECT_EQ(w->GetTimbre(), -1);
    EXPECT_EQ(w->GetWidth(), 600);
    EXPECT_EQ(w->GetHeight(), 178);
    EXPECT_EQ(CStatusLogWindow::Open(m_pFrame), w);
    PlatSimulateUserMove(w->GetPlatWindow(), 320, 240);
    int x = 0, y = 0;
    w->GetWindowPosition(&x, &y);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iX, x);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iY, y);
    EXPECT_TRUE(w->Destroy(false));
    EXPECT_EQ(g_sGlobal.pStatusLogWindow, nullptr);
    EXPECT_EQ(g_sGlobal.sStatusLogWindow.iShow, 0);
}

TEST_F(StatusLogTest, ThreeLinesFillTheTopThreeOldestFirst)
{
    AddLines(1, 3);
    CStatusLogWindow* w = OpenLog();
    EXPECT_EQ(Text(Line(w, 0)), "Line 1");
    EXPECT_EQ(Text(Line(w, 1)), "Line 2");
    EXPECT_EQ(Text(Line(w, 2)), "Line 3");
    EXPECT_EQ(Line(w, 0).substr(2, 1), ":") << "behind its time stamp";
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(Line(w, i), "") << i;
    EXPECT_EQ(Led(w), 15) << "lit when it opens";
}

TEST_F(StatusLogTest, ANewLineMovesTheOthersUpAndRelightsTheLed)
{
    AddLines(1, 12);
    CStatusLogWindow* w = OpenLog();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Text(Line(w, i)), "Line " + std::to_string(4 + i)) << "the nine newest of the log";
    for (int t = 0; t < 15; ++t)
        Tick();
    EXPECT_EQ(Led(w), 0) << "dark after its steps";
    AddLines(13, 13);
    EXPECT_EQ(Led(w), 15);
    EXPECT_EQ(Text(Line(w, 0)), "Line 5");
    EXPECT_EQ(Text(Line(w, 8)), "Line 13");
    Tick();
    EXPECT_EQ(Led(w), 14);
}

TEST_F(StatusLogTest, ALineLongerThanARowBreaksAtABlankAndGoesOnPastTheTimeStamp)
{
    // Rows of 20 characters behind a stamp of 10, to keep the lines short.
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"short", "12:00:00  short", {"12:00:00  short"}},
        {"a full row", "12:00:00  abcdefghij", {"12:00:00  abcdefghij"}},
        {"after the last blank that fits",
         "12:00:00  one two three four",
         {"12:00:00  one two", "          three four"}},
        {"a blank where the row ends", "12:00:00  abcdefghij klm", {"12:00:00  abcdefghij", "          klm"}},
        {"no blank: where the row is full", "12:00:00  abcdefghijklmnop", {"12:00:00  abcdefghij", "          klmnop"}},
        {"not inside a character", "12:00:00  abcdefghi\xC3\xA9xyz", {"12:00:00  abcdefghi", "          \xC3\xA9xyz"}},
        {"not in the stamp's blanks",
         "12:00:00  abcdefghijklmnopqrstuvwxyz0123456789",
         {"12:00:00  abcdefghij", "          klmnopqrst", "          uvwxyz0123", "          456789"}},
        {"empty", "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CStatusLogLayer::WrapLine(c.line, 20, 10), c.rows);
    }
}

TEST_F(StatusLogTest, EveryLineIsShownWholeTheLongOnesInTwoRows)
{
    // The longest line the log keeps: 117 characters behind the stamp.
    std::string text = "No MIDI system (neither the ALSA sequencer /dev/snd/seq nor a JACK server is available):";
    text += " running without ports";
    while (text.size() < 117)
        text += " x";
    text.resize(117);
    AddLines(1, 12);
    m_pLog->AddLog(text.c_str());
    Deliver();
    CStatusLogWindow* w = OpenLog();
    const int columns = kStatusLogFirstLine.iChars;
    // Seven short lines and the long one in the last two rows.
    EXPECT_EQ(Text(Line(w, 0)), "Line 6");
    EXPECT_EQ(Text(Line(w, 6)), "Line 12");
    const std::string first = Line(w, 7);
    const std::string second = Line(w, 8);
    EXPECT_LE(first.size(), static_cast<size_t>(columns));
    EXPECT_LE(second.size(), static_cast<size_t>(columns));
    ASSERT_EQ(second.substr(0, 10), std::string(10, ' ')) << "the time stamp stands alone";
    EXPECT_EQ(Text(first) + " " + second.substr(10), text) << "nothing is lost at the break";

    // Newer short lines push it up, whole, until it no longer fits: then its
    // rows stay empty at the top and the newest line is still the lowest.
    AddLines(13, 19);
    EXPECT_EQ(Line(w, 0), first);
    EXPECT_EQ(Line(w, 1), second);
    EXPECT_EQ(Text(Line(w, 8)), "Line 19");
    AddLines(20, 20);
    EXPECT_EQ(Line(w, 0), "");
    EXPECT_EQ(Text(Line(w, 1)), "Line 13");
    EXPECT_EQ(Text(Line(w, 8)), "Line 20");
}

TEST_F(StatusLogTest, OnceTheLedIsDarkATickDrawsNothing)
{
    auto* w = new CPaintCounting<CStatusLogWindow>;
    ASSERT_TRUE(w->Create("Log", 10, 10, tagWindowParam{m_pFrame, nullptr, nullptr, nullptr, nullptr, nullptr}));
    w->Show();
    Tick();
    w->asUpdates.clear();
    Tick();
    ASSERT_EQ(w->asUpdates.size(), 1u) << "the LED's step";
    EXPECT_EQ(w->asUpdates[0].left, 571);
    EXPECT_EQ(w->asUpdates[0].right - w->asUpdates[0].left, 14);
    for (int t = 0; t < 20; ++t)
        Tick();
    w->asUpdates.clear();
    Tick();
    Tick();
    EXPECT_TRUE(w->asUpdates.empty());
    // A new line: the lines that changed and the LED.
    m_pLog->AddLog("A new line");
    Deliver();
    Tick();
    EXPECT_FALSE(w->asUpdates.empty());
}

TEST_F(StatusLogTest, TheWindowInTheThreeColourSchemes)
{
    m_pLog->AddLog("MIDI: ALSA sequencer, ports \"TL2SoundEditor\"");
    m_pLog->AddLog("File opened \"Factory.tolvane2_all\"");
    m_pLog->AddLog("Received all data from the instrument.");
    m_pLog->AddLog("Save to \"My Sounds.tolvane2_all\" complete.");
    Deliver();
    for (int scheme = 0; scheme < 3; ++scheme) {
        SCOPED_TRACE(scheme);
        g_sGlobal.iBackgroundColourInUse = scheme;
        CStatusLogWindow* w = OpenLog();
        Tick();
        Tick();
        // The LED is lit: its centre differs from the panel beside it.
        const CHfcBmp* image = w->GetImage();
        EXPECT_NE(image->GetPixel(578, 56), image->GetPixel(560, 40));
        Render(w, std::string("status-log-") + std::to_string(scheme));
        w->CHfcWindow::Destroy();
        Deliver();
    }
    g_sGlobal.iBackgroundColourInUse = 0;
}
