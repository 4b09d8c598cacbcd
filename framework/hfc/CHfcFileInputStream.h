#pragma once
// Reads an open CHfcFile (not owned, not closed here). The length is
// measured once, at construction.

#include "framework/hfc/CHfcInputStream.h"

class CHfcFile;

class CHfcFileInputStream : public CHfcInputStream {
public:
    explicit CHfcFileInputStream(CHfcFile* file);
    ~CHfcFileInputStream() override = default;

    uint64_t GetTotalLength() override;
    uint64_t GetPosition() override;
    bool SetPosition(uint64_t position) override;
    bool IsExhausted() override;
    int64_t Read(void* buffer, int32_t count) override;

private:
    CHfcFile* m_pFile;
    int64_t m_iTotalLength = 0;
};
