// The running editor's side of the hand-over socket in this process: a
// start that holds the lock takes no connection until it is told to listen,
// and lets go of the lock and the socket either way; what the receiver kept
// counts once the peer has read the answer, and is forgotten when the peer
// closed with the answer unread.
#include "platform/qt/PlatInstance.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/core/PlatInstanceMessage.h"
#include "tests/platform/qt/PumpUntil.h"
#include "tests/support/SocketPeer.h"

namespace {

using plattest::PumpUntil;

// A connected socket to path (-1: the connect failed).
using CPeer = CSocketPeer;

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
        std::string why;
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
        std::string note;
        ASSERT_EQ(PlatInstanceStart({}, 0, &note), PlatInstanceRole::kRunning) << note;
        EXPECT_FALSE(LockIsFree());
        EXPECT_TRUE(std::filesystem::exists(m_sSocket)) << "the socket is in its place";
        EXPECT_EQ(CPeer(m_sSocket).Get(), -1) << "a connection was taken before the start was done";
        if (c.listen) {
            std::string why;
            ASSERT_TRUE(PlatInstanceListen(&why)) << why;
            EXPECT_TRUE(PlatInstanceListen(&why)) << "listening again is nothing";
            EXPECT_GE(CPeer(m_sSocket).Get(), 0);
        }
        PlatInstanceEnd();
        EXPECT_TRUE(LockIsFree());
        EXPECT_FALSE(std::filesystem::exists(m_sSocket));
        EXPECT_EQ(CPeer(m_sSocket).Get(), -1);
        // Nothing to listen at once it has ended.
        std::string why;
        EXPECT_FALSE(PlatInstanceListen(&why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(PlatInstanceTest, WhatWasKeptCountsOnceThePeerHasReadTheAnswer)
{
    std::string note;
    ASSERT_EQ(PlatInstanceStart({}, 0, &note), PlatInstanceRole::kRunning) << note;
    std::string why;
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
