// The little language the factory sounds are written in: each sound is a
// list of edits, the moves a sound designer makes on a cleared program, in
// order. An edit names a parameter row and a value; rows of the timbre
// groups act on both timbres unless wrapped in T1 or T2. Master effects are
// chosen by type and their parameters named as the type names them, so a
// line of the table reads like the effect page.
//
// Nothing here touches a program: CPresetBuilder carries the edits out
// through the program accessor.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// A parameter row of the program tables: group and index.
struct tagPresetRow {
    uint32_t group;
    uint32_t index;
};

struct tagPresetEdit {
    enum : int32_t { kParam = 0, kFxParam = 1 };
    enum : int32_t { kBothTimbres = -1 };

    int32_t iKind;
    tagPresetRow row;        // kParam
    int32_t iTimbre;         // timbre rows: kBothTimbres, 0 or 1
    int32_t iEffect;         // kFxParam: effect 0 (effect 1) or 1 (effect 2)
    const char* pszFxParam;  // kFxParam: the parameter's name in the effect's type
    int32_t iValue;
};

using PresetEdits = std::vector<tagPresetEdit>;
using FxParams = std::initializer_list<std::pair<const char*, int32_t>>;

// Rows the sounds are written with (group, index of the program tables).
namespace Row {
// Program common
constexpr tagPresetRow ScaleKey{0, 14};
constexpr tagPresetRow Scale{0, 15};
constexpr tagPresetRow VoiceMode{0, 35};
constexpr tagPresetRow ArpTimbre{0, 36};
constexpr tagPresetRow Timbre2Channel{0, 41};
constexpr tagPresetRow SplitKey{0, 42};
constexpr tagPresetRow Octave{0, 43};
constexpr tagPresetRow RibbonTimbre{0, 44};
constexpr tagPresetRow RibbonScaleType{0, 45};
constexpr tagPresetRow RibbonScaleRange{0, 46};
constexpr tagPresetRow RibbonPitchRange{0, 47};
constexpr tagPresetRow RibbonScaleOn{0, 48};
constexpr tagPresetRow RibbonScaleKey{0, 49};
constexpr tagPresetRow Category{0, 53};
// Timbre common
constexpr tagPresetRow Unison{1, 16};
constexpr tagPresetRow UnisonDetune{1, 17};
constexpr tagPresetRow UnisonSpread{1, 18};
constexpr tagPresetRow BendRange{1, 19};
constexpr tagPresetRow Portamento{1, 20};
// Timbre synthesis
constexpr tagPresetRow VoiceAssign{2, 12};
constexpr tagPresetRow AnalogTuning{2, 15};
constexpr tagPresetRow Transpose{2, 16};
constexpr tagPresetRow Detune{2, 17};
constexpr tagPresetRow Vibrato{2, 18};
constexpr tagPresetRow Osc1Wave{2, 19};
constexpr tagPresetRow Osc1Mod{2, 21};
constexpr tagPresetRow Osc1Control1{2, 22};
constexpr tagPresetRow Osc1Control2{2, 23};
constexpr tagPresetRow Osc1Pcm{2, 24};
constexpr tagPresetRow Osc2Wave{2, 26};
constexpr tagPresetRow Osc2Mod{2, 27};
constexpr tagPresetRow Osc2Semitone{2, 28};
constexpr tagPresetRow Osc2Tune{2, 29};
constexpr tagPresetRow Osc1Level{2, 30};
constexpr tagPresetRow Osc2Level{2, 31};
constexpr tagPresetRow NoiseLevel{2, 32};
constexpr tagPresetRow FilterRouting{2, 33};
constexpr tagPresetRow Filter1Balance{2, 35};
constexpr tagPresetRow Filter1Cutoff{2, 36};
constexpr tagPresetRow Filter1Resonance{2, 37};
constexpr tagPresetRow Filter1EgInt{2, 38};
constexpr tagPresetRow Filter1KeyTrack{2, 39};
constexpr tagPresetRow Filter1Velocity{2, 40};
constexpr tagPresetRow Filter2Type{2, 41};
constexpr tagPresetRow Filter2Cutoff{2, 42};
constexpr tagPresetRow Filter2Resonance{2, 43};
constexpr tagPresetRow Filter2EgInt{2, 44};
constexpr tagPresetRow Filter2KeyTrack{2, 45};
constexpr tagPresetRow Filter2Velocity{2, 46};
constexpr tagPresetRow Level{2, 47};
constexpr tagPresetRow DrivePosition{2, 48};
constexpr tagPresetRow DriveType{2, 50};
constexpr tagPresetRow DriveDepth{2, 51};
constexpr tagPresetRow Pan{2, 52};
constexpr tagPresetRow AmpKeyTrack{2, 53};
constexpr tagPresetRow Punch{2, 54};
constexpr tagPresetRow FilterEgAttack{2, 55};
constexpr tagPresetRow FilterEgVelocity{2, 60};
constexpr tagPresetRow AmpEgAttack{2, 63};
constexpr tagPresetRow AmpEgVelocity{2, 68};
constexpr tagPresetRow AssignEgAttack{2, 71};
constexpr tagPresetRow AssignEgVelocity{2, 76};
constexpr tagPresetRow Lfo1Wave{2, 79};
constexpr tagPresetRow Lfo1Frequency{2, 81};
constexpr tagPresetRow Lfo1BpmSync{2, 82};
constexpr tagPresetRow Lfo1KeySync{2, 83};
constexpr tagPresetRow Lfo1SyncNote{2, 85};
constexpr uint32_t kLfo2RowOffset = 7;
constexpr tagPresetRow Patch1Source{2, 93};
constexpr tagPresetRow Patch1Destination{2, 99};
constexpr tagPresetRow Patch1Intensity{2, 105};
constexpr tagPresetRow RibbonFilterInt{2, 110};
// Timbre EQ
constexpr tagPresetRow EqLowFrequency{4, 48};
constexpr tagPresetRow EqLowGain{4, 49};
constexpr tagPresetRow EqHighFrequency{4, 50};
constexpr tagPresetRow EqHighGain{4, 51};
// Vocoder
constexpr tagPresetRow VocoderOn{5, 0};
constexpr tagPresetRow VocoderHpfGate{5, 2};
constexpr tagPresetRow VocoderAudioIn{5, 6};
constexpr tagPresetRow VocoderGateSens{5, 7};
constexpr tagPresetRow VocoderThreshold{5, 8};
constexpr tagPresetRow VocoderHpfLevel{5, 9};
constexpr tagPresetRow VocoderDirect{5, 10};
constexpr tagPresetRow VocoderTimbre1{5, 11};
constexpr tagPresetRow VocoderTimbre2{5, 12};
constexpr tagPresetRow VocoderLevel{5, 13};
constexpr tagPresetRow FormantShift{5, 14};
constexpr tagPresetRow FcModSource{5, 15};
constexpr tagPresetRow FcOffset{5, 16};
constexpr tagPresetRow VocoderResonance{5, 17};
constexpr tagPresetRow FcModInt{5, 18};
constexpr tagPresetRow EfSens{5, 19};
constexpr tagPresetRow Band1Pan{5, 21};
constexpr tagPresetRow Band1Level{5, 37};
// Master effects (the rows of effect 1; effect 2 is 24 rows on)
constexpr tagPresetRow Fx1Type{6, 1};
constexpr tagPresetRow Fx1Ribbon{6, 2};
constexpr tagPresetRow Fx1RibbonPolarity{6, 3};
constexpr uint32_t kFx2RowOffset = 24;
// Arpeggiator
constexpr tagPresetRow Tempo{7, 0};
constexpr tagPresetRow ArpOn{7, 1};
constexpr tagPresetRow ArpKeySync{7, 2};
constexpr tagPresetRow ArpResolution{8, 0};
constexpr tagPresetRow ArpType{8, 1};
constexpr tagPresetRow ArpLatch{8, 2};
constexpr tagPresetRow ArpRange{8, 3};
constexpr tagPresetRow ArpLastStep{8, 4};
constexpr tagPresetRow ArpGate{8, 5};
constexpr tagPresetRow ArpSwing{8, 6};
constexpr tagPresetRow ArpStep1{8, 9};
}  // namespace Row

