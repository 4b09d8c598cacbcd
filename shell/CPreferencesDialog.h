#pragma once
// The preferences dialog: the MIDI ports (or the automatic search for the
// instrument), the knob mode, the colour scheme and the receive at start-up.
// It works on the settings in g_sGlobal; the application closes and reopens
// the MIDI ports after OK.

#include <cstdint>

#include "shell/CModalDialog.h"
#include "shell/ColourScheme.h"

class CPreferencesDialog : public CModalDialog {
public:
    static constexpr int32_t kItemMidiIn = 2000;
    static constexpr int32_t kItemMidiOut = 2001;
    static constexpr int32_t kItemAutoScan = 2002;
    static constexpr int32_t kItemKnobMode = 2003;
    static constexpr int32_t kItemReceiveOnStartup = 2004;
    static constexpr int32_t kItemBackgroundColour = 2005;
    static constexpr uint32_t kCommandAutoScan = PlatFourCC("Katd");

    static const char* const sg_asKnobMode[3];
    static const char* const sg_asBackgroundColour[kColourSchemeCount];

    // The controls' knob mode that OK sets at once (the control base's
    // global knob mode; the application points it there). Null: only the
    // setting is written.
    static int32_t* sm_piControlsKnobMode;

    const char* MacGetNibName() override { return "main"; }
    const char* GetDialogName() override { return "DialogPreferences"; }
    void OnInitialize(void* userData) override;
    void OnEvent(uint32_t command, int32_t param, void* userData) override;

private:
    // Fills a port list; the index of the "(Not Connected)" entry, or -1.
    int32_t FillPortList(int32_t item, bool input, const char* saved);
    void StorePort(int32_t item, int32_t notConnected, char* setting);
    void EnablePortLists();

    int32_t m_iInNotConnected = -1;
    int32_t m_iOutNotConnected = -1;
    int32_t m_iShownColour = 0;
};
