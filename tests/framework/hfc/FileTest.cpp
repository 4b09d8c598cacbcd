// Files and bundle resources: reads and positions, closed files, creation
// and in-place writes, saves that replace the old file only when complete
// (and keep it after a failure), names, links, resource look-ups and the
// resource folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcResourceFile.h"
#include "framework/hfc/HfcUtility.h"

namespace {

// Each test works in an empty folder of its own under /tmp. The helpers write and read files there
// with the standard streams, so what CHfcFile leaves on disk is checked independently of CHfcFile.
// A typical test seeds a file with WriteText, acts through a CHfcFile, and compares the bytes with
// ReadText once the file is closed or abandoned. CountEntries then shows whether a save left a
// temporary behind. Tests that point the resource folder here reset it with nullptr before they
// end, because that setting does not belong to the fixture.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array, and
        // m_sDir can be taken from it only after the call.
        char tmpl[] = "/tmp/tl2-file-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        m_sDir = tmpl;
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + m_sDir + "'";
        ASSERT_EQ(0, std::system(cmd.c_str()));
    }
    std::string Path(const std::string& name) const { return m_sDir + "/" + name; }
    void WriteText(const std::string& name, const std::string& text) const
    {
        // The stream is flushed and closed when it leaves scope, so the file is complete before a
        // test opens it again.
        std::ofstream out(Path(name), std::ios::binary);
        out << text;
    }
    std::string ReadText(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        // A missing file also reads as an empty string, so tests that expect an empty file ask
        // GetFileSize instead.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names in the folder other than "." and "..".
    int CountEntries() const
    {
        // The shell compares the entry count with each n in turn, and an exit status of 0 marks
        // the match: with one file, n = 0 fails and n = 1 is returned. ls -A includes dot files,
        // so a hidden temporary is counted too. The unquoted substitution drops any padding that
        // wc prints.
        std::string cmd = "test $(ls -A '" + m_sDir + "' | wc -l) -eq ";
        for (int n = 0; n < 100; ++n)
            if (std::system((cmd + std::to_string(n)).c_str()) == 0)
                return n;
        // Reached with 100 entries or more, or when the command itself cannot run.
        return -1;
    }
    std::string m_sDir;
};

}  // namespace

TEST_F(FileTest, ReadsAcrossTheEndAndPositions)
{
    WriteText("a.bin", "0123456789");
    CHfcFile f;
    ASSERT_TRUE(f.Open(Path("a.bin").c_str(), CHfcFile::kModeRead));
    EXPECT_TRUE(f.IsOpened());
    char buf[16] = {};
    EXPECT_EQ(4, f.Read(buf, 4));
    EXPECT_EQ(0, std::memcmp(buf, "0123", 4));

    // SetPos origins: 2 start, 1 end, 0 current, anything else stays.
    struct Case {
        int64_t offset;
        int32_t origin;
        int64_t expected;
    };
    // The rows are chained, each starting where the one before ended, so their order matters. The
    // read above leaves 4; then start + 2 = 2, 2 + 3 = 5, end + 0 = 10, 10 - 4 = 6, the unknown
    // origin stays at 6, 6 - 1 = 5, and start + 0 = 0.
    const Case cases[] = {
        {2, 2, 2}, {3, 0, 5}, {0, 1, 10}, {-4, 1, 6}, {10, 5, 6}, {-1, 0, 5}, {0, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(f.SetPos(c.offset, c.origin)) << c.offset << "/" << c.origin;
        int64_t pos = -1;
        ASSERT_TRUE(f.GetPos(&pos));
        EXPECT_EQ(c.expected, pos) << c.offset << "/" << c.origin;
    }
    EXPECT_FALSE(f.SetPos(-1, 2));  // before the start

    ASSERT_TRUE(f.SetPos(7, 2));
    // Only 10 - 7 = 3 bytes remain, so the request for 8 returns the short count rather than
    // failing.
    EXPECT_EQ(3, f.Read(buf, 8));  // crosses the end
    EXPECT_EQ(0, std::memcmp(buf, "789", 3));
    EXPECT_EQ(0, f.Read(buf, 8));  // at the end
    EXPECT_EQ(0, f.Read(buf, -5));
    // The 32-bit overload of GetPos; the two empty reads have left the position at the end, 10.
    int32_t pos32 = 0;
    EXPECT_TRUE(f.GetPos(&pos32));
    EXPECT_EQ(10, pos32);
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.Close());  // already closed
}

