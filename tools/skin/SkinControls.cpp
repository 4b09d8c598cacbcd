// The controls' bitmaps, the fonts, the logo and the pictures.
#include "tools/skin/SkinControls.h"

#include <cmath>

#include "tools/skin/SkinFont.h"
#include "tools/skin/SkinStyle.h"

namespace skin {
namespace {
constexpr float kPi = 3.14159265f;
// The knob's minimum lies at 246 degrees (lower left) and the value grows
// clockwise over 312 degrees; on screen, with y downwards, that is a start
// at 114 degrees.
constexpr float kKnobStart = 114.0f * kPi / 180.0f;
// The sweep runs from 114 to 426 degrees, which is 66 degrees after one turn. Both ends lie 24
// degrees from straight down (90 degrees with y downwards), so the gap at the bottom stays
// symmetric as long as start and sweep change together.
constexpr float kKnobSweep = 312.0f * kPi / 180.0f;

// Smoothstep: 0 up to e0, 1 from e1 on, with a flat slope at both ends so that a fade shows no
// visible edge. The two bounds must differ, or the division has a zero divisor.
float Smooth(float e0, float e1, float x)
{
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A soft shadow or glow: a shape whose edge fades over `soft` pixels.
template <class Sd>
void SoftShape(CSkinImage& img, float x0, float y0, float x1, float y1, float soft, Sd sd, uint32_t c)
{
    // The casts cut off fractions, so the box is widened by a pixel or two before it is clipped.
    // It is clipped to the whole image, not to a frame of a strip: the caller's box decides how
    // far a glow may reach into neighbouring frames.
    const int ix0 = std::max(0, static_cast<int>(x0) - 1);
    const int iy0 = std::max(0, static_cast<int>(y0) - 1);
    const int ix1 = std::min(img.Width(), static_cast<int>(x1) + 2);
    const int iy1 = std::min(img.Height(), static_cast<int>(y1) + 2);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Distances are taken at the pixel's centre, hence the half pixel; sampling at the
            // corner would shift the shape up and to the left.
            const float d = sd(x + 0.5f, y + 0.5f);
            // Full strength lies half of `soft` inside the edge and the fade ends `soft` outside
            // it. With soft = 3 the cover is 1 at d = -1.5, about 0.74 on the edge itself and 0 at
            // d = 3, so a caller's box needs `soft` pixels of room around the shape.
            const float cover = 1.0f - Smooth(-soft * 0.5f, soft, d);
            if (cover > 0.0f)
                img.Blend(x, y, c, cover);
        }
}

// Draws one character at the cell's top left corner and leaves the cell's other pixels alone, so a
// background has to be painted before this call.
void DrawGlyphCell(CSkinImage& img, int x, int y, int code, bool large, uint32_t ink, bool shadow)
{
    const int gw = large ? 2 * kGlyphWidth : kGlyphWidth;
    const int gh = large ? 2 * kGlyphHeight : kGlyphHeight;
    auto on = [&](int gx, int gy) { return large ? LargeGlyphPixel(code, gx, gy) : GlyphPixel(code, gx, gy); };
    const int cellW = large ? kLargeCellWidth : kCellWidth;
    // The shadow is the glyph moved one pixel right and down, kept where no ink will lie. The
    // bounds hold it inside the glyph's rows and the cell's width, so it can't run into the next
    // character's cell; it may use the spacing column to the right of the glyph.
    if (shadow)
        for (int gy = 0; gy < gh; ++gy)
            for (int gx = 0; gx < gw; ++gx)
                if (on(gx, gy) && gy + 1 < gh && gx + 1 < cellW && !on(gx + 1, gy + 1))
                    img.Blend(x + gx + 1, y + gy + 1, Argb(150, 0, 0, 0));
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx)
            if (on(gx, gy))
                img.Set(x + gx, y + gy, ink);
}

// Pulls a colour towards one fixed grey. Applied to both ends of a gradient it also brings them
// closer together, so a dimmed cap looks flatter as well as greyer.
uint32_t DimCap(uint32_t c)
{
    return Mix(c, Rgb(0x4A4D52), 0.55f);
}
}  // namespace

// The halving is done in integers, so an odd remainder goes to the right: a text 41 wide in a
// width of 64 starts at x + 11 and leaves 12 behind it. A text wider than w is not cut here but
// starts to the left of x.
void DrawCentredText(CSkinImage& img, int x, int y, int w, const std::string& text, uint32_t colour, int spacing)
{
    DrawText(img, x + (w - TextWidth(text, spacing)) / 2, y, text, colour, spacing);
}

// The layers build a recessed display: a dark rim one pixel wide, the fill inside it, and a faint
// dark line on the fill's top row as the shadow of the rim.
void DrawLcdChip(CSkinImage& img, int x, int y, int w, int h)
{
    img.FillRoundRect(x, y, w, h, 2.5f, Rgb(0x05070A));
    img.FillRoundRect(x + 1, y + 1, w - 2, h - 2, 1.5f, kLcdFill);
    img.HLine(x + 2, y + 1, w - 4, Argb(60, 0, 0, 0));
}

