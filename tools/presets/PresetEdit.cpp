// The edit helpers of the factory sounds: each names the rows one move of
// the sound designer sets.
#include "tools/presets/PresetEdit.h"

namespace {

// Composes lists of edits as plain data; no program is touched and no value range is checked here.
// Set makes a single edit meant for both timbres, the named helpers return several in the order
// the builder applies them, and Join strings lists together. T1 and T2 go through OnTimbre, which
// restamps the timbre of edits already made. The helpers return only a list and cannot report an
// error, so several turn an impossible argument into a row that the builder refuses by name.
bool IsTimbreRow(const tagPresetRow& row)
{
    return row.group == 1 || row.group == 2 || row.group == 4;
}

// Stays in the same group and moves only the index, so it relies on related rows being evenly
// spaced.
tagPresetRow Offset(tagPresetRow row, uint32_t by)
{
    return tagPresetRow{row.group, row.index + by};
}

PresetEdits OnTimbre(int32_t timbre, std::initializer_list<PresetEdits> edits)
{
    // Join returns a fresh list, so the caller's edits keep their timbre. The stamp replaces any
    // earlier one: a timbre row in T1 around T2 ends up on timbre 0.
    PresetEdits out = Join(edits);
    for (tagPresetEdit& e : out) {
        if (e.iKind == tagPresetEdit::kParam && IsTimbreRow(e.row))
            e.iTimbre = timbre;
        else
            e.iTimbre = timbre + 100;  // refused by the builder: not a timbre row
    }
    return out;
}

tagPresetEdit FxParam(int32_t effect, const char* name, int32_t value)
{
    // The row {6, 0} is only a placeholder, as the builder finds the real row by name. The name is
    // kept as a pointer, so its text must outlive the edit, as a string literal does.
    return tagPresetEdit{tagPresetEdit::kFxParam, tagPresetRow{6, 0}, tagPresetEdit::kBothTimbres, effect, name, value};
}

}  // namespace

PresetEdits Fx(int32_t effect, int32_t type, FxParams params)
{
    // Effect 3 and up fall on a row the builder refuses.
    const uint32_t offset = effect == 1 ? 0 : effect == 2 ? Row::kFx2RowOffset : 1000;
    // The type must be the first edit, because the builder looks up the names that follow in the
    // type then stored. Effects are 1 and 2 here but 0 and 1 in the edits.
    PresetEdits out{Set(Offset(Row::Fx1Type, offset), type)};
    for (const auto& p : params)
        out.push_back(FxParam(effect - 1, p.first, p.second));
    return out;
}

tagPresetEdit Set(tagPresetRow row, int32_t value)
{
    return tagPresetEdit{tagPresetEdit::kParam, row, tagPresetEdit::kBothTimbres, 0, nullptr, value};
}

PresetEdits T1(std::initializer_list<PresetEdits> edits)
{
    return OnTimbre(0, edits);
}

PresetEdits T2(std::initializer_list<PresetEdits> edits)
{
    return OnTimbre(1, edits);
}

PresetEdits tagPresetMove::operator()(int32_t value) const
{
    // Lets a row be written like a helper call inside a recipe, giving a list of one edit.
    return {Set(row, value)};
}

PresetEdits Join(std::initializer_list<PresetEdits> edits)
{
    PresetEdits out;
    // Order is kept and repeated rows are not merged; when two lists set the same row, the later
    // one takes effect.
    for (const PresetEdits& list : edits)
        out.insert(out.end(), list.begin(), list.end());
    return out;
}

PresetEdits Split(int32_t key)
{
    return {Set(Row::VoiceMode, kSplit), Set(Row::SplitKey, key)};
}

PresetEdits RibbonPitch(int32_t range)
{
    // No scale: the list's scale column then reads "Chromatic", as the
    // ribbon plays.
    return {Set(Row::RibbonScaleOn, 0), Set(Row::RibbonScaleType, kScaleChromatic), Set(Row::RibbonPitchRange, range)};
}

