#pragma once
// A growable block of owned bytes. Sizes and offsets are 32-bit; negative
// ones are refused (nothing happens).

#include <cstdint>

// Byte order helpers of the stream layer.
int32_t HfcSwapInt16(int16_t value);  // bytes exchanged, sign-extended
int32_t HfcSwapInt32(int32_t value);  // bytes reversed

class CHfcMemoryBlock {
public:
    CHfcMemoryBlock();
    CHfcMemoryBlock(int32_t size, bool zero);
    CHfcMemoryBlock(const CHfcMemoryBlock& source);
    CHfcMemoryBlock(const void* data, int32_t size);
    virtual ~CHfcMemoryBlock();

    CHfcMemoryBlock& operator=(const CHfcMemoryBlock& source);

    // size < 1 frees the data. Growing zeroes the new bytes when zero is
    // set. False when the memory could not be had (the block is unchanged).
    bool SetSize(int32_t size, bool zero);
    bool EnsureSize(int32_t size, bool zero);
    bool Append(const void* data, int32_t count);
    // Copies into the block at offset, cut at the block's end.
    void CopyFrom(const void* source, int32_t offset, int32_t count);
    // Copies out from offset; what lies beyond the block's end is zeros.
    void CopyTo(void* destination, int32_t offset, int32_t count) const;
    // Removes count bytes at offset (0 included); a section reaching the end
    // truncates the block to offset.
    void RemoveSection(int32_t offset, int32_t count);

    bool operator==(const CHfcMemoryBlock& other) const;
    bool operator!=(const CHfcMemoryBlock& other) const { return !(*this == other); }

    uint8_t* GetData() { return m_pData; }
    const uint8_t* GetData() const { return m_pData; }
    int32_t GetSize() const { return m_iSize; }
    bool IsEmpty() const { return m_iSize == 0; }

private:
    uint8_t* m_pData = nullptr;
    int32_t m_iSize = 0;
};
