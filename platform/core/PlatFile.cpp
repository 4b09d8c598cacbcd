#include "platform/core/PlatFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/PlatProcess.h"
#include "platform/core/PlatWriteAll.h"

namespace {

int OpenFlags(int32_t mode)
{
    switch (mode & 3) {
    case 2: return O_WRONLY;
    case 3: return O_RDWR;
    default: return O_RDONLY;
    }
}

// Links a save follows before it gives up, as many as the kernel follows.
const int kMaxLinkHops = 40;

}  // namespace

bool PlatResolveSaveTarget(const std::string& path, std::string* target)
{
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return false;  // a loop among the folders, no permission, ...
            *target = current;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof(buffer) - 1);
        if (n <= 0)
            return false;
        const std::string next(buffer, static_cast<size_t>(n));
        current = next[0] == '/' ? next : PlatJoinPath(PlatFolderOf(current), next);
    }
    errno = ELOOP;
    return false;
}

namespace {

// The first folder on the way to path that exists but may not be entered;
// empty when there is none.
std::string ClosedFolderOnTheWay(const std::string& path)
{
    const std::string folder = PlatFolderOf(path);
    for (size_t end = folder[0] == '/' ? 1 : 0; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/')
            continue;
        const std::string prefix = end == 0 ? std::string("/") : folder.substr(0, end);
        struct stat st;
        if (::stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
            ::faccessat(AT_FDCWD, prefix.c_str(), X_OK, AT_EACCESS) != 0)
            return prefix;
    }
    return std::string();
}

}  // namespace

PlatFileFailure PlatDescribeFileFailure(const std::string& path, int error, bool write)
{
    PlatFileFailure failure;
    failure.iErrno = error;
    const std::string folder = PlatFolderOf(path);
    struct stat st;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        if (error == ENOENT && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            failure.eProblem = PlatFileProblem::kDanglingLink;
        } else if (write && !PlatIsDirectory(folder)) {
            failure.eProblem = PlatFileProblem::kFolderMissing;
            failure.sFolder = folder;
        } else {
            failure.eProblem = PlatFileProblem::kMissing;
        }
        break;
    case EACCES:
    case EPERM:
        failure.sFolder = ClosedFolderOnTheWay(path);
        if (!failure.sFolder.empty()) {
            failure.eProblem = PlatFileProblem::kFolderNoEntry;
        } else if (write && ::lstat(path.c_str(), &st) != 0) {
            // Nothing there yet: making it is the folder's to allow.
            failure.eProblem = PlatFileProblem::kFolderNoWrite;
            failure.sFolder = folder;
        } else {
            failure.eProblem = write ? PlatFileProblem::kNoWrite : PlatFileProblem::kNoRead;
        }
        break;
    case ELOOP: failure.eProblem = PlatFileProblem::kLinkLoop; break;
    case EISDIR: failure.eProblem = PlatFileProblem::kFolder; break;
    // A named pipe nobody reads, a socket, a device that is not there.
    case ENXIO:
    case ENODEV: failure.eProblem = PlatFileProblem::kNotRegular; break;
    case ENAMETOOLONG: failure.eProblem = PlatFileProblem::kNameTooLong; break;
    case ENOSPC:
    case EDQUOT: failure.eProblem = PlatFileProblem::kDiskFull; break;
    case EROFS: failure.eProblem = PlatFileProblem::kReadOnlyDisk; break;
    case EMFILE:
    case ENFILE: failure.eProblem = PlatFileProblem::kTooManyOpen; break;
    case EIO: failure.eProblem = PlatFileProblem::kDiskError; break;
    default: failure.eProblem = PlatFileProblem::kOther; break;
    }
    return failure;
}

namespace {

// Whether a save may replace the existing file at path (st its status).
// Renaming a new file over it asks only the folder, so the file's own
// permissions are asked here: the process must be allowed to write it
// (groups and access lists count). A process that may write anything
// (root) is still refused a file with no write bit at all: whoever made
// it so meant nobody to change it, as the kernel runs no file for root
// that has no execute bit.
bool MayReplace(const std::string& path, const struct stat& st)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0)
        return true;
    // A read-only disk and the like are told by the save itself.
    return errno != EACCES && errno != EPERM;
}

