// The LFO wave graph: the wave formulas, the sample-and-hold levels and the
// polyline of one point per column.
#include "controls/CHfcCtrlLfoGraph.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps the saw's divisors from reaching zero at the extreme shapes.
constexpr float kTiny = 1e-32f;
// Must equal the length of sm_afHoldValueTable, since LfoGraphHoldValue wraps its index by it.
constexpr int kHoldLevels = 9;

// The phase within its cycle, 0 <= p < 1: phase 1.0 is phase 0 again.
float Wrap(float p)
{
    // Floor also brings negative phases into range: -0.25 becomes 0.75.
    return p - std::floor(p);
}

// High up to p = (1 + s) / 2, so s = 0 gives equal halves and s = 0.5 stays high until 0.75.
float Square(float p, float s)
{
    return (1.0f + s - 2.0f * p >= 0.0f) ? 1.0f : -1.0f;
}
}  // namespace

const float CHfcCtrlLfoGraph::sm_afHoldValueTable[9] = {-1.0f, 1.0f, -0.2f, 0.1f, 0.5f, -0.8f, 0.0f, -0.3f, 0.6f};

const tagHfcCtrlLfoGraphParam CHfcCtrlLfoGraph::sm_mInitParam = {
    0,           0,     250, 100, nullptr, 0, 0,
    0xFF000000u,         // line
    1,           2.0f,   // synced, two cycles
    0.3f,        20.0f,  // rate range
};

float LfoGraphWaveValue(int wave, float p, float s)
{
    switch (wave) {
    case kLfoGraphSaw:
        // A shape from 0 up falls from 1 to -1 at p = 1 - s, then climbs back: with s = 0.25 the
        // low point is at 0.75. A negative shape rises first, from -1 to 1 at p = -s, then falls.
        if (s >= 0.0f) {
            const float y = (p < 1.0f - s) ? p / (s - 1.0f + kTiny) : (p - 1.0f) / (s + kTiny);
            return 2.0f * y + 1.0f;
        } else {
            const float y = (p < -s) ? -p / (s + kTiny) : (1.0f - p) / (1.0f + s + kTiny);
            return 2.0f * y - 1.0f;
        }
    case kLfoGraphSquare: return Square(p, s);
    case kLfoGraphSquarePlus: return std::max(0.0f, Square(p, s));
    case kLfoGraphTriangle: {
        // tt runs 0, 1, 0 over the cycle. The shape term is zero at both ends of tt, so it bends
        // the slopes but keeps the peaks: at p = 0.25, s = 0.5 lifts the value from 0 to 0.25.
        const float t = 0.5f - std::fabs(0.5f - p);
        const float tt = 2.0f * t;
        return 2.0f * ((1.0f - tt) * s * tt + tt - 0.5f);
    }
    case kLfoGraphSine: {
        // Two parabolas stand in for the sine: q is 0, 1, 0, -1 at each quarter. The shape is
        // applied twice and leaves those four values fixed; with s = 0.5, a q of 0.75 becomes 0.84
        // and then 0.91.
        const float q = 16.0f * (0.5f - p) * (0.5f - std::fabs(0.5f - p));
        const float q1 = ((1.0f - std::fabs(q)) * s + 1.0f) * q;
        return ((1.0f - std::fabs(q1)) * s + 1.0f) * q1;
    }
    default: return 0.0f;
    }
}

// From level -1 to 1, s = 0.5 glides only as far as 0 and then jumps, while s = -0.5 holds until p
// = 0.5, passes 0 at 0.75 and arrives at the end.
float LfoGraphHoldValue(int k, float p, float s)
{
    const float* levels = CHfcCtrlLfoGraph::sm_afHoldValueTable;
    const float l = levels[k % kHoldLevels], next = levels[(k + 1) % kHoldLevels];
    if (s == 0.0f)
        return l;
    // A glide over the period reaching a part s of the step...
    if (s > 0.0f)
        return l + p * (next - l) * s;
    // ...or a hold and then a glide that reaches the next level at the end.
    if (p < 1.0f + s)
        return l;
    return l + (p - (1.0f + s)) * (next - l) / -s;
}

CHfcCtrlLfoGraph::CHfcCtrlLfoGraph()
    : m_sParam(sm_mInitParam), m_iWave(kLfoGraphNone), m_iShape(-1), m_fShape(0), m_iFrequency(-1), m_iInitPhase(0),
      m_fInitPhase(0), m_fStep(0)
{
}

CHfcCtrlLfoGraph::~CHfcCtrlLfoGraph()
{
    if (IsCreated())
        CHfcCtrlLfoGraph::Destroy();
}

bool CHfcCtrlLfoGraph::Create(const tagHfcCtrlLfoGraphParam* param, int index, int kind)
{
    if (param == nullptr || param->iWidth < 1 || param->iHeight < 1)
        return false;
    m_sParam = *param;
    CreateBase(m_sParam.iX, m_sParam.iY, m_sParam.iWidth, m_sParam.iHeight, index, kind);
    SetMinIntValue(0, false);
    SetMaxIntValue(0, false);
    // With no wave chosen, Calc yields no points until SetWave is called. Shape factor, start
    // phase and step are not reset here, so they should be set before Calc.
    m_iWave = kLfoGraphNone;
    m_iShape = -1;
    m_iFrequency = -1;
    m_asPoints.clear();
    m_asLines.clear();
    return true;
}

