// Shared pieces of the graph tests: the blocks the pages give their graphs,
// the envelope points the synth page sets, and comparing drawn colours,
// which pass through the framework's 16-bit blending and may differ from the
// colour asked for in the last bit.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "controls/CCustomEqGraph.h"
#include "controls/CHfcCtrlEnvelopeCurve.h"
#include "controls/CHfcCtrlLfoGraph.h"
#include "controls/CQDCtrlFilterGraph.h"

namespace ctltest {
// Every channel (alpha included) within `tolerance` of the other colour's.
inline bool ColourNear(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

// The colour `part` of the way from `from` to `to`, opaque.
inline uint32_t ColourBetween(uint32_t from, uint32_t to, float part)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float f = static_cast<float>((from >> shift) & 0xFF), t = static_cast<float>((to >> shift) & 0xFF);
        out |= static_cast<uint32_t>(f + (t - f) * part + 0.5f) << shift;
    }
    return out;
}

// A graph's block at (x, y), w x h, with the page's background from its own
// place (every graph's block begins with these fields).
template <class TParam>
TParam Placed(TParam p, CHfcBmp* back, int x, int y, int w, int h)
{
    p.iX = x;
    p.iY = y;
    p.iWidth = w;
    p.iHeight = h;
    p.pBackBmp = back;
    p.iBackX = x;
    p.iBackY = y;
    return p;
}

// The colour of the synth page's graphs.
constexpr uint32_t kSynthGraphColour = 0xFFD7D7D7u;

// The EQ pages' graph at (x, y): two bands, 16 Hz to 26 kHz, +-16 dB, drags
// within +-15 dB, a white curve, the page's background from its own place.
inline tagHfcCtrlEqGraphParam EqPageParam(CHfcBmp* back, int x, int y, int w, int h)
{
    auto p = Placed(CCustomEqGraph::sm_mInitParam, back, x, y, w, h);
    p.iBandCount = 2;
    p.fMaxFreq = 26000.0f;
    p.fMinGain = -16.0f;
    p.fMaxGain = 16.0f;
    p.fMinDragGain = -15.0f;
    p.fMaxDragGain = 15.0f;
    p.uCurveColor = 0xFFFFFFFFu;
    return p;
}

// The program page's filter graph at (x, y): 60 x 43, range 0..256, no
// handle, a white line over a grey fill.
inline tagQDCtrlFilterGraphParam FilterPageParam(CHfcBmp* back, int x, int y, int type)
{
    auto p = Placed(CQDCtrlFilterGraph::sm_mInitParam, back, x, y, 60, 43);
    p.iFilterType = type;
    p.iHandleSize = 0;
    p.iMaxValue = 256;
    p.uLineColor = 0xFFFFFFFFu;
    p.uFillColor = 0xFF555555u;
    p.fDragRatio = 0.1f;
    return p;
}

// The synth page's envelope curve at (x, y): 199 x 63, five points of 7
// pixels, the dragged one red.
inline tagHfcCtrlEnvelopeCurveParam EnvelopePageParam(CHfcBmp* back, int x, int y)
{
    auto p = Placed(CHfcCtrlEnvelopeCurve::sm_mInitParam, back, x, y, 199, 63);
    p.iPointCount = 5;
    p.iPointSize = 7;
    p.uLineColor = kSynthGraphColour;
    p.uDragFill = 0xFFE61A1Au;
    p.uDragFrame = kSynthGraphColour;
    p.uPointFill = kSynthGraphColour;
    p.uPointFrame = kSynthGraphColour;
    return p;
}

// The synth page's LFO graph at (x, y): 137 x 63, two cycles when synced,
// else 0.3 to 20 cycles.
inline tagHfcCtrlLfoGraphParam LfoPageParam(CHfcBmp* back, int x, int y, bool sync)
{
    auto p = Placed(CHfcCtrlLfoGraph::sm_mInitParam, back, x, y, 137, 63);
    p.uLineColor = kSynthGraphColour;
    p.iSync = sync ? 1 : 0;
    return p;
}

// The envelope points the synth page sets from Attack, Decay, Sustain and
// Release: {level, time, curve} 0 {0, 0, 3}, 1 {127, A, 2}, 2 {S, D, 1},
// 3 {S, 127, 3}, 4 {0, R, 1}.
inline void SetEnvelopeFromAdsr(CHfcCtrlEnvelopeCurve& e, int attack, int decay, int sustain, int release)
{
    const CHfcCtrlEnvelopeCurve::tagEnvelopeValue points[] = {
        {0, 0, 0, 3}, {1, 127, attack, 2}, {2, sustain, decay, 1}, {3, sustain, 127, 3}, {4, 0, release, 1},
    };
    for (const auto& v : points)
        e.SetEnvelopeValue(&v, true);
}
}  // namespace ctltest
