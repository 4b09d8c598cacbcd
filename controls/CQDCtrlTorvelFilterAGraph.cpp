// Filter A's multimode response: the type's mix of the four responses.
#include "controls/CQDCtrlTorvelFilterAGraph.h"

#include <algorithm>

namespace {
// Each type is a blend of at most two neighbouring responses, 30 rows for
// each crossing: low-pass to high-pass (34-62), high-pass to band-pass
// (66-94), band-pass to flat (98-127), with three pure rows between.
constexpr std::array<std::array<float, 5>, 128> BuildMixGain()
{
    std::array<std::array<float, 5>, 128> t{};
    for (int r = 0; r < 128; ++r) {
        auto& w = t[static_cast<size_t>(r)];
        const float f = static_cast<float>(r);
        if (r <= 30) {
            w[1] = 2.0f - f / 31.0f;
        } else if (r <= 33) {
            w[1] = 1.0f;
        } else if (r <= 62) {
            w[1] = (63.0f - f) / 30.0f;
            w[2] = (f - 33.0f) / 30.0f;
        } else if (r <= 65) {
            w[2] = 1.0f;
        } else if (r <= 94) {
            w[2] = (95.0f - f) / 30.0f;
            w[3] = (f - 65.0f) / 30.0f;
        } else if (r <= 97) {
            w[3] = 1.0f;
        } else {
            w[3] = (127.0f - f) / 30.0f;
            w[4] = (f - 97.0f) / 30.0f;
        }
    }
    return t;
}
}  // namespace

const std::array<std::array<float, 5>, 128> CQDCtrlTorvelFilterAGraph::FilterTypeMixGain = BuildMixGain();

tagFilterSection CQDCtrlTorvelFilterAGraph::MultimodeSection(int type, int cutoff, int resonance)
{
    const tagMultimodeTerms t = FilterGraphMultimodeTerms(cutoff, resonance);
    const auto& w = FilterTypeMixGain[static_cast<size_t>(std::max(std::clamp(type, 0, 127), 31))];
    const double c1 = w[1], c2 = w[2], c3 = w[3], c4 = w[4], f = t.fF;
    return tagFilterSection{c1 * f * f + c2 + c3 * f + c4, -2.0 * c2 - c3 * f + c4 * t.fA1, c2 + c4 * t.fA2, t.fA1,
                            t.fA2};
}

void CQDCtrlTorvelFilterAGraph::BuildCurve(int cutoff, int resonance)
{
    m_iFilterType = std::clamp(m_iFilterType, 0, 127);
    BuildSectionCurve(MultimodeSection(m_iFilterType, cutoff, resonance));
}
