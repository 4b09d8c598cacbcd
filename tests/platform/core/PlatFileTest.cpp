// Files by path: safe names, splits and joins, descriptor 0 as an open file,
// refused descriptors, what is not a plain file refused without waiting,
// and the replace life cycle.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/core/PlatFile.h"

namespace {

class PlatFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tl2-platfile-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        m_sDir = tmpl;
    }
    void TearDown() override
    {
        const std::string cmd = "rm -rf '" + m_sDir + "'";
        ASSERT_EQ(0, std::system(cmd.c_str()));
    }
    std::string m_sDir;
};

}  // namespace

TEST(PlatPathTest, SafeNamesAndJoins)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // clang-format off
    const Case cases[] = {
        {"Library 1.tl2", true}, {".hidden", true},  {"a..b", true},   {"\xC3\xA9t\xC3\xA9", true},
        {"", false},             {".", false},       {"..", false},    {"a/b", false},
        {"/", false},            {"../x", false},    {"tab\there", false}, {"del\x7F", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.safe, PlatIsSafeFileName(c.name)) << c.name;
    EXPECT_EQ("/a/b", PlatJoinPath("/a", "b"));
    EXPECT_EQ("/a/b", PlatJoinPath("/a/", "b"));
    EXPECT_EQ("b", PlatJoinPath("", "b"));
    EXPECT_FALSE(PlatGetExecutableFolder().empty());
}

// One split for every caller: the save dialogs, the safe save's folder, the
// names the status log and the boxes show, the preferences' folder.
TEST(PlatPathTest, SplitsAtTheLastSlash)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // clang-format off
    const Case cases[] = {
        {"/home/me/Gig.tolvane2_all", "/home/me", "Gig.tolvane2_all"},
        {"Gig.tolvane2_all",          ".",        "Gig.tolvane2_all"},  // bare: the current folder
        {"",                          ".",        ""},
        {"/Gig",                      "/",        "Gig"},
        {"//Gig",                     "/",        "Gig"},
        {"/",                         "/",        ""},
        {"//",                        "/",        ""},
        {"/home/me/",                 "/home/me", ""},                  // a folder's path: no name
        {"/home//me//Gig",            "/home//me", "Gig"},
        {"sounds/Gig",                "sounds",   "Gig"},
        {"./Gig",                     ".",        "Gig"},
        {"../Gig",                    "..",       "Gig"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string folder = "unset", name = "unset";
        PlatSplitPath(c.path, &folder, &name);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(PlatFolderOf(c.path), c.folder);
        EXPECT_EQ(PlatFileNameOf(c.path), c.name);
        PlatSplitPath(c.path, nullptr, nullptr);  // either result may be left out
    }
}

TEST_F(PlatFileTest, DescriptorZeroIsAnOpenFile)
{
    // The open state is a flag of its own: a file on descriptor 0 is open.
    const std::string path = m_sDir + "/zero";
    {
        PlatFile w;
        ASSERT_TRUE(w.Open(path, PlatFile::kModeWrite, true));
        ASSERT_EQ(3, w.Write("abc", 3));
        ASSERT_TRUE(w.Close());
    }
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, dup2(fd, 0));
    close(fd);
    PlatFile f;
    ASSERT_TRUE(f.Attach(0));
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(0, f.GetDescriptor());
    char buf[4] = {};
    EXPECT_EQ(3, f.Read(buf, 4));
    EXPECT_STREQ("abc", buf);
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.IsOpen());
    ASSERT_EQ(0, dup2(saved, 0));
    close(saved);
}

TEST_F(PlatFileTest, WhatIsNotAPlainFileIsRefusedWithoutWaiting)
{
    // A named pipe nobody writes to would hold an open for reading until
    // someone did: a file named on the command line, or handed over by
    // another start, must not stop the editor.
    const std::string fifo = m_sDir + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        int32_t mode;
    };
    const Case cases[] = {
        {"a folder", m_sDir, PlatFile::kModeRead},
        {"a named pipe, read", fifo, PlatFile::kModeRead},
        {"a named pipe, written", fifo, PlatFile::kModeWrite},
        {"a device", "/dev/null", PlatFile::kModeRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Should the open wait after all, a writer comes after a while and
        // the case fails instead of hanging.
        std::mutex lock;
        std::condition_variable returned;
        bool done = false;
        bool rescued = false;
        std::thread rescuer([&] {
            std::unique_lock<std::mutex> held(lock);
            if (!returned.wait_for(held, std::chrono::seconds(10), [&] { return done; })) {
                rescued = true;
                const int w = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
                if (w >= 0)
                    ::close(w);
            }
        });
        PlatFile file;
        const bool opened = file.Open(c.path, c.mode, false);
        {
            std::lock_guard<std::mutex> held(lock);
            done = true;
        }
        returned.notify_one();
        rescuer.join();
        EXPECT_FALSE(opened);
        EXPECT_FALSE(rescued) << "the open waited for a writer";
    }
    // A plain file still reads as before.
    const std::string path = m_sDir + "/plain";
    {
        PlatFile w;
        ASSERT_TRUE(w.Open(path, PlatFile::kModeWrite, true));
        ASSERT_EQ(w.Write("abc", 3), 3);
        w.Close();
    }
    PlatFile r;
    ASSERT_TRUE(r.Open(path, PlatFile::kModeRead, false));
    char buffer[4] = {};
    EXPECT_EQ(r.Read(buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(PlatFileTest, AttachRefusesBadDescriptors)
{
    PlatFile f;
    EXPECT_FALSE(f.Attach(-1));
    EXPECT_FALSE(f.Attach(987654));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(-1, f.GetDescriptor());
}

TEST_F(PlatFileTest, ReplaceLifecycle)
{
    const std::string path = m_sDir + "/new.bin";
    PlatFile f;
    ASSERT_TRUE(f.OpenReplace(path, PlatFile::kModeRead | PlatFile::kModeWrite));
    EXPECT_TRUE(f.IsReplacing());
    EXPECT_EQ(path, f.GetPath());
    EXPECT_FALSE(PlatPathExists(path));  // nothing there until the close
    EXPECT_EQ(4, f.Write("data", 4));
    ASSERT_TRUE(f.Seek(0, PlatFile::kFromStart));
    char buf[4];
    EXPECT_EQ(4, f.Read(buf, 4));  // a save opened read-write reads back
    int64_t pos = 0;
    EXPECT_TRUE(f.Tell(&pos));
    EXPECT_EQ(4, pos);
    EXPECT_FALSE(f.OpenReplace(path, PlatFile::kModeWrite));  // already open
    EXPECT_TRUE(f.Close());
    uint64_t size = 0;
    EXPECT_TRUE(PlatGetFileSize(path, &size));
    EXPECT_EQ(4u, size);
    EXPECT_FALSE(f.Close());
    EXPECT_FALSE(f.OpenReplace(m_sDir, PlatFile::kModeWrite));  // a folder
    EXPECT_FALSE(f.OpenReplace(m_sDir + "/missing/x", PlatFile::kModeWrite));
}
