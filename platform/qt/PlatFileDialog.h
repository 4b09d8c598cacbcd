#pragma once
// Open and save dialogs (a non-native file dialog, application-modal) whose
// list shows only the items a per-item filter accepts. Qt-free; in scripted
// mode (PlatScript.h) the choice comes from the script queue.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PlatWindow;

// An entry of the file-type popup: its name and the extension of the files
// it lists ("tolvane2_all"); an empty extension lists every name. Shown as
// "Name (*.ext)" or "Name (*)".
struct PlatFileType {
    std::string sName;
    std::string sExtension;
};

struct PlatFileDialogSpec {
    bool bSave = false;
    // The window it belongs to (it opens over it, and gives it the focus
    // back when it closes); null: the active window.
    PlatWindow* pWindow = nullptr;
    std::string sTitle;                    // window title
    std::string sMessage;                  // shown above the list
    std::string sClientName;               // the application's name, when no title
    std::string sDefaultName;              // save: the proposed file name
    std::string sStartFolder;              // empty, gone or no folder: the home folder
    std::vector<PlatFileType> aFileTypes;  // the file-type popup; none: every name
    int32_t iSelectedType = -1;            // popup entry at start, -1 the first
    // Save: added to a typed name that has no extension, before the dialog
    // asks whether to replace an existing file of that name.
    std::string sDefaultExtension;
    // Decides whether an item is listed (folders too, with folder true),
    // within the names the popup's entry lists. Null: every such item.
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
// application, not the main thread, or a failed scripted take). In scripted
// mode an answer that looks at the dialog while it is up (fnWhileShown)
// gets the real dialog, shown without a loop, as its context. Where nobody
// can see it (no screen, no script) it is not shown: it chooses nothing at
// once, as a cancel, and says so on the standard error.
bool PlatRunFileDialog(const PlatFileDialogSpec& spec, PlatFileDialogResult* result);

// The popup entry as the dialog shows it: "Name (*.ext)", "Name (*)".
std::string PlatFileTypeFilterText(const PlatFileType& type);

// The entries of a folder the dialog would list, in name order (for tests
// and for checking a filter): each path, and whether it is a folder.
std::vector<std::pair<std::string, bool>> PlatFileDialogListedEntries(const PlatFileDialogSpec& spec,
                                                                      const std::string& folder);

// ---- For tests: defined in the test support library (tl2_platform_testing),
// which the editor does not link. `shown` is the context a scripted answer's
// fnWhileShown receives for a file dialog (the dialog, shown without its
// loop; null when no widgets application exists).
struct PlatShownFileDialog {
    int32_t iX = 0, iY = 0, iWidth = 0, iHeight = 0;  // on the screen
    PlatWindow* pWindow = nullptr;                    // the window it is over; null none
    std::vector<std::string> asFilters;               // the type popup, in order
    std::string sSelectedFilter;
    std::string sFolder;  // the folder it shows
    std::string sDefaultExtension;
    uint32_t uBackground = 0;  // 0xRRGGBB
    uint32_t uText = 0;
};
bool PlatInspectShownFileDialog(void* shown, PlatShownFileDialog* dialog);
// The names its list shows now, in its order, once it has listed any or
// timeoutMs have passed (the folder is read in the background).
std::vector<std::string> PlatListShownFileDialog(void* shown, int32_t timeoutMs);
bool PlatSaveShownFileDialogImage(void* shown, const std::string& path);
