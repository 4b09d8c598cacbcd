// The hand-over socket in this process. The running editor's side: a start
// that holds the lock takes no connection until it is told to listen, and
// lets go of the lock and the socket either way; what the receiver kept
// counts once the peer has read the answer, and is forgotten when the peer
// closed with the answer unread; while the editor decides whether it ends,
// the messages wait, their starts hear so (those that know it), and they
// are offered once it goes on, or told it ends. A later start's side: it
// waits for an editor deciding and runs the editor itself when that one
// ends, or says it was still ending when its wait is over; a full editor
// and one deciding are named in the words the program gives.
#include "platform/qt/PlatInstance.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"
#include "tests/platform/qt/PumpUntil.h"
#include "tests/support/FakeRunningEditor.h"
#include "tests/support/SocketPeer.h"

namespace {

using plattest::PumpUntil;

// A connected socket to path (-1: the connect failed).
using CPeer = CSocketPeer;

// The editor already running, as a later start in this process meets it: a
// thread of the test's own that holds the lock and listens at the socket,
// reads each connection's whole message, and answers it with the steps
// given, one after the other (a pause, then the bytes); then it closes the
// connection. With unlockAfterMs it ends after the first connection, as an
// editor does: its socket removed at once, the lock let go that much later
// (-1: it goes on until it goes).
class CScriptedEditor {
public:
    struct Step {
        int32_t pauseMs;
        std::string bytes;
    };
    CScriptedEditor(const std::string& folder, std::vector<Step> steps, int32_t unlockAfterMs = -1)
        : m_aSteps(std::move(steps)),
          m_mEditor(
              folder, [this, unlockAfterMs](int fd) { return Serve(fd) && unlockAfterMs < 0; },
              std::max(unlockAfterMs, 0))
    {
    }
    bool IsListening() const { return m_mEditor.IsListening(); }
    // The versions of the messages the connections brought, in order.
    std::vector<uint32_t> Versions()
    {
        const std::lock_guard<std::mutex> lock(m_mMutex);
        return m_aVersions;
    }

private:
    // Always true: the connection is done with either way.
    bool Serve(int fd)
    {
        std::string bytes;
        PlatHandOverMessage message;
        if (!CFakeRunningEditor::ReadMessage(fd, 5000, &bytes, [&message](const std::string& b) {
                return PlatHandOverDecodeMessage(b.data(), b.size(), &message, nullptr);
            }))
            return true;
        {
            const std::lock_guard<std::mutex> lock(m_mMutex);
            m_aVersions.push_back(message.version);
        }
        for (const Step& step : m_aSteps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.pauseMs));
            (void)::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
        }
        return true;
    }

    std::vector<Step> m_aSteps;
    std::mutex m_mMutex;
    std::vector<uint32_t> m_aVersions;
    // Last: its thread ends before the rest goes.
    CFakeRunningEditor m_mEditor;
};

class PlatInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PlatEventLoopInitialise(0, nullptr, "tl2test")); }
    void SetUp() override
    {
        char folder[] = "/tmp/tl2plinstXXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_sFolder = folder;
        const char* old = std::getenv(kPlatInstanceFolderVariable);
        m_sOldFolder = old != nullptr ? old : "";
        ::setenv(kPlatInstanceFolderVariable, m_sFolder.c_str(), 1);
        m_sSocket = PlatInstanceSocketPath(m_sFolder);
    }
    void TearDown() override
    {
        PlatInstanceEnd();
        ::setenv(kPlatInstanceFolderVariable, m_sOldFolder.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_sFolder, ignored);
    }
    // Whether another process could take the lock now.
    bool LockIsFree() const
    {
        PlatNote why;
        const int lock = PlatInstanceTryLock(m_sFolder, &why);
        PlatInstanceUnlock(lock);
        return lock >= 0;
    }

    std::string m_sFolder;
    std::string m_sOldFolder;
    std::string m_sSocket;
};

}  // namespace

