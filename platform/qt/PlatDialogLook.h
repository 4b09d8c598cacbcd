#pragma once
// The colours of our dialogs, alerts and file dialogs, so that they look
// like the editor's windows around them and not like stock light-grey
// widgets over a dark skin. The shell hands them over once at start-up (it
// knows the colour scheme in use); the platform keeps a copy and reads no
// state of the shell. Dialogs made before the call, and every dialog when
// it is never made, keep the stock colours.
//
// Colours are 0xRRGGBB. Main thread only. Qt-free: the shell includes this.

#include <cstdint>

struct PlatDialogPalette {
    uint32_t uWindow;           // the dialog's background
    uint32_t uWindowText;       // labels, group titles, check box texts
    uint32_t uBase;             // text fields, lists, the lists of pop-ups
    uint32_t uAlternateBase;    // every other row of a list
    uint32_t uText;             // what fields and lists hold
    uint32_t uPlaceholder;      // the hint of an empty field
    uint32_t uButton;           // buttons and pop-up buttons
    uint32_t uButtonText;       //
    uint32_t uCheckBox;         // the box of a check box, standing out from the window
    uint32_t uCheckMark;        // its mark
    uint32_t uHighlight;        // selection, the progress bar's fill, the default button's edge
    uint32_t uHighlightedText;  //
    uint32_t uDisabledText;     // every text of a disabled item
    uint32_t uLink;             //
    uint32_t uFrame;            // edges of frames, fields and buttons
};

// Every dialog made from now on takes these colours.
void PlatSetDialogPalette(const PlatDialogPalette& palette);
// Back to the stock colours.
void PlatClearDialogPalette();
// The colours handed over; false when there are none.
bool PlatGetDialogPalette(PlatDialogPalette* palette);