CSkinImage MakeFont(eFont font)
{
    struct tagStyle {
        bool bLarge;
        uint32_t uInk;
        uint32_t uCell;  // 0: transparent cells
        bool bShadow;
    };
    // The row number is the eFont value, with no check on the index. A new font needs its row at
    // the same position as its enumerator, and reordering either list alone gives fonts the wrong
    // look.
    static const tagStyle kStyles[] = {
        {false, kInkText, 0, false},
        {false, kInkTextDim, 0, false},
        {false, kLcdText, Rgb(0x1C1E21), false},
        {false, kInkText, kPositiveLcd, false},
        {false, kLcdText, 0, true},
        {false, kLcdTextDim, 0, true},
        {false, kInkText, kAccent, false},
        {false, kLcdText, kLcdFill, false},
        {true, kInkText, 0, false},
        {true, kInkTextDim, 0, false},
        {true, kLcdText, Rgb(0x1C1E21), false},
        {true, kLcdText, 0, true},
        {true, kLcdTextDim, 0, true},
        {true, kInkText, kAccent, false},
        {false, kStrongText, 0, true},
        {false, kStrongTextDim, 0, true},
    };
    const tagStyle& s = kStyles[static_cast<int>(font)];
    const int cw = s.bLarge ? kLargeCellWidth : kCellWidth;
    const int ch = s.bLarge ? kLargeCellHeight : kCellHeight;
    // The 128 cells stand in one column, so the cell of character code n starts at row n * ch;
    // code 65, for example, starts at 65 * ch.
    CSkinImage img(cw, ch * 128);
    for (int code = 0; code < 128; ++code) {
        // A style without a cell colour leaves the cell as the new image has it. A filled cell
        // must be painted before the glyph, which would otherwise be covered.
        if (s.uCell != 0)
            img.FillRect(0, code * ch, cw, ch, s.uCell);
        DrawGlyphCell(img, 0, code * ch, code, s.bLarge, s.uInk, s.bShadow);
    }
    return img;
}

// Builds a vertical strip of kKnobFrames square frames, from minimum to maximum. The cap is the
// same in all of them, so it is drawn once into `body` and laid over the arcs of each frame; the
// arcs and the pointer are drawn per frame.
CSkinImage MakeKnob(int size, bool dim)
{
    const float c = size * 0.5f;
    const bool small = size <= kKnobSmallSize;
    // The radii are set inwards from the frame's edge so that the parts stay apart. On a large
    // knob the groove spans c - 4.75 to c - 1.25 and the cap ends at c - 8; on a small one the
    // groove spans c - 3.75 to c - 1.25 and the cap ends at c - 6.
    const float arcR = c - (small ? 2.5f : 3.0f);
    const float arcHalf = small ? 1.25f : 1.75f;
    const float bodyR = c - (small ? 6.0f : 8.0f);
    CSkinImage body(size, size);
    // The shadow's circle has the cap's radius but sits 1.5 pixels lower, so it shows mostly below
    // the cap.
    SoftShape(
        body, 0, 0, size, size, 3.0f, [=](float px, float py) { return SdCircle(px, py, c, c + 1.5f, bodyR); },
        Argb(dim ? 70 : 120, 0, 0, 0));
    body.FillCircle(c, c, bodyR, dim ? Rgb(0x2A2C2F) : Rgb(0x141517));
    const uint32_t top = dim ? Rgb(0x505459) : Rgb(0x70757C);
    const uint32_t bottom = dim ? Rgb(0x36383C) : Rgb(0x2C2F33);
    // This disc is one pixel smaller than the dark one under it, which leaves that one visible as
    // a rim.
    body.FillShape(
        c - bodyR, c - bodyR, c + bodyR, c + bodyR,
        [=](float px, float py) { return SdCircle(px, py, c, c, bodyR - 1.0f); },
        [=](float px, float py) {
            // Light from the upper left, on a slightly domed cap.
            const float t = std::clamp(((py - c) * 0.8f + (px - c) * 0.3f) / (2.0f * bodyR) + 0.5f, 0.0f, 1.0f);
            // The centre gets t = 0.5, the top of the cap about 0.1 and the bottom about 0.9. The
            // smaller horizontal weight tilts the gradient: the left edge gets 0.35 and the right
            // edge 0.65.
            return Mix(top, bottom, t);
        });
    body.FillShapeColour(
        0, 0, size, size,
        [=](float px, float py) {
            // Angles grow clockwise on screen and 270 degrees is straight up, so 200 to 340
            // degrees puts this thin highlight along the cap's upper edge.
            return SdArc(px, py, c, c, bodyR - 1.6f, 0.5f, 200.0f * kPi / 180.0f, 340.0f * kPi / 180.0f);
        },
        Argb(dim ? 30 : 60, 255, 255, 255));

    CSkinImage img(size, size * kKnobFrames);
    const uint32_t groove = Argb(dim ? 80 : 130, 0, 0, 0);
    const uint32_t arc = dim ? Argb(170, 0x80, 0x84, 0x8A) : kAccent;
    const uint32_t pointer = dim ? Rgb(0x9A9EA4) : Rgb(0xF6F6F6);
    for (int f = 0; f < kKnobFrames; ++f) {
        // Dividing by the number of frames less one makes the last frame reach exactly 1, the full
        // sweep. It needs at least two frames.
        const float v = static_cast<float>(f) / (kKnobFrames - 1);
        const float oy = static_cast<float>(f * size);
        const float cy = oy + c;
        img.FillShapeColour(
            0, oy, size, oy + size,
            [=](float px, float py) {
                return SdArc(px, py, c, cy, arcR, arcHalf, kKnobStart, kKnobStart + kKnobSweep);
            },
            groove);
        // At frame 0 the arc's start and end angles coincide, so it is left out and the minimum
        // shows the bare groove.
        if (f > 0)
            img.FillShapeColour(
                0, oy, size, oy + size,
                [=](float px, float py) {
                    // The value arc is a little thinner than the groove, which keeps a dark line
                    // visible along both of its sides.
                    return SdArc(px, py, c, cy, arcR, arcHalf - 0.15f, kKnobStart, kKnobStart + kKnobSweep * v);
                },
                arc);
        // The cap comes after the arcs, so that its shadow falls over them, and before the
        // pointer, which has to lie on top. The body image covers the whole frame; the arcs show
        // through where it is clear.
        img.Draw(body, 0, f * size);
        // The pointer uses the same angle as the end of the value arc, so the two can't disagree.
        // At v = 0.5 it is 114 + 156 = 270 degrees: the cosine is 0 and the sine -1, which points
        // straight up.
        const float a = kKnobStart + kKnobSweep * v;
        const float r1 = bodyR * 0.3f;
        const float r2 = bodyR - 2.2f;
        img.Line(c + r1 * std::cos(a), cy + r1 * std::sin(a), c + r2 * std::cos(a), cy + r2 * std::sin(a),
                 small ? 2.0f : 2.6f, pointer);
    }
    return img;
}