PresetEdits RibbonScale(int32_t type, int32_t range)
{
    // Sets the scale's own range row; RibbonPitchRange, which RibbonPitch sets, is left as it
    // stands.
    return {Set(Row::RibbonScaleOn, 1), Set(Row::RibbonScaleType, type), Set(Row::RibbonScaleRange, range)};
}

PresetEdits Unison(int32_t voices, int32_t detune, int32_t spread)
{
    return {Set(Row::Unison, voices), Set(Row::UnisonDetune, detune), Set(Row::UnisonSpread, spread)};
}

PresetEdits Osc1(int32_t wave, int32_t control1, int32_t control2)
{
    // The wave first: it decides what the controls mean and their range.
    // The basic waves keep the modulation they had, so it is set too.
    PresetEdits out{Set(Row::Osc1Wave, wave)};
    // Relies on the basic waves being numbered up to kSine, so a wave's place in the numbering
    // decides whether the modulation is written.
    if (wave <= kSine)
        out.push_back(Set(Row::Osc1Mod, kModWaveform));
    // Both controls follow the wave and the modulation, so the builder's read-back checks them
    // against the ranges that finally apply.
    out.push_back(Set(Row::Osc1Control1, control1));
    out.push_back(Set(Row::Osc1Control2, control2));
    return out;
}

PresetEdits Osc1Mod(int32_t mod, int32_t control1, int32_t control2)
{
    // Leaves the wave alone. For a basic wave it belongs after Osc1, which would otherwise put the
    // modulation back to kModWaveform.
    return {Set(Row::Osc1Mod, mod), Set(Row::Osc1Control1, control1), Set(Row::Osc1Control2, control2)};
}

PresetEdits Pcm(int32_t wave)
{
    // A wave keeps the control bytes of the wave before it; the PCM waves
    // have no controls, so they are set to what they mean here: nothing.
    return {Set(Row::Osc1Wave, kPcm), Set(Row::Osc1Control1, 0), Set(Row::Osc1Control2, 0), Set(Row::Osc1Pcm, wave)};
}

PresetEdits Osc2(int32_t wave, int32_t semitone, int32_t tune, int32_t mod)
{
    return {Set(Row::Osc2Wave, wave), Set(Row::Osc2Mod, mod), Set(Row::Osc2Semitone, semitone),
            Set(Row::Osc2Tune, tune)};
}

PresetEdits Mix(int32_t osc1, int32_t osc2, int32_t noise)
{
    return {Set(Row::Osc1Level, osc1), Set(Row::Osc2Level, osc2), Set(Row::NoiseLevel, noise)};
}

PresetEdits Filter(int32_t balance, int32_t cutoff, int32_t resonance, int32_t egInt, int32_t keyTrack)
{
    return {Set(Row::Filter1Balance, balance), Set(Row::Filter1Cutoff, cutoff), Set(Row::Filter1Resonance, resonance),
            Set(Row::Filter1EgInt, egInt), Set(Row::Filter1KeyTrack, keyTrack)};
}

PresetEdits Filter2(int32_t routing, int32_t type, int32_t cutoff, int32_t resonance, int32_t egInt)
{
    return {Set(Row::FilterRouting, routing), Set(Row::Filter2Type, type), Set(Row::Filter2Cutoff, cutoff),
            Set(Row::Filter2Resonance, resonance), Set(Row::Filter2EgInt, egInt)};
}

PresetEdits Drive(int32_t type, int32_t depth, int32_t position)
{
    PresetEdits out{Set(Row::DriveType, type)};
    // With the drive off, position and depth are not written and keep the values the program has.
    if (type != kDriveOff) {
        out.push_back(Set(Row::DrivePosition, position));
        out.push_back(Set(Row::DriveDepth, depth));
    }
    return out;
}

namespace {

PresetEdits Envelope(tagPresetRow attack, int32_t a, int32_t d, int32_t s, int32_t r)
{
    // Needs the four rows to be consecutive: if the attack row had index 20, the values would go
    // to 20, 21, 22 and 23.
    return {Set(attack, a), Set(Offset(attack, 1), d), Set(Offset(attack, 2), s), Set(Offset(attack, 3), r)};
}

}  // namespace

