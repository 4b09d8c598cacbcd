/*
 * Draws new sound settings for one timbre of a program, writing each through the program accessor.
 * The simple form gives every enabled parameter in a list a uniform value; the full form starts
 * with such a pass and then overwrites many parameters with weighted draws. Begin stores the
 * program and timbre that the helpers use, so it has to succeed before they do useful work. Later
 * steps read back values written earlier, such as wave, levels and cutoff, which makes the order
 * of the steps part of the result.
 */
#include "data/model/CProgramRandomizer.h"

#include "data/params/CVxProgramAccessor.h"
#include "data/params/CX8830ProgramAccessor.h"
#include "data/params/X8830Record.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace {

// Group-2 rows written by name below.
enum : uint32_t {
    kVoiceAssign = 12,
    kOscWave = 19,
    kOscMod = 21,
    kOscCtrl1 = 22,
    kOscCtrl2 = 23,
    kOscPcmWave = 24,
    kOsc2Mod = 27,
    kOsc2Semitone = 28,
    kOsc2Tune = 29,
    kOsc1Level = 30,
    kOsc2Level = 31,
    kNoiseLevel = 32,
    kFilter1Balance = 35,
    kFilter1Cutoff = 36,
    kFilter1EgInt = 38,
    kFilter1KeyTrack = 39,
    kFilter1VeloSens = 40,
    kFilter2Type = 41,
    kFilter2Cutoff = 42,
    kFilter2EgInt = 44,
    kFilter2KeyTrack = 45,
    kFilter2VeloSens = 46,
    kLevel = 47,
    kDriveType = 50,
    kDriveDepth = 51,
    kKeyTrack = 53,
    kPunchLevel = 54,
    kFilterEgAttack = 55,
    kFilterEgDecay = 56,
    kFilterEgSustain = 57,
    kFilterEgRelease = 58,
    kFilterEgVelo = 60,
    kAmpEgAttack = 63,
    kAmpEgDecay = 64,
    kAmpEgSustain = 65,
    kAmpEgRelease = 66,
    kAmpEgVelo = 68,
    kAssignEgAttack = 71,
    kAssignEgRelease = 74,
    kAssignEgVelo = 76,
    kLfo1Freq = 81,
    kLfo2Freq = 88,
    // The three patch bases lie one below the row of patch 1, so k = 1 gives rows 93, 99 and 105.
    kPatchSourceBase = 92,  // + k for patch k = 1..5
    kPatchDestBase = 98,
    kPatchIntensityBase = 104,
};

// Group-1 rows.
enum : uint32_t {
    kUnisonSw = 16,
    kUnisonDetune = 17,
    kUnisonSpread = 18,
    kPortamentoTime = 20,
};

// The weights add up to 100 and so read as percentages: source 7 has 25. Sources 9 to 12 have
// weight 0 and are not drawn.
const int32_t kPatchSourceWeights[13] = {5, 3, 15, 16, 16, 5, 3, 25, 12, 0, 0, 0, 0};

// The arguments of one GetRandomValue call: a to b with probability p, otherwise c to d.
struct Draw {
    int32_t a, b;
    float p;
    int32_t c, d;
};

}  // namespace

// --- generators ---------------------------------------------------------------

CJuceRandomSource::CJuceRandomSource() : m_pRandom(&juce::Random::getSystemRandom()) {}

// The generator is kept by pointer and not owned, so it must outlive this source.
CJuceRandomSource::CJuceRandomSource(juce::Random& random) : m_pRandom(&random) {}

float CJuceRandomSource::NextFloat()
{
    return m_pRandom->nextFloat();
}

int32_t CJuceRandomSource::NextInt(int32_t n)
{
    // juce::Random::nextInt needs a positive bound; zero or less gives 0 here without drawing.
    return n > 0 ? m_pRandom->nextInt(n) : 0;
}

// --- randomiser ---------------------------------------------------------------------

const uint32_t CProgramRandomizer::sm_aiPlainList[27] = {
    21, 22, 23, 24, 26, 33, 35, 36, 37, 41, 42, 43, 48, 50, 51, 72, 73, 79, 81, 82, 83, 85, 86, 88, 89, 90, 92,
};

// clang-format off
const uint32_t CProgramRandomizer::sm_aiShiftList[70] = {
    19, 21, 22, 23, 24, 26, 27, 28, 29, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 48,
    50, 51, 54, 30, 31, 32, 55, 56, 57, 58, 60, 63, 64, 65, 66, 68, 71, 72, 73, 74, 76, 79, 81, 82,
    83, 85, 86, 88, 89, 90, 92, 93, 94, 95, 96, 97, 99, 100, 101, 102, 103, 105, 106, 107, 108, 109,
};
// clang-format on

