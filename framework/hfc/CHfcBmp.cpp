/*
 * Holds a picture as 32-bit words in 0xAARRGGBB order and fills it from PNG data, by resource
 * name, path or memory. The name and path loads end in LoadPNGFromMemory, which empties the
 * bitmap, lets DecodePNG run libpng over the bytes, and empties it again on failure. Create, which
 * DecodePNG also uses, gets its buffer from a process-wide allocator that can be exchanged at run
 * time. The remaining methods work on the stored pixels in place: single-pixel access, multiplying
 * by alpha, and tinting from another bitmap.
 */
#include "framework/hfc/CHfcBmp.h"

#include <png.h>

#include "framework/hfc/CHfcFile.h"
#include "framework/hfc/CHfcResourceFile.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {
// Larger images than this are refused rather than risking a huge allocation.
constexpr int kMaxDimension = 16384;

void* CallocPixels(size_t count, size_t size)
{
    return std::calloc(count, size);
}

// Never null: HfcSetPixelAllocator puts the default back when given null, so HfcAllocatePixels
// calls it without a test. Atomic, so an exchange may happen while another thread allocates.
std::atomic<HfcPixelAllocator> s_pAllocator{&CallocPixels};

// The unread rest of the PNG bytes. It owns nothing, so the caller's data must outlive the
// decoding.
struct PngSource {
    const unsigned char* data;
    size_t remaining;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it reaches OnPngError and jumps out, so the copy below never runs
    // past the end of the data.
    if (count > src->remaining)
        png_error(png, "truncated image");
    std::memcpy(out, src->data, count);
    src->data += count;
    src->remaining -= count;
}

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// DecodePNG, which then sees 1 instead of 0.
void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Red and blue of a row of pixels read as R, G, B, A bytes change places,
// giving the native 0xAARRGGBB words. One pass of whole words, which the
// compiler does several at a time: libpng's own swap takes the bytes one by
// one and cost a third of a page background's decoding.
void SwapRedAndBlue(uint32_t* row, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = row[i];
        // Alpha and green stay, the outer two colours cross over: 0xFF112233 gives 0xFF002200 |
        // 0x11 | 0x330000, which is 0xFF332211.
        row[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}
}  // namespace

HfcPixelAllocator HfcSetPixelAllocator(HfcPixelAllocator allocator)
{
    // Returns the allocator that was in force, so that a caller can put it back later.
    return s_pAllocator.exchange(allocator != nullptr ? allocator : &CallocPixels);
}

uint32_t* HfcAllocatePixels(size_t count)
{
    return static_cast<uint32_t*>(s_pAllocator.load()(count, 4));
}

bool CHfcBmp::IsValidSize(int width, int height)
{
    // With both sides at most 16384 the pixel count stays within 268435456, which still fits an
    // int.
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension;
}

CHfcBmp::CHfcBmp() : m_iWidth(0), m_iHeight(0), m_iLockCount(0), m_bPreMultiplied(false) {}

CHfcBmp::~CHfcBmp()
{
    Destroy();
}

bool CHfcBmp::Create(int width, int height)
{
    // The old picture goes first, so a refused size or a failed allocation leaves the bitmap
    // empty, not unchanged.
    Destroy();
    if (!IsValidSize(width, height))
        return false;
    m_pPixels = Store(HfcAllocatePixels(static_cast<size_t>(width) * static_cast<size_t>(height)), FreePixels{});
    if (m_pPixels == nullptr)
        return false;
    m_iWidth = width;
    m_iHeight = height;
    return true;
}

bool CHfcBmp::Load(int pictureId)
{
    // The program ships no picture resources.
    (void)pictureId;
    Destroy();
    return false;
}

bool CHfcBmp::Load(const char* name)
{
    Destroy();
    return LoadPNG(name, nullptr, 0);
}

bool CHfcBmp::LoadPNG(int id)
{
    return Load(id);
}

bool CHfcBmp::LoadPNG(const char* name, unsigned char* buffer, size_t size)
{
    (void)buffer;
    (void)size;
    // A name that is not found returns false without touching the current picture; Load(name)
    // differs in that it empties the bitmap beforehand.
    const std::string path = FindPNG(name);
    return !path.empty() && LoadPNGFromFile(path.c_str(), nullptr, 0);
}

