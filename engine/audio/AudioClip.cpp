#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 0),
      channels_(channels > 0 ? channels : 0),
      format_(Format::Float),
      float_(std::move(samples)) {
  DropPartialFrame();
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, Pcm16 samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 0),
      channels_(channels > 0 ? channels : 0),
      format_(Format::Int16),
      int16_(std::move(samples.samples)) {
  DropPartialFrame();
}

void AudioClip::DropPartialFrame() {
  const std::size_t whole = channels_ == 0 ? 0 : sampleCount() - sampleCount() % static_cast<std::size_t>(channels_);
  int16_.resize(format_ == Format::Int16 ? whole : 0);
  float_.resize(format_ == Format::Float ? whole : 0);
  // A clip is kept for long: no room beyond its samples.
  int16_.shrink_to_fit();
  float_.shrink_to_fit();
}

double AudioClip::lengthSeconds() const {
  return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  if (channel < 0 || channel >= channels_ || frame >= frames()) return 0.0f;
  return samples()[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

}  // namespace engine