// Draws the cap shared by the switches, triggers and push buttons. The outline does not move when
// pressed: the face gets darker and loses its highlight, and the callers shift their LED or label
// down by one pixel to match.
void DrawKeyCap(CSkinImage& img, int x, int y, int w, int h, bool pressed, bool dim)
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    SoftShape(
        img, fx, fy, fx + w, fy + h, 2.0f,
        [=](float px, float py) { return SdRoundRect(px, py, fx + 1, fy + 1.5f, w - 2, h - 1.5f, 3.0f); },
        Argb(dim ? 50 : 110, 0, 0, 0));
    // The edge ends one pixel above the bottom of the given height, which leaves the last row to
    // the shadow. The face below is inset by one more pixel on all four sides, so the edge shows
    // as an even line.
    img.FillRoundRect(fx + 0.5f, fy + 0.5f, w - 1.0f, h - 1.5f, 3.0f, dim ? Rgb(0x2A2C2F) : kKeyEdge);
    uint32_t top = pressed ? Shade(kKeyTop, 0.78f) : kKeyTop;
    uint32_t bottom = pressed ? Shade(kKeyBottom, 0.85f) : kKeyBottom;
    // Dimming comes after the pressed shade, so a disabled control still shows a difference
    // between its two positions.
    if (dim) {
        top = DimCap(top);
        bottom = DimCap(bottom);
    }
    img.FillRoundRectGradient(fx + 1.5f, fy + 1.5f, w - 3.0f, h - 3.5f, 2.2f, top, bottom);
    if (!pressed)
        img.HLine(x + 3, y + 2, w - 6, Argb(dim ? 25 : 55, 255, 255, 255));
}

namespace {
// A four-frame strip of a two-state pressable control: off, off pressed,
// on, on pressed.
template <class DrawFrame>
CSkinImage FourFrames(int w, int h, DrawFrame draw)
{
    CSkinImage img(w, 4 * h);
    // Bit 0 of the frame number is the pressed state and bit 1 the on state. The callback gets the
    // frame's top row and must add it to its y coordinates itself; nothing here clips it to its
    // frame.
    for (int f = 0; f < 4; ++f)
        draw(img, f * h, f >= 2, (f & 1) != 0);
    return img;
}

void Led(CSkinImage& img, float x, float y, float w, float h, float r, bool on, bool dim)
{
    // The glow's box is 4 pixels larger on each side, the same as its softness, so the fade
    // reaches zero before the box cuts it. A dimmed LED gets no glow even when it is on.
    if (on && !dim)
        SoftShape(
            img, x - 4, y - 4, x + w + 4, y + h + 4, 4.0f,
            [=](float px, float py) { return SdRoundRect(px, py, x, y, w, h, r); }, Argb(90, 255, 140, 46));
    img.FillRoundRect(x - 0.5f, y - 0.5f, w + 1, h + 1, r + 0.5f, Rgb(0x0C0D0E));
    uint32_t lens = on ? kAccent : kAccentDark;
    // Dimmed lenses keep separate on and off colours, so the state of a disabled control can still
    // be read.
    if (dim)
        lens = on ? Rgb(0x8A7462) : Rgb(0x3A3533);
    img.FillRoundRectGradient(x + 0.5f, y + 0.5f, w - 1, h - 1, std::max(0.5f, r - 0.5f), Shade(lens, on ? 1.1f : 1.2f),
                              Shade(lens, on ? 0.85f : 0.8f));
    // The highlight leaves out the rounded corners. For the switch's LED (x 13, width 18, radius
    // 1.5) it starts at 14 and is 15 pixels long.
    img.HLine(static_cast<int>(x + r), static_cast<int>(y + 1), static_cast<int>(w - 2 * r),
              Argb(on ? 110 : 40, 255, 255, 255));
}
}  // namespace

CSkinImage MakeSwitchOnOff(bool dim)
{
    const int w = 44;
    const int h = 20;
    return FourFrames(w, h, [=](CSkinImage& img, int y, bool on, bool pressed) {
        DrawKeyCap(img, 0, y, w, h, pressed, dim);
        // The LED is centred across the cap (13 + 18 + 13 = 44). With its glow it reaches from 3.5
        // to 16.5 rows below the frame's top, the pressed shift included, so it stays inside the
        // 20 rows; a larger LED or glow has to keep to that.
        Led(img, 13, y + 7.5f + (pressed ? 1 : 0), 18, 4, 1.5f, on, dim);
    });
}