TEST_F(FileTest, ClosedFileRefusesEverything)
{
    CHfcFile f;
    char buf[4];
    int64_t pos = 0;
    // A file that was never opened answers each call with 0 or false, so callers can test the
    // result without asking IsOpened first.
    EXPECT_FALSE(f.IsOpened());
    EXPECT_EQ(0, f.Read(buf, 4));
    EXPECT_EQ(0, f.Write("abcd", 4));
    EXPECT_FALSE(f.SetPos(0, 2));
    EXPECT_FALSE(f.GetPos(&pos));
    EXPECT_FALSE(f.Close());
}

TEST_F(FileTest, OpenCreatesOnlyWithWriteBit)
{
    CHfcFile f;
    EXPECT_FALSE(f.Open(Path("missing").c_str(), CHfcFile::kModeRead));
    EXPECT_FALSE(PlatPathExists(Path("missing")));
    // The write bit alone is enough to create the file, even when nothing is written before the
    // close.
    ASSERT_TRUE(f.Open(Path("new").c_str(), CHfcFile::kModeWrite));
    EXPECT_TRUE(f.Close());
    // The 99 makes sure that the 0 checked below was stored by GetFileSize.
    uint64_t size = 99;
    ASSERT_TRUE(CHfcFile::GetFileSize(Path("new").c_str(), &size));
    EXPECT_EQ(0u, size);
    // POSIX lets a folder be opened for reading, so this refusal depends on a check of the file's
    // kind, not on open failing.
    EXPECT_FALSE(f.Open(m_sDir.c_str(), CHfcFile::kModeRead));  // a folder is not a file
}

TEST_F(FileTest, WriteOnlyInPlaceTruncatesToWhatWasWritten)
{
    WriteText("old.txt", "a long old content");
    CHfcFile f;
    // Opening for write only does not empty the file at once: the close cuts it to what was
    // written, here from 18 bytes to 5.
    ASSERT_TRUE(f.Open(Path("old.txt").c_str(), CHfcFile::kModeWrite));
    EXPECT_EQ(5, f.Write("short", 5));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ("short", ReadText("old.txt"));

    // A patch written back after seeking keeps the furthest byte written.
    ASSERT_TRUE(f.Open(Path("old.txt").c_str(), CHfcFile::kModeWrite));
    EXPECT_EQ(4, f.Write("ABCD", 4));
    // Going back leaves the position at 1 after the next write, while the furthest byte written
    // ends at 4. Cutting at the position would leave just "x".
    ASSERT_TRUE(f.SetPos(0, 2));
    EXPECT_EQ(1, f.Write("x", 1));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ("xBCD", ReadText("old.txt"));

    // Read-write edits in place and keeps the tail.
    ASSERT_TRUE(f.Open(Path("old.txt").c_str(), CHfcFile::kModeReadWrite));
    // A fresh open starts at position 0, so this replaces the first byte, and without the
    // write-only mode the close does not shorten the file.
    EXPECT_EQ(1, f.Write("y", 1));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ("yBCD", ReadText("old.txt"));
}

TEST_F(FileTest, WriteWithoutWriteBitWritesNothing)
{
    WriteText("ro.txt", "keep");
    CHfcFile f;
    ASSERT_TRUE(f.Open(Path("ro.txt").c_str(), CHfcFile::kModeRead));
    EXPECT_EQ(0, f.Write("zz", 2));
    // The result is not checked, since this test settles only the byte count and the contents; the
    // save that fails in FailedSaveKeepsOldFile does check it.
    f.Close();
    EXPECT_EQ("keep", ReadText("ro.txt"));
}

