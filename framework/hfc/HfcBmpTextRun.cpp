// Bitmap-font text drawn with one copy per text.
#include "framework/hfc/HfcBmpTextRun.h"

#include <algorithm>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcOffscreenContext.h"

namespace {
// Longer texts, or taller glyphs, are rare enough to go glyph by glyph.
constexpr int kMaxRunWidth = 1024;
constexpr int kMaxRunHeight = 64;
}  // namespace

void HfcDrawBmpTextRun(CHfcOffscreenContext* ctx, int x, int y, const char* text, int length, CHfcBmp* font,
                       int charWidth, int charHeight)
{
    if (ctx == nullptr || text == nullptr || font == nullptr || font->IsEmpty())
        return;
    const int w = charWidth != 0 ? charWidth : font->GetWidth();
    const int h = charHeight != 0 ? charHeight : font->GetHeight() / 128;
    int count = 0;
    bool whole = w > 0 && h > 0 && w <= font->GetWidth() && h <= kMaxRunHeight;
    for (; count < length && text[count] != '\0'; ++count) {
        const int code = static_cast<unsigned char>(text[count]);
        // A glyph cut by the font's end is drawn cut, or not at all.
        whole = whole && (code + 1) * h <= font->GetHeight();
    }
    if (count == 0)
        return;
    if (!whole || count * w > kMaxRunWidth) {
        ctx->DrawBmpText(x, y, text, length, font, charWidth, charHeight);
        return;
    }
    thread_local CHfcBmp t_mRun;
    if ((t_mRun.GetWidth() < count * w || t_mRun.GetHeight() < h) &&
        !t_mRun.Create(std::max(t_mRun.GetWidth(), count * w), std::max(t_mRun.GetHeight(), h))) {
        ctx->DrawBmpText(x, y, text, length, font, charWidth, charHeight);
        return;
    }
    for (int row = 0; row < h; ++row) {
        uint32_t* out = t_mRun.Row(row);
        for (int i = 0; i < count; ++i) {
            const uint32_t* glyph = font->Row(static_cast<unsigned char>(text[i]) * h + row);
            std::copy(glyph, glyph + w, out + i * w);
        }
    }
    ctx->CopyBmp(x, y, count * w, h, &t_mRun, 0, 0);
}
