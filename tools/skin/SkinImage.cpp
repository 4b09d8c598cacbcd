// Drawing primitives of the skin generator.
#include "tools/skin/SkinImage.h"

namespace skin {
namespace {
// Adding 0.5 before the truncating cast rounds to nearest, so 127.5 gives 128. The clamp keeps
// results in 0..255, which Argb needs because it ORs the channels unmasked.
int Clamp255(float v)
{
    return static_cast<int>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}
}  // namespace

// Scales the alpha already in c instead of replacing it: 200 at 0.5 becomes 100.
uint32_t WithAlpha(uint32_t c, float alpha)
{
    return (c & 0x00FFFFFFu) | (static_cast<uint32_t>(Clamp255(Alpha(c) * alpha)) << 24);
}

// Channels mix unweighted by alpha, so a fully transparent end still contributes its colour. t is
// not clamped, only the results are.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    const float s = 1.0f - t;
    return Argb(Clamp255(Alpha(a) * s + Alpha(b) * t), Clamp255(Red(a) * s + Red(b) * t),
                Clamp255(Green(a) * s + Green(b) * t), Clamp255(Blue(a) * s + Blue(b) * t));
}

uint32_t Shade(uint32_t c, float f)
{
    return Argb(Alpha(c), Clamp255(Red(c) * f), Clamp255(Green(c) * f), Clamp255(Blue(c) * f));
}

float SdRoundRect(float px, float py, float x, float y, float w, float h, float r)
{
    const float hw = w * 0.5f;
    const float hh = h * 0.5f;
    // Symmetry folds the point into one quadrant; q is its offset from the centre of that corner's
    // circle. For a 10 x 10 box at the origin with r = 2, point (10, 5) gives q = (2, -3) and
    // distance 0, on the edge.
    const float qx = std::fabs(px - (x + hw)) - (hw - r);
    const float qy = std::fabs(py - (y + hh)) - (hh - r);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdCircle(float px, float py, float cx, float cy, float r)
{
    return std::hypot(px - cx, py - cy) - r;
}

float SdSegment(float px, float py, float ax, float ay, float bx, float by, float halfWidth)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // A segment of zero length keeps t = 0 and becomes a dot; the clamp below gives the round
    // ends.
    float t = len2 > 0.0f ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - halfWidth;
}

// `to` must not be less than `from`: an arc across angle 0 is passed unwrapped, such as 6.0 to
// 7.0.
float SdArc(float px, float py, float cx, float cy, float r, float halfWidth, float from, float to)
{
    constexpr float kTwoPi = 6.28318531f;
    const float dx = px - cx;
    const float dy = py - cy;
    float a = std::atan2(dy, dx) - from;
    a = std::fmod(a, kTwoPi);
    // fmod keeps the sign of its dividend, so negative angles still need a full turn added before
    // the comparison with the span.
    if (a < 0.0f)
        a += kTwoPi;
    const float span = to - from;
    if (a <= span)
        return std::fabs(std::hypot(dx, dy) - r) - halfWidth;
    // Beyond the span the nearest point of the arc is one of its two ends.
    const float d0 = std::hypot(px - (cx + r * std::cos(from)), py - (cy + r * std::sin(from)));
    const float d1 = std::hypot(px - (cx + r * std::cos(to)), py - (cy + r * std::sin(to)));
    return std::min(d0, d1) - halfWidth;
}

CSkinImage::CSkinImage(int width, int height, uint32_t fill)
    : m_iWidth(width), m_iHeight(height), m_auPixels(static_cast<size_t>(width) * height, fill)
{
}

void CSkinImage::Blend(int x, int y, uint32_t c, float coverage)
{
    if (!Inside(x, y))
        return;
    uint32_t& d = m_auPixels[static_cast<size_t>(y) * m_iWidth + x];
    // Shape coverage simply scales the source alpha, which is what softens the edges.
    const float sa = Alpha(c) / 255.0f * coverage;
    if (sa <= 0.0f)
        return;
    const float da = Alpha(d) / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f) {
        d = 0;
        return;
    }
    // Dividing by the result's alpha keeps the colour straight: white at half coverage over a
    // transparent pixel stays 255 with alpha 128, not a grey fringe.
    auto channel = [&](int s, int t) { return (s * sa + t * da * (1.0f - sa)) / oa; };
    d = Argb(Clamp255(oa * 255.0f), Clamp255(channel(Red(c), Red(d))), Clamp255(channel(Green(c), Green(d))),
             Clamp255(channel(Blue(c), Blue(d))));
}

// Overwrites pixels, alpha included, where BlendRect composes. Clipping the loop bounds is what
// allows the unchecked index.
void CSkinImage::FillRect(int x, int y, int w, int h, uint32_t c)
{
    for (int j = std::max(0, y); j < std::min(m_iHeight, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_iWidth, x + w); ++i)
            m_auPixels[static_cast<size_t>(j) * m_iWidth + i] = c;
}

