// The status log: a ring of the last fifty lines, indexes kept inside it,
// lines cut and buffers bounded, each line one line, and window message 15
// for every line. Its lines made from outside text: a note wrapped with
// every word kept, a long name shortened in its middle so that its line
// fits whole, the names of a note shortened so that it takes three lines
// at most.
#include "framework/services/CLogManager.h"

#include "framework/dispatch/CPslMessageDispatchEngine.h"
#include "framework/services/CWindowManager.h"
#include "shell/AppGlobal.h"
#include "tests/framework/dispatch/FakeEventLoopPort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks the shape of the time prefix, then returns what follows its ten bytes. Callers hand it
// lines read into a buffer with room for the whole prefix; the six-byte buffer further down ends
// before the text begins, so it is checked by its length alone.
std::string Text(const char* line)
{
    // "hh:mm:ss  " then the text.
    EXPECT_GE(std::strlen(line), 10u);
    EXPECT_EQ(line[2], ':');
    EXPECT_EQ(line[5], ':');
    EXPECT_EQ(std::string(line + 8, 2), "  ");
    return std::string(line + 10);
}

TEST(CLogManager, RingKeepsTheLastFiftyLines)
{
    CLogManager log;
    char buf[128];
    for (int n = 0; n < CLogManager::kLineCount; ++n)
        EXPECT_FALSE(log.GetLog(buf, sizeof buf, n)) << "a fresh log is empty";
    EXPECT_FALSE(log.GetLog(buf, sizeof buf));

    for (int i = 1; i <= 51; ++i)
        log.AddLog(("line " + std::to_string(i)).c_str());
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "line 51");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 49));
    EXPECT_EQ(Text(buf), "line 2");
    // Without an n, GetLog gives the newest line, the same as n = 0.
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), "line 51");
    EXPECT_EQ(log.GetWriteIndex(), 1);

    log.ClearLog();
    for (int n = 0; n < CLogManager::kLineCount; ++n)
        EXPECT_FALSE(log.GetLog(buf, sizeof buf, n));
    EXPECT_EQ(log.GetWriteIndex(), 0);
}

TEST(CLogManager, NeverIndexesOutsideTheRing)
{
    CLogManager log;
    char buf[128];
    log.AddLog("only");
    // Write index 1: n = 0 is slot 0; n = 1 wraps to slot 49 (empty).
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "only");
    EXPECT_FALSE(log.GetLog(buf, sizeof buf, 1));
    // Write index 0 after a full turn: the newest line is slot 49.
    log.ClearLog();
    // Exactly one full turn: slot i holds the text of i and the write index is back at 0. The
    // newest line is then at 0 - 1, which has to wrap to slot 49, and n = 49 reaches slot 0.
    for (int i = 0; i < CLogManager::kLineCount; ++i)
        log.AddLog(std::to_string(i).c_str());
    EXPECT_EQ(log.GetWriteIndex(), 0);
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "49");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 49));
    EXPECT_EQ(Text(buf), "0");
    // Every slot is filled here, so a false can only come from the range check and not from an
    // empty slot. -50 and 50 are one whole turn away and would hit a filled slot if the index were
    // merely wrapped. INT32_MIN and INT32_MAX are there because arithmetic on them before the
    // check could overflow.
    for (int n : {-1, -50, -51, 50, 51, 1000000, INT32_MIN, INT32_MAX})
        EXPECT_FALSE(log.GetLog(buf, sizeof buf, n)) << n;
}