CSkinImage MakeTriggerButton(bool dim)
{
    const int s = 20;
    return FourFrames(s, s, [=](CSkinImage& img, int y, bool on, bool pressed) {
        DrawKeyCap(img, 0, y, s, s, pressed, dim);
        Led(img, 6, y + 7.0f + (pressed ? 1 : 0), 8, 5, 2.0f, on, dim);
    });
}

// Here the lens is the whole button, with no key cap around it. Pressing darkens the lens instead
// of moving it, so all four frames have the same outline.
CSkinImage MakeLedButton(bool dim)
{
    const int w = 32;
    const int h = 12;
    return FourFrames(w, h, [=](CSkinImage& img, int y, bool on, bool pressed) {
        img.FillRoundRect(1.5f, y + 1.5f, w - 3, h - 3, 4.5f, dim ? Rgb(0x26282B) : Rgb(0x121315));
        uint32_t lens = on ? kAccent : kAccentDark;
        if (dim)
            lens = on ? Rgb(0x8A7462) : Rgb(0x3A3533);
        if (pressed)
            lens = Shade(lens, 0.8f);
        img.FillRoundRectGradient(3.0f, y + 3.0f, w - 6, h - 6, 3.0f, Shade(lens, 1.12f), Shade(lens, 0.82f));
        img.HLine(6, y + 3, w - 12, Argb(on ? 120 : 45, 255, 255, 255));
    });
}

CSkinImage MakeLedStep()
{
    const int s = 14;
    const int frames = 16;
    CSkinImage img(s, s * frames);
    for (int f = 0; f < frames; ++f) {
        // Brightness runs from 0 in frame 0 to 1 in frame 15 and drives the glow, the lens colour
        // and the highlight together.
        const float t = static_cast<float>(f) / (frames - 1);
        const float cy = f * s + 7.0f;
        // Opaque: the status log's LED takes its back image from another
        // point of the page than its own, so it carries its own housing.
        img.FillRect(0, f * s, s, s, Rgb(0x050607));
        img.FillRect(1, f * s + 1, s - 2, s - 2, kLcdFill);
        if (f > 0)
            SoftShape(
                img, 0, f * s, s, f * s + s, 3.0f, [=](float px, float py) { return SdCircle(px, py, 7, cy, 5); },
                Argb(static_cast<int>(120 * t), 255, 40, 30));
        img.FillCircle(7, cy, 5.5f, Rgb(0x0C0C0C));
        const uint32_t lens = Mix(Rgb(0x3A0E0C), Rgb(0xFF2A18), t);
        img.FillShape(
            2, cy - 5, 12, cy + 5, [=](float px, float py) { return SdCircle(px, py, 7, cy, 4.5f); },
            [=](float px, float py) {
                // The bright spot is centred slightly up and left of the lens. From there the
                // colour goes from a paler tone, up to 35 percent towards pink at full brightness,
                // to a darker one 5 pixels out, where the clamp holds it.
                const float d = std::hypot(px - 6.3f, py - (cy - 0.8f)) / 5.0f;
                return Mix(Mix(lens, Rgb(0xFFC8B8), t * 0.35f), Shade(lens, 0.75f), std::clamp(d, 0.0f, 1.0f));
            });
        // The reflection never disappears: its alpha goes from 50 on the unlit lens to 170 on the
        // fully lit one.
        img.FillCircle(5.6f, cy - 2.0f, 1.3f, Argb(static_cast<int>(50 + 120 * t), 255, 255, 255));
    }
    return img;
}

// Builds two frames, up and then down. The labels "<", ">" and "v" are not written as text but
// drawn as triangles; an empty label leaves a plain cap.
CSkinImage MakeButton(int width, int height, const std::string& label, bool dim)
{
    CSkinImage img(width, 2 * height);
    const uint32_t ink = dim ? Rgb(0x80858B) : kKeyText;
    for (int f = 0; f < 2; ++f) {
        const bool down = f == 1;
        const int y = f * height;
        DrawKeyCap(img, 0, y, width, height, down, dim);
        const float cx = width * 0.5f;
        // The centre is that of the cap, which ends one row above the frame's bottom. For a height
        // of 20 it is 9.5, and 10.5 when pressed.
        const float cy = y + (height - 1) * 0.5f + (down ? 1.0f : 0.0f);
        if (label == "<" || label == ">") {
            const float d = label == "<" ? -1.0f : 1.0f;
            img.FillShapeColour(
                cx - 5, cy - 5, cx + 5, cy + 5,
                [=](float px, float py) {
                    // A triangle pointing left or right.
                    const float u = (px - cx) * d;
                    // The maximum joins two limits: a slanted side that narrows to a tip at u = 3,
                    // and a straight base at u = -3. Because d flips the sign of u, the same
                    // formula points either way. The slanted term grows faster than the true
                    // distance, and the factor 0.8 tempers that for the smoothed edge.
                    return std::max(std::fabs(py - cy) - (3.0f - u) * 1.0f, -3.0f - u) * 0.8f;
                },
                ink);
        } else if (label == "v") {
            img.FillShapeColour(
                cx - 6, cy - 4, cx + 6, cy + 4,
                [=](float px, float py) {
                    const float u = py - cy;
                    // The same construction turned downwards: the tip is at u = 2.5 and the base
                    // at u = -2.5, where the half width is 5 * 1.2 = 6, the half width of the box.
                    return std::max(std::fabs(px - cx) - (2.5f - u) * 1.2f, -2.5f - u) * 0.8f;
                },
                ink);
        } else if (!label.empty()) {
            // Subtracting 3 centres a text line of 7 rows. At a height of 20 it starts at row 6,
            // or at row 7 when pressed, so the label moves with the cap.
            DrawCentredText(img, 0, static_cast<int>(cy) - 3, width, label, ink, 1);
        }
    }
    return img;
}

