// The private folder where two starts of the editor meet: which folder is
// chosen, which folders are refused (a link, a file, another user's, one
// that others may enter), the lock that only one process holds and that a
// killed holder lets go of, the holder the lock file names, and the check of
// the user at the other end of a local socket.
#include "platform/core/PlatInstanceFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

class PlatInstanceFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tl2folderXXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_sRoot = folder;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_sRoot, ignored);
    }
    std::string m_sRoot;
};

}  // namespace

TEST(PlatInstanceChooseFolderTest, TheVariableThenTheSessionsFolderThenTmp)
{
    struct Case {
        const char* what;
        const char* instance;
        const char* runtime;
        bool chosen;
        const char* folder;
    };
    const Case cases[] = {
        {"the variable wins", "/tmp/mine", "/run/user/1000", true, "/tmp/mine"},
        {"the session's folder", nullptr, "/run/user/1000", true, "/run/user/1000/tolvane2-editor"},
        {"an empty variable is unset", "", "/run/user/1000", true, "/run/user/1000/tolvane2-editor"},
        {"no session folder", nullptr, nullptr, true, "/tmp/tolvane2-editor-1000"},
        {"a relative session folder counts as none", nullptr, "run/user", true, "/tmp/tolvane2-editor-1000"},
        {"a relative variable is refused", "here", "/run/user/1000", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder;
        PlatNote why;
        EXPECT_EQ(PlatInstanceChooseFolder(c.instance, c.runtime, 1000, &folder, &why), c.chosen);
        if (c.chosen)
            EXPECT_EQ(folder, c.folder);
        else
            EXPECT_FALSE(why.empty());
    }
}

TEST_F(PlatInstanceFolderTest, OnlyAPrivateFolderOfTheUserIsUsed)
{
    const uid_t me = ::geteuid();
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> arrange;  // false: cannot be arranged here
        uid_t uid;
        bool usable;
    };
    const Case cases[] = {
        {"missing: made", [](const std::string&) { return true; }, me, true},
        {"ours, 0700", [](const std::string& f) { return ::mkdir(f.c_str(), 0700) == 0; }, me, true},
        {"open to others",
         [](const std::string& f) { return ::mkdir(f.c_str(), 0700) == 0 && ::chmod(f.c_str(), 0755) == 0; }, me,
         false},
        {"writable by the group",
         [](const std::string& f) { return ::mkdir(f.c_str(), 0700) == 0 && ::chmod(f.c_str(), 0770) == 0; }, me,
         false},
        {"a link to a private folder",
         [](const std::string& f) {
             return ::mkdir((f + "-to").c_str(), 0700) == 0 && ::symlink((f + "-to").c_str(), f.c_str()) == 0;
         },
         me, false},
        {"a file",
         [](const std::string& f) {
             const int fd = ::open(f.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
             return fd >= 0 && ::close(fd) == 0;
         },
         me, false},
        {"another user's", [](const std::string& f) { return ::mkdir(f.c_str(), 0700) == 0; }, me + 1, false},
        {"no parent", [](const std::string&) { return true; }, me, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder =
            m_sRoot + (std::string(c.what) == "no parent" ? "/gone/" : "/") + "f" + std::to_string(i++);
        ASSERT_TRUE(c.arrange(folder));
        PlatNote why;
        EXPECT_EQ(PlatInstanceMakeFolder(folder, c.uid, &why), c.usable) << why;
        EXPECT_EQ(why.empty(), c.usable) << why;
        struct stat st;
        if (c.usable) {
            ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u);
        }
    }
}

TEST_F(PlatInstanceFolderTest, OneProcessHoldsTheLockAndAKilledOneLetsGo)
{
    PlatNote why;
    const int mine = PlatInstanceTryLock(m_sRoot, &why);
    ASSERT_GE(mine, 0) << why;
    // Held, also against another descriptor of this same process.
    EXPECT_EQ(PlatInstanceTryLock(m_sRoot, &why), -1);
    PlatInstanceUnlock(mine);

    // A child takes it and is killed while it holds it.
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlatNote childWhy;
        const char held = PlatInstanceTryLock(m_sRoot, &childWhy) >= 0 ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(PlatInstanceTryLock(m_sRoot, &why), -1) << "the child holds it";
    EXPECT_EQ(PlatInstanceLockHolder(m_sRoot), child);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(PlatInstanceLockHolder(m_sRoot), 0) << "names a process that ended";
    const int again = PlatInstanceTryLock(m_sRoot, &why);
    EXPECT_GE(again, 0) << why;
    PlatInstanceUnlock(again);
    // The lock file stays: a start that opens it finds the same file.
    EXPECT_TRUE(std::filesystem::exists(PlatInstanceLockPath(m_sRoot)));

    // A folder that is not there holds no lock.
    EXPECT_EQ(PlatInstanceTryLock(m_sRoot + "/gone", &why), -2);
    EXPECT_FALSE(why.empty());
}

// The lock file is the user's to write in: only a number of a process that
// runs, and its newline, names a holder.
TEST_F(PlatInstanceFolderTest, TheLockFileNamesItsHolderOrNobody)
{
    PlatNote why;
    const int mine = PlatInstanceTryLock(m_sRoot, &why);
    ASSERT_GE(mine, 0) << why;
    EXPECT_EQ(PlatInstanceLockHolder(m_sRoot), ::getpid());
    PlatInstanceUnlock(mine);
    const std::string me = std::to_string(::getpid());
    struct Case {
        const char* what;
        std::string bytes;
        pid_t holder;
    };
    const Case cases[] = {
        {"a number and its newline", me + "\n", ::getpid()},
        {"what follows the newline is not looked at", me + "\n77777", ::getpid()},
        {"empty", "", 0},
        {"no newline", me, 0},
        {"not a number", "x\n", 0},
        {"a sign", "-1\n", 0},
        {"zero", "0\n", 0},
        {"more digits than any process id", "12345678901234\n", 0},
        {"a space before the newline", me + " \n", 0},
        {"a NUL", std::string("1\0\n", 3), 0},
    };
    const std::string path = PlatInstanceLockPath(m_sRoot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
        ::close(fd);
        EXPECT_EQ(PlatInstanceLockHolder(m_sRoot), c.holder);
    }
    // A link in the place of the file is not followed.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    const std::string elsewhere = m_sRoot + "/elsewhere";
    {
        const int fd = ::open(elsewhere.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, (me + "\n").data(), me.size() + 1), static_cast<ssize_t>(me.size() + 1));
        ::close(fd);
    }
    ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
    EXPECT_EQ(PlatInstanceLockHolder(m_sRoot), 0);
    EXPECT_EQ(PlatInstanceLockHolder(m_sRoot + "/gone"), 0);
}

TEST(PlatSocketPeerTest, TheUserAtTheOtherEndIsTheKernelsRecord)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    pid_t pid = 0;
    EXPECT_TRUE(PlatSocketPeerIsUser(pair[0], ::geteuid(), &pid));
    EXPECT_EQ(pid, ::getpid());
    EXPECT_FALSE(PlatSocketPeerIsUser(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    // Not a socket: nobody at the other end.
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    EXPECT_FALSE(PlatSocketPeerIsUser(pipeFds[0], ::geteuid()));
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_FALSE(PlatSocketPeerIsUser(-1, ::geteuid()));
}