TEST(CLogManager, LinesAreCutAndBuffersBounded)
{
    CLogManager log;
    log.AddLog(std::string(300, 'a').c_str());
    // Larger than a stored line, so that the cut seen below is the one made when the line was
    // stored and not one made by GetLog.
    char buf[200];
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    // 127 bytes are the 10 of the time prefix and 117 of text; the terminating zero makes it 128.
    EXPECT_EQ(std::strlen(buf), 127u);
    EXPECT_EQ(Text(buf), std::string(117, 'a'));

    char small[6];
    // Filled with a byte other than zero, so that a length of 5 proves that GetLog itself wrote
    // the terminator, in the last of the six bytes.
    std::memset(small, 'z', sizeof small);
    ASSERT_TRUE(log.GetLog(small, sizeof small));
    EXPECT_EQ(std::strlen(small), 5u);

    // No half character at the cut: 116 ASCII letters, then a 2-byte one.
    log.AddLog((std::string(116, 'b') + "\xC3\xA9" + "c").c_str());
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    // The two-byte letter would take bytes 117 and 118 of the text, one more than fits. It is
    // dropped whole, and the "c" after it does not move up into the free byte.
    EXPECT_EQ(Text(buf), std::string(116, 'b'));

    // Format characters in a line are only text.
    log.AddLog("100% %s %n done");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), "100% %s %n done");
    // A null text is stored as an empty line: GetLog still succeeds and the line has its time
    // prefix.
    log.AddLog(nullptr);
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    EXPECT_EQ(Text(buf), "");

    // A name in a line stays in it, whatever it holds: no second line, no
    // command for the terminal the echo goes to.
    log.AddLog("Can not open file \"a\nb\x1B[2J.tolvane2_all\".");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf));
    // The line break becomes a blank and the escape byte becomes U+FFFD. The "[2J" after it stays,
    // since without the escape byte it is plain text.
    EXPECT_EQ(Text(buf), "Can not open file \"a b\xEF\xBF\xBD[2J.tolvane2_all\".");
}

using namespace std::string_literals;

// "\xEF\xBF\xBD", U+FFFD, and "…".
const std::string R = "\xEF\xBF\xBD";
// One character but three bytes. Room is counted in bytes, so a shortened name gives up three of
// them to this mark.
const std::string E = "\xE2\x80\xA6";

// GetPrintable replaces what can not be shown, so text that comes back unchanged had nothing to
// replace: no broken UTF-8 sequence, and no control byte either.
bool IsWholeUtf8(const std::string& text)
{
    return CLogManager::GetPrintable(text) == text;
}

TEST(CLogManager, ANoteWrapsAtBlanksWithEveryWordKept)
{
    struct Case {
        const char* what;
        std::string note;
        std::vector<std::string> lines;
    };
    // 73 bytes with the blank at the end. The folder below takes 27 once its four escape bytes are
    // three bytes each, and ": No such file or" takes 17. That makes 117, a line filled to its
    // last byte, so "directory" goes to the next one.
    const std::string words = "One editor per user: later starts open editors of their own: cannot make ";
    const std::string folder = "/tmp/x/no\x1B\x1B\x1B\x1Bsuch/x";
    const std::string shownFolder = "/tmp/x/no" + R + R + R + R + "such/x";
    // 120 bytes: 100 letters and ten of two bytes. A line has 17 bytes left after the 100, room
    // for eight of the ten (16 bytes); the last byte stays unused rather than splitting the ninth,
    // and the other two start the next line.
    const std::string longWord =
        std::string(100, 'w') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    // clang-format off
    const Case cases[] = {
        {"short: one line as it is",             "a note",                      {"a note"}},
        {"empty: no line",                       "",                            {}},
        {"escape bytes: their U+FFFD counted before the break",
         words + folder + ": No such file or directory",
         {words + shownFolder + ": No such file or", "directory"}},
        {"line breaks and tabs are blanks",      "a\n\nb\tc",                  {"a b c"}},
        {"a word longer than a line, cut between characters",
         longWord + " end",
         {std::string(100, 'w') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
          "\xC3\xA9\xC3\xA9 end"}},
        {"blanks at a break are dropped",        std::string(117, 'x') + "   y", {std::string(117, 'x'), "y"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = CLogManager::WrapNote(c.note);
        EXPECT_EQ(lines, c.lines);
        // Stored as they are: nothing cut off the end of one.
        CLogManager log;
        // An empty note gives no lines, so nothing is stored for it. For the others, reading back
        // the same text shows that AddLog has nothing left to replace or cut in what WrapNote
        // returns.
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), CLogManager::kTextRoom);
            log.AddLog(line.c_str());
            char buf[CLogManager::kLineSize];
            ASSERT_TRUE(log.GetLog(buf, sizeof buf));
            EXPECT_EQ(Text(buf), line);
        }
    }
}

