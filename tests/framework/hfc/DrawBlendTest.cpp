// Blending loops of the offscreen context, premultiplication and the clipping
// rule shared by every bitmap copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcOffscreenContext.h"

namespace {
// Nothing is masked, so each part must lie in 0..255. A larger value would spill into the part
// above it.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The bitmap stays with the caller. It is returned as a pointer so that the result can go straight
// into a call that takes a source.
CHfcBmp* Solid(CHfcBmp& bmp, int w, int h, uint32_t pixel)
{
    bmp.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bmp.SetPixel(x, y, pixel);
    return &bmp;
}

struct BlendCase {
    uint32_t src;
    uint32_t dst;
    uint32_t expected;
};

// A row of source pixels whose alpha is given per column.
struct RowCase {
    const char* name;
    // This is a plain function pointer, so only lambdas without captures can be used in the
    // tables.
    uint32_t (*alpha)(int column);
};
}  // namespace

TEST(DrawBlend, CopyBmpFollowsTheFixedPointFormula)
{
    // Each 8-bit value c is widened to c * 256 + 255 before blending. For 200 with alpha 128 over
    // 100 that is (32512 * 25855 + 33023 * 51455) >> 24 = 151. Under a transparent source, 255
    // drops to 254 because the destination's weight is 65280 and not 65535.
    const BlendCase cases[] = {
        // Fully transparent source: 100 stays 100, 255 becomes 254, alpha + 1.
        {Argb(0, 0, 0, 0), Argb(10, 100, 255, 100), Argb(11, 100, 254, 100)},
        // Opaque 200 over 0 gives 200; alpha is capped at 255.
        {Argb(255, 200, 200, 200), Argb(255, 0, 0, 0), Argb(255, 200, 200, 200)},
        // 200 with alpha 128 over 100 gives 151; alpha 128 + 100 + 1.
        {Argb(128, 200, 200, 200), Argb(100, 100, 100, 100), Argb(229, 151, 151, 151)},
        {Argb(0, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0)},
    };
    for (const BlendCase& c : cases) {
        CHfcBmp src;
        Solid(src, 1, 1, c.src);
        CHfcOffscreenContext ctx(1, 1);
        ctx.GetBmp()->SetPixel(0, 0, c.dst);
        ctx.CopyBmp(0, 0, 1, 1, &src, 0, 0);
        EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), c.expected) << std::hex << c.src << " over " << c.dst;
    }
}

// Whole rows are copied at once where they allow it (all opaque, all
// transparent): every pixel of a row still comes out as the formula says,
// computed here one pixel at a time in 64 bits.
TEST(DrawBlend, RowsOfEveryKindFollowTheFormulaPixelForPixel)
{
    // The shift by 24 undoes both scalings: 16 bits for the weight and 8 for the widened colour.
    // The sum can exceed the signed 32-bit range, hence the 64-bit values.
    auto formula = [](uint32_t s, uint32_t d) {
        const uint64_t a16 = (s >> 24) * 256 + 255;
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint64_t sc = ((s >> shift) & 0xFF) * 256 + 255;
            const uint64_t dc = ((d >> shift) & 0xFF) * 256 + 255;
            out |= static_cast<uint32_t>(((65535 - a16) * dc + a16 * sc) >> 24) << shift;
        }
        // The alphas are added and not weighted. Alpha 128 over 100 gives (25855 + 33023) >> 8 =
        // 229, and the cap is needed once the sum passes 255.
        const uint32_t a = std::min<uint32_t>(255, (((d >> 24) * 256 + 255) + static_cast<uint32_t>(a16)) >> 8);
        return out | (a << 24);
    };
    // The last row has its only pixel that is not opaque at column 63, the end of the 64. A test
    // for an opaque row that stopped one pixel early would copy it unblended.
    const RowCase cases[] = {
        {"opaque", [](int) { return 255u; }},
        {"transparent", [](int) { return 0u; }},
        {"mixed", [](int column) { return column % 4 == 0 ? 255u : static_cast<uint32_t>(column * 37) % 256; }},
        {"opaque but the last", [](int column) { return column == 63 ? 254u : 255u; }},
    };
    constexpr int kWidth = 64;
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcBmp src;
        src.Create(kWidth, 1);
        CHfcOffscreenContext ctx(kWidth, 1);
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = static_cast<uint32_t>(x) * 4;
            src.SetPixel(x, 0, Argb(c.alpha(x), v, 255 - v, (v * 7) % 256));
            ctx.GetBmp()->SetPixel(x, 0, Argb((v * 3) % 256, 255 - v, v % 2 == 0 ? 255 : 0, v));
        }
        // The expected values are worked out before the copy, because CopyBmp overwrites the
        // destination pixels they depend on.
        std::vector<uint32_t> expected;
        for (int x = 0; x < kWidth; ++x)
            expected.push_back(formula(src.GetPixel(x, 0), ctx.GetBmp()->GetPixel(x, 0)));
        ctx.CopyBmp(0, 0, kWidth, 1, &src, 0, 0);
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(ctx.GetBmp()->GetPixel(x, 0), expected[static_cast<size_t>(x)]) << x;
    }
}

