#pragma once
// Writes every status-log line to the standard output as well, once each
// and in the order the log stored them, whatever thread wrote them, with
// the program's own lines ("started", "stopped") in their places among
// them: a musician who starts the editor from a terminal, the journal, and
// a test that starts the program read the whole log, where the status log
// window shows its nine newest lines.
//
// Neither the MIDI thread nor the main thread ever waits for the reader
// (PlatLineOutput writes): a reader that takes nothing for long has lines
// left out past a bound, and a line says how many; an output that is
// closed or hung up ends the echo, never the editor.
//
// Threads: the log hands its lines over on any thread (under its lock);
// Print and Finish from any thread.
#include <cstddef>

#include "framework/services/CLogManager.h"
#include "platform/core/PlatLineOutput.h"

class CLogEcho final : public CLogLineListener {
public:
    // fd: where the lines go (the standard output in the program).
    explicit CLogEcho(int fd = PlatLineOutput::kStandardOutput);
    // Finishes first (see Finish).
    ~CLogEcho() = default;
    CLogEcho(const CLogEcho&) = delete;
    CLogEcho& operator=(const CLogEcho&) = delete;

    void OnLogLineAdded(const char* line, size_t size) override;
    // A line of the program's own, not in the log.
    void Print(const char* text);
    // Waits until every line is written, or the reader has taken nothing
    // for two seconds; true when every line was written.
    bool Finish();

private:
    PlatLineOutput m_mOutput;
};