PresetEdits FilterEg(int32_t a, int32_t d, int32_t s, int32_t r)
{
    return Envelope(Row::FilterEgAttack, a, d, s, r);
}

PresetEdits AmpEg(int32_t a, int32_t d, int32_t s, int32_t r)
{
    return Envelope(Row::AmpEgAttack, a, d, s, r);
}

PresetEdits AssignEg(int32_t a, int32_t d, int32_t s, int32_t r)
{
    return Envelope(Row::AssignEgAttack, a, d, s, r);
}

PresetEdits Velocity(int32_t filterEg, int32_t ampEg)
{
    return {Set(Row::FilterEgVelocity, filterEg), Set(Row::AmpEgVelocity, ampEg)};
}

namespace {

// LFO 2's rows lie seven on from LFO 1's.
PresetEdits Lfo(int32_t lfo, int32_t wave, bool bpmSync, int32_t rate, int32_t keySync)
{
    const uint32_t by = lfo == 1 ? 0 : Row::kLfo2RowOffset;
    // The rate has two possible rows: with bpmSync it is a note value for the sync note row,
    // without it a frequency. The row not chosen is left unwritten. For LFO 2 every row, including
    // the chosen one, is moved by the same offset.
    return {Set(Offset(Row::Lfo1Wave, by), wave), Set(Offset(Row::Lfo1BpmSync, by), bpmSync ? 1 : 0),
            Set(Offset(bpmSync ? Row::Lfo1SyncNote : Row::Lfo1Frequency, by), rate),
            Set(Offset(Row::Lfo1KeySync, by), keySync)};
}

}  // namespace

PresetEdits Lfo1(int32_t wave, int32_t frequency, int32_t keySync)
{
    return Lfo(1, wave, false, frequency, keySync);
}

PresetEdits Lfo2(int32_t wave, int32_t frequency, int32_t keySync)
{
    return Lfo(2, wave, false, frequency, keySync);
}

PresetEdits Lfo1Sync(int32_t wave, int32_t note, int32_t keySync)
{
    return Lfo(1, wave, true, note, keySync);
}

PresetEdits Lfo2Sync(int32_t wave, int32_t note, int32_t keySync)
{
    return Lfo(2, wave, true, note, keySync);
}

PresetEdits Patch(int32_t number, int32_t source, int32_t destination, int32_t intensity)
{
    // Out-of-range patch numbers become a row the builder refuses.
    const uint32_t n = (number >= 1 && number <= 5) ? static_cast<uint32_t>(number - 1) : 1000;
    // Sources, destinations and intensities each form their own run of rows, so patch 3 is two
    // rows on from patch 1 in all three.
    return {Set(Offset(Row::Patch1Source, n), source), Set(Offset(Row::Patch1Destination, n), destination),
            Set(Offset(Row::Patch1Intensity, n), intensity)};
}

PresetEdits Eq(int32_t lowFrequency, int32_t lowGain, int32_t highFrequency, int32_t highGain)
{
    return {Set(Row::EqLowFrequency, lowFrequency), Set(Row::EqLowGain, lowGain),
            Set(Row::EqHighFrequency, highFrequency), Set(Row::EqHighGain, highGain)};
}

PresetEdits Fx1(int32_t type, FxParams params)
{
    return Fx(1, type, params);
}

PresetEdits Fx2(int32_t type, FxParams params)
{
    return Fx(2, type, params);
}

PresetEdits FxRibbon(int32_t effect, int32_t param)
{
    const uint32_t offset = effect == 1 ? 0 : effect == 2 ? Row::kFx2RowOffset : 1000;
    // The parameter is given by number, not by name as in Fx, so this is an ordinary row edit. The
    // offset follows the same rule as in Fx, including the refused row for effects other than 1
    // and 2.
    return {Set(Offset(Row::Fx1Ribbon, offset), param)};
}

