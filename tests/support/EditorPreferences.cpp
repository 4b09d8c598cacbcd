// Preferences for an editor started by a test.
#include "tests/support/EditorPreferences.h"

#include <sys/stat.h>

#include <cstdlib>

#include "framework/hfc/CHfcPreferences.h"

// Points XDG_CONFIG_HOME at configHome just while the preferences are opened, filled by write and
// synchronized, then restores or removes the variable. When the domain does not open, write is not
// called.
bool WriteEditorPreferences(const std::string& configHome, const std::function<void(CHfcPreferences&)>& write)
{
    ::mkdir(configHome.c_str(), 0700);
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the text that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    bool opened = false;
    {
        CHfcPreferences prefs;
        opened = prefs.Open("VELNAR Tolvane 2 Sound Editor");
        if (opened) {
            write(prefs);
            prefs.Synchronize();
            prefs.Close();
        }
    }
    if (old != nullptr)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    return opened;
}
