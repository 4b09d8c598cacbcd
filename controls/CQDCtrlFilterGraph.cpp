// The filter graphs' common widget: handles, background, plotting, editing,
// and the response maths both filters share.
#include "controls/CQDCtrlFilterGraph.h"

#include <algorithm>
#include <cmath>

#include "controls/GraphDrawing.h"
#include "framework/hfc/CHfcBmp.h"
#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcMouse.h"

namespace {
// Plots a filter's response and lets the user drag handles over it. A setter stores handle values
// and CalcPoints turns them into pixels; Draw has BuildCurve feed columns through PlotColumn,
// which collects lines and fill bars for the canvas. Mouse and key edits leave the stored values
// alone: they report a proposed value, and the handle moves when a setter is called with it. A
// drag is one edit, opened in OnHfcMouseLButtonDown and closed in OnHfcMouseLostCapture. The free
// functions supply frequencies and levels and keep no state.
constexpr double kPi = 3.14159265358979323846;
// The lowest column frequency, a single-precision constant (0.0005 is not
// exact in either precision; the float one is the curve's).
constexpr float kLowestColumnFrequency = 0.0005f;
// Where the plot may draw, relative to the control's top-left corner: the
// columns with 2 < x < w - 1 and 2 < y < h + 1.
constexpr double kPlotMargin = 2.0;

// |e0 + e1 z^-1 + e2 z^-2|^2 at z = e^(jw).
double SquaredMagnitude(double e0, double e1, double e2, double w)
{
    const double re = e0 + e1 * std::cos(w) + e2 * std::cos(2.0 * w);
    // The minus sign comes from z^-1 = cos w - j sin w; squaring removes it again.
    const double im = -(e1 * std::sin(w) + e2 * std::sin(2.0 * w));
    return re * re + im * im;
}

// Handle values to drawing-area pixels; a range without a positive maximum
// divides by 1.
int ScaleToPixels(int value, int pixels, int max)
{
    // Multiplied before dividing, to keep the precision: 64 of 127 over 245 pixels is 15680 / 127
    // = 123, rounded down.
    return value * pixels / std::max(max, 1);
}
}  // namespace

// Turns two settings of 0 to 127 into the filter terms. At cutoff 127 and resonance 0, g and r are
// 1, so t is 0, h is 0.5, f and q are 1, and the last two terms come out as 0.
tagMultimodeTerms FilterGraphMultimodeTerms(int cutoff, int resonance)
{
    const double cut = std::clamp(cutoff, 0, 127), res = std::clamp(resonance, 0, 127);
    // Cutoffs 0 to 3 fall below the 0.03 offset and give the same curve.
    const double c = std::max(0.0, cut / 127.0 - 0.03);
    // Doubles for each 0.1 of c, from 0.125 at c = 0.
    const double e = std::pow(2.0, (c - 0.3) * 10.0);
    const double g = std::min(1.0, std::sin(std::min(1.0, e * 0.010901041666666667) * kPi / 2.0) / 0.92);
    // Falls from 1 at resonance 0 to 0.0332 at 127; it stays above zero, and so does q.
    const double r = 1.0 - 0.9668 * res / 127.0;
    const double t = 1.0 - r * r * g;
    const double h = 0.5 + 0.42 * t * t;
    const double f = 2.0 * h * g;
    const double q = 2.0 * r * r * h;
    return tagMultimodeTerms{g, r, f, q, f * f + q * f - 2.0, 1.0 - q * f};
}

double FilterGraphColumnFrequency(int column, int width)
{
    // At least 1, so that a width of 1 does not divide by zero.
    const double last = std::max(width - 1, 1);
    // Columns are spaced evenly in the logarithm, from 0.0005 in the first to 0.5 in the last, as
    // fractions of the sample rate.
    return static_cast<double>(kLowestColumnFrequency) * std::pow(1000.0, column / last);
}

