// Files by path: safe names, splits and joins, descriptor 0 as an open file,
// refused descriptors, what is not a plain file refused without waiting,
// the replace life cycle, the owner, group, mode and names a save keeps
// (and the new content kept when a write into the old file fails), the
// temporary files of saves that died,
// removed by the next save into their folder (and nothing else), and what
// each failure says of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/PlatFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NoFileOverride.h"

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

// A file that cannot be opened or saved says why, in terms of the file:
// each kind of thing a name can be, and the folders around it.
TEST_F(PlatFileTest, EachFailureSaysWhatTheSystemSaidOfTheFile)
{
    const std::string d = m_sDir;
    ASSERT_EQ(::mkdir((d + "/folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((d + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((d + "/nothing").c_str(), (d + "/dangling").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/loop2").c_str(), (d + "/loop1").c_str()), 0);
    ASSERT_EQ(::symlink((d + "/loop1").c_str(), (d + "/loop2").c_str()), 0);
    ASSERT_EQ(::symlink("/nonexistent-tl2-folder/x", (d + "/far").c_str()), 0);
    std::ofstream(d + "/plain") << "abc";
    std::ofstream(d + "/locked") << "abc";
    ASSERT_EQ(::chmod((d + "/locked").c_str(), 0), 0);
    ASSERT_EQ(::mkdir((d + "/closed").c_str(), 0755), 0);
    std::ofstream(d + "/closed/inside") << "abc";
    ASSERT_EQ(::chmod((d + "/closed").c_str(), 0), 0);
    ASSERT_EQ(::mkdir((d + "/readonly").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((d + "/readonly").c_str(), 0555), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = d + "/socket";
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, sockPath.c_str(), sockPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string longName(300, 'n');

    using P = PlatFileProblem;
    struct Case {
        const char* what;
        bool save;  // OpenReplace; else Open
        std::string path;
        int32_t mode;
        PlatFileProblem problem;
        std::string folder;
    };
    const Case cases[] = {
        {"nothing there", false, d + "/nothing", PlatFile::kModeRead, P::kMissing, ""},
        {"a link to nothing", false, d + "/dangling", PlatFile::kModeRead, P::kDanglingLink, ""},
        {"a folder", false, d + "/folder", PlatFile::kModeRead, P::kFolder, ""},
        {"a named pipe, read", false, d + "/pipe", PlatFile::kModeRead, P::kNotRegular, ""},
        {"a named pipe, written", false, d + "/pipe", PlatFile::kModeWrite, P::kNotRegular, ""},
        {"a socket", false, sockPath, PlatFile::kModeRead, P::kNotRegular, ""},
        {"a device", false, "/dev/null", PlatFile::kModeRead, P::kNotRegular, ""},
        {"links in a loop", false, d + "/loop1", PlatFile::kModeRead, P::kLinkLoop, ""},
        {"a file that may not be read", false, d + "/locked", PlatFile::kModeRead, P::kNoRead, ""},
        {"a file that may not be written", false, d + "/locked", PlatFile::kModeWrite, P::kNoWrite, ""},
        {"in a folder that may not be opened", false, d + "/closed/inside", PlatFile::kModeRead, P::kFolderNoEntry,
         d + "/closed"},
        {"a name too long", false, d + "/" + longName, PlatFile::kModeRead, P::kNameTooLong, ""},
        {"a file taken for a folder", false, d + "/plain/x", PlatFile::kModeRead, P::kMissing, ""},
        {"saved into a folder that is not there", true, d + "/gone/x", PlatFile::kModeWrite, P::kFolderMissing,
         d + "/gone"},
        {"saved over a folder", true, d + "/folder", PlatFile::kModeWrite, P::kFolder, ""},
        {"saved over a named pipe", true, d + "/pipe", PlatFile::kModeWrite, P::kNotRegular, ""},
        {"saved through links in a loop", true, d + "/loop1", PlatFile::kModeWrite, P::kLinkLoop, ""},
        {"saved into a folder that may not be written", true, d + "/readonly/x", PlatFile::kModeWrite,
         P::kFolderNoWrite, d + "/readonly"},
        {"saved into a folder that may not be opened", true, d + "/closed/inside", PlatFile::kModeWrite,
         P::kFolderNoEntry, d + "/closed"},
        {"saved through a link into a folder that is not there", true, d + "/far", PlatFile::kModeWrite,
         P::kFolderMissing, "/nonexistent-tl2-folder"},
        {"saved under a name too long", true, d + "/" + longName, PlatFile::kModeWrite, P::kNameTooLong, ""},
    };
    // Root opens files of any mode; the editor's user does not.
    const CNoFileOverride asUser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatFile file;
        EXPECT_FALSE(c.save ? file.OpenReplace(c.path, c.mode) : file.Open(c.path, c.mode, false));
        EXPECT_EQ(static_cast<int>(file.GetFailure().eProblem), static_cast<int>(c.problem))
            << "errno " << file.GetFailure().iErrno;
        EXPECT_EQ(file.GetFailure().sFolder, c.folder);
    }
    // Nothing was made anywhere.
    EXPECT_FALSE(PlatPathExists(d + "/nothing"));
    EXPECT_FALSE(PlatPathExists(d + "/gone"));
    ::close(sock);
    ::chmod((d + "/closed").c_str(), 0755);

    // A file that opens clears what the last one said.
    PlatFile file;
    EXPECT_FALSE(file.Open(d + "/nothing", PlatFile::kModeRead, false));
    ASSERT_TRUE(file.Open(d + "/plain", PlatFile::kModeRead, false));
    EXPECT_EQ(static_cast<int>(file.GetFailure().eProblem), static_cast<int>(P::kNone));
    file.Close();
}

// What the system says of a failure that a test cannot make on purpose.
TEST(PlatFileFailureTest, TheSystemsErrorsSortIntoWhatAPersonCanDo)
{
    using P = PlatFileProblem;
    struct Case {
        int error;
        PlatFileProblem problem;
    };
    const Case cases[] = {
        {ENOSPC, P::kDiskFull},    {EDQUOT, P::kDiskFull},          {EROFS, P::kReadOnlyDisk}, {EISDIR, P::kFolder},
        {EMFILE, P::kTooManyOpen}, {ENFILE, P::kTooManyOpen},       {EIO, P::kDiskError},      {ENXIO, P::kNotRegular},
        {ELOOP, P::kLinkLoop},     {ENAMETOOLONG, P::kNameTooLong}, {EBUSY, P::kOther},        {EFBIG, P::kOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const PlatFileFailure failure = PlatDescribeFileFailure("/tmp/x.tolvane2_all", c.error, true);
        EXPECT_EQ(static_cast<int>(failure.eProblem), static_cast<int>(c.problem));
        EXPECT_EQ(failure.iErrno, c.error);
    }
}

// A write the system refuses says why, and the save it was part of is not
// put in place.
TEST_F(PlatFileTest, AWriteTheSystemRefusesSaysWhy)
{
    const std::string path = m_sDir + "/Set.tolvane2_all";
    std::ofstream(path) << "old";
    CFileSizeLimit limit;
    ASSERT_TRUE(limit.IsReady());
    PlatFile save;
    ASSERT_TRUE(save.OpenReplace(path, PlatFile::kModeWrite));
    ASSERT_TRUE(CFileSizeLimit::Lower(100));
    const std::string bytes(300, 'x');
    EXPECT_LT(save.Write(bytes.data(), static_cast<int32_t>(bytes.size())), 300);
    limit.Restore();
    EXPECT_TRUE(save.HasWriteFailed());
    EXPECT_FALSE(save.Close());
    EXPECT_EQ(static_cast<int>(save.GetFailure().eProblem), static_cast<int>(PlatFileProblem::kOther));
    EXPECT_EQ(save.GetFailure().iErrno, EFBIG);
    std::ifstream in(path);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "old");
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

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
}

// What every name in a folder and its subfolders is: a file with its bytes,
// a link with its target, a folder, a pipe.
std::map<std::string, std::string> Listing(const std::string& folder, const std::string& prefix = "")
{
    std::map<std::string, std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        std::string what;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
            what = "link to " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            what = "folder";
            for (const auto& inner : Listing(path, prefix + name + "/"))
                names.insert(inner);
        } else if (S_ISFIFO(st.st_mode)) {
            what = "pipe";
        } else {
            std::string bytes = ReadText(path);
            // A long file by its size and a digest, so that a failure stays readable.
            if (bytes.size() > 64)
                bytes =
                    std::to_string(bytes.size()) + " bytes, digest " + std::to_string(std::hash<std::string>()(bytes));
            what =
                "file of " + std::to_string(st.st_nlink) + " names, owner " + std::to_string(st.st_uid) + ": " + bytes;
        }
        names[prefix + name] = what;
    }
    ::closedir(dir);
    return names;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The id of a process that has ended and been waited for.
