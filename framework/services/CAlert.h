#pragma once
// The program's message boxes: a one-button message, an OK/Cancel question
// and the save-changes question, with localised buttons. Each alert counts
// as an open modal dialog while it is up, so menu commands and the quit
// event are ignored meanwhile. Each opens over the active window, centred on
// it, and gives it the focus back when it closes. CAlert objects hold no
// state: make one on the stack around each use.
//
// Where nobody can see a box (no screen, no test script) each answers at
// once: a message its OK, an OK/Cancel question Cancel (its OK would act
// on data nobody was asked about), the save-changes question Yes (a save
// loses nothing; a library never saved gets a file dialog, which answers
// Cancel there, so the library stays open and modified).

#include <cstdint>

#include <juce_core/juce_core.h>

class CAlert {
public:
    // Style bits. Low nibble: 2 OK; 3 OK, Cancel; 12 Yes; 13 Yes, Cancel,
    // No. High nibble: 0x80 caution, 0x40 note, 0x20 stop, else no icon.
    enum : int32_t {
        kStyleOk = 2,
        kStyleOkCancel = 3,
        kStyleYes = 12,
        kStyleYesCancelNo = 13,
        kIconCaution = 0x80,
        kIconNote = 0x40,
        kIconStop = 0x20
    };

    CAlert() = default;
    virtual ~CAlert() = default;

    // The core of every alert. Results by style and button pressed (1
    // default, 2 cancel, 3 other): style 2 gives 1; 3 gives 1, 0; 12 gives
    // 2; 13 gives 2, 0, 3. 0 when no alert could be shown.
    int32_t ShowNativeDialogBox(const juce::String& title, const juce::String& message, int32_t style);

    // Style 130 or 18: 1 after the button, 0 when nothing was shown.
    int32_t ShowMessageBox(const juce::String& title, const juce::String& message, bool caution);
    // Style 131 or 19: true only for OK.
    bool ShowOkCancelBox(const juce::String& title, const juce::String& message, bool caution);
    // The save-changes question (style 141): 2 save, 0 cancel, 3 discard.
    int32_t SaveAlert(const juce::String& fileName);
    // Style 140 or 28: true unless the result is 3.
    bool ShowYesNoBox(const juce::String& title, const juce::String& message, bool caution);
    // Style 141 or 29.
    int32_t ShowYesNoCancelBox(const juce::String& title, const juce::String& message, bool caution);
};

// A plain one-button alert with the title as main text and the text as the
// explanation, counted as a modal dialog. Returns 0. Neither text is ever
// taken as a format.
int32_t MessageAlert(const char* text, const char* title);
// MessageAlert for a box that may have nobody at the screen: it closes
// itself after timeoutMs. False when it closed itself (nobody answered) or
// could not be shown.
bool MessageAlertUnattended(const char* text, const char* title, int32_t timeoutMs);
// Formats the text (bounded, at most 1023 characters) and calls
// MessageAlert. The format must be the caller's own, never outside text.
int32_t MessageAlertFormated(const char* title, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
