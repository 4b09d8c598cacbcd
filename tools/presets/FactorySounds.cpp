// The factory sounds. Each kind of sound has a base recipe (the voice,
// filter, envelopes and effects a sound of its kind starts from); each
// sound is one line or a small block: its name, its category, a line saying
// how to play it (which becomes the program's comment), the recipe and the
// moves that make it itself. The category is the one that fits the sound,
// not always its recipe's: a split is "Split" (but a split of two drums
// stays with the drums, where a drummer looks for it), a soft poly "Synth
// Soft", an effect among the hits "S.E", a lone plain wave "Simple Wave".
// Later edits win, as turning a knob again would.
//
// Values are in each parameter's own units (the ranges of the program
// tables): times and levels 0-127, intensities -63..+63, filter key track
// +32 is about +100%, LFO rate 68 is 1 Hz and 96 is 5 Hz.
#include "tools/presets/FactorySounds.h"

namespace {

// ---- Effects, by what they do; the first argument is effect 1 or 2.

PresetEdits NoFx(int32_t fx)
{
    // Switches one effect slot off. After a recipe it takes out whatever the recipe put there,
    // since the later edit wins: Seq Bass ends with NoFx(2), so it loses ArpSynth's delay and
    // keeps the chorus on effect 1. Listed before the recipe it would itself be overridden.
    // BassSynth and DrumSynth use it to leave effect 2 empty for a sound to fill.
    return Fx(fx, kFxOff);
}

// The type's own spread (82) lies outside its range; ask for the widest.
PresetEdits Chorus(int32_t fx, int32_t wet, int32_t depth, int32_t rate = 48)
{
    // Each call writes all four values, so a sound that repeats Chorus replaces the recipe's
    // settings as a whole. Soft Saw's Chorus(1, 36, 70) gives wet 36, depth 70 and the default
    // rate 48. Machine passes 40 to replace StringSynth's rate of 60; leaving the rate out would
    // give 48, not keep the 60.
    return Fx(fx, kFxChorus, {{"Dry/Wet", wet}, {"Mod Depth", depth}, {"LFO Frequency", rate}, {"LFO Spread", 18}});
}

// Stereo delay locked to the tempo; times are delay notes.
PresetEdits Delay(int32_t fx, int32_t wet, int32_t feedback, int32_t left, int32_t right, int32_t damp = 30)
{
    // Left and right take the kDelay note constants, not 0-127 levels. At 120 BPM PolySynth's
    // dotted eighth and quarter come to 375 and 500 ms, so the two sides repeat apart. Damping is
    // written even when left out: a sound that overrides PadSynth's delay without naming it gets
    // 30, not the 45 of the recipe.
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
    // Type 1 makes the repeats cross, and the one time goes to both sides so that the bounces stay
    // evenly spaced. Crystal puts this over BellSynth's Delay, which is the same effect type, and
    // the damping goes from 40 to 35 with it. Delay does not write Type, so a Delay listed after a
    // PingPong on the same slot does not itself name straight repeats again.
    return Fx(fx, kFxDelay,
              {{"Dry/Wet", wet},
               {"Type", 1},
               {"Feedback", feedback},
               {"L Delay Time", time},
               {"R Delay Time", time},
               {"High Damp", 35}});
}

// A tape echo with two taps, for sounds that want audible, separate repeats instead of a smooth
// tail. HitSynth starts with it; PolyStab and TapeLead put it on effect 2, where it takes the
// place of their recipe's delay while effect 1 stays as it was.
PresetEdits Echo(int32_t fx, int32_t wet, int32_t feedback, int32_t tap1, int32_t tap2, int32_t wow)
{
    // The taps are delay notes, like the times of Delay, and come before the wow depth. All the
    // arguments are plain integers, so a swapped pair still compiles and is only heard. PolyStab
    // uses an eighth and a dotted eighth with wow 10; TapeLead raises the wow to 40 for a less
    // steady tape.
    return Fx(fx, kFxTapeEcho,
              {{"Dry/Wet", wet},
               {"Feedback", feedback},
               {"Tap1 Delay Time", tap1},
               {"Tap2 Delay Time", tap2},
               {"WOW Flutter Depth", wow}});
}

// A delay whose repeats are themselves modulated, used where the tail should keep moving like the
// ensemble in front of it. StringSynth has it on effect 2 behind the chorus of effect 1, and Noir
// Str restates it wetter, longer and deeper.
PresetEdits ModDelay(int32_t fx, int32_t wet, int32_t feedback, int32_t left, int32_t right, int32_t depth)
{
    // The last argument is the modulation depth, in the place where Delay takes its damping and
    // Echo its wow. Changing a call from one helper to another therefore compiles unchanged but
    // gives the last number another meaning: Delay's damping of 45 would become a depth of 45.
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
    // Both sides get the same time, so the movement comes from the LFO and not from a difference
    // between left and right. The sync switch is written along with the note, because the note is
    // meant for the tempo-locked LFO. The time is a kDelay constant and the last argument a kNote
    // constant; both arrive as integers, so swapping them compiles. MotionSynth repeats in dotted
    // eighths and pans once a bar, Tidal repeats in quarters and pans over two bars.
    return Fx(fx, kFxPanDelay,
              {{"Dry/Wet", wet},
               {"Feedback", feedback},
               {"L Delay Time", time},
               {"R Delay Time", time},
               {"Mod Depth", depth},
               {"LFO Tempo Sync", 1},
               {"LFO Sync Note", lfoNote}});
}

// A delay with left, centre and right taps. Chamber uses it on effect 2 in place of StringSynth's
// modulated delay, so that its small ensemble gets plain, steady repeats.
PresetEdits Lcr(int32_t fx, int32_t wet, int32_t feedback)
{
    // Names just the wet level and the centre feedback. The tap times are not written here, so a
    // sound that needs certain times must name them in an Fx call of its own.
    return Fx(fx, kFxLcrDelay, {{"Dry/Wet", wet}, {"C Feedback", feedback}});
}

// The rate is free running, not locked to the tempo. It comes after the depth, and a lower number
// is a slower sweep: Phasewav goes from MotionSynth's depth 60 and rate 40 to depth 100 and rate
// 24 for a deeper, slower one.
PresetEdits Phaser(int32_t fx, int32_t wet, int32_t depth, int32_t rate, int32_t resonance)
{
    // Written on effect 1 by the sounds here that use it, which replaces the chorus where the
    // recipe has one. Dusk, Reedy and StagePh lose their recipe's chorus that way and keep the
    // delay on effect 2.
    return Fx(fx, kFxPhaser,
              {{"Dry/Wet", wet}, {"Mod Depth", depth}, {"LFO Frequency", rate}, {"Resonance", resonance}});
}

// Takes its arguments in the order of Phaser, with the feedback where that has the resonance, so
// the two can be exchanged in a sound without reordering the numbers.
PresetEdits Flanger(int32_t fx, int32_t wet, int32_t depth, int32_t rate, int32_t feedback)
{
    // Jet Pad is the user: depth 100 with feedback 90 gives the strong jet sweep. It pairs the
    // flanger with FxRibbon on the same effect number, so moving the flanger to effect 2 means
    // changing both calls.
    return Fx(fx, kFxFlanger,
              {{"Dry/Wet", wet}, {"Mod Depth", depth}, {"LFO Frequency", rate}, {"Feedback", feedback}});
}

// Level modulation at a free rate. For a tremolo that has to stay in step with the tempo use
// SyncTremolo; a kNote constant passed here compiles, but is taken as a rate.
PresetEdits Tremolo(int32_t fx, int32_t depth, int32_t rate)
{
    // There is no wet level to give, so the depth alone sets how strong it is. The slot decides
    // what is given up: Suitcase puts it on effect 1 and loses the chorus of ElectricPiano, while
    // TremStrg puts it on effect 2 and keeps StringSynth's chorus, losing the modulated delay.
    return Fx(fx, kFxTremolo, {{"Mod Depth", depth}, {"LFO Frequency", rate}});
}

// The tremolo of Tremolo with its LFO on a note of the tempo, so that the chopping stays on the
// beat when the tempo changes. Chopper uses depth 127 on sixteenths, which at 120 BPM is one cycle
// each 125 ms.
PresetEdits SyncTremolo(int32_t fx, int32_t depth, int32_t note)
{
    // The sync switch has to go with the note. Tremolo does not write the switch, so listing a
    // Tremolo after this one on the same slot does not itself name the free rate as the one in
    // use.
    return Fx(fx, kFxTremolo, {{"Mod Depth", depth}, {"LFO Tempo Sync", 1}, {"LFO Sync Note", note}});
}

// The pitch vibrato effect, as a rotating speaker's shimmer.
PresetEdits Rotary(int32_t fx, int32_t depth, int32_t rate)
{
    // Depth and rate are the whole control. OrganSynth uses 34 and 64 for the slow shimmer, Gospel
    // 50 and 101 for the fast one. It sits on effect 1, so Combo's Tremolo(1, ...) and the NoFx(1)
    // of Cathedrl and Musette remove the shimmer.
    return Fx(fx, kFxVibrato, {{"Mod Depth", depth}, {"LFO Frequency", rate}});
}

// Evens out the level of basses and drums. The attack decides how much of the start of a note gets
// through before the compressor acts: BassSynth uses 12, DrumSynth 4 for a quicker grip on its
// short hits.
PresetEdits Comp(int32_t fx, int32_t sensitivity, int32_t attack, int32_t output)
{
    // The output level is set together with the sensitivity, since the sensitivity changes how
    // loud the result is. Raise one and the other needs listening to again.
    return Fx(fx, kFxCompressor, {{"Sensitivity", sensitivity}, {"Attack", attack}, {"Output Level", output}});
}

// Distortion as an effect, after the whole voice. Drive in a recipe or sound is a separate edit,
// and some sounds use both: Acid Sqz has Drive(kDrive, 48) and then Dist(2, ...).
PresetEdits Dist(int32_t fx, int32_t wet, int32_t gain, int32_t output)
{
    // More gain is louder, so the calls here lower the output as the gain goes up: 28 with 40 in
    // OrganSynth, 50 with 36 in WobbleBs, 80 with 30 in FuzzBass, 90 with 30 in Fuzz Ld. Raising a
    // gain without lowering the output makes that sound jump out among its neighbours.
    return Fx(fx, kFxDistortion, {{"Dry/Wet", wet}, {"Gain", gain}, {"Output Level", output}});
}

// Lowers the sample rate and the word length of the finished sound. Drive(kDecimator, ...) is the
// separate edit for the voice, and LoFiBass uses the two together.
PresetEdits Crush(int32_t fx, int32_t wet, int32_t fs, int32_t bits)
{
    // Smaller numbers are rougher for both the rate and the bits. Glitch is the roughest here with
    // 4 and 2, LoFiKeys milder with 20 and 6; the wet level then sets how much of the clean sound
    // stays underneath.
    return Fx(fx, kFxDecimator, {{"Dry/Wet", wet}, {"Fs", fs}, {"Bit", bits}});
}

// Ring modulation of the whole sound against one frequency, unlike kRing on Osc2, which multiplies
// the two oscillators of a voice. SciFi uses both, one on top of the other.
PresetEdits RingFx(int32_t fx, int32_t wet, int32_t frequency)
{
    // The modulator stays put while the notes move, so the overtones change their relation from
    // key to key. Ring modulation gives the sum and the difference of the two: a 440 Hz tone
    // against 100 Hz gives 540 and 340 Hz, and an 880 Hz tone gives 980 and 780 Hz.
    return Fx(fx, kFxRingMod, {{"Dry/Wet", wet}, {"Fixed Frequency", frequency}});
}

// Repeats short grains of the sound. It belongs on slow or percussive parts where the scattering
// can be heard, as in Stardust and Glitch.
PresetEdits Grain(int32_t fx, int32_t wet, int32_t duration, int32_t rate)
{
    // Duration is the length of a grain and the LFO rate sets how fast the effect moves on.
    // Stardust uses 60 and 40 on effect 2 in place of the pad's delay, Glitch a shorter 40 with a
    // faster 80 next to Crush on effect 1.
    return Fx(fx, kFxGrainShifter, {{"Dry/Wet", wet}, {"Duration", duration}, {"LFO Frequency", rate}});
}

// The effect filter swept by its LFO on a note of the tempo (type: 0
// LPF24, 2 LPF12, 3 HPF12, 4 BPF12).
PresetEdits AutoWah(int32_t fx, int32_t type, int32_t cutoff, int32_t resonance, int32_t intensity, int32_t note)
{
    // The type is the effect's own number, not one of the constants that Filter takes. The calls
    // here pass 4, the band-pass, which gives the vowel-like peak of a wah. The sweep is centred
    // on the cutoff with the intensity as its reach, and the sync switch is written with the note
    // so that it follows the tempo: a quarter in Wah Ld, an eighth in Funk Clv and AutoWah.
    return Fx(fx, kFxFilter,
              {{"Filter Type", type},
               {"Cutoff", cutoff},
               {"Resonance", resonance},
               {"Mod Intensity", intensity},
               {"LFO Tempo Sync", 1},
               {"LFO Sync Note", note}});
}

// ---- Base recipes, one per kind of sound.

// Two saws a few cents apart into a 12 dB low-pass with a moderate
// envelope sweep; chorus and a quiet dotted-eighth delay.
PresetEdits PolySynth()
{
    // Filter takes type, cutoff, resonance, envelope intensity and key track; the envelopes take
    // attack, decay, sustain and release. Key track 20 is about 63% (20 / 32). Each call gives its
    // whole group, so a sound that wants another cutoff restates the rest too, as Soft Saw does
    // with Filter(kLp24, 56, 8, 12, 24). Osc2's second argument is in semitones and the third a
    // fine detune: 0 and 8 here, 12 and 0 with kSync in Sync Pop.
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 8), Mix(110, 92), Filter(kLp12, 76, 16, 24, 20),
                 FilterEg(0, 72, 44, 46), AmpEg(1, 80, 108, 46), Velocity(18, 14), Analog(10), Chorus(1, 28, 60),
                 Delay(2, 16, 40, kDelayDotted8th, kDelayQuarter)});
}

