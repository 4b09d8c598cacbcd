/*
 * Draws lines, shapes, text and bitmaps into a port bitmap, using the colours, pen width, font and
 * alpha that the setters leave in the context for later calls. Shapes and DrawText go to the
 * platform canvas with a target built from the port at each call, while bitmap copies are
 * composited here pixel by pixel. The integer and rectangle overloads convert their arguments and
 * end in one version that does the work. CopyBmp and both bitmap text methods end in CopyBmpAlpha,
 * which clips with ClipCopy and blends with Over. Without a usable port, shapes and DrawText draw
 * nothing.
 */
#include "framework/hfc/CHfcDrawContext.h"

#include <algorithm>
#include <cmath>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/HfcPixelRun.h"
#include "platform/qt/PlatCanvas.h"

namespace {
constexpr float kTwoPi = 6.2831855f;

// Dereferences the bitmap unchecked, so callers test HasPort first.
plat::CanvasTarget TargetOf(CHfcBmp* bmp)
{
    return plat::CanvasTarget{bmp->Pixels(), bmp->GetWidth(), bmp->GetHeight(), bmp->GetRowBytes()};
}

// Straight-alpha source-over of one pixel with the source alpha already
// scaled; what the window system does with a copied image.
inline uint32_t Over(uint32_t d, uint32_t s, uint32_t sa)
{
    // This return also keeps the divisions below defined: with sa at 1 or more, sw is at least
    // 255, so total cannot be zero even over a fully transparent destination.
    if (sa == 0)
        return d;
    if (sa >= 255)
        return (s & 0x00FFFFFFu) | 0xFF000000u;
    const uint32_t da = d >> 24;
    const uint32_t dw = da * (255 - sa);  // destination weight, scale 255*255
    const uint32_t sw = sa * 255;         // source weight, same scale
    // Example: sa 128 over an opaque pixel gives sw 32640 and dw 32385, so total is 65025 and the
    // out alpha 255. White over black then comes out as 128 in each channel.
    const uint32_t total = sw + dw;       // out alpha * 255
    const uint32_t oa = (total + 127) / 255;
    uint32_t out = std::min<uint32_t>(oa, 255) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF;
        const uint32_t dc = (d >> shift) & 0xFF;
        // Dividing by total instead of a fixed 255 keeps the result in straight alpha: over a
        // transparent destination dw is 0 and the source colour comes through unchanged. Adding
        // total / 2 rounds to the nearest value.
        const uint32_t c = (sc * sw + dc * dw + total / 2) / total;
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    return out;
}
}  // namespace

int HfcGetBmpTextWidth(const tagHfcBmpFontInfo* font, const char* text)
{
    if (font == nullptr || text == nullptr)
        return 0;
    int width = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        // Bytes from 128 up add nothing and would index past the ASCII advances.
        // DrawBmpTextProportional skips the same bytes, so measuring and drawing advance alike.
        if (*p < 128)
            width += font->aiAdvance[*p];
    }
    return width;
}

CHfcDrawContext::CHfcDrawContext() : CHfcDrawContext(nullptr) {}

CHfcDrawContext::CHfcDrawContext(CHfcBmp* port, std::function<void()> flush)
    : m_pPort(port), m_fnFlush(std::move(flush)), m_uBrushColor(0), m_uPenColor(0), m_fPenWidth(1.0f), m_fAlpha(1.0f),
      m_fCurX(0), m_fCurY(0), m_fFontSize(12.0f), m_fFontSpacing(0)
{
}

CHfcDrawContext::~CHfcDrawContext() = default;

bool CHfcDrawContext::HasPort() const
{
    return m_pPort != nullptr && !m_pPort->IsEmpty();
}