CSkinImage MakeSliderThumb(bool dim)
{
    const int w = 22;
    const int h = 12;
    CSkinImage img(w, h);
    SoftShape(
        img, 0, 0, w, h, 2.0f, [=](float px, float py) { return SdRoundRect(px, py, 1.5f, 1.5f, w - 3, h - 2, 2); },
        Argb(120, 0, 0, 0));
    img.FillRoundRect(0.5f, 0.5f, w - 1, h - 1.5f, 2.5f, dim ? Rgb(0x2C2E31) : Rgb(0x111214));
    img.FillRoundRectGradient(1.5f, 1.5f, w - 3, h - 3.5f, 1.8f, dim ? Rgb(0x6A6E73) : Rgb(0xE2E5E8),
                              dim ? Rgb(0x4E5257) : Rgb(0x8F959B));
    // A dark row with a light row right under it, in the two middle rows of the thumb, reads as an
    // engraved grip line.
    img.HLine(3, 5, w - 6, dim ? Rgb(0x2E3033) : Rgb(0x1A1B1D));
    img.HLine(3, 6, w - 6, Argb(dim ? 40 : 120, 255, 255, 255));
    return img;
}

CSkinImage MakeValueBarMixer()
{
    // The program page's mixer bars are 62 x 11; the bar covers the inside.
    const int w = 60;
    const int h = 9;
    CSkinImage img(w, h);
    for (int x = 0; x < w; ++x) {
        // Every third column stays clear, which splits the bar into 20 segments of two columns.
        // The width is a multiple of 3, so the last column is a gap too.
        if (x % 3 == 2)
            continue;
        // The colour depends on the column alone, so a segment has the same colour whatever length
        // of the bar is shown.
        const uint32_t c = Mix(Rgb(0xB3561A), Rgb(0xFFB868), static_cast<float>(x) / (w - 1));
        img.FillRect(x, 1, 1, h - 2, c);
        img.Set(x, 1, Mix(c, Rgb(0xFFFFFF), 0.35f));
    }
    return img;
}

CSkinImage MakeFormantHoldBar()
{
    // Copied from the bottom up; the bars are 12 x 96 with a 10 x 94 inside.
    const int w = 10;
    const int h = 96;
    CSkinImage img(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are counted from the bottom, so the segments and colours are fixed to the end from
        // which the bar grows; changing h alters the pattern at the top, not at the foot.
        const int fromBottom = h - 1 - y;
        if (fromBottom % 3 == 2)
            continue;
        const float t = static_cast<float>(fromBottom) / (h - 1);
        // Green goes to yellow over the lower 60 percent and yellow to red above. Both branches
        // give the same yellow where they meet: 57 rows up, t is 57 / 95 = 0.6.
        const uint32_t c = t < 0.6f ? Mix(Rgb(0x2FBF6A), Rgb(0xE8D040), t / 0.6f)
                                    : Mix(Rgb(0xE8D040), Rgb(0xF0402E), (t - 0.6f) / 0.4f);
        img.FillRect(1, y, w - 2, 1, c);
    }
    return img;
}

namespace {
// A strip of LCD chips, one frame per name: `draw(img, top, frame)` draws
// the frame's picture, then the name is centred `nameY` below the top.
template <class Draw>
CSkinImage ChipFrames(int w, int h, std::initializer_list<const char*> names, int nameY, int spacing, Draw draw)
{
    // The number of names sets the number of frames. `draw` is called with each index from 0 to
    // that number less one, after the chip is painted and before the name, so the name lies on
    // top.
    CSkinImage img(w, h * static_cast<int>(names.size()));
    int f = 0;
    for (const char* name : names) {
        const int y = f * h;
        DrawLcdChip(img, 0, y, w, h);
        draw(img, y, f);
        DrawCentredText(img, 0, y + nameY, w, name, kLcdText, spacing);
        ++f;
    }
    return img;
}

CSkinImage TextChips(int w, int h, std::initializer_list<const char*> texts, int spacing)
{
    // The name is the whole picture here, so the drawing callback is empty. The line is centred by
    // its 7 rows: it starts at row 3 of a chip 14 high and at row 2 of one 12 high.
    return ChipFrames(w, h, texts, (h - 7) / 2, spacing, [](CSkinImage&, int, int) {});
}

void Polyline(CSkinImage& img, const float* xs, const float* ys, int n, float width, uint32_t c)
{
    for (int i = 1; i < n; ++i)
        img.Line(xs[i - 1], ys[i - 1], xs[i], ys[i], width, c);
}
}  // namespace

CSkinImage MakeOsc1ModList()
{
    return TextChips(64, 14, {"WAVEFORM", "CROSS", "UNISON", "VPM"}, 0);
}

CSkinImage MakeOsc2ModList()
{
    // The position in the list is the frame number, so inserting or moving a name changes the
    // frame of the names after it.
    return TextChips(64, 14, {"OFF", "RING", "SYNC", "RING SYNC"}, 0);
}

