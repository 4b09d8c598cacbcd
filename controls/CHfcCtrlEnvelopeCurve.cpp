// The envelope curve: its points, the curved segments and the point drag.
#include "controls/CHfcCtrlEnvelopeCurve.h"

#include <algorithm>
#include <cmath>

#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcMouse.h"

namespace {
// Strength of each shape: rows 0 to 2 convex, row 4 concave.
constexpr double kCurveStrength[CHfcCtrlEnvelopeCurve::kCurveRows] = {7.767098, 4.891619, 2.562836, 0.0, -5.049670};

// Samples (1 - e^(-a u)) / (1 - e^(-a)) for each curved row; the division scales the end of the
// row to exactly 1. At sample 128 (u about 0.502) row 2 has already risen to about 0.784, while
// row 4, with its negative strength, is only at about 0.075.
std::array<std::array<double, CHfcCtrlEnvelopeCurve::kCurveSamples>, CHfcCtrlEnvelopeCurve::kCurveRows>
BuildCurveTable()
{
    std::array<std::array<double, CHfcCtrlEnvelopeCurve::kCurveSamples>, CHfcCtrlEnvelopeCurve::kCurveRows> t{};
    for (int k = 0; k < CHfcCtrlEnvelopeCurve::kCurveRows; ++k) {
        const double a = kCurveStrength[k];
        // Strength 0 would make the formula 0 / 0, so the straight row keeps the zeros it was
        // initialised with.
        if (k == CHfcCtrlEnvelopeCurve::kStraight)
            continue;
        for (int j = 0; j < CHfcCtrlEnvelopeCurve::kCurveSamples; ++j) {
            const double u = j / 255.0;
            t[static_cast<size_t>(k)][static_cast<size_t>(j)] = (1.0 - std::exp(-a * u)) / (1.0 - std::exp(-a));
        }
    }
    return t;
}

// The setters store any curve number unchecked. This test keeps such a number from becoming a row
// index into the table; it is drawn as a straight line instead.
bool IsCurved(int curve)
{
    return curve >= 0 && curve < CHfcCtrlEnvelopeCurve::kCurveRows && curve != CHfcCtrlEnvelopeCurve::kStraight;
}
}  // namespace

const std::array<std::array<double, CHfcCtrlEnvelopeCurve::kCurveSamples>, CHfcCtrlEnvelopeCurve::kCurveRows>
    CHfcCtrlEnvelopeCurve::sm_afCurveTable = BuildCurveTable();

const tagHfcCtrlEnvelopeCurveParam CHfcCtrlEnvelopeCurve::sm_mInitParam = {
    0,           0,           250, 100, nullptr, 0, 0,
    0,                         // points
    5,                         // point size
    0,           127,          // value range
    0xFF000000u,               // line
    0xFFFF0000u, 0xFF000000u,  // dragged point fill, frame
    0xFF000000u, 0xFF000000u,  // other points
};

CHfcCtrlEnvelopeCurve::CHfcCtrlEnvelopeCurve() : m_sParam(sm_mInitParam), m_iDragPoint(-2), m_sReport{0, 0, 0, 0} {}

CHfcCtrlEnvelopeCurve::~CHfcCtrlEnvelopeCurve()
{
    if (IsCreated())
        CHfcCtrlEnvelopeCurve::Destroy();
}

bool CHfcCtrlEnvelopeCurve::Create(const tagHfcCtrlEnvelopeCurveParam* param, int index, int kind)
{
    // At least two points are required because the width is shared among iPointCount - 1 slots,
    // here and in the drag.
    if (param == nullptr || param->iWidth < 1 || param->iHeight < 1 || param->iPointCount < 2)
        return false;
    m_sParam = *param;
    CreateBase(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, index, kind);
    // The range must be set before CalcPoints below, which scales levels and times by the maximum.
    SetMinIntValue(m_sParam.iMinValue, false);
    SetMaxIntValue(m_sParam.iMaxValue, false);
    m_asValues.resize(static_cast<size_t>(m_sParam.iPointCount));
    for (int i = 0; i < m_sParam.iPointCount; ++i)
        m_asValues[static_cast<size_t>(i)] = tagEnvelopeValue{i, 0, 0, kStraight};
    // CalcPoints writes by index and never resizes, so this vector must stay as long as
    // m_asValues.
    m_asPoints.assign(m_asValues.size(), tagHfcPoint{0, 0});
    m_iDragPoint = -2;
    CalcPoints();
    return true;
}