TEST_F(PlatInstanceTest, AStartTakesNoConnectionUntilItListensAndLetsGoEitherWay)
{
    struct Case {
        const char* what;
        bool listen;
    };
    const Case cases[] = {{"holding the lock, not yet listening", false}, {"listening", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatNote note;
        ASSERT_EQ(PlatInstanceStart({}, 0, &note), PlatInstanceRole::kRunning) << note;
        EXPECT_FALSE(LockIsFree());
        EXPECT_TRUE(std::filesystem::exists(m_sSocket)) << "the socket is in its place";
        EXPECT_EQ(CPeer(m_sSocket).Get(), -1) << "a connection was taken before the start was done";
        if (c.listen) {
            PlatNote why;
            ASSERT_TRUE(PlatInstanceListen(&why)) << why;
            EXPECT_TRUE(PlatInstanceListen(&why)) << "listening again is nothing";
            EXPECT_GE(CPeer(m_sSocket).Get(), 0);
        }
        PlatInstanceEnd();
        EXPECT_TRUE(LockIsFree());
        EXPECT_FALSE(std::filesystem::exists(m_sSocket));
        EXPECT_EQ(CPeer(m_sSocket).Get(), -1);
        // Nothing to listen at once it has ended.
        PlatNote why;
        EXPECT_FALSE(PlatInstanceListen(&why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(PlatInstanceTest, WhatWasKeptCountsOnceThePeerHasReadTheAnswer)
{
    PlatNote note;
    ASSERT_EQ(PlatInstanceStart({}, 0, &note), PlatInstanceRole::kRunning) << note;
    PlatNote why;
    ASSERT_TRUE(PlatInstanceListen(&why)) << why;
    std::vector<std::string> offered;
    std::map<uint64_t, std::string> itemOf;
    std::map<std::string, bool> settled;
    const PlatInstanceReceiver receiver = {[&](uint64_t handOver, const PlatHandOverMessage& message) {
                                               offered.push_back(message.items.at(0));
                                               itemOf[handOver] = message.items.at(0);
                                               return PlatHandOverKept{message.items.size(), false};
                                           },
                                           [&](uint64_t handOver, bool answered) {
                                               EXPECT_EQ(settled.count(itemOf[handOver]), 0u) << "settled twice";
                                               settled[itemOf[handOver]] = answered;
                                           }};
    PlatInstanceSetReceiver(receiver);
    struct Case {
        const char* item;
        bool endOurSide;  // before the answer
        bool read;        // the answer, before closing
        bool answered;
    };
    const Case cases[] = {
        {"/read", false, true, true},
        {"/read, our side ended first", true, true, true},
        {"/left unread", false, false, false},
        {"/left unread, our side ended first", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        CPeer peer(m_sSocket);
        ASSERT_GE(peer.Get(), 0);
        const std::string message = PlatHandOverEncode({c.item})[0];
        ASSERT_EQ(::send(peer.Get(), message.data(), message.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(message.size()));
        if (c.endOurSide)
            ::shutdown(peer.Get(), SHUT_WR);
        // The answer arrives; the hand-over waits for what the peer does.
        pollfd p{peer.Get(), POLLIN, 0};
        ASSERT_TRUE(PumpUntil([&] { return ::poll(&p, 1, 0) > 0; }));
        PlatProcessPendingEvents(10);
        EXPECT_EQ(settled.count(c.item), 0u) << "settled before the peer did anything";
        if (c.read) {
            char answer[8];
            EXPECT_EQ(::recv(peer.Get(), answer, sizeof answer, 0), 1);
            EXPECT_EQ(answer[0], 'K');
            // A peer that ended its side also sees the end after the answer.
            EXPECT_EQ(::recv(peer.Get(), answer, sizeof answer, 0), 0);
        }
        peer.Close();
        ASSERT_TRUE(PumpUntil([&] { return settled.count(c.item) > 0; }));
        EXPECT_EQ(settled[c.item], c.answered);
    }
    // A peer that closed before its message was looked at is offered nothing.
    PlatInstanceEnd();
    ASSERT_EQ(PlatInstanceStart({}, 0, &note), PlatInstanceRole::kRunning) << note;
    PlatInstanceSetReceiver(receiver);
    {
        CPeer gone(m_sSocket);
        EXPECT_EQ(gone.Get(), -1) << "taken before listening";
    }
    ASSERT_TRUE(PlatInstanceListen(&why)) << why;
    {
        CPeer gone(m_sSocket);
        ASSERT_GE(gone.Get(), 0);
        const std::string message = PlatHandOverEncode({"/closed at once"})[0];
        ASSERT_EQ(::send(gone.Get(), message.data(), message.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(message.size()));
        // Its messages arrive before the loop looks: it has gone by then.
    }
    CPeer last(m_sSocket);
    ASSERT_GE(last.Get(), 0);
    const std::string message = PlatHandOverEncode({"/last"})[0];
    ASSERT_EQ(::send(last.Get(), message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
    ASSERT_TRUE(PumpUntil([&] { return !offered.empty() && offered.back() == "/last"; }));
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "/closed at once"), 0) << "offered after its peer had gone";
}

// An editor that answers that it has as many documents open as it keeps
// is named so in the start's note in the words the program gives, the
// platform's own speaking only of documents.
TEST_F(PlatInstanceTest, AFullEditorIsNamedInTheWordsTheProgramGives)
{
    struct Case {
        const char* what;
        const char* full;  // null: the platform's own words
        std::string says;
    };
    const Case cases[] = {
        {"the platform's words", nullptr,
         "has as many documents open as it keeps open at once: the file was not taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CScriptedEditor editor(m_sFolder, {{0, PlatHandOverEncodeAnswer(0, 1, true)}});
        ASSERT_TRUE(editor.IsListening());
        PlatNote note;
        EXPECT_EQ(PlatInstanceStart({"/srv/a.tolvane2_all"}, 5000, &note), PlatInstanceRole::kNotAllTaken);
        EXPECT_NE(note.Text().find("(process " + std::to_string(::getpid()) + ") " + c.says), std::string::npos)
            << note;
    }
}

// An editor that keeps the first of a message's items turns the rest away:
// the start is told which, in the order it was given them, with those too
// long to hand over, so that it can name them; a start whose files were
// all taken is told nothing.
TEST_F(PlatInstanceTest, TheItemsAnEditorDidNotTakeAreToldInTheirOrder)
{
    const std::string tooLong = "/" + std::string(kPlatHandOverMaxItemSize, 'x');
    struct Case {
        const char* what;
        std::vector<std::string> items;
        std::string answer;
        PlatInstanceRole role;
        std::vector<std::string> notTaken;
    };
    const Case cases[] = {
        {"the first kept",
         {"/a", tooLong, "/b", "/c"},
         PlatHandOverEncodeAnswer(1, 3, true),
         PlatInstanceRole::kNotAllTaken,
         {tooLong, "/b", "/c"}},
        {"none kept",
         {"/a", "/b"},
         PlatHandOverEncodeAnswer(0, 2, false),
         PlatInstanceRole::kNotAllTaken,
         {"/a", "/b"}},
        {"all kept but one too long",
         {"/a", tooLong},
         PlatHandOverEncodeAnswer(1, 1, false),
         PlatInstanceRole::kNotAllTaken,
         {tooLong}},
        {"all kept", {"/a", "/b"}, PlatHandOverEncodeAnswer(2, 2, false), PlatInstanceRole::kHandedOver, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CScriptedEditor editor(m_sFolder, {{0, c.answer}});
        ASSERT_TRUE(editor.IsListening());
        std::vector<std::vector<std::string>> told;
        PlatInstanceStartOptions options;
        options.fnNotTaken = [&told](const std::vector<std::string>& items) { told.push_back(items); };
        PlatNote note;
        EXPECT_EQ(PlatInstanceStart(c.items, 5000, &note, options), c.role) << note;
        const std::vector<std::vector<std::string>> expected = c.notTaken.empty()
                                                                   ? std::vector<std::vector<std::string>>{}
                                                                   : std::vector<std::vector<std::string>>{c.notTaken};
        EXPECT_EQ(told, expected);
    }
}

namespace {

// Reads what the editor sends a peer within waitMs, until it closes the
// connection ("|end" then) or the time is up.
std::string ReadFor(int fd, int waitMs)
{
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        PlatProcessPendingEvents(5);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0) {
            char buffer[64];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0)
                return got + "|end";
            if (n > 0)
                got.append(buffer, static_cast<size_t>(n));
        }
        if (std::chrono::steady_clock::now() >= until)
            return got;
    }
}

// Sends the message for one item in that version; false when it did not go.
bool SendItem(const CPeer& peer, const std::string& item, uint32_t version)
{
    const std::string message = PlatHandOverEncode({item}, nullptr, version)[0];
    return peer.Get() >= 0 &&
           ::send(peer.Get(), message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
}

}  // namespace

// While the editor decides whether it ends, a message waits: a start of the
// later version hears every few seconds that it is not forgotten, one of an
// earlier version hears nothing and is never told its files were taken.
// The editor goes on: each is offered in its order and answered as ever,
// one whose start gave up meanwhile not at all. It ends instead: the later
// start is told so, the earlier one finds its connection closed, and
// neither was offered.
TEST_F(PlatInstanceTest, WhileTheEditorDecidesAMessageWaitsForItsAnswer)
{
    PlatNote note;
    ASSERT_EQ(PlatInstanceStart({}, 0, &note), PlatInstanceRole::kRunning) << note;
    PlatNote why;
    ASSERT_TRUE(PlatInstanceListen(&why)) << why;
    std::vector<std::string> offered;
    PlatInstanceSetReceiver({[&](uint64_t, const PlatHandOverMessage& message) {
                                 offered.push_back(message.items.at(0));
                                 return PlatHandOverKept{message.items.size(), false};
                             },
                             [](uint64_t, bool) {}});
    const std::string wait = PlatHandOverWaitAnswer();

    PlatInstanceHoldAnswers(true);
    CPeer later(m_sSocket), earlier(m_sSocket), gone(m_sSocket);
    ASSERT_TRUE(SendItem(later, "/later", kPlatHandOverVersion));
    ASSERT_TRUE(SendItem(earlier, "/earlier", kPlatHandOverSecondVersion));
    ASSERT_TRUE(SendItem(gone, "/gone", kPlatHandOverVersion));
    // Said at once, and again a few seconds later.
    std::string heard = ReadFor(later.Get(), 200);
    EXPECT_EQ(heard, wait);
    heard += ReadFor(later.Get(), 3000);
    EXPECT_EQ(heard, wait + wait);
    EXPECT_EQ(ReadFor(earlier.Get(), 0), "");
    EXPECT_TRUE(offered.empty()) << offered.front();
    gone.Close();

    PlatInstanceHoldAnswers(false);
    EXPECT_EQ(ReadFor(later.Get(), 2000), "K|end");
    EXPECT_EQ(ReadFor(earlier.Get(), 2000), "K|end");
    EXPECT_EQ(offered, (std::vector<std::string>{"/later", "/earlier"}));

    offered.clear();
    PlatInstanceHoldAnswers(true);
    CPeer ending(m_sSocket), endingEarlier(m_sSocket);
    ASSERT_TRUE(SendItem(ending, "/ending", kPlatHandOverVersion));
    ASSERT_TRUE(SendItem(endingEarlier, "/ending earlier", kPlatHandOverSecondVersion));
    EXPECT_EQ(ReadFor(ending.Get(), 200), wait);
    PlatInstanceStopListening();
    EXPECT_EQ(ReadFor(ending.Get(), 2000), PlatHandOverEndingAnswer() + "|end");
    EXPECT_EQ(ReadFor(endingEarlier.Get(), 2000), "|end");
    EXPECT_TRUE(offered.empty()) << offered.front();
}

// A later start that hears the editor deciding says so once and waits for
// its answer: the files handed over when it goes on; when it ends (saying
// so, or only going), the start waits for the lock and runs the editor
// itself; when it then says nothing at all, the start says it does not
// answer. What the editor is doing is said in this layer's own words, or
// in those the program gives.
TEST_F(PlatInstanceTest, AStartWaitsForAnEditorDecidingAndRunsItWhenItEnds)
{
    const std::string wait = PlatHandOverWaitAnswer();
    // Named in this layer's own word for the program.
    const std::string running = "the program already running (process " + std::to_string(::getpid()) + ")";
    struct Case {
        const char* what;
        std::vector<CScriptedEditor::Step> steps;
        int32_t endsAfterMs;  // -1: it goes on
        PlatInstanceRole role;
        const char* note;
        bool ending;         // told that it ends
        bool programsWords;  // else the platform's
    };
    const std::string ends = PlatHandOverEndingAnswer();
    const PlatInstanceRole handed = PlatInstanceRole::kHandedOver, runs = PlatInstanceRole::kRunning;
    const char* socket = "the program's socket is";
    // clang-format off
    const Case cases[] = {
        {"it goes on",             {{0, wait}, {300, wait}, {300, "K"}}, -1, handed, "handed 1 file", false, false},
        {"it ends, and says so",   {{0, wait}, {300, ends}},            500, runs,   socket,          true,  false},
        {"it ends, and says so, in the program's words",
                                   {{0, wait}, {300, ends}},            500, runs,   socket,          true,  true},
        {"it ends without a word", {{0, wait}},                         500, runs,   socket,          true,  false},
        // Stopped, or hung, while it decided.
        {"it falls silent",        {{0, wait}, {8000, ""}},              -1, PlatInstanceRole::kNoAnswer,
                                                                                     "does not answer", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> decided, ended;
        PlatInstanceStartOptions options;
        if (c.programsWords) {
            options.sDeciding = "is asking whether to quit";
            options.sEnding = "is quitting";
        }
        {
            CScriptedEditor editor(m_sFolder, c.steps, c.endsAfterMs);
            ASSERT_TRUE(editor.IsListening());
            options.fnDeciding = [&](const std::string& said) { decided.push_back(said); };
            options.fnEnding = [&](const std::string& said) { ended.push_back(said); };
            PlatNote note;
            EXPECT_EQ(PlatInstanceStart({"/srv/a.tolvane2_all"}, 5000, &note, options), c.role) << note;
            EXPECT_NE(note.Text().find(c.note), std::string::npos) << note;
            EXPECT_EQ(editor.Versions().at(0), kPlatHandOverVersion);
        }
        const std::string deciding = c.programsWords ? " is asking whether to quit" : " is deciding whether it ends";
        EXPECT_EQ(decided, std::vector<std::string>{running + deciding});
        const std::string ending = c.programsWords ? " is quitting" : " is ending";
        if (c.ending)
            EXPECT_EQ(ended, std::vector<std::string>{running + ending +
                                                      "; this start runs the program itself once it has ended"});
        else
            EXPECT_TRUE(ended.empty());
        PlatInstanceEnd();
    }
}

// An editor that said it ends and still holds the lock when the wait for
// it is over: the start says that it was still ending, and what became of
// its files, and runs no editor of its own.
TEST_F(PlatInstanceTest, AStartWhoseEditorIsStillEndingAfterTheWaitSaysSo)
{
    const std::string running = "the program already running (process " + std::to_string(::getpid()) + ")";
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* rest;  // after "was still ending after 1 s: "
    };
    const Case cases[] = {
        {"a file", {"/srv/a.tolvane2_all"}, "the file was not opened"},
        {"two files", {"/srv/a.tolvane2_all", "/srv/b.tolvane2_all"}, "the 2 files were not opened"},
        {"none: it was to come forward", {}, "this start ran no program of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedEditor editor(m_sFolder, {{0, PlatHandOverEndingAnswer()}}, CFakeRunningEditor::kKeepsLock);
        ASSERT_TRUE(editor.IsListening());
        PlatNote note;
        EXPECT_EQ(PlatInstanceStart(c.files, 1000, &note), PlatInstanceRole::kStillEnding) << note;
        EXPECT_EQ(note.Text(), running + " was still ending after 1 s: " + c.rest);
        EXPECT_FALSE(std::filesystem::exists(m_sSocket)) << "a socket of this start's own";
    }
}
