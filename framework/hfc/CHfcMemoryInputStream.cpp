/*
 * Serves reads from a borrowed buffer through a position that stops at the size; a null buffer
 * counts as size 0, so reads then return 0.
 */
#include "framework/hfc/CHfcMemoryInputStream.h"

#include <cstring>

CHfcMemoryInputStream::CHfcMemoryInputStream(const void* data, uint64_t size)
    : m_pData(static_cast<const uint8_t*>(data)), m_iSize(data != nullptr ? size : 0)
{
}

bool CHfcMemoryInputStream::SetPosition(uint64_t position)
{
    m_iPosition = position < m_iSize ? position : m_iSize;
    return true;
}

int64_t CHfcMemoryInputStream::Read(void* buffer, int32_t count)
{
    if (buffer == nullptr || count <= 0 || m_iPosition >= m_iSize)
        return 0;
    uint64_t n = static_cast<uint64_t>(count);
    // Comparing against the bytes left, rather than position plus count, cannot wrap around.
    if (n > m_iSize - m_iPosition)
        n = m_iSize - m_iPosition;
    std::memcpy(buffer, m_pData + m_iPosition, static_cast<size_t>(n));
    m_iPosition += n;
    return static_cast<int64_t>(n);
}
