// The skin generator's entry points: every bitmap the registry names, drawn
// by name, and the whole set written as PNG files.
#pragma once
#include <string>
#include <vector>

#include "tools/skin/SkinImage.h"

namespace skin {
// The registry's names, in its order.
std::vector<std::string> SkinBitmapNames();
// Draws the bitmap of a registered name; false for a name the skin does
// not know (the build then fails, so no name ships without a picture).
bool MakeSkinBitmap(const std::string& name, CSkinImage& out);
// Writes "<name>.png" for every registered name into the folder; prints
// what failed to stderr and returns false on any failure.
bool WriteSkin(const std::string& folder, int threads);
// Tiles the PNG files of a folder into one contact sheet per colour scheme
// (fonts and controls on every sheet, each scheme's backgrounds on its
// own) and writes "skin-sheet-<n>.png" into `out`.
bool WriteContactSheets(const std::string& folder, const std::string& out);
// The arpeggiator page in the three schemes with panel marks and controls
// placed as a page would place them, for a look at the whole.
bool WritePreview(const std::string& folder, const std::string& out);
// A sample line in each font, for a look at the glyphs.
bool WriteFontSample(const std::string& folder, const std::string& out);
}  // namespace skin
