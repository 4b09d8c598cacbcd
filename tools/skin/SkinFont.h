// The editor's own pixel font: 5 x 9 glyph pictures (caps and digits on
// rows 0 to 6, descenders on 7 and 8) authored here, drawn one to one into
// the 6 x 9 character cells of the LCD fonts, and doubled with edge
// smoothing for the large fonts and headings.
#pragma once
#include <cstdint>
#include <string>

#include "tools/skin/SkinImage.h"

namespace skin {
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 9;
constexpr int kCellWidth = 6;  // small fonts: glyph plus one column of spacing
constexpr int kCellHeight = 9;
constexpr int kLargeCellWidth = 11;
constexpr int kLargeCellHeight = 18;
// Glyph 1 is the caret of the edit fields; codes without a picture are blank.
constexpr int kCaretCode = 1;

// Bit x (0 = left) of row y of the glyph of a code, 0..127.
bool GlyphPixel(int code, int x, int y);

// Writes text in the small font with its top-left corner at (x, y); `spacing`
// adds pixels between characters. Returns the width drawn.
int DrawText(CSkinImage& img, int x, int y, const std::string& text, uint32_t colour, int spacing = 0);
// The same in the doubled font (cells 11 x 18).
int DrawLargeText(CSkinImage& img, int x, int y, const std::string& text, uint32_t colour, int spacing = 0);
int TextWidth(const std::string& text, int spacing = 0);
int LargeTextWidth(const std::string& text, int spacing = 0);
// Glyph picture of one code, doubled: 10 x 18 pixels set or clear.
bool LargeGlyphPixel(int code, int x, int y);
}  // namespace skin