TEST(DrawBlend, CopyBmpAlphaScalesTheSourceAlpha)
{
    CHfcBmp src;
    Solid(src, 1, 1, Argb(255, 200, 200, 200));
    CHfcOffscreenContext ctx(1, 1);
    ctx.GetBmp()->SetPixel(0, 0, Argb(0, 100, 100, 100));
    // a' = trunc(255 * 0.5) = 127: like a source alpha of 127.
    ctx.CopyBmpAlpha(0, 0, 1, 1, &src, 0.5f, 0, 0);
    CHfcBmp ref;
    Solid(ref, 1, 1, Argb(127, 200, 200, 200));
    CHfcOffscreenContext expect(1, 1);
    expect.GetBmp()->SetPixel(0, 0, Argb(0, 100, 100, 100));
    expect.CopyBmp(0, 0, 1, 1, &ref, 0, 0);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), expect.GetBmp()->GetPixel(0, 0));
    // The destination starts with alpha 0, so the sum is (255 + 32767) >> 8 = 128, one more than
    // the source alpha of 127.
    EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0) >> 24, 128u);

    // A premultiplied destination takes no alpha copies.
    CHfcOffscreenContext pre(1, 1);
    pre.GetBmp()->SetPixel(0, 0, Argb(255, 1, 2, 3));
    pre.GetBmp()->MakeAlphaPreMultiplied();
    // Premultiplying at alpha 255 leaves the colour 1, 2, 3 alone. The opaque source of 200 would
    // clearly change it if the copy were carried out.
    const uint32_t before = pre.GetBmp()->GetPixel(0, 0);
    pre.CopyBmpAlpha(0, 0, 1, 1, &src, 1.0f, 0, 0);
    EXPECT_EQ(pre.GetBmp()->GetPixel(0, 0), before);
}

TEST(DrawBlend, CopyBmpAlphaOfAPremultipliedSourceWeighsByAlphaAlone)
{
    CHfcBmp src;
    Solid(src, 1, 1, Argb(128, 200, 200, 200));
    src.MakeAlphaPreMultiplied();  // colour 200 * 129 >> 8 = 100
    CHfcOffscreenContext ctx(1, 1);
    ctx.GetBmp()->SetPixel(0, 0, Argb(0, 0, 0, 0));
    // The colour already contains its alpha, so it is added at full weight and only the
    // destination is scaled by the source alpha. Weighting the 100 a second time would give 51
    // instead of 101.
    ctx.CopyBmpAlpha(0, 0, 1, 1, &src, 1.0f, 0, 0);
    // (65535 - 33023) * 255 + 65535 * 25855 >> 24 = 101
    EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), Argb(129, 101, 101, 101));
}

