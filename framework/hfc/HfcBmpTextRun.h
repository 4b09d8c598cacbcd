// Bitmap-font text drawn into an offscreen bitmap with one copy per text,
// not one per character: the glyphs are laid side by side in a picture of
// their own, which is then copied as DrawBmpText copies each glyph. Every
// pixel of the target meets the same glyph pixel through the same blend, so
// the result is DrawBmpText's to the bit; a copy of a long row costs a
// fraction of copies of six-pixel glyphs, and a page of the program list
// holds thousands of them.
//
// Threads: any, one context at a time (the picture is the thread's own).
#pragma once

class CHfcBmp;
class CHfcOffscreenContext;

// As ctx->DrawBmpText(x, y, text, length, font, charWidth, charHeight): a
// zero character width is the font's width, a zero height its height / 128;
// the text ends at length or its first zero byte. A text holding characters
// the font has no whole glyph for is handed to DrawBmpText itself.
void HfcDrawBmpTextRun(CHfcOffscreenContext* ctx, int x, int y, const char* text, int length, CHfcBmp* font,
                       int charWidth, int charHeight);
