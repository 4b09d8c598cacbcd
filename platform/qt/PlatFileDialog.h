#pragma once
// Open and save dialogs (a non-native file dialog, application-modal) whose
// list shows only the items a per-item filter accepts. Qt-free; in scripted
// mode (PlatScript.h) the choice comes from the script queue.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PlatFileDialogSpec {
    bool bSave = false;
    std::string sTitle;                    // window title
    std::string sMessage;                  // shown above the list
    std::string sClientName;               // the application's name, when no title
    std::string sDefaultName;              // save: the proposed file name
    std::string sStartFolder;              // empty: the user's home folder
    std::vector<std::string> asFileTypes;  // names of the file-type popup
    int32_t iSelectedType = -1;            // popup entry at start, -1 none
    // Decides whether an item is listed (folders too, with folder true).
    // Null: everything is listed.
    std::function<bool(const std::string& path, bool folder)> fnFilter;
    // Hears a change of the file-type popup.
    std::function<void(int32_t index)> fnTypeChanged;
};

struct PlatFileDialogResult {
    bool bAccepted = false;
    std::vector<std::string> asPaths;  // open: the chosen file; save: folder + "/" + name
    std::string sFolder;               // save: the chosen folder
    std::string sFileName;             // save: the name as typed, extension kept
};

// Runs the dialog to its end. False when it could not be shown at all (no
// application, not the main thread, or a failed scripted take).
bool PlatRunFileDialog(const PlatFileDialogSpec& spec, PlatFileDialogResult* result);

// The entries of a folder the dialog would list, in name order (for tests
// and for checking a filter): each path, and whether it is a folder.
std::vector<std::pair<std::string, bool>> PlatFileDialogListedEntries(const PlatFileDialogSpec& spec,
                                                                      const std::string& folder);
