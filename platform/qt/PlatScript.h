#pragma once
// Scripted answers for everything modal: alerts, file dialogs, modal dialogs
// and popup menus. A test switches the scripted mode on and queues the
// answers in advance; each modal call then takes the next answer instead of
// waiting for a person, and records what it showed. In scripted mode a call
// that finds no answer of its kind fails at once (the failure handler runs,
// by default it prints the prompt and aborts), so no test ever hangs on a
// dialog nobody will close.
//
// Two halves. The editor's platform code holds only the question a modal
// call asks first (PlatScriptIsEnabled, PlatScriptTake): without a script
// source they answer "not scripted", and the call shows its dialog. The
// script queue itself, everything below "The script queue", lives in the
// test support library (tl2_platform_testing, platform/testing), which only
// the tests and their tools link; it installs itself as the source.
//
// Qt-free; the queue is guarded by a mutex, but modal calls happen on the
// main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class PlatScriptKind : int32_t {
    Alert = 1,        // a message box: value = button number 1 to 3
    FileDialog = 2,   // open or save dialog: path(s), or cancelled
    ModalDialog = 3,  // a nib-style dialog: value = item id that ends it
    PopupMenu = 4     // a tracked popup: value = chosen index, -1 none
};

struct PlatScriptAnswer {
    PlatScriptKind eKind = PlatScriptKind::Alert;
    int32_t iValue = 0;                // button, item id or menu index
    int32_t iSubIndex = -1;            // popup: item of the chosen item's submenu
    bool bCancel = false;              // file dialog dismissed
    std::vector<std::string> asPaths;  // file dialog choice(s), UTF-8
    // Runs just before the answer is given, while the modal call is "up":
    // a test may inspect state here or fill in the dialog's items (the
    // context is the platform object of the dialog, or null).
    std::function<void(void* context)> fnWhileShown;
    // A press in a dialog that stays up while its owner works (a progress
    // dialog): made once the progress has gone past this step, -1 for the
    // answers of a dialog's own loop.
    int32_t iAtProgress = -1;
};

// What a modal call showed; kept in order for the test to inspect.
struct PlatScriptPrompt {
    PlatScriptKind eKind = PlatScriptKind::Alert;
    std::string sTitle;                  // main text / dialog title
    std::string sMessage;                // explanation, or dialog detail
    std::vector<std::string> asButtons;  // button texts in number order; a file
                                         // dialog's type popup
    int32_t iIcon = 0;                   // PlatAlertIcon for alerts
    int32_t iAnswer = 0;                 // what the script answered
    std::string sDefaultName;            // save dialog: the file name proposed
    std::string sFolder;                 // file dialog: the folder it starts in
};

// ---- What a modal call asks (the editor's platform code)

// Where the answers come from: the test support's queue, or nothing.
struct PlatScriptSource {
    bool (*pfnIsEnabled)();
    bool (*pfnTake)(PlatScriptKind kind, const PlatScriptPrompt& prompt, PlatScriptAnswer* answer);
    bool (*pfnTakeProgressPress)(int32_t progress, PlatScriptAnswer* answer);
};
// Sets the source (null: none, the editor's case). Set before the modal
// calls it answers; the source lives for the rest of the process.
void PlatScriptSetSource(const PlatScriptSource* source);

// True while a source is set and its scripted mode is on.
bool PlatScriptIsEnabled();

// Takes the next answer for a modal call of the given kind. False when the
// queue is empty or its head is of another kind: the failure handler has run
// then (with a description of the prompt), and the caller answers as if
// nothing could be shown. The prompt is recorded either way. False, and
// nothing recorded, without a source.
bool PlatScriptTake(PlatScriptKind kind, const PlatScriptPrompt& prompt, PlatScriptAnswer* answer);

// The queued press for a dialog that stays up, when the queue's head is one
// and progress has gone past its step; false (and nothing recorded, no
// failure) otherwise, and always without a source.
bool PlatScriptTakeProgressPress(int32_t progress, PlatScriptAnswer* answer);

// ---- The script queue (tl2_platform_testing)

// Scripted mode on or off. Also on when the environment variable
// TL2_SCRIPTED_UI is set to a value other than "0" at the first query.
void PlatScriptSetEnabled(bool enabled);

// Queue an answer (kept in order of pushing).
void PlatScriptPush(const PlatScriptAnswer& answer);
void PlatScriptPushAlert(int32_t button, std::function<void(void*)> whileShown = nullptr);
void PlatScriptPushFile(const std::string& path);
void PlatScriptPushFileCancel();
void PlatScriptPushDialog(int32_t itemId, std::function<void(void*)> whileShown = nullptr);
void PlatScriptPushPopup(int32_t index, int32_t subIndex = -1);
// Presses item itemId of the dialog that is up while the work of step runs
// (taken when the progress goes past it; the press reaches the owner at the
// next event pump, as a click made meanwhile would).
void PlatScriptPushPressAtProgress(int32_t itemId, int32_t step);

// Number of answers still queued; clears queue, prompts and failure count.
size_t PlatScriptPending();
void PlatScriptReset();

// Prompts recorded since the last reset, oldest first.
std::vector<PlatScriptPrompt> PlatScriptPrompts();

// Number of failed takes since the last reset.
int32_t PlatScriptFailures();

// Replaces what a failed take does (null restores the default, which writes
// the description to standard error and aborts the process).
void PlatScriptSetFailureHandler(std::function<void(const std::string& description)> handler);
