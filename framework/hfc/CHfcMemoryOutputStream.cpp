/*
 * Collects written bytes in a growing block, tracking the write position apart from the data size.
 * Moving the position back makes the next write overwrite in place. GetData adds the terminator
 * without counting it in the size.
 */
#include "framework/hfc/CHfcMemoryOutputStream.h"

#include <cstring>

CHfcMemoryOutputStream::CHfcMemoryOutputStream(int32_t initialCapacity, int32_t growthStep)
    : m_mStorage(initialCapacity > 0 ? initialCapacity : 0, false),
      m_iGrowthStep(growthStep > 16 ? static_cast<uint64_t>(growthStep) : 16u)
{
}

bool CHfcMemoryOutputStream::SetPosition(uint64_t position)
{
    if (position > m_iDataSize)
        return false;
    m_iPosition = position;
    return true;
}

bool CHfcMemoryOutputStream::Write(const void* data, int32_t count)
{
    if (count < 0 || (count > 0 && data == nullptr))
        return false;
    const uint64_t end = m_iPosition + static_cast<uint64_t>(count);
    // The smallest multiple of the step above end + 1 (the next one when
    // end + 1 is a multiple itself).
    const uint64_t required = (end + 1) + m_iGrowthStep - ((end + 1) % m_iGrowthStep);
    // With step 16, end 10 requires 16 bytes but end 15 requires 32.
    if (required > static_cast<uint64_t>(INT32_MAX))
        return false;
    if (!m_mStorage.EnsureSize(static_cast<int32_t>(required), false))
        return false;
    if (count > 0)
        std::memmove(m_mStorage.GetData() + m_iPosition, data, static_cast<size_t>(count));
    m_iPosition = end;
    // Writing 4 bytes at position 2 of 10 leaves the size at 10.
    if (m_iPosition > m_iDataSize)
        m_iDataSize = m_iPosition;
    return true;
}

char* CHfcMemoryOutputStream::GetData()
{
    // Before the first write both sizes can be 0; one byte is then allocated.
    if (m_mStorage.GetSize() <= static_cast<int32_t>(m_iDataSize) &&
        !m_mStorage.EnsureSize(static_cast<int32_t>(m_iDataSize) + 1, false))
        return nullptr;
    char* p = reinterpret_cast<char*>(m_mStorage.GetData());
    p[m_iDataSize] = '\0';
    return p;
}