CProgramRandomizer::CProgramRandomizer(CVxRandomSource* random) : m_pRandom(random)
{
    // Without a source from the caller one is created and owned. A source passed in leaves
    // m_pOwnRandom null, so the destructor does not delete it.
    if (m_pRandom == nullptr) {
        m_pOwnRandom = new CJuceRandomSource();
        m_pRandom = m_pOwnRandom;
    }
}

CProgramRandomizer::~CProgramRandomizer()
{
    delete m_pOwnRandom;
}

// Both ends are included: -63 to 63 has a span of 127, and r from 0 to 126 is added to -63. An
// empty or reversed range returns a without drawing.
int32_t CProgramRandomizer::Uniform(int32_t a, int32_t b)
{
    if (b <= a)
        return a;
    // Computed in 64 bits, because the distance between two 32-bit values can exceed 32 bits. A
    // span too large for NextInt gives a.
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    if (span > INT32_MAX)
        return a;
    int32_t r = m_pRandom->NextInt(static_cast<int32_t>(span));
    // A generator out of its contract must not push a value out of a..b.
    if (r < 0)
        r = 0;
    if (r >= span)
        r = static_cast<int32_t>(span - 1);
    return static_cast<int32_t>(a + r);
}

bool CProgramRandomizer::Chance(float p)
{
    // With a source that returns 0 up to but not including 1, p = 1 succeeds every time and p = 0
    // fails every time.
    return p > m_pRandom->NextFloat();
}

int32_t CProgramRandomizer::GetRandomValue(int32_t a, int32_t b, float p, int32_t c, int32_t d)
{
    // One draw picks the range and a second the value in it. A range of a single value needs no
    // second draw, so calls such as (0, 0, 0.75, -63, 63) mean "zero three times in four".
    return Chance(p) ? Uniform(a, b) : Uniform(c, d);
}

int32_t CProgramRandomizer::GetParameter(uint32_t group, uint32_t index)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    if (acc == nullptr || m_pProgram == nullptr)
        return 0;
    return acc->GetParameter(m_pProgram, tagVxCommonParamId{group, index, m_iTimbre});
}

void CProgramRandomizer::SetParameter(uint32_t group, uint32_t index, int32_t value)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    if (acc == nullptr || m_pProgram == nullptr)
        return;
    acc->SetParameter(m_pProgram, tagVxCommonParamId{group, index, m_iTimbre}, value);
}

int32_t CProgramRandomizer::Min(uint32_t group, uint32_t index)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    return acc ? acc->GetParameterMin(m_pProgram, tagVxCommonParamId{group, index, m_iTimbre}) : 0;
}

int32_t CProgramRandomizer::Max(uint32_t group, uint32_t index)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    return acc ? acc->GetParameterMax(m_pProgram, tagVxCommonParamId{group, index, m_iTimbre}) : 0;
}

int32_t CProgramRandomizer::PatchSourceForDraw(int32_t x)
{
    // Walks the running sum 5, 8, 23, 39 and on until it reaches x: 5 gives source 0, 6 gives
    // source 1, 24 gives source 3 and 100 gives source 8.
    int32_t sum = 0;
    for (int32_t s = 0; s < 13; ++s) {
        sum += kPatchSourceWeights[s];
        if (sum >= x && kPatchSourceWeights[s] > 0)
            return s;
    }
    // Reached when x is above 100; 8 is the last source with a weight.
    return 8;
}

bool CProgramRandomizer::Begin(CVxProgramData* program, uint32_t timbre)
{
    // Nothing is stored unless all three conditions hold, so a refused call leaves the previous
    // program and timbre in place.
    if (program == nullptr || timbre > 1 || VxGetProgramAccessor() == nullptr)
        return false;
    m_pProgram = program;
    m_iTimbre = timbre;
    return true;
}

void CProgramRandomizer::Execute(CVxProgramData* program, uint32_t mode, uint32_t timbre)
{
    // Modes other than 0 leave the program untouched.
    if (mode != 0 || !Begin(program, timbre))
        return;
    ExecuteSynthRandomize(timbre);
}

void CProgramRandomizer::ExecuteSimpleRandomize(CVxProgramData* program, uint32_t timbre)
{
    if (!Begin(program, timbre))
        return;
    SimpleSynthRandomize(sm_aiShiftList, sizeof(sm_aiShiftList) / sizeof(sm_aiShiftList[0]));
}

