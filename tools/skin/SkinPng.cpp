// PNG writing and reading through libpng.
#include "tools/skin/SkinPng.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace skin {
// Picks RGB or RGBA first, then converts and writes one row at a time, so only a single row is
// buffered beside the image. Opening truncates an existing file at once, so a later failure does
// not bring the old contents back.
bool WritePng(const std::string& path, const CSkinImage& img, PngLayout layout)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool opaque = layout == PngLayout::kCompact;
    // The scan ends at the first pixel that is not opaque; kFastDecode starts out false and skips
    // it.
    for (size_t i = 0; opaque && i < img.Pixels().size(); ++i)
        opaque = Alpha(img.Pixels()[i]) == 255;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    const int channels = opaque ? 3 : 4;
    std::vector<png_byte> row(static_cast<size_t>(img.Width()) * channels);
    // With no error callbacks given, libpng reports a failure by jumping back here, so this branch
    // frees everything for all the calls below. The row buffer is built before it so that this
    // return still destroys it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // Fast settings: the generator runs on every clean build.
    png_set_compression_level(png, 3);
    if (layout == PngLayout::kFastDecode)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(img.Width()), static_cast<png_uint_32>(img.Height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const uint32_t c = img.Get(x, y);
            // With 3 channels pixel 2 starts at byte 6, with 4 at byte 8.
            png_byte* p = &row[static_cast<size_t>(x) * channels];
            p[0] = static_cast<png_byte>(Red(c));
            p[1] = static_cast<png_byte>(Green(c));
            p[2] = static_cast<png_byte>(Blue(c));
            if (!opaque)
                p[3] = static_cast<png_byte>(Alpha(c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

bool ReadPng(const std::string& path, CSkinImage& img)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    std::vector<png_byte> data;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // These four conversions bring palette, grey, 16-bit and RGB files to one form, 4 bytes per
    // pixel, which the buffer size below relies on. The filler adds an opaque alpha only where the
    // file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the conversions, so that the info describes the converted rows.
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    data.resize(static_cast<size_t>(width) * height * 4);
    rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = &data[static_cast<size_t>(y) * width * 4];
    // Takes all row pointers at once because an interlaced file passes over the rows several
    // times.
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    // Assigned only after decoding has succeeded; on every failure the caller's image stays as it
    // was.
    img = CSkinImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
            const png_byte* p = &data[(static_cast<size_t>(y) * width + x) * 4];
            img.Set(x, y, Argb(p[3], p[0], p[1], p[2]));
        }
    return true;
}
}  // namespace skin
