// The preferences dialog.
#include "shell/CPreferencesDialog.h"

#include "framework/hfc/CHfcMidi.h"
#include "framework/services/CAlert.h"
#include "framework/services/CTNWResource.h"
#include "shell/AppGlobal.h"

#include <cstdio>
#include <cstring>
#include <string>

// The position in each table is the number stored in the settings: "Linear" is item 2 of its list
// and iKnobMode 2. Reordering the strings changes what a stored number means.
const char* const CPreferencesDialog::sg_asKnobMode[3] = {"Circular", "Relative Circular", "Linear"};
const char* const CPreferencesDialog::sg_asBackgroundColour[kColourSchemeCount] = {"Red", "Black", "White"};
int32_t* CPreferencesDialog::sm_piControlsKnobMode = nullptr;

namespace {

// Keeps a knob mode inside the three entries of sg_asKnobMode: a stored 7 becomes 2, and a
// negative number, such as a list without a selection may give, becomes 0.
int32_t Clamp02(int32_t v)
{
    return v < 0 ? 0 : v > 2 ? 2 : v;
}

// The number of the scheme a number names; "Red" for any other (nothing
// selected).
int32_t KnownScheme(int32_t stored)
{
    // Red is set beforehand, so it stays the answer when GetColourScheme does not know the number.
    ColourScheme scheme = ColourScheme::Red;
    GetColourScheme(stored, &scheme);
    return static_cast<int32_t>(scheme);
}

juce::String Localized(const char* key)
{
    return g_sGlobal.pResource != nullptr ? g_sGlobal.pResource->GetLocalizedString(key) : juce::String();
}

}  // namespace

// Entry 0 is the "not used" line, so device i sits at index i + 1. The saved name is looked up
// among the devices while the list is built; a name that no device has gets an extra line at the
// end, so that the setting stays visible and selected.
int32_t CPreferencesDialog::FillPortList(int32_t item, bool input, const char* saved)
{
    ClearComboItem(item);
    AddComboItem(item, input ? "Not use MIDI IN device" : "Not use MIDI OUT device");
    // The first 256 characters of the setting count.
    const std::string name(saved, strnlen(saved, 256));
    // An empty setting means no device and selects entry 0 at once; -1 means the name is still to
    // be found. With two devices of the same name the first one wins, because the search stops
    // once selected is 0 or more.
    int32_t selected = name.empty() ? 0 : -1;
    CHfcMidi* port = g_sGlobal.pMidi;
    const int32_t count = port == nullptr ? 0 : input ? port->GetNumMidiInDevices() : port->GetNumMidiOutDevices();
    for (int32_t i = 0; i < count; ++i) {
        char buffer[256] = {};
        if (input)
            port->GetMidiInDeviceName(i, buffer, sizeof buffer);
        else
            port->GetMidiOutDeviceName(i, buffer, sizeof buffer);
        AddComboItem(item, buffer);
        if (selected < 0 && name == buffer)
            selected = i + 1;
    }
    int32_t notConnected = -1;
    if (selected < 0) {
        char text[300];
        std::snprintf(text, sizeof text, "%s (Not Connected)", name.c_str());
        AddComboItem(item, text);
        // With 3 devices the entries are 0 to 3, so the added line is index 4. StorePort needs
        // this index to tell the line from a real device name.
        notConnected = count + 1;
        selected = notConnected;
    }
    SetComboSelected(item, selected);
    return notConnected;
}

void CPreferencesDialog::OnInitialize(void* userData)
{
    (void)userData;
    // Both indexes are kept until OK, when StorePort compares the selections with them.
    m_iInNotConnected = FillPortList(kItemMidiIn, true, g_sGlobal.szMidiInDevice);
    m_iOutNotConnected = FillPortList(kItemMidiOut, false, g_sGlobal.szMidiOutDevice);
    ClearComboItem(kItemKnobMode);
    ClearComboItem(kItemBackgroundColour);
    for (int32_t i = 0; i < 3; ++i) {
        AddComboItem(kItemKnobMode, sg_asKnobMode[i]);
        AddComboItem(kItemBackgroundColour, sg_asBackgroundColour[i]);
    }
    // The knob mode in force in the controls takes precedence over the stored setting when the
    // application has supplied the pointer.
    const int32_t knob = sm_piControlsKnobMode != nullptr ? *sm_piControlsKnobMode : g_sGlobal.iKnobMode;
    SetComboSelected(kItemKnobMode, Clamp02(knob));
    SetItemCheck(kItemAutoScan, g_sGlobal.bMidiDeviceAutoScan);
    SetItemCheck(kItemReceiveOnStartup, g_sGlobal.bReceiveOnStartup);
    // Remembered so that OK can tell whether the user picked another scheme. It holds the
    // corrected number, so an unknown stored value shown as Red does not count as a change.
    m_iShownColour = KnownScheme(g_sGlobal.iBackgroundColour);
    SetComboSelected(kItemBackgroundColour, m_iShownColour);
    EnablePortLists();
    SetFocus(kItemMidiIn);
}

// The port lists are usable while the automatic search is off. Run once at the start and again at
// each change of the check box, so it reads the box itself and needs no argument.
void CPreferencesDialog::EnablePortLists()
{
    const bool manual = !GetItemCheck(kItemAutoScan);
    SetItemEnable(kItemMidiIn, manual);
    SetItemEnable(kItemMidiOut, manual);
}

// Entry 0, or no selection, empties the setting. The "(Not Connected)" line leaves it alone,
// otherwise that suffix would be saved as part of the name and the device would not be found when
// it returns. The setting must have room for 256 bytes, as the whole buffer is copied.
void CPreferencesDialog::StorePort(int32_t item, int32_t notConnected, char* setting)
{
    const int32_t selected = GetComboSelected(item);
    if (selected <= 0) {
        setting[0] = '\0';
        return;
    }
    if (selected == notConnected)
        return;
    char text[256];
    GetComboItem(item, selected, text, sizeof text);
    std::memcpy(setting, text, sizeof text);
}

// Nothing reaches the settings before OK: the check box just switches the port lists, and Cancel
// leaves with -1. OK stores every field, then leaves with 1.
void CPreferencesDialog::OnEvent(uint32_t command, int32_t param, void* userData)
{
    (void)param, (void)userData;
    if (command == kItemAutoScan || command == kCommandAutoScan) {
        EnablePortLists();
        return;
    }
    if (IsCancel(command)) {
        Exit(-1);
        return;
    }
    if (!IsOk(command))
        return;
    StorePort(kItemMidiIn, m_iInNotConnected, g_sGlobal.szMidiInDevice);
    StorePort(kItemMidiOut, m_iOutNotConnected, g_sGlobal.szMidiOutDevice);
    const int32_t knob = Clamp02(GetComboSelected(kItemKnobMode));
    g_sGlobal.iKnobMode = knob;
    if (sm_piControlsKnobMode != nullptr)
        *sm_piControlsKnobMode = knob;
    g_sGlobal.bMidiDeviceAutoScan = GetItemCheck(kItemAutoScan);
    g_sGlobal.bReceiveOnStartup = GetItemCheck(kItemReceiveOnStartup);
    // The selection passes through KnownScheme as the stored value did, so the comparison below is
    // between two valid schemes.
    const int32_t colour = KnownScheme(GetComboSelected(kItemBackgroundColour));
    g_sGlobal.iBackgroundColour = colour;
    if (colour != m_iShownColour) {
        // The pages take their bitmaps at start-up.
        CAlert alert;
        alert.ShowMessageBox(Localized("BackgroundColourTitle"), Localized("BackgroundColourMessage"), true);
    }
    Exit(1);
}
