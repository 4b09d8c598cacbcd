// PNG decoding into the native pixel format, with fixtures written by libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/hfc/CHfcBmp.h"

namespace {
// Encodes small pictures with libpng, loads the bytes through CHfcBmp and compares the pixels with
// values worked out by hand. A test fills a PngSpec, Encode turns it into a byte vector with
// Append as libpng's output, and the vector goes to LoadPNGFromMemory, or by way of a file to the
// loaders that take a name or a path. Expected pixels are 32-bit numbers with alpha in the top
// byte, then red, green and blue. The failure tests also check that a bitmap which held a picture
// comes back empty. The last test uses the bitmap's own storage without a PNG.
struct PngSpec {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<png_color> palette;
    // Alpha values for the palette entries, in palette order; the list may be shorter than the
    // palette. It suits palette images alone, because Encode passes no transparent colour to
    // png_set_tRNS.
    std::vector<png_byte> trans;
    // Encode does not check these against the header: there must be height rows, each long enough
    // for width pixels. Eight 1-bit grey pixels take one byte, one 16-bit RGBA pixel takes eight.
    std::vector<std::vector<png_byte>> rows;  // packed as libpng expects
};

// libpng calls this for successive pieces of the file, so the pieces are added at the end. The io
// pointer is the vector that Encode gave to png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A vector has nothing to flush, but the function is still needed: given a null one, libpng falls
// back to its own flush, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

std::vector<unsigned char> Encode(const PngSpec& spec)
{
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, a libpng error jumps back here, so this must stand before the
    // calls that can fail. ADD_FAILURE is used because the ASSERT macros cannot leave a function
    // that returns a value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "encoding the fixture failed";
        return {};
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType, spec.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must be set before png_write_info, which writes the chunks that
    // come ahead of the image data.
    if (!spec.palette.empty())
        png_set_PLTE(png, info, const_cast<png_colorp>(spec.palette.data()), static_cast<int>(spec.palette.size()));
    if (!spec.trans.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(spec.trans.data()), static_cast<int>(spec.trans.size()), nullptr);
    png_write_info(png, info);
    // Gives 7 for an Adam7 image and 1 otherwise. The full set of rows is handed over in every
    // pass, and libpng picks out the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (const auto& row : spec.rows)
            png_write_row(png, const_cast<png_bytep>(row.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
}  // namespace

TEST(PngDecode, OpaqueRgbGetsFullAlphaInNativeOrder)
{
    PngSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.rows = {{10, 20, 30, 200, 100, 0}};
    auto data = Encode(spec);
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(data.data(), data.size()));
    EXPECT_EQ(bmp.GetWidth(), 2);
    EXPECT_EQ(bmp.GetHeight(), 1);
    // 10, 20, 30 are 0A, 14, 1E in hex; the file has no alpha, so the top byte is FF.
    EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(bmp.GetPixel(1, 0), 0xFFC86400u);
    // Memory bytes are blue, green, red, alpha.
    const auto* bytes = static_cast<const unsigned char*>(bmp.LockPixels());
    EXPECT_EQ(bytes[0], 30);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(bytes[3], 255);
    bmp.UnlockPixels();
}

// Every pixel keeps its own four channels, whatever the layout of the file:
// with and without alpha, rows stored in order or in the seven passes of an
// interlaced image.
TEST(PngDecode, EveryPixelKeepsItsChannelsInEveryLayout)
{
    struct Case {
        const char* name;
        int colourType;
        int interlace;
    };
    const Case cases[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7},
        {"RGB interlaced", PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7},
    };
    // Adam7 needs at least five columns and five rows for all seven passes to hold pixels. Neither
    // 11 nor 9 is a multiple of 8, so partial blocks at the right and bottom edges are covered
    // too.
    constexpr int kWidth = 11;
    constexpr int kHeight = 9;
    // None of the four formulas leaves the range of a byte at this size; red peaks at 20 * 10 + 8
    // = 208. Red alone differs for every pixel, so a misplaced one shows. Pixel (2, 1) has red 41,
    // green 27, blue 233 and alpha 47, which makes 0x2F291BE9.
    auto red = [](int x, int y) { return static_cast<png_byte>(20 * x + y); };
    auto green = [](int x, int y) { return static_cast<png_byte>(25 * y + x); };
    auto blue = [](int x, int y) { return static_cast<png_byte>(250 - 7 * x - 3 * y); };
    auto alpha = [](int x, int y) { return static_cast<png_byte>(10 + 13 * x + 11 * y); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool hasAlpha = c.colourType == PNG_COLOR_TYPE_RGB_ALPHA;
        PngSpec spec;
        spec.width = kWidth;
        spec.height = kHeight;
        spec.colourType = c.colourType;
        spec.interlace = c.interlace;
        for (int y = 0; y < kHeight; ++y) {
            std::vector<png_byte> row;
            for (int x = 0; x < kWidth; ++x) {
                row.insert(row.end(), {red(x, y), green(x, y), blue(x, y)});
                if (hasAlpha)
                    row.push_back(alpha(x, y));
            }
            spec.rows.push_back(row);
        }
        auto data = Encode(spec);
        CHfcBmp bmp;
        ASSERT_TRUE(bmp.LoadPNGFromMemory(data.data(), data.size()));
        ASSERT_EQ(bmp.GetWidth(), kWidth);
        ASSERT_EQ(bmp.GetHeight(), kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Held as uint32_t because an alpha of 128 or more, shifted left by 24, does not
                // fit a signed int.
                const uint32_t a = hasAlpha ? alpha(x, y) : 255u;
                const uint32_t want = a << 24 | uint32_t{red(x, y)} << 16 | uint32_t{green(x, y)} << 8 | blue(x, y);
                ASSERT_EQ(bmp.GetPixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(PngDecode, PaletteWithTransparencyKeepsTransparentEntries)
{
    PngSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.colourType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    spec.trans = {0, 128};  // entry 2 stays opaque
    spec.rows = {{0, 1, 2}};
    auto data = Encode(spec);
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(data.data(), data.size()));
    // Only the alpha is compared, so the colour kept under a fully transparent pixel is left open.
    EXPECT_EQ(bmp.GetPixel(0, 0) >> 24, 0u);
    // Green stays at FF beside an alpha of 80: the colour is not multiplied by the alpha.
    EXPECT_EQ(bmp.GetPixel(1, 0), 0x8000FF00u);
    EXPECT_EQ(bmp.GetPixel(2, 0), 0xFF0000FFu);
}

TEST(PngDecode, GreyAndSixteenBitImagesBecomeRgb)
{
    PngSpec grey;
    grey.width = 8;
    grey.height = 1;
    grey.bitDepth = 1;
    grey.colourType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {{0xA0}};  // 1 0 1 0 0 0 0 0
    auto g = Encode(grey);
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(g.data(), g.size()));
    // The leftmost pixel is the highest bit of the byte, and a 1-bit sample widens to 0 or 255.
    EXPECT_EQ(bmp.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(bmp.GetPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(bmp.GetPixel(2, 0), 0xFFFFFFFFu);

    PngSpec deep;
    deep.width = 1;
    deep.height = 1;
    deep.bitDepth = 16;
    deep.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    deep.rows = {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x80, 0x00}};
    auto d = Encode(deep);
    ASSERT_TRUE(bmp.LoadPNGFromMemory(d.data(), d.size()));
    // Each 16-bit sample comes down to 8 bits, 0x1234 to 0x12 and 0x8000 to 0x80. Dropping the low
    // byte and rounding a scaled value agree on these four samples.
    EXPECT_EQ(bmp.GetPixel(0, 0), 0x8012569Au);

    PngSpec greyAlpha;
    greyAlpha.width = 1;
    greyAlpha.height = 1;
    greyAlpha.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {{0x40, 0x20}};
    auto ga = Encode(greyAlpha);
    ASSERT_TRUE(bmp.LoadPNGFromMemory(ga.data(), ga.size()));
    // The one grey value 0x40 fills red, green and blue, and the second byte becomes the alpha.
    EXPECT_EQ(bmp.GetPixel(0, 0), 0x20404040u);
}

TEST(PngDecode, TruncatedOrForeignDataFailsAndLeavesTheBitmapEmpty)
{
    PngSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.rows.assign(16, std::vector<png_byte>(48, 7));
    auto data = Encode(spec);
    CHfcBmp bmp;
    ASSERT_TRUE(bmp.LoadPNGFromMemory(data.data(), data.size()));
    // The cuts leave nothing, part of the signature, the whole signature, the signature with IHDR
    // (8 + 25 = 33), half the file, and the file without the last byte of its closing checksum.
    for (size_t cut : {size_t(0), size_t(7), size_t(8), size_t(33), data.size() / 2, data.size() - 1}) {
        EXPECT_FALSE(bmp.LoadPNGFromMemory(data.data(), cut)) << cut;
        EXPECT_TRUE(bmp.IsEmpty());
        EXPECT_EQ(bmp.GetPixel(0, 0), 0u);
    }
    std::vector<unsigned char> garbage(100, 0x42);
    EXPECT_FALSE(bmp.LoadPNGFromMemory(garbage.data(), garbage.size()));
}

// A byte changed anywhere in the image data fails the load (the chunks'
// checksums are kept), and leaves the bitmap empty.
TEST(PngDecode, AChangedByteOfTheImageDataFails)
{
    PngSpec spec;
    spec.width = 32;
    spec.height = 8;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < spec.height; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < spec.width * 4; ++x)
            row.push_back(static_cast<png_byte>(x * 7 + y));
        spec.rows.push_back(row);
    }
    const auto data = Encode(spec);
    // The IDAT chunk's data: after the signature (8), IHDR (25) and the
    // chunk's length and type (8).
    const size_t idat = 8 + 25 + 8;
    // Stops the test before an offset below could index past the end of the vector.
    ASSERT_GT(data.size(), idat + 40);
    // The type name stands in the four bytes ahead of the data; finding it here proves that no
    // other chunk lies between IHDR and IDAT.
    ASSERT_EQ(std::string(data.begin() + idat - 4, data.begin() + idat), "IDAT");
    CHfcBmp bmp;
    for (size_t at : {idat, idat + 1, idat + 10, idat + 30}) {
        SCOPED_TRACE(at);
        auto changed = data;
        // Flipping one bit guarantees a different value, whatever the byte was.
        changed[at] ^= 0x10;
        EXPECT_FALSE(bmp.LoadPNGFromMemory(changed.data(), changed.size()));
        EXPECT_TRUE(bmp.IsEmpty());
    }
    // The untouched bytes still load, so the refusals came from the change, and a bitmap can be
    // used again after failed loads.
    EXPECT_TRUE(bmp.LoadPNGFromMemory(data.data(), data.size()));
}

TEST(PngDecode, LoadsByNameFromTheResourceFolder)
{
    char dir[] = "/tmp/tl2pngXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    PngSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.rows = {{1, 2, 3}};
    auto data = Encode(spec);
    std::string path = std::string(dir) + "/BG_Test.png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);

    const char* old = std::getenv("TL2_RESOURCE_DIR");
    // Copied because setenv may invalidate the text that getenv returned; afterwards the old
    // pointer is only tested for null.
    std::string saved = old ? old : "";
    // This changes the whole process, so the checks up to the restore are EXPECTs: an ASSERT would
    // return early and leave the variable set.
    setenv("TL2_RESOURCE_DIR", dir, 1);
    CHfcBmp bmp;
    EXPECT_TRUE(bmp.Load("BG_Test"));
    EXPECT_EQ(bmp.GetPixel(0, 0), 0xFF010203u);
    EXPECT_FALSE(bmp.Load("NoSuchPicture"));
    EXPECT_TRUE(bmp.IsEmpty());
    // Names are data, never formats, and a name too long for the resource
    // name fails instead of being cut to another picture's name.
    EXPECT_FALSE(bmp.Load("%s%n%s"));
    const std::string longName = std::string(300, 'B') + "G_Test";
    EXPECT_FALSE(bmp.Load(longName.c_str()));
    // A small caller buffer is not overrun: the loader allocates instead.
    unsigned char small[4];
    // Four bytes cannot hold even the 8-byte PNG signature.
    EXPECT_TRUE(bmp.LoadPNGFromFile(path.c_str(), small, sizeof(small)));
    if (old)
        setenv("TL2_RESOURCE_DIR", saved.c_str(), 1);
    else
        unsetenv("TL2_RESOURCE_DIR");
    // The file must go first, since rmdir removes only an empty directory.
    std::remove(path.c_str());
    rmdir(dir);
}

TEST(Bitmap, CreateDestroyAndPixelAccess)
{
    CHfcBmp bmp;
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_FALSE(bmp.Create(0, 5));
    EXPECT_FALSE(bmp.Create(-1, 5));
    ASSERT_TRUE(bmp.Create(3, 2));
    EXPECT_EQ(bmp.GetRowBytes(), 12);
    EXPECT_EQ(bmp.GetPixel(2, 1), 0u);
    bmp.SetPixel(2, 1, 0x12345678u);
    EXPECT_EQ(bmp.GetPixel(2, 1), 0x12345678u);
    // Column 3 is one past the last; coordinates outside the bitmap read as 0.
    EXPECT_EQ(bmp.GetPixel(3, 1), 0u);
    EXPECT_EQ(bmp.GetPixel(-1, 0), 0u);
    bmp.LockPixels();
    bmp.LockPixels();
    EXPECT_EQ(bmp.GetLockCount(), 2);
    ASSERT_TRUE(bmp.Resize(4, 4));
    // Resizing succeeds while two locks are held and drops both, so unlocks still owed from before
    // have no lock to match.
    EXPECT_EQ(bmp.GetLockCount(), 0);
    EXPECT_EQ(bmp.GetPixel(2, 1), 0u);  // contents lost
    bmp.Destroy();
    EXPECT_EQ(bmp.GetWidth(), 0);
}