TEST(DrawBlend, MakeAlphaPreMultipliedOnce)
{
    CHfcBmp bmp;
    bmp.Create(3, 1);
    bmp.SetPixel(0, 0, Argb(255, 10, 20, 30));
    bmp.SetPixel(1, 0, Argb(0, 10, 20, 30));
    bmp.SetPixel(2, 0, Argb(128, 200, 200, 200));
    bmp.MakeAlphaPreMultiplied();
    EXPECT_EQ(bmp.GetPixel(0, 0), Argb(255, 10, 20, 30));
    EXPECT_EQ(bmp.GetPixel(1, 0), Argb(0, 0, 0, 0));
    EXPECT_EQ(bmp.GetPixel(2, 0), Argb(128, 100, 100, 100));
    // The bitmap remembers that it is premultiplied, so the second call does nothing. Applied
    // again, the rule would turn 100 into 100 * 129 >> 8 = 50.
    bmp.MakeAlphaPreMultiplied();
    EXPECT_EQ(bmp.GetPixel(2, 0), Argb(128, 100, 100, 100));
}

TEST(DrawBlend, CopyBmpMaxSkipsTransparentSourcePixels)
{
    CHfcBmp src;
    src.Create(2, 1);
    // This pixel is invisible but white. Without the skip it would win the maximum in every
    // channel.
    src.SetPixel(0, 0, Argb(0, 255, 255, 255));
    // An alpha of 1 is enough to take part, and it does not scale the colour. The maximum is taken
    // per channel: 9 over 5, 200 over 9 and 9 over 0.
    src.SetPixel(1, 0, Argb(1, 5, 200, 0));
    CHfcOffscreenContext ctx(2, 1);
    ctx.GetBmp()->SetPixel(0, 0, Argb(9, 9, 9, 9));
    ctx.GetBmp()->SetPixel(1, 0, Argb(9, 9, 9, 9));
    ctx.CopyBmpMax(0, 0, 2, 1, &src, 0, 0);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), Argb(9, 9, 9, 9));
    EXPECT_EQ(ctx.GetBmp()->GetPixel(1, 0), Argb(9, 9, 200, 9));
}

TEST(DrawBlend, SubUsingAlphaAndFilterColor)
{
    CHfcBmp src;
    Solid(src, 1, 1, Argb(50, 0, 0, 0));
    CHfcOffscreenContext ctx(1, 1);
    ctx.GetBmp()->SetPixel(0, 0, Argb(255, 40, 100, 50));
    // The source's alpha of 50 is subtracted from every destination channel, stopping at 0: 255
    // becomes 205, 100 becomes 50, and both 40 and 50 become 0.
    ctx.CopyBmpSubUsingAlpha(0, 0, 1, 1, &src, 0, 0);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0), Argb(205, 0, 50, 0));

    CHfcBmp glyph;
    Solid(glyph, 1, 2, Argb(255, 255, 128, 0));
    CHfcBmp tinted;
    tinted.Create(1, 1);
    // Channels are multiplied and shifted right by 8, so even 255 * 255 gives 254, and alpha is
    // 255 * 128 >> 8 = 127. The offset 0,1 picks the second row of the glyph.
    tinted.FilterColor(Argb(128, 255, 0, 255), &glyph, 0, 1);
    EXPECT_EQ(tinted.GetPixel(0, 0), Argb(127, 254, 0, 0));
}

TEST(DrawClip, NegativeSourceOffsetShortensAndMovesRight)
{
    CHfcBmp src;
    Solid(src, 10, 1, Argb(255, 255, 0, 0));
    CHfcOffscreenContext ctx(20, 1);
    // The three source columns left of the bitmap do not exist. The target start moves along with
    // them, so the remaining pixels land where they would have landed anyway.
    ctx.CopyBmp(5, 0, 10, 1, &src, -3, 0);
    for (int x = 0; x < 20; ++x) {
        const bool drawn = x >= 8 && x < 15;  // 7 pixels from x = 8
        EXPECT_EQ(ctx.GetBmp()->GetPixel(x, 0) != 0, drawn) << x;
    }
}

