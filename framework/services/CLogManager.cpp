#include "framework/services/CLogManager.h"

#include "framework/hfc/CHfcSemaphore.h"
#include "framework/hfc/HfcUtility.h"
#include "framework/services/ServiceHooks.h"
#include "platform/core/PlatUtf8.h"

#include <algorithm>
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

// "…", U+2026.
constexpr char kEllipsis[] = "\xE2\x80\xA6";
constexpr size_t kEllipsisSize = sizeof kEllipsis - 1;

// The first character boundary at or after at in valid UTF-8.
size_t NextBoundary(const std::string& text, size_t at)
{
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

}  // namespace

std::string CLogManager::GetPrintable(const std::string& text)
{
    return PlatOneLineText(text);
}

std::vector<std::string> CLogManager::WrapNote(const std::string& text)
{
    const std::string shown = GetPrintable(text);
    std::vector<std::string> lines;
    size_t at = 0;
    for (;;) {
        while (at < shown.size() && shown[at] == ' ')
            ++at;
        if (at >= shown.size())
            break;
        size_t end = shown.size();
        if (end - at > kTextRoom) {
            // The last blank that leaves the line within the room, else
            // (one word longer than a line) the room's last whole character.
            const size_t blank = shown.rfind(' ', at + kTextRoom);
            end = blank != std::string::npos && blank > at
                      ? blank
                      : at + PlatUtf8CutLength(shown.data() + at, shown.size() - at, kTextRoom);
        }
        size_t last = end;
        while (last > at && shown[last - 1] == ' ')
            --last;
        lines.push_back(shown.substr(at, last - at));
        at = end;
    }
    return lines;
}

std::vector<std::string> CLogManager::WrapNote(const LogPieces& pieces)
{
    size_t longest = 0;
    for (const tagLogPiece& piece : pieces)
        if (piece.bName)
            longest = std::max(longest, GetPrintable(piece.sText).size());
    // Each name shortened to room at most.
    const auto wrap = [&pieces](size_t room) {
        std::string text;
        for (const tagLogPiece& piece : pieces)
            text += piece.bName ? ShortenName(piece.sText, room) : GetPrintable(piece.sText);
        return WrapNote(text);
    };
    std::vector<std::string> lines = wrap(longest);
    if (lines.size() > kMaxNoteLines && longest > kMinNameSize) {
        // The largest room that fits: blanks decide where a line breaks, so
        // the lines a room costs are found by wrapping, not counted.
        size_t fits = kMinNameSize, fails = longest;
        while (fails - fits > 1) {
            const size_t room = fits + (fails - fits) / 2;
            if (wrap(room).size() <= kMaxNoteLines)
                fits = room;
            else
                fails = room;
        }
        lines = wrap(fits);
    }
    if (lines.size() > kMaxNoteLines) {
        lines.resize(kMaxNoteLines);
        std::string& last = lines.back();
        last.resize(CutLength(last.c_str(), kTextRoom - kEllipsisSize));
        last += kEllipsis;
    }
    return lines;
}

std::string CLogManager::ShortenName(const std::string& name, size_t room)
{
    const std::string shown = GetPrintable(name);
    if (shown.size() <= room)
        return shown;
    if (room <= kEllipsisSize)
        return room == kEllipsisSize ? std::string(kEllipsis) : std::string();
    const size_t keep = room - kEllipsisSize;
    // Its start and its end alike; the end takes the whole extension when
    // that is longer, as long as a little of the start stays beside it.
    size_t tail = keep / 2;
    const size_t dot = shown.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        const size_t extension = shown.size() - dot;
        if (extension > tail && extension + 4 <= keep)
            tail = extension;
    }
    const size_t head = PlatUtf8CutLength(shown.data(), shown.size(), keep - tail);
    const size_t from = NextBoundary(shown, shown.size() - tail);
    return shown.substr(0, head) + kEllipsis + shown.substr(from);
}

