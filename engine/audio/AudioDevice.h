#pragma once
// Where the mix goes. A device pulls AudioMixer::Mix: a hardware device from its own thread
// at its own pace, the null and recording devices from the main thread in Advance, in step
// with the simulated clock. Start and Stop come from the main thread; after Stop returns the
// device no longer touches the mixer.
namespace engine {

class AudioMixer;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Start(AudioMixer& mixer) = 0;
  virtual void Stop() = 0;
  // Called once a frame with the frame's real length; devices with their own clock ignore it.
  virtual void Advance(double realSeconds) { static_cast<void>(realSeconds); }
};

}  // namespace engine
