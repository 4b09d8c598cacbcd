// The factory sounds. Each category has a base recipe (the voice, filter,
// envelopes and effects a sound of its kind starts from); each sound is one
// line or a small block: its name, category, a line of description (which
// becomes the program's comment), the recipe and the moves that make it
// itself. Later edits win, as turning a knob again would.
//
// Values are in each parameter's own units (the ranges of the program
// tables): times and levels 0-127, intensities -63..+63, filter key track
// +32 is about +100%, LFO rate 68 is 1 Hz and 96 is 5 Hz.
#include "tools/presets/FactorySounds.h"

namespace {

// ---- Effects, by what they do; the first argument is effect 1 or 2.

PresetEdits NoFx(int32_t fx)
{
    return Fx(fx, kFxOff);
}

// The type's own spread (82) lies outside its range; ask for the widest.
PresetEdits Chorus(int32_t fx, int32_t wet, int32_t depth, int32_t rate = 48)
{
    return Fx(fx, kFxChorus, {{"Dry/Wet", wet}, {"Mod Depth", depth}, {"LFO Frequency", rate}, {"LFO Spread", 18}});
}

// Stereo delay locked to the tempo; times are delay notes.
PresetEdits Delay(int32_t fx, int32_t wet, int32_t feedback, int32_t left, int32_t right, int32_t damp = 30)
{
    return Fx(fx, kFxDelay,
              {{"Dry/Wet", wet},
               {"Feedback", feedback},
               {"L Delay Time", left},
               {"R Delay Time", right},
               {"High Damp", damp}});
}

// The repeats cross from side to side.
PresetEdits PingPong(int32_t fx, int32_t wet, int32_t feedback, int32_t time)
{
    return Fx(fx, kFxDelay,
              {{"Dry/Wet", wet},
               {"Type", 1},
               {"Feedback", feedback},
               {"L Delay Time", time},
               {"R Delay Time", time},
               {"High Damp", 35}});
}

PresetEdits Echo(int32_t fx, int32_t wet, int32_t feedback, int32_t tap1, int32_t tap2, int32_t wow)
{
    return Fx(fx, kFxTapeEcho,
              {{"Dry/Wet", wet},
               {"Feedback", feedback},
               {"Tap1 Delay Time", tap1},
               {"Tap2 Delay Time", tap2},
               {"WOW Flutter Depth", wow}});
}

PresetEdits ModDelay(int32_t fx, int32_t wet, int32_t feedback, int32_t left, int32_t right, int32_t depth)
{
    return Fx(fx, kFxModDelay,
              {{"Dry/Wet", wet},
               {"Feedback", feedback},
               {"L Delay Time", left},
               {"R Delay Time", right},
               {"Mod Depth", depth}});
}

// Delay whose repeats pan with an LFO locked to the tempo.
PresetEdits PanDelay(int32_t fx, int32_t wet, int32_t feedback, int32_t time, int32_t depth, int32_t lfoNote)
{
    return Fx(fx, kFxPanDelay,
              {{"Dry/Wet", wet},
               {"Feedback", feedback},
               {"L Delay Time", time},
               {"R Delay Time", time},
               {"Mod Depth", depth},
               {"LFO Tempo Sync", 1},
               {"LFO Sync Note", lfoNote}});
}

PresetEdits Lcr(int32_t fx, int32_t wet, int32_t feedback)
{
    return Fx(fx, kFxLcrDelay, {{"Dry/Wet", wet}, {"C Feedback", feedback}});
}

PresetEdits Phaser(int32_t fx, int32_t wet, int32_t depth, int32_t rate, int32_t resonance)
{
    return Fx(fx, kFxPhaser,
              {{"Dry/Wet", wet}, {"Mod Depth", depth}, {"LFO Frequency", rate}, {"Resonance", resonance}});
}

PresetEdits Flanger(int32_t fx, int32_t wet, int32_t depth, int32_t rate, int32_t feedback)
{
    return Fx(fx, kFxFlanger,
              {{"Dry/Wet", wet}, {"Mod Depth", depth}, {"LFO Frequency", rate}, {"Feedback", feedback}});
}

PresetEdits Tremolo(int32_t fx, int32_t depth, int32_t rate)
{
    return Fx(fx, kFxTremolo, {{"Mod Depth", depth}, {"LFO Frequency", rate}});
}

PresetEdits SyncTremolo(int32_t fx, int32_t depth, int32_t note)
{
    return Fx(fx, kFxTremolo, {{"Mod Depth", depth}, {"LFO Tempo Sync", 1}, {"LFO Sync Note", note}});
}

// The pitch vibrato effect, as a rotating speaker's shimmer.
PresetEdits Rotary(int32_t fx, int32_t depth, int32_t rate)
{
    return Fx(fx, kFxVibrato, {{"Mod Depth", depth}, {"LFO Frequency", rate}});
}

PresetEdits Comp(int32_t fx, int32_t sensitivity, int32_t attack, int32_t output)
{
    return Fx(fx, kFxCompressor, {{"Sensitivity", sensitivity}, {"Attack", attack}, {"Output Level", output}});
}

PresetEdits Dist(int32_t fx, int32_t wet, int32_t gain, int32_t output)
{
    return Fx(fx, kFxDistortion, {{"Dry/Wet", wet}, {"Gain", gain}, {"Output Level", output}});
}

PresetEdits Crush(int32_t fx, int32_t wet, int32_t fs, int32_t bits)
{
    return Fx(fx, kFxDecimator, {{"Dry/Wet", wet}, {"Fs", fs}, {"Bit", bits}});
}

PresetEdits RingFx(int32_t fx, int32_t wet, int32_t frequency)
{
    return Fx(fx, kFxRingMod, {{"Dry/Wet", wet}, {"Fixed Frequency", frequency}});
}

PresetEdits Grain(int32_t fx, int32_t wet, int32_t duration, int32_t rate)
{
    return Fx(fx, kFxGrainShifter, {{"Dry/Wet", wet}, {"Duration", duration}, {"LFO Frequency", rate}});
}

// The effect filter swept by its LFO on a note of the tempo (type: 0
// LPF24, 2 LPF12, 3 HPF12, 4 BPF12).
PresetEdits AutoWah(int32_t fx, int32_t type, int32_t cutoff, int32_t resonance, int32_t intensity, int32_t note)
{
    return Fx(fx, kFxFilter,
              {{"Filter Type", type},
               {"Cutoff", cutoff},
               {"Resonance", resonance},
               {"Mod Intensity", intensity},
               {"LFO Tempo Sync", 1},
               {"LFO Sync Note", note}});
}

// ---- Base recipes, one per category.

// Two saws a few cents apart into a 12 dB low-pass with a moderate
// envelope sweep; chorus and a quiet dotted-eighth delay.
PresetEdits PolySynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 8), Mix(110, 92), Filter(kLp12, 76, 16, 24, 20),
                 FilterEg(0, 72, 44, 46), AmpEg(1, 80, 108, 46), Velocity(18, 14), Analog(10), Chorus(1, 28, 60),
                 Delay(2, 16, 40, kDelayDotted8th, kDelayQuarter)});
}

// Mono, an octave down: saw and a square an octave below into a 24 dB
// low-pass that snaps shut; dry but for a compressor.
PresetEdits BassSynth()
{
    return Join({Voice(kMono1), Octave(-1), Osc1(kSaw), Osc2(kPulse, -12, 0), Mix(118, 76),
                 Filter(kLp24, 36, 24, 34, 16), FilterEg(0, 54, 18, 20), AmpEg(0, 64, 104, 16), Velocity(26, 14),
                 Punch(16), Eq(8, 6, 14, 0), Comp(1, 80, 12, 60), NoFx(2)});
}

