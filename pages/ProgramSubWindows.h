#pragma once
// The editing windows the program page opens: the one place that knows
// their classes, so the page deals only in window kinds.
//
// Threads: main thread only.
#include <cstdint>

#include "shell/CBaseWindow.h"

// Makes and creates the window of the kind (timbre synth, timbre EQ,
// arpeggiator, vocoder, master effects) for the program, and the timbre for
// the timbre windows; null when that failed or for any other kind.
CBaseWindow* CreateProgramSubWindow(int32_t kind, const char* title, int x, int y, const tagWindowParam& param,
                                    int program, int timbre);