void CHfcCtrlLfoGraph::Destroy()
{
    m_sParam = sm_mInitParam;
    m_asPoints.clear();
    m_asLines.clear();
    CHfcControl::Destroy();
}

void CHfcCtrlLfoGraph::SetWave(int wave)
{
    if (wave >= kLfoGraphSaw && wave <= kLfoGraphSampleHold)
        m_iWave = wave;
}

void CHfcCtrlLfoGraph::SetShape(int v)
{
    m_iShape = v;
    // 63 gives 1 and 64 slightly more, which CalcPoints clamps in the resulting value.
    m_fShape = (v == 0) ? 0.0f : static_cast<float>(v) / 63.0f;
}

void CHfcCtrlLfoGraph::SetInitPhase(int v)
{
    m_iInitPhase = v;
    // 127 gives a full cycle, which Wrap turns into phase 0, the same start as 0.
    m_fInitPhase = static_cast<float>(v) / 127.0f;
}

void CHfcCtrlLfoGraph::SetFrequency(int v)
{
    m_iFrequency = v;
    float rate = m_sParam.fFixedRate;
    // With the default range 0.3 to 20, frequency 64 gives about 10.2 cycles, or 0.041 of a cycle
    // per column at width 250.
    if (m_sParam.iSync == 0)
        rate = std::fabs(m_sParam.fMaxRate - m_sParam.fMinRate) * static_cast<float>(v) / 127.0f + m_sParam.fMinRate;
    m_fStep = rate / static_cast<float>(std::max(m_sParam.iWidth, 1));
}

void CHfcCtrlLfoGraph::SetIntValue(int value, bool dirty)
{
    CHfcControl::SetIntValue(value, dirty);
    // Only the step changes; the drawn points stay as they are until Calc.
    SetFrequency(value);
}

void CHfcCtrlLfoGraph::Calc(bool redraw)
{
    // Cleared first, because CalcPoints returns early without a valid wave and old points would
    // otherwise remain.
    m_asPoints.clear();
    m_asLines.clear();
    CalcPoints();
    // From the first point through every point, in the canvas's pixels.
    const float left = static_cast<float>(m_sRect.left), top = static_cast<float>(m_sRect.top);
    for (size_t i = 1; i < m_asPoints.size(); ++i) {
        const tagHfcPoint& a = m_asPoints[i - 1];
        const tagHfcPoint& b = m_asPoints[i];
        // Points are in page pixels, but Draw adds the rectangle's corner when the canvas ends, so
        // it is taken off here.
        m_asLines.push_back(tagGraphLine{static_cast<float>(a.x) - left, static_cast<float>(a.y) - top,
                                         static_cast<float>(b.x) - left, static_cast<float>(b.y) - top});
    }
    if (redraw)
        SetDirty(true);
}

void CHfcCtrlLfoGraph::CalcPoints()
{
    if (!IsCreated() || m_iWave < kLfoGraphSaw || m_iWave > kLfoGraphSampleHold)
        return;
    // m is the middle row and also the amplitude: height 100 gives 49, so the wave spans rows 0 to
    // 98.
    const int w = m_sParam.iWidth, m = (m_sParam.iHeight - 1) / 2;
    const int left = m_sRect.left, top = m_sRect.top;
    // The triangle's cycle starts at its middle, rising: a quarter later.
    float p = Wrap(m_fInitPhase + (m_iWave == kLfoGraphTriangle ? 0.25f : 0.0f));
    float previous = p;
    int wraps = 0;
    m_asPoints.resize(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
        if (i > 0) {
            p = Wrap(previous + m_fStep);
            // A phase lower than the one before means a new cycle began; the count picks the
            // sample-and-hold level, starting at level 0.
            if (p < previous)
                ++wraps;
        }
        float v = (m_iWave == kLfoGraphSampleHold) ? LfoGraphHoldValue(wraps, p, m_fShape)
                                                   : LfoGraphWaveValue(m_iWave, p, m_fShape);
        // A shape past 63 (the page's 64 for a glide) overshoots a little;
        // the line stays inside the graph.
        v = std::clamp(v, -1.0f, 1.0f);
        const int y = top + m - static_cast<int>(v * static_cast<float>(m));
        m_asPoints[static_cast<size_t>(i)] = tagHfcPoint{left + i, y};
        previous = p;
    }
}

// ---- drawing

void CHfcCtrlLfoGraph::Draw(CHfcDrawContext* ctx)
{
    if (!m_bVisible || ctx == nullptr)
        return;
    DrawBackOrClear(ctx, m_sParam.pBackBmp, m_sParam.iBackX, m_sParam.iBackY);
    // Without points the background is still painted, so an old wave does not stay on screen.
    if (m_asPoints.empty() || m_mCanvas.Begin(GetWidth(), GetHeight()) == nullptr)
        return;
    m_mCanvas.Stroke(m_asLines, m_sParam.uLineColor, 1.0f);
    m_mCanvas.End(ctx, m_sRect.left, m_sRect.top, 1.0f);
}

void CHfcCtrlLfoGraph::Erase(CHfcDrawContext* ctx)
{
    DrawBackImage(ctx, m_sParam.pBackBmp, m_sParam.iBackX, m_sParam.iBackY);
}
