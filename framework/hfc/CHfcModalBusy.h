#pragma once
// Marks a stretch of main-thread work that pumps events but must not be
// interrupted by the user leaving it: a MIDI transaction behind its progress
// dialog. While at least one guard lives, no window closes by its close box
// (the close is refused), and the application takes no command and no quit
// request. Windows and the application base check IsBusy; the guard is
// counted, so transactions and dialogs may nest.
//
// Main thread only, like the event pumping it protects.

#include <cstdint>

class CHfcModalBusy {
public:
    CHfcModalBusy() { Begin(); }
    ~CHfcModalBusy() { End(); }
    CHfcModalBusy(const CHfcModalBusy&) = delete;
    CHfcModalBusy& operator=(const CHfcModalBusy&) = delete;

    static void Begin();
    // A stray End without its Begin is ignored.
    static void End();
    static bool IsBusy();
    static int32_t GetDepth();
};
