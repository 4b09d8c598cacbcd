// Scripted answers for everything modal while a test runs: the event loop is
// up, the script queue starts empty, and a prompt nobody queued an answer for
// fails the test (instead of waiting for a person). The end of the scope
// checks that every queued answer was taken and switches the mode off.
#pragma once

#include <string>
#include <vector>

class CLogManager;
class CTNWResource;

class CScriptedUi {
public:
    CScriptedUi();
    ~CScriptedUi();
    CScriptedUi(const CScriptedUi&) = delete;
    CScriptedUi& operator=(const CScriptedUi&) = delete;
};

// The newest count lines of the status log, oldest first, without their
// time stamps.
std::vector<std::string> LogLines(CLogManager& log, int count);

// One error box and one status-log line for a failed operation: the box
// titled with the localised "Title" + operation key and showing the
// localised error text (caution icon), the line "<"TitleLog" + key> :
// <error key + "Log">", none of the texts empty. `logLines` are the lines
// written since the operation began.
void ExpectErrorShown(CTNWResource& strings, const std::vector<std::string>& logLines, const std::string& operation,
                      const std::string& error);
// The same for a file that opened but could not be read: under the
// error's text the file's name; before the operation's log line the line
// "Can not open file "name": <error key + "Log">.".
void ExpectReadErrorShown(CTNWResource& strings, const std::vector<std::string>& logLines, const std::string& operation,
                          const std::string& error, const std::string& name);
// The same for a file that could not be opened, made or written: under
// the error's text the file's name and the localised reason (a
// "FileReason" key, its {folder} or {error} filled; empty: the name alone,
// the system having said nothing), and the same in a log line: before the
// operation's line as "Can not open file <that>." for an operation that
// reads, else after it.
void ExpectFileErrorShown(CTNWResource& strings, const std::vector<std::string>& logLines, const std::string& operation,
                          const std::string& error, const std::string& name, const std::string& reasonKey,
                          const std::string& fill = std::string());