TEST_F(FileTest, CreateOpenReplacesOnlyOnClose)
{
    WriteText("lib.tl2", "OLD CONTENT");
    CHfcFile f;
    // The creator comes before the type in the argument list, and the two getters below would
    // expose a swap.
    ASSERT_TRUE(f.MacCreateOpen(m_sDir.c_str(), "lib.tl2", CHfcFile::kModeWrite, 0x20202020u, 0x38383341u));
    EXPECT_EQ(0x20202020u, f.GetMacCreator());
    EXPECT_EQ(0x38383341u, f.GetMacType());
    // While the save is still open, GetPath already gives the final name and not that of the
    // temporary.
    EXPECT_STREQ(Path("lib.tl2").c_str(), f.GetPath());
    EXPECT_EQ(3, f.Write("NEW", 3));
    // Until the close the old file is untouched.
    EXPECT_EQ("OLD CONTENT", ReadText("lib.tl2"));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ("NEW", ReadText("lib.tl2"));
    EXPECT_EQ(1, CountEntries());  // no temporary left behind
}

TEST_F(FileTest, CreateOpenOverExistingLeavesNewEmptyFile)
{
    WriteText("g.tl2g", "something");
    CHfcFile f;
    ASSERT_TRUE(f.MacCreateOpen(m_sDir.c_str(), "g.tl2g", CHfcFile::kModeReadWrite, 0, 0));
    // A save closed without any write is still complete, so the empty file replaces the old one.
    // An in-place kModeReadWrite open would have kept the old bytes.
    EXPECT_TRUE(f.Close());
    uint64_t size = 99;
    ASSERT_TRUE(CHfcFile::GetFileSize(Path("g.tl2g").c_str(), &size));
    EXPECT_EQ(0u, size);
}

TEST_F(FileTest, FailedSaveKeepsOldFile)
{
    WriteText("keep.tl2", "PRECIOUS");
    {
        // Abandoned by the writer's error path.
        CHfcFile f;
        ASSERT_TRUE(f.MacCreateOpen(m_sDir.c_str(), "keep.tl2", CHfcFile::kModeWrite, 0, 0));
        f.Write("half", 4);
        // Abandon also closes the file, so the writer needs no Close after it.
        f.Abandon();
        EXPECT_FALSE(f.IsOpened());
    }
    EXPECT_EQ("PRECIOUS", ReadText("keep.tl2"));
    {
        // Destroyed without a close.
        CHfcFile f;
        ASSERT_TRUE(f.MacCreateOpen(m_sDir.c_str(), "keep.tl2", CHfcFile::kModeWrite, 0, 0));
        // The end of this scope is the step under test: the destructor must drop the unfinished
        // save.
        f.Write("half", 4);
    }
    EXPECT_EQ("PRECIOUS", ReadText("keep.tl2"));
    {
        // A write that fails (here: a read-only save) makes the close fail.
        CHfcFile f;
        // The read mode still lets the save open but makes its writes fail, which gives a
        // repeatable write error. The failure is remembered, so Close refuses to replace the old
        // file.
        ASSERT_TRUE(f.MacCreateOpen(m_sDir.c_str(), "keep.tl2", CHfcFile::kModeRead, 0, 0));
        EXPECT_EQ(0, f.Write("x", 1));
        EXPECT_TRUE(f.HasWriteFailed());
        EXPECT_FALSE(f.Close());
    }
    EXPECT_EQ("PRECIOUS", ReadText("keep.tl2"));
    // Three saves have failed by now, and a temporary left by even one of them would raise this
    // count.
    EXPECT_EQ(1, CountEntries());
}

