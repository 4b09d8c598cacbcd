#pragma once
// The platform's standard alert: an application-modal message box with up
// to three buttons. Qt-free; in scripted mode (PlatScript.h) the answer comes
// from the script queue and nothing is shown.

#include <cstdint>
#include <string>

enum class PlatAlertIcon : int32_t { None = 0, Note = 1, Caution = 2, Stop = 3 };

struct PlatWindow;

struct PlatAlertSpec {
    std::string sTitle;        // bold main text, UTF-8; left out when empty
    std::string sMessage;      // informative text below it; left out when empty
    std::string asButton[3];   // button 1 (default), 2 (cancel), 3 (other)
    int32_t iButtonCount = 1;  // 1 to 3
    bool bHasCancel = false;   // button 2 answers Escape and closing
    PlatAlertIcon eIcon = PlatAlertIcon::None;
    bool bBeep = false;  // beep once before running
    // The window it belongs to (it opens over it, and gives it the focus
    // back when it closes); null: the active window.
    PlatWindow* pWindow = nullptr;
    // Closes itself after this many milliseconds when no button was
    // pressed (a box that may have nobody at the screen); 0: waits for a
    // button. Where there is no screen at all (Qt's offscreen platform)
    // such a box is not shown and goes unanswered at once. The tests cut a
    // shorter time with TL2_ALERT_TIMEOUT_MS.
    int32_t iTimeoutMs = 0;
    // Where there is no screen and no script answers, a box without a time
    // is not shown either: it answers at once with this button (the
    // default, 1, unless the caller names one that does nothing, such as
    // the Cancel of a question whose OK would change data), and says on
    // the standard error what it said and how it answered.
    int32_t iUnseenButton = 1;
};

// Runs the alert until a button is pressed and returns its number (1 to
// iButtonCount); 0 when it closed itself after its iTimeoutMs, or was not
// shown for want of a screen; without a screen a box without a time
// answers iUnseenButton at once. -1 when the alert cannot be shown (no
// application, not on the main thread, a bad spec, or a scripted take
// that failed).
int32_t PlatRunAlert(const PlatAlertSpec& spec);

// The time a box of iTimeoutMs asked waits: that time, or the tests'
// shorter one (TL2_ALERT_TIMEOUT_MS, whole milliseconds from 1 up; anything
// else is ignored, and it never makes a box wait longer or a box without a
// time close).
int32_t PlatAlertTimeoutMs(int32_t asked);

// True when a real alert could be shown now: a widgets application exists
// and this is its thread.
bool PlatAlertCanShow();

// True where the boxes and dialogs are seen by nobody (no screen, and no
// script answers them): each answers at once as PlatAlertSpec says.
bool PlatAlertsGoUnseen();

// ---- For tests: defined in the test support library (tl2_platform_testing),
// which the editor does not link. `shown` is the context a scripted answer's
// fnWhileShown receives for an alert (the box, shown without its loop).
struct PlatShownAlert {
    int32_t iX = 0, iY = 0, iWidth = 0, iHeight = 0;  // the box on the screen
    int32_t iTextLines = 0;                           // lines of the main text
    int32_t iMessageLines = 0;                        // lines of the explanation; 0 none
    int32_t iCharWidth = 0;                           // the average character of its font
    PlatWindow* pWindow = nullptr;                    // the window it is over; null none
    uint32_t uBackground = 0;                         // 0xRRGGBB
    uint32_t uText = 0;
};
bool PlatInspectShownAlert(void* shown, PlatShownAlert* alert);
bool PlatSaveShownAlertImage(void* shown, const std::string& path);
