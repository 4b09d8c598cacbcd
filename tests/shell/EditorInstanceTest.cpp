// One editor per user, as processes: a second start hands its files to the
// editor already running (paths relative to its own working folder, URIs)
// and ends with status 0 at once, and the first opens them; a socket left
// with nobody listening, or by a killed editor, stops no start; starts at
// the same moment leave one editor; and what a hostile peer sends is
// dropped, its connection closed, while the editor goes on serving.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"
#include "tests/support/TestLibrary.h"
#include "tests/support/TestProcess.h"

namespace {

constexpr int32_t kWaitMs = 30000;
constexpr char kStarted[] = "Tolvane 2 Sound Editor started";

// A folder of the test's own, gone with it.
class CFolder {
public:
    CFolder()
    {
        char folder[] = "/tmp/tl2instXXXXXX";
        if (::mkdtemp(folder) != nullptr)
            m_sPath = folder;
    }
    ~CFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_sPath, ignored);
    }
    const std::string& Path() const { return m_sPath; }
    std::string operator/(const std::string& name) const { return m_sPath + "/" + name; }

private:
    std::string m_sPath;
};

class EditorInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sEditor = TestBinPath("tl2editor");
        if (m_sEditor.empty())
            GTEST_SKIP() << "tl2editor is not built beside the tests";
        ASSERT_FALSE(m_mConfig.Path().empty());
        ASSERT_FALSE(m_mMeeting.Path().empty());
    }

    // An editor of this test: no MIDI, offscreen, the test's settings, and
    // the test's folder to meet the others in.
    bool Start(CTestProcess& p, const std::vector<std::string>& args, const std::string& meeting = std::string())
    {
        return p.Start(m_sEditor, args,
                       {{"TL2_MIDI_BACKEND", "none"},
                        {"QT_QPA_PLATFORM", "offscreen"},
                        {"XDG_CONFIG_HOME", m_mConfig.Path()},
                        {kPlatInstanceFolderVariable, meeting.empty() ? m_mMeeting.Path() : meeting}});
    }

    // Waits for a line the first editor printed at any time.
    static bool Printed(CTestProcess& p, const std::string& line)
    {
        return p.GetOutput().find(line) != std::string::npos || p.WaitForLine(line, kWaitMs);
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

    std::string m_sEditor;
    CFolder m_mConfig;
    CFolder m_mMeeting;
};

// The bytes a peer of the socket receives until the editor closes the
// connection (or the time is up: "timeout").
std::string Exchange(const std::string& socketPath, const std::string& bytes, bool closeOurSide)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "no socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "no connection";
    }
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
    ::close(fd);
    return got;
}

std::string Word(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    return out;
}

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
