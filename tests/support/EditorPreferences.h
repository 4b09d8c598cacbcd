// The editor's preferences written for a run of it as its own process:
// into the domain under a configuration folder of the test's (what the
// program reads through XDG_CONFIG_HOME), leaving this process's
// environment as it was.
#pragma once

#include <functional>
#include <string>

class CHfcPreferences;

// Opens the editor's domain below configHome (made when missing), lets
// write fill it and writes it out; false when it could not be opened.
bool WriteEditorPreferences(const std::string& configHome, const std::function<void(CHfcPreferences&)>& write);
