// The buffered reader of an open file: the typed reads of every file the
// editor opens go through it.
#include "framework/hfc/CHfcFileInputStream.h"

#include <cstring>

#include "framework/hfc/CHfcFile.h"

CHfcFileInputStream::CHfcFileInputStream(CHfcFile* file) : m_pFile(file)
{
    if (m_pFile == nullptr || !m_pFile->IsOpened())
        return;
    int64_t here = 0;
    if (!m_pFile->GetPos(&here) || here < 0)
        return;
    int64_t end = 0;
    const bool measured = m_pFile->SetPos(0, CHfcFile::kPosEnd) && m_pFile->GetPos(&end) && end >= 0;
    // Back where it stood, measured or not: the caller's file is as it was.
    if (!m_pFile->SetPos(here, CHfcFile::kPosStart) || !measured)
        return;
    m_bMeasured = true;
    m_iPosition = here;
    m_iFilePosition = here;
    m_iTotalLength = end;
}

CHfcFileInputStream::~CHfcFileInputStream()
{
    if (IsOpen())
        PlaceFile();
}

bool CHfcFileInputStream::IsOpen() const
{
    return m_bMeasured && m_pFile->IsOpened();
}

uint64_t CHfcFileInputStream::GetTotalLength()
{
    return static_cast<uint64_t>(m_iTotalLength);
}

uint64_t CHfcFileInputStream::GetPosition()
{
    return IsOpen() ? static_cast<uint64_t>(m_iPosition) : 0;
}

bool CHfcFileInputStream::SetPosition(uint64_t position)
{
    if (!IsOpen() || position > static_cast<uint64_t>(INT64_MAX))
        return false;
    // The file follows at the next fetch, or when the stream goes.
    m_iPosition = static_cast<int64_t>(position);
    return true;
}

bool CHfcFileInputStream::IsExhausted()
{
    return IsOpen() && m_iPosition >= m_iTotalLength;
}

bool CHfcFileInputStream::PlaceFile()
{
    if (m_iFilePosition == m_iPosition)
        return true;
    if (!m_pFile->SetPos(m_iPosition, CHfcFile::kPosStart))
        return false;
    m_iFilePosition = m_iPosition;
    return true;
}

void CHfcFileInputStream::Fetch()
{
    if (!m_pBuffer)
        m_pBuffer.reset(new uint8_t[kBufferSize]);
    // The fetched bytes from the position on are kept, and the file, which
    // stands just after them, goes on from there: no move needed.
    const int64_t offset = m_iPosition - m_iBufferStart;
    int32_t kept = 0;
    if (offset >= 0 && offset < m_iBufferFill && m_iFilePosition == m_iBufferStart + m_iBufferFill) {
        kept = m_iBufferFill - static_cast<int32_t>(offset);
        std::memmove(m_pBuffer.get(), m_pBuffer.get() + offset, static_cast<size_t>(kept));
    }
    const bool placed = kept > 0 || PlaceFile();
    const int32_t n = placed ? m_pFile->Read(m_pBuffer.get() + kept, kBufferSize - kept) : 0;
    m_iBufferStart = m_iPosition;
    m_iBufferFill = kept + (n > 0 ? n : 0);
    m_iFilePosition += n > 0 ? n : 0;
}

int64_t CHfcFileInputStream::Read(void* buffer, int32_t count)
{
    if (!IsOpen() || buffer == nullptr || count <= 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (count >= kBufferSize) {
        // As large as a fetch: straight into the caller's buffer.
        if (!PlaceFile())
            return 0;
        const int32_t n = m_pFile->Read(out, count);
        if (n <= 0)
            return 0;
        m_iPosition += n;
        m_iFilePosition += n;
        return n;
    }
    // A read that the fetched bytes do not hold whole starts a fetch of its
    // own, so that a reader going back to where it began a moment ago (a
    // chunk's identifier, looked at before it is read) finds it there.
    const int64_t offset = m_iPosition - m_iBufferStart;
    if (offset < 0 || offset + count > m_iBufferFill)
        Fetch();
    const int64_t ready = m_iBufferFill - (m_iPosition - m_iBufferStart);
    if (ready <= 0)
        return 0;
    const int32_t n = static_cast<int32_t>(ready < count ? ready : count);
    std::memcpy(out, m_pBuffer.get() + (m_iPosition - m_iBufferStart), static_cast<size_t>(n));
    m_iPosition += n;
    return n;
}