// Value names, in the order of the value-name lists.
enum : int32_t { kSingle = 0, kLayer, kSplit, kMulti };
enum : int32_t { kMono1 = 0, kMono2, kPolyphonic };
enum : int32_t { kSaw = 0, kPulse, kTriangle, kSine, kFormant, kNoise, kPcm, kAudioIn };
enum : int32_t { kModWaveform = 0, kModCross, kModUnison, kModVpm };
enum : int32_t { kOsc2Off = 0, kRing, kSync, kRingSync };
enum : int32_t { kRouteSingle = 0, kSerial, kParallel, kIndividual };
// Filter 1 balance: the morph from LP24 through LP12, HPF and BPF to THRU.
enum : int32_t { kLp24 = 0, kLp12 = 32, kHpf = 64, kBpf = 96, kThru = 127 };
enum : int32_t { kLpf2 = 0, kHpf2, kBpf2 };
enum : int32_t {
    kDriveOff = 0,
    kDrive,
    kDecimator,
    kHardClip,
    kOctSaw,
    kMultiTri,
    kMultiSin,
    kSubSaw,
    kSubSquare,
    kSubTri,
    kSubSine,
    kLevelBoost,
};
enum : int32_t { kPreFilter = 0, kPostFilter };
// LFO waves: LFO 1 has a square, LFO 2 a positive square and a sine.
enum : int32_t { kLfoSaw = 0, kLfoSquare, kLfoTriangle, kLfoSine = 2, kLfoSampleHold, kLfoRandom };
enum : int32_t { kKeySyncOff = 0, kKeySyncTimbre, kKeySyncVoice };
// LFO sync notes.
enum : int32_t {
    kNote8Bars = 0,
    kNote4Bars = 2,
    kNote2Bars = 4,
    kNote1Bar = 6,
    kNoteHalf = 8,
    kNoteQuarter = 11,
    kNoteEighth = 14,
    kNoteSixteenth = 16,
};
// Patch sources.
enum : int32_t {
    kSrcFilterEg = 0,
    kSrcAmpEg,
    kSrcAssignEg,
    kSrcLfo1,
    kSrcLfo2,
    kSrcVelocity,
    kSrcPitchBend,
    kSrcModWheel,
    kSrcKeyTrack,
    kSrcMidi1,
    kSrcMidi2,
    kSrcMidi3,
    kSrcRibbon,
};
// Patch destinations.
enum : int32_t {
    kDstPitch = 0,
    kDstOsc2Tune,
    kDstOsc1Control1,
    kDstOsc1Control2,
    kDstOsc1Level,
    kDstOsc2Level,
    kDstNoiseLevel,
    kDstCutoff1,
    kDstResonance1,
    kDstEgInt1,
    kDstBalance1,
    kDstCutoff2,
    kDstResonance2,
    kDstEgInt2,
    kDstDriveDepth,
    kDstLevel,
    kDstPan,
    kDstFilterEgAttack,
    kDstFilterEgDecay,
    kDstFilterEgSustain,
    kDstFilterEgRelease,
    kDstAmpEgAttack,
    kDstAmpEgDecay,
    kDstAmpEgSustain,
    kDstAmpEgRelease,
    kDstAssignEgAttack,
    kDstAssignEgDecay,
    kDstAssignEgSustain,
    kDstAssignEgRelease,
    kDstLfo1Frequency,
    kDstLfo2Frequency,
    kDstPortamento,
    kDstPunch,
    kDstPatch1Int,
    kDstPatch2Int,
    kDstPatch3Int,
    kDstPatch4Int,
    kDstPatch5Int,
    kDstUnisonDetune,
    kDstVibrato,
};
// PCM and DWGS waves of oscillator 1.
enum : int32_t {
    kPcmSine = 0,
    kPcmTriangle,
    kPcmSquare,
    kPcmSaw,
    kPcmSyncSaw,
    kPcmRingBell,
    kPcmEPiano1,
    kPcmEPiano2,
    kPcmClav,
    kPcmHarpsichord,
    kPcmOrgan1,
    kPcmOrgan2,
    kPcmPipeOrgan,
    kPcmAccordion,
    kPcmMarimba,
    kPcmVibraphone,
    kPcmGlockenspiel,
    kPcmMusicBox,
    kPcmBell,
    kPcmVoiceAah,
    kPcmVoiceOoh,
    kPcmDwgs01,
};
// Master-effect types.
enum : int32_t {
    kFxOff = 0,
    kFxCompressor,
    kFxFilter,
    kFxEq,
    kFxDistortion,
    kFxDecimator,
    kFxDelay,
    kFxLcrDelay,
    kFxPanDelay,
    kFxModDelay,
    kFxTapeEcho,
    kFxChorus,
    kFxFlanger,
    kFxVibrato,
    kFxPhaser,
    kFxTremolo,
    kFxRingMod,
    kFxGrainShifter,
};
// Effect delay notes ("FxDelaySyncNote").
enum : int32_t {
    kDelay16th = 2,
    kDelay8th = 5,
    kDelayDotted8th = 7,
    kDelayQuarter = 8,
    kDelayDottedQuarter = 10,
    kDelayHalf = 11,
};
// Arpeggiator.
enum : int32_t { kArpUp = 0, kArpDown, kArpAlt1, kArpAlt2, kArpRandom, kArpTrigger };
enum : int32_t { kRes32nd = 0, kRes16thT = 1, kRes16th = 2, kRes8thT = 3, kRes8th = 4, kResQuarter = 6 };
enum : int32_t { kArpTimbre1 = 0, kArpTimbre2, kArpBoth };
// Vocoder formant modulation sources.
enum : int32_t {
    kFcOff = 0,
    kFcFilterEg,
    kFcAmpEg,
    kFcAssignEg,
    kFcLfo1,
    kFcLfo2,
    kFcVelocity,
    kFcPitchBend,
    kFcModWheel,
    kFcKeyTrack,
    kFcRibbon
};
// Long ribbon scales ("LongRibbonScaleType" value names), the ones used.
enum : int32_t { kScaleChromatic = 0, kScaleMajor = 1, kScaleMajorPentatonic = 5, kScaleMinorPentatonic = 6 };
// Categories ("Category" value names, which the report gives the
// program's own category too).
enum : int32_t {
    kCatSynthHard = 0,
    kCatSynthSoft,
    kCatSynthBrass,
    kCatStringsPad,
    kCatMotion,
    kCatBass,
    kCatLead,
    kCatKeyboard,
    kCatBellDecay,
    kCatHitDrum,
    kCatSE,
    kCatArpSeq,
    kCatSplit,
    kCatSimpleWave,
    kCatVocoder,
    kCatUser,
};

