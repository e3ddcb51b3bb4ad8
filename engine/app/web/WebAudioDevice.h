#pragma once
// The page's sound: the mixer played through Web Audio. A script processor node pulls the mix
// on the page's own thread in blocks of BufferFrames at 48 kHz stereo (the context is asked for
// the mixer's rate, so nothing is resampled on our side and the stems stay sample-locked).
// Browsers start audio only after a gesture: the context starts suspended and resumes on the
// first touch, click or key. A hidden page suspends it, as a phone app's sound pauses.
#include <cstddef>

#include "engine/audio/AudioDevice.h"

namespace engine {

class WebAudioDevice final : public AudioDevice {
 public:
  // 1024 frames are 21 ms at 48 kHz: what a frame of the game may take before the sound
  // would run dry, since the mix is pulled on the thread that runs the frames.
  static constexpr int BufferFrames = 1024;

  ~WebAudioDevice() override;
  void Start(AudioMixer& mixer) override;
  void Stop() override;
  void SetPaused(bool paused);

  // Called by the page's audio node: the next `frames` frames of the mix, interleaved.
  static void MixInto(float* out, std::size_t frames);

 private:
  AudioMixer* mixer_ = nullptr;
};

}  // namespace engine
