#pragma once
// Clips whose every sample a test can predict: constant levels, ramps (each frame names its
// own position) and sines.
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace testing_support {

inline std::shared_ptr<engine::AudioClip> Level(float value, std::size_t frames, int rate = 48000, int channels = 2) {
  return std::make_shared<engine::AudioClip>("level", rate, channels,
                                             std::vector<float>(frames * static_cast<std::size_t>(channels), value));
}

// Mono, frame i holds i * step: exact in float for the sizes the tests use.
inline std::shared_ptr<engine::AudioClip> Ramp(std::size_t frames, float step, int rate = 48000) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) * step;
  return std::make_shared<engine::AudioClip>("ramp", rate, 1, std::move(samples));
}

inline float SineAt(double hz, double seconds, float amplitude) {
  return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * seconds));
}

inline std::shared_ptr<engine::AudioClip> Sine(double hz, double seconds, int rate, float amplitude) {
  const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) samples[i] = SineAt(hz, static_cast<double>(i) / rate, amplitude);
  return std::make_shared<engine::AudioClip>("sine", rate, 1, std::move(samples));
}

}  // namespace testing_support