CSkinImage MakeOsc1CtrlList(int control)
{
    // By frame: the waves Saw, Pulse, Triangle, Sine, Formant, Noise,
    // PCM/DWGS and Audio In, then the basic waves under Cross, Unison, VPM.
    if (control == 1)
        return TextChips(60, 12,
                         {"WAVEFORM", "PULSE W", "WAVEFORM", "WAVEFORM", "FORMANT", "COLOUR", "---", "GAIN",
                          "MOD DEPTH", "DETUNE", "MOD DEPTH"},
                         0);
    // Any control other than 1 gets this list. Both lists hold 11 names and must keep the same
    // frame order: frame 9, for example, is Unison in both, with DETUNE in one and PHASE in the
    // other.
    return TextChips(60, 12,
                     {"LFO1 MOD", "LFO1 MOD", "LFO1 MOD", "LFO1 MOD", "SHIFT", "BALANCE", "---", "---", "LFO1 MOD",
                      "PHASE", "HARMONICS"},
                     0);
}

CSkinImage MakeOscWaveformList()
{
    const int w = 64;
    const int h = 32;
    auto draw = [&](CSkinImage& img, int oy, int f) {
        img.HLine(6, oy + 12, w - 12, Argb(60, 255, 255, 255));
        // 96 steps over two cycles make 48 steps to a cycle. Across the 50 pixels from x0 to x1 a
        // step is about half a pixel, fine enough for the curves to look smooth.
        const int n = 97;
        float xs[n];
        float ys[n];
        const float x0 = 7.0f;
        const float x1 = w - 7.0f;
        const float mid = oy + 12.5f;
        const float amp = 7.0f;
        // The generator starts from the same seed on each call, so the noise picture comes out the
        // same in every run. The unsigned arithmetic may wrap, which is well defined.
        unsigned seed = 12345;
        for (int i = 0; i < n; ++i) {
            const float u = static_cast<float>(i) / (n - 1);
            const float p = std::fmod(u * 2.0f, 1.0f);  // two cycles
            float v = 0.0f;
            switch (f) {
            case 0: v = 1.0f - 2.0f * p; break;
            case 1: v = p < 0.5f ? 1.0f : -1.0f; break;
            case 2: v = p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p; break;
            case 3: v = std::sin(2.0f * kPi * p); break;
            // Four swings in each cycle, fading to nothing at its end, then starting again at full
            // strength.
            case 4: v = std::sin(8.0f * kPi * p) * std::pow(1.0f - p, 1.5f); break;
            case 5:
                seed = seed * 1103515245u + 12345u;
                // Ten bits of the state, 0 to 1023, are mapped to the range -1 to 1.
                v = static_cast<float>((seed >> 16) & 1023) / 511.5f - 1.0f;
                break;
            // Rounding to whole numbers before dividing by 3 gives a staircase. At p = 0.25 the
            // sum is 2, so v is 2/3; the peak of about 2.6 rounds to 3 and gives 1.
            case 6: v = std::round(std::sin(2.0f * kPi * p) * 2.0f + std::sin(4.0f * kPi * p)) / 3.0f; break;
            default: v = 0.0f; break;
            }
            xs[i] = x0 + (x1 - x0) * u;
            // Minus, because y grows downwards. With an amplitude of 7 around row 12.5 the curve
            // stays between rows 5.5 and 19.5, above the name at row 22.
            ys[i] = mid - v * amp;
        }
        if (f == 1 || f == 6) {
            // Vertical edges: draw as steps, not slopes.
            for (int i = 1; i < n; ++i) {
                // Each step keeps the old level up to the new x and then goes straight to the new
                // level.
                img.Line(xs[i - 1], ys[i - 1], xs[i], ys[i - 1], 1.4f, kAccent);
                img.Line(xs[i], ys[i - 1], xs[i], ys[i], 1.4f, kAccent);
            }
        } else if (f == 7) {
            // A plug going into a socket.
            img.Line(12, mid, 34, mid, 2.0f, kAccent);
            img.FillRoundRect(34, mid - 3.5f, 8, 7, 1.5f, kAccent);
            img.StrokeRoundRect(44, mid - 5.5f, 10, 11, 2.0f, 1.3f, kAccent);
        } else {
            Polyline(img, xs, ys, n, 1.4f, kAccent);
        }
    };
    // The names must stay in the order of the cases in `draw`, which knows the frame by its number
    // alone.
    return ChipFrames(w, h, {"SAW", "PULSE", "TRIANGLE", "SINE", "FORMANT", "NOISE", "PCM/DWGS", "AUDIO IN"}, 22, 0,
                      draw);
}

namespace {
void Block(CSkinImage& img, int x, int y, int w, int h, const char* text, uint32_t c)
{
    img.StrokeRoundRect(x, y, w, h, 2.0f, 1.2f, c);
    DrawCentredText(img, x, y + (h - 7) / 2, w, text, kLcdText);
}

void Arrow(CSkinImage& img, float ax, float ay, float bx, float by, uint32_t c)
{
    img.Line(ax, ay, bx, by, 1.2f, c);
    const float dx = bx - ax;
    const float dy = by - ay;
    // The lower limit avoids a division by zero when both ends coincide; the direction is then
    // zero and the head shrinks to a point.
    const float len = std::max(0.001f, std::hypot(dx, dy));
    const float ux = dx / len;
    const float uy = dy / len;
    // The head is two strokes going back 3.5 along the shaft and 2.5 to either side. For an arrow
    // pointing right they end at (bx - 3.5, by + 2.5) and (bx - 3.5, by - 2.5).
    img.Line(bx, by, bx - 3.5f * ux - 2.5f * uy, by - 3.5f * uy + 2.5f * ux, 1.2f, c);
    img.Line(bx, by, bx - 3.5f * ux + 2.5f * uy, by - 3.5f * uy - 2.5f * ux, 1.2f, c);
}
}  // namespace

