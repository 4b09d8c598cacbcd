#pragma once
// The small helpers of the shell that need its process-wide state: the
// editor logo every page draws over its background (its colour follows the
// colour scheme in use), the frame window's client area, in which every
// window is placed, and the one check of the MIDI ports before a command
// talks to the instrument.
//
// Threads: main thread only.

#include "framework/hfc/HfcRect.h"

class CHfcDrawContext;
class CMidiManager;

// The logo's margin from the page's top and right edges.
constexpr int kLogoMargin = 5;

// Draws "LogoTl2EditorBlack" when the colour scheme in use is 2 (the white
// background), else "LogoTl2Editor", at its own size, its right edge 5
// pixels from `width` and its top 5 pixels down. Nothing without a context
// or a bitmap.
void DrawLogo(CHfcDrawContext* ctx, int width);
// The bitmap DrawLogo draws in the colour scheme (0 to 2).
const char* LogoBitmapName(int scheme);

// The frame window's client rectangle: the main display, where the frame
// has no window of its own. Without a frame (start-up, tests), the main
// display as well.
void GetFrameClientRect(tagHfcRect* rect);

// Where a tool window of `width` opens in the frame's client area from its
// saved position: x = right - width when the saved x is -1, else the saved
// x limited to right - width; y = defaultY when the saved y is -1, else the
// saved y limited to bottom - 200; each then at least 0.
void CalcToolWindowPosition(const tagHfcRect& client, int width, int defaultY, int savedX, int savedY, int* x, int* y);

// The MIDI manager for a command that is about to talk to the instrument,
// asked before the command's question: null when no port is open, after the
// error box and the log line that say so under the command's operation key
// (CMidiManager::CheckPortsOpen); null without a word when the program has
// no MIDI manager. Automatic sends (the auto dump, an editor window brought
// to the front) do not ask: they stay silent without ports.
CMidiManager* MidiForCommand(const char* key);
