#pragma once
// Reads a caller's buffer (not copied, not owned).

#include "framework/hfc/CHfcInputStream.h"

class CHfcMemoryInputStream : public CHfcInputStream {
public:
    CHfcMemoryInputStream(const void* data, uint64_t size);
    ~CHfcMemoryInputStream() override = default;

    uint64_t GetTotalLength() override { return m_iSize; }
    uint64_t GetPosition() override { return m_iPosition; }
    // Clamps to the size; never fails.
    bool SetPosition(uint64_t position) override;
    bool IsExhausted() override { return m_iPosition >= m_iSize; }
    int64_t Read(void* buffer, int32_t count) override;

private:
    const uint8_t* m_pData;
    uint64_t m_iSize;
    uint64_t m_iPosition = 0;
};