double FilterGraphSectionValue(const tagFilterSection& s, double fn)
{
    const double w = 2.0 * kPi * fn;
    // The natural logarithm is used, so these are not decibels: a power ratio of 10 gives 23.03, a
    // ratio of 1 gives 0. The plot's vertical scales must suit these units.
    return 10.0 * std::log(SquaredMagnitude(s.fB0, s.fB1, s.fB2, w) / SquaredMagnitude(1.0, s.fA1, s.fA2, w));
}

double FilterGraphCombValue(double delay, double feedback, double fn)
{
    // Minus ten times the natural logarithm of |1 - feedback * z^-delay|. With feedback 0.5 the
    // peaks, where fn * delay is whole, reach 6.93 and the dips halfway between them -4.05.
    // Feedback 1 makes a peak infinite, which PlotColumn treats as a gap.
    return -10.0 * std::log(std::sqrt(1.0 - 2.0 * feedback * std::cos(2.0 * kPi * fn * delay) + feedback * feedback));
}

const tagQDCtrlFilterGraphParam CQDCtrlFilterGraph::sm_mInitParam = {
    0,           0,           250, 100, nullptr, nullptr, 0, 0,
    0,                              // type
    5,                              // handle size
    nullptr,     0,           127,  // handle image, value range
    0xFF000000u, 0xFF000000u,       // line, fill
    0xFFFF0000u, 0xFF000000u,       // not read
    0xFF000000u, 0xFF000000u,       // handle fill, frame
    1.0f,        10.0f,       1,
};

CQDCtrlFilterGraph::CQDCtrlFilterGraph()
    : m_sParam(sm_mInitParam), m_iFilterType(0), m_iHandleCount(1), m_asHandles{}, m_asPoints{}, m_iSelectedHandle(0),
      m_iDragHandle(-2), m_bReadOnly(false), m_fDragA(0), m_fDragB(0), m_sLastPoint{0, 0}, m_sReport{0, 0, 0},
      m_bPlotStarted(false), m_bPlotGap(false), m_fPlotX(0), m_fPlotY(0)
{
}

CQDCtrlFilterGraph::~CQDCtrlFilterGraph()
{
    if (IsCreated())
        CQDCtrlFilterGraph::Destroy();
}

bool CQDCtrlFilterGraph::Create(const tagQDCtrlFilterGraphParam* param, int index, int kind)
{
    if (param == nullptr || param->iWidth < 1 || param->iHeight < 1)
        return false;
    m_sParam = *param;
    // The control reaches 2 pixels beyond the drawing area at the left and top and is 6 larger
    // each way: 250 by 100 at 0, 0 becomes 256 by 106 at -2, -2. This is why 2 is added to handle
    // points when they are drawn or hit.
    CreateBase(m_sParam.iX - 2, m_sParam.iY - 2, m_sParam.iWidth + 6, m_sParam.iHeight + 6, index, kind);
    SetMinIntValue(m_sParam.iMinValue, false);
    SetMaxIntValue(m_sParam.iMaxValue, false);
    // Set before SetFilterType, which leaves the count as it is for types outside 0 to 3.
    m_iHandleCount = 1;
    SetFilterType(m_sParam.iFilterType, false);
    for (int i = 0; i < kMaxHandles; ++i) {
        m_asHandles[i] = tagFilterValue{i, 0, 0};
        m_asPoints[i] = tagHfcPoint{0, 0};
    }
    m_iSelectedHandle = 0;
    m_iDragHandle = -2;
    m_bReadOnly = false;
    return true;
}

void CQDCtrlFilterGraph::Destroy()
{
    m_sParam = sm_mInitParam;
    // Cleared before the base is destroyed, so that a lost-capture call from here on reports
    // nothing.
    m_iDragHandle = -2;
    CHfcControl::Destroy();
}

void CQDCtrlFilterGraph::SetFilterType(int type, bool redraw)
{
    m_iFilterType = type;
    if (type >= 0 && type <= 3)
        m_iHandleCount = 1;
    if (redraw)
        SetDirty(true);
}

void CQDCtrlFilterGraph::SetFilterValue(const tagFilterValue* v, bool redraw)
{
    if (v != nullptr)
        SetFilterValue(v->iIndex, v, redraw);
}

