// The EQ response graph: response maths, axes, drawing and the point drag.
#include "controls/CCustomEqGraph.h"

#include <algorithm>
#include <cmath>

#include "framework/hfc/CHfcDrawContext.h"
#include "framework/hfc/CHfcMouse.h"

namespace {
// Plots the summed decibel response of a chain of filter sections and turns pointer drags into
// parameter reports. SetPtrValue stores incoming values in m_asBands; Draw sends them through
// EqGraphResponse and the axis conversions to the canvas. The mouse handlers take the inverse
// route, from pixels to frequency and gain, and only report the result, leaving m_asBands alone.
// m_iDragBand links press, move and loss of capture into one edit. Create must come first, as the
// conversions depend on the size and the cached logarithms it sets.
constexpr float kTwoPi = 6.2831855f;
// 1 / ln 10 to four places: the curve's decibels are these, not exact ones.
constexpr float kInvLn10 = 0.4343f;
constexpr float kLowestFrequency = 0.0001f;

// Limits a value to a range; defined (the upper bound wins) even when a page
// gives the bounds the wrong way round.
float Limit(float v, float lo, float hi)
{
    // With lo 10 and hi 5, a value of 7 is raised to 10 and then cut to 5.
    return std::min(std::max(v, lo), hi);
}
}  // namespace

// The values are positional and must follow the field order of tagHfcCtrlEqGraphParam; the first
// row runs from iX to iReserved8.
const tagHfcCtrlEqGraphParam CCustomEqGraph::sm_mInitParam = {
    0,           0,           120, 61, 0, nullptr, 0, 0, 0,
    4,                         // bands
    16.0f,       24000.0f,     // frequency axis
    20.0f,       20000.0f,     // drag frequencies
    -18.0f,      18.0f,        // gain axis
    -18.0f,      18.0f,        // drag gains
    0xFF7F7F7Fu,               // curve
    0xFFFF0000u, 0xFFFFFFFFu,  // selected point fill and frame
    0xFF000000u, 0xFFFFFFFFu,  // other points
};

// With b0 at 1 and the other coefficients 0, numerator and denominator are equal, which gives 0 dB
// at every frequency.
const tagEqGraphBand CCustomEqGraph::sm_mInitEqCoef = {1000.0f, 0.3f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};

float EqGraphResponse(const tagEqGraphBand* bands, int count, float frequency, float sampleRate)
{
    // The angle per sample, in radians. Its sines and cosines depend only on the frequency, so
    // they are computed once for all the sections.
    const float w = kTwoPi * frequency / sampleRate;
    const float c1 = static_cast<float>(std::cos(static_cast<double>(w)));
    const float s1 = static_cast<float>(std::sin(static_cast<double>(w)));
    const float c2 = static_cast<float>(std::cos(static_cast<double>(2.0f * w)));
    const float s2 = static_cast<float>(std::sin(static_cast<double>(2.0f * w)));
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const tagEqGraphBand& b = bands[i];
        const float nRe = b.fB0 + b.fB1 * c1 + b.fB2 * c2;
        const float nIm = -(b.fB1 * s1 + b.fB2 * s2);
        // The leading 1 stands for a0, so the coefficients must arrive already divided by it.
        const float dRe = 1.0f + b.fA1 * c1 + b.fA2 * c2;
        const float dIm = -(b.fA1 * s1 + b.fA2 * s2);
        const float ratio = (nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm);
        // The ratio is of squared magnitudes, hence the factor 10 and not 20. A section with b0 =
        // 2 and the rest 0 has ratio 4 and adds about 6.02 dB. A zero numerator gives minus
        // infinity, which GetY maps to -1, so the curve breaks there.
        sum += 10.0f * kInvLn10 * static_cast<float>(std::log(static_cast<double>(ratio)));
    }
    return sum;
}

CCustomEqGraph::CCustomEqGraph()
    : m_sParam(sm_mInitParam), m_fLogMinFreq(0), m_fLogMaxFreq(0), m_iWidth(0), m_iHeight(0),
      m_fSampleRate(kInitialSampleRate), m_iDragBand(-1), m_iSelectedBand(-1), m_fDragX(0), m_fDragY(0),
      m_fDragQ(0), m_sLastPoint{0, 0}, m_sReport{0, 0, {0, 0, 0, 0, 0}}
{
}

CCustomEqGraph::~CCustomEqGraph()
{
    if (IsCreated())
        CCustomEqGraph::Destroy();
}

