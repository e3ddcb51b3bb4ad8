#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 0),
      channels_(channels > 0 ? channels : 0),
      samples_(std::move(samples)) {
  if (channels_ == 0) {
    samples_.clear();
    return;
  }
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

double AudioClip::lengthSeconds() const {
  return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  if (channel < 0 || channel >= channels_ || frame >= frames()) return 0.0f;
  return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

}  // namespace engine