// Mono, an octave down: saw and a square an octave below into a 24 dB
// low-pass that snaps shut; dry but for a compressor.
PresetEdits BassSynth()
{
    // The octave edits add up: with Octave(-1) a C4 (note 60) sounds the saw at 48 and the square,
    // 12 below that, at 36. The filter starts low at 36 and its envelope falls to a sustain of 18,
    // which is what makes each note close quickly. Sounds that slide by overlapping, such as Acid
    // Sqz, Rubber and Slider, switch to kMono2 and raise the glide. Effect 2 is off, so WobbleBs
    // and FuzzBass can add Dist there and keep the compressor.
    return Join({Voice(kMono1), Octave(-1), Osc1(kSaw), Osc2(kPulse, -12, 0), Mix(118, 76),
                 Filter(kLp24, 36, 24, 34, 16), FilterEg(0, 54, 18, 20), AmpEg(0, 64, 104, 16), Velocity(26, 14),
                 Punch(16), Eq(8, 6, 14, 0), Comp(1, 80, 12, 60), NoFx(2)});
}

// Legato with a little glide, two detuned saws, open filter, vibrato on
// the modulation wheel (LFO 2 at 5 Hz) and a dotted-eighth delay.
PresetEdits LeadSynth()
{
    // Bend(2) is two semitones, the whole tone that Saw Lead and Fuzz Ld promise in their
    // comments. LFO 2 carries the vibrato, so a sound that sets LFO 2 again also changes how the
    // vibrato moves: Chiptune makes it a square wave at rate 100. Effect 1 is the slot that
    // character effects take over, as in Screamer, Fuzz Ld, Chiptune and Wah Ld, while the delay
    // on effect 2 stays; TapeLead exchanges that one instead.
    return Join({Voice(kMono2), Glide(18), Osc1(kSaw), Osc2(kSaw, 0, 10), Mix(116, 104), Filter(kLp24, 88, 22, 20, 24),
                 FilterEg(0, 62, 74, 40), AmpEg(0, 64, 122, 36), Velocity(16, 8), Lfo2(kLfoSine, 96), Vibrato(16),
                 Bend(2), Chorus(1, 16, 40), Delay(2, 24, 48, kDelayDotted8th, kDelayDotted8th)});
}

// Slow attack and long release, detuned saws doubled by unison, a gentle
// LFO on the cutoff, wide chorus and a long dark delay.
PresetEdits PadSynth()
{
    // Unison's first number counts the extra voices: 1 is two per note, 2 is the three of WideWarm
    // and 3 the four of WallPad. More voices per note leave fewer notes to play at once, which is
    // why WallPad asks for one chord at a time. Patch 3 is the slot of the cutoff movement. A
    // sound that writes patch 3 replaces it: Dark Sky raises it from 6 to 14, and PWM Pad sets it
    // to 0 so that LFO 1 moves the pulse widths alone.
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 12), Mix(104, 96), Unison(1, 22, 96),
                 Filter(kLp24, 60, 12, 18, 16), FilterEg(70, 92, 82, 84), AmpEg(72, 90, 118, 88), Velocity(8, 6),
                 Lfo1(kLfoTriangle, 44), Patch(3, kSrcLfo1, kDstCutoff1, 6), Analog(14), Chorus(1, 40, 72),
                 Delay(2, 30, 70, kDelayDottedQuarter, kDelayHalf, 45)});
}

// String machine: saw ensemble with a soft attack, a touch of vibrato and
// a deep chorus.
PresetEdits StringSynth()
{
    // Unison, detune and chorus are three layers of the same thickening, and they have to be
    // thinned together: Chamber turns the unison off and also brings the chorus down from 55 and
    // 84 to 24 and 40. LFO 2 at 90 lies between the 1 Hz of 68 and the 5 Hz of 96. Level and
    // filter both open slowly, attack 44 and 38, so a plucked sound has to reset both envelopes,
    // as Pizzicat does.
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 7), Mix(108, 100), Unison(1, 16, 90),
                 Filter(kLp12, 72, 8, 10, 26), FilterEg(38, 80, 92, 60), AmpEg(44, 82, 116, 64), Velocity(10, 8),
                 Lfo2(kLfoSine, 90), Vibrato(8), Analog(12), Chorus(1, 55, 84, 60),
                 ModDelay(2, 24, 56, kDelayQuarter, kDelayDottedQuarter, 30)});
}

// Brass: the filter envelope opens a little late and velocity opens it
// further.
PresetEdits BrassSynth()
{
    // The late opening comes from the two attacks: the level rises in 6 and the filter in 14, so
    // the note is heard before it is bright. Keep the filter's attack at or above the level's when
    // changing them, or the swell of the brass goes; Swell raises both to 60. BrassStb and
    // FunkHorn give this up with both at 0 for a hard start.
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, 0, 9), Mix(116, 100), Filter(kLp24, 50, 14, 34, 26),
                 FilterEg(14, 64, 70, 34), FilterVelocity(16), AmpEg(6, 72, 118, 30), Velocity(26, 12), Analog(10),
                 Chorus(1, 22, 48), Delay(2, 14, 32, kDelay8th, kDelayDotted8th)});
}

// Electric piano: the tine wave decaying to a low sustain; harder notes
// are brighter, louder and ring longer.
PresetEdits ElectricPiano()
{
    // Oscillator 2 is silent here (Mix 127, 0), so a sound that wants it has to set Mix as well as
    // Osc2, as EP Pad does for its second timbre. Pcm and Osc1 both choose the wave of oscillator
    // 1 and the later one wins: SynPiano's Osc1(kSaw) puts the electric piano wave out. Patch 1
    // makes the decay longer with velocity. FM Tines uses patches 2 and 3 for its own moves and so
    // keeps it.
    return Join({Voice(kPolyphonic), Pcm(kPcmEPiano1), Mix(127, 0), Filter(kLp12, 94, 4, 14, 24),
                 FilterEg(0, 80, 40, 50), FilterVelocity(20), AmpEg(0, 96, 18, 50), Velocity(30, 36),
                 Patch(1, kSrcVelocity, kDstAmpEgDecay, 14), AmpKeyTrack(-8), Chorus(1, 26, 56),
                 Delay(2, 12, 30, kDelay8th, kDelayDotted8th)});
}

