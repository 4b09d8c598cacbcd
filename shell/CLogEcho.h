#pragma once
// Writes every new status-log line to the standard output as well, so that
// a musician who starts the editor from a terminal (and a test that starts
// the program) reads what the status log window shows. It hears window
// message 15, which the log sends for each line, and prints every line
// written since the last one it printed, oldest first; lines that came
// faster than the messages are not lost, only lines pushed out of the log's
// 50 before the message arrived.
//
// Registered with the window registry from Create to its destruction.
//
// Threads: main thread (the registry delivers there); the log itself may be
// written from any thread.
#include <cstdint>
#include <cstdio>

#include "framework/services/CWindowManager.h"

class CLogManager;

class CLogEcho final : public CWindowManagerListener {
public:
    // out: where the lines go (stdout in the program).
    CLogEcho(CLogManager* log, CWindowManager* registry, std::FILE* out);
    ~CLogEcho();
    CLogEcho(const CLogEcho&) = delete;
    CLogEcho& operator=(const CLogEcho&) = delete;

    // Prints what is new in the log now (also called on message 15).
    void Flush();
    void OnMessageReceived(CWindowManager* manager, tagWindowMessage message, CWindowManagerListener* sender) override;

private:
    CLogManager* m_pLog;
    CWindowManager* m_pRegistry;
    std::FILE* m_pOut;
    int32_t m_iPrinted = 0;  // the log's write index after the last line printed
};