void CQDCtrlFilterGraph::SetFilterValue(int index, const tagFilterValue* v, bool redraw)
{
    if (v == nullptr || index < 0 || index >= m_iHandleCount)
        return;
    // The values are stored unclamped. The drag's own fractions in m_fDragA and m_fDragB are not
    // touched, so a page may set a reported value back in the middle of a drag.
    m_asHandles[index].iA = v->iA;
    m_asHandles[index].iB = v->iB;
    CalcPoints();
    m_iSelectedHandle = index;
    if (redraw)
        SetDirty(true);
}

void CQDCtrlFilterGraph::SetPtrValue(void* value, bool redraw)
{
    // The pointer must lead to a tagFilterValue, whose iIndex picks the handle; null is ignored.
    SetFilterValue(static_cast<const tagFilterValue*>(value), redraw);
}

bool CQDCtrlFilterGraph::GetFilterValue(tagFilterValue* out, int index) const
{
    if (out == nullptr || !IsCreated() || index < 0 || index >= m_iHandleCount)
        return false;
    *out = tagFilterValue{index, m_asHandles[index].iA, m_asHandles[index].iB};
    return true;
}

void CQDCtrlFilterGraph::SetFilterAllValue(const tagFilterValue* v, bool redraw)
{
    if (v == nullptr)
        return;
    // One record is read and given to each handle; its iIndex plays no part and the selected
    // handle stays.
    for (int i = 0; i < m_iHandleCount; ++i) {
        m_asHandles[i].iA = v->iA;
        m_asHandles[i].iB = v->iB;
    }
    CalcPoints();
    if (redraw)
        SetDirty(true);
}

bool CQDCtrlFilterGraph::GetFilterAllValue(tagFilterValue* out) const
{
    if (out == nullptr || !IsCreated())
        return false;
    // The caller's array must have room for m_iHandleCount records.
    for (int i = 0; i < m_iHandleCount; ++i)
        out[i] = tagFilterValue{i, m_asHandles[i].iA, m_asHandles[i].iB};
    return true;
}

void CQDCtrlFilterGraph::CalcPoints()
{
    const int s = m_sParam.iHandleSize, w = m_sParam.iWidth, h = m_sParam.iHeight, max = GetMaxIntValue();
    for (int i = 0; i < m_iHandleCount; ++i) {
        // Points are handle centres, with iB running to the right and iA upwards. In a 250 by 100
        // area with handles of 5 and a maximum of 127, iB 127 gives x = 245 + 2 = 247, while iA 0
        // gives y = 97 and iA 127 gives y = 2.
        m_asPoints[i].x = ScaleToPixels(m_asHandles[i].iB, w - s, max) + s / 2;
        m_asPoints[i].y = (h - s) + s / 2 - ScaleToPixels(m_asHandles[i].iA, h - s, max);
    }
}

tagHfcPoint CQDCtrlFilterGraph::GetHandlePoint(int index) const
{
    if (index < 0 || index >= kMaxHandles)
        return tagHfcPoint{0, 0};
    return m_asPoints[index];
}

// ---- drawing

void CQDCtrlFilterGraph::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    const int srcX = m_sParam.iBackX - 2, srcY = m_sParam.iBackY - 2;
    DrawBackOrClear(ctx, m_sParam.pBackBmp, srcX, srcY);
    if (m_sParam.pOverlayBmp != nullptr)
        ctx->CopyBmpAlpha(&m_sRect, m_sParam.pOverlayBmp, IsEnabled() ? 1.0f : 0.4f, srcX, srcY);
    // The curve follows handle 0. An iA of up to 127 draws without resonance; 200 gives 73.
    const int cutoff = std::clamp(ConvertCutoffValue(m_asHandles[0].iB >> 1), 0, 127);
    const int resonance = std::clamp(m_asHandles[0].iA - 127, 0, 127);
    // Must come before BuildCurve, or the new curve would be added to the lines of the last
    // drawing.
    PlotBegin();
    BuildCurve(cutoff, resonance);
    if (m_mCanvas.Begin(GetWidth(), GetHeight()) == nullptr)
        return;
    // Every fill first, then the line over them: the next column's bar
    // would otherwise hide the line wherever the curve rises.
    m_mCanvas.FillBars(m_asFillBars, m_sParam.uFillColor, 1.0f);
    m_mCanvas.Stroke(m_asCurveLines, m_sParam.uLineColor, 0.5f);
    if (m_sParam.iHandleSize > 0) {
        for (int i = 0; i < m_iHandleCount; ++i) {
            if (i != m_iDragHandle)
                DrawHandle(i);
        }
        // The dragged handle stays on top.
        if (m_iDragHandle >= 0 && m_iDragHandle < m_iHandleCount)
            DrawHandle(m_iDragHandle);
    }
    m_mCanvas.End(ctx, m_sRect.left, m_sRect.top, IsEnabled() ? 1.0f : m_fDisabledAlpha);
}

