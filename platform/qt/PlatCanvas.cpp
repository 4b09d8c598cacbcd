#include "platform/qt/PlatCanvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>

namespace plat
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

// MacRoman 0x80-0xFF.
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7,
    0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5,
    0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9,
    0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248,
    0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7,
    0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD,
    0x02DB, 0x02C7};

QString FromMacRoman(const char* text, int length)
{
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
    {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            break;
        out.append(c < 0x80 ? QChar(c) : QChar(kMacRomanHigh[c - 0x80]));
    }
    return out;
}

QColor ToColor(uint32_t c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, c >> 24);
}

// QImage over our buffer: Format_ARGB32 is exactly 0xAARRGGBB straight alpha.
struct Painter
{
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
    if (clockwise)
    {
        while (sweep > 0)
            sweep -= 2 * kPi;
    }
    else
    {
        while (sweep < 0)
            sweep += 2 * kPi;
    }
    if (std::fabs(end - start) >= 2 * kPi - 1e-5)
        sweep = clockwise ? -2 * kPi : 2 * kPi;
    QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath path;
    const double startDeg = start * 180.0 / kPi;
    const double sweepDeg = sweep * 180.0 / kPi;
    if (pie)
    {
        path.moveTo(cx, cy);
        path.arcTo(box, startDeg, sweepDeg);
        path.closeSubpath();
    }
    else
    {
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
    switch (mode)
    {
    case CanvasFill::Clear:
        p.painter.setCompositionMode(QPainter::CompositionMode_Clear);
        p.painter.fillRect(QRectF(x, y, w, h), Qt::transparent);
        break;
    case CanvasFill::Fill:
        p.painter.fillRect(QRectF(x, y, w, h), ToColor(colour));
        break;
    case CanvasFill::Stroke:
    {
        QPen pen(ToColor(colour));
        pen.setWidthF(s.penWidth);
        p.painter.setPen(pen);
        p.painter.setBrush(Qt::NoBrush);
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
    QPainterPath path = ArcPath(pie || mode != CanvasFill::Stroke, cx, cy, r, start, end, clockwise);
    switch (mode)
    {
    case CanvasFill::Clear:
        p.painter.setCompositionMode(QPainter::CompositionMode_Clear);
        p.painter.fillPath(path, Qt::transparent);
        break;
    case CanvasFill::Fill:
        p.painter.fillPath(path, ToColor(colour));
        break;
    case CanvasFill::Stroke:
    {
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
