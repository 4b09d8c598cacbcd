// Filter A's response graph: a multimode filter whose type 0..127 morphs
// from low-pass through high-pass and band-pass to a flat response. The
// numerator mixes the four responses by the weights of the type's row of
// FilterTypeMixGain over the shared multimode denominator.
//
// Threads: main thread only.
#pragma once
#include <array>

#include "controls/CQDCtrlFilterGraph.h"

class CQDCtrlTorvelFilterAGraph : public CQDCtrlFilterGraph {
public:
    // By type: column 0 unused, then the weights c1 low-pass, c2 high-pass,
    // c3 band-pass and c4 flat. Rows below 31 are never read (the type is
    // taken as at least 31).
    static const std::array<std::array<float, 5>, 128> FilterTypeMixGain;

    // The section of a type, cutoff and resonance (each clamped to 0..127).
    static tagFilterSection MultimodeSection(int type, int cutoff, int resonance);

protected:
    // Clamps the stored type into 0..127 and draws its multimode curve.
    void BuildCurve(int cutoff, int resonance) override;
};