// Legato with a little glide, two detuned saws, open filter, vibrato on
// the modulation wheel (LFO 2 at 5 Hz) and a dotted-eighth delay.
PresetEdits LeadSynth()
{
    return Join({Voice(kMono2), Glide(18), Osc1(kSaw), Osc2(kSaw, 0, 10), Mix(116, 104), Filter(kLp24, 88, 22, 20, 24),
                 FilterEg(0, 62, 74, 40), AmpEg(0, 64, 122, 36), Velocity(16, 8), Lfo2(kLfoSine, 96), Vibrato(16),
                 Bend(2), Chorus(1, 16, 40), Delay(2, 24, 48, kDelayDotted8th, kDelayDotted8th)});
}

// Slow attack and long release, detuned saws doubled by unison, a gentle
// LFO on the cutoff, wide chorus and a long dark delay.
PresetEdits PadSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 12), Mix(104, 96), Unison(1, 22, 96),
                 Filter(kLp24, 60, 12, 18, 16), FilterEg(70, 92, 82, 84), AmpEg(72, 90, 118, 88), Velocity(8, 6),
                 Lfo1(kLfoTriangle, 44), Patch(3, kSrcLfo1, kDstCutoff1, 6), Analog(14), Chorus(1, 40, 72),
                 Delay(2, 30, 70, kDelayDottedQuarter, kDelayHalf, 45)});
}

// String machine: saw ensemble with a soft attack, a touch of vibrato and
// a deep chorus.
PresetEdits StringSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 7), Mix(108, 100), Unison(1, 16, 90),
                 Filter(kLp12, 72, 8, 10, 26), FilterEg(38, 80, 92, 60), AmpEg(44, 82, 116, 64), Velocity(10, 8),
                 Lfo2(kLfoSine, 90), Vibrato(8), Analog(12), Chorus(1, 55, 84, 60),
                 ModDelay(2, 24, 56, kDelayQuarter, kDelayDottedQuarter, 30)});
}

// Brass: the filter envelope opens a little late and velocity opens it
// further.
PresetEdits BrassSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 9), Mix(116, 100), Filter(kLp24, 50, 14, 34, 26),
                 FilterEg(14, 64, 70, 34), FilterVelocity(16), AmpEg(6, 72, 118, 30), Velocity(26, 12), Analog(10),
                 Chorus(1, 22, 48), Delay(2, 14, 32, kDelay8th, kDelayDotted8th)});
}

// Electric piano: the tine wave decaying to a low sustain; harder notes
// are brighter, louder and ring longer.
PresetEdits ElectricPiano()
{
    return Join({Voice(kPolyphonic), Pcm(kPcmEPiano1), Mix(127, 0), Filter(kLp12, 94, 4, 14, 24),
                 FilterEg(0, 80, 40, 50), FilterVelocity(20), AmpEg(0, 96, 18, 50), Velocity(30, 36),
                 Patch(1, kSrcVelocity, kDstAmpEgDecay, 14), AmpKeyTrack(-8), Chorus(1, 26, 56),
                 Delay(2, 12, 30, kDelay8th, kDelayDotted8th)});
}

// Organ: gate envelope, no velocity, a rotating shimmer and a little drive.
PresetEdits OrganSynth()
{
    return Join({Voice(kPolyphonic), Pcm(kPcmOrgan1), Mix(127, 0), Filter(kLp12, 110, 0, 0, 0), FilterEg(0, 64, 127, 0),
                 AmpEg(0, 64, 127, 8), Velocity(0, 0), Punch(10), Rotary(1, 34, 64), Dist(2, 22, 28, 40)});
}

// Bell: VPM sine whose modulation dies away faster than the tone, a sine
// two octaves up, a long decay to silence that is shorter up the keyboard.
PresetEdits BellSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSine), Osc1Mod(kModVpm, 40, 6), Osc2(kSine, 24, 0), Mix(112, 36),
                 AssignEg(0, 90, 20, 80), Patch(2, kSrcAssignEg, kDstOsc1Control1, 24), Filter(kLp12, 108, 0, 10, 32),
                 FilterEg(0, 90, 20, 80), AmpEg(0, 104, 0, 96), AmpKeyTrack(-12), Velocity(14, 30), Chorus(1, 30, 50),
                 Delay(2, 26, 56, kDelayQuarter, kDelayDottedQuarter, 40)});
}

// Arpeggio: a plucked pulse played by the arpeggiator in sixteenths over
// two octaves at 120 BPM, into a dotted-eighth delay.
PresetEdits ArpSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kPulse, 40), Osc2(kSaw, 12, 4), Mix(112, 64), Filter(kLp24, 50, 32, 36, 24),
                 FilterEg(0, 46, 0, 30), AmpEg(0, 60, 28, 34), Velocity(22, 20), Arp(kArpUp, 1, kRes16th, 60),
                 Tempo(120), Chorus(1, 20, 40), Delay(2, 28, 52, kDelayDotted8th, kDelayDotted8th)});
}

// Motion: pulse-width modulation and a tempo-locked LFO on the cutoff,
// a phaser and a panning delay.
PresetEdits MotionSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kPulse, 64, 36), Osc2(kSaw, 0, 10), Mix(108, 92),
                 Filter(kLp24, 56, 40, 12, 16), FilterEg(20, 90, 90, 70), AmpEg(28, 84, 116, 72),
                 Lfo1(kLfoTriangle, 58), Lfo2Sync(kLfoSine, kNoteHalf), Patch(4, kSrcLfo2, kDstCutoff1, 26),
                 Phaser(1, 44, 60, 40, 60), PanDelay(2, 36, 50, kDelayDotted8th, 100, kNote1Bar)});
}

// Hits and effects: two saws and noise with a long decay, a drive and a
// tape echo; the assignable envelope is free for pitch moves.
PresetEdits HitSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, -12, 14), Mix(110, 96, 30), Filter(kLp24, 72, 30, 40, 0),
                 FilterEg(0, 86, 0, 80), AmpEg(0, 100, 0, 90), Velocity(20, 20), AssignEg(0, 64, 0, 64),
                 Dist(1, 30, 40, 40), Echo(2, 30, 50, kDelayDotted8th, kDelayQuarter, 20)});
}

// Drums: a short sine with its pitch thrown down by the assignable
// envelope, velocity on the level, into a fast compressor.
PresetEdits DrumSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSine), Mix(127, 0, 0), Filter(kLp24, 100, 8, 0, 0), FilterEg(0, 40, 0, 30),
                 AmpEg(0, 44, 0, 40), Velocity(10, 40), AssignEg(0, 36, 0, 30), Patch(1, kSrcAssignEg, kDstPitch, 30),
                 Comp(1, 90, 4, 64), NoFx(2)});
}

// Vocoder: a bright saw and pulse carrier in timbre 1, the voice on audio
// input 1, the sixteen bands lifted in the presence range and spread
// across the stereo field.
PresetEdits VocoderSynth()
{
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kPulse, 0, 6), Mix(116, 100), Filter(kLp12, 116, 0, 0, 0),
                 AmpEg(2, 64, 127, 40), Velocity(0, 8), Vocoder(40, 0, 30), VocoderMix(127, 0, 0, 36, 100),
                 VocoderGate(100, 12), FormantMod(kFcOff, 0, 0),
                 Bands({96, 104, 112, 120, 124, 127, 127, 124, 122, 124, 127, 127, 122, 116, 108, 100}, 40),
                 Chorus(1, 30, 60), Delay(2, 18, 40, kDelay8th, kDelayDotted8th)});
}

// A plain starting point: one saw, open filter, organ envelope, no effects.
PresetEdits Template()
{
    return Join({Voice(kPolyphonic), Osc1(kSaw), Mix(120, 0), Filter(kLp24, 110, 0, 0, 0), AmpEg(0, 64, 127, 20),
                 NoFx(1), NoFx(2)});
}

