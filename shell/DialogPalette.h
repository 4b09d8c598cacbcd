#pragma once
// The colours of the dialogs, alerts and file dialogs in each colour scheme,
// so that they sit with the skin around them: dark for 0 "Red" (its accent,
// the selection and the default button, a restrained red) and 1 "Black"
// (neutral, a grey-blue accent), light for 2 "White". Every text on its
// background reads at 4.5:1 or better, disabled texts included.
//
// Main thread only.

#include <cstdint>

#include "platform/qt/PlatDialogLook.h"

// The palette of a colour scheme; a scheme out of range gives 0's.
const PlatDialogPalette& GetDialogPalette(int32_t scheme);
// Hands the platform the palette of the scheme in use: every dialog shown
// from then on takes it (the application calls this once at start-up).
void InstallDialogPalette(int32_t scheme);