PresetEdits Arp(int32_t type, int32_t range, int32_t resolution, int32_t gate)
{
    // Switches the arpeggiator and its key sync on along with the settings. Latch is not touched;
    // ArpLatch adds it.
    return {Set(Row::ArpOn, 1),
            Set(Row::ArpKeySync, 1),
            Set(Row::ArpType, type),
            Set(Row::ArpRange, range),
            Set(Row::ArpResolution, resolution),
            Set(Row::ArpGate, gate)};
}

PresetEdits ArpLatch()
{
    return {Set(Row::ArpLatch, 1)};
}

PresetEdits ArpSteps(int32_t count, int32_t pattern)
{
    // The last step is stored counting from 0, so a count of 8 is written as 7.
    PresetEdits out{Set(Row::ArpLastStep, count - 1)};
    // Bit i of the pattern is step i + 1: count 4 with pattern 5 turns steps 1 and 3 on and 2 and
    // 4 off. Steps beyond the count are not written, and the limit of 8 keeps the offset from
    // running past the eighth step's row.
    for (int32_t i = 0; i < count && i < 8; ++i)
        out.push_back(Set(Offset(Row::ArpStep1, static_cast<uint32_t>(i)), (pattern >> i) & 1));
    return out;
}

PresetEdits Vocoder(int32_t resonance, int32_t formantShift, int32_t efSens)
{
    // This is the helper that turns the vocoder on; VocoderMix, VocoderGate and FormantMod only
    // set its values. Audio input is set to 0 here.
    return {Set(Row::VocoderOn, 1), Set(Row::VocoderAudioIn, 0), Set(Row::VocoderResonance, resonance),
            Set(Row::FormantShift, formantShift), Set(Row::EfSens, efSens)};
}

PresetEdits VocoderMix(int32_t timbre1, int32_t timbre2, int32_t direct, int32_t hpf, int32_t level)
{
    // The gate of the high-pass level is set to 1 in every mix, so there is no argument for it.
    return {Set(Row::VocoderTimbre1, timbre1), Set(Row::VocoderTimbre2, timbre2), Set(Row::VocoderDirect, direct),
            Set(Row::VocoderHpfGate, 1),       Set(Row::VocoderHpfLevel, hpf),    Set(Row::VocoderLevel, level)};
}

PresetEdits VocoderGate(int32_t sens, int32_t threshold)
{
    return {Set(Row::VocoderGateSens, sens), Set(Row::VocoderThreshold, threshold)};
}

PresetEdits FormantMod(int32_t source, int32_t intensity, int32_t offset)
{
    return {Set(Row::FcModSource, source), Set(Row::FcModInt, intensity), Set(Row::FcOffset, offset)};
}

PresetEdits Bands(std::initializer_list<int32_t> levels, int32_t spread)
{
    // Sixteen or none: more would run on into the band hold rows.
    if (levels.size() != 16)
        return {Set(tagPresetRow{1000, 0}, 0)};
    PresetEdits out;
    uint32_t band = 0;
    for (int32_t level : levels) {
        // Even indexes go below the centre of 64 and odd ones above: a spread of 20 gives 44, 84,
        // 44, 84 and so on, while 0 leaves every band at 64. A negative spread swaps the sides.
        const int32_t pan = 64 + ((band % 2 == 0) ? -spread : spread);
        out.push_back(Set(Offset(Row::Band1Level, band), level));
        out.push_back(Set(Offset(Row::Band1Pan, band), pan));
        ++band;
    }
    return out;
}

PresetEdits Holds(std::initializer_list<int32_t> values)
{
    // The same refusal as in Bands: group 1000 is no group of the record, so a list of the wrong
    // length stops the build.
    if (values.size() != 16)
        return {Set(tagPresetRow{1000, 0}, 0)};
    PresetEdits out;
    uint32_t band = 0;
    // The hold rows run from index 53 to 68 in group 5, one per band; the increment inside the
    // call moves on once for each value.
    for (int32_t value : values)
        out.push_back(Set(tagPresetRow{5, 53 + band++}, value));
    return out;
}
