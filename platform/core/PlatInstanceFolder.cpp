// The private folder of the hand-over socket, its lock, and the peer check.
#include "platform/core/PlatInstanceFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/PlatProcess.h"

namespace {

// Settles which folder one user's editors meet in, refuses one that is not private to that user,
// and uses a lock file inside it to decide which process is the running editor. PlatInstanceFolder
// chains the choice and the check; the lock and path helpers then take the folder it gives. The
// lock lives in the open descriptor that PlatInstanceTryLock hands to its caller, so nothing is
// remembered here between calls.
constexpr char kFolderName[] = "tolvane2-editor";

bool Absolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

PlatNote Reason(const PlatNote& what, int error)
{
    return what + ": " + std::strerror(error);
}

}  // namespace

bool PlatInstanceChooseFolder(const char* instanceFolder, const char* runtimeFolder, uid_t uid, std::string* folder,
                              PlatNote* why)
{
    // An empty value counts as unset and falls through to the run-time folder; only a non-empty
    // relative path is an error.
    if (instanceFolder != nullptr && instanceFolder[0] != '\0') {
        if (!Absolute(instanceFolder)) {
            *why = std::string(kPlatInstanceFolderVariable) +
                   " is not an absolute path: " + PlatNote::Name(instanceFolder);
            return false;
        }
        *folder = instanceFolder;
        return true;
    }
    // Without an absolute run-time folder, uid 1000 gets /tmp/tolvane2-editor-1000: /tmp is
    // shared, so the uid keeps the users' folders apart.
    if (Absolute(runtimeFolder)) {
        *folder = std::string(runtimeFolder) + "/" + kFolderName;
        return true;
    }
    *folder = std::string("/tmp/") + kFolderName + "-" + std::to_string(uid);
    return true;
}

bool PlatInstanceMakeFolder(const std::string& folder, uid_t uid, PlatNote* why)
{
    // A folder left by an earlier run is the normal case, so EEXIST goes on to the same checks as
    // a new folder. The umask can only take bits from 0700, never open the folder to others.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *why = Reason("cannot make " + PlatNote::Name(folder), errno);
        return false;
    }
    struct stat st;
    // lstat does not follow a link at the end of the path, so a link fails the folder test below
    // even when it leads to a folder.
    if (::lstat(folder.c_str(), &st) != 0) {
        *why = Reason("cannot look at " + PlatNote::Name(folder), errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = PlatNote::Name(folder) + " is not a folder";
        return false;
    }
    if (st.st_uid != uid) {
        *why = PlatNote::Name(folder) + " belongs to another user";
        return false;
    }
    // 077 masks the group's and others' bits: 0700 passes, 0750 leaves 050 and is refused. The
    // mode is not corrected here.
    if ((st.st_mode & 077) != 0) {
        *why = PlatNote::Name(folder) + " is open to other users";
        return false;
    }
    return true;
}

bool PlatInstanceFolder(std::string* folder, PlatNote* why)
{
    const uid_t uid = ::geteuid();
    // The second step runs only when the first succeeded, so *why comes from the step that failed.
    // *folder may already be set when the result is false.
    return PlatInstanceChooseFolder(std::getenv(kPlatInstanceFolderVariable), std::getenv("XDG_RUNTIME_DIR"), uid,
                                    folder, why) &&
           PlatInstanceMakeFolder(*folder, uid, why);
}

std::string PlatInstanceSocketPath(const std::string& folder)
{
    return folder + "/editor.socket";
}

std::string PlatInstanceLockPath(const std::string& folder)
{
    return folder + "/editor.lock";
}

int PlatInstanceTryLock(const std::string& folder, PlatNote* why)
{
    const std::string path = PlatInstanceLockPath(folder);
    int fd;
    do {
        // A flock belongs to the open file, not to the process: without O_CLOEXEC a program
        // started by the editor could inherit the descriptor and hold the lock after the editor
        // ended.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *why = Reason("cannot open " + PlatNote::Name(path), errno);
        return -2;
    }
    // Sticky: a session's run-time folder may be cleaned of files that
    // were not touched for hours, but not of these.
    (void)::fchmod(fd, S_ISVTX | 0600);
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        // Written whole before the length is cut, so that a reader meanwhile
        // finds the new number ended by its newline.
        const std::string pid = std::to_string(::getpid()) + "\n";
        // With "12345\n" in the file and a new id 678, the write leaves "678\n5\n" and the cut
        // leaves "678\n". A failed write does not give up the lock: the number only informs, the
        // flock decides.
        if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
            (void)::ftruncate(fd, static_cast<off_t>(pid.size()));
        return fd;
    }
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    // Another holder is an ordinary outcome, so *why stays untouched.
    if (error == EWOULDBLOCK)
        return -1;
    *why = Reason("cannot lock " + PlatNote::Name(path), error);
    return -2;
}

pid_t PlatInstanceLockHolder(const std::string& folder)
{
    const std::string path = PlatInstanceLockPath(folder);
    int fd;
    do {
        // O_NONBLOCK keeps the open from waiting for a writer should the name be a named pipe.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return 0;
    // Anyone of this user could have written the file: a number of at most
    // nine digits and its newline, nothing else.
    char bytes[16];
    ssize_t n;
    do {
        n = ::pread(fd, bytes, sizeof bytes, 0);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    long pid = 0;
    ssize_t i = 0;
    for (; i < n && i < 9 && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
        pid = pid * 10 + (bytes[i] - '0');
    // "4321\n" stops at i = 4 on the newline and passes. An empty file or failed read leaves i at
    // 0; a tenth digit stands where the newline must be and is refused. Nine digits fit an int.
    if (i == 0 || i >= n || bytes[i] != '\n' || pid <= 0)
        return 0;
    // A number left by an editor that ended names nobody now.
    if (!PlatProcessIsAlive(static_cast<int>(pid)))
        return 0;
    return static_cast<pid_t>(pid);
}

void PlatInstanceUnlock(int descriptor)
{
    // The file stays behind with the old number in it, which is why PlatInstanceLockHolder asks
    // whether that process still runs.
    if (descriptor >= 0)
        ::close(descriptor);
}

bool PlatSocketPeerIsUser(int descriptor, uid_t uid, pid_t* pid)
{
    if (descriptor < 0)
        return false;
    struct ucred credentials;
    socklen_t size = sizeof credentials;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return false;
    // Set before the users are compared, so a caller also learns the process id of a peer that is
    // refused.
    if (pid != nullptr)
        *pid = credentials.pid;
    return credentials.uid == uid;
}