void CProgramRandomizer::SimpleSynthRandomize(const uint32_t* list, size_t count)
{
    CVxProgramAccessor* acc = VxGetProgramAccessor();
    if (acc == nullptr)
        return;
    // Enable is asked before each write, so earlier writes decide which later
    // parameters are drawn.
    for (size_t i = 0; i < count; ++i) {
        const tagVxCommonParamId id{kX8830GroupTimbreSynth, list[i], m_iTimbre};
        // The limits are asked for each parameter in turn, after the writes before it, and one
        // whose range holds a single value is skipped.
        const int32_t mn = acc->GetParameterMin(m_pProgram, id);
        const int32_t mx = acc->GetParameterMax(m_pProgram, id);
        if (acc->IsEnable(m_pProgram, id) && mx > mn)
            acc->SetParameter(m_pProgram, id, Uniform(mn, mx));
    }
}

int32_t CProgramRandomizer::FilterEgIntensity(int32_t row, int32_t cutoff, bool secondFilter)
{
    // Low cutoffs favour positive intensities and high ones negative: in row 0 a cutoff of 20
    // gives 35 to 63 nine times in ten, otherwise 24 to 34. The row comes from the balance for
    // filter 1 and from the type for filter 2. secondFilter matters just in row 1 above cutoff 96.
    Draw d{};
    switch (row) {
    case 0:
        if (cutoff <= 31)
            d = {35, 63, 0.9f, 24, 34};
        else if (cutoff <= 63)
            d = {24, 63, 0.86f, 1, 23};
        else
            d = {-5, 20, 0.55f, -20, 63};
        break;
    case 1:
        if (cutoff <= 64)
            d = {-32, 24, 0.7f, -63, 63};
        else if (cutoff <= 96)
            d = {-63, -30, 0.85f, -29, -12};
        else if (secondFilter)
            d = {-63, -35, 0.9f, -34, -24};
        else
            d = {-63, -40, 0.9f, -39, -24};
        break;
    case 2:
        if (cutoff <= 44)
            d = {30, 63, 0.8f, 0, 63};
        else if (cutoff <= 85)
            d = {-20, 20, 0.8f, -63, 63};
        else
            d = {-63, -30, 0.8f, -63, 0};
        break;
    // Row 3, a filter 1 balance of 114 or more, ignores the cutoff. The probability of 1 makes the
    // second range unused with a source that stays below 1.
    default: d = {-63, 63, 1.0f, 0, 127}; break;
    }
    return GetRandomValue(d.a, d.b, d.p, d.c, d.d);
}

void CProgramRandomizer::EnvelopeCorrection(uint32_t decay, uint32_t sustain)
{
    // When decay and sustain together are at most 64, half of the cases are raised, split evenly
    // between the two. Decay 10 with sustain 0 qualifies: a quarter of the time decay becomes 64
    // or more, a quarter of the time sustain does, and otherwise both stay.
    if (GetParameter(kX8830GroupTimbreSynth, decay) + GetParameter(kX8830GroupTimbreSynth, sustain) <= 64 &&
        Chance(0.5f)) {
        if (Chance(0.5f))
            SetParameter(kX8830GroupTimbreSynth, decay, GetRandomValue(64, 72, 0.7f, 73, 127));
        else
            SetParameter(kX8830GroupTimbreSynth, sustain, GetRandomValue(96, 127, 0.7f, 64, 95));
    }
}