// Gives the new file on fd the owner, group and mode of the old one (st):
// the owner first, as a change of owner clears the set-id bits. False when
// the system does not allow it (a saver who may write the old file but
// does not own it, or is not of its group), or when the file does not take
// them (a file system without owners).
bool TakeOwnerAndMode(int fd, const struct stat& st)
{
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        return false;
    if (::fchmod(fd, st.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0)
        return false;
    return now.st_uid == st.st_uid && now.st_gid == st.st_gid && (now.st_mode & 07777) == (st.st_mode & 07777);
}

// The name beside the file name under which a save that writes into it
// keeps the new content until it is there: "NAME (new content).EXT", then
// "NAME (new content 2).EXT" and on for a name taken (attempt 0, 1...).
// The extension stays, so the copy opens as the file did; a name too long
// for one more word is cut before it, at a character.
std::string KeptName(const std::string& name, int attempt)
{
    // An "extension" longer than any file kind's is part of the name.
    const size_t kMaxExtension = 32;
    size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string::npos || name.size() - dot > kMaxExtension)
        dot = name.size();
    std::string stem = name.substr(0, dot);
    const std::string extension = name.substr(dot);
    const std::string mark = " (new content" + (attempt > 0 ? " " + std::to_string(attempt + 1) : std::string()) + ")";
    const size_t room = NAME_MAX - mark.size() - extension.size();
    if (stem.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
            --cut;
        stem.resize(cut);
    }
    return stem + mark + extension;
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

// Temporary files of saves: ".tl2save-PID-N.tmp" beside the target, N a
// counter of the process. A save killed before its rename leaves its file;
// the next save into the folder removes the files of saves that died.
namespace {

constexpr char kTempPrefix[] = ".tl2save-";
constexpr char kTempSuffix[] = ".tmp";
// The most a process id can be on Linux (PID_MAX_LIMIT).
constexpr uint64_t kMaxPid = 4 * 1024 * 1024;

std::string TempName(pid_t pid, uint32_t counter)
{
    return kTempPrefix + std::to_string(pid) + "-" + std::to_string(counter) + kTempSuffix;
}

// A decimal number as std::to_string writes it (no sign, no leading zero)
// from *p up to the first byte that is no digit, at most max; *p then
// stands after it.
bool ParseNumber(const char** p, uint64_t max, uint64_t* value)
{
    const char* q = *p;
    if (*q < '0' || *q > '9' || (*q == '0' && q[1] >= '0' && q[1] <= '9'))
        return false;
    uint64_t n = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
        n = n * 10 + static_cast<uint64_t>(*q - '0');
        if (n > max)
            return false;
    }
    *p = q;
    *value = n;
    return true;
}

// The process id of a name that a save of ours could have given its
// temporary file; 0 for any other name.
pid_t TempFileProcess(const char* name)
{
    if (std::strncmp(name, kTempPrefix, sizeof kTempPrefix - 1) != 0)
        return 0;
    const char* p = name + sizeof kTempPrefix - 1;
    uint64_t pid = 0, counter = 0;
    if (!ParseNumber(&p, kMaxPid, &pid) || pid == 0 || *p++ != '-' || !ParseNumber(&p, UINT32_MAX, &counter) ||
        std::strcmp(p, kTempSuffix) != 0)
        return 0;
    return static_cast<pid_t>(pid);
}

void (*s_pfnSaveHook)(const std::string&, bool) = nullptr;

// The temporary files that saves of this process have open now, by device
// and inode: a sweep keeps them whatever their names say. The lock guards
// the list, and a save holds it from the making of its file to its lock
// and listing, and from its unlisting until the name is gone (renamed or
// removed): a sweep asks the list under it, so it never finds the file of
// a live save unlisted and unlocked.
std::mutex s_mOpenTemps;
std::vector<std::pair<dev_t, ino_t>> s_aOpenTemps;

// With s_mOpenTemps held.
void NoteOpenTemp(int fd, bool open)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return;
    const std::pair<dev_t, ino_t> id(st.st_dev, st.st_ino);
    for (auto it = s_aOpenTemps.begin(); it != s_aOpenTemps.end(); ++it) {
        if (*it == id) {
            if (!open)
                s_aOpenTemps.erase(it);
            return;
        }
    }
    if (open)
        s_aOpenTemps.push_back(id);
}

