#pragma once
// Files by UTF-8 path: the framework names every file by its path. Two ways
// of writing:
//  - in place: an existing file opened for writing is changed where it is;
//    a write-only file is cut, when closed, to the furthest byte written,
//    so a shorter new content leaves no stale tail;
//  - replace: the content goes to a temporary file in the same folder
//    (".tl2save-PID-N.tmp"), which closing flushes to disk, gives the old
//    file's owner, group and mode, and renames over the target. Until
//    then, and after any failure, the old file stays as it was. A process
//    killed before its rename leaves its temporary file; the next
//    replacement in that folder removes such files of saves that died, and
//    nothing else. Where the new file cannot be given the old owner or
//    group (a saver who may write the file but does not own it, or is not
//    of its group), or the old file has more names than one, a rename would
//    change the file or split it from its other names: the content is
//    written into the old file instead, which keeps its owner, group, mode,
//    links and inode. Until it holds all of it, the complete new content
//    is kept beside it under a visible name of its own ("NAME (new
//    content).EXT") that no sweep takes; a failure part way names it.
// The open state is a flag of its own: descriptor 0 is a valid descriptor.

#include <cstdint>
#include <string>

// Why a file could not be opened, made or written: what the system said,
// sorted into what a person can do about it.
enum class PlatFileProblem : int32_t {
    kNone = 0,
    kMissing,        // nothing by that name
    kDanglingLink,   // a link to a file that does not exist
    kFolder,         // a folder, not a file
    kNotRegular,     // a named pipe, a socket or a device
    kLinkLoop,       // links that lead on to each other and never to a file
    kNoRead,         // the file may not be read
    kNoWrite,        // the file may not be written (or replaced)
    kFolderNoEntry,  // a folder on the way may not be opened (sFolder)
    kFolderNoWrite,  // the folder may not be written in (sFolder)
    kFolderMissing,  // the folder to make the file in is not there (sFolder)
    kDiskFull,       // no room left, or the user's quota spent
    kReadOnlyDisk,   // the file system can only be read
    kNameTooLong,
    kBadName,  // not a name a file can have ("/", ".", a control character)
    kTooManyOpen,
    kDiskError,  // the device failed (input/output error)
    kOther,      // anything else: iErrno says what
};

struct PlatFileFailure {
    PlatFileProblem eProblem = PlatFileProblem::kNone;
    int iErrno = 0;       // what the system said; 0 when we refused ourselves
    std::string sFolder;  // the folder of the folder problems
    // A write into the file itself that failed part way (the file may be
    // damaged): the path of the file that holds the complete new content.
    std::string sKept;
};

// What the system's error means for the file at path, opened or made for
// writing when write is set (a refusal of the file's folder is then the
// folder's). Looks at the path on disk to tell a dangling link from a
// missing file and a closed folder on the way from a closed file.
PlatFileFailure PlatDescribeFileFailure(const std::string& path, int error, bool write);

class PlatFile {
public:
    enum : int32_t { kModeRead = 1, kModeWrite = 2 };
    enum : int32_t { kFromCurrent = 0, kFromEnd = 1, kFromStart = 2 };

    PlatFile() = default;
    // Abandons a pending replacement (the old file stays); leaves any other
    // open descriptor open, as the owner is expected to close.
    ~PlatFile();
    PlatFile(const PlatFile&) = delete;
    PlatFile& operator=(const PlatFile&) = delete;

    // Opens an existing regular file (mode & 3; 0 reads). With createMissing
    // and the write bit a missing file is first created empty.
    bool Open(const std::string& path, int32_t mode, bool createMissing);
    // Starts replacing (or creating) the file at path: reads and writes go
    // to a temporary file beside it until Close. The folder must exist;
    // a folder at path fails. A link is followed and stays a link: the save
    // writes the end of its chain (creating it when the link dangles and
    // its folder exists); a loop of links fails. An existing file that
    // may not be written is not replaced (kNoWrite, errno EACCES), though
    // its folder would allow it; nor, even for root, one without any write
    // bit.
    // First it removes from that folder the temporary files of saves that
    // died: plain files (a link is neither followed nor removed) named
    // exactly as ours, of this user, with no second name, whose process is
    // gone (a live process of that id keeps its file, whoever it is; this
    // process's own id counts as gone for the files it does not hold open,
    // which an earlier process of that id left) and that no live save holds
    // locked (a save of another system sharing the folder, whose id means
    // nothing here, holds its file locked while it is open).
    bool OpenReplace(const std::string& path, int32_t mode);
    // Adopts a descriptor that is already open.
    bool Attach(int descriptor);

