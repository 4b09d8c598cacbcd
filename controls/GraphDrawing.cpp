// The graphs' canvas, line clipping and point squares.
#include "controls/GraphDrawing.h"

#include <algorithm>
#include <cmath>

#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcOffscreenContext.h"

bool GraphClipLine(tagGraphLine& line, const tagGraphBox& box)
{
    const float x0 = line.fX0, y0 = line.fY0, x1 = line.fX1, y1 = line.fY1;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    // Liang-Barsky: the segment is p(t) = p0 + t (p1 - p0), t in [0, 1].
    const float dx = x1 - x0, dy = y1 - y0;
    // One entry per edge, in the order left, right, top, bottom: p < 0 means the segment enters
    // across that edge, p > 0 that it leaves, and q is the start's distance inside it.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {x0 - box.fLeft, box.fRight - x0, y0 - box.fTop, box.fBottom - y0};
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is wholly inside or outside it, and dividing by p is
        // impossible. A zero-length segment takes this path for all four edges.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f)
                return false;
            continue;
        }
        // From x = -10 to 10 with the left edge at 0, p = -20 and q = -10 give t = 0.5, so the
        // visible part starts halfway, at x = 0.
        const float t = q[i] / p[i];
        if (p[i] < 0.0f) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    // The points are written only after every edge has passed, which keeps a rejected line
    // unchanged. Both cuts use the saved start and deltas, and an uncut end keeps its exact value.
    if (t1 < 1.0f) {
        line.fX1 = x0 + t1 * dx;
        line.fY1 = y0 + t1 * dy;
    }
    if (t0 > 0.0f) {
        line.fX0 = x0 + t0 * dx;
        line.fY0 = y0 + t0 * dy;
    }
    return true;
}

CGraphCanvas::CGraphCanvas() = default;

// Defined here, where CHfcOffscreenContext is a complete type, because the unique_ptr member needs
// that to delete it.
CGraphCanvas::~CGraphCanvas() = default;

CHfcOffscreenContext* CGraphCanvas::Begin(int width, int height)
{
    // An earlier canvas survives an empty size, so a caller that gets null must stop there; End
    // would still lay the old picture.
    if (width < 1 || height < 1)
        return nullptr;
    // A size change replaces the canvas and invalidates the pointer returned before; the canvas
    // keeps ownership.
    if (m_pCanvas == nullptr || m_pCanvas->GetWidth() != width || m_pCanvas->GetHeight() != height)
        m_pCanvas = std::make_unique<CHfcOffscreenContext>(width, height);
    m_pCanvas->ClearRect(0, 0, width, height);
    return m_pCanvas.get();
}

void CGraphCanvas::Stroke(const std::vector<tagGraphLine>& lines, uint32_t colour, float width)
{
    if (m_pCanvas == nullptr)
        return;
    m_pCanvas->SetPenColor(colour);
    m_pCanvas->SetPenWidth(width);
    for (const tagGraphLine& l : lines) {
        m_pCanvas->MoveTo(l.fX0, l.fY0);
        m_pCanvas->LineTo(l.fX1, l.fY1);
    }
}

void CGraphCanvas::FillBars(const std::vector<tagGraphLine>& bars, uint32_t colour, float width)
{
    if (m_pCanvas == nullptr)
        return;
    m_pCanvas->SetBrushColor(colour);
    // Whole pixels, centred on the column as a line through x would be: from
    // the row the line's start lies in down to its end's row, both included.
    const int w = std::max(1, static_cast<int>(std::lround(width)));
    for (const tagGraphLine& b : bars) {
        // At x = 10, width 1 fills column 10 and width 3 fills columns 9 to 11. Using floor rather
        // than a bare cast keeps negative coordinates rounding in the same direction.
        const int left = static_cast<int>(std::floor(b.fX0 + 0.5f - static_cast<float>(w) / 2.0f + 0.5f));
        const int top = static_cast<int>(std::floor(b.fY0 + 0.5f));
        // The added 1 includes the end's row: 4.4 to 9.6 fills rows 4 to 10. A line whose end lies
        // above its start normally gives no height and is skipped.
        const int bottom = static_cast<int>(std::floor(b.fY1 + 0.5f)) + 1;
        if (bottom > top)
            m_pCanvas->FillRect(left, top, w, bottom - top);
    }
}

void CGraphCanvas::Square(int x, int y, int size, uint32_t fill, uint32_t frame, bool clear)
{
    if (m_pCanvas == nullptr || size <= 0)
        return;
    if (clear)
        m_pCanvas->ClearRect(x, y, size, size);
    m_pCanvas->SetBrushColor(fill);
    m_pCanvas->FillRect(x, y, size, size);
    // Stroke may have left another pen width on the canvas. The frame follows the fill so that the
    // fill does not cover it.
    m_pCanvas->SetPenWidth(1.0f);
    m_pCanvas->SetPenColor(frame);
    m_pCanvas->FrameRect(x, y, size, size);
}

void CGraphCanvas::Image(int x, int y, int w, int h, CHfcBmp* image)
{
    // A null image is skipped, so an optional one can be passed unchecked.
    if (m_pCanvas != nullptr && image != nullptr)
        m_pCanvas->CopyBmp(x, y, w, h, image, 0, 0);
}

void CGraphCanvas::End(CHfcDrawContext* page, int x, int y, float alpha)
{
    if (page == nullptr || m_pCanvas == nullptr)
        return;
    CHfcBmp* bmp = m_pCanvas->GetBmp();
    // The alpha is applied once to the finished picture. The canvas keeps its content until the
    // next Begin.
    if (alpha >= 1.0f)
        page->CopyBmp(x, y, bmp->GetWidth(), bmp->GetHeight(), bmp, 0, 0);
    else
        page->CopyBmpAlpha(x, y, bmp->GetWidth(), bmp->GetHeight(), bmp, alpha, 0, 0);
}