// Organ: gate envelope, no velocity, a rotating shimmer and a little drive.
PresetEdits OrganSynth()
{
    // With envelope intensity 0 and key track 0 the filter stays open at 110 for all keys, and
    // with sustain 127 the level holds until the key is let go. Oscillator 2 is silent, which
    // PercOrgn makes use of: its mix level stays 0 and patch 2 lets the assignable envelope raise
    // it by 50, falling back to nothing as the envelope decays to its sustain of 0. That is the
    // ping at the start of each note.
    return Join({Voice(kPolyphonic), Pcm(kPcmOrgan1), Mix(127, 0), Filter(kLp12, 110, 0, 0, 0), FilterEg(0, 64, 127, 0),
                 AmpEg(0, 64, 127, 8), Velocity(0, 0), Punch(10), Rotary(1, 34, 64), Dist(2, 22, 28, 40)});
}

// Bell: VPM sine whose modulation dies away faster than the tone, a sine
// two octaves up, a long decay to silence that is shorter up the keyboard.
PresetEdits BellSynth()
{
    // Sustain 0 on the level makes the bell die away even while the key is held. The modulation
    // has a decay of 90 against the level's 104, so the metallic start fades into a purer tone;
    // the filter envelope has the same four times, so both darken together. The sine 24 semitones
    // up has four times the frequency. Glocken, Vibes and Marimba put a sampled wave on oscillator
    // 1 and set Mix(127, 0), which also silences that upper sine.
    return Join({Voice(kPolyphonic), Osc1(kSine), Osc1Mod(kModVpm, 40, 6), Osc2(kSine, 24, 0), Mix(112, 36),
                 AssignEg(0, 90, 20, 80), Patch(2, kSrcAssignEg, kDstOsc1Control1, 24), Filter(kLp12, 108, 0, 10, 32),
                 FilterEg(0, 90, 20, 80), AmpEg(0, 104, 0, 96), AmpKeyTrack(-12), Velocity(14, 30), Chorus(1, 30, 50),
                 Delay(2, 26, 56, kDelayQuarter, kDelayDottedQuarter, 40)});
}

// Arpeggio: a plucked pulse played by the arpeggiator in sixteenths over
// two octaves at 120 BPM, into a dotted-eighth delay.
PresetEdits ArpSynth()
{
    // The arpeggiator's second number counts the octaves added: 0 stays in one octave, 1 covers
    // two, and Downpour's 2 covers three. A sixteenth at 120 BPM lasts 125 ms and the
    // dotted-eighth delay 375 ms, so each repeat falls on the third step after its note, between
    // the steps played then. The delay is a note value, so this still holds in Downpour at 110
    // BPM. The short decay to sustain 28 keeps the steps apart.
    return Join({Voice(kPolyphonic), Osc1(kPulse, 40), Osc2(kSaw, 12, 4), Mix(112, 64), Filter(kLp24, 50, 32, 36, 24),
                 FilterEg(0, 46, 0, 30), AmpEg(0, 60, 28, 34), Velocity(22, 20), Arp(kArpUp, 1, kRes16th, 60),
                 Tempo(120), Chorus(1, 20, 40), Delay(2, 28, 52, kDelayDotted8th, kDelayDotted8th)});
}

// Motion: pulse-width modulation and a tempo-locked LFO on the cutoff,
// a phaser and a panning delay.
PresetEdits MotionSynth()
{
    // The two LFOs have separate jobs: LFO 1 runs free and moves the pulse width by the 36 of
    // Osc1, LFO 2 is locked to the tempo and moves the cutoff through patch 4, one cycle per half
    // note, which is one second at 120 BPM. A sound that redirects the beat writes patch 4 again:
    // Pulsar sends it to the level for its gate. Drifting adds patches 1 and 3, so the cutoff
    // still follows patch 4 as well.
    return Join({Voice(kPolyphonic), Osc1(kPulse, 64, 36), Osc2(kSaw, 0, 10), Mix(108, 92),
                 Filter(kLp24, 56, 40, 12, 16), FilterEg(20, 90, 90, 70), AmpEg(28, 84, 116, 72),
                 Lfo1(kLfoTriangle, 58), Lfo2Sync(kLfoSine, kNoteHalf), Patch(4, kSrcLfo2, kDstCutoff1, 26),
                 Phaser(1, 44, 60, 40, 60), PanDelay(2, 36, 50, kDelayDotted8th, 100, kNote1Bar)});
}

// Hits and effects: two saws and noise with a long decay, a drive and a
// tape echo; the assignable envelope is free for pitch moves.
PresetEdits HitSynth()
{
    // The assignable envelope has no patch here and so moves nothing until a sound connects it.
    // Laser resets it to a quick fall and sends it to pitch with intensity 60. Riser gives it
    // attack 120 and sustain 127, which climbs and then stays up. Sustain 0 on the level lets a
    // hit die while the key is down; sounds that last as long as the key, such as Riser, Wind and
    // UFO, need an AmpEg with sustain 127.
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kSaw, -12, 14), Mix(110, 96, 30), Filter(kLp24, 72, 30, 40, 0),
                 FilterEg(0, 86, 0, 80), AmpEg(0, 100, 0, 90), Velocity(20, 20), AssignEg(0, 64, 0, 64),
                 Dist(1, 30, 40, 40), Echo(2, 30, 50, kDelayDotted8th, kDelayQuarter, 20)});
}

// Drums: a short sine with its pitch thrown down by the assignable
// envelope, velocity on the level, into a fast compressor.
PresetEdits DrumSynth()
{
    // The pitch envelope decays in 36 and the level in 44, so the pitch has settled before the
    // drum has faded; a longer pitch decay would leave a falling tone at the end. Patch 1 carries
    // the pitch drop, and sounds that reuse the recipe set it again: Toms lowers it to 20, Snare
    // to 12, and Cowbell to 0, since its two squares should stay at a fixed pitch. Hi-Hat, Clap
    // and Shaker replace the sine with noise alone through Mix(0, 0, 127).
    return Join({Voice(kPolyphonic), Osc1(kSine), Mix(127, 0, 0), Filter(kLp24, 100, 8, 0, 0), FilterEg(0, 40, 0, 30),
                 AmpEg(0, 44, 0, 40), Velocity(10, 40), AssignEg(0, 36, 0, 30), Patch(1, kSrcAssignEg, kDstPitch, 30),
                 Comp(1, 90, 4, 64), NoFx(2)});
}

// Vocoder: a bright saw and pulse carrier in timbre 1, the voice on audio
// input 1, the sixteen bands lifted in the presence range and spread
// across the stereo field.
PresetEdits VocoderSynth()
{
    // A vocoder can shape just what the carrier contains, hence the bright waves, the filter left
    // open at 116 without an envelope, and a level that holds at 127 so that the voice sets the
    // dynamics. Bands takes sixteen levels and then the width: they start at 96, reach 127 at the
    // sixth and seventh and again at the eleventh and twelfth, and end at 100. Ahh Hold fills in
    // sixteen held band values with Holds, and so needs no voice at the input.
    return Join({Voice(kPolyphonic), Osc1(kSaw), Osc2(kPulse, 0, 6), Mix(116, 100), Filter(kLp12, 116, 0, 0, 0),
                 AmpEg(2, 64, 127, 40), Velocity(0, 8), Vocoder(40, 0, 30), VocoderMix(127, 0, 0, 36, 100),
                 VocoderGate(100, 12), FormantMod(kFcOff, 0, 0),
                 Bands({96, 104, 112, 120, 124, 127, 127, 124, 122, 124, 127, 127, 122, 116, 108, 100}, 40),
                 Chorus(1, 30, 60), Delay(2, 18, 40, kDelay8th, kDelayDotted8th)});
}

// A plain starting point: one saw, open filter, organ envelope, no effects.
PresetEdits Template()
{
    // The filter envelope is not set, as its intensity of 0 keeps it from moving the cutoff. Both
    // effects are switched off by name instead of being left unsaid. A sound built on this adds
    // its own after them: AudioFlt lists Delay(2, ...) after the recipe, so that it wins over
    // NoFx(2).
    return Join({Voice(kPolyphonic), Osc1(kSaw), Mix(120, 0), Filter(kLp24, 110, 0, 0, 0), AmpEg(0, 64, 127, 20),
                 NoFx(1), NoFx(2)});
}

// One sound: its category is the record's "Category" value and the
// program's own (the report's), one number.
tagPresetSound S(const char* name, int32_t category, const char* comment, std::initializer_list<PresetEdits> edits)
{
    // Joins the lists of edits into one, in the order given. The recipe therefore has to stand
    // first and the sound's own moves after it; a recipe placed last would undo them. A sound with
    // just a recipe, such as Polyglow, is that recipe unchanged. The names passed here have at
    // most eight characters, and longer words are shortened to that, as in Cathedrl and Pizzicat.
    return tagPresetSound{name, category, comment, Join(edits)};
}

}  // namespace

