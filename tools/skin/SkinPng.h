// PNG files of the skin: written as 8-bit RGB or RGBA in one of two
// layouts (below), read back for the contact sheets.
#pragma once
#include <string>

#include "tools/skin/SkinImage.h"

namespace skin {
enum class PngLayout {
    // RGB when every pixel is opaque, rows filtered as libpng chooses: the
    // smallest files (pictures kept in the repository).
    kCompact,
    // RGBA always, rows unfiltered: the editor's bitmaps, which it decodes
    // when it draws them, the page backgrounds of its first window among
    // them. Such a file decodes about three times faster (no unfiltering,
    // no alpha byte added per pixel) and is hardly larger, the drawings'
    // flat areas compressing about as well either way.
    kFastDecode,
};

// False when the file cannot be written.
bool WritePng(const std::string& path, const CSkinImage& img, PngLayout layout = PngLayout::kCompact);
// False when the file is missing or not a PNG that libpng reads.
bool ReadPng(const std::string& path, CSkinImage& img);
}  // namespace skin
