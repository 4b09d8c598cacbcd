/*
 * Draws into a 32-bit bitmap in memory, either one the context made and deletes itself or one lent
 * by the caller. The pixel copies first clip the rectangle through ClipCopy, then blend, take the
 * maximum or subtract, working on alpha, red, green and blue from the top byte down. Blending is
 * done in integers, with 8-bit values widened to 16. Text is copied glyph by glyph from a font
 * bitmap through the same copies, and CopyToContext hands the picture on to another context.
 */
#include "framework/hfc/CHfcOffscreenContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/HfcPixelRun.h"
#include "framework/hfc/HfcUtility.h"

namespace {
// Widens 0..255 to 255..65535: 255 becomes 65535 exactly, but 0 becomes 255, so even a zero alpha
// keeps a small weight.
inline uint32_t C16(uint32_t v)
{
    return v * 256 + 255;
}

inline uint32_t Channel(uint32_t p, int shift)
{
    return (p >> shift) & 0xFF;
}

// One colour channel: ((65535 - A16) * C16(D) + W * C16(S)) >> 24.
inline uint32_t Blend(uint32_t d, uint32_t s, uint32_t destWeight, uint32_t srcWeight)
{
    // Needs 64 bits: CopyBmpAlpha may pass weights that add up to 65280 + 65535, and the result
    // can then reach 510, which the caller has to limit.
    const uint64_t v = static_cast<uint64_t>(destWeight) * C16(d) + static_cast<uint64_t>(srcWeight) * C16(s);
    return static_cast<uint32_t>(v >> 24);
}

// The same where the two weights add up to 65535 (a plain copy): the sum
// then stays below 65535 * 65535, within 32 bits, which lets the compiler
// blend several pixels at once.
inline uint32_t BlendComplement(uint32_t d, uint32_t s, uint32_t srcWeight)
{
    return ((65535 - srcWeight) * C16(d) + srcWeight * C16(s)) >> 24;
}

// The copy formula of one pixel (see CopyBmp).
inline uint32_t CopyPixel(uint32_t sp, uint32_t dp)
{
    // White with alpha 128 over black: a16 is 33023 and each colour channel comes out as 129.
    const uint32_t a16 = C16(sp >> 24);
    const uint32_t b = BlendComplement(Channel(dp, 0), Channel(sp, 0), a16);
    const uint32_t g = BlendComplement(Channel(dp, 8), Channel(sp, 8), a16);
    const uint32_t r = BlendComplement(Channel(dp, 16), Channel(sp, 16), a16);
    // Works out as the two alphas plus 1, so 0 and 128 give 129. The limit keeps a larger sum from
    // losing its top bit in the shift below.
    const uint32_t a = std::min<uint32_t>(255, (C16(dp >> 24) + a16) >> 8);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// dst pixel = op(src pixel, dst pixel) over a rectangle already clipped to
// both bitmaps.
template <class Op>
inline void CombinePixels(CHfcBmp* dst, int x, int y, int w, int h, const CHfcBmp* src, int srcX, int srcY, Op op)
{
    for (int row = 0; row < h; ++row) {
        const uint32_t* s = src->Row(srcY + row) + srcX;
        uint32_t* d = dst->Row(y + row) + x;
        for (int col = 0; col < w; ++col)
            d[col] = op(s[col], d[col]);
    }
}

// Calls draw(x) for each glyph of the text (up to its end or length
// characters, 0: all), x advancing by the glyph width.
template <class Draw>
inline void ForEachGlyph(const tagHfcCharTextParam* param, int x, const char* text, int length, Draw draw)
{
    if (param == nullptr || text == nullptr)
        return;
    if (length == 0)
        length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        // The cast keeps codes above 127 positive, since they select a row of the font bitmap.
        draw(x, static_cast<unsigned char>(text[i]));
        x += param->iAdvance;
    }
}
}  // namespace

CHfcOffscreenContext::CHfcOffscreenContext(int width, int height)
    : CHfcDrawContext(nullptr), m_pBmp(new CHfcBmp), m_bOwnsBmp(true)
{
    m_pBmp->Create(width, height);
    // The base was constructed with null because the bitmap did not exist yet; it gets its port
    // here.
    m_pPort = m_pBmp;
}

// The bitmap stays the caller's and must outlive the context. With null, the sizes are 0 and the
// copies do nothing.
CHfcOffscreenContext::CHfcOffscreenContext(CHfcBmp* bitmap) : CHfcDrawContext(bitmap), m_pBmp(bitmap), m_bOwnsBmp(false)
{
}