    // In place: truncation as above, then close. Replace: flush, close and
    // rename over the target, or write into the target as the header says;
    // on any failure (including an earlier failed write) the temporary
    // file is removed and the result is false, except when the target was
    // written into part way: the new content is then kept, and the
    // failure's sKept names where.
    bool Close();
    // Closes without committing: a replacement is dropped, the target kept.
    void Abandon();

    // Why the last open, write or close failed; kNone when none did. An
    // open clears it.
    const PlatFileFailure& GetFailure() const { return m_sFailure; }

    bool IsOpen() const { return m_bOpen; }
    bool IsReplacing() const { return m_bOpen && !m_sTempPath.empty(); }
    bool HasWriteFailed() const { return m_bWriteFailed; }
    int GetDescriptor() const { return m_bOpen ? m_iFd : -1; }
    // The file this stands for (the target of a replacement).
    const std::string& GetPath() const { return m_sPath; }

    // Reads up to count bytes; fewer at the end of the file; 0 when closed.
    int32_t Read(void* buffer, int32_t count);
    // Writes and returns the bytes written; a short write marks the file
    // failed (a replacement then is not committed). 0 without the write bit.
    int32_t Write(const void* data, int32_t count);
    bool Seek(int64_t offset, int32_t origin);
    bool Tell(int64_t* position) const;

private:
    bool m_bOpen = false;
    int m_iFd = -1;
    int32_t m_iMode = 0;
    bool m_bWriteFailed = false;
    bool m_bWritten = false;
    int64_t m_iHighWater = 0;
    std::string m_sPath;
    std::string m_sTempPath;     // non-empty while replacing
    PlatFileFailure m_sFailure;  // kept over Reset: a failed Close resets
    void Reset();
    // Close's second way: the complete new content, flushed, written into
    // the target itself.
    bool WriteIntoTarget();
    bool Fail(const std::string& path, int error, bool write);
    bool Fail(PlatFileProblem problem, int error, const std::string& folder = std::string());
};

// For tests: runs in every save right after its temporary file is made,
// before the save has locked and listed it (closing false; once for each
// file made, should a sweep of another process take one before its lock),
// and again at its Close before the content is put in place (closing
// true): for a rename once the file is unlisted and unlocked, a sweep
// waiting meanwhile; for a write into the old file once the content is
// kept under its own name, before the old file is touched. Given the
// file's path (then the kept copy's); null for none. Set while no save
// runs.
void PlatFileSetSaveHook(void (*hook)(const std::string& temporaryPath, bool closing));

// Path helpers.
// The file a save to path writes (OpenReplace): path itself when it is no
// link, else the end of its chain of links, which need not exist yet (a
// dangling link: the save creates its target). False for a loop, a chain
// longer than the kernel follows (errno ELOOP) or a link that cannot be
// read (errno says why).
bool PlatResolveSaveTarget(const std::string& path, std::string* target);
bool PlatPathExists(const std::string& path);
bool PlatIsDirectory(const std::string& path);
bool PlatIsRegularFile(const std::string& path);
// False for a missing path or a folder.
bool PlatGetFileSize(const std::string& path, uint64_t* size);
// One folder, 0755; true when it exists afterwards.
bool PlatMakeDirectory(const std::string& path);
bool PlatRemoveFile(const std::string& path);
// Renames from to to only while to names nothing (not even a dangling
// link); false, errno EEXIST, when it does, and false as well on a file
// system that can neither rename so nor give a file a second name.
bool PlatRenameNoReplace(const std::string& from, const std::string& to);
// A name that is exactly one path component: not empty, not "." or "..",
// no "/" and no control character.
bool PlatIsSafeFileName(const std::string& name);
// A path split at its last "/": the name after it (empty when the path
// ends in "/"), and the folder before it without the "/"s that end it;
// "/" when nothing but "/"s stands before the name, "." for a bare name
// (the current folder, which can be opened and joined as any other).
// Either result may be null. Text only: nothing is looked up on disk.
void PlatSplitPath(const std::string& path, std::string* folder, std::string* name);
std::string PlatFolderOf(const std::string& path);
std::string PlatFileNameOf(const std::string& path);
// folder + "/" + name, without doubling a trailing "/".
std::string PlatJoinPath(const std::string& folder, const std::string& name);
// The folder of the running executable; empty when unknown.
std::string PlatGetExecutableFolder();
// $TL2_RESOURCE_DIR when set and not empty, else
// "<folder of the executable>/resources".
std::string PlatGetResourceFolder();
