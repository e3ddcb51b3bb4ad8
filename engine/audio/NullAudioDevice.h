#pragma once
// The headless device: no sound card, the main thread mixes exactly as many frames as the
// frame's real length is worth at 48 kHz, carrying the leftover fraction to the next frame,
// so a run of frames mixes the same samples on every machine and tests can read them.
//
// With nobody listening (Output::TimeOnly: the headless game without a recording) it keeps
// the same time without making samples: voices advance, loop and end frame for frame as
// when mixed (AudioMixer::Skip), lastBlock stays empty and the meters read silence.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
 public:
  enum class Output { Samples, TimeOnly };
  explicit NullAudioDevice(Output output = Output::Samples) : output_(output) {}

  void Start(AudioMixer& mixer) override;
  void Stop() override;
  void Advance(double realSeconds) override;

  bool running() const { return mixer_ != nullptr; }
  // What the last Advance mixed, interleaved stereo (empty when it mixed nothing).
  std::span<const float> lastBlock() const { return {block_.data(), blockFrames_ * 2}; }
  std::uint64_t framesMixed() const { return framesMixed_; }

 protected:
  // Sees every block right after it was mixed.
  virtual void Consume(std::span<const float> block) { static_cast<void>(block); }

 private:
  Output output_;
  AudioMixer* mixer_ = nullptr;
  double owed_ = 0;  // frames owed to the clock, below one
  std::vector<float> block_;
  std::size_t blockFrames_ = 0;
  std::uint64_t framesMixed_ = 0;
};

}  // namespace engine