CHfcOffscreenContext::~CHfcOffscreenContext()
{
    if (m_bOwnsBmp) {
        m_pBmp->Destroy();
        delete m_pBmp;
    }
}

int CHfcOffscreenContext::GetWidth() const
{
    return m_pBmp != nullptr ? m_pBmp->GetWidth() : 0;
}

int CHfcOffscreenContext::GetHeight() const
{
    return m_pBmp != nullptr ? m_pBmp->GetHeight() : 0;
}

void CHfcOffscreenContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY)
{
    if (m_pBmp == nullptr || !ClipCopy(x, y, w, h, srcX, srcY, src, m_pBmp))
        return;
    // A local width: the stores below cannot reach it, so the loops count.
    const int width = w;
    for (int row = 0; row < h; ++row) {
        const uint32_t* s = src->Row(srcY + row) + srcX;
        uint32_t* d = m_pBmp->Row(y + row) + x;
        // An opaque source pixel comes out of the formula unchanged (each
        // channel (65535 x C16(S)) >> 24 is S, the alpha 255): rows of them,
        // as page backgrounds are, are copied.
        if (HfcIsOpaqueRun(s, width)) {
            std::copy(s, s + width, d);
            continue;
        }
        for (int col = 0; col < width; ++col)
            d[col] = CopyPixel(s[col], d[col]);
    }
}

void CHfcOffscreenContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int srcX, int srcY)
{
    // A premultiplied target is left untouched; only the source may be premultiplied.
    if (m_pBmp == nullptr || m_pBmp->IsPreMultiplied() || !ClipCopy(x, y, w, h, srcX, srcY, src, m_pBmp))
        return;
    const bool preMultiplied = src->IsPreMultiplied();
    // Premultiplied colours already contain their pixel's alpha, so they are weighted by the
    // overall alpha alone, while other sources use the scaled pixel alpha. With alpha 0.5 and a
    // pixel alpha of 200, preWeight is 32767, scaled is 100 and a16 is 25855.
    const uint32_t preWeight = static_cast<uint32_t>(std::clamp(65535.0f * alpha, 0.0f, 65535.0f));
    CombinePixels(m_pBmp, x, y, w, h, src, srcX, srcY, [&](uint32_t sp, uint32_t dp) {
        const uint32_t scaled = static_cast<uint32_t>(std::clamp(static_cast<float>(sp >> 24) * alpha, 0.0f, 255.0f));
        const uint32_t a16 = C16(scaled);
        const uint32_t sw = preMultiplied ? preWeight : a16;
        const uint32_t b = Blend(Channel(dp, 0), Channel(sp, 0), 65535 - a16, sw);
        const uint32_t g = Blend(Channel(dp, 8), Channel(sp, 8), 65535 - a16, sw);
        const uint32_t r = Blend(Channel(dp, 16), Channel(sp, 16), 65535 - a16, sw);
        const uint32_t a = std::min<uint32_t>(255, scaled + (dp >> 24) + 1);
        // With a premultiplied source the weights can exceed 65535 together; unlimited, a channel
        // would spill into the one above it.
        return (a << 24) | (std::min<uint32_t>(r, 255) << 16) | (std::min<uint32_t>(g, 255) << 8) |
               std::min<uint32_t>(b, 255);
    });
}

void CHfcOffscreenContext::CopyBmpMax(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY)
{
    if (m_pBmp == nullptr || !ClipCopy(x, y, w, h, srcX, srcY, src, m_pBmp))
        return;
    CombinePixels(m_pBmp, x, y, w, h, src, srcX, srcY, [](uint32_t sp, uint32_t dp) {
        // A fully transparent source pixel changes nothing, even if its colour bytes are set.
        // Otherwise alpha takes part like a colour: 0xFF105010 over 0x80204060 gives 0xFF205060.
        if ((sp >> 24) == 0)
            return dp;
        uint32_t out = 0;
        for (int shift = 0; shift <= 24; shift += 8)
            out |= std::max(Channel(dp, shift), Channel(sp, shift)) << shift;
        return out;
    });
}

