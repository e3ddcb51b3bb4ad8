#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"

namespace engine {
namespace {
AudioSystem* mainSystem = nullptr;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : mixer_(std::make_unique<AudioMixer>()),
      device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
  device_->Start(*mixer_);
}

AudioSystem::~AudioSystem() {
  // The device first: after Stop no thread reads the mixer, so it can go with its clips.
  device_->Stop();
  for (AudioSource* source : sources_) source->Detach();
  if (mainSystem == this) mainSystem = nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  device_->Stop();
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  device_->Start(*mixer_);
}

void AudioSystem::Update(double realDelta) {
  for (AudioSource* source : sources_) source->Sync();
  // Before and after: a hardware device ended voices since last frame, the null device in
  // this very Advance, and either way their slots are free for the next frame.
  mixer_->CollectEnded();
  device_->Advance(realDelta);
  mixer_->CollectEnded();
}

AudioSystem* AudioSystem::Main() { return mainSystem; }

void AudioSystem::SetMain(AudioSystem* system) { mainSystem = system; }

void AudioSystem::Add(AudioSource& source) {
  source.system_ = this;
  source.systemSlot_ = sources_.size();
  sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
  const std::size_t slot = source.systemSlot_;
  if (slot >= sources_.size() || sources_[slot] != &source) return;
  sources_[slot] = sources_.back();
  sources_[slot]->systemSlot_ = slot;
  sources_.pop_back();
}

}  // namespace engine
