// Bitmap-font text drawn with one copy per text gives DrawBmpText's pixels
// to the bit: over every kind of target pixel, with glyphs of every alpha,
// cut at each edge of the target, ended by length or a zero byte, narrower
// than the font, and with characters the font has no whole glyph for.
#include "framework/hfc/HfcBmpTextRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcOffscreenContext.h"

namespace {

// A font of 128 glyphs of 5 x 7 whose pixels take every alpha there is,
// some of it cut short (its last glyph rows missing) when asked.
void MakeFont(CHfcBmp* font, int glyphRows)
{
    ASSERT_TRUE(font->Create(5, glyphRows));
    uint32_t seed = 12345;
    for (int y = 0; y < glyphRows; ++y)
        for (int x = 0; x < 5; ++x) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t pick = (seed >> 8) % 4;
            const uint32_t alpha = pick == 0 ? 0u : pick == 1 ? 255u : (seed >> 16) & 0xFF;
            font->SetPixel(x, y, alpha << 24 | ((seed >> 4) & 0xFFFFFF));
        }
}

// A target whose pixels differ: colours and alphas of every kind.
void Fill(CHfcBmp* target)
{
    uint32_t seed = 777;
    for (int y = 0; y < target->GetHeight(); ++y)
        for (int x = 0; x < target->GetWidth(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            target->SetPixel(x, y, seed);
        }
}

TEST(BmpTextRun, GivesDrawBmpTextsPixels)
{
    CHfcBmp font;
    MakeFont(&font, 128 * 7);
    CHfcBmp cutFont;
    MakeFont(&cutFont, 100 * 7 + 3);
    const std::string high = std::string("A") + static_cast<char>(0xC4) + "B";
    struct Case {
        const char* name;
        CHfcBmp* font;
        int x, y;
        std::string text;
        int length;
        int charWidth, charHeight;
    };
    const Case cases[] = {
        {"inside", &font, 3, 4, "Hello, world 123", 99, 0, 0},
        {"cut left and top", &font, -7, -3, "Cut~", 99, 0, 0},
        {"cut right and bottom", &font, 30, 26, "right edge", 99, 0, 0},
        {"outside", &font, 60, 40, "gone", 99, 0, 0},
        {"length ends it", &font, 1, 1, "longer than asked", 5, 0, 0},
        {"a zero byte ends it", &font, 1, 1, std::string("ab\0cd", 5), 5, 0, 0},
        {"nothing", &font, 1, 1, "", 9, 0, 0},
        {"narrower than the font", &font, 2, 2, "narrow", 99, 3, 7},
        {"shorter glyphs", &font, 2, 2, "short", 99, 5, 4},
        {"wider than the font", &font, 2, 2, "wide", 99, 8, 7},
        {"a code past the font", &font, 0, 9, high, 99, 0, 0},
        {"a cut font", &cutFont, 0, 9, "Zz{|}~ under", 99, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcOffscreenContext once(48, 32);
        CHfcOffscreenContext each(48, 32);
        Fill(once.GetBmp());
        Fill(each.GetBmp());
        HfcDrawBmpTextRun(&once, c.x, c.y, c.text.data(), c.length, c.font, c.charWidth, c.charHeight);
        each.DrawBmpText(c.x, c.y, c.text.data(), c.length, c.font, c.charWidth, c.charHeight);
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                differing += once.GetBmp()->GetPixel(x, y) != each.GetBmp()->GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