CSkinImage MakeFilterRoutingList()
{
    const int w = 120;
    const int h = 62;
    const uint32_t line = Rgb(0xA8B0B8);
    // The arrows into a block stop two pixels before it, so the head does not touch the frame. The
    // diagrams end at row 41, clear of the name at row 49.
    auto draw = [&](CSkinImage& img, int y, int f) {
        switch (f) {
        case 0:
            Arrow(img, 8, y + 22, 40, y + 22, line);
            Block(img, 42, y + 14, 36, 17, "F1", kAccent);
            Arrow(img, 78, y + 22, 110, y + 22, line);
            break;
        case 1:
            Arrow(img, 5, y + 22, 18, y + 22, line);
            Block(img, 20, y + 14, 34, 17, "F1", kAccent);
            Arrow(img, 54, y + 22, 64, y + 22, line);
            Block(img, 66, y + 14, 34, 17, "F2", kAccent);
            Arrow(img, 100, y + 22, 114, y + 22, line);
            break;
        case 2:
            // One input splits at x = 22 into two branches at the heights of the blocks' middles,
            // and the rail at x = 96 joins them again into one output.
            img.Line(8, y + 22, 22, y + 22, 1.2f, line);
            img.Line(22, y + 12, 22, y + 33, 1.2f, line);
            Arrow(img, 22, y + 12, 42, y + 12, line);
            Arrow(img, 22, y + 33, 42, y + 33, line);
            Block(img, 44, y + 5, 32, 15, "F1", kAccent);
            Block(img, 44, y + 26, 32, 15, "F2", kAccent);
            img.Line(76, y + 12, 96, y + 12, 1.2f, line);
            img.Line(76, y + 33, 96, y + 33, 1.2f, line);
            img.Line(96, y + 12, 96, y + 33, 1.2f, line);
            Arrow(img, 96, y + 22, 112, y + 22, line);
            break;
        default:
            // The two paths share neither an input nor an output, which is what sets this picture
            // apart from the parallel one.
            Arrow(img, 8, y + 12, 42, y + 12, line);
            Arrow(img, 8, y + 33, 42, y + 33, line);
            Block(img, 44, y + 5, 32, 15, "F1", kAccent);
            Block(img, 44, y + 26, 32, 15, "F2", kAccent);
            Arrow(img, 76, y + 12, 110, y + 12, line);
            Arrow(img, 76, y + 33, 110, y + 33, line);
            break;
        }
    };
    return ChipFrames(w, h, {"SINGLE", "SERIAL", "PARALLEL", "INDIVIDUAL"}, h - 13, 1, draw);
}

CSkinImage MakeVoiceModeList()
{
    const int w = 160;
    const int h = 56;
    const uint32_t t2 = Rgb(0x5FB8D8);
    auto draw = [&](CSkinImage& img, int y, int f) {
        // A keyboard along the bottom of the diagram.
        for (int k = 0; k < 21; ++k) {
            // 21 white keys, seven pixels apart, end at 8 + 140 + 6 = 154, level with the right
            // edge of the timbre blocks above.
            img.FillRect(8 + k * 7, y + 33, 6, 8, Rgb(0x9AA2AA));
            const int note = k % 7;
            // The keyboard starts at C, so notes 2 and 6 are E and B, which have no black key
            // after them. The last white key gets none either, as it would stick out past the
            // keyboard.
            if (k < 20 && note != 2 && note != 6)
                img.FillRect(8 + k * 7 + 4, y + 33, 4, 5, Rgb(0x23282D));
        }
        switch (f) {
        case 0: Block(img, 8, y + 7, 146, 22, "TIMBRE 1", kAccent); break;
        case 1:
            Block(img, 8, y + 4, 146, 13, "TIMBRE 1", kAccent);
            Block(img, 8, y + 18, 146, 13, "TIMBRE 2", t2);
            break;
        case 2:
            Block(img, 8, y + 7, 72, 22, "TIMBRE 1", kAccent);
            Block(img, 82, y + 7, 72, 22, "TIMBRE 2", t2);
            // The split point: a line in the gap between the two blocks, which end at 80 and start
            // at 82, running down over the keys.
            img.VLine(81, y + 31, 12, kLcdText);
            break;
        default:
            Block(img, 8, y + 4, 146, 13, "T1: CH A", kAccent);
            Block(img, 8, y + 18, 146, 13, "T2: CH B", t2);
            break;
        }
    };
    return ChipFrames(w, h, {"SINGLE", "LAYER", "SPLIT", "MULTI"}, h - 11, 1, draw);
}

CSkinImage MakeVelocityCurveList()
{
    // Curves 1 to 8, then the constant velocity.
    const int w = 48;
    const int h = 32;
    auto draw = [&](CSkinImage& img, int y, int f) {
        const float x0 = 5;
        const float x1 = w - 5;
        const float y0 = y + 4.0f;
        const float y1 = y + h - 5.0f;
        img.HLine(5, static_cast<int>(y1) + 1, w - 10, Argb(80, 255, 255, 255));
        float px = x0;
        float py = y1;
        for (int i = 1; i <= 32; ++i) {
            const float u = i / 32.0f;
            float v = u;
            if (f < 8) {
                // The exponents lie evenly around 1 on a logarithmic scale, from about 0.18 for
                // the first curve to 5.7 for the eighth. At half velocity the first gives about
                // 0.88 and the eighth 0.02; none of the eight is exactly straight.
                const float k = std::pow(2.0f, (static_cast<float>(f) - 3.5f) / 1.4f);
                v = std::pow(u, k);
            } else {
                v = 0.6f;
            }
            const float nx = x0 + (x1 - x0) * u;
            const float ny = y1 - (y1 - y0) * v;
            // The path starts on the base line, so the constant curve skips its first segment;
            // otherwise it would begin with a steep rise up to its level.
            if (f < 8 || i > 1)
                img.Line(px, py, nx, ny, 1.3f, kAccent);
            px = nx;
            py = ny;
        }
        // The curve's label goes into the upper left corner as a single character, '1' to '8' for
        // frames 0 to 7. That is why the names passed to ChipFrames are empty and serve just to
        // set the number of frames.
        DrawText(img, 4, y + 3, f < 8 ? std::string(1, static_cast<char>('1' + f)) : std::string("C"), kLcdText);
    };
    return ChipFrames(w, h, {"", "", "", "", "", "", "", "", ""}, 0, 0, draw);
}