TEST(DrawClip, CasesOfTheSharedRule)
{
    CHfcBmp src;
    src.Create(10, 10);
    CHfcBmp dst;
    dst.Create(20, 20);
    // The first six numbers go into the clipping and those starting with e are expected back. They
    // matter only where any is true.
    struct Case {
        int x, y, w, h, sx, sy;
        bool any;
        int ex, ey, ew, eh, esx, esy;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 10, 10, 0, 0, true, 0, 0, 10, 10, 0, 0},
        {5, 5, 10, 10, -3, -2, true, 8, 7, 7, 8, 0, 0},
        {0, 0, 10, 10, 4, 6, true, 0, 0, 6, 4, 4, 6},
        {0, 0, 5, 5, 10, 0, false, 0, 0, 0, 0, 0, 0},    // source entirely outside
        {0, 0, 5, 5, -5, 0, false, 0, 0, 0, 0, 0, 0},
        {-4, -1, 10, 10, 0, 0, true, 0, 0, 6, 9, 4, 1},  // destination clipping
        {15, 18, 10, 10, 0, 0, true, 15, 18, 5, 2, 0, 0},
        {20, 0, 10, 10, 0, 0, false, 0, 0, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // ClipCopy adjusts its arguments in place, so it works on copies. For target x 5 and
        // source x -3 it leaves x = 8, w = 7 and sx = 0; for target x -4 it leaves x = 0, w = 6
        // and sx = 4.
        int x = c.x, y = c.y, w = c.w, h = c.h, sx = c.sx, sy = c.sy;
        const bool any = CHfcDrawContext::ClipCopy(x, y, w, h, sx, sy, &src, &dst);
        ASSERT_EQ(any, c.any) << c.x << "," << c.y << " src " << c.sx << "," << c.sy;
        if (any) {
            EXPECT_EQ(x, c.ex);
            EXPECT_EQ(y, c.ey);
            EXPECT_EQ(w, c.ew);
            EXPECT_EQ(h, c.eh);
            EXPECT_EQ(sx, c.esx);
            EXPECT_EQ(sy, c.esy);
        }
    }
}

TEST(DrawClip, MoveRectKeepsOverlappingAreasIntact)
{
    CHfcOffscreenContext ctx(6, 6);
    CHfcBmp* b = ctx.GetBmp();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            b->SetPixel(x, y, static_cast<uint32_t>(y * 10 + x + 1));
    tagHfcRect r{0, 0, 4, 4};
    // Source and target overlap. Copying from the top left would overwrite the 12 at 1,1 with 1
    // before it was moved, and 2,2 would then get 1.
    ctx.MoveRect(&r, 1, 1);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(b->GetPixel(x + 1, y + 1), static_cast<uint32_t>(y * 10 + x + 1));
    EXPECT_EQ(b->GetPixel(0, 0), 1u);  // the uncovered area keeps its pixels
    tagHfcRect back{1, 1, 5, 5};
    // Moving up and left needs the opposite copying order, so both directions are tried.
    ctx.MoveRect(&back, -1, -1);
    EXPECT_EQ(b->GetPixel(0, 0), 1u);
    // The value 3 * 10 + 3 + 1 = 34 went to 4,4 and has come back unchanged.
    EXPECT_EQ(b->GetPixel(3, 3), 34u);
}

TEST(DrawText, BmpTextStopsAtZeroAndAdvances)
{
    // A strip of 128 bands of 2 x 1; band c holds colour c.
    CHfcBmp font;
    font.Create(2, 128);
    for (int c = 0; c < 128; ++c) {
        font.SetPixel(0, c, Argb(255, 0, 0, static_cast<uint32_t>(c)));
        font.SetPixel(1, c, Argb(255, 0, 0, static_cast<uint32_t>(c)));
    }
    CHfcOffscreenContext ctx(10, 1);
    const char text[] = {'A', 'B', '\0', 'C', 'D'};
    // Each character code selects the band to draw, and the pen moves on by the strip's width of
    // 2. A therefore starts at 0 and B at 2. The zero ends the text although the length says 5, so
    // nothing is drawn at 4.
    ctx.DrawBmpText(0, 0, text, 5, &font, 0, 0);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(0, 0) & 0xFF, static_cast<uint32_t>('A'));
    EXPECT_EQ(ctx.GetBmp()->GetPixel(2, 0) & 0xFF, static_cast<uint32_t>('B'));
    EXPECT_EQ(ctx.GetBmp()->GetPixel(4, 0), 0u);
}

