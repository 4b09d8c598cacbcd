// Pixel checks and PNG output for the control tests: colours compared with
// the one level of rounding our blending loops may leave per channel, and a
// bitmap written as a PNG file to look at. Header-only, for the framework's
// test program as for the others.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/hfc/CHfcBmp.h"

namespace pixeltest {
// Every channel (alpha included) of a and b within `tolerance` levels.
inline bool SameColour(uint32_t a, uint32_t b, int tolerance = 1)
{
    for (int shift = 0; shift <= 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

// gtest's form: prints both colours when they differ.
inline ::testing::AssertionResult Colour(uint32_t actual, uint32_t expected)
{
    if (SameColour(actual, expected))
        return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof(text), "0x%08X, expected 0x%08X", actual, expected);
    return ::testing::AssertionFailure() << text;
}

// The bitmap enlarged `factor` times, each pixel a square: details to look at.
inline std::unique_ptr<CHfcBmp> Enlarged(const CHfcBmp& bmp, int factor)
{
    auto out = std::make_unique<CHfcBmp>();
    out->Create(bmp.GetWidth() * factor, bmp.GetHeight() * factor);
    for (int y = 0; y < out->GetHeight(); ++y)
        for (int x = 0; x < out->GetWidth(); ++x)
            out->SetPixel(x, y, bmp.GetPixel(x / factor, y / factor));
    return out;
}

// Writes the bitmap as an 8-bit RGBA PNG; false when the file cannot be made.
inline bool WritePng(const CHfcBmp& bmp, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(bmp.GetWidth()), static_cast<png_uint_32>(bmp.GetHeight()), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(bmp.GetWidth()) * 4);
        for (int y = 0; y < bmp.GetHeight(); ++y) {
            for (int x = 0; x < bmp.GetWidth(); ++x) {
                const uint32_t p = bmp.GetPixel(x, y);
                png_byte* out = &row[static_cast<size_t>(x) * 4];
                out[0] = static_cast<png_byte>(p >> 16);
                out[1] = static_cast<png_byte>(p >> 8);
                out[2] = static_cast<png_byte>(p);
                out[3] = static_cast<png_byte>(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}
}  // namespace pixeltest
