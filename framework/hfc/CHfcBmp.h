// A 32-bit bitmap: pixels are 0xAARRGGBB words in native (little-endian)
// order, so the bytes in memory are blue, green, red, alpha. Straight alpha
// unless MakeAlphaPreMultiplied was called. A new bitmap is all zero.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// Frees a bitmap's own pixels; borrowed ones are left to their owner.
struct HfcFreePixels {
    bool bOwned = true;
    void operator()(uint32_t* pixels) const
    {
        if (bOwned)
            std::free(pixels);
    }
};

// Where every bitmap store comes from: calloc(count, size), unless a test
// puts an allocator that fails in its place, to see what runs out of memory
// leaves behind. Returns the one it replaced; null puts calloc back. Set it
// while no other thread makes bitmaps.
using HfcPixelAllocator = void* (*)(size_t count, size_t size);
HfcPixelAllocator HfcSetPixelAllocator(HfcPixelAllocator allocator);
// count zeroed pixels, or null.
uint32_t* HfcAllocatePixels(size_t count);

class CHfcBmp {
public:
    CHfcBmp();
    CHfcBmp(const CHfcBmp&) = delete;
    CHfcBmp& operator=(const CHfcBmp&) = delete;
    virtual ~CHfcBmp();

    virtual bool Create(int width, int height);
    virtual bool Load(int pictureId);
    virtual bool Load(const char* name);
    virtual bool LoadPNG(int id);
    virtual bool LoadPNG(const char* name, unsigned char* buffer, size_t size);
    // Trusted in-memory image whose extent is not known; prefer the sized form.
    virtual bool LoadPNGFromMemory(const unsigned char* data);
    virtual bool LoadPNGFromFile(const char* path, unsigned char* buffer, size_t size);
    virtual void Destroy();

    // Decodes at most `size` bytes; a truncated image fails cleanly.
    bool LoadPNGFromMemory(const unsigned char* data, size_t size);
    // The path of the resource "<name>.png" that LoadPNG(name) reads, or
    // empty when there is none.
    static std::string FindPNG(const char* name);
    // Exchanges the two bitmaps' pixels, sizes and states.
    void Swap(CHfcBmp& other);
    // Draws into width x height pixels that another owner keeps (rows of
    // width words, one after another): a part of a larger image the width
    // of this bitmap. Nothing is freed here; Destroy, Create and Borrow
    // forget the pixels. False (the bitmap empty) for no pixels or a bad size.
    bool Borrow(uint32_t* pixels, int width, int height);
    bool IsBorrowed() const { return m_pPixels != nullptr && !m_pPixels.get_deleter().bOwned; }

    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    bool IsEmpty() const { return m_iWidth <= 0 || m_iHeight <= 0; }
    bool IsPreMultiplied() const { return m_bPreMultiplied; }

    void* LockPixels();
    void UnlockPixels();
    int GetLockCount() const { return m_iLockCount; }
    int GetRowBytes() const { return m_iWidth * 4; }

    // Direct row access for the blending loops (no lock counting).
    uint32_t* Row(int y) { return m_pPixels.get() + static_cast<size_t>(y) * static_cast<size_t>(m_iWidth); }
    const uint32_t* Row(int y) const
    {
        return m_pPixels.get() + static_cast<size_t>(y) * static_cast<size_t>(m_iWidth);
    }
    uint32_t* Pixels() { return m_pPixels.get(); }

    // A new picture of that size (all zero); one that cannot be made leaves
    // the bitmap as it was.
    bool Resize(int width, int height);
    // Whether a bitmap can be width x height (1 to 16384 each way).
    static bool IsValidSize(int width, int height);
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t pixel);

    void MakeAlphaPreMultiplied();
    void FilterColor(uint32_t colour, CHfcBmp* src, int srcX, int srcY);

private:
    bool DecodePNG(const unsigned char* data, size_t size);

    int m_iWidth;
    int m_iHeight;
    int m_iLockCount;
    bool m_bPreMultiplied;
    using FreePixels = HfcFreePixels;
    using Store = std::unique_ptr<uint32_t[], FreePixels>;
    // From calloc: a large store comes as fresh zero pages from the system,
    // so a new bitmap costs no pass over its memory before it is drawn or
    // decoded into (null while empty). Borrowed pixels are not freed.
    Store m_pPixels;
};