CSkinImage MakePageSelectTab()
{
    // The library's two page tabs, 69 x 29 with 8 pixels between them, in
    // a strip as wide as the row of page buttons over it. Each frame is
    // drawn on its own, so a tab's foot never spills into the next frame's
    // top; the frame's last row stays clear, where the accent line of the
    // strip's background runs under both tabs.
    const int w = 249;
    const int h = 30;
    const char* const names[2] = {"PROGRAM", "GLOBAL"};
    CSkinImage img(w, h * 2);
    for (int f = 0; f < 2; ++f) {
        // The frame is one row lower than its place in the strip. The tabs' shapes reach below row
        // 29 on purpose: the image cuts them there, so they stand on the line with almost straight
        // sides while their upper corners are round.
        CSkinImage frame(w, h - 1);
        for (int t = 0; t < 2; ++t) {
            // Frame f shows tab f selected; both tabs are drawn in both frames.
            const bool on = t == f;
            const float x = t * 77.0f;
            const float y = 1.0f;
            frame.FillRoundRect(x + 0.5f, y + 0.5f, 68, 30, 4.0f, Rgb(0x0E0F10));
            frame.FillRoundRectGradient(x + 1.5f, y + 1.5f, 66, 29, 3.0f, on ? Rgb(0x5B6067) : Rgb(0x34373B),
                                        on ? Rgb(0x40444A) : Rgb(0x26282B));
            if (on)
                frame.FillRoundRect(x + 12, y + 5, 45, 3, 1.5f, kAccent);
            else
                frame.FillRoundRect(x + 12, y + 5, 45, 3, 1.5f, kAccentDark);
            DrawCentredText(frame, static_cast<int>(x), static_cast<int>(y) + 13, 69, names[t],
                            on ? kKeyText : Rgb(0x9AA0A6), 1);
        }
        img.Put(frame, 0, f * h);
    }
    return img;
}

CSkinImage MakeLogo(bool dark)
{
    const int w = 108;
    const int h = 26;
    CSkinImage img(w, h);
    // `dark` means dark ink, not a dark background.
    const uint32_t ink = dark ? Rgb(0x1C1E21) : Rgb(0xF2F3F4);
    const uint32_t sub = dark ? Rgb(0x4A4F55) : Rgb(0xA9AFB5);
    // The returned x places the badge behind the word, so the badge moves with the word's width
    // while the image keeps its fixed 108 pixels.
    int x = DrawLargeText(img, 0, 0, "TOLVANE", ink, 1) + 4;
    img.FillRoundRect(x, 0, 16, 14, 3.0f, kAccent);
    DrawLargeText(img, x + 3, -1, "2", Rgb(0x141414));
    (void)x;
    DrawText(img, 1, 18, "SOUND EDITOR", sub, 2);
    return img;
}

CSkinImage MakeScaleKeyboard()
{
    // One octave under the twelve user-scale fields: white keys every
    // 33.6 pixels, the fields of the black keys at y 23, of the white at 52.
    const int w = 235;
    const int h = 72;
    CSkinImage img(w, h);
    img.FillRoundRect(0, 0, w, h, 3.0f, Rgb(0x0B0C0D));
    for (int k = 0; k < 7; ++k) {
        // Multiplying before dividing spreads the remainder over the keys: the edges fall at 0,
        // 33, 67, 100, 134, 167, 201 and 235. Dividing first would give seven keys of 33 and leave
        // four pixels empty at the right.
        const int x0 = k * w / 7;
        const int x1 = (k + 1) * w / 7;
        // A key starts one pixel after its left edge and ends half a pixel before its right one,
        // so the dark base shows through as a gap of 1.5 pixels.
        img.FillRoundRectGradient(x0 + 1.0f, 1.0f, x1 - x0 - 1.5f, h - 2.0f, 2.0f, Rgb(0xCFCDC7), Rgb(0xF4F2EC));
        img.HLine(x0 + 2, h - 4, x1 - x0 - 4, Argb(40, 0, 0, 0));
    }
    // The white keys, counted from 0 at C, that have a black key to their right; E (2) and B (6)
    // are missing.
    const int blackAfter[5] = {0, 1, 3, 4, 5};
    for (int b : blackAfter) {
        // The black key is centred on the exact boundary between two white keys, in floating
        // point: 33.57 for the first one.
        const float cx = (b + 1) * w / 7.0f;
        img.FillRoundRect(cx - 11, 0, 22, 44, 2.0f, Rgb(0x050505));
        img.FillRoundRectGradient(cx - 9.5f, 0, 19, 41, 1.5f, Rgb(0x2A2B2E), Rgb(0x17181A));
    }
    // Drawn last, so that the dark top row also runs over the black keys, which start at row 0.
    img.HLine(0, 0, w, Rgb(0x0B0C0D));
    return img;
}
}  // namespace skin