bool CCustomEqGraph::Create(const tagHfcCtrlEqGraphParam* param, int index, int kind)
{
    // The axes divide by the size: an empty graph has none.
    if (param == nullptr || param->iWidth < 1 || param->iHeight < 1)
        return false;
    m_sParam = *param;
    m_iWidth = m_sParam.iWidth;
    m_iHeight = m_sParam.iHeight;
    CreateBase(m_sParam.iX, m_sParam.iY, m_iWidth, m_iHeight, index, kind);
    // Cached because each axis conversion needs them. Both limits must be above zero to have a
    // finite logarithm.
    m_fLogMinFreq = std::log10(m_sParam.fMinFreq);
    m_fLogMaxFreq = std::log10(m_sParam.fMaxFreq);
    // A negative count becomes an empty graph.
    m_asBands.assign(static_cast<size_t>(std::max(m_sParam.iBandCount, 0)), sm_mInitEqCoef);
    m_iDragBand = -1;
    m_iSelectedBand = -1;
    return true;
}

void CCustomEqGraph::Destroy()
{
    m_sParam = sm_mInitParam;
    // With no bands left, GetBand returns null and SetPtrValue ignores every message.
    m_asBands.clear();
    CHfcControl::Destroy();
}

const tagEqGraphBand* CCustomEqGraph::GetBand(int band) const
{
    if (band < 0 || band >= GetBandCount())
        return nullptr;
    return &m_asBands[static_cast<size_t>(band)];
}

void CCustomEqGraph::SetPtrValue(void* message, bool redraw)
{
    const auto* m = static_cast<const tagEqGraphMessage*>(message);
    // The band is checked for every kind, so a graph without bands ignores even a sample rate.
    if (m == nullptr || m->iBand < 0 || m->iBand >= GetBandCount() || m->iKind < 0 || m->iKind > kEqGraphSelect)
        return;
    tagEqGraphBand& b = m_asBands[static_cast<size_t>(m->iBand)];
    switch (m->iKind) {
    case kEqGraphFrequency: b.fFrequency = m->afValue[0]; break;
    case kEqGraphQ: b.fQ = m->afValue[0]; break;
    case kEqGraphGain: b.fGain = m->afValue[0]; break;
    case kEqGraphCoefficients:
        b.fB0 = m->afValue[0];
        b.fB1 = m->afValue[1];
        b.fB2 = m->afValue[2];
        b.fA1 = m->afValue[3];
        b.fA2 = m->afValue[4];
        break;
    case kEqGraphSampleRate: m_fSampleRate = m->afValue[0]; break;
    case kEqGraphSelect: m_iSelectedBand = m->iBand; break;
    }
    if (redraw)
        SetDirty(true);
}

void CCustomEqGraph::SetEnabled(bool enabled)
{
    CCustomControl::m_bEnabled = enabled;
    if (enabled)
        Enable(true);
    else
        Disable(true);
}

void CCustomEqGraph::SetControlReadOnly(bool readOnly)
{
    // Compared before the new state is stored; afterwards the two would be equal and no redraw
    // would follow.
    if (readOnly != IsControlReadOnly())
        SetDirty(true);
    CCustomControl::SetControlReadOnly(readOnly);
}

// ---- axes

float CCustomEqGraph::GetX(float frequency) const
{
    const float span = m_fLogMaxFreq - m_fLogMinFreq;
    // The negated comparisons also catch NaN, and the span test keeps an empty or reversed axis
    // from being divided by.
    if (!(frequency >= m_sParam.fMinFreq && frequency <= m_sParam.fMaxFreq) || !(span > 0.0f))
        return -1.0f;
    // Equal frequency ratios take equal widths: on the default axis, 120 pixels for 16 Hz to 24
    // kHz, about 620 Hz lands at x = 60.
    return static_cast<float>(m_iWidth) * (std::log10(frequency) - m_fLogMinFreq) / span;
}

float CCustomEqGraph::GetY(float gain) const
{
    const float span = m_sParam.fMaxGain - m_sParam.fMinGain;
    if (!(gain >= m_sParam.fMinGain && gain <= m_sParam.fMaxGain) || !(span > 0.0f))
        return -1.0f;
    // Pixels count downwards. On the default axis +18 dB is y = 0, 0 dB is 30.5 and -18 dB is 61,
    // one past the last row.
    return static_cast<float>(m_iHeight) * (1.0f - (gain - m_sParam.fMinGain) / span);
}