bool IsOpenTemp(const struct stat& st)
{
    const std::lock_guard<std::mutex> lock(s_mOpenTemps);
    for (const auto& id : s_aOpenTemps)
        if (id.first == st.st_dev && id.second == st.st_ino)
            return true;
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Locks a save's temporary file, just made at temp on fd, for as long as
// it is open: a sweep from a process that cannot see this one (of another
// system sharing the folder) keeps a locked file. Until the lock such a
// sweep may take the file for one of a save that died. False when it has
// (the name is gone or another file's) or is about to (it holds its own
// lock on the file; the name is then removed here, as the sweep would):
// the save makes another. A file system that has no locks keeps the file.
bool LockTemp(int fd, const std::string& temp)
{
    struct stat opened;
    if (::fstat(fd, &opened) != 0)
        return false;
    const int refused = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
    struct stat named;
    if (::lstat(temp.c_str(), &named) != 0 || !SameFile(named, opened))
        return false;
    if (refused != EWOULDBLOCK)
        return true;
    (void)::unlink(temp.c_str());
    return false;
}

// Removes the name in the folder when it is the temporary file of a save
// that died: a plain file (no link is followed), ours by name and owner,
// with one name only, not open in a save of this process, of a process
// that is gone (our own id counts as gone for what this process does not
// hold: an earlier process had it) and not locked by a live save of
// another system that shares the folder, where the id says nothing.
void RemoveIfStale(int folder, const char* name)
{
    const pid_t pid = TempFileProcess(name);
    if (pid == 0)
        return;
    struct stat st;
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1 || IsOpenTemp(st))
        return;
    if (pid != ::getpid() && PlatProcessIsAlive(pid))
        return;
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened;
    struct stat again;
    // The lock is shared with nobody while a save holds its file; the name
    // must still be the file looked at, and no link.
    if (::fstat(fd, &opened) == 0 && SameFile(opened, st) && ::flock(fd, LOCK_SH | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(again.st_mode) && SameFile(again, st))
        (void)::unlinkat(folder, name, 0);
    ::close(fd);
}

void RemoveStaleTemps(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    // Names first, removals after: the folder is not changed while read.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (TempFileProcess(entry->d_name) != 0)
            names.emplace_back(entry->d_name);
    }
    for (const std::string& name : names)
        RemoveIfStale(::dirfd(dir), name.c_str());
    ::closedir(dir);
}

}  // namespace

void PlatFileSetSaveHook(void (*hook)(const std::string& temporaryPath, bool closing))
{
    s_pfnSaveHook = hook;
}

PlatFile::~PlatFile()
{
    if (IsReplacing())
        Abandon();
}

void PlatFile::Reset()
{
    m_bOpen = false;
    m_iFd = -1;
    m_iMode = 0;
    m_bWriteFailed = false;
    m_bWritten = false;
    m_iHighWater = 0;
    m_sPath.clear();
    m_sTempPath.clear();
}

bool PlatFile::Fail(const std::string& path, int error, bool write)
{
    m_sFailure = PlatDescribeFileFailure(path, error, write);
    return false;
}

bool PlatFile::Fail(PlatFileProblem problem, int error, const std::string& folder)
{
    m_sFailure.eProblem = problem;
    m_sFailure.iErrno = error;
    m_sFailure.sFolder = folder;
    return false;
}

bool PlatFile::Open(const std::string& path, int32_t mode, bool createMissing)
{
    if (m_bOpen)
        return false;
    m_sFailure = PlatFileFailure();
    if (path.empty())
        return Fail(PlatFileProblem::kMissing, ENOENT);
    const bool write = (mode & kModeWrite) != 0;
    int flags = OpenFlags(mode) | O_CLOEXEC;
    if (createMissing && write && !PlatPathExists(path)) {
        const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (created < 0)
            return Fail(path, errno, true);
        ::close(created);
    }
    // Without waiting: a named pipe or a device would block the open until
    // someone else came along. Only a plain file is opened, and it blocks
    // as usual from here on.
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Fail(path, errno, write);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return Fail(folder ? PlatFileProblem::kFolder : PlatFileProblem::kNotRegular, folder ? EISDIR : 0);
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(path, error, write);
    }
    Reset();
    m_bOpen = true;
    m_iFd = fd;
    m_iMode = mode & 3;
    if (m_iMode == 0)
        m_iMode = kModeRead;
    m_sPath = path;
    return true;
}