// One row set to a value (timbre rows on both timbres).
tagPresetEdit Set(tagPresetRow row, int32_t value);
// The edits of the list, for timbre 1 or timbre 2 only.
PresetEdits T1(std::initializer_list<PresetEdits> edits);
PresetEdits T2(std::initializer_list<PresetEdits> edits);
// A list of edit lists made one list.
PresetEdits Join(std::initializer_list<PresetEdits> edits);

// A move that sets one row: Glide(18) is a portamento time of 18.
struct tagPresetMove {
    tagPresetRow row;
    PresetEdits operator()(int32_t value) const;
};

// Program common: voice mode, octave shift, tempo, the long ribbon's
// filter intensity (shared by both timbres), arpeggiator swing and timbre.
inline constexpr tagPresetMove Mode{Row::VoiceMode};
inline constexpr tagPresetMove Octave{Row::Octave};
inline constexpr tagPresetMove Tempo{Row::Tempo};
inline constexpr tagPresetMove RibbonFilter{Row::RibbonFilterInt};
inline constexpr tagPresetMove ArpSwing{Row::ArpSwing};
inline constexpr tagPresetMove ArpTimbre{Row::ArpTimbre};
// Voicing and pitch: voice assign, portamento, bend range in semitones,
// vibrato on the modulation wheel, transpose, detune in cents, analogue drift.
inline constexpr tagPresetMove Voice{Row::VoiceAssign};
inline constexpr tagPresetMove Glide{Row::Portamento};
inline constexpr tagPresetMove Bend{Row::BendRange};
inline constexpr tagPresetMove Vibrato{Row::Vibrato};
inline constexpr tagPresetMove Transpose{Row::Transpose};
inline constexpr tagPresetMove Detune{Row::Detune};
inline constexpr tagPresetMove Analog{Row::AnalogTuning};
// Filter 1 velocity sensitivity; the amplifier.
inline constexpr tagPresetMove FilterVelocity{Row::Filter1Velocity};
inline constexpr tagPresetMove Level{Row::Level};
inline constexpr tagPresetMove Pan{Row::Pan};
inline constexpr tagPresetMove Punch{Row::Punch};
inline constexpr tagPresetMove AmpKeyTrack{Row::AmpKeyTrack};

