// PNG files of the skin: written as 8-bit RGBA (RGB when every pixel is
// opaque, which keeps page backgrounds small), read back for the contact
// sheets.
#pragma once
#include <string>

#include "tools/skin/SkinImage.h"

namespace skin {
// False when the file cannot be written.
bool WritePng(const std::string& path, const CSkinImage& img);
// False when the file is missing or not a PNG that libpng reads.
bool ReadPng(const std::string& path, CSkinImage& img);
}  // namespace skin
