/*
 * Converts elapsed real seconds into whole frames and has the mixer render or skip them on the
 * calling thread.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

void NullAudioDevice::Start(AudioMixer& mixer) {
  mixer_ = &mixer;
  owed_ = 0;
}

void NullAudioDevice::Stop() {
  mixer_ = nullptr;
  blockFrames_ = 0;
}

void NullAudioDevice::Advance(double realSeconds) {
  blockFrames_ = 0;
  // The negated test also rejects NaN, which would otherwise stick in owed_.
  if (!mixer_ || !(realSeconds > 0)) return;
  owed_ += realSeconds * AudioMixer::SampleRate;
  // 1/60 s is not exact in binary; the slack keeps 800 frames from coming out as 799 + 801.
  const double whole = std::floor(owed_ + 1e-6);
  // May go slightly below zero when the slack rounded up; the next call makes up the difference.
  owed_ -= whole;
  const auto frames = static_cast<std::size_t>(whole);
  framesMixed_ += frames;
  if (output_ == Output::TimeOnly) {
    mixer_->Skip(frames);
    return;
  }
  blockFrames_ = frames;
  if (block_.size() < blockFrames_ * AudioMixer::Channels) block_.resize(blockFrames_ * AudioMixer::Channels);
  mixer_->Mix(block_.data(), blockFrames_);
  Consume(lastBlock());
}

}  // namespace engine
