#include "engine/base/Random.h"

namespace engine {

namespace {

// 24 random bits over 2^24 - 1 gives both ends of [0, 1].
float UnitFloat(std::mt19937_64& engine) {
  const std::uint64_t bits = engine() >> 40;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

}  // namespace

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 engine(0x5eed5eedULL);
  return engine;
}

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Drawn by hand rather than with uniform_int_distribution so that a seed gives the same
  // numbers with every standard library (desktop and web builds replay each other's runs).
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw;
  do draw = Engine()(); while (draw >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::Value() { return UnitFloat(Engine()); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

std::mt19937_64& VisualRandom::Engine() {
  static std::mt19937_64 engine(0x5eed5eedULL);
  return engine;
}

void VisualRandom::Seed(std::uint64_t seed) { Engine().seed(seed); }

float VisualRandom::Value() { return UnitFloat(Engine()); }

float VisualRandom::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
