#include "engine/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(int bufferFrames)
    : bufferFrames_(bufferFrames > 0 ? std::min(bufferFrames, MaxBufferFrames) : 512) {}

SdlAudioDevice::~SdlAudioDevice() { Stop(); }

void SdlAudioDevice::Start(AudioMixer& mixer) {
  Stop();
  mixer_ = &mixer;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("audio: SDL audio does not start (") + SDL_GetError() + "); playing silently");
    fallback_.Start(mixer);
    return;
  }
  subsystem_ = true;

  SDL_AudioSpec wanted{};
  wanted.freq = AudioMixer::SampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = AudioMixer::Channels;
  wanted.samples = static_cast<Uint16>(bufferFrames_);
  wanted.callback = &SdlAudioDevice::Callback;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts from our format, so the mixer always sees 48 kHz stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device_ == 0) {
    Log::Error(std::string("audio: no audio device opens (") + SDL_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    fallback_.Start(mixer);
    return;
  }
  Log::Info(std::string("audio: playing through SDL driver ") + SDL_GetCurrentAudioDriver());
  // From silence: the first buffers fade in.
  gain_ = 0;
  silent_ = true;
  target_ = 1;
  paused_ = false;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::Stop() {
  if (device_ != 0) {
    if (!paused_) FadeOut();
    // Returns once the callback has finished, so the mixer is free of the audio thread.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  fallback_.Stop();
  mixer_ = nullptr;
  paused_ = false;
}

void SdlAudioDevice::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (device_ == 0) return;
  if (paused) {
    FadeOut();
    SDL_PauseAudioDevice(device_, 1);
  } else {
    target_ = 1;
    SDL_PauseAudioDevice(device_, 0);
  }
}

void SdlAudioDevice::FadeOut() {
  target_ = 0;
  // A fade lasts FadeFrames; the callback reaches it within a buffer or two after that. Wait a
  // little longer than that, in case the device is slow to call back.
  const Uint32 limit = SDL_GetTicks() + 100;
  while (!silent_ && SDL_GetTicks() < limit) SDL_Delay(1);
}

void SdlAudioDevice::Advance(double realSeconds) {
  if (fallback_.running() && !paused_) fallback_.Advance(realSeconds);
}

void SdlAudioDevice::Ramp(float* samples, std::size_t frames, float* gain, float target) {
  constexpr float step = 1.0f / FadeFrames;
  float g = *gain;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    if (g < target) {
      g = std::min(target, g + step);
    } else if (g > target) {
      g = std::max(target, g - step);
    }
    for (int channel = 0; channel < AudioMixer::Channels; ++channel) samples[frame * AudioMixer::Channels + channel] *= g;
  }
  *gain = g;
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::Channels);
  auto* samples = reinterpret_cast<float*>(stream);
  device->mixer_->Mix(samples, frames);
  const float target = device->target_;
  if (device->gain_ != 1 || target != 1) Ramp(samples, frames, &device->gain_, target);
  device->silent_ = device->gain_ == 0 && target == 0;
}

}  // namespace engine
