#pragma once
// The generator's own noise source (splitmix64): the same seed gives the same sound on every
// machine and every run, which std::rand and the standard distributions do not promise.
#include <cstdint>

namespace synth {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t NextBits();
  double Uniform();  // [0, 1)
  double Bipolar();  // [-1, 1)

 private:
  std::uint64_t state_;
};

// A seed from a few integers, so each hit of a pattern gets its own grain of noise.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0);

}  // namespace synth
