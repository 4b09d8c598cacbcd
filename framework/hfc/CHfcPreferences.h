#pragma once
// Named values in one preferences domain of the user: 32-bit integers, long
// integers and strings, keyed by C strings. Reads fall back to their
// defaults; nothing is written while the store is closed; a value written
// becomes durable at the next Synchronize or Close.

#include <cstdint>
#include <memory>
#include <string>

class PlatPreferences;
struct PlatFileFailure;

class CHfcPreferences {
public:
    CHfcPreferences();
    virtual ~CHfcPreferences();  // closes

    CHfcPreferences(const CHfcPreferences&) = delete;
    CHfcPreferences& operator=(const CHfcPreferences&) = delete;

    virtual bool Open(const char* domain);
    virtual void Close();
    virtual void Synchronize();
    bool IsOpen() const;

    // What opening the domain found on disk: no file yet; a file read; a
    // damaged one (read as empty, set aside by the next write under a name
    // of its own, GetStoreAsidePath); or one that could not be read (read
    // as empty and never written over). kStoreAbsent while closed.
    enum : int32_t { kStoreAbsent = 0, kStoreRead = 1, kStoreDamaged = 2, kStoreUnreadable = 3 };
    int32_t GetStoreState() const;
    // The domain's file, and why it is damaged or unreadable; empty while
    // closed.
    std::string GetStorePath() const;
    std::string GetStoreProblem() const;
    // Where the next write sets a damaged file aside ("<file>.corrupt",
    // "<file>.corrupt.1", ...; no copy is ever replaced); empty when the
    // file is not damaged, or has every set-aside copy it may have and so
    // stays as it is, never written over.
    std::string GetStoreAsidePath() const;
    // Whether the last write of the domain's file failed, and why; false
    // while closed.
    bool GetStoreWriteFailure(PlatFileFailure* failure) const;

    // The stored number as a 32-bit integer; the default when closed,
    // absent, not a number or out of range.
    virtual int32_t ReadInteger(const char* key, int32_t defaultValue);
    virtual int64_t ReadLong(const char* key, int64_t defaultValue);
    // The stored string into the buffer (cut to size - 1 bytes at a
    // character boundary, terminated); when closed, absent or not a string,
    // the default copied with at most size - 1 characters. Nothing is
    // written for a null buffer or a size below 1.
    virtual void ReadString(const char* key, char* buffer, int32_t size, const char* defaultValue);

    virtual void WriteInteger(const char* key, int32_t value);
    virtual void WriteLong(const char* key, int64_t value);
    virtual void WriteString(const char* key, const char* value);

    // The stored string into the buffer; false when closed or absent.
    bool GetKey(const char* key, char* buffer, int32_t size);
    // Stores a string; true when it was stored.
    bool SetKey(const char* key, const char* value);

private:
    std::unique_ptr<PlatPreferences> m_pStore;  // null while closed
};
