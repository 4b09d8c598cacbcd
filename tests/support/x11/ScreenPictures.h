// What the tests under a virtual X display look at on its screen: how many
// colours a rectangle holds (drawn, or one flat colour), and the whole
// screen written as a PNG into TL2_RENDER_DIR when that is set, to be
// looked at by a person. Header only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "framework/hfc/CHfcBmp.h"
#include "tests/support/PngFile.h"
#include "tests/support/x11/XvfbDisplay.h"

// Distinct colours of the pixels (at most limit counted).
inline size_t ColoursIn(const std::vector<uint32_t>& pixels, size_t limit)
{
    std::set<uint32_t> seen;
    for (uint32_t p : pixels) {
        seen.insert(p & 0xFFFFFFu);
        if (seen.size() >= limit)
            break;
    }
    return seen.size();
}

// The screen of width x height as <TL2_RENDER_DIR>/<name>.png.
inline void RenderScreen(CXvfbDisplay& display, int32_t width, int32_t height, const std::string& name)
{
    const char* dir = std::getenv("TL2_RENDER_DIR");
    if (dir == nullptr)
        return;
    std::vector<uint32_t> pixels;
    if (!display.ReadScreen(0, 0, width, height, &pixels))
        return;
    CHfcBmp bitmap;
    bitmap.Create(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, 0xFF000000u | pixels[static_cast<size_t>(y * width + x)]);
    EXPECT_TRUE(WritePngFile(std::string(dir) + "/" + name + ".png", bitmap));
}