// Builds the whole bank anew on each call and returns it by value, so the caller owns its copy and
// may change it without affecting a later call. Nothing is kept between calls.
std::vector<tagPresetSound> FactorySounds()
{
    // The headings number the sounds by position, so one inserted in the middle shifts the numbers
    // of all the later headings. T1 and T2 change one timbre of a split or layer and name just
    // what differs: BassPad's upper half goes back to polyphonic, transposes up 12 against the
    // bass recipe's octave down and sets the punch to 0. Effects stand outside those blocks. Split
    // gives the first note of the upper part, 60 for C4 and 48 for C3. Filter types can lie
    // between two constants, as with Growler's kBpf - 16, which the modulation wheel then moves.
    return {
        // ---- Poly synths, hard and soft (1-16)
        S("Polyglow", kCatSynthSoft, "Warm held chords; let them ring into the soft delay", {PolySynth()}),
        S("Brite Ax", kCatSynthHard, "Stab the chords; hit harder for a brighter snap",
          {PolySynth(), Filter(kLp12, 96, 10, 30, 20), FilterEg(0, 48, 30, 30), AmpEg(0, 70, 96, 30),
           Velocity(30, 20)}),
        S("Soft Saw", kCatSynthSoft, "Slow soft chords; a light touch keeps them mellow",
          {PolySynth(), Filter(kLp24, 56, 8, 12, 24), AmpEg(12, 80, 110, 60), Chorus(1, 36, 70)}),
        S("Sync Pop", kCatSynthHard, "Short pop riffs: each note's envelope sweeps the sync",
          {PolySynth(), Osc2(kSaw, 12, 0, kSync), Mix(40, 120), Patch(2, kSrcFilterEg, kDstOsc2Tune, 34),
           FilterEg(0, 60, 30, 40)}),
        S("PWM Poly", kCatSynthSoft, "Hold wide chords and let the slow pulse width move",
          {PolySynth(), Osc1(kPulse, 64, 44), Osc2(kPulse, 0, 6), Lfo1(kLfoTriangle, 60),
           Filter(kLp12, 80, 12, 18, 20)}),
        S("HyperSaw", kCatSynthHard, "Huge held chords: one hand, the saw stack fills out the rest",
          {PolySynth(), Osc1Mod(kModUnison, 64, 50), Mix(120, 60), Filter(kLp12, 88, 6, 14, 20), Chorus(1, 40, 80)}),
        S("Velvet", kCatSynthSoft, "Gentle chording, or play harder to open the filter",
          {PolySynth(), Osc1(kTriangle, 40), Osc2(kSine, 12, 0), Mix(120, 70), Filter(kLp12, 64, 4, 10, 24),
           FilterVelocity(28), AmpEg(4, 80, 104, 56)}),
        S("Glassy", kCatSynthSoft, "Open high chords; the glassy edge rings out",
          {PolySynth(), Osc1(kSine), Osc1Mod(kModVpm, 44, 3), Osc2(kTriangle, 12, 0), Mix(116, 40),
           Filter(kLp12, 100, 0, 10, 32)}),
        S("PolyStab", kCatSynthHard, "Off-beat stabbed chords, leaving room for the tape echo",
          {PolySynth(), FilterEg(0, 40, 0, 24), AmpEg(0, 54, 0, 26), Filter(kLp24, 62, 18, 40, 20),
           Echo(2, 24, 40, kDelay8th, kDelayDotted8th, 10)}),
        S("WideWarm", kCatSynthSoft, "Sparse wide pads: three unison voices spread them apart",
          {PolySynth(), Unison(2, 30, 127), Filter(kLp24, 66, 12, 20, 20), AmpEg(6, 80, 110, 56)}),
        S("Drifter", kCatSynthSoft, "Slow open chords; tuning and filter wander on their own",
          {PolySynth(), Analog(48), Lfo1(kLfoRandom, 40), Patch(3, kSrcLfo1, kDstCutoff1, 10),
           Filter(kLp24, 64, 20, 22, 20)}),
        S("XmodPoly", kCatSynthHard, "Accent the riffs: strike harder for a metallic bite",
          {PolySynth(), Osc1Mod(kModCross, 36, 0), Patch(2, kSrcVelocity, kDstOsc1Control1, 20),
           Filter(kLp12, 84, 14, 18, 20)}),
        S("RingPoly", kCatSynthHard, "Lines and fifths: ring-mod bells over a saw body",
          {PolySynth(), Osc2(kSine, 7, 0, kRing), Mix(100, 70), Filter(kLp12, 92, 6, 16, 24), AmpEg(0, 90, 70, 60)}),
        S("Formosa", kCatSynthSoft, "Mid-range chords with the formant wave's vowel colour",
          {PolySynth(), Osc1(kFormant, 70, 12), Mix(120, 50), Filter(kLp12, 96, 10, 10, 16)}),
        S("Twin Ply", kCatSynthHard, "Chords in stereo: saw on the left, octave-up pulse on the right",
          {PolySynth(), Mode(kLayer), T1({Pan(40), Level(92)}),
           T2({Osc1(kPulse, 50), Transpose(12), Pan(88), Level(80), Filter(kLp12, 84, 8, 16, 20)})}),
        S("Sweeper", kCatSynthSoft, "Hold chords long while the filter sweeps in each time",
          {PolySynth(), Filter(kLp24, 30, 36, 44, 16), FilterEg(80, 100, 70, 80), AmpEg(2, 90, 112, 70)}),

        // ---- Basses (17-38)
        S("Mono Bas", kCatBass, "Left-hand lines: one note at a time; short notes punch", {BassSynth()}),
        S("Sub Deep", kCatBass, "Sub under a kick: low notes only, felt more than heard",
          {BassSynth(), Osc1(kSine), Mix(127, 0), Filter(kLp24, 40, 0, 8, 0), Drive(kSubSine, 64), Punch(24)}),
        S("Acid Sqz", kCatBass, "Overlap to slide; the long ribbon opens the squelch",
          {BassSynth(), Voice(kMono2), Glide(30), Mix(127, 0), Filter(kLp24, 28, 100, 46, 20), FilterEg(0, 44, 0, 20),
           Velocity(40, 10), Drive(kDrive, 48), Dist(2, 26, 48, 36), RibbonPitch(0), RibbonFilter(40)}),
        S("Pluck Bs", kCatBass, "Staccato eighths; nothing sustains, so keep it moving",
          {BassSynth(), FilterEg(0, 34, 0, 12), AmpEg(0, 52, 0, 14), Filter(kLp24, 40, 28, 40, 16)}),
        S("Fat Unis", kCatBass, "Long root notes; four unison voices make them huge",
          {BassSynth(), Unison(3, 28, 60), Mix(122, 50), Level(92), Filter(kLp24, 44, 16, 28, 16)}),
        S("Rubber", kCatBass, "Springy legatos; overlap the notes for the bouncy glide",
          {BassSynth(), Voice(kMono2), Glide(40), Osc1(kTriangle, 30), Osc2(kSine, -12, 0),
           Filter(kLp24, 34, 44, 40, 20), FilterEg(0, 60, 10, 20)}),
        S("FingerBs", kCatBass, "Fingered basses: velocity shapes the tone",
          {BassSynth(), Osc1(kPulse, 28), Osc2(kTriangle, 0, 0), Mix(118, 60), Filter(kLp24, 42, 10, 24, 20),
           FilterVelocity(30), AmpEg(0, 84, 60, 18), Punch(30)}),
        S("Boomer", kCatBass, "Sparse low notes; each one lands with a thump",
          {BassSynth(), Osc1(kSine), Osc2(kSaw, 0, 0), Mix(127, 44), Punch(72), AmpEg(0, 70, 96, 16),
           Eq(6, 12, 14, -4)}),
        S("ResoBass", kCatBass, "Repeat the notes: each gets its own resonant sweep",
          {BassSynth(), Filter(kLp24, 30, 80, 40, 20), FilterEg(0, 64, 20, 24)}),
        S("WobbleBs", kCatBass, "Long held notes; the cutoff wobbles in 8ths at 140 BPM",
          {BassSynth(), Tempo(140), Lfo1Sync(kLfoTriangle, kNoteEighth), Patch(3, kSrcLfo1, kDstCutoff1, 40),
           Filter(kLp24, 40, 50, 10, 16), Drive(kDrive, 40), Dist(2, 30, 50, 36)}),
        S("Growler", kCatBass, "Sustained growls: the mod wheel moves the snarl",
          {BassSynth(), Drive(kHardClip, 70), Filter(kBpf - 16, 50, 40, 30, 16), Filter2(kSerial, kLpf2, 70, 20, 10),
           Patch(2, kSrcModWheel, kDstBalance1, 30)}),
        S("FuzzBass", kCatBass, "Rock riffs, low; the fuzz does the rest",
          {BassSynth(), Filter(kLp24, 48, 20, 30, 16), Dist(2, 60, 80, 30)}),
        S("OctaBass", kCatBass, "Slow, low lines; the octave-saw shaper growls hollow",
          {BassSynth(), Drive(kOctSaw, 60), Filter(kLp24, 46, 24, 28, 16)}),
        S("Funky Bs", kCatBass, "Syncopated funk; accented notes open the wah",
          {BassSynth(), Osc1(kPulse, 48), Mix(124, 40), Filter(kLp12, 36, 52, 30, 20), FilterVelocity(40),
           FilterEg(0, 40, 0, 16), AmpEg(0, 60, 40, 12)}),
        S("SyncBass", kCatBass, "Short notes only: the envelope sweeps the sync on each",
          {BassSynth(), Osc2(kSaw, 7, 0, kSync), Mix(60, 120), Patch(2, kSrcFilterEg, kDstOsc2Tune, 30),
           Filter(kLp24, 54, 16, 20, 16)}),
        S("Fatback", kCatBass, "Slow, deep lines; let each note decay out",
          {BassSynth(), Osc2(kSaw, -12, 6), Filter(kLp24, 30, 30, 30, 20), FilterEg(0, 80, 30, 24), Eq(8, 10, 14, 0)}),
        S("DeepPuls", kCatBass, "Sustained roots; the pulse width moves slowly",
          {BassSynth(), Osc1(kPulse, 64, 50), Lfo1(kLfoTriangle, 54), Filter(kLp24, 38, 12, 20, 16)}),
        S("Thumper", kCatBass, "Pumping quarters: a click and a pitch drop on each note",
          {BassSynth(), Osc1(kSine), Mix(127, 0, 20), Punch(96), AmpEg(0, 56, 70, 12), AssignEg(0, 20, 0, 10),
           Patch(1, kSrcAssignEg, kDstPitch, 24)}),
        S("Slider", kCatBass, "Overlapped notes glide long and slow between them",
          {BassSynth(), Voice(kMono2), Glide(64), Filter(kLp24, 42, 14, 20, 20)}),
        S("RingBass", kCatBass, "Short high notes bring out the ring-mod metal top",
          {BassSynth(), Osc2(kSine, 19, 0, kRing), Mix(110, 60), Filter(kLp24, 56, 16, 26, 16)}),
        S("BassPad", kCatSplit, "Split: bass line below C4, pad chords from C4 up",
          {BassSynth(), Split(60),
           T2({Voice(kPolyphonic), Osc2(kSaw, 0, 10), Transpose(12), Filter(kLp12, 70, 8, 10, 24),
               FilterEg(40, 80, 90, 60), AmpEg(44, 82, 116, 64), Unison(1, 16, 90), Punch(0)}),
           Chorus(2, 40, 70)}),
        S("LoFiBass", kCatBass, "Simple low riffs made crunchy by the decimator",
          {BassSynth(), Drive(kDecimator, 50), Crush(2, 70, 16, 4)}),

        // ---- Leads (39-60)
        S("Saw Lead", kCatLead, "Classic solo saw; the wheel adds vibrato, bend a whole tone", {LeadSynth()}),
        S("Hollow", kCatLead, "Middle melodies; a woody square, wheel for vibrato",
          {LeadSynth(), Osc1(kPulse, 64), Osc2(kPulse, 12, 0), Mix(120, 44), Filter(kLp24, 72, 20, 16, 24)}),
        S("SyncLead", kCatLead, "High solo lines; push the mod wheel to sweep the sync",
          {LeadSynth(), Osc2(kSaw, 5, 0, kSync), Mix(30, 124), Patch(2, kSrcModWheel, kDstOsc2Tune, 40),
           Patch(3, kSrcFilterEg, kDstOsc2Tune, 20)}),
        S("Stacker", kCatLead, "Big unison line, one note at a time",
          {LeadSynth(), Unison(3, 32, 90), Filter(kLp24, 84, 16, 18, 24), Level(90)}),
        S("Whistler", kCatSimpleWave, "Slow tunes, held: vibrato creeps in; the ribbon slides",
          {LeadSynth(), Osc1(kSine), Mix(127, 0), Filter(kLp12, 110, 0, 0, 0), AssignEg(90, 64, 127, 40),
           Patch(2, kSrcLfo2, kDstPitch, 0), Patch(5, kSrcAssignEg, kDstVibrato, 30), Glide(28), RibbonPitch(1),
           RibbonFilter(0)}),
        S("Screamer", kCatLead, "Hold and bend up: the driven saw screams",
          {LeadSynth(), Drive(kDrive, 90), Filter(kLp24, 80, 60, 20, 24), Dist(1, 40, 70, 34)}),
        S("Glider", kCatLead, "Legato solo line glides slowly from note to note",
          {LeadSynth(), Voice(kMono1), Glide(56)}),
        S("Fifths", kCatLead, "Simple melodies; every note sounds with its fifth",
          {LeadSynth(), Osc2(kSaw, 7, 0), Mix(116, 96)}),
        S("Chiptune", kCatLead, "Fast runs, 8-bit, by hand or on the ribbon's major scale",
          {LeadSynth(), Osc1(kPulse, 20), Mix(120, 0), Filter(kThru, 127, 0, 0, 0), AmpEg(0, 64, 127, 10),
           Lfo2(kLfoSquare, 100), Vibrato(8), Glide(0), Crush(1, 40, 30, 4), RibbonScale(kScaleMajor, 2),
           RibbonFilter(0)}),
        S("Vowel Ld", kCatLead, "Long held notes; the LFO moves the vowel as you hold",
          {LeadSynth(), Osc1(kFormant, 80, 0), Mix(124, 20), Lfo1(kLfoTriangle, 72),
           Patch(1, kSrcLfo1, kDstOsc1Control2, 24)}),
        S("XmodLead", kCatLead, "Gritty solo line; push the mod wheel for more grit",
          {LeadSynth(), Osc1Mod(kModCross, 20, 0), Patch(2, kSrcModWheel, kDstOsc1Control1, 40)}),
        S("Metalead", kCatLead, "Short, hard runs; each note starts with a metal edge",
          {LeadSynth(), Osc1(kSine), Osc1Mod(kModVpm, 70, 2), Mix(124, 40),
           Patch(2, kSrcFilterEg, kDstOsc1Control1, 20)}),
        S("Airflute", kCatLead, "Breathy melodies, or the ribbon's major pentatonic",
          {LeadSynth(), Osc1(kTriangle, 20), Mix(120, 0, 30), Filter(kLp12, 70, 6, 16, 32), AmpEg(14, 64, 118, 30),
           FilterEg(10, 60, 90, 30), Glide(8), RibbonScale(kScaleMajorPentatonic, 2), RibbonFilter(0)}),
        S("Old Mono", kCatLead, "Old mono soloing; overlap the notes to glide",
          {LeadSynth(), Osc2(kPulse, -12, 0), Filter(kLp24, 70, 34, 26, 24), Glide(12)}),
        S("AcidLead", kCatLead, "Squelching 16ths: accent them and the resonance bites",
          {LeadSynth(), Mix(127, 0), Filter(kLp24, 48, 96, 40, 20), FilterEg(0, 50, 20, 30), Drive(kDrive, 40)}),
        S("Soaring", kCatLead, "Slow, high lines; a sine doubles them an octave up",
          {LeadSynth(), Mode(kLayer),
           T2({Osc1(kSine), Mix(127, 0), Transpose(12), Level(76), Filter(kLp12, 110, 0, 0, 0)})}),
        S("Ribbon", kCatLead, "Slide the ribbon: bends up to an octave either way",
          {LeadSynth(), RibbonPitch(1), RibbonFilter(0), Glide(10)}),
        S("Fuzz Ld", kCatLead, "Guitar-like solo; bend notes up a whole tone",
          {LeadSynth(), Dist(1, 70, 90, 30), Filter(kLp24, 70, 18, 10, 24)}),
        S("BellLead", kCatLead, "Slow high tunes; ring modulation adds a bell top",
          {LeadSynth(), Osc2(kSine, 12, 6, kRing), Mix(100, 80), Filter(kLp12, 100, 8, 10, 24)}),
        S("Hyper Ld", kCatLead, "Big single lines through thick oscillator unison",
          {LeadSynth(), Osc1Mod(kModUnison, 50, 40), Mix(124, 50)}),
        S("Wah Ld", kCatLead, "Play solo lines, rubbing the long ribbon for the wah",
          {LeadSynth(), AutoWah(1, 4, 64, 70, 40, kNoteQuarter), FxRibbon(1, 2), RibbonFilter(0), RibbonPitch(0)}),
        S("TapeLead", kCatLead, "Sparse phrasing: let the tape echo answer each line",
          {LeadSynth(), Echo(2, 34, 60, kDelayDotted8th, kDelayQuarter, 40)}),

        // ---- Pads (61-80)
        S("Nebula", kCatStringsPad, "Long slow chords; the delay trails behind them", {PadSynth()}),
        S("WarmPad", kCatStringsPad, "Soft warm chords behind a song, dark and quiet",
          {PadSynth(), Filter(kLp24, 48, 8, 16, 16)}),
        S("GlassPad", kCatStringsPad, "High held chords for a glassy shimmer",
          {PadSynth(), Osc1(kSine), Osc1Mod(kModVpm, 40, 4), Osc2(kTriangle, 12, 6), Filter(kLp12, 90, 4, 10, 24)}),
        S("Choirs", kCatStringsPad, "Open slow chords of aah and ooh voices",
          {PadSynth(), Pcm(kPcmVoiceAah), Mix(127, 0), Filter(kLp12, 96, 0, 8, 16), Mode(kLayer),
           T2({Pcm(kPcmVoiceOoh), Detune(8), Level(88)})}),
        S("Dark Sky", kCatStringsPad, "Low held chords; the pad breathes slowly by itself",
          {PadSynth(), Filter(kLp24, 34, 20, 24, 16), Lfo1(kLfoTriangle, 30), Patch(3, kSrcLfo1, kDstCutoff1, 14)}),
        S("Sweepy", kCatStringsPad, "Bars-long chords: the filter sweeps up and back",
          {PadSynth(), Filter(kLp24, 26, 40, 50, 16), FilterEg(100, 110, 60, 100)}),
        S("PWM Pad", kCatStringsPad, "String-like pads; the pulse width keeps them moving",
          {PadSynth(), Osc1(kPulse, 64, 50), Osc2(kPulse, 0, 10), Lfo1(kLfoTriangle, 56),
           Patch(3, kSrcLfo1, kDstCutoff1, 0)}),
        S("Aurora", kCatStringsPad, "Long held chords; a shimmering octave fades in above",
          {PadSynth(), Mode(kLayer),
           T2({Osc1(kTriangle, 60), Mix(110, 0), Transpose(12), Level(70), Filter(kLp12, 100, 0, 10, 24),
               AmpEg(90, 90, 110, 100)}),
           Delay(2, 40, 80, kDelayDottedQuarter, kDelayHalf, 50)}),
        S("Halo", kCatStringsPad, "Very soft chords of sine and triangle, background only",
          {PadSynth(), Osc1(kSine), Osc2(kTriangle, 12, 4), Mix(120, 60), Filter(kLp12, 80, 0, 8, 16)}),
        S("Dusk", kCatStringsPad, "Dusky held pads; phaser and two filters shift colour",
          {PadSynth(), Filter2(kParallel, kBpf2, 70, 40, 20), Phaser(1, 50, 70, 30, 70)}),
        S("Frozen", kCatStringsPad, "Sparse icy pads: high chords in resonant noise",
          {PadSynth(), Mix(100, 60, 50), Filter(kBpf, 70, 60, 14, 24), Filter2(kSerial, kHpf2, 40, 20, 0)}),
        S("Oceanic", kCatStringsPad, "Hold chords down; noise waves roll in under them",
          {PadSynth(), Mix(80, 70, 90), Lfo1(kLfoTriangle, 36), Patch(3, kSrcLfo1, kDstCutoff1, 24)}),
        S("SilkPad", kCatStringsPad, "Silky legato pad with a long release between chords",
          {PadSynth(), Unison(2, 18, 110), AmpEg(76, 90, 120, 100)}),
        S("Vox Pad", kCatStringsPad, "Slow vocal pads; the vowel changes while you hold",
          {PadSynth(), Osc1(kFormant, 60, -10), Mix(124, 40), Lfo1(kLfoTriangle, 40),
           Patch(1, kSrcLfo1, kDstOsc1Control2, 16)}),
        S("WallPad", kCatStringsPad, "Huge unison wall: one big chord at a time, four voices",
          {PadSynth(), Unison(3, 34, 127), Filter(kLp24, 70, 10, 16, 16), Level(90)}),
        S("Elysium", kCatStringsPad, "Airy open chords; lift your hands for the long tail",
          {PadSynth(), Filter(kLp12, 86, 6, 10, 20), Delay(2, 38, 84, kDelayDottedQuarter, kDelayHalf, 60)}),
        S("Breathe", kCatStringsPad, "Held slow chords; a breath of noise swells through",
          {PadSynth(), Mix(100, 80, 40), AssignEg(90, 100, 30, 80), Patch(5, kSrcAssignEg, kDstNoiseLevel, 30)}),
        S("Analogue", kCatStringsPad, "Vintage chording; the tuning drifts like old gear",
          {PadSynth(), Analog(60), Unison(0, 0, 0)}),
        S("Stardust", kCatStringsPad, "Sparse slow tune; the grain shifter scatters its notes",
          {PadSynth(), Grain(2, 40, 60, 40)}),
        S("Sunrise", kCatStringsPad, "Hold long chords; it opens up slowly, bright at last",
          {PadSynth(), Filter(kLp12, 50, 10, 40, 20), FilterEg(110, 120, 100, 90)}),

        // ---- Strings (81-92)
        S("Ensemble", kCatStringsPad, "Two-hand chords, on the string machine's ensemble", {StringSynth()}),
        S("Violins", kCatStringsPad, "High violin tune; the mod wheel adds vibrato",
          {StringSynth(), Filter(kLp12, 86, 10, 12, 30), Vibrato(14)}),
        S("Cellos", kCatStringsPad, "Low cello lines; a slower bow swells each note",
          {StringSynth(), Octave(-1), Filter(kLp24, 56, 12, 12, 24), AmpEg(54, 82, 116, 64)}),
        S("Pizzicat", kCatStringsPad, "Pizzicato plucks: velocity sets how hard they pluck",
          {StringSynth(), AmpEg(0, 56, 0, 40), FilterEg(0, 50, 0, 30), Filter(kLp12, 64, 8, 30, 30), Velocity(20, 30)}),
        S("Tutti", kCatStringsPad, "Full tutti chord, doubled an octave below",
          {StringSynth(), Mode(kLayer), T2({Transpose(-12), Level(84), Filter(kLp24, 60, 8, 10, 20)})}),
        S("SlowStrg", kCatStringsPad, "Long held chords swell in on a very slow attack",
          {StringSynth(), AmpEg(84, 90, 120, 90), FilterEg(70, 90, 100, 80)}),
        S("Machine", kCatStringsPad, "Seventies chords on a thin, bright string machine",
          {StringSynth(), Osc1(kPulse, 80), Osc2(kPulse, 12, 8), Filter(kLp12, 92, 0, 0, 20), Chorus(1, 70, 100, 40)}),
        S("Chamber", kCatStringsPad, "A few notes only: a small, close string ensemble",
          {StringSynth(), Unison(0, 0, 0), Chorus(1, 24, 40), Lcr(2, 24, 40)}),
        S("TremStrg", kCatStringsPad, "Tense held chord, bowed with a fast tremolo",
          {StringSynth(), Tremolo(2, 90, 104)}),
        S("OctStrng", kCatStringsPad, "One-hand melody, doubled an octave above",
          {StringSynth(), Osc2(kSaw, 12, 6), Mix(110, 80)}),
        S("Noir Str", kCatStringsPad, "Dark minor chord for a film scene; distant strings",
          {StringSynth(), Filter(kLp24, 46, 6, 10, 24), ModDelay(2, 36, 70, kDelayDottedQuarter, kDelayHalf, 40)}),
        S("Bowed", kCatStringsPad, "Hold each swell; the filter follows the bow",
          {StringSynth(), FilterEg(60, 90, 70, 70), Filter(kLp24, 44, 14, 30, 26)}),

        // ---- Brass (93-104)
        S("SynBrass", kCatSynthBrass, "Punchy mid-range chords of classic synth brass", {BrassSynth()}),
        S("BrassStb", kCatSynthBrass, "Short stab chord right on the beat",
          {BrassSynth(), AmpEg(0, 56, 0, 24), FilterEg(0, 44, 0, 20)}),
        S("Horns", kCatSynthBrass, "Soft held chords from a mellow horn section",
          {BrassSynth(), Filter(kLp24, 40, 6, 24, 26), FilterEg(20, 70, 80, 40), AmpEg(12, 72, 118, 40)}),
        S("Fanfare", kCatSynthBrass, "Solo fanfare run, a note at a time; the wheel adds vibrato",
          {BrassSynth(), Voice(kMono2), Glide(6), Filter(kLp24, 62, 16, 36, 30), Vibrato(12), Lfo2(kLfoSine, 94)}),
        S("Poly Brs", kCatSynthBrass, "Eighties riffing: brass chords with a fast attack",
          {BrassSynth(), FilterEg(4, 60, 60, 30), Filter(kLp24, 56, 18, 40, 26)}),
        S("SoftBras", kCatSynthBrass, "Gentle held pad: soft brass chords",
          {BrassSynth(), AmpEg(20, 80, 116, 50), Filter(kLp24, 44, 8, 20, 24)}),
        S("Swell", kCatSynthBrass, "Hold a brass pad: it swells in slowly",
          {BrassSynth(), AmpEg(60, 80, 118, 40), FilterEg(60, 80, 90, 40)}),
        S("BigBrass", kCatSynthBrass, "Mid brass chords doubled an octave down",
          {BrassSynth(), Mode(kLayer), T2({Transpose(-12), Level(86), Detune(-6)})}),
        S("FunkHorn", kCatSynthBrass, "Short off-beats; a punchy funk horn section",
          {BrassSynth(), FilterEg(0, 40, 40, 20), AmpEg(0, 60, 90, 20), Punch(30)}),
        S("Lowbrass", kCatSynthBrass, "Low brass lines: tuba and trombone weight",
          {BrassSynth(), Octave(-1), Filter(kLp24, 36, 10, 30, 20)}),
        S("SyncBras", kCatSynthBrass, "Accent the riffs; the sync growls on every note",
          {BrassSynth(), Osc2(kSaw, 7, 0, kSync), Patch(2, kSrcFilterEg, kDstOsc2Tune, 16)}),
        S("Tarnish", kCatSynthBrass, "Loose brass pads, slightly dirty and detuned",
          {BrassSynth(), Osc2(kSaw, 0, 20), Drive(kDrive, 40), Analog(30)}),

        // ---- Electric pianos and other keys (105-122)
        S("Tine EP", kCatKeyboard, "Play dynamically: harder is brighter and rings longer", {ElectricPiano()}),
        S("Reed EP", kCatKeyboard, "Comping reed EP: dig in for a little bark",
          {ElectricPiano(), Pcm(kPcmEPiano2), Drive(kDrive, 24)}),
        S("Suitcase", kCatKeyboard, "Mellow ballad EP; the stereo tremolo rocks the chords",
          {ElectricPiano(), Tremolo(1, 70, 90)}),
        S("Funk Clv", kCatKeyboard, "16th funk chords; the auto-wah follows the tempo",
          {ElectricPiano(), Pcm(kPcmClav), AmpEg(0, 70, 10, 20), AutoWah(1, 4, 60, 60, 34, kNoteEighth)}),
        S("Harpsi", kCatKeyboard, "Baroque melodies and broken chords, bright and plucked",
          {ElectricPiano(), Pcm(kPcmHarpsichord), Filter(kLp12, 110, 0, 0, 0), AmpEg(0, 90, 0, 36), Velocity(0, 10)}),
        S("FM Tines", kCatKeyboard, "Ballad chording; harder notes ring with more tine",
          {ElectricPiano(), Osc1(kSine), Osc1Mod(kModVpm, 10, 13), AssignEg(0, 50, 0, 40),
           Patch(2, kSrcAssignEg, kDstOsc1Control1, 40), Patch(3, kSrcVelocity, kDstOsc1Control1, 20)}),
        S("SynPiano", kCatKeyboard, "Piano-like parts; the filter closes on each note",
          {ElectricPiano(), Osc1(kSaw), Filter(kLp24, 50, 10, 40, 30), FilterEg(0, 80, 0, 40)}),
        S("Digi EP", kCatKeyboard, "Clean pop chords on a digital electric piano",
          {ElectricPiano(), Pcm(kPcmDwgs01 + 8)}),
        S("Dyno EP", kCatKeyboard, "Punchy EP chords that cut through a band",
          {ElectricPiano(), Filter(kLp12, 110, 8, 10, 24), Punch(30), Eq(14, 0, 12, 10)}),
        S("Reedy", kCatKeyboard, "Slow reed chords coloured by the phaser",
          {ElectricPiano(), Pcm(kPcmEPiano2), Phaser(1, 40, 50, 44, 40)}),
        S("Clav Wah", kCatKeyboard, "Funky clav riffs; harder notes open the wah",
          {ElectricPiano(), Pcm(kPcmClav), FilterVelocity(50), Filter(kLp12, 50, 40, 20, 20)}),
        S("Harp", kCatBellDecay, "Roll the chords: a soft plucked harp",
          {ElectricPiano(), Osc1(kTriangle, 20), AmpEg(0, 96, 0, 70), Filter(kLp12, 80, 0, 20, 30)}),
        S("Kalimba", kCatBellDecay, "Simple high runs, or the ribbon's major pentatonic",
          {ElectricPiano(), Pcm(kPcmMarimba), Transpose(12), AmpEg(0, 70, 0, 40), RibbonScale(kScaleMajorPentatonic, 1),
           RibbonFilter(0)}),
        S("StagePh", kCatKeyboard, "Ballad EP chords through a slow stage phaser",
          {ElectricPiano(), Phaser(1, 30, 40, 30, 30)}),
        S("LoFiKeys", kCatKeyboard, "Lazy lo-fi comps on a decimated electric piano",
          {ElectricPiano(), Crush(2, 60, 20, 6)}),
        S("EP+Bass", kCatSplit, "Split: left-hand bass below C3, piano chords above",
          {ElectricPiano(), Split(48),
           T1({Osc1(kSaw), Osc2(kPulse, -12, 0), Mix(118, 76), Filter(kLp24, 40, 20, 30, 16), FilterEg(0, 54, 18, 20),
               AmpEg(0, 74, 110, 16), Voice(kMono1), Transpose(-12)})}),
        S("EP Pad", kCatKeyboard, "Piano over a pad: the pad swells in behind the chords",
          {ElectricPiano(), Mode(kLayer),
           T2({Osc1(kSaw), Osc2(kSaw, 0, 12), Mix(100, 90), Filter(kLp24, 50, 8, 10, 16), AmpEg(70, 90, 110, 80),
               Level(70)})}),
        S("Bell EP", kCatKeyboard, "Slow piano comps with a bell layer ringing on top",
          {ElectricPiano(), Mode(kLayer),
           T2({Osc1(kSine), Osc1Mod(kModVpm, 50, 6), Mix(110, 0), AmpEg(0, 90, 0, 70), Level(64)})}),

        // ---- Organs (123-130)
        S("Drawbar", kCatKeyboard, "Legato chording: full drawbars, a slow rotary shimmer", {OrganSynth()}),
        S("PercOrgn", kCatKeyboard, "Jazz organ comps; each note opens with a percussive ping",
          {OrganSynth(), Pcm(kPcmOrgan2), Osc2(kSine, 19, 0), Mix(127, 0), AssignEg(0, 50, 0, 30),
           Patch(2, kSrcAssignEg, kDstOsc2Level, 50), Punch(30)}),
        S("Rock Org", kCatKeyboard, "Rock power chord stabs and glissandi on a driven organ",
          {OrganSynth(), Drive(kDrive, 60), Dist(2, 50, 60, 34)}),
        S("Cathedrl", kCatKeyboard, "Slow held chords: a pipe organ in a big space",
          {OrganSynth(), Pcm(kPcmPipeOrgan), AmpEg(4, 64, 127, 60), NoFx(1),
           Delay(2, 30, 60, kDelayQuarter, kDelayDottedQuarter, 60)}),
        S("Musette", kCatKeyboard, "Musette waltzes: right-hand tunes on a detuned accordion",
          {OrganSynth(), Pcm(kPcmAccordion), Mode(kLayer), T2({Detune(12)}), NoFx(1), NoFx(2)}),
        S("Combo", kCatKeyboard, "Sixties riffing: a square organ with an octave",
          {OrganSynth(), Osc1(kPulse, 64), Osc2(kPulse, 12, 0), Mix(110, 80), Tremolo(1, 40, 90)}),
        S("Gospel", kCatKeyboard, "Gospel chording: a fast rotary shimmer",
          {OrganSynth(), Pcm(kPcmOrgan2), Rotary(1, 50, 101)}),
        S("Sine Org", kCatKeyboard, "Soft held chords of pure sine and octave",
          {OrganSynth(), Osc1(kSine), Osc2(kSine, 12, 0), Mix(120, 90)}),

        // ---- Bells (131-142)
        S("FM Bell", kCatBellDecay, "Let sparse notes ring; each bell fades to silence", {BellSynth()}),
        S("Glocken", kCatBellDecay, "Glockenspiel run high up, two octaves above the keys",
          {BellSynth(), Pcm(kPcmGlockenspiel), Mix(127, 0), AmpEg(0, 90, 0, 80)}),
        S("MusicBox", kCatBellDecay, "Slow, high tunes: a soft music box lullaby",
          {BellSynth(), Pcm(kPcmMusicBox), Mix(127, 0), Filter(kLp12, 96, 0, 0, 16)}),
        S("Vibes", kCatBellDecay, "Jazz vibes lines and chords; the tremolo sways",
          {BellSynth(), Pcm(kPcmVibraphone), Mix(127, 0), Tremolo(1, 50, 90)}),
        S("Marimba", kCatBellDecay, "Rolling two-hand lines on a wooden marimba",
          {BellSynth(), Pcm(kPcmMarimba), Mix(127, 0), AmpEg(0, 70, 0, 50)}),
        S("Tubular", kCatBellDecay, "Single low notes, well apart; each rings for long",
          {BellSynth(), Pcm(kPcmBell), Mix(127, 0), AmpEg(0, 116, 0, 110)}),
        S("RingBell", kCatBellDecay, "Single odd bells from ring-modulated overtones",
          {BellSynth(), Osc1(kSine), Osc2(kSine, 17, 0, kRing), Mix(60, 120)}),
        S("Crystal", kCatBellDecay, "Sparse high bell; the echoes bounce left and right",
          {BellSynth(), Osc1Mod(kModVpm, 80, 10), PingPong(2, 34, 60, kDelayDotted8th)}),
        S("Temple", kCatBellDecay, "One low gong hit at a time; it rings on and on",
          {BellSynth(), Octave(-2), Osc1Mod(kModVpm, 64, 1), AmpEg(0, 120, 0, 120), Filter(kLp24, 80, 10, 10, 20)}),
        S("Celesta", kCatBellDecay, "Delicate chiming, high, on a celesta-like bell",
          {BellSynth(), Pcm(kPcmRingBell), Osc2(kTriangle, 12, 0), Mix(127, 40)}),
        S("Chimes", kCatBellDecay, "Brush high keys; random notes for wind chimes",
          {BellSynth(), Osc1Mod(kModVpm, 50, 12), AmpEg(0, 124, 0, 124),
           Delay(2, 40, 70, kDelayQuarter, kDelayDottedQuarter, 50)}),
        S("SteelPan", kCatBellDecay, "Calypso melodies on a short, bright steel pan",
          {BellSynth(), Osc1Mod(kModVpm, 50, 3), Osc2(kSine, 12, 0), AmpEg(0, 70, 0, 50)}),

        // ---- Arpeggios (143-158)
        S("Cascade", kCatArpSeq, "Arp up two oct.: hold any chord; 16ths at 120 BPM", {ArpSynth()}),
        S("Downpour", kCatArpSeq, "Arp down 3 oct.: hold any chord; 16ths at 110 BPM",
          {ArpSynth(), Arp(kArpDown, 2, kRes16th, 50), Tempo(110)}),
        S("Scatter", kCatArpSeq, "Random-order arp: hold any chord, bell-like notes",
          {ArpSynth(), Arp(kArpRandom, 2, kRes16th, 40), Osc1(kSine), Osc1Mod(kModVpm, 40, 3)}),
        S("Trigger", kCatArpSeq, "Repeated chords: hold one down, it plays again in 8ths",
          {ArpSynth(), Arp(kArpTrigger, 0, kRes8th, 50)}),
        S("Seesaw", kCatArpSeq, "Up and down arp: hold any chord, 16ths", {ArpSynth(), Arp(kArpAlt1, 1, kRes16th, 60)}),
        S("Zigzag", kCatArpSeq, "Up, down, repeat: hold any chord, the ends played twice",
          {ArpSynth(), Arp(kArpAlt2, 1, kRes16th, 55)}),
        S("Seq Bass", kCatArpSeq, "Hold a low note: a 16th bass line at 124 BPM",
          {ArpSynth(), Voice(kMono1), Octave(-1), Arp(kArpUp, 0, kRes16th, 50), Tempo(124),
           Filter(kLp24, 36, 40, 40, 16), NoFx(2)}),
        S("SynthPop", kCatArpSeq, "Synth-pop swing: hold any triad, 8ths at 112 BPM",
          {ArpSynth(), Arp(kArpUp, 1, kRes8th, 70), ArpSwing(20), Tempo(112)}),
        S("Trancer", kCatArpSeq, "Gated 16ths arp: hold a minor chord, three octaves, 138 BPM",
          {ArpSynth(), Tempo(138), Arp(kArpUp, 2, kRes16th, 30), Osc1(kSaw), Unison(1, 20, 100)}),
        S("BellArp", kCatArpSeq, "Triplet bell arp: hold any chord, 8th triplets",
          {ArpSynth(), Arp(kArpUp, 1, kRes8thT, 60), Osc1(kSine), Osc1Mod(kModVpm, 56, 6), AmpEg(0, 80, 0, 60)}),
        S("Dreamer", kCatArpSeq, "Tap a chord once and the latched arpeggio plays on",
          {ArpSynth(), Arp(kArpUp, 3, kRes8th, 80), ArpLatch(), Tempo(90), AmpEg(10, 80, 60, 70),
           Delay(2, 40, 70, kDelayDottedQuarter, kDelayHalf, 50)}),
        S("Stepper", kCatArpSeq, "8-step patterns: hold any chord; rests in the pattern",
          {ArpSynth(), ArpSteps(8, 0xB5)}),
        S("AcidSeq", kCatArpSeq, "Hold a lone note: acid 16ths at 128 BPM",
          {ArpSynth(), Voice(kMono2), Arp(kArpUp, 1, kRes16th, 40), Tempo(128), Filter(kLp24, 30, 100, 44, 16),
           Mix(127, 0), Drive(kDrive, 40)}),
        S("Triplets", kCatArpSeq, "16th triplet arp: hold any chord", {ArpSynth(), Arp(kArpUp, 1, kRes16thT, 50)}),
        S("Shuffle", kCatArpSeq, "Swung 16ths arp: hold any chord, 100 BPM", {ArpSynth(), ArpSwing(30), Tempo(100)}),
        S("Arp+Pad", kCatSplit, "Split: pad below C4, the arpeggio from C4 up",
          {ArpSynth(), Split(60), ArpTimbre(kArpTimbre2),
           T1({Osc1(kSaw), Filter(kLp24, 60, 10, 18, 16), FilterEg(70, 90, 80, 80), AmpEg(70, 90, 118, 86),
               Level(80)})}),

        // ---- Motion (159-170)
        S("Morphing", kCatMotion, "Hold the chords; the filter morphs slowly between types",
          {MotionSynth(), Lfo1(kLfoTriangle, 30), Patch(3, kSrcLfo1, kDstBalance1, 30)}),
        S("Pulsar", kCatMotion, "Gated 16th pads: hold the chords down",
          {MotionSynth(), Lfo2Sync(kLfoSquare, kNoteSixteenth), Patch(4, kSrcLfo2, kDstLevel, 50)}),
        S("Drifting", kCatMotion, "Sparse held tone wanders in pitch and colour",
          {MotionSynth(), Lfo1(kLfoRandom, 50), Patch(1, kSrcLfo1, kDstPitch, 4), Patch(3, kSrcLfo1, kDstCutoff1, 20)}),
        S("Phasewav", kCatMotion, "Slow held chords under a deep phaser sweep",
          {MotionSynth(), Phaser(1, 60, 100, 24, 80)}),
        S("Jet Pad", kCatMotion, "Held jet chords, the long ribbon setting the sweep",
          {MotionSynth(), Flanger(1, 60, 100, 20, 90), FxRibbon(1, 2), RibbonPitch(0), RibbonFilter(0)}),
        S("Bubbles", kCatMotion, "S&H bubble pads: hold chords for 16th bubbles",
          {MotionSynth(), Lfo1Sync(kLfoSampleHold, kNoteSixteenth), Patch(3, kSrcLfo1, kDstCutoff1, 40),
           Filter(kLp24, 56, 80, 12, 16)}),
        S("Tidal", kCatMotion, "Short chord hits; the delay waves pan left and right",
          {MotionSynth(), PanDelay(2, 50, 70, kDelayQuarter, 127, kNote2Bars)}),
        S("AutoWah", kCatMotion, "Chords in tempo; the wah follows the beat",
          {MotionSynth(), AutoWah(1, 4, 50, 80, 50, kNoteEighth)}),
        S("Throb", kCatMotion, "Hold the chords; they throb in quarter notes",
          {MotionSynth(), Lfo2Sync(kLfoSine, kNoteQuarter), Patch(4, kSrcLfo2, kDstCutoff1, 40)}),
        S("Talker", kCatMotion, "Single held tone talks; vary how long you hold",
          {MotionSynth(), Osc1(kFormant, 70, 0), Lfo1(kLfoTriangle, 66), Patch(1, kSrcLfo1, kDstOsc1Control2, 40)}),
        S("Windmill", kCatMotion, "Hold a long note: the noise circles once a bar",
          {MotionSynth(), Mix(40, 0, 120), Filter(kBpf, 60, 60, 10, 0), Lfo2Sync(kLfoSine, kNote1Bar),
           Patch(4, kSrcLfo2, kDstCutoff1, 46)}),
        S("Chopper", kCatMotion, "Hold the chords: the tremolo chops them in 16ths",
          {MotionSynth(), SyncTremolo(1, 127, kNoteSixteenth)}),

        // ---- Hits and effects (171-180)
        S("Orch Hit", kCatHitDrum, "Hits on changes: one orchestra hit, single notes or fifths",
          {HitSynth(), Pcm(kPcmVoiceAah), Mix(127, 100, 20), AmpEg(0, 70, 0, 60)}),
        S("Laser", kCatSE, "Short quick taps; the pitch falls fast from each note",
          {HitSynth(), Osc1(kSaw), Mix(127, 0, 0), AssignEg(0, 40, 0, 40), Patch(1, kSrcAssignEg, kDstPitch, 60)}),
        S("Riser", kCatSE, "Hold a key down: it rises for a bar, then hangs there",
          {HitSynth(), Mix(60, 40, 127), AssignEg(120, 127, 127, 60), Patch(1, kSrcAssignEg, kDstPitch, 30),
           Patch(2, kSrcAssignEg, kDstCutoff1, 50), AmpEg(60, 100, 127, 60)}),
        S("Impact", kCatHitDrum, "Drop one low key: a deep impact boom",
          {HitSynth(), Octave(-2), Osc1(kSine), AssignEg(0, 60, 0, 60), Patch(1, kSrcAssignEg, kDstPitch, 40),
           Punch(100)}),
        S("Zapper", kCatSE, "Quick short taps anywhere for zaps",
          {HitSynth(), Mix(127, 0, 0), AssignEg(0, 20, 0, 20), Patch(1, kSrcAssignEg, kDstPitch, 50),
           AmpEg(0, 40, 0, 30)}),
        S("SciFi", kCatSE, "Hold notes long: a random, ring-modulated sci-fi texture",
          {HitSynth(), Osc2(kSine, 11, 0, kRing), Lfo1(kLfoSampleHold, 90), Patch(1, kSrcLfo1, kDstPitch, 20),
           RingFx(1, 60, 60)}),
        S("Wind", kCatSE, "Hold any one key: the wind howls until you let go",
          {HitSynth(), Mix(0, 0, 127), Filter(kBpf, 60, 90, 0, 0), Lfo1(kLfoRandom, 50),
           Patch(3, kSrcLfo1, kDstCutoff1, 30), AmpEg(60, 100, 127, 100)}),
        S("Glitch", kCatHitDrum, "Rhythmic tapping: grainy, decimated hits",
          {HitSynth(), Crush(1, 80, 4, 2), Grain(2, 50, 40, 80)}),
        S("UFO", kCatSE, "Hold any one key and the flying saucer warbles",
          {HitSynth(), Osc1(kSine), Mix(127, 0, 0), Lfo1(kLfoTriangle, 90), Patch(1, kSrcLfo1, kDstPitch, 30),
           AmpEg(10, 100, 127, 60)}),
        S("Thunder", kCatSE, "Hold one low key: rolling thunder with a long decay",
          {HitSynth(), Octave(-2), Mix(0, 0, 127), Filter(kLp24, 30, 30, 30, 0), AmpEg(0, 127, 0, 127)}),

        // ---- Drums (181-188)
        S("Big Kick", kCatHitDrum, "Kick on the beat; lower keys are deeper", {DrumSynth(), Octave(-2), Punch(90)}),
        S("Snare", kCatHitDrum, "Backbeats on 2/4: noise and a tone",
          {DrumSynth(), Osc1(kTriangle), Mix(90, 0, 120), Filter(kLp12, 100, 10, 0, 0), AmpEg(0, 40, 0, 36),
           Patch(1, kSrcAssignEg, kDstPitch, 12)}),
        S("Hi-Hat", kCatHitDrum, "Closed hat, 8ths or 16ths; vary the velocity",
          {DrumSynth(), Mix(0, 0, 127), Filter(kHpf, 100, 20, 0, 0), AmpEg(0, 24, 0, 20)}),
        S("Toms", kCatHitDrum, "Fills down a kit: higher keys, higher toms",
          {DrumSynth(), AmpEg(0, 60, 0, 50), Patch(1, kSrcAssignEg, kDstPitch, 20)}),
        S("Clap", kCatHitDrum, "Claps on 2 and 4, alone or over the snare",
          {DrumSynth(), Mix(0, 0, 127), Filter(kBpf, 80, 30, 0, 0), AmpEg(0, 36, 0, 40)}),
        S("Cowbell", kCatHitDrum, "Off-beat accents from two square waves",
          {DrumSynth(), Osc1(kPulse, 64), Osc2(kPulse, 7, 0), Mix(100, 100), AmpEg(0, 40, 0, 30),
           Patch(1, kSrcAssignEg, kDstPitch, 0)}),
        S("KickSnar", kCatHitDrum, "One-handed beats: kick below C3, snare above",
          {DrumSynth(), Split(48), T1({Punch(90), Transpose(-24)}),
           T2({Osc1(kTriangle), Mix(90, 0, 120), Patch(1, kSrcAssignEg, kDstPitch, 12)})}),
        S("Shaker", kCatHitDrum, "Steady 16th taps, accented with velocity",
          {DrumSynth(), Mix(0, 0, 127), Filter(kHpf, 110, 10, 0, 0), AmpEg(4, 30, 0, 30)}),

        // ---- Vocoder (189-196)
        S("Robovox", kCatVocoder, "Talk to input 1; play chords for a robot voice", {VocoderSynth()}),
        S("VocChoir", kCatVocoder, "Sing to input 1, and hold chords for a choir",
          {VocoderSynth(), Unison(1, 20, 100), AmpEg(40, 80, 120, 70)}),
        S("Whisper", kCatVocoder, "Whisper vocoder: words into input 1 over noise", {VocoderSynth(), Mix(40, 0, 127)}),
        S("Sparkle", kCatVocoder, "Speak to input 1 or sing: a bright, lifted voice",
          {VocoderSynth(), Vocoder(60, 2, 30), FormantMod(kFcOff, 0, 12)}),
        S("DeepVox", kCatVocoder, "Speak into input 1 for a deep voice an octave down",
          {VocoderSynth(), Vocoder(40, -2, 30), Octave(-1)}),
        S("VocoLead", kCatVocoder, "Sing to input 1, single notes; the wheel moves formants",
          {VocoderSynth(), Voice(kMono2), Glide(30), FormantMod(kFcModWheel, 30, 0)}),
        S("Ahh Hold", kCatVocoder, "No mic is needed: play chords for a frozen aah",
          {VocoderSynth(), Vocoder(60, 0, 127),
           Holds({4000, 6000, 9000, 12000, 16000, 22000, 30000, 32000, 20000, 18000, 24000, 14000, 8000, 5000, 3000,
                  2000})}),
        S("VocArp", kCatVocoder, "Hold chord, talk: input 1's voice is arpeggiated",
          {VocoderSynth(), Arp(kArpUp, 1, kRes16th, 50)}),

        // ---- Templates (197-198)
        S("BasicSaw", kCatSimpleWave, "A starting point: one saw, open filter, no effects", {Template()}),
        S("BasicLyr", kCatUser, "A starting point: a saw and an octave-up pulse layered",
          {Template(), Mode(kLayer), T2({Osc1(kPulse, 64), Transpose(12), Level(80)})}),

        // ---- Others (199-200)
        S("AudioFlt", kCatSE, "Feed audio input and hold a key: a swept filter and a delay",
          {Template(), Osc1(kAudioIn, 0), Filter(kLp24, 60, 40, 0, 0), Lfo1(kLfoTriangle, 60),
           Patch(3, kSrcLfo1, kDstCutoff1, 30), Delay(2, 30, 50, kDelayDotted8th, kDelayQuarter)}),
        S("ScaleRib", kCatLead, "Slide the ribbon: a minor pentatonic over two octaves",
          {LeadSynth(), RibbonScale(kScaleMinorPentatonic, 2), RibbonFilter(0)}),
    };
}
