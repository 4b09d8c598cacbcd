#pragma once
// The status log: the last 50 lines the program wrote, each stamped with the
// local time. Every new line is announced to the windows with window
// message 15; the status log window reads the lines later on the main
// thread. Lines may be written from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/CWindowManager.h"

class CHfcSemaphore;

// Hears every line the log stores, stamped, at once: on the thread that
// wrote it and under the log's lock, so that lines arrive one at a time and
// in the order the log holds them. It must only take the line and return:
// never wait for another thread, never write to the log. number is the
// line's own (CLogManager::GetLineNumber), which the window message 15
// that announces the line carries too.
class CLogLineListener {
public:
    virtual void OnLogLineAdded(const char* line, size_t size, uint64_t number) = 0;

protected:
    ~CLogLineListener() = default;
};

// A piece of a status-log line: text as it is, or a file's name (or a
// folder's), which is shortened in its middle when the line would not fit.
struct tagLogPiece {
    tagLogPiece(const char* text) : sText(text != nullptr ? text : "") {}
    tagLogPiece(std::string text, bool name = false) : sText(std::move(text)), bName(name) {}
    std::string sText;
    bool bName = false;
};
inline tagLogPiece LogName(std::string name)
{
    return tagLogPiece(std::move(name), true);
}
using LogPieces = std::vector<tagLogPiece>;

class CLogManager final : public CWindowManagerListener {
public:
    enum : int32_t { kLineCount = 50, kLineSize = 128 };
    // "hh:mm:ss  " before every line's text, and the room left for the
    // text: every line of ours is made to fit it here, not cut anywhere.
    static constexpr size_t kStampSize = 10;
    static constexpr size_t kTextRoom = kLineSize - 1 - kStampSize;
    // The least a shortened name keeps: its extension and a little on
    // either side of the "…".
    static constexpr size_t kMinNameSize = 24;

    // The text as one line to show, byte for byte what a line stores
    // (valid UTF-8, no line break, every control character a U+FFFD). The
    // lines below are made of this form, so that the U+FFFD of a control
    // byte (three bytes for one) costs no word of the text.
    static std::string GetPrintable(const std::string& text);
    // A note made printable, in as many lines as it takes, each fitting
    // the room: broken at blanks (which are dropped there), a word longer
    // than a line cut between two characters.
    static std::vector<std::string> WrapNote(const std::string& text);
    // The most lines one note takes: a note is never all the status log
    // shows.
    static constexpr size_t kMaxNoteLines = 3;
    // A note of pieces, wrapped as above in at most kMaxNoteLines lines: its
    // names shortened (ShortenName) each to the same room, as little as it
    // takes; should its words alone take more, its last line ends in "…".
    static std::vector<std::string> WrapNote(const LogPieces& pieces);
    // A name made printable, at most room bytes: a longer one keeps its
    // start and its end (the extension whole) around "…".
    static std::string ShortenName(const std::string& name, size_t room);
    // The pieces as one printable line that fits the room: when it would
    // not, every name in it is shortened (ShortenName) to an equal share of
    // what the text leaves, a shorter one kept whole and its rest shared by
    // the others; no name below kMinNameSize.
    static std::string FitLine(const LogPieces& pieces);

    CLogManager();
    ~CLogManager();
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // Empties every slot; the next line takes slot 0.
    void ClearLog();
    // Stores "hh:mm:ss  text" (cut to 127 bytes, never inside a UTF-8
    // character) over the oldest line, then sends window message 15 with
    // the line's number to all windows. The text is never taken as a
    // format.
    void AddLog(const char* text);
    // The newest line into the buffer (cut to size - 1 bytes, terminated);
    // false when that slot is empty.
    bool GetLog(char* buffer, int32_t size);
    // The n-th newest line, n from 0 (the newest) to 49; false when that
    // slot is empty or n is outside 0 to 49.
    bool GetLog(char* buffer, int32_t size, int32_t n);

    int32_t GetWriteIndex() const { return m_iWriteIndex; }
    // Each line stored takes the next number, from 1 on (ClearLog goes on
    // counting). Window message 15 carries the number of the line it
    // announces, its low 32 bits in p1 and its high 32 bits in p2, so that a
    // receiver knows which line the main thread has come to: the messages
    // of lines from two threads may arrive in either order.
    static uint64_t GetLineNumber(const tagWindowMessage& message);

    // From now on every line stored goes to the listener too (null: to
    // none); it hears the lines the log holds already first, oldest first.
    // The listener outlives the log or is taken away before it goes.
    void SetLineListener(CLogLineListener* listener);

private:
    struct tagLogLine {
        uint8_t bUsed;
        char szText[kLineSize];
    };

    bool CopyLine(int32_t slot, char* buffer, int32_t size);

    tagLogLine m_asLine[kLineCount];
    int32_t m_iWriteIndex = 0;
    uint64_t m_uLineNumber = 0;  // the newest line's
    CHfcSemaphore* m_pLock = nullptr;
    CLogLineListener* m_pLineListener = nullptr;
};

// Formats a line (bounded, at most 1023 characters) into the application's
// status log; nothing happens before the log manager exists. The format
// must be the caller's own: outside text goes through "%s".
void LogPrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// The pieces as one line of the application's status log (FitLine);
// nothing happens before the log manager exists.
void LogLine(const LogPieces& pieces);
