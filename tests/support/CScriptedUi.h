// Scripted answers for everything modal while a test runs: the event loop is
// up, the script queue starts empty, and a prompt nobody queued an answer for
// fails the test (instead of waiting for a person). The end of the scope
// checks that every queued answer was taken and switches the mode off.
#pragma once

#include <string>
#include <vector>

class CLogManager;

class CScriptedUi
{
public:
    CScriptedUi();
    ~CScriptedUi();
    CScriptedUi(const CScriptedUi&) = delete;
    CScriptedUi& operator=(const CScriptedUi&) = delete;
};

// The newest count lines of the status log, oldest first, without their
// time stamps.
std::vector<std::string> LogLines(CLogManager& log, int count);
