// Vector drawing (paths, arcs, text) into one of our 32-bit straight-alpha
// pixel buffers. Coordinates are top-down pixels; colours 0xAARRGGBB.
#pragma once
#include <cstdint>

namespace plat {
struct CanvasTarget {
    uint32_t* pixels;
    int width;
    int height;
    int rowBytes;
};

struct CanvasState {
    float penWidth = 1.0f;
    float globalAlpha = 1.0f;
    bool antialias = true;
};

enum class CanvasFill {
    Fill,   // paint with the colour over what is there
    Clear,  // make the area transparent
    Stroke  // stroke the outline with the pen
};

void CanvasRect(const CanvasTarget& t, const CanvasState& s, CanvasFill mode, float x, float y, float w, float h,
                uint32_t colour);
void CanvasLine(const CanvasTarget& t, const CanvasState& s, float x0, float y0, float x1, float y1, uint32_t colour);
// Angles in radians, counter-clockwise as seen on screen (y up), as the
// framework's arcs are given.
void CanvasArc(const CanvasTarget& t, const CanvasState& s, CanvasFill mode, bool pie, float cx, float cy, float r,
               float start, float end, bool clockwise, uint32_t colour);
// Text bytes are MacRoman; baseline at y.
void CanvasText(const CanvasTarget& t, const CanvasState& s, float x, float y, const char* text, int length,
                const char* fontName, float size, float spacing, uint32_t colour);
}  // namespace plat
