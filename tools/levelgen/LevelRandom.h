#pragma once
// The generator's own random numbers (splitmix64), so a seed gives the same levels with every
// standard library: no std:: engines or distributions.
#include <cstdint>
#include <utility>
#include <vector>

class LevelRandom {
 public:
  explicit LevelRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // A whole number in [0, bound); 0 when bound is not positive.
  int Below(int bound);

  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[Below(i + 1)]);
  }

 private:
  std::uint64_t state_;
};
