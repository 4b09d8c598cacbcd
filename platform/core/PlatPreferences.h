#pragma once
// A typed per-user preferences store: one JSON file per domain in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config), named
// "<domain>.json". Values keep their kind (32-bit integer, 64-bit long,
// string) so that reading an integer from a stored string can tell and give
// the default. The file is read when the domain is opened and replaced as a
// whole (temporary file in the same folder, flushed, renamed over the old
// one) when pending changes are synchronised; the old file survives any
// failure. A file that is a link stays a link: its target is replaced, as a
// library save replaces it (PlatFile::OpenReplace). Keys keep the order in
// which they were first stored.
//
// What opening found decides what a write may do: no file (the first start)
// is written normally; a damaged file (not ours to parse, or absurdly large)
// reads as an empty store and is set aside by the next write, under the
// first free name of "<file>.corrupt", "<file>.corrupt.1" ... up to
// kMaxAsideCopies of them. A set-aside copy is never replaced: the first
// may hold the settings the user broke by hand. With all of them taken the
// damaged file stays where it is and is never written over, as is a file
// that cannot be read at all (no permission, a folder or some other
// non-file in its place, an I/O error), which reads as an empty store too,
// so that the user's settings are not lost to a passing fault.
//
// File layout, hand-editable:
//   { "MainWindowX": {"int": 100}, "Big": {"long": 123}, "Port": {"string": "A - B"} }
// Plain JSON integers and strings are accepted too; other values are kept
// and written back unchanged but read as absent.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/PlatFile.h"

class PlatPreferences {
public:
    enum class Kind : int32_t { None = 0, Int = 1, Long = 2, String = 3, Other = 4 };
    // What opening the domain found on disk.
    enum class FileState : int32_t { Absent = 0, Read = 1, Damaged = 2, Unreadable = 3 };
    // Set-aside copies of damaged files kept beside the file, at most: a
    // user who breaks the file by hand again and again does not fill the
    // folder.
    static constexpr int32_t kMaxAsideCopies = 10;

    PlatPreferences() = default;
    ~PlatPreferences() = default;  // does not write: call Close
    PlatPreferences(const PlatPreferences&) = delete;
    PlatPreferences& operator=(const PlatPreferences&) = delete;

    // Opens the domain and reads its file (a missing, damaged or unreadable
    // file is an empty store; GetFileState tells which). False for a name
    // that cannot be a file name: empty, ".", "..", or containing '/' or a
    // control character.
    bool Open(const std::string& domain);
    // Writes pending changes and forgets the domain.
    bool Close();
    // Writes pending changes; true when there were none or they were
    // written. Always false over a file that could not be read, and over a
    // damaged one that has no free set-aside name.
    bool Synchronize();
    bool IsOpen() const { return m_bOpen; }
    FileState GetFileState() const { return m_eFileState; }
    // Why the file is unreadable, as the system says it ("Permission
    // denied", "Is a directory", ...), or damaged ("not valid settings");
    // empty otherwise.
    const std::string& GetFileProblem() const { return m_sFileProblem; }
    // Where the next write sets a damaged file aside, as opening found the
    // names (the write takes the next free one should this have been taken
    // meanwhile); empty when the file is not damaged or every name is taken.
    const std::string& GetAsidePath() const { return m_sAsidePath; }
    // Whether the last write was refused by the system, and why (the file
    // may not be written, the disk is full...); a store that is never
    // written (its file could not be read) has not failed here.
    bool GetWriteFailure(PlatFileFailure* failure) const
    {
        if (m_bWriteFailed && failure != nullptr)
            *failure = m_sWriteFailure;
        return m_bWriteFailed;
    }
    // The n-th set-aside name of the file at path: "<path>.corrupt", then
    // "<path>.corrupt.<n>".
    static std::string AsideName(const std::string& path, int32_t n);

    Kind GetKind(const std::string& key) const;
    bool GetInt(const std::string& key, int32_t* value) const;   // Int, or Long in range
    bool GetLong(const std::string& key, int64_t* value) const;  // Int or Long
    bool GetString(const std::string& key, std::string* value) const;

    // Nothing happens while closed; each returns whether it stored.
    bool SetInt(const std::string& key, int32_t value);
    bool SetLong(const std::string& key, int64_t value);
    bool SetString(const std::string& key, const std::string& value);
    bool Remove(const std::string& key);

    // Full path of the domain's file (empty while closed).
    const std::string& GetFilePath() const { return m_sFilePath; }
    // The configuration folder: $XDG_CONFIG_HOME when set and absolute,
    // else $HOME/.config; empty when neither is known.
    static std::string GetConfigFolder();

    // For tests: the JSON text the store would write now.
    std::string Serialise() const;
    // Parses a document into entries; false on malformed text.
    bool Parse(const std::string& text);

private:
    struct Value {
        Kind eKind = Kind::None;
        int64_t iNumber = 0;
        std::string sText;  // string value, or raw JSON of an Other value
    };
    Value* Find(const std::string& key);
    const Value* Find(const std::string& key) const;
    bool Store(const std::string& key, const Value& value);
    bool WriteFile();
    // Notes why the write through file failed; false.
    bool WriteFailed(const PlatFile& file);

    bool m_bOpen = false;
    bool m_bDirty = false;
    FileState m_eFileState = FileState::Absent;
    std::string m_sFileProblem;
    std::string m_sAsidePath;
    std::string m_sFilePath;
    bool m_bWriteFailed = false;
    PlatFileFailure m_sWriteFailure;
    std::vector<std::pair<std::string, Value>> m_aEntries;  // file order
    std::unordered_map<std::string, size_t> m_mIndex;
};
