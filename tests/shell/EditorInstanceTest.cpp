// One editor per user, as processes: a second start hands its files to the
// editor already running (paths relative to its own working folder, URIs)
// and ends with status 0 at once, and the first opens them; a socket left
// with nobody listening, or by a killed editor, stops no start; starts at
// the same moment leave one editor; what a hostile peer sends is dropped,
// its connection closed, while the editor goes on serving; a start that
// fails takes no files, and a start that gave up on a stopped editor leaves
// nothing to open. A start waits for an editor still starting, saying so,
// and says so of one still quitting when its wait is over; an editor that
// cannot listen says why in its status log, in at most three lines. One
// editor opens at most 100 libraries: a start's files beyond them are
// counted, not read, and said in one box.
// (An editor kept busy by a box, where both sides count the files turned
// away alike, needs a screen: tests/x11.)
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"
#include "tests/support/EditorProcessTest.h"
#include "tests/support/FakeRunningEditor.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SocketPeer.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"

namespace {

constexpr int32_t kWaitMs = 30000;
constexpr char kStarted[] = "Tolvane 2 Sound Editor started";

// A folder of the test's own, gone with it.
class CFolder : public CScratchFolder {
public:
    CFolder() : CScratchFolder("tl2inst") {}
};

// A later start's files, its exit status and what it says; what the editor
// says of them (empty: nothing to say).
struct CToldCase {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string says;
    std::string editorSays;  // the same count, on the editor's side
    std::string names = "";  // the files the later start says it did not open
};

class EditorInstanceTest : public CEditorProcessTest {
protected:
    EditorInstanceTest() : CEditorProcessTest("tl2inst") {}

    // Waits for a line the first editor printed at any time.
    static bool Printed(CTestProcess& p, const std::string& line, int32_t waitMs = kWaitMs)
    {
        return CEditorProcessTest::Printed(p, line, waitMs);
    }

    // A second start that hands over and ends with status 0 by itself,
    // naming the first as the one that took its files.
    void HandOver(CTestProcess& first, const std::vector<std::string>& args, const std::string& folder,
                  const std::string& says, const std::string& meeting = std::string())
    {
        CTestProcess second;
        if (!folder.empty())
            second.SetWorkingFolder(folder);
        ASSERT_TRUE(Start(second, args, meeting)) << second.GetError();
        EXPECT_EQ(second.WaitForExit(kWaitMs), 0) << second.GetOutput();
        EXPECT_NE(second.GetOutput().find(says), std::string::npos) << second.GetOutput();
        EXPECT_NE(
            second.GetOutput().find("the editor already running (process " + std::to_string(first.GetPid()) + ")"),
            std::string::npos)
            << second.GetOutput();
        EXPECT_EQ(second.GetOutput().find(kStarted), std::string::npos) << "a second editor ran";
    }

    // A later start with the case's files, which ends as the case says; the
    // editor that answered it says the same count on its standard error and
    // in its status log (whose echo is the time, two blanks and the line).
    void ExpectTold(CTestProcess& editor, const CToldCase& c)
    {
        SCOPED_TRACE(c.what);
        CTestProcess later;
        ASSERT_TRUE(Start(later, c.args)) << later.GetError();
        EXPECT_EQ(later.WaitForExit(kWaitMs), c.status) << later.GetOutput();
        EXPECT_NE(later.GetOutput().find(c.says), std::string::npos) << later.GetOutput();
        if (!c.names.empty()) {
            EXPECT_NE(later.GetOutput().find("Tolvane 2 Sound Editor: " + c.names + "\n"), std::string::npos)
                << later.GetOutput();
        }
        if (c.editorSays.empty())
            return;
        EXPECT_TRUE(Printed(editor, "Tolvane 2 Sound Editor: " + c.editorSays)) << editor.GetOutput();
        EXPECT_TRUE(Printed(editor, "  " + c.editorSays)) << editor.GetOutput();
    }

    // An editor started and stopped while it starts, its lock held and its
    // socket bound, before it listens (null: it listened every time before
    // it could be stopped).
    std::unique_ptr<CTestProcess> StartStoppedWhileStarting(const std::string& meeting);
};

// A connection to the editor's socket, closed when it goes (-1: none).
using CConnection = CSocketPeer;

// The bytes a peer of the socket receives until the editor closes the
// connection (or the time is up: "timeout").
std::string Exchange(const std::string& socketPath, const std::string& bytes, bool closeOurSide)
{
    const CConnection connection(socketPath);
    const int fd = connection.Get();
    if (fd < 0)
        return "no connection";
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;  // the editor may close before all of it is sent
        sent += static_cast<size_t>(n);
    }
    if (closeOurSide)
        ::shutdown(fd, SHUT_WR);
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            got += "timeout";
            break;
        }
        char buffer[64];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// Asks the editor to come forward until it answers so (true), or the time
// is up.
bool AnswersComeForwardWith(const std::string& socketPath, const std::string& answer)
{
    const std::string comeForward = PlatHandOverEncode({})[0];
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Exchange(socketPath, comeForward, false) != answer)
        if (std::chrono::steady_clock::now() >= until)
            return false;
    return true;
}

std::string Word(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    return out;
}

