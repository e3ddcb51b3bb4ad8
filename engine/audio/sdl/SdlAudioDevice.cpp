#include "engine/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {

SdlAudioDevice::SdlAudioDevice(int bufferFrames) : bufferFrames_(bufferFrames > 0 ? bufferFrames : 512) {}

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
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::Stop() {
  if (device_ != 0) {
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
}

void SdlAudioDevice::Advance(double realSeconds) {
  if (fallback_.running()) fallback_.Advance(realSeconds);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::Channels);
  device->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
