// Files by path: safe names and joins, descriptor 0 as an open file,
// refused descriptors, and the replace life cycle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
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
