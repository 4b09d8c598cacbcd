#pragma once
// Writes every status-log line to the standard output as well, once each
// and in the order the log stored them, whatever thread wrote them, with
// the program's own lines ("started", "stopped") in their places among
// them: a musician who starts the editor from a terminal, the journal, and
// a test that starts the program read the whole log, where the status log
// window shows its nine newest lines.
//
// A line goes out once the main thread has done with what it tells of: it
// waits for window message 15, which the log sends for each line (or for
// the program's own next line, or Finish). The message lets out the lines
// up to its own, never one stored after it (from the MIDI thread, or on the
// main thread inside a box that the message's handling opened), whose own
// message is still to come. So a process that reads a refused quit and
// signals again meets an editor that has taken the first signal.
//
// Neither the MIDI thread nor the main thread ever waits for the reader
// (PlatLineOutput writes): a reader that takes nothing for long has lines
// left out past a bound, and a line says how many; an output that is
// closed or hung up ends the echo, never the editor. The echo's lines are
// a kind of their own on the writer of the standard output, beside the
// program's other lines there: no line cuts another, and each kind keeps
// its order.
//
// Threads: the log hands its lines over on any thread (under its lock);
// Listen, the window messages, Print and Finish on the main thread.
#include <cstddef>

#include "framework/services/CLogManager.h"
#include "framework/services/CWindowManager.h"
#include "platform/core/PlatLineOutput.h"

class CLogEcho final : public CLogLineListener, public CWindowManagerListener {
public:
    // On the process's standard output (PlatStandardOutput).
    CLogEcho();
    // On that output, which outlives the echo.
    explicit CLogEcho(PlatLineOutput& output);
    // Leaves the registry and lets every line out: the end of the process
    // (or of the output) waits for them.
    ~CLogEcho();
    CLogEcho(const CLogEcho&) = delete;
    CLogEcho& operator=(const CLogEcho&) = delete;

    // Hears window message 15 from the registry (null: from none, before
    // the registry goes).
    void Listen(CWindowManager* registry);

    void OnLogLineAdded(const char* line, size_t size, uint64_t number) override;
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;
    // A line of the program's own, not in the log, after the log's lines.
    void Print(const char* text);
    // Lets every line out and waits until the output has written it, or
    // the reader has taken nothing for two seconds (on the standard
    // output: both standard outputs at once, PlatStandardLinesFinish); true
    // when every line was written.
    bool Finish();

private:
    PlatLineOutput& m_rOutput;
    const PlatLineOutput::Kind m_iKind;
    const bool m_bStandard;
    CWindowManager* m_pRegistry = nullptr;
};
