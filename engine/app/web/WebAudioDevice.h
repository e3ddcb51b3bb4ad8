#pragma once
// The page's sound: the mixer played through Web Audio at 48 kHz stereo (the context is asked
// for the mixer's rate, so nothing is resampled on our side and the stems stay sample-locked),
// by the first of these the page can do:
//
//   ring     an audio worklet node (web/audio-worklet.js) reads a ring that the mixer fills on
//            a thread of its own (WebAudioRing), as the desktop's audio thread does: the game's
//            frames, however long, do not starve it, so the ring stays a few render calls deep.
//            Needs the build with threads, which needs a cross-origin isolated page.
//   queue    the same node, fed with chunks the page's main thread mixes whenever the worklet
//            reports what it played; the queue must outlast the longest frame between reports.
//
// Both queues start shallow and keep what was missing more after each underrun, so each device
// settles at the least depth that holds on it.
//   script   a script processor node, pulled on the main thread in blocks of BufferFrames, for
//            browsers without audio worklets.
//
// The context asks for the least latency the device offers. Browsers start audio only after a
// gesture: the context starts suspended and resumes on the first touch, click or key. A hidden
// page suspends it, as a phone app's sound pauses. The page's console gets one line with the
// latency from the mix to the speaker and each of its terms; Module.sjAudio.stats keeps the
// worklet's figures (frames played, underrun, audible) for the page's tests and bench.
#include <cstddef>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class WebAudioRing;

class WebAudioDevice final : public AudioDevice {
 public:
  // 1024 frames are 21 ms at 48 kHz: what a frame of the game may take before the script
  // processor would run dry, since it is pulled on the thread that runs the frames.
  static constexpr int BufferFrames = 1024;
  // The deepest the main thread's message queue grows after underruns: 256 ms, a long frame
  // of a slow device (the ring's limit is WebAudioRing::MaxQueueFrames).
  static constexpr int MaxMessageQueueFrames = 12288;

  WebAudioDevice();
  ~WebAudioDevice() override;
  void Start(AudioMixer& mixer) override;
  void Stop() override;
  void SetPaused(bool paused);
  // Stops the mixer's own thread, if it runs: the mix is pulled on the main thread from then
  // on (the page's audio worklet did not load, and a script processor plays instead).
  void MixOnMainThread();

  // Called by the page's audio node on the main thread: the next `frames` frames of the mix,
  // interleaved.
  static void MixInto(float* out, std::size_t frames);

 private:
  AudioMixer* mixer_ = nullptr;
  std::unique_ptr<WebAudioRing> ring_;
};

}  // namespace engine