std::string CLogManager::FitLine(const LogPieces& pieces)
{
    std::vector<std::string> shown;
    shown.reserve(pieces.size());
    size_t total = 0;
    size_t fixed = 0;
    std::vector<size_t> names;
    for (const tagLogPiece& piece : pieces) {
        shown.push_back(GetPrintable(piece.sText));
        total += shown.back().size();
        if (piece.bName)
            names.push_back(shown.size() - 1);
        else
            fixed += shown.back().size();
    }
    if (total > kTextRoom && !names.empty()) {
        // The shortest names first: one that fits its share keeps whole and
        // leaves the rest of its share to the longer ones.
        std::stable_sort(names.begin(), names.end(),
                         [&shown](size_t a, size_t b) { return shown[a].size() < shown[b].size(); });
        size_t left = kTextRoom > fixed ? kTextRoom - fixed : 0;
        for (size_t i = 0; i < names.size(); ++i) {
            const size_t share = std::max(left / (names.size() - i), kMinNameSize);
            std::string& name = shown[names[i]];
            if (name.size() > share)
                name = ShortenName(pieces[names[i]].sText, share);
            left -= std::min(left, name.size());
        }
    }
    std::string line;
    for (const std::string& piece : shown)
        line += piece;
    return line;
}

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
    const std::string shown = GetPrintable(text);
    text = shown.c_str();
    int32_t hour = 0, minute = 0, second = 0;
    GetSystemLocalTime(&hour, &minute, &second);

    // Two digits each, so that the stamp is kStampSize bytes, the room the
    // lines of ours are made to fit counts from.
    char stamp[kStampSize + 1];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d  ", static_cast<int>(std::clamp(hour, 0, 23)),
                  static_cast<int>(std::clamp(minute, 0, 59)), static_cast<int>(std::clamp(second, 0, 60)));

    m_pLock->Wait();
    if (m_iWriteIndex < 0 || m_iWriteIndex >= kLineCount)
        m_iWriteIndex = 0;
    tagLogLine& line = m_asLine[m_iWriteIndex];
    std::memset(line.szText, 0, sizeof line.szText);
    std::memcpy(line.szText, stamp, kStampSize);
    std::memcpy(line.szText + kStampSize, text, CutLength(text, kTextRoom));
    line.bUsed = 1;
    m_iWriteIndex = (m_iWriteIndex + 1) % kLineCount;
    const uint64_t number = ++m_uLineNumber;
    if (m_pLineListener != nullptr)
        m_pLineListener->OnLogLineAdded(line.szText, std::strlen(line.szText), number);
    m_pLock->Signal();

    if (CWindowManager* windows = ServiceWindowManager()) {
        tagWindowMessage message;
        message.id = kWmLogLineAdded;
        message.p1 = static_cast<int32_t>(static_cast<uint32_t>(number));
        message.p2 = static_cast<int32_t>(static_cast<uint32_t>(number >> 32));
        windows->SendMessageToAllWindow(message, this);
    }
}

void CLogManager::SetLineListener(CLogLineListener* listener)
{
    m_pLock->Wait();
    m_pLineListener = listener;
    // The slots fill one after the other, so the n-th newest line is the
    // n-th number before the newest.
    for (int32_t n = kLineCount - 1; listener != nullptr && n >= 0; --n) {
        const tagLogLine& line = m_asLine[((m_iWriteIndex - 1 - n) % kLineCount + kLineCount) % kLineCount];
        if (line.bUsed != 0)
            listener->OnLogLineAdded(line.szText, std::strlen(line.szText), m_uLineNumber - static_cast<uint64_t>(n));
    }
    m_pLock->Signal();
}

uint64_t CLogManager::GetLineNumber(const tagWindowMessage& message)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(message.p1)) |
           static_cast<uint64_t>(static_cast<uint32_t>(message.p2)) << 32;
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

void LogLine(const LogPieces& pieces)
{
    if (CLogManager* log = ServiceLogManager())
        log->AddLog(CLogManager::FitLine(pieces).c_str());
}