// Shrinks the copy in place, first to the source and then to the destination if one is given. The
// source step can move x and y, which the destination step then tests, so the order matters. After
// false the arguments may be partly adjusted and should not be used.
bool CHfcDrawContext::ClipCopy(int& x, int& y, int& w, int& h, int& srcX, int& srcY, const CHfcBmp* src,
                               const CHfcBmp* dst)
{
    if (src == nullptr || src->IsEmpty())
        return false;
    // Example: x 10, w 20, srcX -5 becomes x 15, w 15, srcX 0. The columns missing from the source
    // leave a gap on the left; the image itself does not shift.
    if (srcX < 0) {
        w += srcX;
        x -= srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        h += srcY;
        y -= srcY;
        srcY = 0;
    }
    if (srcX + w > src->GetWidth())
        w = src->GetWidth() - srcX;
    if (srcY + h > src->GetHeight())
        h = src->GetHeight() - srcY;
    if (dst != nullptr) {
        if (dst->IsEmpty())
            return false;
        // Example: x -3, w 10, srcX 0 becomes x 0, w 7, srcX 3. The width shrinks by as much as
        // srcX grows, so the source limit set above still holds.
        if (x < 0) {
            w += x;
            srcX -= x;
            x = 0;
        }
        if (y < 0) {
            h += y;
            srcY -= y;
            y = 0;
        }
        if (x + w > dst->GetWidth())
            w = dst->GetWidth() - x;
        if (y + h > dst->GetHeight())
            h = dst->GetHeight() - y;
    }
    // A copy wholly outside either bitmap reaches this point with a zero or negative size, which
    // is how it is rejected.
    return w > 0 && h > 0;
}

void CHfcDrawContext::MoveTo(float x, float y)
{
    // The pen position is kept at the pixel's centre: pixel 3, 4 is stored as 3.5, 4.5. LineTo
    // adds the same half to its end point, so both ends of a line match.
    m_fCurX = x + 0.5f;
    m_fCurY = y + 0.5f;
}

void CHfcDrawContext::MoveTo(int x, int y)
{
    MoveTo(static_cast<float>(x), static_cast<float>(y));
}

void CHfcDrawContext::LineTo(float x, float y)
{
    if (HasPort()) {
        plat::CanvasState s{m_fPenWidth, m_fAlpha, true};
        plat::CanvasLine(TargetOf(m_pPort), s, m_fCurX, m_fCurY, x + 0.5f, y + 0.5f, m_uPenColor);
    }
    // Runs without a port too, so the pen position stays right for the next call. It takes the
    // plain x and y because MoveTo adds the half itself.
    MoveTo(x, y);
}

void CHfcDrawContext::LineTo(int x, int y)
{
    LineTo(static_cast<float>(x), static_cast<float>(y));
}

void CHfcDrawContext::ClearRect(float x, float y, float w, float h)
{
    if (!HasPort())
        return;
    // The alpha is fixed at 1 here, so a value left by SetAlpha does not weaken a clear.
    plat::CanvasState s{m_fPenWidth, 1.0f, false};
    plat::CanvasRect(TargetOf(m_pPort), s, plat::CanvasFill::Clear, x, y, w, h, 0);
}

