#include "tests/support/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "framework/hfc/CHfcBmp.h"

namespace {

void Append(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void NoFlush(png_structp) {}

// libpng reports errors by longjmp back into this frame. It holds only the
// pointers it was given and returns at once after a jump, so nothing here
// needs to survive one: objects with destructors, and locals changed after
// the setjmp, stay in the caller (with them here, gcc at -O3 could not
// build the frame).
bool EncodeRows(png_structp png, png_infop info, const CHfcBmp& bitmap, png_byte* row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* pixels = bitmap.Row(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[x];
            png_byte* rgba = &row[static_cast<size_t>(x) * 4];
            rgba[0] = static_cast<png_byte>(p >> 16);
            rgba[1] = static_cast<png_byte>(p >> 8);
            rgba[2] = static_cast<png_byte>(p);
            rgba[3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool WritePngFile(const std::string& path, const CHfcBmp& bitmap)
{
    if (bitmap.IsEmpty())
        return false;
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row(static_cast<size_t>(bitmap.GetWidth()) * 4);
    bool encoded = false;
    if (info != nullptr) {
        png_set_write_fn(png, &out, Append, NoFlush);
        encoded = EncodeRows(png, info, bitmap, row.data());
    }
    png_destroy_write_struct(&png, &info);
    if (!encoded)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && written;
}