// Split at a key (60 is C4). The long ribbon as a pitch ribbon of +-range
// octaves (0: it moves no pitch, only what the filter intensity and the
// effects give it), or playing a scale (its value names) over range
// octaves.
PresetEdits Split(int32_t key);
PresetEdits RibbonPitch(int32_t range);
PresetEdits RibbonScale(int32_t type, int32_t range);
// Unison of 2 to 4 voices (1 to 3; 0 off), detune and stereo spread.
PresetEdits Unison(int32_t voices, int32_t detune, int32_t spread);

// Oscillators and mixer. Controls follow the wave and modulation (pulse
// width, VPM depth and harmonics, formant width and shift, ...); a control
// the wave lacks is 0. PCM waves are chosen with Pcm.
PresetEdits Osc1(int32_t wave, int32_t control1 = 0, int32_t control2 = 0);
PresetEdits Osc1Mod(int32_t mod, int32_t control1, int32_t control2);
PresetEdits Pcm(int32_t wave);
PresetEdits Osc2(int32_t wave, int32_t semitone = 0, int32_t tune = 0, int32_t mod = kOsc2Off);
PresetEdits Mix(int32_t osc1, int32_t osc2, int32_t noise = 0);

// Filters.
PresetEdits Filter(int32_t balance, int32_t cutoff, int32_t resonance, int32_t egInt, int32_t keyTrack = 0);
PresetEdits Filter2(int32_t routing, int32_t type, int32_t cutoff, int32_t resonance, int32_t egInt);
PresetEdits Drive(int32_t type, int32_t depth, int32_t position = kPreFilter);

