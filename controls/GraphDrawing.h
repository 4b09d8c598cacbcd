// Drawing pieces the graph controls share: lines in a graph's own pixels, a
// canvas of the graph's size that they are drawn on before it is laid over
// the page, line clipping, and the framed squares that mark points and
// handles.
//
// The canvas is why a graph never marks the page beside it: antialiased
// edges and line caps stop at the canvas's edge, and the page's back buffer
// is shared with every other control, so a stray pixel outside would stay
// there after the graph redraws. It is also why a dimmed graph is dimmed as a
// whole: translucent segments drawn one by one would darken where they
// overlap, and the curve would look beaded.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class CHfcBmp;
class CHfcDrawContext;
class CHfcOffscreenContext;

// A segment in a graph's own pixels (0, 0 is the control's top-left corner).
struct tagGraphLine {
    float fX0;
    float fY0;
    float fX1;
    float fY1;
};

// An axis-aligned box, edges included.
struct tagGraphBox {
    float fLeft;
    float fTop;
    float fRight;
    float fBottom;
};

// Cuts the segment to the part inside the box; false (and the points
// unchanged) when none of it is inside or a coordinate is not finite.
bool GraphClipLine(tagGraphLine& line, const tagGraphBox& box);

class CGraphCanvas {
public:
    CGraphCanvas();
    ~CGraphCanvas();
    CGraphCanvas(const CGraphCanvas&) = delete;
    CGraphCanvas& operator=(const CGraphCanvas&) = delete;

    // A cleared canvas of width x height, kept while the size stays the
    // same; null for an empty size.
    CHfcOffscreenContext* Begin(int width, int height);
    // Strokes each line with the pen; nothing before Begin.
    void Stroke(const std::vector<tagGraphLine>& lines, uint32_t colour, float width);
    // Fills each vertical line as a bar `width` whole pixels wide, from the
    // pixel of its start to the pixel of its end (no cap reaching past them).
    void FillBars(const std::vector<tagGraphLine>& bars, uint32_t colour, float width);
    // A size x size square at (x, y) of the canvas, filled and then framed
    // with a pen of width 1, after clearing it when `clear` is set.
    void Square(int x, int y, int size, uint32_t fill, uint32_t frame, bool clear);
    // The top-left w x h of an image over the canvas at (x, y).
    void Image(int x, int y, int w, int h, CHfcBmp* image);
    // Lays the canvas over `page` with its top-left corner at (x, y), at
    // `alpha` (1 opaque).
    void End(CHfcDrawContext* page, int x, int y, float alpha);

private:
    std::unique_ptr<CHfcOffscreenContext> m_pCanvas;
};
