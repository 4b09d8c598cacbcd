/*
 * Draws rectangles, lines, arcs and text with QPainter straight into a pixel buffer the caller
 * owns. Each call first drops targets or shapes with nothing to draw, then builds a short-lived
 * Painter over the buffer, which applies the antialiasing and opacity of the CanvasState, and
 * paints through it. Nothing is kept between calls, so the state has to be passed in full each
 * time.
 */
#include "platform/qt/PlatCanvas.h"
#include "platform/qt/PlatInput.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>

namespace plat {
namespace {
constexpr double kPi = 3.14159265358979323846;

// A zero byte ends the text even when length promises more.
QString FromMacRoman(const char* text, int length)
{
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        // Through unsigned char, so that bytes from 0x80 up don't turn negative where char is
        // signed.
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            break;
        out.append(QChar(static_cast<char16_t>(PlatMacRomanToUnicode(c))));
    }
    return out;
}

// QColor takes alpha last, while here it is the top byte: 0x80FF0000 becomes red 255, alpha 128.
QColor ToColor(uint32_t c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, c >> 24);
}

// QImage over our buffer: Format_ARGB32 is exactly 0xAARRGGBB straight alpha.
struct Painter {
    // The image must stay declared before the painter: members are destroyed in reverse order, so
    // painting ends while the image still exists.
    QImage image;
    QPainter painter;
    Painter(const CanvasTarget& t, const CanvasState& s)
        : image(reinterpret_cast<uchar*>(t.pixels), t.width, t.height, t.rowBytes, QImage::Format_ARGB32)
    {
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, s.antialias);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setOpacity(s.globalAlpha);
    }
};

bool Usable(const CanvasTarget& t)
{
    return t.pixels != nullptr && t.width > 0 && t.height > 0;
}

QPainterPath ArcPath(bool pie, float cx, float cy, float r, float start, float end, bool clockwise)
{
    // Sweep from start to end in the requested direction, as a full turn at most.
    double sweep = end - start;
    // Qt sweeps counter-clockwise for positive angles, so clockwise needs a negative sweep. From 0
    // to pi/2 clockwise, pi/2 becomes -3pi/2: the long way round, 270 degrees.
    if (clockwise) {
        while (sweep > 0)
            sweep -= 2 * kPi;
    } else {
        while (sweep < 0)
            sweep += 2 * kPi;
    }
    // A clockwise turn from 0 to 2pi was reduced to about zero above and would vanish; this
    // restores it. The small tolerance allows for float angles just short of a full turn.
    if (std::fabs(end - start) >= 2 * kPi - 1e-5)
        sweep = clockwise ? -2 * kPi : 2 * kPi;
    QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath path;
    const double startDeg = start * 180.0 / kPi;
    const double sweepDeg = sweep * 180.0 / kPi;
    if (pie) {
        path.moveTo(cx, cy);
        path.arcTo(box, startDeg, sweepDeg);
        path.closeSubpath();
    } else {
        // Without this move arcTo would join the arc to the path's origin with a straight line.
        path.arcMoveTo(box, startDeg);
        path.arcTo(box, startDeg, sweepDeg);
    }
    return path;
}
}  // namespace

void CanvasRect(const CanvasTarget& t, const CanvasState& s, CanvasFill mode, float x, float y, float w, float h,
                uint32_t colour)
{
    if (!Usable(t) || w <= 0 || h <= 0)
        return;
    Painter p(t, s);
    switch (mode) {
    case CanvasFill::Clear:
        p.painter.setCompositionMode(QPainter::CompositionMode_Clear);
        p.painter.fillRect(QRectF(x, y, w, h), Qt::transparent);
        break;
    case CanvasFill::Fill: p.painter.fillRect(QRectF(x, y, w, h), ToColor(colour)); break;
    case CanvasFill::Stroke: {
        QPen pen(ToColor(colour));
        pen.setWidthF(s.penWidth);
        p.painter.setPen(pen);
        p.painter.setBrush(Qt::NoBrush);
        // Inset by half a pixel so that a pen of width 1 stays inside the rectangle: x 10 and w 5
        // run the outline from 10.5 to 14.5, covering 10 to 15. A wider pen reaches outside.
        p.painter.drawRect(QRectF(x + 0.5, y + 0.5, w - 1.0, h - 1.0));
        break;
    }
    }
}

void CanvasLine(const CanvasTarget& t, const CanvasState& s, float x0, float y0, float x1, float y1, uint32_t colour)
{
    if (!Usable(t))
        return;
    Painter p(t, s);
    QPen pen(ToColor(colour));
    pen.setWidthF(s.penWidth);
    p.painter.setPen(pen);
    p.painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

void CanvasArc(const CanvasTarget& t, const CanvasState& s, CanvasFill mode, bool pie, float cx, float cy, float r,
               float start, float end, bool clockwise, uint32_t colour)
{
    if (!Usable(t) || r <= 0)
        return;
    Painter p(t, s);
    // Fill and Clear take the wedge closed through the centre whatever pie says; only a stroke can
    // be an open arc.
    QPainterPath path = ArcPath(pie || mode != CanvasFill::Stroke, cx, cy, r, start, end, clockwise);
    switch (mode) {
    case CanvasFill::Clear:
        p.painter.setCompositionMode(QPainter::CompositionMode_Clear);
        p.painter.fillPath(path, Qt::transparent);
        break;
    case CanvasFill::Fill: p.painter.fillPath(path, ToColor(colour)); break;
    case CanvasFill::Stroke: {
        QPen pen(ToColor(colour));
        pen.setWidthF(s.penWidth);
        p.painter.strokePath(path, pen);
        break;
    }
    }
}

void CanvasText(const CanvasTarget& t, const CanvasState& s, float x, float y, const char* text, int length,
                const char* fontName, float size, float spacing, uint32_t colour)
{
    if (!Usable(t) || text == nullptr || length <= 0)
        return;
    Painter p(t, s);
    // A null or empty name leaves the choice of family to Qt's default font.
    QFont font(fontName != nullptr && fontName[0] != '\0' ? QString::fromUtf8(fontName) : QString());
    if (size > 0)
        font.setPointSizeF(size);
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    p.painter.setFont(font);
    p.painter.setPen(ToColor(colour));
    p.painter.drawText(QPointF(x, y), FromMacRoman(text, length));
}
}  // namespace plat
