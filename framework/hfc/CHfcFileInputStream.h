#pragma once
// Reads an open CHfcFile (not owned, not closed here) through a buffer, so
// that the many small reads and moves of a chunk reader cost no system
// call each: a read is served from the bytes fetched last, a move inside
// them touches nothing, and the file is read again (one move, one read of
// a buffer's worth) only when the position leaves them. The length is
// measured once, at construction.
//
// A file that cannot be measured (its position or its end cannot be had)
// fails the stream: it then reads as a file that is not open (length 0, no
// bytes, no moves), so that no reader takes bytes past a length it does
// not know, and HasFailed tells its caller why nothing came.
//
// While the stream lives it owns the file's position: the file stands
// ahead of the stream by what was fetched and not yet read, and whatever
// else moves the file meanwhile is not seen. The destructor puts the file
// where the stream stopped, as if it had been read byte by byte.

#include <cstdint>
#include <memory>

#include "framework/hfc/CHfcInputStream.h"

class CHfcFile;

class CHfcFileInputStream : public CHfcInputStream {
public:
    // Bytes fetched at a time: a library (106,048 bytes) takes two fetches.
    static constexpr int32_t kBufferSize = 64 * 1024;

    explicit CHfcFileInputStream(CHfcFile* file);
    ~CHfcFileInputStream() override;
    CHfcFileInputStream(const CHfcFileInputStream&) = delete;
    CHfcFileInputStream& operator=(const CHfcFileInputStream&) = delete;

    uint64_t GetTotalLength() override;
    // From the file's start; 0 when the file is not open.
    uint64_t GetPosition() override;
    // False when the file is not open.
    bool SetPosition(uint64_t position) override;
    bool IsExhausted() override;
    int64_t Read(void* buffer, int32_t count) override;

    // True when the file was not open at construction, or its position or
    // length could not be measured then, or it has been closed since.
    bool HasFailed() const { return !IsOpen(); }

private:
    bool IsOpen() const;
    // Moves the file to the stream's position when it stands elsewhere.
    bool PlaceFile();
    // Fetches the bytes from the stream's position on (none at the end).
    void Fetch();

    CHfcFile* m_pFile;
    bool m_bMeasured = false;  // the position and length were had
    int64_t m_iTotalLength = 0;
    int64_t m_iPosition = 0;      // where the next read starts
    int64_t m_iFilePosition = 0;  // where the file stands
    std::unique_ptr<uint8_t[]> m_pBuffer;
    int64_t m_iBufferStart = 0;  // file position of the first fetched byte
    int32_t m_iBufferFill = 0;   // bytes fetched
};
