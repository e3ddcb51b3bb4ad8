#pragma once
// The application's audio: the mixer, the device that pulls it, and the sources that play
// through it. The application owns one and calls Update once a frame, after late work and the
// freeing of destroyed objects (step 8 of the frame in Application.h) and before the store
// flushes and the frame renders, with the frame's real length: audio runs in real time, so a
// paused game clock (timeScale 0) does not stop the music. Running it there means the block it
// mixes already holds every Play, Stop, volume tween and destruction of the frame.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource;

class AudioSystem {
 public:
  // Without a device it mixes into the null device.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& mixer() { return *mixer_; }
  AudioDevice& device() { return *device_; }
  // Stops the current device and starts this one on the same mixer.
  void SetDevice(std::unique_ptr<AudioDevice> device);

  // Sends this frame's volume and mute changes, lets the device mix (the null device mixes
  // `realDelta` seconds here) and takes in voices that ended.
  void Update(double realDelta);

  static AudioSystem* Main();
  static void SetMain(AudioSystem* system);

 private:
  friend class AudioSource;
  void Add(AudioSource& source);
  void Remove(AudioSource& source);

  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
