#pragma once
// The framework's file: one open file with reads, writes and positioning,
// opened by path, or created new with a Mac file type and creator (kept as
// metadata only). Paths are absolute UTF-8 paths.
//
// Saving never destroys the old file: MacCreateOpen writes into a temporary
// file beside the target, and Close flushes it and renames it over the old
// one, with the old owner, group and mode (or, where a rename cannot keep
// them or the file's other names, writes it into the old file, keeping the
// new content beside it until that holds all of it: PlatFile). A failed
// write, a failed Close or Abandon leaves the old file as it was, or the new
// content kept and named by GetFailure. A write-only in-place open is cut
// at Close to what was written.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/PlatFile.h"

class CHfcFile {
public:
    enum : int32_t { kModeRead = 1, kModeWrite = 2, kModeReadWrite = 3 };
    // Origins of SetPos.
    enum : int32_t { kPosCurrent = 0, kPosEnd = 1, kPosStart = 2 };

    CHfcFile();
    // Leaves an open file open (its owner closes it); a save not yet closed
    // is dropped, the old file kept.
    virtual ~CHfcFile();
    CHfcFile(const CHfcFile&) = delete;
    CHfcFile& operator=(const CHfcFile&) = delete;

    // Opens the file at path with mode & 3; a missing file is first created
    // empty when mode has the write bit.
    virtual bool Open(const char* path, int32_t mode);
    // False when not open, or when the file could not be closed (for a
    // save: could not be flushed and put in place).
    virtual bool Close();
    virtual int32_t Read(void* buffer, int32_t count);
    virtual int32_t Write(const void* data, int32_t count);
    // Origins 2 start, 1 end, 0 current; any other leaves the position.
    virtual bool SetPos(int64_t offset, int32_t origin);
    virtual bool GetPos(int64_t* position);
    bool GetPos(int32_t* position);
    virtual bool IsOpened();
    // Creates (or replaces) the file name in folder and opens it with mode.
    // name must be one path component: a "/" or a name "." or ".." is
    // refused, as is a name of 256 or more UTF-16 units.
    virtual bool MacCreateOpen(const char* folder, const char* name, int32_t mode, uint32_t creator, uint32_t type);
    // Opens an existing file.
    virtual bool MacOpen(const char* path, int32_t mode);
    // Adopts an open descriptor.
    virtual bool MacAttach(int descriptor);

    // Closes without committing: a save in progress is dropped and the old
    // file kept. Error paths of writers call this instead of Close.
    void Abandon();
    // Runs action once what has been written is in the file this stands
    // for: at once unless a save is pending, else at the Close that puts the
    // save in place. A save that fails or is abandoned drops it. Writers
    // refresh what they keep of the saved state this way (the backups that
    // Restore returns to), so that a failed save leaves it as it was.
    void WhenInPlace(std::function<void()> action);
    // The path of the file this stands for (a save's target, not its
    // temporary file); empty when closed.
    const char* GetPath() const;
    // The path the last open or create was asked for (a link as named, not
    // its end), kept after a failure: the file as the user knows it.
    const std::string& GetNamedPath() const { return m_sNamedPath; }
    // Why the last open, create, write or close failed; kNone when none
    // did (an open clears it).
    const PlatFileFailure& GetFailure() const
    {
        return m_sRefused.eProblem != PlatFileProblem::kNone ? m_sRefused : m_mFile.GetFailure();
    }
    int GetDescriptor() const { return m_mFile.GetDescriptor(); }
    bool HasWriteFailed() const { return m_mFile.HasWriteFailed(); }
    uint32_t GetMacCreator() const { return m_iCreator; }
    uint32_t GetMacType() const { return m_iType; }

    // Mac Finder information has no home here: true when the file exists.
    static bool MacChangeCreator(const char* path, uint32_t creator);
    static bool MacChangeType(const char* path, uint32_t type);

    // Extensions of the last path component. GetExtension copies the
    // extension with its dot (at most size - 1 characters); false when the
    // name has no dot or only a leading one.
    static bool GetExtension(const char* path, char* extension, int32_t size);
    // Appends extension; false when path (a buffer of size bytes) cannot hold it.
    static bool AddExtension(char* path, int32_t size, const char* extension);
    static bool RemoveExtension(char* path);
    static bool ReplaceExtension(char* path, int32_t size, const char* extension);
    // Size of the file at path; false for a folder or a path that does not resolve.
    static bool GetFileSize(const char* path, uint64_t* size);
    // Creates every folder along path (0755); nothing for an empty path or
    // one longer than 256 characters. True when path is a folder afterwards.
    static bool MakeDirectoryRecursively(const char* path);
    // True when name can be used as one path component.
    static bool IsSafeFileName(const char* name);

protected:
    PlatFile m_mFile;
    uint32_t m_iCreator = 0;
    uint32_t m_iType = 0;

private:
    std::vector<std::function<void()>> m_aWhenInPlace;  // while a save is pending
    std::string m_sNamedPath;
    PlatFileFailure m_sRefused;  // what this refused before the platform saw it
    // Notes the path an open or create is asked for and clears the last
    // failure.
    void Asked(const std::string& path);
    bool Refuse(PlatFileProblem problem);
};
