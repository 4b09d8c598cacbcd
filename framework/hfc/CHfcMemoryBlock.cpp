/*
 * Keeps a resizable run of bytes that the block owns, allocated with malloc's family and freed by
 * the destructor. All growth and shrinking goes through SetSize, which may move the bytes, so a
 * pointer into the block must not be kept across a call that resizes it. Copies are deep. An empty
 * block has size 0 and may have a null pointer, which is why the copying code checks the size
 * first.
 */
#include "framework/hfc/CHfcMemoryBlock.h"

#include <cstdlib>
#include <cstring>

int32_t HfcSwapInt16(int16_t value)
{
    // Works unsigned so that the right shift brings in zeros, not copies of the sign. 0x1234
    // becomes 0x3412, while 0x0080 becomes 0x8000, returned as -32768.
    const uint16_t u = static_cast<uint16_t>(value);
    return static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
}

int32_t HfcSwapInt32(int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    // Each byte moves to its mirrored place: 0x11223344 becomes 0x44332211.
    return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}

CHfcMemoryBlock::CHfcMemoryBlock() = default;

CHfcMemoryBlock::CHfcMemoryBlock(int32_t size, bool zero)
{
    // If the allocation fails the block stays empty, so a caller finds out by checking the size.
    SetSize(size, zero);
}

CHfcMemoryBlock::CHfcMemoryBlock(const CHfcMemoryBlock& source)
{
    if (source.m_iSize > 0 && SetSize(source.m_iSize, false))
        std::memcpy(m_pData, source.m_pData, static_cast<size_t>(source.m_iSize));
}

CHfcMemoryBlock::CHfcMemoryBlock(const void* data, int32_t size)
{
    if (data != nullptr && size > 0 && SetSize(size, false))
        std::memcpy(m_pData, data, static_cast<size_t>(size));
}

CHfcMemoryBlock::~CHfcMemoryBlock()
{
    std::free(m_pData);
}

CHfcMemoryBlock& CHfcMemoryBlock::operator=(const CHfcMemoryBlock& source)
{
    if (this == &source)
        return *this;
    // When the new size cannot be had, the old contents stay.
    if (SetSize(source.m_iSize, false) && source.m_iSize > 0)
        std::memcpy(m_pData, source.m_pData, static_cast<size_t>(source.m_iSize));
    return *this;
}

bool CHfcMemoryBlock::SetSize(int32_t size, bool zero)
{
    // Nothing is cleared here, even with zero set: that flag covers only bytes added by growth.
    // Going from 4 to 10 clears bytes 4 to 9.
    if (size == m_iSize)
        return true;
    if (size < 1) {
        std::free(m_pData);
        m_pData = nullptr;
        m_iSize = 0;
        return true;
    }
    void* grown = std::realloc(m_pData, static_cast<size_t>(size));
    // realloc leaves the old memory valid on failure, so m_pData and m_iSize still agree.
    if (grown == nullptr)
        return false;
    m_pData = static_cast<uint8_t*>(grown);
    if (zero && size > m_iSize)
        std::memset(m_pData + m_iSize, 0, static_cast<size_t>(size - m_iSize));
    m_iSize = size;
    return true;
}

bool CHfcMemoryBlock::EnsureSize(int32_t size, bool zero)
{
    // Never shrinks the block.
    if (size <= m_iSize)
        return true;
    return SetSize(size, zero);
}

bool CHfcMemoryBlock::Append(const void* data, int32_t count)
{
    if (data == nullptr || count <= 0)
        return false;
    // Written as a subtraction because old + count could itself overflow.
    if (count > INT32_MAX - m_iSize)
        return false;
    const int32_t old = m_iSize;
    // data may point into this block: copy it aside before reallocating.
    if (m_pData != nullptr && static_cast<const uint8_t*>(data) >= m_pData &&
        static_cast<const uint8_t*>(data) < m_pData + m_iSize) {
        CHfcMemoryBlock copy(data, count);
        // The copy's constructor cannot report a failure, so its size is compared instead.
        if (copy.GetSize() != count || !SetSize(old + count, false))
            return false;
        std::memcpy(m_pData + old, copy.GetData(), static_cast<size_t>(count));
        return true;
    }
    if (!SetSize(old + count, false))
        return false;
    std::memcpy(m_pData + old, data, static_cast<size_t>(count));
    return true;
}

void CHfcMemoryBlock::CopyFrom(const void* source, int32_t offset, int32_t count)
{
    if (source == nullptr || offset < 0 || count < 1 || offset >= m_iSize)
        return;
    // The block does not grow here. With size 10, offset 8 and count 5, only 2 bytes are written.
    if (count > m_iSize - offset)
        count = m_iSize - offset;
    std::memmove(m_pData + offset, source, static_cast<size_t>(count));
}

void CHfcMemoryBlock::CopyTo(void* destination, int32_t offset, int32_t count) const
{
    // Unlike CopyFrom, an offset past the end is accepted: the destination is then filled with
    // zeros.
    if (destination == nullptr || offset < 0 || count < 1)
        return;
    uint8_t* out = static_cast<uint8_t*>(destination);
    int32_t inside = 0;
    if (offset < m_iSize) {
        inside = m_iSize - offset < count ? m_iSize - offset : count;
        std::memmove(out, m_pData + offset, static_cast<size_t>(inside));
    }
    // With size 10, offset 8 and count 5, 2 bytes are copied and 3 zeros follow, so the
    // destination is always filled to count.
    if (inside < count)
        std::memset(out + inside, 0, static_cast<size_t>(count - inside));
}

void CHfcMemoryBlock::RemoveSection(int32_t offset, int32_t count)
{
    if (offset < 0 || offset >= m_iSize || count < 1)
        return;
    // Reaching the end means a plain cut at offset. Comparing this way also keeps offset + count
    // below from overflowing.
    if (count >= m_iSize - offset) {
        SetSize(offset, false);
        return;
    }
    // Removing 3 bytes at offset 2 from 10 moves the last 5 down to offset 2, leaving 7. The move
    // must come before the shrink, which gives up the tail.
    std::memmove(m_pData + offset, m_pData + offset + count, static_cast<size_t>(m_iSize - offset - count));
    SetSize(m_iSize - count, false);
}

bool CHfcMemoryBlock::operator==(const CHfcMemoryBlock& other) const
{
    if (m_iSize != other.m_iSize)
        return false;
    return m_iSize == 0 || std::memcmp(m_pData, other.m_pData, static_cast<size_t>(m_iSize)) == 0;
}