// Envelopes: attack, decay, sustain, release; velocity intensity apart.
PresetEdits FilterEg(int32_t a, int32_t d, int32_t s, int32_t r);
PresetEdits AmpEg(int32_t a, int32_t d, int32_t s, int32_t r);
PresetEdits AssignEg(int32_t a, int32_t d, int32_t s, int32_t r);
PresetEdits Velocity(int32_t filterEg, int32_t ampEg);

// LFOs, free or synchronised to the tempo.
PresetEdits Lfo1(int32_t wave, int32_t frequency, int32_t keySync = kKeySyncOff);
PresetEdits Lfo2(int32_t wave, int32_t frequency, int32_t keySync = kKeySyncOff);
PresetEdits Lfo1Sync(int32_t wave, int32_t note, int32_t keySync = kKeySyncTimbre);
PresetEdits Lfo2Sync(int32_t wave, int32_t note, int32_t keySync = kKeySyncTimbre);

// Virtual patch 1 to 5 (patch 6 is the long ribbon's, fixed).
PresetEdits Patch(int32_t number, int32_t source, int32_t destination, int32_t intensity);

// Timbre EQ: frequency steps and gains in half decibels.
PresetEdits Eq(int32_t lowFrequency, int32_t lowGain, int32_t highFrequency, int32_t highGain);

// Master effects: a type (which loads its initial values), then the
// parameters that differ, by the type's own names.
PresetEdits Fx(int32_t effect, int32_t type, FxParams params = {});
PresetEdits Fx1(int32_t type, FxParams params = {});
PresetEdits Fx2(int32_t type, FxParams params = {});
// Effects are numbered 1 and 2, as on the effect page. The long ribbon on
// a parameter (number 0-19) of an effect.
PresetEdits FxRibbon(int32_t effect, int32_t param);

// Arpeggiator: on, with type, octave range, resolution and gate.
PresetEdits Arp(int32_t type, int32_t range, int32_t resolution, int32_t gate);
PresetEdits ArpLatch();
// Last step (1-8) and the steps that play, bit 0 for step 1.
PresetEdits ArpSteps(int32_t count, int32_t pattern);

// Vocoder: on, carried by timbre 1 from audio input 1; gate sensitivity
// and threshold, formant shift, resonance and the envelope follower.
PresetEdits Vocoder(int32_t resonance, int32_t formantShift, int32_t efSens);
PresetEdits VocoderMix(int32_t timbre1, int32_t timbre2, int32_t direct, int32_t hpf, int32_t level);
PresetEdits VocoderGate(int32_t sens, int32_t threshold);
PresetEdits FormantMod(int32_t source, int32_t intensity, int32_t offset);
// Band levels 1 to 16, low to high, and a pan spread (0 all centred, 63
// alternating hard left and right).
PresetEdits Bands(std::initializer_list<int32_t> levels, int32_t spread);
// Band hold values 1 to 16 (0-32767), played while the envelope follower
// holds (E.F. sensitivity 127).
PresetEdits Holds(std::initializer_list<int32_t> values);
