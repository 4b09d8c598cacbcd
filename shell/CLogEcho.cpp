// The status log on the standard output.
#include "shell/CLogEcho.h"

#include <cstring>
#include <string>

CLogEcho::CLogEcho(int fd)
    : m_mOutput(fd, [](size_t count) {
          return "(" + std::to_string(count) +
                 " lines of the status log left out here: the standard output was not being read)";
      })
{
}

void CLogEcho::OnLogLineAdded(const char* line, size_t size)
{
    m_mOutput.Put(line, size);
}

void CLogEcho::Print(const char* text)
{
    if (text != nullptr)
        m_mOutput.Put(text, std::strlen(text));
}

bool CLogEcho::Finish()
{
    return m_mOutput.Finish(PlatLineOutput::kFinishIdleMs);
}
