// Filter B's response graph: low-pass, high-pass and band-pass over the
// multimode denominator (types 0 to 2), or a comb filter (type 3) whose delay
// follows the cutoff as a note and whose feedback follows the resonance.
// Other types draw no curve.
//
// Threads: main thread only.
#pragma once
#include <array>

#include "controls/CQDCtrlFilterGraph.h"

class CQDCtrlTorvelFilterBGraph : public CQDCtrlFilterGraph {
public:
    static constexpr int kTypeComb = 3;
    // The comb's delay in samples at 48 kHz by cutoff: one period of the
    // cutoff as a note (69 is 440 Hz), kept within 7 to 4088 samples.
    static const std::array<double, 128> CombFcTbl;
    // The comb's feedback by resonance: none up to 34, then a steep S curve
    // to just below 1 (0.99965 at 127).
    static const std::array<double, 128> CombFeedBackTbl;

    // The section of type 0, 1 or 2; false (out untouched) for other types.
    static bool Section(int type, int cutoff, int resonance, tagFilterSection* out);

protected:
    void BuildCurve(int cutoff, int resonance) override;

private:
    void BuildCombCurve(int cutoff, int resonance);
};
