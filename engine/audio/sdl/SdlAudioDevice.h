#pragma once
// The sound card, through SDL2. SDL's audio thread calls back for each buffer and the callback
// pulls the mixer directly; SDL converts our float stereo 48 kHz to whatever the hardware
// wants. When no device opens (no sound server, a sandbox) the error is logged and the mix
// runs on the null device instead, so the game plays on silently with the same timing.
#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // `bufferFrames`: frames per callback; smaller is lower latency and more wake-ups.
  explicit SdlAudioDevice(int bufferFrames = 512);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Start(AudioMixer& mixer) override;
  void Stop() override;
  void Advance(double realSeconds) override;

  // SDL's device is open and pulling.
  bool opened() const { return device_ != 0; }
  // No device could be opened: the null device mixes in its place.
  bool fellBack() const { return fallback_.running(); }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  int bufferFrames_;
  AudioMixer* mixer_ = nullptr;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  NullAudioDevice fallback_;
};

}  // namespace engine