float CCustomEqGraph::GetFrequency(float x) const
{
    // The inverse of GetX. x is not limited, so a drag beyond the edge gives a frequency off the
    // axis, which the mouse handlers then limit.
    const float exponent = m_fLogMinFreq + (m_fLogMaxFreq - m_fLogMinFreq) * x / static_cast<float>(m_iWidth);
    if (!(exponent > 0.0f))
        return kLowestFrequency;
    return std::pow(10.0f, exponent);
}

float CCustomEqGraph::GetGainAt(float y) const
{
    const float h = static_cast<float>(m_iHeight);
    return m_sParam.fMinGain + (m_sParam.fMaxGain - m_sParam.fMinGain) * (h - y) / h;
}

float CCustomEqGraph::GetGain(float frequency, bool clamp) const
{
    float g = EqGraphResponse(m_asBands.data(), GetBandCount(), frequency, m_fSampleRate);
    if (clamp)
        g = Limit(g, m_sParam.fMinGain, m_sParam.fMaxGain);
    return g;
}

bool CCustomEqGraph::BandPoint(int band, int* x, int* y) const
{
    // The index is not checked here; callers pass a band below GetBandCount, or one known to be
    // valid.
    const tagEqGraphBand& b = m_asBands[static_cast<size_t>(band)];
    const float fx = GetX(b.fFrequency), fy = GetY(b.fGain);
    // A band off the axis has no point: neither drawn (it would reach past
    // the graph's edge) nor hit.
    if (fx < 0.0f || fy < 0.0f)
        return false;
    *x = static_cast<int>(fx);
    *y = static_cast<int>(fy);
    return true;
}

// ---- drawing

void CCustomEqGraph::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    ctx->ClearRect(&m_sRect);
    DrawBackImage(ctx, m_sParam.pBackBmp, m_sParam.iBackX, m_sParam.iBackY);
    if (m_mCanvas.Begin(m_iWidth, m_iHeight) == nullptr)
        return;
    m_mCanvas.Stroke(GetCurveLines(), m_sParam.uCurveColor, 1.0f);
    m_mCanvas.End(ctx, m_sRect.left, m_sRect.top, IsEnabled() ? 1.0f : m_fDisabledAlpha);
    if (IsControlReadOnly())
        return;
    // The points get a pass of their own at full opacity, so the disabled alpha dims only the
    // curve.
    m_mCanvas.Begin(m_iWidth, m_iHeight);
    const int half = kPointSize / 2;
    for (int band = 0; band < GetBandCount(); ++band) {
        int x = 0, y = 0;
        if (!BandPoint(band, &x, &y))
            continue;
        const bool selected = band == m_iSelectedBand;
        m_mCanvas.Square(x - half, y - half, kPointSize, selected ? m_sParam.uSelectedFill : m_sParam.uPointFill,
                         selected ? m_sParam.uSelectedFrame : m_sParam.uPointFrame, true);
    }
    m_mCanvas.End(ctx, m_sRect.left, m_sRect.top, 1.0f);
}

void CCustomEqGraph::Erase(CHfcDrawContext* ctx)
{
    DrawBackOrClear(ctx, m_sParam.pBackBmp, m_sParam.iBackX, m_sParam.iBackY);
}

std::vector<tagGraphLine> CCustomEqGraph::GetCurveLines() const
{
    std::vector<tagGraphLine> lines;
    const float bottomRow = static_cast<float>(m_iHeight - 1);
    // A sampled filter's response mirrors above half the sample rate, so the curve stops there. At
    // 44100 Hz on the default axis, that is between columns 118 and 119.
    const float nyquist = m_fSampleRate / 2.0f;
    auto onAxis = [bottomRow](float y) { return y >= 0.0f && y <= bottomRow; };
    float previous = -1.0f;
    // Columns inside the graph only: a column at x = width would lie on the
    // page beside it.
    for (int i = 0; i < m_iWidth; ++i) {
        const float f = GetFrequency(static_cast<float>(i));
        if (i > 0 && f >= nyquist)
            break;
        // Left unclamped so that a gain off the axis becomes -1 and breaks the curve; clamped, it
        // would run flat along the edge.
        const float y = GetY(GetGain(f, false));
        // The curve breaks where it leaves the axis.
        if (i > 0 && onAxis(y) && onAxis(previous))
            lines.push_back(tagGraphLine{static_cast<float>(i - 1), previous, static_cast<float>(i), y});
        previous = y;
    }
    return lines;
}

// ---- mouse