void CHfcCtrlEnvelopeCurve::Destroy()
{
    // With the values gone GetPointCount is 0, so the index checks refuse every point until the
    // next Create.
    m_asValues.clear();
    m_asPoints.clear();
    m_iDragPoint = -2;
    m_sParam = sm_mInitParam;
    CHfcControl::Destroy();
}

void CHfcCtrlEnvelopeCurve::SetEnvelopeValue(const tagEnvelopeValue* v, bool redraw)
{
    if (v != nullptr)
        SetEnvelopeValue(v->iIndex, v, redraw, true);
}

void CHfcCtrlEnvelopeCurve::SetEnvelopeValue(int index, const tagEnvelopeValue* v, bool redraw, bool recalc)
{
    if (v == nullptr || index < 0 || index >= GetPointCount())
        return;
    // The stored iIndex is left alone; it keeps the slot number Create gave it, whatever v->iIndex
    // says.
    tagEnvelopeValue& p = m_asValues[static_cast<size_t>(index)];
    p.iLevel = v->iLevel;
    p.iTime = v->iTime;
    p.iCurve = v->iCurve;
    // Without the recalculation the drawn points and hit boxes stay at their old places until
    // CalcPoints runs.
    if (recalc)
        CalcPoints();
    if (redraw)
        SetDirty(true);
}

void CHfcCtrlEnvelopeCurve::SetPtrValue(void* value, bool redraw)
{
    SetEnvelopeValue(static_cast<const tagEnvelopeValue*>(value), redraw);
}

bool CHfcCtrlEnvelopeCurve::GetEnvelopeValue(tagEnvelopeValue* out, int index) const
{
    if (out == nullptr || !IsCreated() || index < 0 || index >= GetPointCount())
        return false;
    *out = m_asValues[static_cast<size_t>(index)];
    out->iIndex = index;
    return true;
}

void CHfcCtrlEnvelopeCurve::SetEnvelopeAllValue(const tagEnvelopeValue* v, bool redraw)
{
    if (v == nullptr)
        return;
    // Each CalcPoints walks every point, so the loop only stores and one pass follows it.
    for (int i = 0; i < GetPointCount(); ++i)
        SetEnvelopeValue(i, v, false, false);
    CalcPoints();
    if (redraw)
        SetDirty(true);
}

// The caller provides room for GetPointCount() entries; nothing here checks the size of the array.
bool CHfcCtrlEnvelopeCurve::GetEnvelopeAllValue(tagEnvelopeValue* out) const
{
    if (out == nullptr || !IsCreated())
        return false;
    for (int i = 0; i < GetPointCount(); ++i)
        GetEnvelopeValue(&out[i], i);
    return true;
}

// Turns levels and times into pixel centres, using integer division throughout. With a 250 x 100
// area, point size 5, four points and maximum 127, hp is 95 and a slot is 245 / 3 = 81. Time 64
// then puts a point 64 * 81 / 127 = 40 pixels after the one before, and level 64 puts it at y = 97
// - 47 = 50.
void CHfcCtrlEnvelopeCurve::CalcPoints()
{
    const int n = GetPointCount();
    if (n < 2)
        return;
    const int s = m_sParam.iPointSize;
    const int hp = m_sParam.iHeight - s;
    const int slot = (m_sParam.iWidth - s) / (n - 1);
    // A range without a positive maximum divides by 1.
    const int max = std::max(GetMaxIntValue(), 1);
    for (int i = 0; i < n; ++i) {
        const tagEnvelopeValue& v = m_asValues[static_cast<size_t>(i)];
        tagHfcPoint& p = m_asPoints[static_cast<size_t>(i)];
        // Each x builds on the previous one, so the loop must run upward, and a changed time
        // shifts all later points too.
        p.x = (i == 0) ? s / 2 : m_asPoints[static_cast<size_t>(i - 1)].x + v.iTime * slot / max;
        p.y = hp + s / 2 - v.iLevel * hp / max;
    }
}