void CQDCtrlFilterGraph::Erase(CHfcDrawContext* ctx)
{
    DrawBackImage(ctx, m_sParam.pBackBmp, m_sParam.iBackX - 2, m_sParam.iBackY - 2);
}

void CQDCtrlFilterGraph::PlotBegin()
{
    m_asFillBars.clear();
    m_asCurveLines.clear();
    m_bPlotStarted = false;
    m_bPlotGap = false;
}

void CQDCtrlFilterGraph::PlotColumn(double x, double value, double yScale)
{
    const double h = m_sParam.iHeight, w = m_sParam.iWidth;
    // Level 0 lies at 60% of the height. With a height of 100 and a scale of 0.005, a value of 20
    // is drawn 10 pixels higher, at y = 50.
    const double y = 0.6 * h - yScale * h * value;
    // NaN (a section that is zero over zero) and infinite values are gaps too.
    if (!(value >= kGapValue) || !std::isfinite(y)) {
        // A gap matters once there is an earlier point to join to; before that, the next usable
        // column simply becomes the first point.
        m_bPlotGap = m_bPlotStarted;
        return;
    }
    if (!m_bPlotStarted) {
        m_bPlotStarted = true;
        m_fPlotX = x;
        m_fPlotY = y;
        return;
    }
    if (y > kPlotMargin && y < h + 1.0 && x > kPlotMargin && x < w - 1.0) {
        const float px = static_cast<float>(x), py = static_cast<float>(y);
        // The previous point may lie far outside (a resonant peak): the line
        // is cut at the plot's edges.
        tagGraphLine line{px, py, px, py};
        // After a gap the line stays a single point, so the curve is not joined across the missing
        // columns.
        if (!m_bPlotGap)
            line = tagGraphLine{static_cast<float>(m_fPlotX), static_cast<float>(m_fPlotY), px, py};
        const tagGraphBox box{static_cast<float>(kPlotMargin), static_cast<float>(kPlotMargin),
                              static_cast<float>(w - 1.0), static_cast<float>(h + 1.0)};
        if (GraphClipLine(line, box)) {
            m_asCurveLines.push_back(line);
            FillUnder(line);
        }
    }
    // Runs for points outside the plot too: the next line must start from the true previous point
    // to have the right slope.
    m_bPlotGap = false;
    m_fPlotX = x;
    m_fPlotY = y;
}

void CQDCtrlFilterGraph::FillUnder(const tagGraphLine& line)
{
    // One bar per pixel column under the segment, from the line down to
    // h + 1: the fill follows the line exactly, where bars as wide as
    // several columns would stand up square beside a narrow resonant peak.
    const float bottom = static_cast<float>(m_sParam.iHeight + 1);
    // The ends are put in left-to-right order, as the column loop and the interpolation expect.
    const bool forward = line.fX0 <= line.fX1;
    const float xa = forward ? line.fX0 : line.fX1, ya = forward ? line.fY0 : line.fY1;
    const float xb = forward ? line.fX1 : line.fX0, yb = forward ? line.fY1 : line.fY0;
    int first = static_cast<int>(std::ceil(xa)), last = static_cast<int>(std::floor(xb));
    // A segment between two whole columns still gets a bar: from 10.2 to 10.6, first is 11 and
    // last is 10, so both become 10.
    if (first > last)
        first = last = static_cast<int>(std::lround((xa + xb) / 2.0f));
    for (int c = first; c <= last; ++c) {
        // The rounded column can lie just outside the segment, hence the clamp; a segment without
        // width takes its starting height instead of dividing by zero.
        const float t = (xb > xa) ? std::clamp((static_cast<float>(c) - xa) / (xb - xa), 0.0f, 1.0f) : 0.0f;
        const float y = ya + (yb - ya) * t;
        m_asFillBars.push_back(tagGraphLine{static_cast<float>(c), y, static_cast<float>(c), bottom});
    }
}