tagPresetSound S(const char* name, int32_t category, const char* comment, std::initializer_list<PresetEdits> edits)
{
    return tagPresetSound{name, category, comment, Join(edits)};
}

}  // namespace

std::vector<tagPresetSound> FactorySounds()
{
    return {
        // ---- Poly (1-16)
        S("Polyglow", kPoly, "Warm two-saw poly, chorus and soft delay", {PolySynth()}),
        S("Brite Ax", kPoly, "Bright saw stab, fast filter snap",
          {PolySynth(), Filter(kLp12, 96, 10, 30, 20), FilterEg(0, 48, 30, 30), AmpEg(0, 70, 96, 30),
           Velocity(30, 20)}),
        S("Soft Saw", kPoly, "Mellow saws through a dark 24 dB filter",
          {PolySynth(), Filter(kLp24, 56, 8, 12, 24), AmpEg(12, 80, 110, 60), Chorus(1, 36, 70)}),
        S("Sync Pop", kPoly, "Synced saw swept by the filter envelope",
          {PolySynth(), Osc2(kSaw, 12, 0, kSync), Mix(40, 120), Patch(2, kSrcFilterEg, kDstOsc2Tune, 34),
           FilterEg(0, 60, 30, 40)}),
        S("PWM Poly", kPoly, "Pulse-width modulated poly, slow LFO",
          {PolySynth(), Osc1(kPulse, 64, 44), Osc2(kPulse, 0, 6), Lfo1(kLfoTriangle, 60),
           Filter(kLp12, 80, 12, 18, 20)}),
        S("HyperSaw", kPoly, "Oscillator unison saw stack, wide chorus",
          {PolySynth(), Osc1Mod(kModUnison, 64, 50), Mix(120, 60), Filter(kLp12, 88, 6, 14, 20), Chorus(1, 40, 80)}),
        S("Velvet", kPoly, "Triangle and sine, velocity opens the filter",
          {PolySynth(), Osc1(kTriangle, 40), Osc2(kSine, 12, 0), Mix(120, 70), Filter(kLp12, 64, 4, 10, 24),
           FilterVelocity(28), AmpEg(4, 80, 104, 56)}),
        S("Glassy", kPoly, "VPM sine with a glassy edge",
          {PolySynth(), Osc1(kSine), Osc1Mod(kModVpm, 44, 3), Osc2(kTriangle, 12, 0), Mix(116, 40),
           Filter(kLp12, 100, 0, 10, 32)}),
        S("PolyStab", kPoly, "Short brassy poly stab with a tape echo",
          {PolySynth(), FilterEg(0, 40, 0, 24), AmpEg(0, 54, 0, 26), Filter(kLp24, 62, 18, 40, 20),
           Echo(2, 24, 40, kDelay8th, kDelayDotted8th, 10)}),
        S("WideWarm", kPoly, "Three-voice unison spread wide",
          {PolySynth(), Unison(2, 30, 127), Filter(kLp24, 66, 12, 20, 20), AmpEg(6, 80, 110, 56)}),
        S("Drifter", kPoly, "Loose analogue tuning and slow filter drift",
          {PolySynth(), Analog(48), Lfo1(kLfoRandom, 40), Patch(3, kSrcLfo1, kDstCutoff1, 10),
           Filter(kLp24, 64, 20, 22, 20)}),
        S("XmodPoly", kPoly, "Cross-modulated saw, metallic bite on velocity",
          {PolySynth(), Osc1Mod(kModCross, 36, 0), Patch(2, kSrcVelocity, kDstOsc1Control1, 20),
           Filter(kLp12, 84, 14, 18, 20)}),
        S("RingPoly", kPoly, "Ring-modulated bells over a saw body",
          {PolySynth(), Osc2(kSine, 7, 0, kRing), Mix(100, 70), Filter(kLp12, 92, 6, 16, 24), AmpEg(0, 90, 70, 60)}),
        S("Formosa", kPoly, "Formant wave poly with vowel colour",
          {PolySynth(), Osc1(kFormant, 70, 12), Mix(120, 50), Filter(kLp12, 96, 10, 10, 16)}),
        S("Twin Ply", kPoly, "Layer: saw poly and a pulse an octave up, panned apart",
          {PolySynth(), Mode(kLayer), T1({Pan(40), Level(92)}),
           T2({Osc1(kPulse, 50), Transpose(12), Pan(88), Level(80), Filter(kLp12, 84, 8, 16, 20)})}),
        S("Sweeper", kPoly, "Slow filter sweep on every chord",
          {PolySynth(), Filter(kLp24, 30, 36, 44, 16), FilterEg(80, 100, 70, 80), AmpEg(2, 90, 112, 70)}),

        // ---- Bass (17-38)
        S("Mono Bas", kBass, "Classic saw and square mono bass", {BassSynth()}),
        S("Sub Deep", kBass, "Pure sine sub with a sine sub-oscillator",
          {BassSynth(), Osc1(kSine), Mix(127, 0), Filter(kLp24, 40, 0, 8, 0), Drive(kSubSine, 64), Punch(24)}),
        S("Acid Sqz", kBass, "Resonant squelch with slides",
          {BassSynth(), Voice(kMono2), Glide(30), Mix(127, 0), Filter(kLp24, 28, 100, 46, 20), FilterEg(0, 44, 0, 20),
           Velocity(40, 10), Drive(kDrive, 48), Dist(2, 26, 48, 36)}),
        S("Pluck Bs", kBass, "Short plucked bass, no sustain",
          {BassSynth(), FilterEg(0, 34, 0, 12), AmpEg(0, 52, 0, 14), Filter(kLp24, 40, 28, 40, 16)}),
        S("Fat Unis", kBass, "Four-voice unison saw bass",
          {BassSynth(), Unison(3, 28, 60), Mix(122, 50), Level(92), Filter(kLp24, 44, 16, 28, 16)}),
        S("Rubber", kBass, "Resonant triangle with a springy glide",
          {BassSynth(), Voice(kMono2), Glide(40), Osc1(kTriangle, 30), Osc2(kSine, -12, 0),
           Filter(kLp24, 34, 44, 40, 20), FilterEg(0, 60, 10, 20)}),
        S("FingerBs", kBass, "Round fingered bass, velocity to tone",
          {BassSynth(), Osc1(kPulse, 28), Osc2(kTriangle, 0, 0), Mix(118, 60), Filter(kLp24, 42, 10, 24, 20),
           FilterVelocity(30), AmpEg(0, 84, 60, 18), Punch(30)}),
        S("Boomer", kBass, "Sine and saw with a thump",
          {BassSynth(), Osc1(kSine), Osc2(kSaw, 0, 0), Mix(127, 44), Punch(72), AmpEg(0, 70, 96, 16),
           Eq(6, 12, 14, -4)}),
        S("ResoBass", kBass, "High resonance sweep on each note",
          {BassSynth(), Filter(kLp24, 30, 80, 40, 20), FilterEg(0, 64, 20, 24)}),
        S("WobbleBs", kBass, "Eighth-note LFO wobble on the cutoff, 140 BPM",
          {BassSynth(), Tempo(140), Lfo1Sync(kLfoTriangle, kNoteEighth), Patch(3, kSrcLfo1, kDstCutoff1, 40),
           Filter(kLp24, 40, 50, 10, 16), Drive(kDrive, 40), Dist(2, 30, 50, 36)}),
        S("Growler", kBass, "Hard-clipped saw through a band-pass snarl",
          {BassSynth(), Drive(kHardClip, 70), Filter(kBpf - 16, 50, 40, 30, 16), Filter2(kSerial, kLpf2, 70, 20, 10),
           Patch(2, kSrcModWheel, kDstBalance1, 30)}),
        S("FuzzBass", kBass, "Saw bass into a fuzz distortion",
          {BassSynth(), Filter(kLp24, 48, 20, 30, 16), Dist(2, 60, 80, 30)}),
        S("OctaBass", kBass, "Octave-saw shaper for a hollow growl",
          {BassSynth(), Drive(kOctSaw, 60), Filter(kLp24, 46, 24, 28, 16)}),
        S("Funky Bs", kBass, "Snappy bass, velocity wah",
          {BassSynth(), Osc1(kPulse, 48), Mix(124, 40), Filter(kLp12, 36, 52, 30, 20), FilterVelocity(40),
           FilterEg(0, 40, 0, 16), AmpEg(0, 60, 40, 12)}),
        S("SyncBass", kBass, "Hard-synced saw swept by the envelope",
          {BassSynth(), Osc2(kSaw, 7, 0, kSync), Mix(60, 120), Patch(2, kSrcFilterEg, kDstOsc2Tune, 30),
           Filter(kLp24, 54, 16, 20, 16)}),
        S("Fatback", kBass, "Deep 24 dB bass with a slow decay",
          {BassSynth(), Osc2(kSaw, -12, 6), Filter(kLp24, 30, 30, 30, 20), FilterEg(0, 80, 30, 24), Eq(8, 10, 14, 0)}),
        S("DeepPuls", kBass, "Slow pulse-width movement, soft filter",
          {BassSynth(), Osc1(kPulse, 64, 50), Lfo1(kLfoTriangle, 54), Filter(kLp24, 38, 12, 20, 16)}),
        S("Thumper", kBass, "Punchy sine with a click and a pitch drop",
          {BassSynth(), Osc1(kSine), Mix(127, 0, 20), Punch(96), AmpEg(0, 56, 70, 12), AssignEg(0, 20, 0, 10),
           Patch(1, kSrcAssignEg, kDstPitch, 24)}),
        S("Slider", kBass, "Long legato glide, round tone",
          {BassSynth(), Voice(kMono2), Glide(64), Filter(kLp24, 42, 14, 20, 20)}),
        S("RingBass", kBass, "Ring modulation gives a metallic top",
          {BassSynth(), Osc2(kSine, 19, 0, kRing), Mix(110, 60), Filter(kLp24, 56, 16, 26, 16)}),
        S("BassPad", kBass, "Split at C4: mono bass below, string pad above",
          {BassSynth(), Split(60),
           T2({Voice(kPolyphonic), Osc2(kSaw, 0, 10), Transpose(12), Filter(kLp12, 70, 8, 10, 24),
               FilterEg(40, 80, 90, 60), AmpEg(44, 82, 116, 64), Unison(1, 16, 90), Punch(0)}),
           Chorus(2, 40, 70)}),
        S("LoFiBass", kBass, "Decimated saw, crunchy and small",
          {BassSynth(), Drive(kDecimator, 50), Crush(2, 70, 16, 4)}),

        // ---- Lead (39-60)
        S("Saw Lead", kLead, "Classic detuned saw lead with delay", {LeadSynth()}),
        S("Hollow", kLead, "Square-wave lead, woody and round",
          {LeadSynth(), Osc1(kPulse, 64), Osc2(kPulse, 12, 0), Mix(120, 44), Filter(kLp24, 72, 20, 16, 24)}),
        S("SyncLead", kLead, "Screaming sync, mod wheel sweeps the sync",
          {LeadSynth(), Osc2(kSaw, 5, 0, kSync), Mix(30, 124), Patch(2, kSrcModWheel, kDstOsc2Tune, 40),
           Patch(3, kSrcFilterEg, kDstOsc2Tune, 20)}),
        S("Stacker", kLead, "Four-voice unison saw lead",
          {LeadSynth(), Unison(3, 32, 90), Filter(kLp24, 84, 16, 18, 24), Level(90)}),
        S("Whistler", kLead, "Pure sine whistle with a delayed vibrato",
          {LeadSynth(), Osc1(kSine), Mix(127, 0), Filter(kLp12, 110, 0, 0, 0), AssignEg(90, 64, 127, 40),
           Patch(2, kSrcLfo2, kDstPitch, 0), Patch(5, kSrcAssignEg, kDstVibrato, 30), Glide(28)}),
        S("Screamer", kLead, "Driven resonant saw that screams",
          {LeadSynth(), Drive(kDrive, 90), Filter(kLp24, 80, 60, 20, 24), Dist(1, 40, 70, 34)}),
        S("Glider", kLead, "Long portamento between notes", {LeadSynth(), Voice(kMono1), Glide(56)}),
        S("Fifths", kLead, "Saw and a saw a fifth above", {LeadSynth(), Osc2(kSaw, 7, 0), Mix(116, 96)}),
        S("Chiptune", kLead, "Thin pulse, no filter, fast vibrato",
          {LeadSynth(), Osc1(kPulse, 20), Mix(120, 0), Filter(kThru, 127, 0, 0, 0), AmpEg(0, 64, 127, 10),
           Lfo2(kLfoSquare, 100), Vibrato(8), Glide(0), Crush(1, 40, 30, 4)}),
        S("Vowel Ld", kLead, "Formant lead, LFO moves the vowel",
          {LeadSynth(), Osc1(kFormant, 80, 0), Mix(124, 20), Lfo1(kLfoTriangle, 72),
           Patch(1, kSrcLfo1, kDstOsc1Control2, 24)}),
        S("XmodLead", kLead, "Cross-modulation, wheel adds grit",
          {LeadSynth(), Osc1Mod(kModCross, 20, 0), Patch(2, kSrcModWheel, kDstOsc1Control1, 40)}),
        S("Metalead", kLead, "VPM lead with a metallic edge",
          {LeadSynth(), Osc1(kSine), Osc1Mod(kModVpm, 70, 2), Mix(124, 40),
           Patch(2, kSrcFilterEg, kDstOsc1Control1, 20)}),
        S("Airflute", kLead, "Breathy triangle flute with noise",
          {LeadSynth(), Osc1(kTriangle, 20), Mix(120, 0, 30), Filter(kLp12, 70, 6, 16, 32), AmpEg(14, 64, 118, 30),
           FilterEg(10, 60, 90, 30), Glide(8)}),
        S("Old Mono", kLead, "Saw and square, resonant 24 dB filter",
          {LeadSynth(), Osc2(kPulse, -12, 0), Filter(kLp24, 70, 34, 26, 24), Glide(12)}),
        S("AcidLead", kLead, "Resonant squelchy lead with delay",
          {LeadSynth(), Mix(127, 0), Filter(kLp24, 48, 96, 40, 20), FilterEg(0, 50, 20, 30), Drive(kDrive, 40)}),
        S("Soaring", kLead, "Layer: saw lead with an octave-up sine",
          {LeadSynth(), Mode(kLayer),
           T2({Osc1(kSine), Mix(127, 0), Transpose(12), Level(76), Filter(kLp12, 110, 0, 0, 0)})}),
        S("Ribbon", kLead, "Long ribbon bends an octave either way",
          {LeadSynth(), RibbonPitch(1), RibbonFilter(0), Glide(10)}),
        S("Fuzz Ld", kLead, "Fuzzy saw through distortion",
          {LeadSynth(), Dist(1, 70, 90, 30), Filter(kLp24, 70, 18, 10, 24)}),
        S("BellLead", kLead, "Ring-modulated lead with a bell top",
          {LeadSynth(), Osc2(kSine, 12, 6, kRing), Mix(100, 80), Filter(kLp12, 100, 8, 10, 24)}),
        S("Hyper Ld", kLead, "Oscillator unison lead, big and bright",
          {LeadSynth(), Osc1Mod(kModUnison, 50, 40), Mix(124, 50)}),
        S("Wah Ld", kLead, "Auto-wah lead, the long ribbon moves the wah",
          {LeadSynth(), AutoWah(1, 4, 64, 70, 40, kNoteQuarter), FxRibbon(1, 2), RibbonFilter(0)}),
        S("TapeLead", kLead, "Lead into a wobbly tape echo",
          {LeadSynth(), Echo(2, 34, 60, kDelayDotted8th, kDelayQuarter, 40)}),

        // ---- Pad (61-80)
        S("Nebula", kPad, "Detuned saw pad, chorus and long delay", {PadSynth()}),
        S("WarmPad", kPad, "Soft warm pad, darker filter", {PadSynth(), Filter(kLp24, 48, 8, 16, 16)}),
        S("GlassPad", kPad, "VPM glass layer over the pad",
          {PadSynth(), Osc1(kSine), Osc1Mod(kModVpm, 40, 4), Osc2(kTriangle, 12, 6), Filter(kLp12, 90, 4, 10, 24)}),
        S("Choirs", kPad, "Layer: vocal aah and ooh waves",
          {PadSynth(), Pcm(kPcmVoiceAah), Mix(127, 0), Filter(kLp12, 96, 0, 8, 16), Mode(kLayer),
           T2({Pcm(kPcmVoiceOoh), Detune(8), Level(88)})}),
        S("Dark Sky", kPad, "Low, dark, slowly breathing pad",
          {PadSynth(), Filter(kLp24, 34, 20, 24, 16), Lfo1(kLfoTriangle, 30), Patch(3, kSrcLfo1, kDstCutoff1, 14)}),
        S("Sweepy", kPad, "Slow filter-envelope sweep up and back",
          {PadSynth(), Filter(kLp24, 26, 40, 50, 16), FilterEg(100, 110, 60, 100)}),
        S("PWM Pad", kPad, "Pulse-width modulated strings-like pad",
          {PadSynth(), Osc1(kPulse, 64, 50), Osc2(kPulse, 0, 10), Lfo1(kLfoTriangle, 56),
           Patch(3, kSrcLfo1, kDstCutoff1, 0)}),
        S("Aurora", kPad, "Layer: pad with a shimmering triangle octave",
          {PadSynth(), Mode(kLayer),
           T2({Osc1(kTriangle, 60), Mix(110, 0), Transpose(12), Level(70), Filter(kLp12, 100, 0, 10, 24),
               AmpEg(90, 90, 110, 100)}),
           Delay(2, 40, 80, kDelayDottedQuarter, kDelayHalf, 50)}),
        S("Halo", kPad, "Sine and triangle, very soft",
          {PadSynth(), Osc1(kSine), Osc2(kTriangle, 12, 4), Mix(120, 60), Filter(kLp12, 80, 0, 8, 16)}),
        S("Dusk", kPad, "Phased pad, two filters in parallel",
          {PadSynth(), Filter2(kParallel, kBpf2, 70, 40, 20), Phaser(1, 50, 70, 30, 70)}),
        S("Frozen", kPad, "Resonant noise and saw through band-pass and high-pass, icy",
          {PadSynth(), Mix(100, 60, 50), Filter(kBpf, 70, 60, 14, 24), Filter2(kSerial, kHpf2, 40, 20, 0)}),
        S("Oceanic", kPad, "Noise waves rolling under a soft pad",
          {PadSynth(), Mix(80, 70, 90), Lfo1(kLfoTriangle, 36), Patch(3, kSrcLfo1, kDstCutoff1, 24)}),
        S("SilkPad", kPad, "Smooth unison pad, long release",
          {PadSynth(), Unison(2, 18, 110), AmpEg(76, 90, 120, 100)}),
        S("Vox Pad", kPad, "Formant pad with a slow vowel change",
          {PadSynth(), Osc1(kFormant, 60, -10), Mix(124, 40), Lfo1(kLfoTriangle, 40),
           Patch(1, kSrcLfo1, kDstOsc1Control2, 16)}),
        S("WallPad", kPad, "Huge four-voice unison wall",
          {PadSynth(), Unison(3, 34, 127), Filter(kLp24, 70, 10, 16, 16), Level(90)}),
        S("Elysium", kPad, "Bright airy pad with a long tail",
          {PadSynth(), Filter(kLp12, 86, 6, 10, 20), Delay(2, 38, 84, kDelayDottedQuarter, kDelayHalf, 60)}),
        S("Breathe", kPad, "Noise breath swelling through the pad",
          {PadSynth(), Mix(100, 80, 40), AssignEg(90, 100, 30, 80), Patch(5, kSrcAssignEg, kDstNoiseLevel, 30)}),
        S("Analogue", kPad, "Drifting vintage pad", {PadSynth(), Analog(60), Unison(0, 0, 0)}),
        S("Stardust", kPad, "Pad scattered by the grain shifter", {PadSynth(), Grain(2, 40, 60, 40)}),
        S("Sunrise", kPad, "Slowly opening bright pad",
          {PadSynth(), Filter(kLp12, 50, 10, 40, 20), FilterEg(110, 120, 100, 90)}),

        // ---- Strings (81-92)
        S("Ensemble", kStrings, "String-machine ensemble, deep chorus", {StringSynth()}),
        S("Violins", kStrings, "Brighter section with vibrato",
          {StringSynth(), Filter(kLp12, 86, 10, 12, 30), Vibrato(14)}),
        S("Cellos", kStrings, "Low string section, slower bow",
          {StringSynth(), Octave(-1), Filter(kLp24, 56, 12, 12, 24), AmpEg(54, 82, 116, 64)}),
        S("Pizzicat", kStrings, "Plucked pizzicato strings",
          {StringSynth(), AmpEg(0, 56, 0, 40), FilterEg(0, 50, 0, 30), Filter(kLp12, 64, 8, 30, 30), Velocity(20, 30)}),
        S("Tutti", kStrings, "Layer: full section, octave doubling",
          {StringSynth(), Mode(kLayer), T2({Transpose(-12), Level(84), Filter(kLp24, 60, 8, 10, 20)})}),
        S("SlowStrg", kStrings, "Very slow swelling strings",
          {StringSynth(), AmpEg(84, 90, 120, 90), FilterEg(70, 90, 100, 80)}),
        S("Machine", kStrings, "Seventies string machine, thin and bright",
          {StringSynth(), Osc1(kPulse, 80), Osc2(kPulse, 12, 8), Filter(kLp12, 92, 0, 0, 20), Chorus(1, 70, 100, 40)}),
        S("Chamber", kStrings, "Small ensemble, less chorus",
          {StringSynth(), Unison(0, 0, 0), Chorus(1, 24, 40), Lcr(2, 24, 40)}),
        S("TremStrg", kStrings, "Tremolo strings, fast bowing", {StringSynth(), Tremolo(2, 90, 104)}),
        S("OctStrng", kStrings, "Strings with an octave above", {StringSynth(), Osc2(kSaw, 12, 6), Mix(110, 80)}),
        S("Noir Str", kStrings, "Dark, distant strings",
          {StringSynth(), Filter(kLp24, 46, 6, 10, 24), ModDelay(2, 36, 70, kDelayDottedQuarter, kDelayHalf, 40)}),
        S("Bowed", kStrings, "Bowed swell, filter follows the bow",
          {StringSynth(), FilterEg(60, 90, 70, 70), Filter(kLp24, 44, 14, 30, 26)}),

        // ---- Brass (93-104)
        S("SynBrass", kBrass, "Classic synth brass section", {BrassSynth()}),
        S("BrassStb", kBrass, "Short brass stab", {BrassSynth(), AmpEg(0, 56, 0, 24), FilterEg(0, 44, 0, 20)}),
        S("Horns", kBrass, "Soft mellow horns",
          {BrassSynth(), Filter(kLp24, 40, 6, 24, 26), FilterEg(20, 70, 80, 40), AmpEg(12, 72, 118, 40)}),
        S("Fanfare", kBrass, "Bright solo trumpet-like brass, mono",
          {BrassSynth(), Voice(kMono2), Glide(6), Filter(kLp24, 62, 16, 36, 30), Vibrato(12), Lfo2(kLfoSine, 94)}),
        S("Poly Brs", kBrass, "Eighties poly brass with fast attack",
          {BrassSynth(), FilterEg(4, 60, 60, 30), Filter(kLp24, 56, 18, 40, 26)}),
        S("SoftBras", kBrass, "Gentle brass pad", {BrassSynth(), AmpEg(20, 80, 116, 50), Filter(kLp24, 44, 8, 20, 24)}),
        S("Swell", kBrass, "Brass that swells in", {BrassSynth(), AmpEg(60, 80, 118, 40), FilterEg(60, 80, 90, 40)}),
        S("BigBrass", kBrass, "Layer: brass doubled an octave down",
          {BrassSynth(), Mode(kLayer), T2({Transpose(-12), Level(86), Detune(-6)})}),
        S("FunkHorn", kBrass, "Punchy funk horns",
          {BrassSynth(), FilterEg(0, 40, 40, 20), AmpEg(0, 60, 90, 20), Punch(30)}),
        S("Lowbrass", kBrass, "Low brass, tuba and trombone weight",
          {BrassSynth(), Octave(-1), Filter(kLp24, 36, 10, 30, 20)}),
        S("SyncBras", kBrass, "Synced brass with a growl",
          {BrassSynth(), Osc2(kSaw, 7, 0, kSync), Patch(2, kSrcFilterEg, kDstOsc2Tune, 16)}),
        S("Tarnish", kBrass, "Detuned, slightly dirty brass",
          {BrassSynth(), Osc2(kSaw, 0, 20), Drive(kDrive, 40), Analog(30)}),

        // ---- Keys (105-122)
        S("Tine EP", kKeys, "Tine electric piano, velocity to tone and decay", {ElectricPiano()}),
        S("Reed EP", kKeys, "Reed electric piano, a little bark",
          {ElectricPiano(), Pcm(kPcmEPiano2), Drive(kDrive, 24)}),
        S("Suitcase", kKeys, "Electric piano with stereo tremolo", {ElectricPiano(), Tremolo(1, 70, 90)}),
        S("Funk Clv", kKeys, "Clavinet-like with an auto-wah",
          {ElectricPiano(), Pcm(kPcmClav), AmpEg(0, 70, 10, 20), AutoWah(1, 4, 60, 60, 34, kNoteEighth)}),
        S("Harpsi", kKeys, "Harpsichord, bright and plucked",
          {ElectricPiano(), Pcm(kPcmHarpsichord), Filter(kLp12, 110, 0, 0, 0), AmpEg(0, 90, 0, 36), Velocity(0, 10)}),
        S("FM Tines", kKeys, "VPM electric piano: a bright tine attack that fades",
          {ElectricPiano(), Osc1(kSine), Osc1Mod(kModVpm, 10, 13), AssignEg(0, 50, 0, 40),
           Patch(2, kSrcAssignEg, kDstOsc1Control1, 40), Patch(3, kSrcVelocity, kDstOsc1Control1, 20)}),
        S("SynPiano", kKeys, "Synth piano: saw with a decaying filter",
          {ElectricPiano(), Osc1(kSaw), Filter(kLp24, 50, 10, 40, 30), FilterEg(0, 80, 0, 40)}),
        S("Digi EP", kKeys, "Digital wave electric piano", {ElectricPiano(), Pcm(kPcmDwgs01 + 8)}),
        S("Dyno EP", kKeys, "Bright punchy electric piano",
          {ElectricPiano(), Filter(kLp12, 110, 8, 10, 24), Punch(30), Eq(14, 0, 12, 10)}),
        S("Reedy", kKeys, "Reed piano through a phaser",
          {ElectricPiano(), Pcm(kPcmEPiano2), Phaser(1, 40, 50, 44, 40)}),
        S("Clav Wah", kKeys, "Clavinet-like, wah on velocity",
          {ElectricPiano(), Pcm(kPcmClav), FilterVelocity(50), Filter(kLp12, 50, 40, 20, 20)}),
        S("Harp", kKeys, "Plucked harp, soft and round",
          {ElectricPiano(), Osc1(kTriangle, 20), AmpEg(0, 96, 0, 70), Filter(kLp12, 80, 0, 20, 30)}),
        S("Kalimba", kKeys, "Thumb-piano pluck",
          {ElectricPiano(), Pcm(kPcmMarimba), Transpose(12), AmpEg(0, 70, 0, 40)}),
        S("StagePh", kKeys, "Stage piano with a slow phaser", {ElectricPiano(), Phaser(1, 30, 40, 30, 30)}),
        S("LoFiKeys", kKeys, "Decimated electric piano", {ElectricPiano(), Crush(2, 60, 20, 6)}),
        S("EP+Bass", kKeys, "Split at C3: bass below, electric piano above",
          {ElectricPiano(), Split(48),
           T1({Osc1(kSaw), Osc2(kPulse, -12, 0), Mix(118, 76), Filter(kLp24, 40, 20, 30, 16), FilterEg(0, 54, 18, 20),
               AmpEg(0, 74, 110, 16), Voice(kMono1), Transpose(-12)})}),
        S("EP Pad", kKeys, "Layer: electric piano over a soft pad",
          {ElectricPiano(), Mode(kLayer),
           T2({Osc1(kSaw), Osc2(kSaw, 0, 12), Mix(100, 90), Filter(kLp24, 50, 8, 10, 16), AmpEg(70, 90, 110, 80),
               Level(70)})}),
        S("Bell EP", kKeys, "Electric piano with a bell layer",
          {ElectricPiano(), Mode(kLayer),
           T2({Osc1(kSine), Osc1Mod(kModVpm, 50, 6), Mix(110, 0), AmpEg(0, 90, 0, 70), Level(64)})}),

        // ---- Organ (123-130)
        S("Drawbar", kOrgan, "Drawbar organ, slow rotary shimmer", {OrganSynth()}),
        S("PercOrgn", kOrgan, "Organ with a decaying third-harmonic percussion",
          {OrganSynth(), Pcm(kPcmOrgan2), Osc2(kSine, 19, 0), Mix(127, 0), AssignEg(0, 50, 0, 30),
           Patch(2, kSrcAssignEg, kDstOsc2Level, 50), Punch(30)}),
        S("Rock Org", kOrgan, "Driven rock organ", {OrganSynth(), Drive(kDrive, 60), Dist(2, 50, 60, 34)}),
        S("Cathedrl", kOrgan, "Pipe organ in a large space",
          {OrganSynth(), Pcm(kPcmPipeOrgan), AmpEg(4, 64, 127, 60), NoFx(1),
           Delay(2, 30, 60, kDelayQuarter, kDelayDottedQuarter, 60)}),
        S("Musette", kOrgan, "Accordion with a musette detune",
          {OrganSynth(), Pcm(kPcmAccordion), Mode(kLayer), T2({Detune(12)}), NoFx(1), NoFx(2)}),
        S("Combo", kOrgan, "Sixties combo organ: square and octave",
          {OrganSynth(), Osc1(kPulse, 64), Osc2(kPulse, 12, 0), Mix(110, 80), Tremolo(1, 40, 90)}),
        S("Gospel", kOrgan, "Organ with a fast rotary shimmer", {OrganSynth(), Pcm(kPcmOrgan2), Rotary(1, 50, 101)}),
        S("Sine Org", kOrgan, "Pure sine organ with an octave",
          {OrganSynth(), Osc1(kSine), Osc2(kSine, 12, 0), Mix(120, 90)}),

        // ---- Bell (131-142)
        S("FM Bell", kBell, "Classic VPM bell", {BellSynth()}),
        S("Glocken", kBell, "Glockenspiel", {BellSynth(), Pcm(kPcmGlockenspiel), Mix(127, 0), AmpEg(0, 90, 0, 80)}),
        S("MusicBox", kBell, "Music box, soft and delicate",
          {BellSynth(), Pcm(kPcmMusicBox), Mix(127, 0), Filter(kLp12, 96, 0, 0, 16)}),
        S("Vibes", kBell, "Vibraphone with tremolo",
          {BellSynth(), Pcm(kPcmVibraphone), Mix(127, 0), Tremolo(1, 50, 90)}),
        S("Marimba", kBell, "Wooden marimba", {BellSynth(), Pcm(kPcmMarimba), Mix(127, 0), AmpEg(0, 70, 0, 50)}),
        S("Tubular", kBell, "Tubular bells, long ring",
          {BellSynth(), Pcm(kPcmBell), Mix(127, 0), AmpEg(0, 116, 0, 110)}),
        S("RingBell", kBell, "Ring-modulated bell",
          {BellSynth(), Osc1(kSine), Osc2(kSine, 17, 0, kRing), Mix(60, 120)}),
        S("Crystal", kBell, "Bright crystal bell with echoes",
          {BellSynth(), Osc1Mod(kModVpm, 80, 10), PingPong(2, 34, 60, kDelayDotted8th)}),
        S("Temple", kBell, "Low temple gong",
          {BellSynth(), Octave(-2), Osc1Mod(kModVpm, 64, 1), AmpEg(0, 120, 0, 120), Filter(kLp24, 80, 10, 10, 20)}),
        S("Celesta", kBell, "Celesta-like chime",
          {BellSynth(), Pcm(kPcmRingBell), Osc2(kTriangle, 12, 0), Mix(127, 40)}),
        S("Chimes", kBell, "Wind chimes, long decay",
          {BellSynth(), Osc1Mod(kModVpm, 50, 12), AmpEg(0, 124, 0, 124),
           Delay(2, 40, 70, kDelayQuarter, kDelayDottedQuarter, 50)}),
        S("SteelPan", kBell, "Steel pan, short and bright",
          {BellSynth(), Osc1Mod(kModVpm, 50, 3), Osc2(kSine, 12, 0), AmpEg(0, 70, 0, 50)}),

        // ---- Arpeggio (143-158)
        S("Cascade", kArpeggio, "Sixteenth-note up arpeggio, two octaves", {ArpSynth()}),
        S("Downpour", kArpeggio, "Falling arpeggio, three octaves",
          {ArpSynth(), Arp(kArpDown, 2, kRes16th, 50), Tempo(110)}),
        S("Scatter", kArpeggio, "Random arpeggio, bell-like",
          {ArpSynth(), Arp(kArpRandom, 2, kRes16th, 40), Osc1(kSine), Osc1Mod(kModVpm, 40, 3)}),
        S("Trigger", kArpeggio, "Chords re-triggered in eighths", {ArpSynth(), Arp(kArpTrigger, 0, kRes8th, 50)}),
        S("Seesaw", kArpeggio, "Up and down arpeggio", {ArpSynth(), Arp(kArpAlt1, 1, kRes16th, 60)}),
        S("Zigzag", kArpeggio, "Up and down, ends repeated", {ArpSynth(), Arp(kArpAlt2, 1, kRes16th, 55)}),
        S("Seq Bass", kArpeggio, "Sequenced mono bass line in sixteenths",
          {ArpSynth(), Voice(kMono1), Octave(-1), Arp(kArpUp, 0, kRes16th, 50), Tempo(124),
           Filter(kLp24, 36, 40, 40, 16), NoFx(2)}),
        S("SynthPop", kArpeggio, "Eighth-note synth-pop arpeggio with swing",
          {ArpSynth(), Arp(kArpUp, 1, kRes8th, 70), ArpSwing(20), Tempo(112)}),
        S("Trancer", kArpeggio, "Gated sixteenths over three octaves, 138 BPM",
          {ArpSynth(), Tempo(138), Arp(kArpUp, 2, kRes16th, 30), Osc1(kSaw), Unison(1, 20, 100)}),
        S("BellArp", kArpeggio, "Bell arpeggio in eighth triplets",
          {ArpSynth(), Arp(kArpUp, 1, kRes8thT, 60), Osc1(kSine), Osc1Mod(kModVpm, 56, 6), AmpEg(0, 80, 0, 60)}),
        S("Dreamer", kArpeggio, "Latched slow arpeggio over four octaves",
          {ArpSynth(), Arp(kArpUp, 3, kRes8th, 80), ArpLatch(), Tempo(90), AmpEg(10, 80, 60, 70),
           Delay(2, 40, 70, kDelayDottedQuarter, kDelayHalf, 50)}),
        S("Stepper", kArpeggio, "Eight-step pattern with rests", {ArpSynth(), ArpSteps(8, 0xB5)}),
        S("AcidSeq", kArpeggio, "Resonant acid sequence",
          {ArpSynth(), Voice(kMono2), Arp(kArpUp, 1, kRes16th, 40), Tempo(128), Filter(kLp24, 30, 100, 44, 16),
           Mix(127, 0), Drive(kDrive, 40)}),
        S("Triplets", kArpeggio, "Sixteenth triplet arpeggio", {ArpSynth(), Arp(kArpUp, 1, kRes16thT, 50)}),
        S("Shuffle", kArpeggio, "Swung sixteenths", {ArpSynth(), ArpSwing(30), Tempo(100)}),
        S("Arp+Pad", kArpeggio, "Split at C4: pad below, arpeggio above",
          {ArpSynth(), Split(60), ArpTimbre(kArpTimbre2),
           T1({Osc1(kSaw), Filter(kLp24, 60, 10, 18, 16), FilterEg(70, 90, 80, 80), AmpEg(70, 90, 118, 86),
               Level(80)})}),

        // ---- Motion (159-170)
        S("Morphing", kMotion, "Slowly morphing filter balance",
          {MotionSynth(), Lfo1(kLfoTriangle, 30), Patch(3, kSrcLfo1, kDstBalance1, 30)}),
        S("Pulsar", kMotion, "Pad gated in sixteenths",
          {MotionSynth(), Lfo2Sync(kLfoSquare, kNoteSixteenth), Patch(4, kSrcLfo2, kDstLevel, 50)}),
        S("Drifting", kMotion, "Random drift of pitch and cutoff",
          {MotionSynth(), Lfo1(kLfoRandom, 50), Patch(1, kSrcLfo1, kDstPitch, 4), Patch(3, kSrcLfo1, kDstCutoff1, 20)}),
        S("Phasewav", kMotion, "Deep phaser motion", {MotionSynth(), Phaser(1, 60, 100, 24, 80)}),
        S("Jet Pad", kMotion, "Flanged jet sweep, the long ribbon sets its depth",
          {MotionSynth(), Flanger(1, 60, 100, 20, 90), FxRibbon(1, 2)}),
        S("Bubbles", kMotion, "Sample-and-hold bubbles on the cutoff",
          {MotionSynth(), Lfo1Sync(kLfoSampleHold, kNoteSixteenth), Patch(3, kSrcLfo1, kDstCutoff1, 40),
           Filter(kLp24, 56, 80, 12, 16)}),
        S("Tidal", kMotion, "Panning delay waves",
          {MotionSynth(), PanDelay(2, 50, 70, kDelayQuarter, 127, kNote2Bars)}),
        S("AutoWah", kMotion, "Tempo auto-wah", {MotionSynth(), AutoWah(1, 4, 50, 80, 50, kNoteEighth)}),
        S("Throb", kMotion, "Quarter-note throb on the cutoff",
          {MotionSynth(), Lfo2Sync(kLfoSine, kNoteQuarter), Patch(4, kSrcLfo2, kDstCutoff1, 40)}),
        S("Talker", kMotion, "Talking formant motion",
          {MotionSynth(), Osc1(kFormant, 70, 0), Lfo1(kLfoTriangle, 66), Patch(1, kSrcLfo1, kDstOsc1Control2, 40)}),
        S("Windmill", kMotion, "Noise swept in slow circles",
          {MotionSynth(), Mix(40, 0, 120), Filter(kBpf, 60, 60, 10, 0), Lfo2Sync(kLfoSine, kNote1Bar),
           Patch(4, kSrcLfo2, kDstCutoff1, 46)}),
        S("Chopper", kMotion, "Pad chopped by a tempo tremolo", {MotionSynth(), SyncTremolo(1, 127, kNoteSixteenth)}),

        // ---- SE/Hit (171-180)
        S("Orch Hit", kHit, "Orchestra hit: voices and saws",
          {HitSynth(), Pcm(kPcmVoiceAah), Mix(127, 100, 20), AmpEg(0, 70, 0, 60)}),
        S("Laser", kHit, "Laser zap, pitch falls fast",
          {HitSynth(), Osc1(kSaw), Mix(127, 0, 0), AssignEg(0, 40, 0, 40), Patch(1, kSrcAssignEg, kDstPitch, 60)}),
        S("Riser", kHit, "Noise riser, sweeps up while held",
          {HitSynth(), Mix(60, 40, 127), AssignEg(120, 127, 127, 60), Patch(1, kSrcAssignEg, kDstPitch, 30),
           Patch(2, kSrcAssignEg, kDstCutoff1, 50), AmpEg(60, 100, 127, 60)}),
        S("Impact", kHit, "Deep impact boom",
          {HitSynth(), Octave(-2), Osc1(kSine), AssignEg(0, 60, 0, 60), Patch(1, kSrcAssignEg, kDstPitch, 40),
           Punch(100)}),
        S("Zapper", kHit, "Short zap",
          {HitSynth(), Mix(127, 0, 0), AssignEg(0, 20, 0, 20), Patch(1, kSrcAssignEg, kDstPitch, 50),
           AmpEg(0, 40, 0, 30)}),
        S("SciFi", kHit, "Ring-modulated sci-fi texture",
          {HitSynth(), Osc2(kSine, 11, 0, kRing), Lfo1(kLfoSampleHold, 90), Patch(1, kSrcLfo1, kDstPitch, 20),
           RingFx(1, 60, 60)}),
        S("Wind", kHit, "Howling wind",
          {HitSynth(), Mix(0, 0, 127), Filter(kBpf, 60, 90, 0, 0), Lfo1(kLfoRandom, 50),
           Patch(3, kSrcLfo1, kDstCutoff1, 30), AmpEg(60, 100, 127, 100)}),
        S("Glitch", kHit, "Decimated glitch hit", {HitSynth(), Crush(1, 80, 4, 2), Grain(2, 50, 40, 80)}),
        S("UFO", kHit, "Flying saucer warble",
          {HitSynth(), Osc1(kSine), Mix(127, 0, 0), Lfo1(kLfoTriangle, 90), Patch(1, kSrcLfo1, kDstPitch, 30),
           AmpEg(10, 100, 127, 60)}),
        S("Thunder", kHit, "Rolling thunder",
          {HitSynth(), Octave(-2), Mix(0, 0, 127), Filter(kLp24, 30, 30, 30, 0), AmpEg(0, 127, 0, 127)}),

        // ---- Drums (181-188)
        S("Big Kick", kDrums, "Synth kick drum", {DrumSynth(), Octave(-2), Punch(90)}),
        S("Snare", kDrums, "Synth snare: noise and a tone",
          {DrumSynth(), Osc1(kTriangle), Mix(90, 0, 120), Filter(kLp12, 100, 10, 0, 0), AmpEg(0, 40, 0, 36),
           Patch(1, kSrcAssignEg, kDstPitch, 12)}),
        S("Hi-Hat", kDrums, "Closed hi-hat",
          {DrumSynth(), Mix(0, 0, 127), Filter(kHpf, 100, 20, 0, 0), AmpEg(0, 24, 0, 20)}),
        S("Toms", kDrums, "Tuned toms", {DrumSynth(), AmpEg(0, 60, 0, 50), Patch(1, kSrcAssignEg, kDstPitch, 20)}),
        S("Clap", kDrums, "Hand clap", {DrumSynth(), Mix(0, 0, 127), Filter(kBpf, 80, 30, 0, 0), AmpEg(0, 36, 0, 40)}),
        S("Cowbell", kDrums, "Two square waves, cowbell-like",
          {DrumSynth(), Osc1(kPulse, 64), Osc2(kPulse, 7, 0), Mix(100, 100), AmpEg(0, 40, 0, 30),
           Patch(1, kSrcAssignEg, kDstPitch, 0)}),
        S("KickSnar", kDrums, "Split at C3: kick below, snare above",
          {DrumSynth(), Split(48), T1({Punch(90), Transpose(-24)}),
           T2({Osc1(kTriangle), Mix(90, 0, 120), Patch(1, kSrcAssignEg, kDstPitch, 12)})}),
        S("Shaker", kDrums, "Shaker", {DrumSynth(), Mix(0, 0, 127), Filter(kHpf, 110, 10, 0, 0), AmpEg(4, 30, 0, 30)}),

        // ---- Vocoder (189-196)
        S("Robovox", kVocoder, "Classic robot vocoder", {VocoderSynth()}),
        S("VocChoir", kVocoder, "Choir-pad carrier, slow attack",
          {VocoderSynth(), Unison(1, 20, 100), AmpEg(40, 80, 120, 70)}),
        S("Whisper", kVocoder, "Noise carrier for whispered words", {VocoderSynth(), Mix(40, 0, 127)}),
        S("Sparkle", kVocoder, "Bright vocoder, formants shifted up",
          {VocoderSynth(), Vocoder(60, 2, 30), FormantMod(kFcOff, 0, 12)}),
        S("DeepVox", kVocoder, "Deep vocoder, formants shifted down",
          {VocoderSynth(), Vocoder(40, -2, 30), Octave(-1)}),
        S("VocoLead", kVocoder, "Mono vocoder lead with glide, the wheel sweeps the formants",
          {VocoderSynth(), Voice(kMono2), Glide(30), FormantMod(kFcModWheel, 30, 0)}),
        S("Ahh Hold", kVocoder, "Frozen aah formant, no microphone needed",
          {VocoderSynth(), Vocoder(60, 0, 127),
           Holds({4000, 6000, 9000, 12000, 16000, 22000, 30000, 32000, 20000, 18000, 24000, 14000, 8000, 5000, 3000,
                  2000})}),
        S("VocArp", kVocoder, "Vocoder played by the arpeggiator", {VocoderSynth(), Arp(kArpUp, 1, kRes16th, 50)}),

        // ---- User templates (197-198)
        S("BasicSaw", kUser, "Starting point: one saw, open filter", {Template()}),
        S("BasicLyr", kUser, "Starting point: two timbres layered",
          {Template(), Mode(kLayer), T2({Osc1(kPulse, 64), Transpose(12), Level(80)})}),

        // ---- Other (199-200)
        S("AudioFlt", kOther, "Audio input through a swept filter and delay (hold a key)",
          {Template(), Osc1(kAudioIn, 0), Filter(kLp24, 60, 40, 0, 0), Lfo1(kLfoTriangle, 60),
           Patch(3, kSrcLfo1, kDstCutoff1, 30), Delay(2, 30, 50, kDelayDotted8th, kDelayQuarter)}),
        S("ScaleRib", kOther, "Long ribbon plays a minor pentatonic scale",
          {LeadSynth(), RibbonScale(6, 2), RibbonFilter(0)}),
    };
}