tagHfcPoint CHfcCtrlEnvelopeCurve::GetPoint(int index) const
{
    if (index < 0 || index >= GetPointCount())
        return tagHfcPoint{0, 0};
    return m_asPoints[static_cast<size_t>(index)];
}

// ---- drawing

void CHfcCtrlEnvelopeCurve::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    DrawBackOrClear(ctx, m_sParam.pBackBmp, m_sParam.iBackX, m_sParam.iBackY);
    if (m_mCanvas.Begin(GetWidth(), GetHeight()) == nullptr)
        return;
    // Lines go first so that the point squares cover their ends.
    for (int i = 1; i < GetPointCount(); ++i)
        m_mCanvas.Stroke(GetSegmentLines(i), m_sParam.uLineColor, 1.0f);
    const int s = m_sParam.iPointSize;
    for (int i = 0; i < GetPointCount(); ++i) {
        const tagHfcPoint& p = m_asPoints[static_cast<size_t>(i)];
        const bool dragged = i == m_iDragPoint;
        m_mCanvas.Square(p.x - s / 2, p.y - s / 2, s, dragged ? m_sParam.uDragFill : m_sParam.uPointFill,
                         dragged ? m_sParam.uDragFrame : m_sParam.uPointFrame, false);
    }
    // Everything on the canvas is in control pixels; the rectangle's corner is added only here.
    m_mCanvas.End(ctx, m_sRect.left, m_sRect.top, 1.0f);
}

std::vector<tagGraphLine> CHfcCtrlEnvelopeCurve::GetSegmentLines(int i) const
{
    std::vector<tagGraphLine> lines;
    // No segment ends at point 0, so it gives an empty list.
    if (i < 1 || i >= GetPointCount())
        return lines;
    const tagHfcPoint& a = m_asPoints[static_cast<size_t>(i - 1)];
    const tagHfcPoint& b = m_asPoints[static_cast<size_t>(i)];
    const int curve = m_asValues[static_cast<size_t>(i)].iCurve;
    const int dx = b.x - a.x, dy = b.y - a.y;
    float x = static_cast<float>(a.x), y = static_cast<float>(a.y);
    auto lineTo = [&](float tx, float ty) {
        lines.push_back(tagGraphLine{x, y, tx, ty});
        x = tx;
        y = ty;
    };
    // A flat, empty or very wide segment is a straight line. The steps along
    // a shape keep their fraction of a pixel: cut to whole rows, a curve that
    // nears its end level would run flat a row short and then jump onto it.
    if (IsCurved(curve) && dx > 0 && dx < kCurveSamples && dy != 0) {
        const auto& shape = sm_afCurveTable[static_cast<size_t>(curve)];
        // The column is scaled to a sample index: with dx = 100, column 50 reads sample 127, where
        // row 2 is about 0.78, so a dy of -40 has risen about 31 pixels. The index stays at or
        // below 254, and the closing lineTo lands exactly on the end point.
        for (int j = 0; j < dx; ++j) {
            const double u = shape[static_cast<size_t>(j * 255 / dx)];
            lineTo(static_cast<float>(a.x + j), static_cast<float>(a.y + u * dy));
        }
    }
    lineTo(static_cast<float>(b.x), static_cast<float>(b.y));
    return lines;
}

void CHfcCtrlEnvelopeCurve::Erase(CHfcDrawContext* ctx)
{
    DrawBackImage(ctx, m_sParam.pBackBmp, m_sParam.iBackX, m_sParam.iBackY);
}

// ---- mouse

