// The status log on the standard output.
#include "shell/CLogEcho.h"

#include <cstring>
#include <string>

CLogEcho::CLogEcho(int fd)
    : m_mOutput(
          fd,
          [](size_t count) {
              return "(" + std::to_string(count) +
                     " lines of the status log left out here: the standard output was not being read)";
          },
          PlatLineOutput::kMaxWaitingBytes, true)
{
}

CLogEcho::~CLogEcho()
{
    Listen(nullptr);
}

void CLogEcho::Listen(CWindowManager* registry)
{
    if (m_pRegistry != nullptr)
        m_pRegistry->DeleteWindow(this);
    m_pRegistry = registry;
    if (m_pRegistry != nullptr)
        m_pRegistry->AddWindow(nullptr, this, tagWindowId{});
}

void CLogEcho::OnLogLineAdded(const char* line, size_t size, uint64_t number)
{
    m_mOutput.Put(line, size, number);
}

void CLogEcho::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    if (message.id == kWmLogLineAdded)
        m_mOutput.Release(CLogManager::GetLineNumber(message));
}

void CLogEcho::Print(const char* text)
{
    if (text != nullptr)
        m_mOutput.Put(text, std::strlen(text));
    m_mOutput.Release();
}

bool CLogEcho::Finish()
{
    return m_mOutput.Finish(PlatLineOutput::kFinishIdleMs);
}