// The running editor as a start sees one of the first version: it holds
// the lock, answers 'K' to every whole message of the first version and
// closes, and closes without an answer on any other version; it counts the
// items it was handed.
class CFirstVersionEditor {
public:
    explicit CFirstVersionEditor(const std::string& folder) : m_mEditor(folder, [this](int fd) { return Serve(fd); }) {}
    bool IsListening() const { return m_mEditor.IsListening(); }
    // The items handed over since the last call.
    size_t TakeItems() { return m_iItems.exchange(0); }

private:
    bool Serve(int fd)
    {
        std::string bytes;
        std::vector<std::string> items;
        const bool whole = CFakeRunningEditor::ReadMessage(fd, kWaitMs, &bytes, [&items](const std::string& b) {
            if (b.size() >= 8 && b.compare(4, 4, Word(kPlatHandOverFirstVersion)) != 0)
                return PlatHandOverParse::kMalformed;
            return PlatHandOverDecode(b.data(), b.size(), &items, nullptr);
        });
        if (whole) {
            m_iItems += items.size();
            (void)::send(fd, "K", 1, MSG_NOSIGNAL);
        }
        return true;
    }

    std::atomic<size_t> m_iItems{0};
    // Last: its thread ends before the rest goes.
    CFakeRunningEditor m_mEditor;
};

}  // namespace

TEST_F(EditorInstanceTest, ASecondStartHandsOverItsFilesAndTheFirstOpensThem)
{
    CFolder libraries;
    for (const char* name : {"Bank A.tolvane2_all", "Bank B.tolvane2_all", "Bank C.tolvane2_all"})
        ASSERT_TRUE(SaveTestLibrary(libraries / name));
    CTestProcess first;
    ASSERT_TRUE(Start(first, {})) << first.GetError();
    ASSERT_TRUE(Printed(first, kStarted)) << first.GetOutput();

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string folder;  // the second start's working folder
        const char* says;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        // The first editor works in another folder: the second resolves
        // the name in its own.
        {"a name relative to the second start's folder",
         {"Bank A.tolvane2_all"},
         libraries.Path(),
         "handed 1 file",
         {"File opened \"Bank A.tolvane2_all\""}},
        {"two files at once, a path and a URI",
         {libraries / "Bank B.tolvane2_all", "file://" + libraries.Path() + "/Bank%20C.tolvane2_all"},
         "",
         "handed 2 files",
         {"File opened \"Bank B.tolvane2_all\"", "File opened \"Bank C.tolvane2_all\""}},
        {"no files: the running editor only comes forward", {}, "", "asked the editor", {}},
        {"options stay with the second start", {"--style=fusion"}, "", "asked the editor", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandOver(first, c.args, c.folder, c.says);
        for (const std::string& line : c.opened)
            EXPECT_TRUE(Printed(first, line)) << first.GetOutput();
    }
    EXPECT_TRUE(first.IsRunning());
    ::kill(first.GetPid(), SIGTERM);
    EXPECT_EQ(first.WaitForExit(kWaitMs), 0) << first.GetOutput();
}

