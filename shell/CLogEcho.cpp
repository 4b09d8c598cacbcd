// The status log on the standard output.
#include "shell/CLogEcho.h"

#include "framework/services/CLogManager.h"

CLogEcho::CLogEcho(CLogManager* log, CWindowManager* registry, std::FILE* out)
    : m_pLog(log), m_pRegistry(registry), m_pOut(out)
{
    if (m_pLog != nullptr)
        m_iPrinted = m_pLog->GetWriteIndex();
    if (m_pRegistry != nullptr)
        m_pRegistry->AddWindow(nullptr, this, tagWindowId{});
}

CLogEcho::~CLogEcho()
{
    if (m_pRegistry != nullptr)
        m_pRegistry->DeleteWindow(this);
}

void CLogEcho::Flush()
{
    if (m_pLog == nullptr || m_pOut == nullptr)
        return;
    const int32_t written = m_pLog->GetWriteIndex();
    const int32_t count = (written - m_iPrinted + CLogManager::kLineCount) % CLogManager::kLineCount;
    for (int32_t n = count - 1; n >= 0; --n) {
        char line[CLogManager::kLineSize];
        if (m_pLog->GetLog(line, static_cast<int32_t>(sizeof line), n))
            std::fprintf(m_pOut, "%s\n", line);
    }
    m_iPrinted = written;
    std::fflush(m_pOut);
}

void CLogEcho::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    if (message.id == kWmLogLineAdded)
        Flush();
}
