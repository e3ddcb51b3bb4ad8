/*
 * Mixes parts into a one-shot sound, eases its ends and makes short tones to place in it.
 */
#include "tools/synth/EffectKit.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Oscillator.h"

namespace synth {

// Overlapping parts add up with no limiting. A negative time counts as zero, and `part` must be a
// different sound from `into`, whose size may change.
void Put(Sound& into, double seconds, const Sound& part, double gain) {
  const auto at = static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
  if (into.size() < at + part.size()) into.resize(at + part.size(), 0.0f);
  for (std::size_t i = 0; i < part.size(); ++i) into[at + i] += static_cast<float>(part[i] * gain);
}

void FadeEdges(Sound& sound, double in, double out) {
  const std::size_t rise = std::min(sound.size(), static_cast<std::size_t>(in * kRate) + 1);
  for (std::size_t i = 0; i < rise; ++i) sound[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(rise));
  const std::size_t fall = std::min(sound.size(), static_cast<std::size_t>(out * kRate) + 1);
  for (std::size_t i = 0; i < fall; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(fall);
    // Squaring makes the tail settle gently: halfway through the fade the level is 0.25.
    sound[sound.size() - 1 - i] *= static_cast<float>(x * x);
  }
}

Sound Blip(double hz, double seconds, double velocity) {
  Sound out(static_cast<std::size_t>(seconds * kRate) + 1);
  Oscillator tone, overtone;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A 3 ms attack, then a decay that scales with `seconds`, which must be above zero.
    const double amp = std::min(1.0, t / 0.003) * std::exp(-t / (seconds * 0.35)) * (1.0 - t / seconds);
    out[i] = static_cast<float>((tone.Sine(hz) + 0.2 * overtone.Sine(2 * hz)) / 1.2 * amp * velocity);
  }
  return out;
}

}  // namespace synth
