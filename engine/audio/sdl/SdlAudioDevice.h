#pragma once
// The sound card, through SDL2. SDL's audio thread calls back for each buffer and the callback
// pulls the mixer directly; SDL converts our float stereo 48 kHz to whatever the hardware
// wants. When no device opens (no sound server, a sandbox) the error is logged and the mix
// runs on the null device instead, so the game plays on silently with the same timing.
//
// The output never jumps: it fades in from silence when the device starts or resumes, and
// fades out to silence before the device pauses or closes, each over a few milliseconds, so
// starting, stopping and pausing make no click.
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // Frames of one fade, at 48 kHz: 10 ms.
  static constexpr int FadeFrames = 480;
  // The largest buffer taken: 1024 frames, about 21 ms.
  static constexpr int MaxBufferFrames = 1024;

  // `bufferFrames`: frames per callback (at most MaxBufferFrames); smaller is lower latency
  // and more wake-ups.
  explicit SdlAudioDevice(int bufferFrames = 512);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Start(AudioMixer& mixer) override;
  void Stop() override;
  void Advance(double realSeconds) override;

  // Fades out and stops pulling the mixer (the game is minimised), or fades back in where
  // the music was. Paused, the null device in the fallback's place stands still as well.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // SDL's device is open and pulling.
  bool opened() const { return device_ != 0; }
  // No device could be opened: the null device mixes in its place.
  bool fellBack() const { return fallback_.running(); }
  int bufferFrames() const { return bufferFrames_; }

  // The gain ramp the callback applies to `frames` interleaved stereo frames, moving `gain`
  // toward `target` by 1/FadeFrames a frame. Public for tests.
  static void Ramp(float* samples, std::size_t frames, float* gain, float target);

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  // Asks the callback to fade to silence and waits (a few buffers at most) until it has.
  void FadeOut();

  int bufferFrames_;
  AudioMixer* mixer_ = nullptr;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  bool paused_ = false;
  NullAudioDevice fallback_;
  std::atomic<float> target_{1};   // the gain the callback moves to
  std::atomic<bool> silent_{true}; // the callback's gain is 0 and its target too
  float gain_ = 0;                 // the callback's own
};

}  // namespace engine