std::string CHfcBmp::FindPNG(const char* name)
{
    if (name == nullptr)
        return std::string();
    char resource[256];
    int n = std::snprintf(resource, sizeof(resource), "%s.png", name);
    // snprintf returns the length it wanted, so a cut name is refused instead of looking up a
    // different file. With ".png" added, 251 characters still fit and 252 do not.
    if (n < 0 || n >= static_cast<int>(sizeof(resource)))
        return std::string();
    std::string path = HfcFindResource(resource);
    return path.size() > 1023 ? std::string() : path;
}

bool CHfcBmp::Borrow(uint32_t* pixels, int width, int height)
{
    Destroy();
    if (pixels == nullptr || !IsValidSize(width, height))
        return false;
    // The pixels must be width times height words with no gap between rows, because
    // MakeAlphaPreMultiplied walks them as one run.
    m_pPixels = Store(pixels, FreePixels{false});
    m_iWidth = width;
    m_iHeight = height;
    return true;
}

void CHfcBmp::Swap(CHfcBmp& other)
{
    std::swap(m_iWidth, other.m_iWidth);
    std::swap(m_iHeight, other.m_iHeight);
    std::swap(m_iLockCount, other.m_iLockCount);
    std::swap(m_bPreMultiplied, other.m_bPreMultiplied);
    std::swap(m_pPixels, other.m_pPixels);
}

bool CHfcBmp::LoadPNGFromMemory(const unsigned char* data)
{
    return LoadPNGFromMemory(data, std::numeric_limits<size_t>::max());
}

bool CHfcBmp::LoadPNGFromFile(const char* path, unsigned char* buffer, size_t size)
{
    uint64_t fileSize = 0;
    // Read takes its count as an int32_t, hence the upper limit on the file size.
    if (path == nullptr || !CHfcFile::GetFileSize(path, &fileSize) || fileSize == 0 ||
        fileSize > static_cast<uint64_t>(0x7FFFFFFF))
        return false;
    const auto count = static_cast<size_t>(fileSize);
    std::unique_ptr<unsigned char[]> owned;
    unsigned char* target = buffer;
    // The caller's buffer serves only when the whole file fits in it; otherwise a temporary one is
    // allocated and freed on return.
    if (target == nullptr || size < count) {
        owned.reset(new (std::nothrow) unsigned char[count]);
        target = owned.get();
    }
    if (target == nullptr)
        return false;
    CHfcFile file;
    if (!file.Open(path, CHfcFile::kModeRead))
        return false;
    // A short read fails.
    const bool ok = file.Read(target, static_cast<int32_t>(count)) == static_cast<int32_t>(count);
    file.Close();
    if (!ok)
        return false;
    return LoadPNGFromMemory(target, count);
}

bool CHfcBmp::LoadPNGFromMemory(const unsigned char* data, size_t size)
{
    Destroy();
    // The signature test in DecodePNG reads 8 bytes, so fewer are refused here.
    if (data == nullptr || size < 8)
        return false;
    // A decode can fail after Create has run, with only some rows filled; the Destroy below drops
    // such a partial picture.
    if (!DecodePNG(data, size)) {
        Destroy();
        return false;
    }
    return true;
}

bool CHfcBmp::DecodePNG(const unsigned char* data, size_t size)
{
    if (png_sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size};
    // Locals touched after setjmp live in a struct that outlives the jump.
    struct State {
        std::vector<png_bytep> rows;
    };
    auto state = std::make_unique<State>();
    // Every png_error below comes back here, so this must stand before the first libpng call that
    // reads. The bitmap itself is left for LoadPNGFromMemory to empty.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
#ifdef PNG_IGNORE_ADLER32
    // The checksum of the inflated stream costs a sixth of a page
    // background's decoding and guards what the chunks' CRCs, which are
    // still checked, guard already: the stored bytes.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(kMaxDimension) ||
        height > static_cast<png_uint_32>(kMaxDimension))
        png_error(png, "bad size");

    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Expanding turns the tRNS information into a full alpha channel, which is why hasAlpha counts
    // it and no filler is added then.
    if (hasTransparency)
        png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    // Grey with alpha is shown as grey RGB with its alpha kept.
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    // Opaque images get a fourth byte of 0xFF, so that every pixel takes four bytes whatever the
    // file's format.
    if (!hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // An interlaced image is read whole, its passes over all rows: libpng
    // swaps its colours. The others are read a row at a time, each row
    // swapped while it is at hand.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (interlaced) {
        png_set_bgr(png);
        png_set_interlace_handling(png);
    }
    // Must follow the transformations above: only then does png_get_rowbytes report the size of
    // the converted rows.
    png_read_update_info(png, info);
    // Rows are decoded straight into the bitmap, so a row of any other size would not match its
    // width words. A grey image 500 wide must report 2000 bytes.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unexpected layout");

    if (!Create(static_cast<int>(width), static_cast<int>(height)))
        png_error(png, "no memory");
    if (interlaced) {
        state->rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            state->rows[y] = reinterpret_cast<png_bytep>(Row(static_cast<int>(y)));
        png_read_image(png, state->rows.data());
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            uint32_t* row = Row(static_cast<int>(y));
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            SwapRedAndBlue(row, width);
        }
    }
    // Reads on to the end of the PNG, so damage after the last row can still fail the load.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void CHfcBmp::Destroy()
{
    m_pPixels.reset();
    m_iWidth = 0;
    m_iHeight = 0;
    m_iLockCount = 0;
    m_bPreMultiplied = false;
}

