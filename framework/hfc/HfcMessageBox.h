#pragma once
// The framework's standard message box, shown application-modally over the
// active window (or the one given), which has the focus again after it. The
// title is the bold main message and text the explanation below it (both
// UTF-8). Returns the number of the button pressed (1 default, 2 cancel, 3
// other) or -1 when the box could not be shown.
//
// buttons: 0 OK; 1 OK, Cancel; 2 "Yes", "No"; any other OK, Cancel and a
// third button. icon 1 to 4 overrides the kind: 1 plain, 2 note, 3 caution,
// 4 stop; otherwise a note, or plain for three buttons. Where nobody can see
// it (no screen, no script) it answers at once: OK, or for a question its
// second button (Cancel, No), which does nothing nobody was asked about.

#include <cstdint>

class CHfcWindow;

int32_t HfcMessageBox(const char* text, const char* title, int32_t buttons, int32_t icon);
// How long a box that may have nobody at the screen stays up (a start that
// cannot go on): long enough to be read, and the start still ends.
constexpr int32_t kHfcUnattendedBoxMs = 30000;
// HfcMessageBox for such a box: 0 when it closed itself after timeoutMs,
// or at once where there is no screen to show it on.
int32_t HfcMessageBoxTimed(const char* text, const char* title, int32_t buttons, int32_t icon, int32_t timeoutMs);
// Over the window given (null: the active one); still application-modal.
int32_t HfcMessageBoxForWindow(const char* text, const char* title, CHfcWindow* window, int32_t buttons, int32_t icon);
