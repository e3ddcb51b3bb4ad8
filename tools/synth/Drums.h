#pragma once
// Drums and hand percussion. Each returns one hit at `velocity` (0..1); noisy ones take a
// seed so every hit of a pattern has its own grain, the same on every run.
#include <cstdint>

#include "tools/synth/Loop.h"

namespace synth {

struct KickTone {
  double punchHz = 150, bodyHz = 50, sweep = 0.03, decay = 0.35, click = 0.25;
};

Sound Kick(double velocity, const KickTone& tone = {});
Sound Snare(double velocity, std::uint64_t seed, double toneHz = 190, double tail = 0.16, double brightness = 1);
Sound Clap(double velocity, std::uint64_t seed);
// Metallic hi-hat; about 0.05 s of `decay` is closed, 0.3 s open.
Sound HiHat(double velocity, std::uint64_t seed, double decay = 0.05);
Sound Shaker(double velocity, std::uint64_t seed, double length = 0.09);
Sound Tambourine(double velocity, std::uint64_t seed);
Sound Conga(double velocity, double hz, bool slap, std::uint64_t seed);
Sound Clave(double velocity);
Sound Cowbell(double velocity);
Sound Rim(double velocity, std::uint64_t seed);
Sound Crash(double velocity, std::uint64_t seed, double seconds = 1.6);
// The orchestral triangle: a high ring with a few inharmonic partials.
Sound Ting(double velocity, double seconds = 1.2);
// One crackle of an old record.
Sound Crackle(double velocity, std::uint64_t seed);

}  // namespace synth
