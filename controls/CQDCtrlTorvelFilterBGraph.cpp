// Filter B's responses: the three plain sections and the comb.
#include "controls/CQDCtrlTorvelFilterBGraph.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kCombSampleRate = 48000.0f;
constexpr float kLongestDelay = 4088.0f;
constexpr float kShortestDelay = 7.0f;
// The feedback rises as 10^(-A 10^(-B r)): a curve through the instrument's
// known rows (35, 40, 48, 64, 96, 127) within 5e-7.
constexpr int kFirstFeedbackRow = 35;

std::array<double, 128> BuildDelays()
{
    std::array<double, 128> t{};
    for (int i = 0; i < 128; ++i) {
        // In single precision, as the instrument's table was made.
        const float hz = 440.0f * std::pow(2.0f, static_cast<float>(i - 69) / 12.0f);
        // Row 69 gives 48000 / 440 = 109.09 samples. The clamp flattens both ends: rows 0 to 6 all
        // get 4088, and from row 117 up, where 48000 / 7040 = 6.8, they all get 7.
        t[static_cast<size_t>(i)] = std::clamp(kCombSampleRate / hz, kShortestDelay, kLongestDelay);
    }
    return t;
}

std::array<double, 128> BuildFeedbacks()
{
    std::array<double, 128> t{};
    // Rows below 35 keep the zero of the initialiser. Row 35 starts near 5e-7, row 64 reaches
    // about 0.60, and row 127 still stays below 1.
    for (int r = kFirstFeedbackRow; r < 128; ++r)
        t[static_cast<size_t>(r)] = std::pow(10.0, -359.1082836 * std::pow(10.0, -0.0501717943 * r));
    return t;
}
}  // namespace

const std::array<double, 128> CQDCtrlTorvelFilterBGraph::CombFcTbl = BuildDelays();
const std::array<double, 128> CQDCtrlTorvelFilterBGraph::CombFeedBackTbl = BuildFeedbacks();

bool CQDCtrlTorvelFilterBGraph::Section(int type, int cutoff, int resonance, tagFilterSection* out)
{
    if (out == nullptr || type < 0 || type > 2)
        return false;
    const tagMultimodeTerms t = FilterGraphMultimodeTerms(cutoff, resonance);
    const double f = t.fF;
    // The numerators are f^2, (1 - z^-1)^2 and f (1 - z^-1), so types 1 and 2 are zero at DC. The
    // guard above leaves only type 2 for the default.
    switch (type) {
    case 0: *out = tagFilterSection{f * f, 0.0, 0.0, t.fA1, t.fA2}; break;
    case 1: *out = tagFilterSection{1.0, -2.0, 1.0, t.fA1, t.fA2}; break;
    default: *out = tagFilterSection{f, -f, 0.0, t.fA1, t.fA2}; break;
    }
    return true;
}

void CQDCtrlTorvelFilterBGraph::BuildCurve(int cutoff, int resonance)
{
    tagFilterSection s{};
    if (Section(m_iFilterType, cutoff, resonance, &s))
        BuildSectionCurve(s);
    else if (m_iFilterType == kTypeComb)
        BuildCombCurve(cutoff, resonance);
}

void CQDCtrlTorvelFilterBGraph::BuildCombCurve(int cutoff, int resonance)
{
    const double delay = CombFcTbl[static_cast<size_t>(std::clamp(cutoff, 0, 127))];
    const double feedback = CombFeedBackTbl[static_cast<size_t>(std::clamp(resonance, 0, 127))];
    const int w = m_sParam.iWidth;
    for (int i = 0; i < w; ++i) {
        const double fn = FilterGraphColumnFrequency(i, w);
        // From 51 pixels up the curve spans 21 x log10(1000) = 63 pixels whatever the width, which
        // only shifts it: at w = 100 it runs from about 10.5 to 73.5.
        const double x = (w >= 51) ? 21.0 * (std::log10(fn * w) + 1.8) : NarrowColumnX(fn);
        // At a height of 100, a value of 10 lands at y = 60 - 6 = 54.
        PlotColumn(x, FilterGraphCombValue(delay, feedback, fn), 0.006);
    }
}
