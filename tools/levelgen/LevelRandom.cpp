/*
 * Steps a 64-bit counter and scrambles each value, so equal seeds give equal sequences; the state
 * is all that persists.
 */
#include "tools/levelgen/LevelRandom.h"

std::uint64_t LevelRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int LevelRandom::Below(int bound) {
  if (bound <= 0) return 0;
  return static_cast<int>((Next() >> 11) % static_cast<std::uint64_t>(bound));
}
