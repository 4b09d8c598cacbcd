#pragma once
// Private to platform/midi: the backends over RtMidi (ALSA sequencer, JACK;
// on JACK the input is our own, PlatMidiJackInput).

#include <memory>

#include "platform/midi/PlatMidi.h"

// True when the ALSA sequencer device exists.
bool PlatMidiAlsaSequencerExists();
// True when a JACK server answers (it is never started for us).
bool PlatMidiJackServerRuns();
// A backend over RtMidi's ALSA or JACK API. When the system cannot be opened
// the backend reports itself unavailable, with the reason in its status text.
std::shared_ptr<PlatMidiBackend> PlatMidiCreateRtBackend(PlatMidiBackendKind kind);
