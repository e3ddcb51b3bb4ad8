#pragma once
// The seeded random source every draw in a run goes through, so that a seed replays a run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float Value();

 private:
  static std::mt19937_64& Engine();
};

// The draws of what is only seen (particles, sparkles). They come from their own stream, so a
// spark more or less never shifts the numbers the game's rules draw from Random (rewards, time-
// trial boards, replays); it is seeded too, so the same run draws the same pictures.
class VisualRandom {
 public:
  static void Seed(std::uint64_t seed);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float Value();

 private:
  static std::mt19937_64& Engine();
};

}  // namespace engine