bool PlatFile::OpenReplace(const std::string& pathIn, int32_t mode)
{
    if (m_bOpen)
        return false;
    m_sFailure = PlatFileFailure();
    if (pathIn.empty())
        return Fail(PlatFileProblem::kMissing, ENOENT);
    // Replace what a link points at, not the link itself; the link stays.
    std::string path;
    if (!PlatResolveSaveTarget(pathIn, &path))
        return Fail(pathIn, errno, true);
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        return Fail(folder ? PlatFileProblem::kFolder : PlatFileProblem::kNotRegular, folder ? EISDIR : 0);
    }
    // Refused as the system refuses to open such a file for writing.
    if (exists && !MayReplace(path, st))
        return Fail(path, EACCES, true);
    const std::string folder = PlatFolderOf(path);
    struct stat within {};
    const int found = ::stat(folder.c_str(), &within);
    if (found != 0 || !S_ISDIR(within.st_mode)) {
        const int error = found != 0 ? errno : ENOTDIR;
        if (error == EACCES)
            return Fail(path, error, true);
        return Fail(PlatFileProblem::kFolderMissing, error, folder);
    }

    RemoveStaleTemps(folder);
    static std::atomic<uint32_t> s_iCounter{0};
    std::string temp;
    int fd = -1;
    {
        // Made, locked and listed as one: see s_mOpenTemps.
        const std::lock_guard<std::mutex> lock(s_mOpenTemps);
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            // Short, so that a target name of any allowed length still fits.
            temp = PlatJoinPath(folder, TempName(::getpid(), s_iCounter.fetch_add(1)));
            fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno != EEXIST && errno != EINTR)
                    return Fail(temp, errno, true);
                continue;
            }
            if (s_pfnSaveHook != nullptr)
                s_pfnSaveHook(temp, false);
            if (!LockTemp(fd, temp)) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0)
            return Fail(PlatFileProblem::kOther, EEXIST);
        NoteOpenTemp(fd, true);
    }
    // As private as the old file while it is written; its set-id bits wait
    // for its owner, given at the close.
    if (exists)
        (void)::fchmod(fd, st.st_mode & 0777);
    Reset();
    m_bOpen = true;
    m_iFd = fd;
    m_iMode = mode & 3;
    m_sPath = path;
    m_sTempPath = temp;
    return true;
}

bool PlatFile::Attach(int descriptor)
{
    if (m_bOpen || descriptor < 0)
        return false;
    const int fl = ::fcntl(descriptor, F_GETFL);
    if (fl < 0)
        return false;
    Reset();
    m_bOpen = true;
    m_iFd = descriptor;
    switch (fl & O_ACCMODE) {
    case O_WRONLY: m_iMode = kModeWrite; break;
    case O_RDWR: m_iMode = kModeRead | kModeWrite; break;
    default: m_iMode = kModeRead; break;
    }
    return true;
}