double CQDCtrlFilterGraph::NarrowColumnX(double fn) const
{
    // The thousandfold frequency range covers three decades, so the curve spans 36 pixels whatever
    // the width. At width 50 it runs from about x = 5.4 to 41.4.
    return 12.0 * (std::log10(fn * m_sParam.iWidth) + 2.05);
}

void CQDCtrlFilterGraph::BuildSectionCurve(const tagFilterSection& s)
{
    const int w = m_sParam.iWidth;
    for (int i = 0; i < w; ++i) {
        const double fn = FilterGraphColumnFrequency(i, w);
        const double x = (w >= 51) ? static_cast<double>(i) : NarrowColumnX(fn);
        PlotColumn(x, FilterGraphSectionValue(s, fn), 0.005);
    }
}

void CQDCtrlFilterGraph::DrawHandle(int index)
{
    // Handle points are in the drawing area, 2 pixels inside the control.
    const int s = m_sParam.iHandleSize;
    const int x = m_asPoints[index].x + 2 - s / 2, y = m_asPoints[index].y + 2 - s / 2;
    m_mCanvas.Square(x, y, s, m_sParam.uHandleFill, m_sParam.uHandleFrame, false);
    if (m_sParam.pHandleBmp != nullptr)
        m_mCanvas.Image(x, y, s, s, m_sParam.pHandleBmp);
}

// ---- editing

int CQDCtrlFilterGraph::HitHandle(int x, int y) const
{
    // The target is 10 pixels larger than the handle, so a handle of 5 is caught in a box of 15.
    // Where boxes overlap, the lowest index wins.
    const int box = m_sParam.iHandleSize + 10;
    for (int i = 0; i < m_iHandleCount; ++i) {
        // Handle points are in the drawing area, 2 pixels inside the control.
        const int left = m_asPoints[i].x + 2 - box / 2, top = m_asPoints[i].y + 2 - box / 2;
        if (x >= left && x < left + box && y >= top && y < top + box)
            return i;
    }
    return -1;
}

void CQDCtrlFilterGraph::ReportHandle(int index, int a, int b)
{
    // Kept in a member because its address is reported, and because the drag later compares with
    // it and repeats it at the end.
    m_sReport = tagFilterValue{index, a, b};
    ReportPtrValue(&m_sReport);
}

bool CQDCtrlFilterGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    if (m_bReadOnly)
        return false;
    const int hit = HitHandle(x, y);
    if (hit < 0)
        return false;
    if (IsFocusable())
        SetFocus(hit);
    CaptureMouse();
    SetMouseCursorForMouseDown();
    m_iDragHandle = hit;
    m_iSelectedHandle = hit;
    // The drag works on floats, so that movements smaller than one step add up instead of being
    // lost.
    m_fDragA = static_cast<float>(m_asHandles[hit].iA);
    m_fDragB = static_cast<float>(m_asHandles[hit].iB);
    m_sLastPoint = tagHfcPoint{x, y};
    GetMouseDeltaRatio();  // starts the drag's clock
    ReportBeginEdit();
    // Besides telling the page which handle was taken, this fills m_sReport, so a click without
    // movement ends by repeating this handle's own values.
    ReportHandle(hit, m_asHandles[hit].iA, m_asHandles[hit].iB);
    SetDirty(true);
    return true;
}