TEST_F(EditorInstanceTest, ASocketLeftWithNobodyListeningStopsNoStart)
{
    struct Case {
        const char* what;
        bool killEditor;  // else a bare socket file, bound and closed
    };
    const Case cases[] = {{"a socket file nobody listens at", false}, {"an editor that was killed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder meeting;
        const std::string socketPath = PlatInstanceSocketPath(meeting.Path());
        if (c.killEditor) {
            CTestProcess killed;
            ASSERT_TRUE(Start(killed, {}, meeting.Path())) << killed.GetError();
            ASSERT_TRUE(Printed(killed, kStarted)) << killed.GetOutput();
            ::kill(killed.GetPid(), SIGKILL);
            EXPECT_EQ(killed.WaitForExit(kWaitMs), -1);
        } else {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(fd, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        }
        ASSERT_TRUE(std::filesystem::exists(socketPath)) << "the socket is left behind";
        CTestProcess next;
        ASSERT_TRUE(Start(next, {}, meeting.Path())) << next.GetError();
        ASSERT_TRUE(Printed(next, kStarted)) << next.GetOutput();
        // It listens where the old socket was.
        HandOver(next, {}, "", "to come forward", meeting.Path());
        ::kill(next.GetPid(), SIGTERM);
        EXPECT_EQ(next.WaitForExit(kWaitMs), 0) << next.GetOutput();
    }
}

TEST_F(EditorInstanceTest, StartsAtTheSameMomentLeaveOneEditorWithAllTheFiles)
{
    CFolder libraries;
    const std::vector<std::string> names = {"One.tolvane2_all", "Two.tolvane2_all", "Three.tolvane2_all",
                                            "Four.tolvane2_all"};
    for (const std::string& name : names)
        ASSERT_TRUE(SaveTestLibrary(libraries / name));
    std::vector<std::unique_ptr<CTestProcess>> starts;
    for (const std::string& name : names) {
        starts.push_back(std::make_unique<CTestProcess>());
        ASSERT_TRUE(Start(*starts.back(), {libraries / name})) << starts.back()->GetError();
    }
    // All but one hand over and end; the one left runs the editor.
    CTestProcess* running = nullptr;
    for (auto& p : starts) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        std::string line;
        while (p->GetOutput().find(kStarted) == std::string::npos &&
               p->GetOutput().find("handed 1 file") == std::string::npos && std::chrono::steady_clock::now() < until)
            p->ReadLine(line, 100);
        if (p->GetOutput().find(kStarted) != std::string::npos) {
            EXPECT_EQ(running, nullptr) << "two editors run";
            running = p.get();
        } else {
            EXPECT_EQ(p->WaitForExit(kWaitMs), 0) << p->GetOutput();
        }
    }
    ASSERT_NE(running, nullptr) << "no editor runs";
    for (const std::string& name : names)
        EXPECT_TRUE(Printed(*running, "File opened \"" + name + "\"")) << running->GetOutput();
    ::kill(running->GetPid(), SIGTERM);
    EXPECT_EQ(running->WaitForExit(kWaitMs), 0) << running->GetOutput();
}

TEST_F(EditorInstanceTest, WhatAHostilePeerSendsIsDroppedAndTheEditorGoesOnServing)
{
    CFolder libraries;
    ASSERT_TRUE(SaveTestLibrary(libraries / "After.tolvane2_all"));
    CTestProcess first;
    ASSERT_TRUE(Start(first, {})) << first.GetError();
    ASSERT_TRUE(Printed(first, kStarted)) << first.GetOutput();
    const std::string socketPath = PlatInstanceSocketPath(m_mMeeting.Path());
    const std::string header = std::string("TL2H") + Word(kPlatHandOverVersion);
    const std::string valid = PlatHandOverEncode({"relative.tolvane2_all", "--version", "-"})[0];

    struct Case {
        const char* what;
        std::string bytes;
        bool closeOurSide;
        const char* answer;  // what comes back before the editor closes
    };
    const Case cases[] = {
        {"not our magic", "GET / HTTP/1.0\r\n\r\n", false, ""},
        {"another version", std::string("TL2H") + Word(kPlatHandOverVersion + 1) + Word(4) + Word(0), false, ""},
        {"a body of 4 GiB announced", header + Word(0xFFFFFFFFu), false, ""},
        {"more items than allowed", header + Word(8) + Word(1u << 20) + Word(0), false, ""},
        {"an item longer than its body", header + Word(12) + Word(1) + Word(1000) + "/abc", false, ""},
        {"an item with a NUL", header + Word(11) + Word(1) + Word(3) + std::string("/\0x", 3), false, ""},
        {"two messages on one connection", valid + valid, false, ""},
        {"cut short, then our side closed", valid.substr(0, valid.size() - 2), true, ""},
        {"nothing at all, the connection held open", "", false, ""},
        // Well formed, but nothing in it names a file or acts as an option.
        {"a relative name and options", valid, false, "K"},
        {"the same, then our side closed at once", valid, true, "K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Exchange(socketPath, c.bytes, c.closeOurSide), c.answer);
        EXPECT_TRUE(first.IsRunning()) << first.GetOutput();
    }
    // Still serving: a real start hands over and its file opens.
    HandOver(first, {libraries / "After.tolvane2_all"}, "", "handed 1 file");
    EXPECT_TRUE(Printed(first, "File opened \"After.tolvane2_all\"")) << first.GetOutput();
    EXPECT_EQ(first.GetOutput().find("Tolvane 2 Sound Editor 1."), std::string::npos) << "an item acted as --version";
    ::kill(first.GetPid(), SIGTERM);
    EXPECT_EQ(first.WaitForExit(kWaitMs), 0) << first.GetOutput();
}

// A SIGTERM while a start has its answer and has not read it yet: the quit
// waits for that hand-over to settle (the start reads it, or the connection
// gives up on it), then ends the editor. Files nobody was told were taken
// do not open.
TEST_F(EditorInstanceTest, ASignalWhileAStartHasNotReadItsAnswerEndsTheEditorOnceItSettles)
{
    CFolder libraries;
    ASSERT_TRUE(SaveTestLibrary(libraries / "Unread.tolvane2_all"));
    CTestProcess first;
    ASSERT_TRUE(Start(first, {})) << first.GetError();
    ASSERT_TRUE(Printed(first, kStarted)) << first.GetOutput();
    const CConnection peer(PlatInstanceSocketPath(m_mMeeting.Path()));
    ASSERT_GE(peer.Get(), 0);
    const std::string message = PlatHandOverEncode({libraries / "Unread.tolvane2_all"})[0];
    ASSERT_EQ(::send(peer.Get(), message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
    // The answer has come; it stays unread.
    pollfd p{peer.Get(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, kWaitMs), 1);
    ::kill(first.GetPid(), SIGTERM);
    EXPECT_TRUE(Printed(first, "Quit waits: files handed over are still to open")) << first.GetOutput();
    EXPECT_EQ(first.WaitForExit(kWaitMs), 0) << first.GetOutput();
    EXPECT_EQ(first.GetOutput().find("Quit request ignored"), std::string::npos) << first.GetOutput();
    EXPECT_EQ(first.GetOutput().find("File opened"), std::string::npos) << first.GetOutput();
}

TEST_F(EditorInstanceTest, AStartMeetingEveryConnectionHeldIsToldTheEditorIsBusy)
{
    CFolder libraries;
    ASSERT_TRUE(SaveTestLibrary(libraries / "Later.tolvane2_all"));
    CTestProcess first;
    ASSERT_TRUE(Start(first, {})) << first.GetError();
    ASSERT_TRUE(Printed(first, kStarted)) << first.GetOutput();
    const std::string socketPath = PlatInstanceSocketPath(m_mMeeting.Path());
    {
        // Peers that send nothing hold their places for a few seconds.
        std::vector<std::unique_ptr<CConnection>> idle;
        for (int i = 0; i < 8; ++i) {
            idle.push_back(std::make_unique<CConnection>(socketPath));
            ASSERT_GE(idle.back()->Get(), 0);
        }
        ASSERT_TRUE(AnswersComeForwardWith(socketPath, "B")) << "the editor never filled up";
        CTestProcess second;
        ASSERT_TRUE(Start(second, {libraries / "Later.tolvane2_all"})) << second.GetError();
        EXPECT_EQ(second.WaitForExit(kWaitMs), 1) << second.GetOutput();
        EXPECT_NE(second.GetOutput().find("the editor already running (process " + std::to_string(first.GetPid()) +
                                          ") is busy: the file was not taken"),
                  std::string::npos)
            << second.GetOutput();
        EXPECT_EQ(second.GetOutput().find("refused"), std::string::npos) << second.GetOutput();
    }
    // Their places free again, a start hands over.
    ASSERT_TRUE(AnswersComeForwardWith(socketPath, "K"));
    HandOver(first, {libraries / "Later.tolvane2_all"}, "", "handed 1 file");
    EXPECT_TRUE(Printed(first, "File opened \"Later.tolvane2_all\"")) << first.GetOutput();
    ::kill(first.GetPid(), SIGTERM);
    EXPECT_EQ(first.WaitForExit(kWaitMs), 0) << first.GetOutput();
}

// The editor a start meets may be of the first version, which answers 'K'
// for every message it took: the start hears it as taken, and neither
// waits for more nor says otherwise.
TEST_F(EditorInstanceTest, AStartTakesTheAnswerOfAnEditorOfTheFirstVersion)
{
    CFirstVersionEditor first(m_mMeeting.Path());
    ASSERT_TRUE(first.IsListening());
    std::vector<std::string> many;
    for (int i = 0; i < 70; ++i)
        many.push_back("/srv/Lib " + std::to_string(i) + ".tolvane2_all");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
        size_t items;
    };
    const Case cases[] = {
        {"one file", {"/srv/Lib.tolvane2_all"}, "handed 1 file to", 1},
        {"files in two messages", many, "handed 70 files to", 70},
        {"no files", {}, "to come forward", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestProcess later;
        ASSERT_TRUE(Start(later, c.args)) << later.GetError();
        EXPECT_EQ(later.WaitForExit(kWaitMs), 0) << later.GetOutput();
        EXPECT_NE(later.GetOutput().find(c.says), std::string::npos) << later.GetOutput();
        EXPECT_EQ(first.TakeItems(), c.items);
    }
}

// A start that fails (here a damaged interface file) takes no files while
// its boxes are up: nothing listens yet. A later start is never told that
// it handed its file over; it runs the editor once the failed start has let
// go, or says that nobody answers.
TEST_F(EditorInstanceTest, AStartThatFailsTakesNoFiles)
{
    const char* shipped = std::getenv("TL2_RESOURCE_DIR");
    ASSERT_NE(shipped, nullptr);
    CFolder libraries;
    ASSERT_TRUE(SaveTestLibrary(libraries / "Waiting.tolvane2_all"));
    const std::string resources = libraries / "resources";
    std::filesystem::copy(shipped, resources, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(Corpus("InterfaceFile/interface-file-hang.xml"), resources + "/main.xml",
                               std::filesystem::copy_options::overwrite_existing);
    CTestProcess failing;
    ASSERT_TRUE(Start(failing, {}, "", {{"TL2_RESOURCE_DIR", resources}, {"TL2_ALERT_TIMEOUT_MS", "4000"}}))
        << failing.GetError();
    ASSERT_TRUE(Printed(failing, "The interface file \"main.xml\" is damaged")) << failing.GetOutput();
    // Its box is up: the socket takes nothing.
    const std::string socketPath = PlatInstanceSocketPath(m_mMeeting.Path());
    EXPECT_EQ(Exchange(socketPath, PlatHandOverEncode({})[0], false), "no connection");
    ASSERT_TRUE(failing.IsRunning()) << "its box was not up: " << failing.GetOutput();

    CTestProcess later;
    ASSERT_TRUE(Start(later, {libraries / "Waiting.tolvane2_all"}, "", {{"TL2_ALERT_TIMEOUT_MS", "300"}}))
        << later.GetError();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    std::string line;
    while (later.IsRunning() && later.GetOutput().find(kStarted) == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        later.ReadLine(line, 100);
    EXPECT_EQ(later.GetOutput().find("handed"), std::string::npos) << later.GetOutput();
    if (later.GetOutput().find(kStarted) != std::string::npos) {
        EXPECT_TRUE(Printed(later, "File opened \"Waiting.tolvane2_all\"")) << later.GetOutput();
        ::kill(later.GetPid(), SIGTERM);
        EXPECT_EQ(later.WaitForExit(kWaitMs), 0) << later.GetOutput();
    } else {
        EXPECT_EQ(later.WaitForExit(kWaitMs), 1) << later.GetOutput();
        EXPECT_NE(later.GetOutput().find("does not answer"), std::string::npos) << later.GetOutput();
    }
    EXPECT_EQ(failing.WaitForExit(kWaitMs), 1) << failing.GetOutput();
    EXPECT_EQ(failing.GetOutput().find("File opened"), std::string::npos) << failing.GetOutput();
}

namespace {

// A peer that hands a file over by hand: it sends the message, may end its
// side, waits for the answer to arrive, and reads it or not before it
// closes. What it read ("" when it read nothing).
std::string HandOverByHand(const std::string& socketPath, const std::string& file, bool endOurSide, bool readAnswer)
{
    const CConnection connection(socketPath);
    const int fd = connection.Get();
    const std::string message = PlatHandOverEncode({file})[0];
    if (fd < 0 || ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(message.size()))
        return "no connection";
    if (endOurSide)
        ::shutdown(fd, SHUT_WR);
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kWaitMs) <= 0)
        return "timeout";
    if (!readAnswer)
        return "";
    char answer[8];
    const ssize_t n = ::recv(fd, answer, sizeof answer, 0);
    return n > 0 ? std::string(answer, static_cast<size_t>(n)) : "";
}

}  // namespace

// Starts that gave up on a stopped editor (those that got through to its
// socket and those that found its queue full alike) said that it does not
// answer, naming it; once it goes on, it opens none of their files. Nor
// does it open a file whose answer its peer left unread; a peer that ends
// its side before the answer still hands over.
TEST_F(EditorInstanceTest, AStartThatGaveUpLeavesNothingBehind)
{
    CFolder libraries;
    constexpr int kStarts = 12;  // more than the editor's queue of connections holds
    for (int i = 0; i < kStarts; ++i)
        ASSERT_TRUE(SaveTestLibrary(libraries / ("Given up " + std::to_string(i) + ".tolvane2_all")));
    for (const char* name : {"Unread.tolvane2_all", "Half closed.tolvane2_all", "Last.tolvane2_all"})
        ASSERT_TRUE(SaveTestLibrary(libraries / name));
    CTestProcess first;
    ASSERT_TRUE(Start(first, {})) << first.GetError();
    ASSERT_TRUE(Printed(first, kStarted)) << first.GetOutput();
    const std::string running = "the editor already running (process " + std::to_string(first.GetPid()) + ")";

    ASSERT_TRUE(first.Suspend());
    std::vector<std::unique_ptr<CTestProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.push_back(std::make_unique<CTestProcess>());
        ASSERT_TRUE(Start(*starts.back(), {libraries / ("Given up " + std::to_string(i) + ".tolvane2_all")}, "",
                          {{"TL2_ALERT_TIMEOUT_MS", "300"}}))
            << starts.back()->GetError();
    }
    for (auto& start : starts) {
        EXPECT_EQ(start->WaitForExit(kWaitMs), 1) << start->GetOutput();
        EXPECT_NE(start->GetOutput().find(running + " does not answer"), std::string::npos) << start->GetOutput();
        EXPECT_EQ(start->GetOutput().find("handed"), std::string::npos) << start->GetOutput();
    }
    ASSERT_EQ(::kill(first.GetPid(), SIGCONT), 0);

    const std::string socketPath = PlatInstanceSocketPath(m_mMeeting.Path());
    struct Case {
        const char* what;
        const char* file;
        bool endOurSide;
        bool readAnswer;
        bool opens;
    };
    const Case cases[] = {
        {"the answer arrived, left unread", "Unread.tolvane2_all", false, false, false},
        {"its side ended before the answer, which it reads", "Half closed.tolvane2_all", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HandOverByHand(socketPath, libraries / c.file, c.endOurSide, c.readAnswer), c.readAnswer ? "K" : "");
    }
    // Once a start handed over after them has its file open, those left
    // unread have been settled.
    HandOver(first, {libraries / "Last.tolvane2_all"}, "", "handed 1 file");
    ASSERT_TRUE(Printed(first, "File opened \"Last.tolvane2_all\"")) << first.GetOutput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A peer that ended its side is looked at from time to time: on a
        // loaded machine its file may open after the last one.
        const std::string opened = "File opened \"" + std::string(c.file) + "\"";
        if (c.opens)
            EXPECT_TRUE(Printed(first, opened)) << first.GetOutput();
        else
            EXPECT_EQ(first.GetOutput().find(opened), std::string::npos) << first.GetOutput();
    }
    EXPECT_EQ(first.GetOutput().find("File opened \"Given up"), std::string::npos) << first.GetOutput();
    ::kill(first.GetPid(), SIGTERM);
    EXPECT_EQ(first.WaitForExit(kWaitMs), 0) << first.GetOutput();
}

namespace {

// The status log's lines as the editor echoes them (the time, two blanks,
// the text): their texts.
std::vector<std::string> LogLines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        const bool stamped = line.size() > 10 && line[2] == ':' && line[5] == ':' && line.compare(8, 2, "  ") == 0;
        if (stamped)
            lines.push_back(line.substr(10));
    }
    return lines;
}

// Their texts joined by blanks: a line too long for the log goes on in the
// next.
std::string LogText(const std::string& output)
{
    std::string text;
    for (const std::string& line : LogLines(output))
        text += (text.empty() ? "" : " ") + line;
    return text;
}

// Stops an editor that is starting once it holds the lock and its socket is
// bound, before it listens. False when it was listening by then (or never
// got so far): the caller starts another.
bool StopWhileStarting(CTestProcess& editor, const std::string& socketPath)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!std::filesystem::exists(socketPath)) {
        if (!editor.IsRunning() || std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!editor.Suspend())
        return false;
    // A socket that refuses is bound and not listening.
    return CSocketPeer(socketPath).Get() < 0;
}

}  // namespace

