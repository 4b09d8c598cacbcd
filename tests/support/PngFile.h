// Writes bitmaps as PNG files: test fixtures for the bitmap registry and
// the rendered window images that are looked at by eye.
#pragma once

#include <string>

class CHfcBmp;

// The bitmap as an 8-bit RGBA PNG (straight alpha, as the bitmap holds
// it); false when the file could not be written.
bool WritePngFile(const std::string& path, const CHfcBmp& bitmap);