void CProgramRandomizer::ExecuteSynthRandomize(uint32_t timbre)
{
    m_iTimbre = timbre;
    const uint32_t S = kX8830GroupTimbreSynth;
    const uint32_t C = kX8830GroupTimbreCommon;

    // 1. Uniform pass.
    SimpleSynthRandomize(sm_aiPlainList, sizeof(sm_aiPlainList) / sizeof(sm_aiPlainList[0]));

    // 2-4. Voice assign, unison, portamento.
    SetParameter(S, kVoiceAssign, GetRandomValue(2, 2, 0.78f, 0, 1));
    const int32_t unison = Chance(0.35f) ? Uniform(1, 3) : 0;
    SetParameter(C, kUnisonSw, unison);
    // With unison off, detune and spread keep the values the program already had.
    if (unison != 0) {
        SetParameter(C, kUnisonDetune, GetRandomValue(10, 11, 0.8f, 0, 40));
        SetParameter(C, kUnisonSpread, Chance(0.8f) ? (Chance(0.35f) ? 64 : 127) : Uniform(0, 127));
    }
    // The stored voice assign is read back, not the drawn one. For value 2 the portamento time is
    // 0 at least seven times in ten; the others mostly get a nonzero time.
    if (GetParameter(S, kVoiceAssign) != 2)
        SetParameter(C, kPortamentoTime,
                     Chance(0.75f) ? GetRandomValue(10, 25, 0.6f, 5, 40) : GetRandomValue(1, 127, 0.5f, 0, 0));
    else
        SetParameter(C, kPortamentoTime, Chance(0.7f) ? 0 : GetRandomValue(1, 25, 0.9f, 26, 48));

    // 5-6. Oscillator 1.
    SetParameter(S, kOscWave, Chance(0.67f) ? Uniform(0, 3) : (Chance(0.73f) ? 6 : (Chance(0.6f) ? 4 : 5)));
    const int32_t wave = GetParameter(S, kOscWave);
    if (wave == 6) {
        SetParameter(S, kOscPcmWave, Uniform(Min(S, kOscPcmWave), Max(S, kOscPcmWave)));
    } else {
        // The limits are asked after the wave is written, so they are those the accessor reports
        // for the new wave.
        SetParameter(S, kOscCtrl1, Uniform(Min(S, kOscCtrl1), Max(S, kOscCtrl1)));
        const int32_t m = Min(S, kOscCtrl2);
        const int32_t M = Max(S, kOscCtrl2);
        const int32_t mod = GetParameter(S, kOscMod);
        // For waves 0 to 3 with modulation 0 or 1, three draws in four keep control 2 in its
        // lowest quarter; the other combinations use the full range.
        if (wave >= 0 && wave <= 3 && (mod == 0 || mod == 1))
            SetParameter(S, kOscCtrl2, GetRandomValue(0, 32, 0.75f, 33, 127));
        else
            SetParameter(S, kOscCtrl2, Uniform(m, M));
    }

    // 7-11. Oscillator 2 and the mixer.
    SetParameter(S, kOsc2Mod, GetRandomValue(0, 0, 0.41f, 1, 3));
    SetParameter(S, kOsc2Semitone, GetRandomValue(0, 0, 0.75f, -63, 63));
    SetParameter(S, kOsc2Tune, GetRandomValue(0, 0, 0.85f, -63, 63));
    const int32_t x = GetRandomValue(50, 127, 0.8f, 1, 49);
    // The logarithmic curve lifts the middle of the range: 50 becomes 102, while 1 stays at 0 and
    // 127 at 127. The draw starts at 1 because the logarithm of 0 is not finite.
    SetParameter(S, kOsc1Level, static_cast<int32_t>(std::log(static_cast<double>(x)) / std::log(127.0) * 127.0));
    const int32_t level1 = GetParameter(S, kOsc1Level);
    // The lower limit keeps the two levels at 127 or more in sum, so the mix does not fall silent:
    // level 102 allows 25 to 127, and level 0 forces 127.
    SetParameter(S, kOsc2Level, Uniform(127 - level1, 127));
    SetParameter(S, kNoiseLevel, GetRandomValue(0, 15, 0.9f, 6, 127));

    // 12-16. Filters.
    SetParameter(S, kFilter1Balance, Chance(0.68f) ? Uniform(0, 48) : GetRandomValue(49, 88, 0.7f, 89, 127));
    const int32_t balance = GetParameter(S, kFilter1Balance);
    // Balance selects the intensity row: up to 47 is row 0, 48 to 79 row 1, 80 to 113 row 2, and
    // anything above row 3.
    const int32_t row1 = balance <= 47 ? 0 : balance <= 79 ? 1 : balance <= 113 ? 2 : 3;
    SetParameter(S, kFilter1EgInt, FilterEgIntensity(row1, GetParameter(S, kFilter1Cutoff), false));
    SetParameter(S, kFilter1KeyTrack, GetRandomValue(0, 63, 0.9f, -63, -1));
    SetParameter(S, kFilter1VeloSens, GetRandomValue(0, 0, 0.85f, -63, 63));
    const int32_t type2 = GetParameter(S, kFilter2Type);
    const int32_t row2 = type2 == 0 ? 0 : type2 == 1 ? 1 : 2;
    SetParameter(S, kFilter2EgInt, FilterEgIntensity(row2, GetParameter(S, kFilter2Cutoff), true));
    SetParameter(S, kFilter2KeyTrack, GetRandomValue(0, 63, 0.9f, -63, -1));
    SetParameter(S, kFilter2VeloSens, GetRandomValue(0, 0, 0.85f, -63, 63));

    // 17-21. Amp, drive.
    SetParameter(S, kLevel, GetRandomValue(100, 127, 0.9f, 60, 120));
    // Neither range contains 0, so a draw outside the nine in ten gives real tracking, mostly
    // negative.
    SetParameter(S, kKeyTrack, Chance(0.9f) ? 0 : GetRandomValue(-63, -1, 0.85f, 1, 63));
    SetParameter(S, kPunchLevel, GetRandomValue(0, 0, 0.75f, 0, 127));
    // Types 0 and 1 take 35 percent each, and 2 to 11 share the remaining 30.
    SetParameter(S, kDriveType, Chance(0.7f) ? (Chance(0.5f) ? 0 : 1) : Uniform(2, 11));
    const int32_t drive = GetParameter(S, kDriveType);
    // Depth follows the stored type: 0 for type 0, mostly the lower half for type 1, and the full
    // range for the rest.
    SetParameter(S, kDriveDepth, drive == 0 ? 0 : drive == 1 ? GetRandomValue(0, 64, 0.75f, 65, 127) : Uniform(0, 127));

    // 22-23. Filter envelope.
    SetParameter(S, kFilterEgAttack, Chance(0.2f) ? 0 : GetRandomValue(1, 45, 0.8f, 46, 127));
    SetParameter(S, kFilterEgDecay, GetRandomValue(64, 64, 0.65f, 0, 127));
    SetParameter(S, kFilterEgSustain, Chance(0.6f) ? (Chance(0.6f) ? 0 : 127) : Uniform(0, 127));
    // Needs both decay and sustain in place, since it judges their sum; the amp envelope below
    // follows the same order.
    EnvelopeCorrection(kFilterEgDecay, kFilterEgSustain);
    SetParameter(S, kFilterEgRelease, Chance(0.3f) ? 0 : GetRandomValue(0, 63, 0.65f, 64, 127));
    SetParameter(S, kFilterEgVelo, GetRandomValue(0, 0, 0.7f, 0, 63));

    // 24-25. Amp envelope.
    SetParameter(S, kAmpEgAttack, Chance(0.45f) ? 0 : GetRandomValue(0, 25, 0.88f, 31, 127));
    SetParameter(S, kAmpEgDecay, Chance(0.5f) ? 64 : GetRandomValue(64, 127, 0.75f, 0, 63));
    // Sustain is 127 in about 42 percent of cases and 0 in about 23; the ranges for the remainder
    // leave out both extremes.
    SetParameter(S, kAmpEgSustain, Chance(0.65f) ? (Chance(0.35f) ? 0 : 127) : GetRandomValue(64, 126, 0.7f, 1, 63));
    EnvelopeCorrection(kAmpEgDecay, kAmpEgSustain);
    SetParameter(S, kAmpEgRelease, Chance(0.25f) ? 0 : GetRandomValue(0, 30, 0.8f, 31, 127));
    SetParameter(S, kAmpEgVelo, Uniform(0, 63));

    // 26. Assignable envelope.
    SetParameter(S, kAssignEgAttack, Chance(0.3f) ? 0 : GetRandomValue(0, 30, 0.85f, 31, 127));
    SetParameter(S, kAssignEgRelease, Chance(0.75f) ? 0 : Uniform(0, 127));
    SetParameter(S, kAssignEgVelo, Uniform(0, 63));

    // 27. LFOs.
    SetParameter(S, kLfo1Freq, GetRandomValue(0, 40, 0.75f, 41, 127));
    SetParameter(S, kLfo2Freq, GetRandomValue(64, 127, 0.75f, 0, 63));

    // 28. Virtual patches 1 to 5; patch 6 belongs to the long ribbon.
    for (uint32_t k = 1; k <= 5; ++k) {
        SetParameter(S, kPatchIntensityBase + k, Chance(0.4f) ? GetRandomValue(0, 63, 0.65f, -63, -1) : 0);
        // Besides the six in ten set to 0 outright, the range 0 to 63 can also yield 0, hence the
        // read back. Such a patch keeps its old source and destination.
        if (GetParameter(S, kPatchIntensityBase + k) == 0)
            continue;
        // The draw of 1 to 100 matches the total of the source weights.
        SetParameter(S, kPatchSourceBase + k, PatchSourceForDraw(Uniform(1, 100)));
        // Destination 7 comes up about 22 percent of the time: 20 directly, and one in forty of
        // the other 80.
        SetParameter(S, kPatchDestBase + k, Chance(0.2f) ? 7 : Uniform(0, 39));
    }
}
