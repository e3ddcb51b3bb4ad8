/*
 * Turns a component's clip, volume and mute fields into voices on the mixer. Binding is lazy: the
 * first play that passes CanPlay and has a clip joins the main audio system and opens one emitter,
 * which all voices of the source share until Unbind or Detach. Later volume and mute changes reach
 * sounding voices through Sync, which compares the fields with the values last sent and also runs
 * from the audio system's update.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// NaN becomes 0 because std::clamp would pass it through, and a NaN volume never equals
// sentVolume_, so Sync would resend it every time.
float ClampUnit(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

}  // namespace

SJ_REGISTER_COMPONENT(AudioSource, "AudioSource") {
  fields.Add("clip", &AudioSource::clip)
      .Add("volume", &AudioSource::volume_)
      .Add("mute", &AudioSource::mute_)
      .Add("loop", &AudioSource::loop)
      .Add("playOnAwake", &AudioSource::playOnAwake)
      .Add("loopGroup", &AudioSource::loopGroup);
  // So a button or an animation event can start and stop a sound by name.
  fields.Operation("Play", &AudioSource::Play);
  fields.Operation("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() { Unbind(); }

float AudioSource::volume() const { return ClampUnit(volume_); }

void AudioSource::SetVolume(float volume) {
  volume_ = ClampUnit(volume);
  Sync();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  Sync();
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip) {
    Log::Warning(gameObject().path() + ": AudioSource.Play without a clip");
    return;
  }
  if (!Bind()) return;
  // The new voice takes volume and mute directly, so one-shots still sounding are brought to the
  // same values first.
  Sync();
  AudioMixer& mixer = system_->mixer();
  mixer.StopVoice(main_);
  main_ = mixer.StartVoice({clip, emitter_, volume(), mute_, loop, loopGroup});
}

void AudioSource::Stop() {
  if (!system_) return;
  system_->mixer().StopVoice(main_);
  main_ = {};
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!shot) {
    Log::Warning(gameObject().path() + ": AudioSource.PlayOneShot without a clip");
    return;
  }
  if (!Bind()) return;
  Sync();
  // Kept with the voice so Sync can rebuild its gain: scale 0.5 at volume 0.8 starts at 0.4, and
  // lowering the volume to 0.6 sends 0.3.
  const float scale = ClampUnit(volumeScale);
  const VoiceId voice = system_->mixer().StartVoice({std::move(shot), emitter_, volume() * scale, mute_, false, 0});
  if (voice) oneShots_.push_back({voice, scale});
}

bool AudioSource::isPlaying() const { return system_ && system_->mixer().IsVoicePlaying(main_); }

double AudioSource::time() const { return system_ ? system_->mixer().VoiceTime(main_) : 0.0; }

AudioLevel AudioSource::level() const { return system_ ? system_->mixer().Level(emitter_) : AudioLevel{}; }

void AudioSource::OnEnable() {
  // Checking the clip here keeps an empty source from logging Play's warning.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { Unbind(); }

bool AudioSource::CanPlay(const char* what) {
  const Scene* home = scene();
  if (home && home->isLive() && isActiveAndEnabled()) return true;
  Log::Warning((home ? gameObject().path() + ": " : std::string()) + "AudioSource." + what +
               " on a source that is not active in a live scene");
  return false;
}

bool AudioSource::Bind() {
  if (system_) return true;
  AudioSystem* system = AudioSystem::Main();
  if (!system) {
    Log::Warning(gameObject().path() + ": no audio system is running; nothing is played");
    return false;
  }
  system->Add(*this);
  emitter_ = system->mixer().OpenEmitter();
  // No voice exists yet and the first one starts with these values, so they count as sent.
  sentVolume_ = volume();
  sentMute_ = mute_;
  return true;
}

void AudioSource::Unbind() {
  if (!system_) return;
  // Voices stop before their emitter closes, and Detach comes last because it clears system_ and
  // emitter_. The null system_ then makes a second call, such as the destructor's after OnDestroy,
  // do nothing.
  StopAll();
  system_->mixer().CloseEmitter(emitter_);
  system_->Remove(*this);
  Detach();
}

void AudioSource::StopAll() {
  if (!system_) return;
  AudioMixer& mixer = system_->mixer();
  mixer.StopVoice(main_);
  main_ = {};
  for (const OneShot& shot : oneShots_) mixer.StopVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::Sync() {
  // Also clamps what a field write put in, so volume() and the field agree from here on.
  volume_ = volume();
  if (!system_) return;
  AudioMixer& mixer = system_->mixer();
  // Drops finished one-shots, which would otherwise pile up with each PlayOneShot.
  std::erase_if(oneShots_, [&mixer](const OneShot& shot) { return !mixer.IsVoicePlaying(shot.voice); });
  if (volume_ != sentVolume_) {
    mixer.SetVoiceGain(main_, volume_);
    for (const OneShot& shot : oneShots_) mixer.SetVoiceGain(shot.voice, volume_ * shot.scale);
    sentVolume_ = volume_;
  }
  if (mute_ != sentMute_) {
    mixer.SetVoiceMute(main_, mute_);
    for (const OneShot& shot : oneShots_) mixer.SetVoiceMute(shot.voice, mute_);
    sentMute_ = mute_;
  }
}

// Only forgets state. AudioSystem's destructor calls this while looping over its sources, so
// removing the source from that list here would disturb the loop.
void AudioSource::Detach() {
  system_ = nullptr;
  emitter_ = -1;
  main_ = {};
  oneShots_.clear();
}

}  // namespace engine
