#pragma once
// The editor's settings: read once from the preferences domain at start-up
// into the application object and g_sGlobal, written back once at exit. In
// between the program works on the copies in memory only.
//
// The application object takes these members and the two operations by
// deriving from this class.

#include <cstdint>
#include <string>
#include <vector>

class CHfcPreferences;

// The preferences domain of the editor.
extern const char* const kAppPreferencesDomain;

class CAppSettings {
public:
    CAppSettings() = default;
    virtual ~CAppSettings();
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;

    // Reads every key with its default, each value held to its domain;
    // false only when an error was raised inside (reported as the debug line
    // "ReadSettings() - %s").
    bool ReadSettings();
    // Writes the settings back in their fixed order, each value held to its
    // domain, and synchronises; nothing when the stored file could not be
    // read at start-up, so that the defaults in use do not replace the
    // user's settings.
    void WriteSettings();

    // What the status log is to say about the stored file once it exists:
    // one that could not be read, or a damaged one; empty when all is well.
    const std::vector<std::string>& GetSettingsNotice() const { return m_asSettingsNotice; }

    // True for a file dialog's folder that the settings keep: an absolute
    // path of text (valid UTF-8, no control characters) that fits its
    // buffer with room to tell it was not cut. One rule for what is
    // remembered in a run and what is read back at the next start.
    static bool IsKeptFolder(const std::string& folder);

    // Stores the main-window rectangle (the frame window reports it).
    void SetWindowRect(int32_t x, int32_t y, int32_t width, int32_t height);

protected:
    // The store used inside the two calls; tests substitute their own.
    virtual CHfcPreferences* CreatePreferences();
    void ReleasePreferences();

public:
    CHfcPreferences* m_pPreferences = nullptr;  // only inside Read/WriteSettings
    int32_t m_iWindowX = 0;
    int32_t m_iWindowY = 0;
    int32_t m_iWindowWidth = 0;
    int32_t m_iWindowHeight = 0;

private:
    // What ReadSettings found: the lines for the log, and whether the
    // stored file is to be left alone.
    void NoteStoredFile(const CHfcPreferences& store);
    std::vector<std::string> m_asSettingsNotice;
    bool m_bKeepStoredFile = false;
};
