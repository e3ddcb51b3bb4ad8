#pragma once
// A decoded sound: interleaved float samples in [-1, 1] at one sample rate. Clips are decoded
// whole when loaded; the game's clips are short effects and loops.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/asset/Asset.h"

namespace engine {

class AudioClip final : public Asset {
 public:
  // `samples` is interleaved by channel; a trailing partial frame is dropped.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  AssetKind kind() const override { return AssetKind::AudioClip; }

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
  double lengthSeconds() const;

  const std::vector<float>& samples() const { return samples_; }
  // The sample of one channel in one frame; 0 outside the clip.
  float Sample(std::size_t frame, int channel) const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace engine