TEST_F(FileTest, WhenInPlaceRunsOnlyOnceTheSaveIsInPlace)
{
    struct Case {
        const char* how;
        bool save;  // MacCreateOpen; else an in-place open
        int end;    // 0 Close, 1 Abandon, 2 a failed write then Close, 3 destroyed open
        bool runsAtOnce;
        bool runs;
    };
    const Case cases[] = {
        {"saved and closed", true, 0, false, true},         {"saved and abandoned", true, 1, false, false},
        {"save whose write failed", true, 2, false, false}, {"save destroyed unclosed", true, 3, false, false},
        {"written in place", false, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The old and new texts are both three bytes long, so the in-place kModeReadWrite row
        // reads back exactly "new" with no old tail.
        WriteText("w.tl2", "old");
        // Declared outside the inner block because the callback holds a reference to it, and
        // because it is read after f has been destroyed.
        int runs = 0;
        {
            CHfcFile f;
            ASSERT_TRUE(c.save ? f.MacCreateOpen(m_sDir.c_str(), "w.tl2", CHfcFile::kModeReadWrite, 0, 0)
                               : f.Open(Path("w.tl2").c_str(), CHfcFile::kModeReadWrite));
            EXPECT_EQ(3, f.Write("new", 3));
            // For an in-place open the callback runs inside this call. For a save it is held until
            // Close has put the new file in place, and it is dropped if that never happens.
            f.WhenInPlace([&runs]() { ++runs; });
            EXPECT_EQ(runs, c.runsAtOnce ? 1 : 0);
            if (c.end == 0) {
                EXPECT_TRUE(f.Close());
            } else if (c.end == 1) {
                f.Abandon();
            } else if (c.end == 2) {
                ::close(f.GetDescriptor());
                // The descriptor was closed behind the object's back, so this write fails at the
                // system level and the save is spoilt even though its first three bytes went
                // through.
                EXPECT_EQ(0, f.Write("x", 1));
                EXPECT_FALSE(f.Close());
            }
            // A later Close of a closed file runs nothing again.
            if (c.end != 3) {
                EXPECT_FALSE(f.Close());
            }
        }
        // Checked after the block so that the row that only destroys f has had its destructor run.
        EXPECT_EQ(runs, c.runs ? 1 : 0);
        EXPECT_EQ(ReadText("w.tl2"), c.runs ? "new" : "old");
        EXPECT_EQ(1, CountEntries());
    }
}

TEST_F(FileTest, SaveKeepsPermissionsOfOldFile)
{
    WriteText("p.tl2", "x");
    // 0640 differs from the 0644 that a new file gets under the common umask of 022, so a match
    // shows that the mode came from the old file.
    ASSERT_EQ(0, chmod(Path("p.tl2").c_str(), 0640));
    CHfcFile f;
    ASSERT_TRUE(f.MacCreateOpen(m_sDir.c_str(), "p.tl2", CHfcFile::kModeWrite, 0, 0));
    f.Write("y", 1);
    ASSERT_TRUE(f.Close());
    struct stat st;
    ASSERT_EQ(0, stat(Path("p.tl2").c_str(), &st));
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(0640u, st.st_mode & 0777);
}

TEST_F(FileTest, CreateOpenRefusesNamesThatAreNotOneComponent)
{
    // The folder exists, so "sub/x" is refused for its separator and not for a missing parent.
    ASSERT_EQ(0, mkdir(Path("sub").c_str(), 0755));
    const char* const bad[] = {"", ".", "..", "../escape", "sub/x", "/etc/passwd", "a\nb"};
    for (const char* name : bad) {
        CHfcFile f;
        EXPECT_FALSE(f.MacCreateOpen(m_sDir.c_str(), name, CHfcFile::kModeWrite, 0, 0)) << name;
    }
    CHfcFile f;
    EXPECT_FALSE(f.MacCreateOpen(m_sDir.c_str(), nullptr, CHfcFile::kModeWrite, 0, 0));
    EXPECT_FALSE(f.MacCreateOpen(m_sDir.c_str(), "sub", CHfcFile::kModeWrite, 0, 0));  // a folder
    EXPECT_FALSE(f.MacCreateOpen(Path("nofolder").c_str(), "x", CHfcFile::kModeWrite, 0, 0));

    // 255 UTF-16 units pass, 256 fail.
    const std::string ok(255, 'a');
    const std::string tooLong(256, 'a');
    EXPECT_FALSE(f.MacCreateOpen(m_sDir.c_str(), tooLong.c_str(), CHfcFile::kModeWrite, 0, 0));
    EXPECT_TRUE(f.MacCreateOpen(m_sDir.c_str(), ok.c_str(), CHfcFile::kModeWrite, 0, 0));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(2, CountEntries());  // "sub" and the new file
}

TEST_F(FileTest, SaveThroughLinkReplacesTarget)
{
    WriteText("real.tl2", "old");
    ASSERT_EQ(0, symlink(Path("real.tl2").c_str(), Path("link.tl2").c_str()));
    CHfcFile f;
    ASSERT_TRUE(f.MacCreateOpen(m_sDir.c_str(), "link.tl2", CHfcFile::kModeWrite, 0, 0));
    f.Write("new", 3);
    ASSERT_TRUE(f.Close());
    // Renaming the new file over the link itself would have left "old" here and turned the link
    // into a plain file.
    EXPECT_EQ("new", ReadText("real.tl2"));
    struct stat st;
    // lstat describes the link itself; stat would follow it and report the target.
    ASSERT_EQ(0, lstat(Path("link.tl2").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FileTest, SaveThroughLinksWritesTheirTargetAndKeepsTheLinks)
{
    ASSERT_EQ(0, mkdir(Path("sub").c_str(), 0755));
    struct Case {
        const char* how;
        std::vector<std::pair<const char*, const char*>> links;  // name, what it points at
        const char* target;                                      // the file the save must write; null: refused
    };
    // A leading '@' marks a target to be made absolute under the test folder, whose name is known
    // only at run time. Other targets stay relative and resolve from the folder that holds the
    // link. The save is opened through "l" in each row.
    const Case cases[] = {
        {"to an existing file", {{"l", "old.tl2"}}, "old.tl2"},
        {"dangling, relative", {{"l", "new.tl2"}}, "new.tl2"},
        {"dangling, into a sub-folder", {{"l", "sub/new.tl2"}}, "sub/new.tl2"},
        {"dangling, absolute", {{"l", "@sub/abs.tl2"}}, "sub/abs.tl2"},
        {"a chain ending dangling", {{"l", "m"}, {"m", "sub/chain.tl2"}}, "sub/chain.tl2"},
        {"dangling into a missing folder", {{"l", "nofolder/x.tl2"}}, nullptr},
        {"to a folder", {{"l", "sub"}}, nullptr},
        {"to itself", {{"l", "l"}}, nullptr},
        {"a loop of two", {{"l", "m"}, {"m", "l"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        WriteText("old.tl2", "old");
        std::vector<std::string> pointedAt;
        for (const auto& link : c.links) {
            const std::string to = link.second[0] == '@' ? Path(link.second + 1) : link.second;
            // symlink does not need its target to exist, so chains and loops can be made in the
            // listed order.
            ASSERT_EQ(0, symlink(to.c_str(), Path(link.first).c_str()));
            pointedAt.push_back(to);
        }
        CHfcFile f;
        const bool opened = f.MacCreateOpen(m_sDir.c_str(), "l", CHfcFile::kModeWrite, 0, 0);
        // A dangling link is accepted when the folder of its final target exists; a missing
        // folder, a folder as target, or a loop is refused.
        EXPECT_EQ(opened, c.target != nullptr);
        if (opened) {
            EXPECT_EQ(3, f.Write("new", 3));
            ASSERT_TRUE(f.Close());
            EXPECT_EQ("new", ReadText(c.target));
        }
        // Every link is still the link it was.
        for (size_t i = 0; i < c.links.size(); ++i) {
            char buffer[512] = {};
            // readlink writes no terminator, so the zeroed buffer and the byte held back from the
            // size keep the result a valid string.
            ASSERT_GT(readlink(Path(c.links[i].first).c_str(), buffer, sizeof(buffer) - 1), 0);
            EXPECT_EQ(pointedAt[i], buffer);
            // unlink removes the link and not its target, which frees the name for the next row.
            ASSERT_EQ(0, unlink(Path(c.links[i].first).c_str()));
        }
        // Except in the first row, old.tl2 is a bystander that the save must leave alone, refused
        // or not.
        if (c.target == nullptr || std::string(c.target) != "old.tl2") {
            EXPECT_EQ("old", ReadText("old.tl2"));
        }
        if (c.target != nullptr && std::string(c.target) != "old.tl2") {
            ASSERT_EQ(0, unlink(Path(c.target).c_str()));
        }
        ASSERT_EQ(0, unlink(Path("old.tl2").c_str()));
        // With the links, target and old.tl2 removed, a further entry could only be something the
        // save left, such as a temporary or a folder it created.
        EXPECT_EQ(1, CountEntries());  // "sub": no temporary file left
    }
}

TEST_F(FileTest, MacOpenNeedsExistingFileAndAttachAdopts)
{
    CHfcFile f;
    // Unlike Open, MacOpen does not create a missing file even with the write bit.
    EXPECT_FALSE(f.MacOpen(Path("none").c_str(), CHfcFile::kModeWrite));
    EXPECT_FALSE(PlatPathExists(Path("none")));
    WriteText("e", "xyz");
    const int fd = open(Path("e").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(f.MacAttach(fd));
    char c = 0;
    EXPECT_EQ(1, f.Read(&c, 1));
    EXPECT_EQ('x', c);
    EXPECT_TRUE(f.Close());
    // fcntl fails on a closed descriptor, so this shows that Close also closes one adopted through
    // MacAttach.
    EXPECT_EQ(-1, fcntl(fd, F_GETFD));
}

TEST_F(FileTest, DestructorLeavesPlainFileOpenButResourceFileCloses)
{
    WriteText("d", "1");
    int fd = -1;
    {
        CHfcFile f;
        ASSERT_TRUE(f.Open(Path("d").c_str(), CHfcFile::kModeRead));
        // The number is kept because f is gone when the descriptor is tested.
        fd = f.GetDescriptor();
    }
    EXPECT_NE(-1, fcntl(fd, F_GETFD));
    // The plain file's destructor left the descriptor open, so the test has to close it.
    close(fd);

    HfcSetResourceFolder(m_sDir.c_str());
    {
        CHfcResourceFile r;
        ASSERT_TRUE(r.Open("STR", "d", CHfcFile::kModeRead));
        fd = r.GetDescriptor();
        ASSERT_GE(fd, 0);
    }
    // Tested before anything else is opened, because the system may hand the same number out
    // again.
    EXPECT_EQ(-1, fcntl(fd, F_GETFD));
    HfcSetResourceFolder(nullptr);
}

TEST_F(FileTest, ResourceLookUp)
{
    WriteText("X8830StringTable.txt", "*Key\nValue\n");
    ASSERT_EQ(0, mkdir(Path("sub").c_str(), 0755));
    // The file really exists, so the look-up of "sub/inner.txt" below is refused for its form and
    // not because nothing is there.
    WriteText("sub/inner.txt", "x");
    HfcSetResourceFolder(m_sDir.c_str());

    EXPECT_EQ(Path("X8830StringTable.txt"), HfcFindResource("X8830StringTable.txt"));
    const char* const refused[] = {"missing.txt", "sub", "sub/inner.txt", "../x", "..", "", nullptr};
    for (const char* name : refused)
        EXPECT_EQ("", HfcFindResource(name)) << (name ? name : "(null)");

    CHfcResourceFile r;
    ASSERT_TRUE(r.Open("STR", "X8830StringTable.txt", CHfcFile::kModeRead));
    EXPECT_EQ(0, r.Write("zz", 2));
    char buf[4] = {};
    EXPECT_EQ(4, r.Read(buf, 4));
    EXPECT_EQ(0, std::memcmp(buf, "*Key", 4));
    // Opening again closes first; a failed open leaves it closed.
    EXPECT_FALSE(r.Open("STR", "missing.txt", CHfcFile::kModeRead));
    // The failed open does not bring the earlier resource back, so the Close that follows has
    // nothing to close.
    EXPECT_FALSE(r.IsOpened());
    EXPECT_FALSE(r.Close());
    HfcSetResourceFolder(nullptr);
    EXPECT_EQ("x", ReadText("sub/inner.txt"));
}

TEST(ResourceFolderTest, DefaultsToEnvironmentThenExecutableFolder)
{
    const char* env = std::getenv("TL2_RESOURCE_DIR");
    if (env != nullptr && env[0] != '\0') {
        // Checked only where the test run sets a non-empty variable; elsewhere just the executable
        // folder default is tested.
        EXPECT_EQ(std::string(env), HfcGetResourceFolder());
    }
    // Copied before unsetenv, after which the pointer from getenv may no longer be valid.
    const std::string saved = env != nullptr ? env : "";
    unsetenv("TL2_RESOURCE_DIR");
    // This also relies on earlier tests having reset the folder with nullptr, since a folder set
    // explicitly would be returned instead.
    EXPECT_EQ(PlatGetExecutableFolder() + "/resources", HfcGetResourceFolder());
    if (env != nullptr)
        setenv("TL2_RESOURCE_DIR", saved.c_str(), 1);
}

TEST(FileNameTest, Extensions)
{
    struct Case {
        const char* path;
        bool ok;
        const char* extension;
    };
    // clang-format off
    const Case cases[] = {
        {"library.tl2lib", true, ".tl2lib"},
        {"a.b.c", true, ".c"},
        {".hidden", false, ""},
        {"name", false, ""},
        {"/home/u.v/name", false, ""},     // the dot of a folder is not an extension
        {"/home/u.v/.profile", false, ""},
        {"/home/u/x.txt", true, ".txt"},
        {"dir/", false, ""},
        {"trailing.", true, "."},
    };
    // clang-format on
    for (const Case& c : cases) {
        char ext[32] = "unchanged";
        EXPECT_EQ(c.ok, CHfcFile::GetExtension(c.path, ext, sizeof(ext))) << c.path;
        // The buffer is compared only on success; the test promises nothing about its contents
        // after a failure.
        if (c.ok) {
            EXPECT_STREQ(c.extension, ext) << c.path;
        }
    }
    char small[4];
    // Four bytes hold three characters and the terminator, so a long extension is cut and still
    // reported as found.
    ASSERT_TRUE(CHfcFile::GetExtension("x.abcdef", small, sizeof(small)));
    EXPECT_STREQ(".ab", small);
    EXPECT_FALSE(CHfcFile::GetExtension("x.abc", small, 0));

    struct RemoveCase {
        const char* path;
        bool ok;
        const char* after;
    };
    // clang-format off
    const RemoveCase removes[] = {
        {"name.txt", true, "name"},
        {"name", false, "name"},
        {"a.b.c", true, "a.b"},
        {"/x.y/name", false, "/x.y/name"},
        {"/x.y/.rc", false, "/x.y/.rc"},
        {"/x/n.e", true, "/x/n"},
    };
    // clang-format on
    for (const RemoveCase& c : removes) {
        char buf[64];
        // RemoveExtension edits its argument, so each literal is copied to a writable buffer
        // first.
        std::strcpy(buf, c.path);
        EXPECT_EQ(c.ok, CHfcFile::RemoveExtension(buf)) << c.path;
        EXPECT_STREQ(c.after, buf) << c.path;
    }

    // The 12 bytes are chosen to sit near the limit: "prog.tl2p" needs 10 with its terminator and
    // fits, while "prog.toolong" needs 13 and is refused.
    char path[12] = "prog.txt";
    EXPECT_TRUE(CHfcFile::ReplaceExtension(path, sizeof(path), ".tl2p"));
    EXPECT_STREQ("prog.tl2p", path);
    EXPECT_FALSE(CHfcFile::ReplaceExtension(path, sizeof(path), ".toolong"));
    EXPECT_STREQ("prog.tl2p", path);  // unchanged on failure
    char bare[12] = "prog";
    // Replacing needs an extension to be there already; AddExtension is the call for a bare name.
    EXPECT_FALSE(CHfcFile::ReplaceExtension(bare, sizeof(bare), ".x"));
    EXPECT_TRUE(CHfcFile::AddExtension(bare, sizeof(bare), ".txt"));
    EXPECT_STREQ("prog.txt", bare);
    EXPECT_FALSE(CHfcFile::AddExtension(bare, sizeof(bare), ".abcd"));  // 12 bytes would overflow
    EXPECT_STREQ("prog.txt", bare);
}

TEST_F(FileTest, SizesAndFolders)
{
    WriteText("s", "12345");
    uint64_t size = 0;
    EXPECT_TRUE(CHfcFile::GetFileSize(Path("s").c_str(), &size));
    EXPECT_EQ(5u, size);
    EXPECT_FALSE(CHfcFile::GetFileSize(m_sDir.c_str(), &size));
    EXPECT_FALSE(CHfcFile::GetFileSize(Path("none").c_str(), &size));

    // None of the three levels exists yet, so the parents have to be made as well.
    EXPECT_TRUE(CHfcFile::MakeDirectoryRecursively(Path("a/b/c").c_str()));
    EXPECT_TRUE(PlatIsDirectory(Path("a/b/c")));
    EXPECT_TRUE(CHfcFile::MakeDirectoryRecursively(Path("a/b/").c_str()));  // existing stay
    EXPECT_FALSE(CHfcFile::MakeDirectoryRecursively(""));
    // A single component of 260 characters is over the usual 255-byte limit, so no folder can be
    // made from it.
    std::string longPath = m_sDir + "/" + std::string(260, 'z');
    EXPECT_FALSE(CHfcFile::MakeDirectoryRecursively(longPath.c_str()));
    EXPECT_FALSE(PlatPathExists(longPath));
    EXPECT_TRUE(CHfcFile::MacChangeCreator(Path("s").c_str(), 0x20202020u));
    EXPECT_FALSE(CHfcFile::MacChangeType(Path("none").c_str(), 0));
}

TEST_F(FileTest, FileWriteLine)
{
    CHfcFile f;
    ASSERT_TRUE(f.Open(Path("r.txt").c_str(), CHfcFile::kModeWrite));
    EXPECT_TRUE(FileWriteLine(&f, "%03d\t%s\n", 7, "INITPROG"));
    const std::string big(2000, 'q');
    // The cut is not reported: the call still returns true, so a caller cannot learn from the
    // result that text was lost.
    EXPECT_TRUE(FileWriteLine(&f, "%s", big.c_str()));  // cut to 1023
    EXPECT_TRUE(f.Close());
    const std::string text = ReadText("r.txt");
    // "007", a tab, the eight letters and the newline make 3 + 1 + 8 + 1 = 13 bytes.
    EXPECT_EQ("007\tINITPROG\n", text.substr(0, 13));
    EXPECT_EQ(13u + 1023u, text.size());
    EXPECT_FALSE(FileWriteLine(&f, "closed"));
    EXPECT_FALSE(FileWriteLine(nullptr, "x"));
}