bool CQDCtrlFilterGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int)
{
    if (!HasMouseCapture())
        return false;
    // The end of the edit is not reported here but in OnHfcMouseLostCapture, which also serves a
    // capture lost in other ways.
    ReleaseMouseCapture();
    return true;
}

bool CQDCtrlFilterGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (!HasMouseCapture() || m_iDragHandle < 0)
        return HasMouseCapture();
    const float dx = static_cast<float>(x - m_sLastPoint.x), dy = static_cast<float>(y - m_sLastPoint.y);
    m_sLastPoint = tagHfcPoint{x, y};
    // Finer with Shift, and finer still the slower the pointer moves.
    const float pace = ((modifiers & 1) ? 0.1f : GetMouseDeltaRatio()) * m_sParam.fDragRatio / 10.0f;
    const int min = GetMinIntValue(), max = GetMaxIntValue(), s = m_sParam.iHandleSize;
    const float range = static_cast<float>(max - min);
    // The range may run backwards, so the bounds are sorted for std::clamp; the signed range then
    // reverses the direction of the drag.
    const float lo = static_cast<float>(std::min(min, max)), hi = static_cast<float>(std::max(min, max));
    // At pace 1, 10 pixels over 245 with a range of 127 add 5.18. With Shift and an fDragRatio of
    // 10 they add 0.518, so it takes two such moves to pass a whole step.
    m_fDragB = std::clamp(m_fDragB + dx * pace * range / static_cast<float>(std::max(m_sParam.iWidth - s, 1)), lo, hi);
    // Subtracted because y grows downwards while iA grows upwards.
    m_fDragA = std::clamp(m_fDragA - dy * pace * range / static_cast<float>(std::max(m_sParam.iHeight - s, 1)), lo, hi);
    const int a = static_cast<int>(m_fDragA), b = static_cast<int>(m_fDragB);
    // Moves that leave both whole values as last reported are not reported again.
    if (a != m_sReport.iA || b != m_sReport.iB)
        ReportHandle(m_iDragHandle, a, b);
    return true;
}

bool CQDCtrlFilterGraph::OnHfcMouseLostCapture(CHfcMouse*)
{
    // No drag is open, so there is no edit to end; this also stops a second call from ending the
    // same edit twice.
    if (m_iDragHandle < 0)
        return true;
    if (m_iCursorId >= 0 && CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorArrow);
    // Cleared before the reports, so that a call coming back from the page finds the drag
    // finished.
    m_iDragHandle = -2;
    // The last value is repeated while the edit is still open, and the end follows it.
    ReportPtrValue(&m_sReport);
    ReportEndEdit();
    ReportLostCapture();
    SetDirty(true);
    return true;
}

bool CQDCtrlFilterGraph::OnKeyDown(int key, int, int)
{
    // Keys are refused during a drag, so that two edits do not work on the same handle at once.
    if (m_bReadOnly || m_iDragHandle >= 0 || m_iSelectedHandle < 0 || m_iSelectedHandle >= m_iHandleCount)
        return false;
    int a = m_asHandles[m_iSelectedHandle].iA, b = m_asHandles[m_iSelectedHandle].iB;
    switch (key) {
    // With an iArrowStep of 1, key 37 takes 1 from b and key 39 adds 1. A step of 3 swaps the two
    // directions, and 2 leaves b as it is.
    case 37: b += m_sParam.iArrowStep - 2; break;
    case 39: b += 2 - m_sParam.iArrowStep; break;
    case 38: a += 1; break;
    case 40: a -= 1; break;
    default: return false;
    }
    const int lo = std::min(GetMinIntValue(), GetMaxIntValue()), hi = std::max(GetMinIntValue(), GetMaxIntValue());
    // The stored value is not changed, so the next key starts from the same place unless the page
    // has set the new one. At a limit the unchanged value is still reported and the key counts as
    // used.
    ReportHandle(m_iSelectedHandle, std::clamp(a, lo, hi), std::clamp(b, lo, hi));
    return true;
}

bool CQDCtrlFilterGraph::OnKeyRepeat(int key, int character, int modifiers)
{
    return OnKeyDown(key, character, modifiers);
}