TEST(CLogManager, ALongNameIsShortenedInItsMiddleSoThatItsLineFits)
{
    // 120 bytes, too long for a line even with no words around it.
    const std::string longName =
        "Live Set for the Spring Tour with the Choir and the Strings, the second night in the old hall, final take "
        "3.tolvane2_all";
    // Holds an escape byte, a line break and a lone UTF-8 lead byte near its start, and a
    // three-byte character near its end, so both halves kept by the shortening have something that
    // could be broken or miscounted.
    const std::string oddName = "Caf\xC3\xA9 \x1B[2J\n\xF0 " + std::string(120, 'z') + " \xE2\x82\xAC.tolvane2_prog";
    struct Case {
        const char* what;
        // Only the pieces wrapped in LogName may lose characters. The plain ones are the message's
        // own words, and the expected lines hold them complete.
        LogPieces pieces;
        std::vector<std::string> kept;  // what the line holds, in order
    };
    const Case cases[] = {
        {"fits: as it is",
         {"File opened \"", LogName("Bank A.tolvane2_all"), "\""},
         {"File opened \"Bank A.tolvane2_all\""}},
        {"File opened",
         {"File opened \"", LogName(longName), "\""},
         {"File opened \"Live Set", E, "take 3.tolvane2_all\""}},
        {"Not a Tolvane 2 file",
         {"Not a Tolvane 2 file: \"", LogName(longName), "\""},
         {"Not a Tolvane 2 file: \"Live Set", E, "take 3.tolvane2_all\""}},
        {"a name and why",
         {"\"", LogName(longName), "\": you may not read it"},
         {"\"Live Set", E, "take 3.tolvane2_all\": you may not read it"}},
        {"a name and a folder share the room",
         {"\"", LogName(longName), "\": you may not write in the folder \"", LogName("/media/music/" + longName), "\""},
         {"\"Live Set", E, ".tolvane2_all\": you may not write in the folder \"/media/music", E, ".tolvane2_all\""}},
        {"a short name stays whole beside a long one",
         {"\"", LogName("Set.tolvane2_all"), "\": the folder \"", LogName("/media/music/" + longName + "/" + longName),
          "\""},
         {"\"Set.tolvane2_all\": the folder \"/media/music/Live Set", E, "3.tolvane2_all\""}},
        {"multibyte UTF-8 and control bytes",
         {"File opened \"", LogName(oddName), "\""},
         {"File opened \"Caf\xC3\xA9 " + R + "[2J " + R + " zzz", E, "zzz \xE2\x82\xAC.tolvane2_prog\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = CLogManager::FitLine(c.pieces);
        EXPECT_LE(line.size(), CLogManager::kTextRoom) << line;
        EXPECT_TRUE(IsWholeUtf8(line)) << line;
        // Each search starts behind the part found before, so the parts have to come in the order
        // given and can not overlap. A part that is missing leaves the position as it was, and the
        // later ones are still looked for.
        size_t at = 0;
        for (const std::string& part : c.kept) {
            const size_t found = line.find(part, at);
            EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in " << line;
            at = found == std::string::npos ? at : found + part.size();
        }
        // A single expected part means that nothing was shortened, so the line has to equal it,
        // not just contain it.
        EXPECT_TRUE(c.kept.size() > 1 || line == c.kept[0]) << line;
        // The search alone would accept extra text before the first part or after the last; these
        // two comparisons tie them to the ends of the line.
        EXPECT_EQ(line.compare(0, c.kept[0].size(), c.kept[0]), 0) << line;
        EXPECT_EQ(line.compare(line.size() - c.kept.back().size(), std::string::npos, c.kept.back()), 0) << line;
    }
    // In any room a shortened name keeps its start, its extension and
    // valid UTF-8; never less than the least a name keeps.
    for (size_t room = CLogManager::kMinNameSize; room < longName.size(); ++room) {
        SCOPED_TRACE(room);
        const std::string name = CLogManager::ShortenName(longName, room);
        EXPECT_LE(name.size(), room);
        // The shortening has to use the room it is given: at most two bytes may stay empty.
        EXPECT_GE(name.size(), room - 2);
        EXPECT_EQ(name.compare(0, 4, "Live"), 0) << name;
        EXPECT_NE(name.find(E), std::string::npos) << name;
        // 13 is the length of ".tolvane2_all", the extension that has to survive in any room.
        EXPECT_EQ(name.compare(name.size() - 13, 13, ".tolvane2_all"), 0) << name;
    }
    // The words alone exceed the 117 bytes. The name is still not dropped but goes down to
    // kMinNameSize, so FitLine can return more than kTextRoom here.
    const std::string wide = CLogManager::FitLine({std::string(200, 'x'), LogName(longName)});
    EXPECT_EQ(wide, std::string(200, 'x') + CLogManager::ShortenName(longName, CLogManager::kMinNameSize));
}

// A note that names a folder takes at most three lines however long the
// name: the names are shortened, each word of ours kept; words alone too
// many for three lines end in "…". A note that fits is wrapped as ever.
TEST(CLogManager, ANoteTakesAtMostThreeLinesItsNamesShortenedFirst)
{
    std::string folder = "/tmp/parent";
    // Seven parts of a slash and 200 letters, with 11 bytes before and 2 after them: 1420 bytes.
    // There is no blank in it at which a line could break.
    for (int i = 0; i < 7; ++i)
        folder += "/" + std::string(200, static_cast<char>('a' + i));
    folder += "/x";
    ASSERT_GE(folder.size(), 1400u);
    const std::string lead = "One editor per user: later starts open editors of their own: cannot make ";
    // Used twice in the last case, which comes to 805 bytes without any name. Three lines hold 3 *
    // 117 = 351, so the words themselves have to be cut.
    const std::string words(400, 'w');
    struct Case {
        const char* what;
        LogPieces pieces;
        std::vector<std::string> kept;  // what the lines hold, in order
        // False where the note fits; such a note must then wrap exactly as its plain text does.
        bool shortened;
    };
    const Case cases[] = {
        {"fits: as it is",
         {lead, LogName("/run/user/1000/tolvane2-editor"), ": No such file or directory"},
         {lead + "/run/user/1000/tolvane2-editor: No such file or directory"},
         false},
        {"a folder of 1400 bytes",
         {lead, LogName(folder), ": No such file or directory"},
         {lead + "/tmp/parent/", E, "/x: No such file or directory"},
         true},
        {"two long names share the room",
         {"another start holds ", LogName(folder + "/editor.lock"), " but does not answer at ",
          LogName(folder + "/editor.socket")},
         {"another start holds /tmp/parent/", E, "editor.lock but does not answer at /tmp/parent/", E, "editor.socket"},
         true},
        {"words alone too many", {words + " " + words + " end"}, {std::string(CLogManager::kTextRoom, 'w'), E}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = CLogManager::WrapNote(c.pieces);
        EXPECT_LE(lines.size(), CLogManager::kMaxNoteLines);
        std::string text, joined;
        for (const tagLogPiece& piece : c.pieces)
            text += piece.sText;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), CLogManager::kTextRoom) << line;
            EXPECT_TRUE(IsWholeUtf8(line)) << line;
            // Puts back the blank that a break removed, so that a part running over two lines is
            // found. In the first case the line is full after "No such file" (73 + 30 + 14 = 117),
            // and the part goes on in the second line. Where a long word was cut, this adds a
            // blank that was never there, so no expected part may span such a cut.
            joined += (joined.empty() ? "" : " ") + line;
        }
        if (!c.shortened) {
            EXPECT_EQ(lines, CLogManager::WrapNote(text));
        }
        size_t at = 0;
        for (const std::string& part : c.kept) {
            const size_t found = joined.find(part, at);
            EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in " << joined;
            at = found == std::string::npos ? at : found + part.size();
        }
        EXPECT_EQ(joined.compare(joined.size() - c.kept.back().size(), std::string::npos, c.kept.back()), 0) << joined;
    }
}