bool PlatFile::Close()
{
    if (!m_bOpen)
        return false;
    if (IsReplacing()) {
        const std::string temp = m_sTempPath;
        const std::string target = m_sPath;
        bool ok = !m_bWriteFailed;
        // A rename keeps the old file's owner, group, mode and other names
        // only when the new file can take the first three and there are no
        // others; else the content goes into the old file itself.
        struct stat old;
        bool intoOld = false;
        if (ok && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            intoOld = !TakeOwnerAndMode(m_iFd, old) || old.st_nlink > 1;
        if (ok && ::fsync(m_iFd) != 0)
            ok = Fail(target, errno, true);
        if (ok && intoOld)
            return WriteIntoTarget();
        {
            // Unlisted and unlocked only as its name goes: see s_mOpenTemps.
            const std::lock_guard<std::mutex> lock(s_mOpenTemps);
            NoteOpenTemp(m_iFd, false);
            if (::close(m_iFd) != 0 && ok)
                ok = Fail(target, errno, true);
            if (s_pfnSaveHook != nullptr)
                s_pfnSaveHook(temp, true);
            if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
                // Gone: the new content, taken away under the save; not the
                // target, which may well be there.
                const int error = errno;
                ok = error == ENOENT ? Fail(PlatFileProblem::kOther, error) : Fail(target, error, true);
            }
            if (!ok)
                ::unlink(temp.c_str());
        }
        if (ok)
            SyncFolder(PlatFolderOf(target));
        Reset();
        return ok;
    }
    bool ok = true;
    if (m_iMode == kModeWrite && m_bWritten) {
        struct stat st;
        if (::fstat(m_iFd, &st) == 0 && st.st_size > m_iHighWater && ::ftruncate(m_iFd, m_iHighWater) != 0)
            ok = Fail(m_sPath, errno, true);
    }
    if (::close(m_iFd) != 0 && ok)
        ok = Fail(m_sPath, errno, true);
    Reset();
    return ok;
}

bool PlatFile::WriteIntoTarget()
{
    const std::string temp = m_sTempPath;
    const std::string target = m_sPath;
    const std::string folder = PlatFolderOf(target);
    const int fd = m_iFd;
    // First the new content takes a name of its own beside the target, on
    // disk before the target is touched: should the write fail or the
    // process die part way, it is kept where a person finds it, and no
    // sweep of temporary files takes it.
    std::string kept;
    int error = EEXIST;
    {
        const std::lock_guard<std::mutex> lock(s_mOpenTemps);
        NoteOpenTemp(fd, false);
        for (int attempt = 0; attempt < 100 && kept.empty(); ++attempt) {
            const std::string name = PlatJoinPath(folder, KeptName(PlatFileNameOf(target), attempt));
            if (PlatRenameNoReplace(temp, name))
                kept = name;
            else if (errno != EEXIST)
                break;
        }
        if (kept.empty()) {
            error = errno;
            ::unlink(temp.c_str());
        }
    }
    if (kept.empty()) {
        ::close(fd);
        Reset();
        return Fail(target, error, true);
    }
    SyncFolder(folder);
    if (s_pfnSaveHook != nullptr)
        s_pfnSaveHook(kept, true);

    // Written over the old bytes, then cut to the new size: a shorter or
    // equal content needs no room the file does not have already.
    bool ok = true;
    bool touched = false;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    PlatFile into;
    if (size < 0) {
        ok = Fail(kept, errno, false);
    } else if (!into.Open(target, kModeWrite, false)) {
        ok = false;
        m_sFailure = into.GetFailure();
    } else {
        touched = true;
        std::vector<char> buffer(64 * 1024);
        for (off_t at = 0; ok && at < size;) {
            const size_t want = static_cast<size_t>(std::min<off_t>(size - at, static_cast<off_t>(buffer.size())));
            const ssize_t n = ::pread(fd, buffer.data(), want, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = Fail(kept, n < 0 ? errno : EIO, false);
            } else if (into.Write(buffer.data(), static_cast<int32_t>(n)) != n) {
                ok = false;
                m_sFailure = into.GetFailure();
            }
            at += n > 0 ? n : 0;
        }
        if (ok && (::ftruncate(into.GetDescriptor(), size) != 0 || ::fsync(into.GetDescriptor()) != 0))
            ok = Fail(target, errno, true);
        if (ok && !into.Close()) {
            ok = false;
            m_sFailure = into.GetFailure();
        }
        // Closed as it is: the in-place close would cut it at the last
        // byte written.
        into.Abandon();
    }
    ::close(fd);
    if (ok || !touched) {
        ::unlink(kept.c_str());
        SyncFolder(folder);
    } else {
        m_sFailure.sKept = kept;
    }
    Reset();
    return ok;
}

void PlatFile::Abandon()
{
    if (!m_bOpen)
        return;
    if (m_sTempPath.empty()) {
        ::close(m_iFd);
        Reset();
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(s_mOpenTemps);
        NoteOpenTemp(m_iFd, false);
        ::close(m_iFd);
        ::unlink(m_sTempPath.c_str());
    }
    Reset();
}

