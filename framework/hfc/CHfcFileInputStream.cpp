#include "framework/hfc/CHfcFileInputStream.h"

#include <cstdio>

#include "framework/hfc/CHfcFile.h"

CHfcFileInputStream::CHfcFileInputStream(CHfcFile* file) : m_pFile(file)
{
    if (m_pFile == nullptr || !m_pFile->IsOpened())
        return;
    int64_t here = 0;
    if (!m_pFile->GetPos(&here))
        return;
    int64_t end = 0;
    if (!m_pFile->SetPos(0, CHfcFile::kPosEnd) || !m_pFile->GetPos(&end)) {
        std::printf("Failed to set current position.\n");
        m_pFile->SetPos(here, CHfcFile::kPosStart);
        return;
    }
    m_iTotalLength = end;
    m_pFile->SetPos(here, CHfcFile::kPosStart);
}

uint64_t CHfcFileInputStream::GetTotalLength()
{
    return static_cast<uint64_t>(m_iTotalLength);
}

uint64_t CHfcFileInputStream::GetPosition()
{
    int64_t pos = 0;
    if (m_pFile == nullptr || !m_pFile->GetPos(&pos))
        return 0;
    return static_cast<uint64_t>(pos);
}

bool CHfcFileInputStream::SetPosition(uint64_t position)
{
    if (m_pFile == nullptr || !m_pFile->IsOpened() || position > static_cast<uint64_t>(INT64_MAX))
        return false;
    return m_pFile->SetPos(static_cast<int64_t>(position), CHfcFile::kPosStart);
}

bool CHfcFileInputStream::IsExhausted()
{
    int64_t pos = 0;
    if (m_pFile == nullptr || !m_pFile->IsOpened() || !m_pFile->GetPos(&pos))
        return false;
    return pos >= m_iTotalLength;
}

int64_t CHfcFileInputStream::Read(void* buffer, int32_t count)
{
    if (m_pFile == nullptr || count <= 0)
        return 0;
    return m_pFile->Read(buffer, count);
}