// Keeps what arrived in three lists filled together: the same index in each belongs to the same
// message.
class Listener final : public CWindowManagerListener {
public:
    void OnMessageReceived(CWindowManager*, tagWindowMessage m, CWindowManagerListener* sender) override
    {
        aiIds.push_back(m.id);
        apSenders.push_back(sender);
        auNumbers.push_back(CLogManager::GetLineNumber(m));
    }
    std::vector<int32_t> aiIds;
    std::vector<uint64_t> auNumbers;
    std::vector<CWindowManagerListener*> apSenders;
};

TEST(CLogManager, EveryLineIsAnnouncedLaterWithMessage15)
{
    FakeEventLoopPort port;
    CPslMessageDispatchEngine engine{&port};
    CWindowManager manager{&engine};
    ASSERT_TRUE(manager.Create());
    Listener window;
    ASSERT_TRUE(manager.AddWindow(nullptr, &window, tagWindowId()));
    CLogManager log;
    // LogPrintf finds the log and the window manager through g_sGlobal, so both pointers are set
    // before the first line is written.
    InstallAppGlobalServiceHooks();
    g_sGlobal.pWindowManager = &manager;
    g_sGlobal.pLogManager = &log;

    LogPrintf("File opened \"%s\"", "Preset_01.tolvane2_all");
    EXPECT_TRUE(window.aiIds.empty()) << "posted, never delivered inside the call";
    std::thread worker([] { LogPrintf("%s : %s", "from", "another thread"); });
    // Joined before the queue is flushed, so both messages are waiting by then and their order is
    // fixed: this thread's line is number 1, the worker's number 2.
    worker.join();
    engine.OnFlushQueue();
    // Stops the test if a message is missing, as the lines below index into the lists.
    ASSERT_EQ(window.aiIds.size(), 2u);
    EXPECT_EQ(window.aiIds[0], 15);
    EXPECT_EQ(window.apSenders[0], &log);
    // Each carries the number of its line: the first line stored is 1.
    EXPECT_EQ(window.auNumbers, (std::vector<uint64_t>{1, 2}));
    // The number is split over two 32-bit fields: p1 = -1 gives the low half with all bits set, p2
    // = 1 adds 2^32, together 2^33 - 1. Widening p1 with its sign would fill the high half with
    // ones and lose p2.
    tagWindowMessage far;
    far.p1 = -1;
    far.p2 = 1;
    EXPECT_EQ(CLogManager::GetLineNumber(far), (uint64_t{1} << 33) - 1) << "all 64 bits";
    char buf[128];
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 1));
    EXPECT_EQ(Text(buf), "File opened \"Preset_01.tolvane2_all\"");
    ASSERT_TRUE(log.GetLog(buf, sizeof buf, 0));
    EXPECT_EQ(Text(buf), "from : another thread");

    // The manager and the log are locals of this test, so the global record must not keep pointing
    // to them. The LogPrintf below then runs with the hooks still in place but no log behind them.
    g_sGlobal.pWindowManager = nullptr;
    g_sGlobal.pLogManager = nullptr;
    // The window is declared after the manager and so destroyed before it; it has to leave the
    // manager's list first.
    manager.DeleteWindow(&window);
    LogPrintf("nothing happens without a log manager");
    RemoveAppGlobalServiceHooks();
}

}  // namespace
