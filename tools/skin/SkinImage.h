// A straight-alpha 0xAARRGGBB picture the skin generator draws into, with
// the few primitives it needs: shapes given as signed distances (so every
// edge is anti-aliased the same way), rectangles, gradients and copies.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace skin {
// Colour helpers; colours are 0xAARRGGBB words like the framework's pixels.
constexpr uint32_t Argb(int a, int r, int g, int b)
{
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
           static_cast<uint32_t>(b);
}
constexpr uint32_t Rgb(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}
constexpr int Alpha(uint32_t c)
{
    return static_cast<int>(c >> 24);
}
constexpr int Red(uint32_t c)
{
    return static_cast<int>((c >> 16) & 255);
}
constexpr int Green(uint32_t c)
{
    return static_cast<int>((c >> 8) & 255);
}
constexpr int Blue(uint32_t c)
{
    return static_cast<int>(c & 255);
}
uint32_t WithAlpha(uint32_t c, float alpha);
// Linear mix of two colours (alpha included), t = 0 gives a.
uint32_t Mix(uint32_t a, uint32_t b, float t);
// Scales the colour channels by f (alpha kept), clamped.
uint32_t Shade(uint32_t c, float f);

// Signed distances in pixels (negative inside).
float SdRoundRect(float px, float py, float x, float y, float w, float h, float r);
float SdCircle(float px, float py, float cx, float cy, float r);
float SdSegment(float px, float py, float ax, float ay, float bx, float by, float halfWidth);
// A ring of radius r and the given half width between two angles (radians,
// screen angles: 0 to the right, growing clockwise), with round ends.
float SdArc(float px, float py, float cx, float cy, float r, float halfWidth, float from, float to);

class CSkinImage;
// The picture at twice its size with edge smoothing (each pixel becomes
// four; a quarter takes the colour of two agreeing neighbours).
CSkinImage Scale2x(const CSkinImage& src);

class CSkinImage {
public:
    CSkinImage() = default;
    CSkinImage(int width, int height, uint32_t fill = 0);

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    const std::vector<uint32_t>& Pixels() const { return m_auPixels; }
    uint32_t Get(int x, int y) const { return Inside(x, y) ? m_auPixels[static_cast<size_t>(y) * m_iWidth + x] : 0; }
    void Set(int x, int y, uint32_t c)
    {
        if (Inside(x, y))
            m_auPixels[static_cast<size_t>(y) * m_iWidth + x] = c;
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight; }

    // Source-over of colour c at the given coverage (0..1).
    void Blend(int x, int y, uint32_t c, float coverage = 1.0f);
    void FillRect(int x, int y, int w, int h, uint32_t c);
    void BlendRect(int x, int y, int w, int h, uint32_t c);
    void FrameRect(int x, int y, int w, int h, uint32_t c);
    void HLine(int x, int y, int w, uint32_t c) { BlendRect(x, y, w, 1, c); }
    void VLine(int x, int y, int h, uint32_t c) { BlendRect(x, y, 1, h, c); }
    // Vertical gradient from top to bottom colour over the rectangle.
    void GradientRect(int x, int y, int w, int h, uint32_t top, uint32_t bottom);

    // Fills the shape whose signed distance `sd(px, py)` is given, over the
    // box (x0, y0)-(x1, y1), in the colour `colour(px, py)`; pixel centres
    // are sampled, edges get one pixel of anti-aliasing.
    template <class Sd, class Colour>
    void FillShape(float x0, float y0, float x1, float y1, Sd sd, Colour colour)
    {
        const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        const int ix1 = std::min(m_iWidth, static_cast<int>(std::ceil(x1)) + 1);
        const int iy1 = std::min(m_iHeight, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                const float px = x + 0.5f;
                const float py = y + 0.5f;
                const float cover = std::clamp(0.5f - sd(px, py), 0.0f, 1.0f);
                if (cover > 0.0f)
                    Blend(x, y, colour(px, py), cover);
            }
        }
    }
    template <class Sd>
    void FillShapeColour(float x0, float y0, float x1, float y1, Sd sd, uint32_t c)
    {
        FillShape(x0, y0, x1, y1, sd, [c](float, float) { return c; });
    }

    void FillRoundRect(float x, float y, float w, float h, float r, uint32_t c);
    // A vertical gradient inside a rounded rectangle.
    void FillRoundRectGradient(float x, float y, float w, float h, float r, uint32_t top, uint32_t bottom);
    // A ring of the given width just inside the rounded rectangle's edge.
    void StrokeRoundRect(float x, float y, float w, float h, float r, float width, uint32_t c);
    void FillCircle(float cx, float cy, float r, uint32_t c);
    void Line(float ax, float ay, float bx, float by, float width, uint32_t c);

    // Source-over copy of src (or its area sx, sy, w, h) to (x, y).
    void Draw(const CSkinImage& src, int x, int y);
    void Draw(const CSkinImage& src, int x, int y, int sx, int sy, int w, int h);
    // Replaces the area with src's pixels unblended.
    void Put(const CSkinImage& src, int x, int y);

private:
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint32_t> m_auPixels;
};
}  // namespace skin
