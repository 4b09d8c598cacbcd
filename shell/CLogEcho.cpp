// The status log on the standard output.
#include "shell/CLogEcho.h"

#include <cstring>
#include <string>

#include "platform/core/PlatStandardLines.h"

namespace {

// Lines reach the shared output in two steps: Put hands over a line with its number, and Release
// lets lines go up to a mark. The log's callback only puts; window messages release up to their
// own line, while Print, Finish and the destructor release with kNoMark, holding nothing back.
std::string LeftOutNote(size_t count)
{
    return "(" + std::to_string(count) +
           " lines of the status log left out here: the standard output was not being read)";
}

}  // namespace

CLogEcho::CLogEcho()
    : m_rOutput(PlatStandardOutput()), m_iKind(m_rOutput.AddKind(&LeftOutNote, true)), m_bStandard(true)
{
}

CLogEcho::CLogEcho(PlatLineOutput& output)
    : m_rOutput(output), m_iKind(m_rOutput.AddKind(&LeftOutNote, true)), m_bStandard(false)
{
}

CLogEcho::~CLogEcho()
{
    Listen(nullptr);
    m_rOutput.Release(m_iKind, PlatLineOutput::kNoMark);
}

void CLogEcho::Listen(CWindowManager* registry)
{
    // The old registry is left before the new one is entered, so the echo is never listed in two.
    if (m_pRegistry != nullptr)
        m_pRegistry->DeleteWindow(this);
    m_pRegistry = registry;
    if (m_pRegistry != nullptr)
        m_pRegistry->AddWindow(nullptr, this, tagWindowId{});
}

void CLogEcho::OnLogLineAdded(const char* line, size_t size, uint64_t number)
{
    m_rOutput.Put(m_iKind, line, size, number);
}

void CLogEcho::OnMessageReceived(CWindowManager*, tagWindowMessage message, CWindowManagerListener*)
{
    if (message.id == kWmLogLineAdded)
        m_rOutput.Release(m_iKind, CLogManager::GetLineNumber(message));
}

void CLogEcho::Print(const char* text)
{
    // A null text adds no line, but the lines still held are released all the same.
    if (text != nullptr)
        m_rOutput.Put(m_iKind, text, std::strlen(text), PlatLineOutput::kNoMark);
    m_rOutput.Release(m_iKind, PlatLineOutput::kNoMark);
}

bool CLogEcho::Finish()
{
    m_rOutput.Release(m_iKind, PlatLineOutput::kNoMark);
    return m_bStandard ? PlatStandardLinesFinish() : m_rOutput.Finish(PlatLineOutput::kFinishIdleMs);
}
