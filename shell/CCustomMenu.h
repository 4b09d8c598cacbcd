#pragma once
// Keeps the main menu bar in step with the kind of window in front: enables,
// disables, ticks and renames items by their four-character command ids,
// never by position. One instance lives in g_sGlobal.pMenu.
//
// Status numbers: 1 a library window on its program list, 2 an editing
// window, 12 a library window on its global page, 13 the MIDI monitor,
// status log and version windows, 15 before any window was activated.

#include <cstdint>

#include <juce_core/juce_core.h>

struct PlatMenuBar;

class CCustomMenu {
public:
    CCustomMenu() = default;
    virtual ~CCustomMenu() = default;
    CCustomMenu(const CCustomMenu&) = delete;
    CCustomMenu& operator=(const CCustomMenu&) = delete;

    // The menu handle of "MainMenuBar"; false when already created.
    bool Create(PlatMenuBar* menuBar);
    bool Destroy() { return true; }

    void SetMenuStatus(int32_t status);
    int32_t GetMenuStatus() const { return m_iStatus; }

    // Act on the item carrying the command anywhere in the bar; the item
    // number is not used. False (with a debug line) when not created or no
    // item carries the command.
    bool EnableItem(uint32_t command, int32_t item, bool enable);
    bool CheckItem(uint32_t command, int32_t item, bool checked);
    bool RenameItem(uint32_t command, int32_t item, const juce::String& text);

    // Whether the status enables the command's group (for the tests and
    // for callers that must agree with the menu): the masks of the table.
    static bool IsEnabledForStatus(uint32_t command, int32_t status);

private:
    PlatMenuBar* m_hMenu = nullptr;
    int32_t m_iStatus = 15;
};
