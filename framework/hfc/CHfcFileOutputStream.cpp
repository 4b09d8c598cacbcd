/*
 * Writes through to the file at once, keeping its own count beside it. The file's position at
 * construction is the zero point for m_iPosition and m_iWrittenLength, while GetPosition and
 * SetPosition speak in offsets from the file's start.
 */
#include "framework/hfc/CHfcFileOutputStream.h"

#include "framework/hfc/CHfcFile.h"

CHfcFileOutputStream::CHfcFileOutputStream(CHfcFile* file) : m_pFile(file)
{
    int64_t start = 0;
    if (m_pFile != nullptr && m_pFile->IsOpened() && m_pFile->GetPos(&start))
        m_iStartPosition = start;
}

uint64_t CHfcFileOutputStream::GetTotalLength()
{
    return static_cast<uint64_t>(m_iWrittenLength);
}

uint64_t CHfcFileOutputStream::GetPosition()
{
    int64_t pos = 0;
    if (m_pFile == nullptr || !m_pFile->GetPos(&pos))
        return 0;
    return static_cast<uint64_t>(pos);
}

bool CHfcFileOutputStream::SetPosition(uint64_t position)
{
    if (m_pFile == nullptr || !m_pFile->IsOpened() || position > static_cast<uint64_t>(INT64_MAX))
        return false;
    if (!m_pFile->SetPos(static_cast<int64_t>(position), CHfcFile::kPosStart))
        return false;
    // With a start of 100, SetPosition(150) gives 50 here; writing 10 bytes then makes it 60, and
    // the length too if it was smaller.
    m_iPosition = static_cast<int64_t>(position) - m_iStartPosition;
    return true;
}

bool CHfcFileOutputStream::Write(const void* data, int32_t count)
{
    if (m_pFile == nullptr || !m_pFile->IsOpened() || count < 0 || (count > 0 && data == nullptr))
        return false;
    if (count == 0)
        return true;
    if (m_pFile->Write(data, count) != count)
        return false;
    m_iPosition += count;
    // Rewriting earlier bytes leaves the length alone.
    if (m_iPosition > m_iWrittenLength)
        m_iWrittenLength = m_iPosition;
    return true;
}