int CCustomEqGraph::HitBand(int x, int y) const
{
    // Where hit boxes overlap, the lowest band index wins. Each box is 9 pixels square, 4 either
    // side of the point.
    for (int band = 0; band < GetBandCount(); ++band) {
        int px = 0, py = 0;
        if (BandPoint(band, &px, &py) && std::abs(x - px) <= kHitRadius && std::abs(y - py) <= kHitRadius)
            return band;
    }
    return -1;
}

void CCustomEqGraph::ReportDrag(int kind, float a, float b)
{
    // Kept in a member, so the pointer handed out stays valid after this returns, until the next
    // report overwrites the contents.
    m_sReport = tagEqGraphMessage{kind, m_iDragBand, {a, b, 0, 0, 0}};
    ReportPtrValue(&m_sReport);
}

bool CCustomEqGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferLButtonDown(x, y, modifiers))
        return true;
    if (IsControlReadOnly())
        return false;
    ReleaseKeySingletonFocus();
    CaptureMouse();
    SetMouseCursorForMouseDown();
    const int band = HitBand(x, y);
    // A press beside every point keeps the capture until the release.
    if (band < 0)
        return true;
    // Set before any report, because ReportDrag takes the band from it.
    m_iDragBand = band;
    m_fDragX = static_cast<float>(x);
    m_fDragY = static_cast<float>(y);
    // Stretches a stored Q of 0 to 1 over 0.5 to 10, the scale in which drags report it: 0.3
    // becomes 3.35.
    m_fDragQ = m_asBands[static_cast<size_t>(band)].fQ * 9.5f + 0.5f;
    m_sLastPoint = tagHfcPoint{x, y};
    ReportBeginEdit();
    // The press itself already reports the pointer's place, which can be up to 4 pixels from the
    // point's centre on each axis.
    const float f = Limit(GetFrequency(m_fDragX), m_sParam.fMinDragFreq, m_sParam.fMaxDragFreq);
    const float g = Limit(GetGainAt(m_fDragY), m_sParam.fMinDragGain, m_sParam.fMaxDragGain);
    ReportDrag(kEqGraphFrequency, f, g);
    return true;
}

bool CCustomEqGraph::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers)
{
    if (OfferLButtonDoubleClick(x, y, modifiers))
        return true;
    return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CCustomEqGraph::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers)
{
    if (!HasMouseCapture())
        return false;
    OfferLButtonUp(x, y, modifiers);
    // The edit is not closed here: m_iDragBand stays set until OnHfcMouseLostCapture clears it and
    // reports the end.
    ReleaseMouseCapture();
    return true;
}

bool CCustomEqGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers)
{
    if (OfferMouseMove(x, y, modifiers))
        return true;
    if (!HasMouseCapture())
        return false;
    if (m_iDragBand < 0)
        return true;
    // Motion is taken from the last event, not from the press, so a modifier scales only the
    // movement made while it is held and changing it causes no jump.
    float dx = static_cast<float>(x - m_sLastPoint.x);
    float dy = static_cast<float>(y - m_sLastPoint.y);
    m_sLastPoint = tagHfcPoint{x, y};
    if (modifiers & 1) {
        dx *= 0.1f;
        dy *= 0.1f;
    }
    if (modifiers & 4) {
        // Ten pixels to the right add 1.0, or 0.1 with the fine modifier. m_fDragX and m_fDragY
        // stay put, so frequency and gain resume where they were once the modifier is released.
        m_fDragQ += dx * 0.1f;
        ReportDrag(kEqGraphQ, m_fDragQ, 0.0f);
        return true;
    }
    // The position accumulates without limits and only the reported values are limited. After
    // overshooting a limit, the pointer must travel back the same distance before the report
    // changes.
    m_fDragX += dx;
    m_fDragY += dy;
    const float f = Limit(GetFrequency(m_fDragX), m_sParam.fMinDragFreq, m_sParam.fMaxDragFreq);
    const float g = Limit(GetGainAt(m_fDragY), m_sParam.fMinDragGain, m_sParam.fMaxDragGain);
    ReportDrag(kEqGraphFrequency, f, g);
    return true;
}

bool CCustomEqGraph::OnHfcMouseLostCapture(CHfcMouse*)
{
    if (m_iCursorId >= 0 && CHfcMouse::sm_pInstance != nullptr)
        CHfcMouse::sm_pInstance->SetCursorById(kCursorArrow);
    // A press that hit no point reported no beginning, so it gets no end. The band is cleared
    // before the report, so the listener no longer sees a drag and a nested call cannot report
    // twice.
    if (m_iDragBand >= 0) {
        m_iDragBand = -1;
        ReportEndEdit();
    }
    return true;
}
