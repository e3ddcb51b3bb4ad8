#pragma once
// Small helpers for one-shot sounds: placing parts on a timeline and easing the ends.
#include "tools/synth/Loop.h"

namespace synth {

// Adds `part` at `seconds`, growing `into` as needed.
void Put(Sound& into, double seconds, const Sound& part, double gain = 1);
// A fade-in and a fade-out (seconds) so the sound neither starts nor stops on a step.
void FadeEdges(Sound& sound, double in, double out);
// A soft sine blip with a touch of second harmonic, for interface taps.
Sound Blip(double hz, double seconds, double velocity = 1);

}  // namespace synth
