#include "framework/services/CLogManager.h"

#include "framework/hfc/CHfcSemaphore.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/ServiceHooks.h"
#include "platform/core/PlatUtf8.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Length of text cut to at most limit bytes without splitting a UTF-8
// sequence.
size_t CutLength(const char* text, size_t limit)
{
    return PlatUtf8CutLength(text, std::strlen(text), limit);
}

}  // namespace

CLogManager::CLogManager()
{
    m_pLock = new CHfcSemaphore(0, 1);
    std::memset(m_asLine, 0, sizeof m_asLine);
    m_iWriteIndex = 0;
}

CLogManager::~CLogManager()
{
    delete m_pLock;
    m_pLock = nullptr;
}

void CLogManager::ClearLog()
{
    m_pLock->Wait();
    m_iWriteIndex = 0;
    std::memset(m_asLine, 0, sizeof m_asLine);
    m_pLock->Signal();
}

void CLogManager::AddLog(const char* text)
{
    if (text == nullptr)
        text = "";
    // A line may quote a file or port name in any bytes: it is kept as one
    // line of UTF-8 that shows them, so the window and the echo never meet
    // bad input, a line break or a terminal's command.
    const std::string shown = PlatOneLineText(text);
    text = shown.c_str();
    int32_t hour = 0, minute = 0, second = 0;
    GetSystemLocalTime(&hour, &minute, &second);

    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d  ", static_cast<int>(hour), static_cast<int>(minute),
                  static_cast<int>(second));
    const size_t stampLength = std::strlen(stamp);

    m_pLock->Wait();
    if (m_iWriteIndex < 0 || m_iWriteIndex >= kLineCount)
        m_iWriteIndex = 0;
    tagLogLine& line = m_asLine[m_iWriteIndex];
    std::memset(line.szText, 0, sizeof line.szText);
    std::memcpy(line.szText, stamp, stampLength);
    const size_t room = sizeof line.szText - 1 - stampLength;
    std::memcpy(line.szText + stampLength, text, CutLength(text, room));
    line.bUsed = 1;
    m_iWriteIndex = (m_iWriteIndex + 1) % kLineCount;
    if (m_pLineListener != nullptr)
        m_pLineListener->OnLogLineAdded(line.szText, std::strlen(line.szText));
    m_pLock->Signal();

    if (CWindowManager* windows = ServiceWindowManager()) {
        tagWindowMessage message;
        message.id = kWmLogLineAdded;
        windows->SendMessageToAllWindow(message, this);
    }
}

void CLogManager::SetLineListener(CLogLineListener* listener)
{
    m_pLock->Wait();
    m_pLineListener = listener;
    for (int32_t n = kLineCount - 1; listener != nullptr && n >= 0; --n) {
        const tagLogLine& line = m_asLine[((m_iWriteIndex - 1 - n) % kLineCount + kLineCount) % kLineCount];
        if (line.bUsed != 0)
            listener->OnLogLineAdded(line.szText, std::strlen(line.szText));
    }
    m_pLock->Signal();
}

bool CLogManager::CopyLine(int32_t slot, char* buffer, int32_t size)
{
    const tagLogLine& line = m_asLine[slot];
    if (line.bUsed == 0)
        return false;
    if (buffer != nullptr && size > 0) {
        const char* text = line.szText;
        size_t n = CutLength(text, static_cast<size_t>(size) - 1);
        std::memcpy(buffer, text, n);
        buffer[n] = '\0';
    }
    return true;
}

bool CLogManager::GetLog(char* buffer, int32_t size)
{
    return GetLog(buffer, size, 0);
}

bool CLogManager::GetLog(char* buffer, int32_t size, int32_t n)
{
    if (n < 0 || n >= kLineCount)
        return false;
    m_pLock->Wait();
    // Kept in 0..49 whatever the index: the modulo of a negative number
    // would be negative.
    int32_t slot = ((m_iWriteIndex - 1 - n) % kLineCount + kLineCount) % kLineCount;
    bool found = CopyLine(slot, buffer, size);
    m_pLock->Signal();
    return found;
}

void LogPrintf(const char* format, ...)
{
    CLogManager* log = ServiceLogManager();
    if (log == nullptr || format == nullptr)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log->AddLog(text);
}
