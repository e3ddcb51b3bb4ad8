#include "engine/audio/AudioClip.h"

#include <algorithm>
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
      int16Store_(std::move(samples.samples)) {
  // A view past the buffer's end would read memory nobody gave it.
  const std::size_t first = std::min(samples.first, int16Store_.size());
  int16_ = std::span<const std::int16_t>(int16Store_).subspan(first, std::min(samples.count, int16Store_.size() - first));
  DropPartialFrame();
}

void AudioClip::DropPartialFrame() {
  const std::size_t whole = channels_ == 0 ? 0 : sampleCount() - sampleCount() % static_cast<std::size_t>(channels_);
  const std::size_t first = format_ == Format::Int16 ? static_cast<std::size_t>(int16_.data() - int16Store_.data()) : 0;
  int16Store_.resize(format_ == Format::Int16 ? first + whole : 0);
  float_.resize(format_ == Format::Float ? whole : 0);
  // A clip is kept for long: no room beyond its samples (a buffer that has none already is
  // left where it is).
  int16Store_.shrink_to_fit();
  float_.shrink_to_fit();
  int16_ = std::span<const std::int16_t>(int16Store_).subspan(first);
}

double AudioClip::lengthSeconds() const {
  return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  if (channel < 0 || channel >= channels_ || frame >= frames()) return 0.0f;
  return samples()[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)];
}

}  // namespace engine