std::unique_ptr<CTestProcess> EditorInstanceTest::StartStoppedWhileStarting(const std::string& meeting)
{
    const std::string socketPath = PlatInstanceSocketPath(meeting);
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto editor = std::make_unique<CTestProcess>();
        std::error_code ignored;
        std::filesystem::remove(socketPath, ignored);
        if (!Start(*editor, {}, meeting))
            return nullptr;
        if (StopWhileStarting(*editor, socketPath))
            return editor;
    }
    return nullptr;
}

// One start with thousands of files opens as many libraries as one editor
// keeps open at once, and says how many of its files it did not open, and
// names the first, on the standard error and in the status log; those
// files are not read. A name of nothing takes no place, there or in a
// hand-over: it is told as missing. Later starts past the bound are told
// how many of theirs were not taken, in the same numbers as the editor
// says; a file open already comes forward.
TEST_F(EditorInstanceTest, AStartOfThousandsOfFilesOpensTheMostLibrariesAndCountsTheRest)
{
    CFolder libraries;
    std::vector<std::string> args;
    // One library more than fits, a few names of files that are not there,
    // then files that might be libraries: never read, so empty will do.
    for (int i = 0; i < 101; ++i) {
        args.push_back(libraries / ("L" + std::to_string(i) + ".tolvane2_all"));
        ASSERT_TRUE(SaveTestLibrary(args.back()));
    }
    for (int i = 0; i < 3; ++i)
        args.push_back(libraries / ("gone " + std::to_string(i) + ".tolvane2_all"));
    for (int i = 0; args.size() < 3000; ++i) {
        args.push_back(libraries / ("more " + std::to_string(i) + ".tolvane2_all"));
        WriteFileBytes(args.back(), {});
    }
    CTestProcess first;
    ASSERT_TRUE(Start(first, args)) << first.GetError();
    const std::string most = "100 libraries are open, the most at once";
    const std::string says = "2897 of the 3000 files named were not opened: " + most;
    const std::string names = "Not opened: \"L100.tolvane2_all\", \"more 0.tolvane2_all\", \"more 1.tolvane2_all\" "
                              "and 2894 more.";
    // A hundred windows: the sanitizer build on a busy machine takes its time.
    ASSERT_TRUE(Printed(first, "Tolvane 2 Sound Editor: " + says, 4 * kWaitMs)) << first.GetOutput();
    ASSERT_TRUE(Printed(first, "  " + says)) << first.GetOutput();
    EXPECT_TRUE(Printed(first, "  " + names)) << first.GetOutput();
    EXPECT_TRUE(Printed(first, "Tolvane 2 Sound Editor: " + names)) << first.GetOutput();
    // Its box, which nobody sees here, answers itself and says so.
    EXPECT_TRUE(Printed(first, "Nobody can see the box \"2897 of the 3000 files were not opened.\" (no screen): "
                               "answered \"OK\". 100 libraries are open, the most one editor keeps open at once."))
        << first.GetOutput();
    EXPECT_NE(first.GetOutput().find("File opened \"L99.tolvane2_all\""), std::string::npos) << first.GetOutput();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(
            Printed(first, "Can not open file \"gone " + std::to_string(i) + ".tolvane2_all\": it does not exist."))
            << first.GetOutput();
    }
    EXPECT_EQ(first.GetOutput().find("Can not open file \"more"), std::string::npos)
        << "a file beyond the bound was read";
    EXPECT_EQ(first.GetOutput().find("Can not open file \"L100"), std::string::npos)
        << "a file beyond the bound was read";

    const std::string running = "the editor already running (process " + std::to_string(first.GetPid()) + ")";
    const std::string full = "has as many libraries open as it keeps open at once";
    std::vector<std::string> many;
    for (int i = 0; i < 3000; ++i) {
        many.push_back(libraries / ("later " + std::to_string(i) + ".tolvane2_all"));
        WriteFileBytes(many.back(), {});
    }
    const CToldCase cases[] = {
        {"a library not open, and names of files not there",
         {args[100], args[101], args[102]},
         1,
         running + " " + full + ": none of the 3 files were taken",
         "3 of a start's 3 files were turned away: " + most,
         "Not opened: \"L100.tolvane2_all\", \"gone 0.tolvane2_all\", \"gone 1.tolvane2_all\"."},
        {"names of files not there take no place",
         {libraries / "never 1.tolvane2_all", libraries / "never 2.tolvane2_all"},
         0,
         "handed 2 files to " + running,
         ""},
        {"a library open already comes forward", {args[7]}, 0, "handed 1 file to " + running, ""},
        {"an open one first, then others",
         {args[8], args[100]},
         1,
         "handed 1 of 2 files to " + running + "; 1 was not taken: it " + full,
         "1 of a start's 2 files were turned away: " + most,
         "Not opened: \"L100.tolvane2_all\"."},
        {"thousands of files", many, 1, running + " " + full + ": none of the 3000 files were taken",
         "3000 of a start's 3000 files were turned away: " + most,
         "Not opened: \"later 0.tolvane2_all\", \"later 1.tolvane2_all\", \"later 2.tolvane2_all\" and 2997 more."},
    };
    for (const CToldCase& c : cases)
        ExpectTold(first, c);
    EXPECT_TRUE(Printed(first, "Can not open file \"never 2.tolvane2_all\": it does not exist.")) << first.GetOutput();
    EXPECT_EQ(first.GetOutput().find("Can not open file \"later"), std::string::npos) << first.GetOutput();
    ::kill(first.GetPid(), SIGTERM);
    EXPECT_EQ(first.WaitForExit(4 * kWaitMs), 0) << first.GetOutput();
}