void CSkinImage::BlendRect(int x, int y, int w, int h, uint32_t c)
{
    for (int j = std::max(0, y); j < std::min(m_iHeight, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(m_iWidth, x + w); ++i)
            Blend(i, j, c);
}

void CSkinImage::FrameRect(int x, int y, int w, int h, uint32_t c)
{
    HLine(x, y, w, c);
    HLine(x, y + h - 1, w, c);
    // The sides skip the corner rows, which the horizontal lines have already blended; a
    // translucent colour would otherwise darken or lighten twice there.
    VLine(x, y + 1, h - 2, c);
    VLine(x + w - 1, y + 1, h - 2, c);
}

void CSkinImage::GradientRect(int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    // Dividing by h - 1 lands the last row exactly on `bottom`; a single row takes `top` and
    // avoids dividing by zero.
    for (int j = 0; j < h; ++j)
        BlendRect(x, y + j, w, 1, Mix(top, bottom, h > 1 ? static_cast<float>(j) / (h - 1) : 0.0f));
}

void CSkinImage::FillRoundRect(float x, float y, float w, float h, float r, uint32_t c)
{
    FillShapeColour(
        x, y, x + w, y + h, [=](float px, float py) { return SdRoundRect(px, py, x, y, w, h, r); }, c);
}

void CSkinImage::FillRoundRectGradient(float x, float y, float w, float h, float r, uint32_t top, uint32_t bottom)
{
    FillShape(
        x, y, x + w, y + h, [=](float px, float py) { return SdRoundRect(px, py, x, y, w, h, r); },
        [=](float, float py) { return Mix(top, bottom, std::clamp((py - y) / std::max(1.0f, h), 0.0f, 1.0f)); });
}

void CSkinImage::StrokeRoundRect(float x, float y, float w, float h, float r, float width, uint32_t c)
{
    FillShapeColour(
        x, y, x + w, y + h,
        [=](float px, float py) {
            const float d = SdRoundRect(px, py, x, y, w, h, r);
            // Intersects the shape with everything less than `width` deep: at width 2, d = -1
            // gives -1 (drawn) and d = -3 gives 1 (left out).
            return std::max(d, -d - width);
        },
        c);
}

void CSkinImage::FillCircle(float cx, float cy, float r, uint32_t c)
{
    FillShapeColour(
        cx - r, cy - r, cx + r, cy + r, [=](float px, float py) { return SdCircle(px, py, cx, cy, r); }, c);
}

void CSkinImage::Line(float ax, float ay, float bx, float by, float width, uint32_t c)
{
    // The box grows by half the width too, so that the thickness and round ends are not cut off.
    const float hw = width * 0.5f;
    FillShapeColour(
        std::min(ax, bx) - hw, std::min(ay, by) - hw, std::max(ax, bx) + hw, std::max(ay, by) + hw,
        [=](float px, float py) { return SdSegment(px, py, ax, ay, bx, by, hw); }, c);
}

void CSkinImage::Draw(const CSkinImage& src, int x, int y)
{
    Draw(src, x, y, 0, 0, src.Width(), src.Height());
}

void CSkinImage::Draw(const CSkinImage& src, int x, int y, int sx, int sy, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Get returns 0 outside src, so an area overhanging it draws nothing there.
            const uint32_t c = src.Get(sx + i, sy + j);
            if (Alpha(c) != 0)
                Blend(x + i, y + j, c);
        }
}

// Transparent source pixels are copied as well and so erase what was there; Set drops those
// falling outside.
void CSkinImage::Put(const CSkinImage& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Set(x + i, y + j, src.Get(i, j));
}
CSkinImage Scale2x(const CSkinImage& src)
{
    CSkinImage out(2 * src.Width(), 2 * src.Height());
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const uint32_t p = src.Get(x, y);
            // a, b, c and d are the pixels above, right, left and below; past the border p itself
            // is used.
            const uint32_t a = y > 0 ? src.Get(x, y - 1) : p;
            const uint32_t b = x + 1 < src.Width() ? src.Get(x + 1, y) : p;
            const uint32_t c = x > 0 ? src.Get(x - 1, y) : p;
            const uint32_t d = y + 1 < src.Height() ? src.Get(x, y + 1) : p;
            // With a and c ink and p, b and d blank, only this top left quarter turns to ink,
            // filling the stair step. The two inequalities leave flat areas and line ends alone.
            out.Set(2 * x, 2 * y, (c == a && c != d && a != b) ? a : p);
            out.Set(2 * x + 1, 2 * y, (a == b && a != c && b != d) ? b : p);
            out.Set(2 * x, 2 * y + 1, (d == c && d != b && c != a) ? c : p);
            out.Set(2 * x + 1, 2 * y + 1, (b == d && b != a && d != c) ? d : p);
        }
    return out;
}
}  // namespace skin