TEST(DrawWindowContext, CopiesCompositeOverThePort)
{
    CHfcBmp port;
    Solid(port, 2, 1, Argb(255, 0, 0, 0));
    CHfcBmp src;
    src.Create(2, 1);
    src.SetPixel(0, 0, Argb(0, 255, 255, 255));
    src.SetPixel(1, 0, Argb(255, 10, 20, 30));
    int flushed = 0;
    // Drawing goes straight into the port bitmap. The callback runs for the explicit Flush and not
    // for the copy before it.
    CHfcDrawContext ctx(&port, [&] { ++flushed; });
    ctx.CopyBmp(0, 0, 2, 1, &src, 0, 0);
    EXPECT_EQ(port.GetPixel(0, 0), Argb(255, 0, 0, 0));  // transparent leaves the port
    EXPECT_EQ(port.GetPixel(1, 0), Argb(255, 10, 20, 30));
    ctx.Flush();
    EXPECT_EQ(flushed, 1);

    CHfcBmp half;
    Solid(half, 1, 1, Argb(255, 255, 255, 255));
    ctx.CopyBmpAlpha(0, 0, 1, 1, &half, 0.5f, 0, 0);
    // White at half strength over black lies near 127.5, so a difference of 1 leaves room for
    // rounding.
    EXPECT_NEAR(static_cast<int>(port.GetPixel(0, 0) & 0xFF), 128, 1);
}

// A row copied to a window in one piece gives what its pixels copied one by
// one give: opaque rows replace the port, transparent rows leave it.
TEST(DrawWindowContext, RowsCopyAsTheirPixelsDo)
{
    const RowCase cases[] = {
        {"opaque", [](int) { return 255u; }},
        {"transparent", [](int) { return 0u; }},
        {"mixed", [](int column) { return static_cast<uint32_t>(column * 53) % 256; }},
    };
    constexpr int kWidth = 40;
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHfcBmp src;
        src.Create(kWidth, 1);
        CHfcBmp whole, single;
        whole.Create(kWidth, 1);
        single.Create(kWidth, 1);
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t v = static_cast<uint32_t>(x) * 6;
            src.SetPixel(x, 0, Argb(c.alpha(x), v, 255 - v, 128));
            whole.SetPixel(x, 0, Argb(255, 255 - v, v, 7));
            // Both ports must start out identical, otherwise the final comparison would say
            // nothing about the copying.
            single.SetPixel(x, 0, whole.GetPixel(x, 0));
        }
        CHfcDrawContext(&whole).CopyBmp(0, 0, kWidth, 1, &src, 0, 0);
        CHfcDrawContext one(&single);
        for (int x = 0; x < kWidth; ++x)
            one.CopyBmp(x, 0, 1, 1, &src, x, 0);
        for (int x = 0; x < kWidth; ++x) {
            EXPECT_EQ(whole.GetPixel(x, 0), single.GetPixel(x, 0)) << x;
            // The two ways could agree and both be wrong. Opaque pixels are therefore also
            // compared with the source, alpha included.
            if (c.alpha(x) == 255) {
                EXPECT_EQ(whole.GetPixel(x, 0), src.GetPixel(x, 0)) << x;
            }
        }
    }
}

TEST(DrawVector, FillAndClearRect)
{
    CHfcOffscreenContext ctx(8, 8);
    ctx.SetBrushColor(Argb(255, 0, 255, 0));
    // The arguments are position and size, so the rectangle covers 2 to 5 in both directions. The
    // pixels at 1,1 and 6,6 lie just outside it.
    ctx.FillRect(2, 2, 4, 4);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(2, 2), Argb(255, 0, 255, 0));
    EXPECT_EQ(ctx.GetBmp()->GetPixel(5, 5), Argb(255, 0, 255, 0));
    EXPECT_EQ(ctx.GetBmp()->GetPixel(6, 6), 0u);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(1, 1), 0u);
    // Clearing writes transparent zero over the opaque green. Blending a transparent colour would
    // have left the green in place.
    ctx.ClearRect(3, 3, 1, 1);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(3, 3), 0u);
    EXPECT_EQ(ctx.GetBmp()->GetPixel(4, 3), Argb(255, 0, 255, 0));
}
