/*
 * Steps a 64-bit counter and scrambles it into noise and seeds.
 */
#include "tools/synth/Random.h"

namespace synth {

std::uint64_t Random::NextBits() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly, so the result never rounds up to 1.
double Random::Uniform() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

double Random::Bipolar() { return Uniform() * 2.0 - 1.0; }

// Unequal multipliers make the arguments' order matter, and the offsets let zeros still
// contribute.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  Random mix(a * 0x100000001B3ull ^ (b + 0x9E3779B97F4A7C15ull) * 31 ^ (c + 7) * 0xC2B2AE3D27D4EB4Full);
  return mix.NextBits();
}

}  // namespace synth