void CHfcOffscreenContext::CopyBmpSubUsingAlpha(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY)
{
    if (m_pBmp == nullptr || !ClipCopy(x, y, w, h, srcX, srcY, src, m_pBmp))
        return;
    CombinePixels(m_pBmp, x, y, w, h, src, srcX, srcY, [](uint32_t sp, uint32_t dp) {
        // Only the source's alpha is used, taken from all four target channels and stopped at 0:
        // alpha 0x40 turns 0xFF804020 into 0xBF400000.
        const int sa = static_cast<int>(sp >> 24);
        uint32_t out = 0;
        for (int shift = 0; shift <= 24; shift += 8)
            out |= static_cast<uint32_t>(std::max(0, static_cast<int>(Channel(dp, shift)) - sa)) << shift;
        return out;
    });
}

void CHfcOffscreenContext::MoveRect(tagHfcRect* rect, int dx, int dy)
{
    if (rect == nullptr || m_pBmp == nullptr || m_pBmp->IsEmpty())
        return;
    const int bw = m_pBmp->GetWidth(), bh = m_pBmp->GetHeight();
    // Source clipped to the bitmap, then the destination likewise.
    int sx0 = std::max(0, rect->left), sy0 = std::max(0, rect->top);
    int sx1 = std::min(bw, rect->right), sy1 = std::min(bh, rect->bottom);
    int dx0 = std::max(0, sx0 + dx), dy0 = std::max(0, sy0 + dy);
    int dx1 = std::min(bw, sx1 + dx), dy1 = std::min(bh, sy1 + dy);
    const int w = dx1 - dx0, h = dy1 - dy0;
    if (w <= 0 || h <= 0)
        return;
    // Whatever the target clipping cut off must also come off the source. In a bitmap 100 wide,
    // moving columns 0 to 50 by dx = -10 leaves target columns 0 to 40, read from column 10 on.
    sx0 = dx0 - dx;
    sy0 = dy0 - dy;
    const size_t bytes = static_cast<size_t>(w) * 4;
    // Source and target may overlap. Moving down, the rows go from the bottom up so that each is
    // read before it is overwritten; otherwise top down does the same. Within a row, memmove copes
    // with the overlap.
    if (dy > 0) {
        for (int row = h - 1; row >= 0; --row)
            std::memmove(m_pBmp->Row(dy0 + row) + dx0, m_pBmp->Row(sy0 + row) + sx0, bytes);
    } else {
        for (int row = 0; row < h; ++row)
            std::memmove(m_pBmp->Row(dy0 + row) + dx0, m_pBmp->Row(sy0 + row) + sx0, bytes);
    }
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* dst)
{
    // The target's own CopyBmp does the drawing, so its blending rules apply rather than a plain
    // overwrite.
    if (dst != nullptr && m_pBmp != nullptr)
        dst->CopyBmp(0, 0, m_pBmp->GetWidth(), m_pBmp->GetHeight(), m_pBmp, 0, 0);
}

void CHfcOffscreenContext::CopyToContext(CHfcDrawContext* dst, int x, int y, int w, int h, int srcX, int srcY)
{
    if (dst != nullptr && m_pBmp != nullptr)
        dst->CopyBmp(x, y, w, h, m_pBmp, srcX, srcY);
}

bool CHfcOffscreenContext::Resize(int width, int height)
{
    // A size that cannot be made leaves the bitmap as it was.
    if (m_pBmp == nullptr || width <= 0 || height <= 0) {
        HfcDebugPrintf("Failed to resize.");
        return false;
    }
    // A lent bitmap is resized too, so its owner sees the new size.
    if (!m_pBmp->Resize(width, height)) {
        HfcDebugPrintf("Failed to resize.");
        return false;
    }
    m_pPort = m_pBmp;
    return true;
}

void CHfcOffscreenContext::CharTextOut(tagHfcCharTextParam* param, int x, int y, const char* text, int length)
{
    ForEachGlyph(param, x, text, length, [&](int gx, int code) {
        // Glyphs are stacked in one column by character code: with a height of 12, 'A' (65) starts
        // at row 780. A null param never gets here, as ForEachGlyph returns first.
        CopyBmp(gx, y, param->iAdvance, param->iHeight, param->pBmp, 0, code * param->iHeight);
    });
}

void CHfcOffscreenContext::CharTextOutAlpha(tagHfcCharTextParam* param, int x, int y, const char* text, int length,
                                            float alpha)
{
    ForEachGlyph(param, x, text, length, [&](int gx, int code) {
        // Follows CopyBmpAlpha's rules, so no text appears on a premultiplied bitmap.
        CopyBmpAlpha(gx, y, param->iAdvance, param->iHeight, param->pBmp, alpha, 0, code * param->iHeight);
    });
}