int CHfcCtrlEnvelopeCurve::HitPoint(int x, int y) const
{
    const int s = m_sParam.iPointSize;
    // Points can lie on top of each other, as they all do after Create. Searching from the last
    // finds the one drawn on top.
    for (int i = GetPointCount() - 1; i >= 0; --i) {
        const tagHfcPoint& p = m_asPoints[static_cast<size_t>(i)];
        // The box reaches a few pixels beyond the square: for size 5 it takes x from p.x - 4 to
        // p.x + 5, since both comparisons are strict.
        const int left = p.x - (s / 2 + 3), top = p.y - (s / 2 + 3);
        if (x > left && x < left + s + 6 && y > top && y < top + s + 6)
            return i;
    }
    return -1;
}

bool CHfcCtrlEnvelopeCurve::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    if (modifiers & 2) {
        int value = 0;
        if (AskDefaultIntValue(&value))
            SetIntValue(value, true);
    }
    const int hit = HitPoint(x, y);
    if (hit < 0)
        return false;
    // Capture first: taking it again would end the drag it starts.
    CaptureMouse();
    SetMouseCursorForMouseDown();
    ReleaseKeySingletonFocus();
    m_iDragPoint = hit;
    // The first report repeats the stored value, before any mouse position is turned into a new
    // one.
    m_sReport = m_asValues[static_cast<size_t>(hit)];
    m_sReport.iIndex = hit;
    ReportBeginEdit();
    ReportPtrValue(&m_sReport);
    SetDirty(true);
    return true;
}

bool CHfcCtrlEnvelopeCurve::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    // The second press of a quick double press grabs the point again.
    if (OfferLButtonDoubleClick(x, y, modifiers))
        return true;
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlEnvelopeCurve::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    if (!HasMouseCapture())
        return false;
    // The drag index is left set, because the lost-capture handler needs it to send the last
    // report and the end of the edit.
    ReleaseMouseCapture();
    return true;
}

bool CHfcCtrlEnvelopeCurve::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (!HasMouseCapture() || m_iDragPoint < 0)
        return HasMouseCapture();
    const int k = m_iDragPoint;
    const int s = m_sParam.iPointSize, min = GetMinIntValue(), max = GetMaxIntValue();
    // The divisors are held at 1 or more, as the points may be larger than the area or crowd the
    // slots to nothing.
    const int hp = std::max(m_sParam.iHeight - s, 1);
    const int slot = std::max((m_sParam.iWidth - s) / (GetPointCount() - 1), 1);
    // The reverse of CalcPoints: with height 100, size 5 and maximum 127, y = 2 gives level 127
    // and y = 97 gives 0. Time is measured from the previous point, and point 0 has none.
    // Positions outside the area are clamped to the range below.
    int level = max - (y - s / 2) * max / hp;
    int time = (k == 0) ? 0 : (x - m_asPoints[static_cast<size_t>(k - 1)].x) * max / slot;
    const int lo = std::min(min, max), hi = std::max(min, max);
    level = std::clamp(level, lo, hi);
    time = std::clamp(time, lo, hi);
    // Only the report is filled; the stored value, and so the drawn point, waits for
    // SetEnvelopeValue.
    m_sReport = tagEnvelopeValue{k, level, time, m_asValues[static_cast<size_t>(k)].iCurve};
    ReportPtrValue(&m_sReport);
    return true;
}

bool CHfcCtrlEnvelopeCurve::OnHfcMouseLostCapture(CHfcMouse*)
{
    // A negative index means no drag is open, so no end is reported without its begin.
    if (m_iDragPoint < 0)
        return true;
    if (CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorArrow);
    // The index is copied and cleared before the reports, so code they call already sees the drag
    // as over.
    const int k = m_iDragPoint;
    m_iDragPoint = -2;
    // The last report carries the stored value, which may differ from the last mouse position if
    // the listener did not send that back.
    m_sReport = m_asValues[static_cast<size_t>(k)];
    m_sReport.iIndex = k;
    ReportPtrValue(&m_sReport);
    ReportEndEdit();
    SetDirty(true);
    return true;
}
