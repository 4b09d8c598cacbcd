#pragma once
// Writes an open CHfcFile (not owned, not closed here) from the position
// the file had when the stream was made.

#include "framework/hfc/CHfcOutputStream.h"

class CHfcFile;

class CHfcFileOutputStream : public CHfcOutputStream {
public:
    explicit CHfcFileOutputStream(CHfcFile* file);
    ~CHfcFileOutputStream() override = default;

    // The largest position reached, counted from the start position.
    uint64_t GetTotalLength() override;
    uint64_t GetPosition() override;
    bool SetPosition(uint64_t position) override;
    bool Write(const void* data, int32_t count) override;

private:
    CHfcFile* m_pFile;
    int64_t m_iWrittenLength = 0;
    int64_t m_iPosition = 0;
    int64_t m_iStartPosition = 0;
};
