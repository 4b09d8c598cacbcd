// The running editor's side of the hand-over socket in this process: a
// start that holds the lock takes no connection until it is told to listen,
// and lets go of the lock and the socket either way.
#include "platform/qt/PlatInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/PlatInstanceFolder.h"
#include "platform/qt/PlatEventLoop.h"

namespace {

// A connected socket to path, closed when it goes (-1: the connect failed).
class CPeer {
public:
    explicit CPeer(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~CPeer() { Close(); }
    CPeer(const CPeer&) = delete;
    CPeer& operator=(const CPeer&) = delete;
    int Get() const { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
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
