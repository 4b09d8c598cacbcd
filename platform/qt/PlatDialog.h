#pragma once
// Dialog windows laid out from a description of ours (the framework reads it
// from the interface file): static texts, text fields, check boxes, pop-up
// menus, progress bars, group frames and buttons placed at fixed positions,
// each addressed by its numeric item id. A button, a check box or a pop-up
// reports its command to the owner; the close box and Escape report a close
// request, which the owner answers (the window never closes by itself).
//
// A dialog runs either in a loop of its own until the owner ends it
// (application-modal, PlatRunDialogLoop) or stays up while the owner goes on
// working and pumps events (a progress dialog, PlatShowDialog).
//
// Scripted mode (PlatScript.h): the loop takes its answers from the script
// queue (kind ModalDialog: the item id pressed, -1 the close box), running
// each answer's fnWhileShown with the dialog first; a press queued for a
// progress step (PlatScriptPushPressAtProgress) is made while the dialog
// stays up, and reaches the owner at the next event pump, as a click would.
// Where nobody can see it (no screen, no script) a loop does not wait: the
// dialog is cancelled at once (its cancel button, else its close box), and
// says so on the standard error.
//
// Qt-free header; main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class PlatDialogItemKind : int32_t {
    StaticText = 1,
    EditText = 2,
    CheckBox = 3,
    PopupButton = 4,
    ProgressBar = 5,
    PushButton = 6,
    GroupBox = 7,
};

struct PlatDialogItemSpec {
    PlatDialogItemKind eKind = PlatDialogItemKind::StaticText;
    uint32_t uSignature = 0;  // the control signature the items are addressed with
    int32_t iId = 0;          // 0: an item nobody addresses (a label)
    uint32_t uCommand = 0;    // reported when pressed, clicked or chosen; 0 none
    int32_t iX = 0;
    int32_t iY = 0;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    std::string sText;      // UTF-8
    bool bDefault = false;  // Return presses it
    bool bCancel = false;   // Escape presses it
    bool bEnabled = true;
    int32_t iMaxLength = 0;              // text field: 0 no limit
    std::vector<std::string> asEntries;  // pop-up menu
};

struct PlatDialogSpec {
    std::string sName;
    std::string sTitle;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    std::vector<PlatDialogItemSpec> aItems;
};

struct PlatDialog;
struct PlatWindow;

// command: the item's command; itemId: the item that sent it.
using PlatDialogCommandProc = std::function<void(uint32_t command, int32_t itemId)>;
using PlatDialogCloseProc = std::function<void()>;

// A hidden dialog over the window it belongs to (null: the active window),
// centred on it when shown; null when no widgets application exists (or
// off the main thread) and not in scripted mode.
PlatDialog* PlatCreateDialog(const PlatDialogSpec& spec, PlatWindow* window, PlatDialogCommandProc onCommand,
                             PlatDialogCloseProc onClose);
// Hides it, ends its loop and deletes it; no call reaches the owner after.
void PlatDisposeDialog(PlatDialog* dialog);

// Shows and selects it; modal makes it application-modal.
void PlatShowDialog(PlatDialog* dialog, bool modal);
// Hiding a shown dialog gives its window the activation back.
void PlatHideDialog(PlatDialog* dialog);
bool PlatIsDialogVisible(PlatDialog* dialog);
bool PlatIsDialogModal(PlatDialog* dialog);
// Runs until PlatEndDialogLoop (shows the dialog first).
void PlatRunDialogLoop(PlatDialog* dialog);
void PlatEndDialogLoop(PlatDialog* dialog);

void PlatSetDialogTitle(PlatDialog* dialog, const std::string& title);
std::string PlatGetDialogTitle(PlatDialog* dialog);
const std::string& PlatGetDialogName(PlatDialog* dialog);

// Items by signature and id. An item that does not exist is no error: the
// call acts on nothing (getters give empty, 0 or false).
bool PlatDialogHasItem(PlatDialog* dialog, uint32_t signature, int32_t id);
PlatDialogItemKind PlatGetDialogItemKind(PlatDialog* dialog, uint32_t signature, int32_t id);
void PlatSetDialogItemText(PlatDialog* dialog, uint32_t signature, int32_t id, const std::string& text);
std::string PlatGetDialogItemText(PlatDialog* dialog, uint32_t signature, int32_t id);
// Check box 0 or 1; pop-up 1 to the entry count (0 none); progress bar the
// percent shown; others 0.
void PlatSetDialogItemValue(PlatDialog* dialog, uint32_t signature, int32_t id, int32_t value);
int32_t PlatGetDialogItemValue(PlatDialog* dialog, uint32_t signature, int32_t id);
// Pop-up: the entry count.
int32_t PlatGetDialogItemMaximum(PlatDialog* dialog, uint32_t signature, int32_t id);
void PlatSetDialogItemEnabled(PlatDialog* dialog, uint32_t signature, int32_t id, bool enabled);
bool PlatIsDialogItemEnabled(PlatDialog* dialog, uint32_t signature, int32_t id);
// Pop-up entries.
void PlatClearDialogPopup(PlatDialog* dialog, uint32_t signature, int32_t id);
void PlatAddDialogPopupEntry(PlatDialog* dialog, uint32_t signature, int32_t id, const std::string& text);
// The entry as it was added, byte for byte (it shows made valid UTF-8).
std::string PlatGetDialogPopupEntry(PlatDialog* dialog, uint32_t signature, int32_t id, int32_t index);
// A progress bar showing value * 100 / maximum per cent (maximum at least 1).
void PlatSetDialogProgress(PlatDialog* dialog, uint32_t signature, int32_t id, int32_t value, int32_t maximum);
// Keyboard focus; false when the item cannot take it.
bool PlatSetDialogFocus(PlatDialog* dialog, uint32_t signature, int32_t id);
// The item holding the focus, false when none of ours does.
bool PlatGetDialogFocus(PlatDialog* dialog, uint32_t* signature, int32_t* id);

// As the user would: presses a button, clicks a check box (which toggles
// it), or asks to close by the close box.
bool PlatPressDialogItem(PlatDialog* dialog, int32_t id);
void PlatRequestDialogClose(PlatDialog* dialog);

// Renders the dialog as it shows now into a PNG file (for looking at it).
bool PlatSaveDialogImage(PlatDialog* dialog, const std::string& path);

// ---- For tests: defined in the test support library (tl2_platform_testing).
// Where a dialog stands and what it is over, once shown.
struct PlatShownDialogFrame {
    int32_t iX = 0, iY = 0, iWidth = 0, iHeight = 0;  // on the screen
    PlatWindow* pWindow = nullptr;                    // the window it is over; null none
    uint32_t uBackground = 0;                         // 0xRRGGBB
    uint32_t uText = 0;
};
bool PlatInspectDialogFrame(PlatDialog* dialog, PlatShownDialogFrame* frame);
// The list the dialog's first pop-up menu of two entries or more drops
// down, opened as a click opens it and closed again, and the colours it
// shows. With a path, a PNG of the dialog with the list open over it. False
// when the dialog has no such pop-up or the list did not open. Colours
// 0xRRGGBB, as drawn.
struct PlatShownPopupList {
    uint32_t uBackground = 0;  // most of the list
    uint32_t uText = 0;        // the text of an entry not chosen
    uint32_t uHighlight = 0;   // the chosen entry's band
};
bool PlatOpenDialogPopupList(PlatDialog* dialog, PlatShownPopupList* list, const std::string& imagePath);
