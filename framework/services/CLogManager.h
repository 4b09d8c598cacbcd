#pragma once
// The status log: the last 50 lines the program wrote, each stamped with the
// local time. Every new line is announced to the windows with window
// message 15; the status log window reads the lines later on the main
// thread. Lines may be written from any thread.

#include <cstddef>
#include <cstdint>

#include "framework/services/CWindowManager.h"

class CHfcSemaphore;

// Hears every line the log stores, stamped, at once: on the thread that
// wrote it and under the log's lock, so that lines arrive one at a time and
// in the order the log holds them. It must only take the line and return:
// never wait for another thread, never write to the log.
class CLogLineListener {
public:
    virtual void OnLogLineAdded(const char* line, size_t size) = 0;

protected:
    ~CLogLineListener() = default;
};

class CLogManager final : public CWindowManagerListener {
public:
    enum : int32_t { kLineCount = 50, kLineSize = 128 };

    CLogManager();
    ~CLogManager();
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // Empties every slot; the next line takes slot 0.
    void ClearLog();
    // Stores "hh:mm:ss  text" (cut to 127 bytes, never inside a UTF-8
    // character) over the oldest line, then sends window message 15 to all
    // windows. The text is never taken as a format.
    void AddLog(const char* text);
    // The newest line into the buffer (cut to size - 1 bytes, terminated);
    // false when that slot is empty.
    bool GetLog(char* buffer, int32_t size);
    // The n-th newest line, n from 0 (the newest) to 49; false when that
    // slot is empty or n is outside 0 to 49.
    bool GetLog(char* buffer, int32_t size, int32_t n);

    int32_t GetWriteIndex() const { return m_iWriteIndex; }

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