// A start that finds the editor still starting (the lock held, its socket
// bound, not listening) says so once, and waits for it longer than for an
// editor that does not answer: once it listens, the files are handed over.
// One that is still starting when the wait ends says so, and for how long.
TEST_F(EditorInstanceTest, AStartWaitsForAnEditorStillStartingAndSaysSo)
{
    CFolder libraries;
    ASSERT_TRUE(SaveTestLibrary(libraries / "Waiting.tolvane2_all"));
    const std::unique_ptr<CTestProcess> stopped = StartStoppedWhileStarting(m_mMeeting.Path());
    ASSERT_NE(stopped, nullptr) << "the editor was listening before it could be stopped";
    CTestProcess& first = *stopped;
    const std::string starting = "the editor (process " + std::to_string(first.GetPid()) + ")";

    {
        CTestProcess gaveUp;
        ASSERT_TRUE(Start(gaveUp, {libraries / "Waiting.tolvane2_all"}, "",
                          {{"TL2_START_WAIT_MS", "1000"}, {"TL2_ALERT_TIMEOUT_MS", "300"}}))
            << gaveUp.GetError();
        EXPECT_EQ(gaveUp.WaitForExit(kWaitMs), 1) << gaveUp.GetOutput();
        EXPECT_NE(gaveUp.GetOutput().find(starting + " is still starting; this start waits for it"), std::string::npos)
            << gaveUp.GetOutput();
        EXPECT_NE(gaveUp.GetOutput().find(starting + " was still starting after 1 s"), std::string::npos)
            << gaveUp.GetOutput();
        EXPECT_EQ(gaveUp.GetOutput().find("does not answer"), std::string::npos) << gaveUp.GetOutput();
    }

    CTestProcess later;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(Start(later, {libraries / "Waiting.tolvane2_all"})) << later.GetError();
    ASSERT_TRUE(later.WaitForLine(starting + " is still starting", kWaitMs)) << later.GetOutput();
    // Past the ten seconds an editor that does not answer gets, it waits on.
    while (std::chrono::steady_clock::now() - began < std::chrono::seconds(11) && later.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(later.IsRunning()) << later.GetOutput();
    ASSERT_EQ(::kill(first.GetPid(), SIGCONT), 0);
    EXPECT_EQ(later.WaitForExit(kWaitMs), 0) << later.GetOutput();
    EXPECT_NE(later.GetOutput().find("handed 1 file to the editor already running (process " +
                                     std::to_string(first.GetPid()) + ")"),
              std::string::npos)
        << later.GetOutput();
    const std::string& said = later.GetOutput();
    EXPECT_EQ(said.find("is still starting"), said.rfind("is still starting")) << "said more than once: " << said;
    EXPECT_TRUE(Printed(first, "File opened \"Waiting.tolvane2_all\"")) << first.GetOutput();
    ::kill(first.GetPid(), SIGTERM);
    EXPECT_EQ(first.WaitForExit(kWaitMs), 0) << first.GetOutput();
}

// An editor that cannot take later starts' files says why in the status log
// too, whole, and lets later starts run editors of their own: a socket that
// cannot be made, or one removed or replaced while the editor started (a
// file cleaner), so that later starts would find nobody there.
TEST_F(EditorInstanceTest, AnEditorThatCannotListenSaysWhyInTheStatusLog)
{
    struct Case {
        const char* what;
        bool stopWhileStarting;
        // What becomes of the socket's place, before the start or while it
        // is stopped.
        std::function<void(const std::string& socketPath)> spoil;
        std::string why;  // after "later starts open editors of their own: "
    };
    const Case cases[] = {
        {"its place is a folder", false,
         [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); },
         "cannot listen at {socket}: Address already in use"},
        {"removed while it started", true, [](const std::string& path) { std::filesystem::remove(path); },
         "the socket at {socket} was removed while the editor started"},
        {"replaced while it started", true,
         [](const std::string& path) {
             std::filesystem::remove(path);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "the socket at {socket} was replaced while the editor started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFolder meeting;
        const std::string socketPath = PlatInstanceSocketPath(meeting.Path());
        std::string why = "later starts open editors of their own: " + c.why;
        why.replace(why.find("{socket}"), 8, socketPath);
        std::unique_ptr<CTestProcess> editor;
        if (c.stopWhileStarting) {
            editor = StartStoppedWhileStarting(meeting.Path());
            ASSERT_NE(editor, nullptr) << "the editor was listening before it could be stopped";
            c.spoil(socketPath);
            ASSERT_EQ(::kill(editor->GetPid(), SIGCONT), 0);
        } else {
            c.spoil(socketPath);
            editor = std::make_unique<CTestProcess>();
            ASSERT_TRUE(Start(*editor, {}, meeting.Path())) << editor->GetError();
        }
        CTestProcess& first = *editor;
        ASSERT_TRUE(Printed(first, kStarted)) << first.GetOutput();
        EXPECT_TRUE(Printed(first, "Tolvane 2 Sound Editor: " + why)) << first.GetOutput();
        EXPECT_NE(LogText(first.GetOutput()).find("One editor per user: " + why), std::string::npos)
            << first.GetOutput();
        CTestProcess next;
        ASSERT_TRUE(Start(next, {}, meeting.Path())) << next.GetError();
        EXPECT_TRUE(Printed(next, kStarted)) << next.GetOutput();
        next.Stop();
        first.Stop();
    }
}

// The note of why names its folder whole where it fits, whatever bytes the
// folder's name holds (an escape byte is shown as U+FFFD, three bytes for
// one); a folder too long for that is shortened in its middle, so that the
// note keeps every word of ours in at most three lines of the status log.
TEST_F(EditorInstanceTest, WhyItCannotListenNamesItsFolderInAtMostThreeLines)
{
    CFolder parent;
    std::string deep = parent.Path();
    for (char c = 'a'; c <= 'g'; ++c)
        deep += "/" + std::string(200, c);
    deep += "/x";
    ASSERT_GE(deep.size(), 1400u);
    struct Case {
        const char* what;
        std::string meeting;
        std::vector<std::string> kept;  // in the note, in order
    };
    const Case cases[] = {
        {"escape bytes, whole",
         parent.Path() + "/no\x1B\x1B\x1B\x1Bsuch/x",
         {"cannot make " + parent.Path() +
          "/no\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDsuch/x: No such file or "
          "directory"}},
        {"1400 bytes, shortened",
         deep,
         {"cannot make " + parent.Path() + "/aaa", "\xE2\x80\xA6", "ggg/x: No such file or directory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestProcess editor;
        ASSERT_TRUE(Start(editor, {}, c.meeting)) << editor.GetError();
        ASSERT_TRUE(Printed(editor, kStarted)) << editor.GetOutput();
        const std::string log = LogText(editor.GetOutput());
        size_t at = log.find("One editor per user: later starts open editors of their own: ");
        EXPECT_NE(at, std::string::npos) << editor.GetOutput();
        for (const std::string& part : c.kept) {
            at = at == std::string::npos ? at : log.find(part, at);
            EXPECT_NE(at, std::string::npos) << "\"" << part << "\" in " << editor.GetOutput();
        }
        // Its lines, from the first to the one that ends it.
        const std::vector<std::string> lines = LogLines(editor.GetOutput());
        const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("One editor per user: ", 0) == 0;
        });
        const auto last = std::find_if(
            first, lines.end(), [](const std::string& line) { return line.find("directory") != std::string::npos; });
        ASSERT_NE(last, lines.end()) << editor.GetOutput();
        EXPECT_LT(last - first, 3) << editor.GetOutput();
        editor.Stop();
    }
}

// A start told that the editor running is quitting, which still holds the
// lock when the wait for it is over, says so: it opens nothing, runs no
// editor of its own and ends with status 1.
TEST_F(EditorInstanceTest, AStartWhoseEditorIsStillQuittingAfterTheWaitSaysSo)
{
    CFakeRunningEditor quitting(m_mMeeting.Path(), CFakeRunningEditor::SayItEnds, CFakeRunningEditor::kKeepsLock);
    ASSERT_TRUE(quitting.IsListening());
    CTestProcess later;
    ASSERT_TRUE(Start(later, {"/srv/Later.tolvane2_all"}, "", {{"TL2_INSTANCE_WAIT_MS", "1000"}})) << later.GetError();
    EXPECT_EQ(later.WaitForExit(kWaitMs), 1) << later.GetOutput();
    const std::string running = "the editor already running (process " + std::to_string(::getpid()) + ")";
    EXPECT_NE(later.GetOutput().find("Tolvane 2 Sound Editor: " + running +
                                     " is quitting; this start runs the editor itself once it has ended"),
              std::string::npos)
        << later.GetOutput();
    EXPECT_NE(later.GetOutput().find("Tolvane 2 Sound Editor: " + running +
                                     " was still ending after 1 s: the file was not opened"),
              std::string::npos)
        << later.GetOutput();
    EXPECT_EQ(later.GetOutput().find(kStarted), std::string::npos) << "an editor ran";
}
