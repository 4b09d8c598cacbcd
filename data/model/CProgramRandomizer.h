// Fills the synthesis parameters of one timbre of a program with random but
// musically weighted values, through the program accessor so that every
// value is clipped and every side effect of a write happens. A plain
// variant draws each parameter of a fixed list uniformly.
#pragma once

#include <cstddef>
#include <cstdint>

class CVxProgramData;

namespace juce {
class Random;
}

// Where the randomiser's numbers come from; tests hand in their own.
class CVxRandomSource {
public:
    virtual ~CVxRandomSource() = default;
    // Uniform in [0, 1).
    virtual float NextFloat() = 0;
    // Uniform in 0..n-1; only called with n >= 1.
    virtual int32_t NextInt(int32_t n) = 0;
};

// juce::Random, by default the process's system generator (seeded at
// start-up).
class CJuceRandomSource : public CVxRandomSource {
public:
    CJuceRandomSource();
    explicit CJuceRandomSource(juce::Random& random);
    float NextFloat() override;
    int32_t NextInt(int32_t n) override;

private:
    juce::Random* m_pRandom;
};

class CProgramRandomizer {
public:
    // random: the generator to draw from (not owned); null takes the
    // system generator.
    explicit CProgramRandomizer(CVxRandomSource* random = nullptr);
    ~CProgramRandomizer();
    CProgramRandomizer(const CProgramRandomizer&) = delete;
    CProgramRandomizer& operator=(const CProgramRandomizer&) = delete;

    // Mode 0 runs the full synthesis randomiser on the timbre; other modes do
    // nothing. Nothing happens for a null program, a timbre other than 0 or
    // 1, or before the program accessor exists.
    void Execute(CVxProgramData* program, uint32_t mode, uint32_t timbre);
    // The uniform draw over the Shift list.
    void ExecuteSimpleRandomize(CVxProgramData* program, uint32_t timbre);

    // U(a, b): uniform in a..b, both ends included; a when b <= a.
    int32_t Uniform(int32_t a, int32_t b);
    // A fresh draw r; p > r.
    bool Chance(float p);
    // With a fresh draw r: U(a, b) when p > r, else U(c, d).
    int32_t GetRandomValue(int32_t a, int32_t b, float p, int32_t c, int32_t d);
    // Accessor reads and writes on the stored program and timbre.
    int32_t GetParameter(uint32_t group, uint32_t index);
    void SetParameter(uint32_t group, uint32_t index, int32_t value);

    // The virtual-patch source for a draw x of 1..100: the first source whose
    // cumulative weight reaches x (sources 0 to 8 only).
    static int32_t PatchSourceForDraw(int32_t x);

    static const uint32_t sm_aiPlainList[27];
    static const uint32_t sm_aiShiftList[70];

private:
    bool Begin(CVxProgramData* program, uint32_t timbre);
    void ExecuteSynthRandomize(uint32_t timbre);
    void SimpleSynthRandomize(const uint32_t* list, size_t count);
    int32_t Min(uint32_t group, uint32_t index);
    int32_t Max(uint32_t group, uint32_t index);
    // The filter envelope-intensity draw of a filter with balance or type
    // class `row` (0 to 3) and cutoff c.
    int32_t FilterEgIntensity(int32_t row, int32_t cutoff, bool secondFilter);
    // The decay-plus-sustain correction of the filter and amp envelopes.
    void EnvelopeCorrection(uint32_t decay, uint32_t sustain);

    CVxProgramData* m_pProgram = nullptr;
    uint32_t m_iTimbre = 0;
    CVxRandomSource* m_pRandom;
    CJuceRandomSource* m_pOwnRandom = nullptr;
};
