#pragma once
// Writes into owned storage that grows in steps of at least 16 bytes and
// always keeps a spare byte after the data for GetData's terminator.

#include "framework/hfc/CHfcMemoryBlock.h"
#include "framework/hfc/CHfcOutputStream.h"

class CHfcMemoryOutputStream : public CHfcOutputStream {
public:
    CHfcMemoryOutputStream(int32_t initialCapacity, int32_t growthStep);
    ~CHfcMemoryOutputStream() override = default;

    uint64_t GetTotalLength() override { return m_iDataSize; }
    uint64_t GetPosition() override { return m_iPosition; }
    // False beyond the data size (the position then stays).
    bool SetPosition(uint64_t position) override;
    // False only for a negative count or when memory runs out.
    bool Write(const void* data, int32_t count) override;

    // The data followed by a 0 byte; valid until the next write.
    char* GetData();
    int32_t GetDataSize() const { return static_cast<int32_t>(m_iDataSize); }
    int32_t GetCapacity() const { return m_mStorage.GetSize(); }

private:
    CHfcMemoryBlock m_mStorage;
    uint64_t m_iDataSize = 0;
    uint64_t m_iGrowthStep;
    uint64_t m_iPosition = 0;
};