void CHfcDrawContext::ClearRect(int x, int y, int w, int h)
{
    ClearRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CHfcDrawContext::ClearRect(tagHfcRect* r)
{
    // The right and bottom edges are exclusive: left 10 and right 30 give a width of 20.
    if (r != nullptr)
        ClearRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CHfcDrawContext::FillRect(float x, float y, float w, float h)
{
    if (!HasPort())
        return;
    plat::CanvasState s{m_fPenWidth, m_fAlpha, false};
    plat::CanvasRect(TargetOf(m_pPort), s, plat::CanvasFill::Fill, x, y, w, h, m_uBrushColor);
}

void CHfcDrawContext::FillRect(int x, int y, int w, int h)
{
    FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CHfcDrawContext::FillRect(tagHfcRect* r)
{
    if (r != nullptr)
        FillRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CHfcDrawContext::FrameRect(float x, float y, float w, float h)
{
    if (!HasPort())
        return;
    plat::CanvasState s{m_fPenWidth, m_fAlpha, false};
    plat::CanvasRect(TargetOf(m_pPort), s, plat::CanvasFill::Stroke, x, y, w, h, m_uPenColor);
}

void CHfcDrawContext::FrameRect(int x, int y, int w, int h)
{
    FrameRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CHfcDrawContext::FrameRect(tagHfcRect* r)
{
    if (r != nullptr)
        FrameRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void CHfcDrawContext::FillCircle(float cx, float cy, float r)
{
    FillArc(cx, cy, r, 0.0f, kTwoPi, false);
}

void CHfcDrawContext::FrameCircle(float cx, float cy, float r)
{
    FrameArc(cx, cy, r, 0.0f, kTwoPi, false);
}

void CHfcDrawContext::FillArc(float cx, float cy, float r, float start, float end, bool clockwise)
{
    if (!HasPort())
        return;
    plat::CanvasState s{m_fPenWidth, m_fAlpha, true};
    plat::CanvasArc(TargetOf(m_pPort), s, plat::CanvasFill::Fill, true, cx, cy, r, start, end, clockwise,
                    m_uBrushColor);
}

void CHfcDrawContext::FillArc(float cx, float cy, float r, float start, float sweep)
{
    // The sign of the sweep picks the direction. Start 1 with sweep 0.5 ends at 0.5 with clockwise
    // set; sweep -0.5 ends at 1.5 with it unset. FrameArc and ClearArc convert the same way.
    FillArc(cx, cy, r, start, start - sweep, sweep >= 0);
}

void CHfcDrawContext::FrameArc(float cx, float cy, float r, float start, float end, bool clockwise)
{
    if (!HasPort())
        return;
    plat::CanvasState s{m_fPenWidth, m_fAlpha, true};
    // Through pixel centres, like the lines.
    plat::CanvasArc(TargetOf(m_pPort), s, plat::CanvasFill::Stroke, false, cx + 0.5f, cy + 0.5f, r, start, end,
                    clockwise, m_uPenColor);
}

void CHfcDrawContext::FrameArc(float cx, float cy, float r, float start, float sweep)
{
    FrameArc(cx, cy, r, start, start - sweep, sweep >= 0);
}

void CHfcDrawContext::ClearArc(float cx, float cy, float r, float start, float end, bool clockwise)
{
    if (!HasPort())
        return;
    plat::CanvasState s{m_fPenWidth, 1.0f, true};
    plat::CanvasArc(TargetOf(m_pPort), s, plat::CanvasFill::Clear, true, cx, cy, r, start, end, clockwise, 0);
}

void CHfcDrawContext::ClearArc(float cx, float cy, float r, float start, float sweep)
{
    ClearArc(cx, cy, r, start, start - sweep, sweep >= 0);
}

void CHfcDrawContext::CopyBmp(int x, int y, int w, int h, CHfcBmp* src, int srcX, int srcY)
{
    // The 1.0 is only this call's share: the context's alpha from SetAlpha still applies to a
    // plain copy.
    CopyBmpAlpha(x, y, w, h, src, 1.0f, srcX, srcY);
}

void CHfcDrawContext::CopyBmp(tagHfcRect* dst, CHfcBmp* src, int srcX, int srcY)
{
    if (dst != nullptr)
        CopyBmp(dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src, srcX, srcY);
}

void CHfcDrawContext::CopyBmpAlpha(int x, int y, int w, int h, CHfcBmp* src, float alpha, int srcX, int srcY)
{
    if (!HasPort()) {
        MacCopyBmpAlphaHIView(x, y, w, h, src, alpha, srcX, srcY);
        return;
    }
    // The window system clips to the port; the copy composites with the
    // source alpha scaled by `alpha` and the context's global alpha.
    if (!ClipCopy(x, y, w, h, srcX, srcY, src, m_pPort))
        return;
    // The caller's alpha may lie outside 0 to 1, so the product is clamped before it is turned
    // into an unsigned factor.
    const float scale = std::clamp(alpha * m_fAlpha, 0.0f, 1.0f);
    // The factor counts in 256ths, so full strength is exactly 256 and scaling is a shift. Alpha
    // 0.5 in a context at 0.5 gives 64, and a source alpha of 200 becomes 50.
    const uint32_t factor = static_cast<uint32_t>(std::lround(scale * 256.0f));
    for (int row = 0; row < h; ++row) {
        const uint32_t* s = src->Row(srcY + row) + srcX;
        uint32_t* d = m_pPort->Row(y + row) + x;
        // Whole rows of a layer are opaque (its background) or transparent
        // (where it shows the layers below): they are copied or left.
        if (HfcIsTransparentRun(s, w))
            continue;
        // The plain copy needs full strength as well as an opaque run, since a faded opaque row
        // must still mix with what lies beneath it.
        if (factor >= 256 && HfcIsOpaqueRun(s, w)) {
            std::copy(s, s + w, d);
            continue;
        }
        for (int col = 0; col < w; ++col) {
            uint32_t sa = s[col] >> 24;
            if (factor < 256)
                sa = (sa * factor) >> 8;
            d[col] = Over(d[col], s[col], sa);
        }
    }
}

void CHfcDrawContext::CopyBmpAlpha(tagHfcRect* dst, CHfcBmp* src, float alpha, int srcX, int srcY)
{
    if (dst != nullptr)
        CopyBmpAlpha(dst->left, dst->top, dst->right - dst->left, dst->bottom - dst->top, src, alpha, srcX, srcY);
}

void CHfcDrawContext::CopyBmpMax(int, int, int, int, CHfcBmp*, int, int) {}

void CHfcDrawContext::Scroll(tagHfcRect*, int, int) {}

void CHfcDrawContext::SetAlpha(float alpha)
{
    m_fAlpha = std::clamp(alpha, 0.0f, 1.0f);
}

void CHfcDrawContext::MacCopyBmpHIView(int, int, int, int, CHfcBmp*, int, int) {}

void CHfcDrawContext::MacCopyBmpAlphaHIView(int, int, int, int, CHfcBmp*, float, int, int) {}

void CHfcDrawContext::Flush()
{
    if (m_fnFlush)
        m_fnFlush();
}

void CHfcDrawContext::SetBrushColor(unsigned int colour)
{
    m_uBrushColor = colour;
}

void CHfcDrawContext::SetPenColor(unsigned int colour)
{
    m_uPenColor = colour;
}

void CHfcDrawContext::SetPenWidth(float width)
{
    m_fPenWidth = width;
}

void CHfcDrawContext::SetFont(const char* name, float size)
{
    // A null name is replaced because DrawText needs a valid string for c_str().
    m_sFontName = (name != nullptr) ? name : "";
    m_fFontSize = size;
}

void CHfcDrawContext::SetFontSize(float size)
{
    m_fFontSize = size;
}

void CHfcDrawContext::SetFontCharacterSpacing(float spacing)
{
    m_fFontSpacing = spacing;
}

void CHfcDrawContext::DrawText(float x, float y, const char* text, unsigned long length)
{
    if (!HasPort() || text == nullptr)
        return;
    plat::CanvasState s{m_fPenWidth, m_fAlpha, true};
    // The length is capped at the largest int, so a huge value cannot turn negative in the cast.
    const int n = static_cast<int>(std::min<unsigned long>(length, 0x7FFFFFFF));
    plat::CanvasText(TargetOf(m_pPort), s, x, y, text, n, m_sFontName.c_str(), m_fFontSize, m_fFontSpacing,
                     m_uBrushColor);
}

void CHfcDrawContext::DrawBmpText(int x, int y, const char* text, int length, CHfcBmp* font, int charWidth,
                                  int charHeight)
{
    if (text == nullptr || font == nullptr || font->IsEmpty())
        return;
    if (charWidth == 0)
        charWidth = font->GetWidth();
    // The font image is a single column of 128 equal cells, indexed by character code. An image
    // 1280 high gives cells of 10, and 'A' (65) starts at row 650.
    if (charHeight == 0)
        charHeight = font->GetHeight() / 128;
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        // With the default height, codes from 128 up start below the image, so ClipCopy rejects
        // the copy and only x advances.
        CopyBmp(x, y, charWidth, charHeight, font, 0, code * charHeight);
        x += charWidth;
    }
}

void CHfcDrawContext::DrawBmpTextProportional(int x, int y, const char* text, int maxWidth, tagHfcBmpFontInfo* font,
                                              unsigned int colour)
{
    if (text == nullptr || font == nullptr || font->pBmp == nullptr || font->pBmp->IsEmpty() || font->iHeight <= 0)
        return;
    // Holds one recoloured glyph at a time and is reused for each character, leaving the font
    // image itself unchanged.
    CHfcBmp work;
    if (!work.Create(font->pBmp->GetWidth(), font->iHeight))
        return;
    int remaining = maxWidth;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const int c = *p;
        if (c >= 128)
            continue;
        // The glyph's whole cell must lie inside the font image: at height 16, 'A' (65) needs 66 *
        // 16 = 1056 rows.
        if ((c + 1) * font->iHeight <= font->pBmp->GetHeight())
            work.FilterColor(colour, font->pBmp, 0, c * font->iHeight);
        else
            work.Create(work.GetWidth(), work.GetHeight());
        // The last glyph is cut at the limit. With maxWidth 20 and advances of 8, the third glyph
        // has 4 pixels left and is drawn at most 4 wide.
        CopyBmp(x, y, std::min(font->aiDrawWidth[c], remaining), font->iHeight, &work, 0, 0);
        // Tested before the subtraction. An advance that uses up exactly what remains also ends
        // the text, since the next glyph would have no room.
        const bool last = remaining <= font->aiAdvance[c];
        remaining -= font->aiAdvance[c];
        if (last)
            break;
        x += font->aiAdvance[c];
    }
}

void CHfcDrawContext::SetSmoothingMode(int) {}