void* CHfcBmp::LockPixels()
{
    ++m_iLockCount;
    return Pixels();
}

void CHfcBmp::UnlockPixels()
{
    // A surplus unlock is ignored, which keeps the count from going below zero.
    if (m_iLockCount > 0)
        --m_iLockCount;
}

bool CHfcBmp::Resize(int width, int height)
{
    // The new buffer is made aside, so a failure leaves the current picture as it was. On success
    // the old pixels are not carried over, and the lock count and alpha flag start afresh.
    CHfcBmp resized;
    if (!resized.Create(width, height))
        return false;
    Swap(resized);
    return true;
}

uint32_t CHfcBmp::GetPixel(int x, int y) const
{
    // Outside the picture the result is 0, which a fully transparent black pixel gives too.
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return 0;
    return Row(y)[x];
}

void CHfcBmp::SetPixel(int x, int y, uint32_t pixel)
{
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight)
        return;
    Row(y)[x] = pixel;
}

void CHfcBmp::MakeAlphaPreMultiplied()
{
    // A second pass would darken the colours again, so the flag makes repeated calls do nothing.
    if (m_bPreMultiplied)
        return;
    const size_t count = static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight);
    for (uint32_t* pixel = m_pPixels.get(); pixel != m_pPixels.get() + count; ++pixel) {
        uint32_t& p = *pixel;
        uint32_t a = p >> 24;
        // Using a + 1 lets the shift by 8 stand in for a division by 255: alpha 255 gives 256 and
        // leaves colours unchanged, while alpha 128 turns 200 into 200 * 129 >> 8 = 100. Alpha 0
        // clears the colour entirely.
        uint32_t f = (a != 0) ? a + 1 : 0;
        uint32_t r = (((p >> 16) & 0xFF) * f) >> 8;
        uint32_t g = (((p >> 8) & 0xFF) * f) >> 8;
        uint32_t b = ((p & 0xFF) * f) >> 8;
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    m_bPreMultiplied = true;
}

void CHfcBmp::FilterColor(uint32_t colour, CHfcBmp* src, int srcX, int srcY)
{
    // The area read from src has this bitmap's size and must lie wholly inside src; otherwise
    // nothing is written, rather than a clipped part.
    if (src == nullptr || IsEmpty() || srcX < 0 || srcY < 0 || srcX + m_iWidth > src->m_iWidth ||
        srcY + m_iHeight > src->m_iHeight)
        return;
    const uint32_t cb = colour & 0xFF, cg = (colour >> 8) & 0xFF, cr = (colour >> 16) & 0xFF, ca = colour >> 24;
    for (int y = 0; y < m_iHeight; ++y) {
        const uint32_t* s = src->Row(srcY + y) + srcX;
        uint32_t* d = Row(y);
        for (int x = 0; x < m_iWidth; ++x) {
            uint32_t p = s[x];
            // Each channel is the product of filter and source divided by 256, rounded down, so
            // 255 with 255 gives 254 and 128 with 255 gives 127.
            uint32_t b = (cb * (p & 0xFF)) >> 8;
            uint32_t g = (cg * ((p >> 8) & 0xFF)) >> 8;
            uint32_t r = (cr * ((p >> 16) & 0xFF)) >> 8;
            uint32_t a = (ca * (p >> 24)) >> 8;
            d[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}
