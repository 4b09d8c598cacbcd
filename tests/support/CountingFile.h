// A file that counts what its readers ask of it: each read, move and
// position look-up of a CHfcFile is a system call, so the counts show what
// a reader costs, and the bytes read show how much of a file it took.
#pragma once

#include <cstdint>

#include "framework/hfc/CHfcFile.h"

class CCountingFile : public CHfcFile {
public:
    int32_t Read(void* buffer, int32_t count) override
    {
        ++m_iReads;
        const int32_t n = CHfcFile::Read(buffer, count);
        m_iBytesRead += n > 0 ? n : 0;
        return n;
    }
    bool SetPos(int64_t offset, int32_t origin) override
    {
        ++m_iMoves;
        return CHfcFile::SetPos(offset, origin);
    }
    bool GetPos(int64_t* position) override
    {
        ++m_iLookUps;
        return CHfcFile::GetPos(position);
    }
    using CHfcFile::GetPos;

    int64_t Calls() const { return m_iReads + m_iMoves + m_iLookUps; }
    int64_t BytesRead() const { return m_iBytesRead; }
    void ResetCounts() { m_iReads = m_iMoves = m_iLookUps = m_iBytesRead = 0; }

private:
    int64_t m_iReads = 0;
    int64_t m_iMoves = 0;
    int64_t m_iLookUps = 0;
    int64_t m_iBytesRead = 0;
};