pid_t EndedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A process that lives until this goes.
class CLiveProcess {
public:
    CLiveProcess()
    {
        if (::pipe(m_aPipe) != 0)
            return;
        m_iPid = ::fork();
        if (m_iPid == 0) {
            char c;
            ::close(m_aPipe[1]);
            while (::read(m_aPipe[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(m_aPipe[0]);
    }
    ~CLiveProcess()
    {
        ::close(m_aPipe[1]);
        if (m_iPid > 0)
            ::waitpid(m_iPid, nullptr, 0);
    }
    pid_t Pid() const { return m_iPid; }

private:
    int m_aPipe[2] = {-1, -1};
    pid_t m_iPid = -1;
};

}  // namespace

// A file that may not be written is not replaced, though its folder would
// let a new file take its name: the save fails as an open for writing
// would, and nothing in the folder changes, the file's time included.
// Root may write any file, but not one without a single write bit: that
// is read-only for everyone. A file that may be written is replaced and
// keeps its mode and owner.
TEST_F(PlatFileTest, AFileThatMayNotBeWrittenIsNotReplaced)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        mode_t mode;
        bool throughLink;
        bool asUser;  // root's file-access override dropped
        bool replaced;
    };
    const Case cases[] = {
        {"read-only for everyone", 0444, false, false, false},
        {"read-only for its owner alone", 0400, false, false, false},
        {"no permission at all", 0, false, false, false},
        {"read-only, saved through a link", 0444, true, false, false},
        {"read-only, by a user", 0444, false, true, false},
        // The owner may not write it, its group may: root may.
        {"writable by the group alone", 0464, false, false, root},
        {"writable by the group alone, by a user", 0464, false, true, false},
        {"writable by its owner and read by the group", 0640, false, false, true},
        {"writable, saved through a link", 0600, true, false, true},
        {"writable, by a user", 0640, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = m_sDir + "/Set.tolvane2_all";
        const std::string link = m_sDir + "/Link.tolvane2_all";
        WriteText(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.throughLink) {
            ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::map<std::string, std::string> listed = Listing(m_sDir);
        bool opened = false;
        bool closed = false;
        PlatFileFailure failure;
        {
            std::unique_ptr<CNoFileOverride> asUser(c.asUser ? new CNoFileOverride : nullptr);
            PlatFile save;
            opened = save.OpenReplace(c.throughLink ? link : file, PlatFile::kModeWrite);
            failure = save.GetFailure();
            if (opened) {
                EXPECT_EQ(save.Write("new", 3), 3);
                closed = save.Close();
            }
        }
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (c.replaced) {
            EXPECT_TRUE(opened && closed);
            std::map<std::string, std::string> expected = listed;
            expected["Set.tolvane2_all"] = "file of 1 names, owner " + std::to_string(before.st_uid) + ": new";
            EXPECT_EQ(Listing(m_sDir), expected);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_EQ(static_cast<int>(failure.eProblem), static_cast<int>(PlatFileProblem::kNoWrite));
            EXPECT_EQ(failure.iErrno, EACCES);
            EXPECT_EQ(failure.sFolder, "");
            EXPECT_EQ(Listing(m_sDir), listed) << "something was written";
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        ::unlink(link.c_str());
        ::unlink(file.c_str());
    }
}

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A whole save of text to path, as the editor's saves go.
bool SaveText(const std::string& path, const std::string& text)
{
    PlatFile save;
    const int32_t size = static_cast<int32_t>(text.size());
    return save.OpenReplace(path, PlatFile::kModeWrite) && save.Write(text.data(), size) == size && save.Close();
}

// Runs save as the user nobody, of the group nogroup alone, in a child of
// its own: 0 when it succeeded, 1 when it failed, else the child could not
// become that user or did not end.
int AsNobody(const std::function<bool()>& save)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool user = ::setgroups(0, nullptr) == 0 && ::setresgid(kNogroup, kNogroup, kNogroup) == 0 &&
                          ::setresuid(kNobody, kNobody, kNobody) == 0;
        ::_exit(!user ? 2 : save() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// A save keeps the owner, group and mode of the file it replaces, and its
// other names. Root gives the new file the old owner and group before it
// takes the old one's place, and the mode after them (a change of owner
// clears set-id bits). A user who may write a file but may not give a file
// its owner or group, and every save of a file with a second name, writes
// into the old file, which keeps its inode; a shorter content leaves none
// of the old behind. A user's own file with one name is replaced.
TEST_F(PlatFileTest, ASaveKeepsTheOwnerGroupModeAndOtherNamesOfTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root: the files belong to other users, and a child becomes the user nobody";
    // The user makes its temporary file here.
    ASSERT_EQ(::chmod(m_sDir.c_str(), 0777), 0);
    struct Case {
        const char* what;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool secondName;
        bool byNobody;  // else by root
        bool intoOld;   // written where it is, else replaced
    };
    const Case cases[] = {
        {"another user's file, saved by root", kNobody, kNogroup, 0640, false, false, false},
        {"root's file of another group", 0, kNogroup, 0660, false, false, false},
        {"another user's file with set-id bits", kNobody, kNogroup, 06750, false, false, false},
        {"root's file with a second name", 0, 0, 0644, true, false, true},
        {"another user's file with a second name", kNobody, kNogroup, 0600, true, false, true},
        {"root's file that a user may write", 0, 0, 0666, false, true, true},
        {"the user's file of a group the user is not in", kNobody, 0, 0664, false, true, true},
        {"the user's own file with a second name", kNobody, kNogroup, 0644, true, true, true},
        {"the user's own file", kNobody, kNogroup, 0644, false, true, false},
        {"root's own file", 0, 0, 0600, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = m_sDir + "/Set.tolvane2_all";
        const std::string second = m_sDir + "/Second name.tolvane2_all";
        WriteText(file, "the old content, longer than the new");
        ASSERT_EQ(::chown(file.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.secondName) {
            ASSERT_EQ(::link(file.c_str(), second.c_str()), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::function<bool()> save = [&] { return SaveText(file, "new"); };
        if (c.byNobody)
            EXPECT_EQ(AsNobody(save), 0);
        else
            EXPECT_TRUE(save());
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.uid);
        EXPECT_EQ(after.st_gid, c.gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino == before.st_ino, c.intoOld);
        const std::string now =
            "file of " + std::string(c.secondName ? "2" : "1") + " names, owner " + std::to_string(c.uid) + ": new";
        std::map<std::string, std::string> expected = {{"Set.tolvane2_all", now}};
        if (c.secondName)
            expected["Second name.tolvane2_all"] = now;
        EXPECT_EQ(Listing(m_sDir), expected) << "every name holds the new content, and nothing else is left";
        ::unlink(second.c_str());
        ::unlink(file.c_str());
    }
}

namespace {

// The moment a save that writes into the old file has kept the new content
// under a name of its own: what that file and the old one hold then, and
// whether a sweep of another save into the folder leaves it; then the file
// size limit drops, so that the write into the old file fails part way.
struct tagFailWritingIntoOld {
    static std::string s_sTarget;
    static std::string s_sTargetText;  // the old file's content then
    static std::string s_sKept;
    static std::string s_sKeptText;
    static bool s_bSweepLeftIt;

    static void Hook(const std::string& kept, bool closing)
    {
        // A rename's moment (its temporary file, a sweep waiting) is not it.
        if (!closing || PlatFileNameOf(kept).compare(0, 9, ".tl2save-") == 0)
            return;
        PlatFileSetSaveHook(nullptr);
        s_sTargetText = ReadText(s_sTarget);
        s_sKept = kept;
        s_sKeptText = ReadText(kept);
        EXPECT_TRUE(SaveText(PlatFolderOf(kept) + "/Other.tolvane2_all", "other"));
        s_bSweepLeftIt = PlatPathExists(kept);
        EXPECT_TRUE(CFileSizeLimit::Lower(100));
    }
};
std::string tagFailWritingIntoOld::s_sTarget;
std::string tagFailWritingIntoOld::s_sTargetText;
std::string tagFailWritingIntoOld::s_sKept;
std::string tagFailWritingIntoOld::s_sKeptText;
bool tagFailWritingIntoOld::s_bSweepLeftIt = false;

}  // namespace

// A save that writes into the old file first keeps the complete new content
// under a name of its own beside it, one a person recognises ("NAME (new
// content).EXT", the next number when that is taken, the name cut at a
// character when it would be too long) and no sweep takes; it stays when
// the write fails part way, and the failure names it. Nothing hidden is
// left, and the old file keeps its inode and names.
TEST_F(PlatFileTest, AWriteIntoTheOldFileThatFailsKeepsTheNewContentUnderAName)
{
    std::string twoByte;
    for (int i = 0; i < 120; ++i)
        twoByte += "\xC3\xA9";
    struct Case {
        const char* what;
        std::string name;
        std::string taken;  // a file by the kept copy's first name
        std::string kept;
    };
    const Case cases[] = {
        {"a library", "Set.tolvane2_all", "", "Set (new content).tolvane2_all"},
        {"its first name taken", "Set.tolvane2_all", "Set (new content).tolvane2_all",
         "Set (new content 2).tolvane2_all"},
        {"a name without an extension", "Notes", "", "Notes (new content)"},
        {"a name of the longest length", std::string(242, 'a') + ".tolvane2_all", "",
         std::string(228, 'a') + " (new content).tolvane2_all"},
        {"a long name cut before a character", "a" + twoByte + ".tolvane2_all", "",
         "a" + twoByte.substr(0, 226) + " (new content).tolvane2_all"},
    };
    const std::string newText(3000, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileSizeLimit limit;
        ASSERT_TRUE(limit.IsReady());
        ASSERT_EQ(std::system(("rm -rf '" + m_sDir + "'/*").c_str()), 0);
        const std::string file = m_sDir + "/" + c.name;
        WriteText(file, std::string(1000, 'o'));
        ASSERT_EQ(::link(file.c_str(), (m_sDir + "/second").c_str()), 0);
        if (!c.taken.empty())
            WriteText(m_sDir + "/" + c.taken, "taken");
        struct stat old {};
        ASSERT_EQ(::stat(file.c_str(), &old), 0);
        tagFailWritingIntoOld::s_sTarget = file;
        tagFailWritingIntoOld::s_sTargetText.clear();
        tagFailWritingIntoOld::s_sKept.clear();
        tagFailWritingIntoOld::s_bSweepLeftIt = false;
        PlatFileSetSaveHook(&tagFailWritingIntoOld::Hook);
        PlatFile save;
        ASSERT_TRUE(save.OpenReplace(file, PlatFile::kModeWrite));
        EXPECT_EQ(save.Write(newText.data(), static_cast<int32_t>(newText.size())), 3000);
        EXPECT_FALSE(save.Close());
        limit.Restore();
        PlatFileSetSaveHook(nullptr);

        const std::string kept = m_sDir + "/" + c.kept;
        EXPECT_EQ(tagFailWritingIntoOld::s_sKept, kept);
        EXPECT_TRUE(tagFailWritingIntoOld::s_sKeptText == newText)
            << "kept complete before the old file was touched: " << tagFailWritingIntoOld::s_sKeptText.size()
            << " bytes";
        EXPECT_TRUE(tagFailWritingIntoOld::s_sTargetText == std::string(1000, 'o')) << "the old file was touched first";
        EXPECT_TRUE(tagFailWritingIntoOld::s_bSweepLeftIt);
        EXPECT_EQ(static_cast<int>(save.GetFailure().eProblem), static_cast<int>(PlatFileProblem::kOther));
        EXPECT_EQ(save.GetFailure().iErrno, EFBIG);
        EXPECT_EQ(save.GetFailure().sKept, kept);
        EXPECT_TRUE(ReadText(kept) == newText) << ReadText(kept).size() << " bytes";
        struct stat now {};
        ASSERT_EQ(::stat(file.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, old.st_ino);
        EXPECT_EQ(now.st_nlink, 2u);
        std::vector<std::string> names;
        for (const auto& entry : Listing(m_sDir))
            names.push_back(entry.first);
        std::vector<std::string> expected = {c.name, c.kept, "Other.tolvane2_all", "second"};
        if (!c.taken.empty())
            expected.push_back(c.taken);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
    }
}

// A save killed between its write and its rename leaves its temporary file
// beside the target. The next save into that folder removes such files of
// saves that died, and only those: plain files with exactly our names, of
// this user, with one name, whose process is gone (this process's own id
// too, for the files it does not hold: an earlier process had that id) and
// that no live save holds locked. Links are neither followed nor removed;
// other folders, subfolders and every other name stay as they were.
namespace {

// A second save into the folder, on a thread of its own, made while the
// first is between making its temporary file and listing it, or between
// unlisting it and putting it in place: it sweeps the folder first.
struct tagSweepDuringSave {
    static bool s_bAtClose;  // the second point, else the first
    static std::string s_sFolder;
    static std::string s_sTemp;
    static std::thread s_mSweeper;
    static std::mutex s_mLock;
    static std::condition_variable s_mDone;
    static bool s_bSwept;
    static bool s_bSweptMeanwhile;

    static void Hook(const std::string& temp, bool closing)
    {
        if (closing != s_bAtClose)
            return;
        PlatFileSetSaveHook(nullptr);  // the second save's own runs none
        s_sTemp = temp;
        s_mSweeper = std::thread([] {
            PlatFile other;
            if (other.OpenReplace(s_sFolder + "/Other.tolvane2_all", PlatFile::kModeWrite))
                other.Close();
            const std::lock_guard<std::mutex> held(s_mLock);
            s_bSwept = true;
            s_mDone.notify_all();
        });
        // A sweep that does not wait for the first save is done at once;
        // one that waits is not done before this returns.
        std::unique_lock<std::mutex> held(s_mLock);
        s_bSweptMeanwhile = s_mDone.wait_for(held, std::chrono::milliseconds(250), [] { return s_bSwept; });
    }
};
bool tagSweepDuringSave::s_bAtClose = false;
std::string tagSweepDuringSave::s_sFolder;
std::string tagSweepDuringSave::s_sTemp;
std::thread tagSweepDuringSave::s_mSweeper;
std::mutex tagSweepDuringSave::s_mLock;
std::condition_variable tagSweepDuringSave::s_mDone;
bool tagSweepDuringSave::s_bSwept = false;
bool tagSweepDuringSave::s_bSweptMeanwhile = false;

}  // namespace

// Between the making of a save's temporary file and its lock and listing,
// and between its unlisting and its rename, a sweep in another thread of
// the process would find a file of this process that no save holds, and
// take it. It waits instead, and the save puts its file in place.
TEST_F(PlatFileTest, ASweepInAnotherThreadNeverTakesTheFileOfASaveBeingMade)
{
    for (bool atClose : {false, true}) {
        SCOPED_TRACE(atClose ? "as it is put in place" : "as it is made");
        const std::string path = m_sDir + "/Set.tolvane2_all";
        std::ofstream(path) << "old";
        tagSweepDuringSave::s_bAtClose = atClose;
        tagSweepDuringSave::s_sFolder = m_sDir;
        tagSweepDuringSave::s_sTemp.clear();
        tagSweepDuringSave::s_bSwept = false;
        tagSweepDuringSave::s_bSweptMeanwhile = false;
        PlatFileSetSaveHook(&tagSweepDuringSave::Hook);
        PlatFile save;
        const bool opened = save.OpenReplace(path, PlatFile::kModeWrite);
        EXPECT_EQ(save.Write("new", 3), 3);
        if (!atClose) {
            if (tagSweepDuringSave::s_mSweeper.joinable())
                tagSweepDuringSave::s_mSweeper.join();
            EXPECT_TRUE(PlatPathExists(tagSweepDuringSave::s_sTemp)) << "the sweep took the save's file";
        }
        const bool closed = save.Close();
        PlatFileSetSaveHook(nullptr);
        if (tagSweepDuringSave::s_mSweeper.joinable())
            tagSweepDuringSave::s_mSweeper.join();
        ASSERT_TRUE(opened);
        EXPECT_FALSE(tagSweepDuringSave::s_sTemp.empty());
        EXPECT_FALSE(tagSweepDuringSave::s_bSweptMeanwhile) << "the sweep did not wait for the save";
        EXPECT_TRUE(tagSweepDuringSave::s_bSwept);
        EXPECT_TRUE(closed) << "the save's file was taken";
        std::ifstream in(path);
        std::string now;
        in >> now;
        EXPECT_EQ(now, "new");
    }
}

namespace {

// The sweep of another process that cannot tell this process is alive (of
// another system sharing the folder): it takes a temporary file of ours
// for one of a save that died unless a lock holds it. It runs in a child
// of its own, in two steps, as the sweep does them: it opens the file and
// takes a shared lock without waiting; then, once let go, it removes the
// name when that still is the file it locked, and ends.
class CStrangerSweep {
public:
    explicit CStrangerSweep(const std::string& temp)
    {
        if (::pipe(m_aGo) != 0 || ::pipe(m_aLocked) != 0)
            return;
        m_iPid = ::fork();
        if (m_iPid == 0) {
            ::close(m_aGo[1]);
            ::close(m_aLocked[0]);
            struct stat opened {};
            const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            const char locked = fd >= 0 && ::fstat(fd, &opened) == 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? 'y' : 'n';
            (void)!::write(m_aLocked[1], &locked, 1);
            char c;
            while (::read(m_aGo[0], &c, 1) < 0 && errno == EINTR) {
            }
            struct stat named {};
            if (locked == 'y' && ::lstat(temp.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
                named.st_ino == opened.st_ino)
                ::unlink(temp.c_str());
            ::_exit(0);
        }
        ::close(m_aGo[0]);
        ::close(m_aLocked[1]);
    }
    ~CStrangerSweep() { Finish(); }
    CStrangerSweep(const CStrangerSweep&) = delete;
    CStrangerSweep& operator=(const CStrangerSweep&) = delete;

    // Whether the sweep holds the file's lock, once it has tried.
    bool HoldsTheFile()
    {
        char locked = 'n';
        while (m_iPid > 0 && ::read(m_aLocked[0], &locked, 1) < 0 && errno == EINTR) {
        }
        return locked == 'y';
    }
    // Lets it go on and waits for its end.
    void Finish()
    {
        if (m_iPid <= 0)
            return;
        ::close(m_aGo[1]);
        ::close(m_aLocked[0]);
        ::waitpid(m_iPid, nullptr, 0);
        m_iPid = -1;
    }

private:
    int m_aGo[2] = {-1, -1};
    int m_aLocked[2] = {-1, -1};
    pid_t m_iPid = -1;
};

// The stranger's sweep of a save's first temporary file, started between
// its making and its lock; it has finished there or, with s_bHold, still
// holds the file when the save goes on.
struct tagStrangerDuringSave {
    static bool s_bHold;
    static bool s_bHeld;
    static std::string s_sTemp;
    static std::unique_ptr<CStrangerSweep> s_pSweep;

    static void Hook(const std::string& temp, bool closing)
    {
        if (closing || s_pSweep)
            return;
        s_sTemp = temp;
        s_pSweep = std::make_unique<CStrangerSweep>(temp);
        s_bHeld = s_pSweep->HoldsTheFile();
        if (!s_bHold)
            s_pSweep->Finish();
    }
};
bool tagStrangerDuringSave::s_bHold = false;
bool tagStrangerDuringSave::s_bHeld = false;
std::string tagStrangerDuringSave::s_sTemp;
std::unique_ptr<CStrangerSweep> tagStrangerDuringSave::s_pSweep;

}  // namespace

// A sweep of another process, to which this process's id means nothing,
// may come between the making of a save's temporary file and its lock:
// it takes the file, or holds it to take it. The save then makes another
// and succeeds, with its bytes in place and no temporary file left. Once
// the save holds its lock, such a sweep leaves the file alone.
TEST_F(PlatFileTest, ASweepOfAnotherProcessBeforeTheLockNeverFailsTheSave)
{
    struct Case {
        const char* what;
        bool duringOpen;  // else once the save is open
        bool hold;        // the sweep still holds the file as the save locks it
        bool held;        // the sweep got the file's lock
    };
    const Case cases[] = {
        {"the sweep took the file before the lock", true, false, true},
        {"the sweep held the file as the save locked it", true, true, true},
        {"the sweep came after the lock", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_sDir + "/Set.tolvane2_all";
        WriteText(path, "old");
        tagStrangerDuringSave::s_bHold = c.hold;
        tagStrangerDuringSave::s_bHeld = false;
        tagStrangerDuringSave::s_sTemp.clear();
        if (c.duringOpen)
            PlatFileSetSaveHook(&tagStrangerDuringSave::Hook);
        PlatFile save;
        const bool opened = save.OpenReplace(path, PlatFile::kModeWrite);
        PlatFileSetSaveHook(nullptr);
        if (!c.duringOpen) {
            std::string temp;
            for (const auto& entry : Listing(m_sDir))
                if (entry.first != "Set.tolvane2_all")
                    temp = entry.first;
            ASSERT_FALSE(temp.empty());
            tagStrangerDuringSave::s_sTemp = m_sDir + "/" + temp;
            tagStrangerDuringSave::s_pSweep = std::make_unique<CStrangerSweep>(tagStrangerDuringSave::s_sTemp);
            tagStrangerDuringSave::s_bHeld = tagStrangerDuringSave::s_pSweep->HoldsTheFile();
        }
        // Whatever it still holds it may now take.
        if (tagStrangerDuringSave::s_pSweep)
            tagStrangerDuringSave::s_pSweep->Finish();
        tagStrangerDuringSave::s_pSweep.reset();
        ASSERT_TRUE(opened);
        EXPECT_FALSE(tagStrangerDuringSave::s_sTemp.empty()) << "no sweep ran";
        EXPECT_EQ(tagStrangerDuringSave::s_bHeld, c.held);
        EXPECT_EQ(save.Write("new", 3), 3);
        EXPECT_TRUE(save.Close()) << "the save's file was taken";
        const std::map<std::string, std::string> expected = {
            {"Set.tolvane2_all", "file of 1 names, owner " + std::to_string(::geteuid()) + ": new"}};
        EXPECT_EQ(Listing(m_sDir), expected);
    }
}

TEST_F(PlatFileTest, ASaveRemovesTheTemporaryFilesOfSavesThatDiedAndNothingElse)
{
    const std::string folder = m_sDir + "/Library folder";
    const std::string elsewhere = m_sDir + "/elsewhere";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0755), 0);
    const std::string dead = std::to_string(EndedProcess());
    ASSERT_NE(::kill(std::stoi(dead), 0), 0);
    CLiveProcess live;
    ASSERT_GT(live.Pid(), 0);
    const std::string me = std::to_string(::getpid());
    auto temp = [](const std::string& pid, const std::string& counter) {
        return ".tl2save-" + pid + "-" + counter + ".tmp";
    };
    auto in = [&](const std::string& name) { return folder + "/" + name; };
    // A save of this process, still writing into the folder.
    PlatFile pending;
    ASSERT_TRUE(pending.OpenReplace(in("Other.tolvane2_all"), PlatFile::kModeWrite));
    ASSERT_EQ(pending.Write("pending", 7), 7);
    ASSERT_EQ(Listing(folder).size(), 1u);

    // Left by saves that died: a library's 106 KB, the counter's last
    // value, and one of an earlier process that had this process's id.
    const std::vector<std::string> stale = {temp(dead, "0"), temp(dead, "4294967295"), temp(me, "4000000000")};
    WriteText(in(stale[0]), std::string(106048, 'L'));
    WriteText(in(stale[1]), "counter");
    WriteText(in(stale[2]), "earlier process");

    // Kept.
    WriteText(in("My Library.tolvane2_all"), "old library");
    WriteText(in("keep.bin"), "two names");
    WriteText(elsewhere + "/victim", "not ours");
    WriteText(in(temp(std::to_string(live.Pid()), "1")), "a live process's save");
    ASSERT_EQ(::symlink((elsewhere + "/victim").c_str(), in(temp(dead, "2")).c_str()), 0);
    ASSERT_EQ(::symlink((elsewhere + "/gone").c_str(), in(temp(dead, "3")).c_str()), 0);
    ASSERT_EQ(::mkdir(in(temp(dead, "5")).c_str(), 0755), 0);
    WriteText(in(temp(dead, "5") + "/inside"), "in a folder of our name");
    ASSERT_EQ(::mkfifo(in(temp(dead, "6")).c_str(), 0600), 0);
    ASSERT_EQ(::link(in("keep.bin").c_str(), in(temp(dead, "7")).c_str()), 0);
    // A live save of another system sharing the folder: its id means
    // nothing here, its lock does.
    WriteText(in(temp(dead, "8")), "locked by a live save");
    const int locked = ::open(in(temp(dead, "8")).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);
    if (::geteuid() == 0) {
        WriteText(in(temp(dead, "9")), "another user's");
        ASSERT_EQ(::chown(in(temp(dead, "9")).c_str(), 12345, 12345), 0);
    }
    ASSERT_EQ(::mkdir(in("sub").c_str(), 0755), 0);
    WriteText(in("sub/" + temp(dead, "0")), "in a subfolder");
    ASSERT_EQ(::mkdir((m_sDir + "/Other folder").c_str(), 0755), 0);
    WriteText(m_sDir + "/Other folder/" + temp(dead, "0"), "in another folder");
    // Names that are not quite ours.
    const char* const nearNames[] = {
        "tl2save-D-10.tmp",      ".tl2save-D-10.tmp~", ".tl2save-D-10.tmpx", ".tl2save-D-10.TMP",
        ".tl2save-0D-10.tmp",    ".tl2save-D-010.tmp", ".tl2save-D-.tmp",    ".tl2save--10.tmp",
        ".tl2save-D-10-1.tmp",   ".tl2save-+D-10.tmp", ".tl2save-D--10.tmp", ".tl2save-D-4294967296.tmp",
        ".tl2save-D-10.tmp.tmp", ".tl2save-D 10.tmp",  ".tl2save-D-10",      ".tl2save-D-10.tm",
        ".TL2SAVE-D-10.tmp",     ".tl2save-D-1x0.tmp",
    };
    for (const char* pattern : nearNames) {
        std::string name = pattern;
        const size_t d = name.find('D');
        if (d != std::string::npos)
            name.replace(d, 1, dead);
        WriteText(in(name), "a name near ours");
    }
    for (const char* name : {".tl2save-0-1.tmp", ".tl2save-4194305-1.tmp", ".tl2save-99999999999-1.tmp"})
        WriteText(in(name), "an id no process has");
    const std::map<std::string, std::string> before = Listing(folder);
    // Every name made is there, each its own.
    ASSERT_EQ(before.size(), 19u + std::size(nearNames) + (::geteuid() == 0 ? 1u : 0u));
    const std::map<std::string, std::string> others = Listing(m_sDir + "/Other folder");
    const std::map<std::string, std::string> outside = Listing(elsewhere);

    PlatFile save;
    ASSERT_TRUE(save.OpenReplace(in("My Library.tolvane2_all"), PlatFile::kModeWrite));
    ASSERT_EQ(save.Write("new library", 11), 11);
    // What the save leaves: the old names without the stale files, and its
    // own temporary file in place of the library until the close.
    std::map<std::string, std::string> during = Listing(folder);
    std::map<std::string, std::string> expected = before;
    for (const std::string& name : stale)
        EXPECT_EQ(expected.erase(name), 1u) << name;
    EXPECT_EQ(during.size(), expected.size() + 1) << "the save's own temporary file";
    ASSERT_TRUE(save.Close());
    expected["My Library.tolvane2_all"] = "file of 1 names, owner " + std::to_string(::geteuid()) + ": new library";
    EXPECT_EQ(Listing(folder), expected);
    EXPECT_EQ(Listing(m_sDir + "/Other folder"), others);
    EXPECT_EQ(Listing(elsewhere), outside);

    // The pending save was kept whole and still goes in place.
    ASSERT_TRUE(pending.Close());
    std::ifstream other(in("Other.tolvane2_all"));
    std::string text;
    std::getline(other, text);
    EXPECT_EQ(text, "pending");
    ::close(locked);
}