int32_t PlatFile::Read(void* buffer, int32_t count)
{
    if (!m_bOpen || buffer == nullptr || count <= 0 || (m_iMode & kModeRead) == 0)
        return 0;
    int32_t total = 0;
    char* p = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t n = ::read(m_iFd, p + total, static_cast<size_t>(count - total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        total += static_cast<int32_t>(n);
    }
    return total;
}

int32_t PlatFile::Write(const void* data, int32_t count)
{
    if (!m_bOpen || data == nullptr || count <= 0)
        return 0;
    if ((m_iMode & kModeWrite) == 0) {
        if (!m_bWriteFailed)
            Fail(PlatFileProblem::kNoWrite, EBADF);
        m_bWriteFailed = true;
        return 0;
    }
    const int32_t total = static_cast<int32_t>(PlatWriteAll(m_iFd, data, static_cast<size_t>(count)));
    // The first failure is the one that says why; a file that takes no
    // more bytes without an error has no room.
    if (total < count && !m_bWriteFailed && m_sFailure.eProblem == PlatFileProblem::kNone)
        Fail(m_sPath, errno != 0 ? errno : ENOSPC, true);
    if (total > 0) {
        m_bWritten = true;
        const off_t pos = ::lseek(m_iFd, 0, SEEK_CUR);
        if (pos > m_iHighWater)
            m_iHighWater = pos;
    }
    if (total < count)
        m_bWriteFailed = true;
    return total;
}

bool PlatFile::Seek(int64_t offset, int32_t origin)
{
    if (!m_bOpen)
        return false;
    int whence;
    switch (origin) {
    case kFromStart: whence = SEEK_SET; break;
    case kFromEnd: whence = SEEK_END; break;
    case kFromCurrent: whence = SEEK_CUR; break;
    default: return true;  // an unknown origin leaves the position alone
    }
    return ::lseek(m_iFd, static_cast<off_t>(offset), whence) >= 0;
}

bool PlatFile::Tell(int64_t* position) const
{
    if (!m_bOpen || position == nullptr)
        return false;
    const off_t pos = ::lseek(m_iFd, 0, SEEK_CUR);
    if (pos < 0)
        return false;
    *position = pos;
    return true;
}

bool PlatPathExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool PlatIsDirectory(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PlatIsRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PlatGetFileSize(const std::string& path, uint64_t* size)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if (size != nullptr)
        *size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool PlatMakeDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    if (::mkdir(path.c_str(), 0755) == 0)
        return true;
    return PlatIsDirectory(path);
}

bool PlatRemoveFile(const std::string& path)
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool PlatRenameNoReplace(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot rename so: a second name, which fails when
    // taken, then the first name goes.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    (void)::unlink(from.c_str());
    return true;
}

bool PlatIsSafeFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || u < 0x20 || u == 0x7F)
            return false;
    }
    return true;
}

void PlatSplitPath(const std::string& path, std::string* folder, std::string* name)
{
    const size_t slash = path.rfind('/');
    if (name != nullptr)
        *name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (folder == nullptr)
        return;
    if (slash == std::string::npos) {
        *folder = ".";
        return;
    }
    const size_t end = path.find_last_not_of('/', slash);
    *folder = end == std::string::npos ? std::string("/") : path.substr(0, end + 1);
}

std::string PlatFolderOf(const std::string& path)
{
    std::string folder;
    PlatSplitPath(path, &folder, nullptr);
    return folder;
}

std::string PlatFileNameOf(const std::string& path)
{
    std::string name;
    PlatSplitPath(path, nullptr, &name);
    return name;
}

std::string PlatJoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string PlatGetExecutableFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return std::string();
    buffer[n] = '\0';
    return PlatFolderOf(buffer);
}

std::string PlatGetResourceFolder()
{
    const char* env = std::getenv("TL2_RESOURCE_DIR");
    if (env != nullptr && env[0] != '\0')
        return env;
    const std::string exe = PlatGetExecutableFolder();
    if (exe.empty())
        return std::string();
    return PlatJoinPath(exe, "resources");
}
