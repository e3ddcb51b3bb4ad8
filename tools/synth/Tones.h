#pragma once
// Pitched instruments. Each renders one note: `hz`, held for `held` seconds, at `velocity`
// (0..1), and returns the whole sound including its release, peaking near `velocity`.
#include <cstdint>

#include "tools/synth/Loop.h"

namespace synth {

// A subtractive voice: oscillators into a low-pass whose cutoff opens on the note and closes.
struct SynthPatch {
  double saw = 1, square = 0, pulseWidth = 0.5, triangle = 0, sub = 0;
  int unison = 1;
  double detuneCents = 0;
  double cutoff = 2000, keyTrack = 0;    // Hz, plus keyTrack x the note's pitch
  double filterEnv = 0, filterDecay = 0.2, q = 0.7;
  double attack = 0.005, decay = 0.3, sustain = 0.7, release = 0.1;
  double vibrato = 0, vibratoHz = 5.5, vibratoDelay = 0.25;  // depth in semitones
  double drive = 0;
};

Sound Synth(const SynthPatch& patch, double hz, double held, double velocity);
// A struck string: bright partials that fade, the high ones first.
Sound Keys(double hz, double held, double velocity, double brightness = 0.5);
// A tine piano from two-operator FM.
Sound ElectricPiano(double hz, double held, double velocity);
// FM with an inharmonic ratio: glockenspiel, music box, chime.
Sound Bell(double hz, double held, double velocity, double ratio = 3.5, double ring = 1.2);
Sound Marimba(double hz, double held, double velocity);
// A plucked string (Karplus-Strong); `damping` near 1 rings, lower mutes.
Sound Pluck(double hz, double held, double velocity, double damping, std::uint64_t seed);
Sound Organ(double hz, double held, double velocity);
Sound Flute(double hz, double held, double velocity, std::uint64_t seed);

}  // namespace synth
