#pragma once
// Plays clips from a scene object. Fields:
//   clip         what Play plays
//   volume       0..1 (clamped on set; a value written by an animation track or tween is
//                clamped when the audio system syncs it, once a frame)
//   mute         mixes silence while the clip keeps time, so unmuting resumes where the clip
//                would be had it been audible all along
//   loop         plays the clip round and round
//   playOnAwake  plays each time the source is enabled (true unless a template says otherwise)
//   loopGroup    looping sources with the same non-zero group start on one grid and stay
//                sample-locked: the stems of one board (see AudioMixer.h)
// clip, loop and loopGroup take effect at the next Play.
//
// Voices. Play starts the main voice (restarting it if it plays); PlayOneShot starts an extra
// voice that overlaps everything and ends with its clip. Stop stops the main voice only, so a
// click that was already sounding rings out. Volume and mute apply to every voice of the
// source. Disabling the source or its object stops all of its voices, and so does destroying
// it; a voice never outlives its source.
//
// A source uses AudioSystem::Main() from its first Play on; without one Play logs a warning.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldRegistry.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
 public:
  SJ_COMPONENT(AudioSource);
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;
  int loopGroup = 0;

  float volume() const;
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);

  void Play();
  void Stop();
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);

  // The main voice plays (one-shots do not count).
  bool isPlaying() const;
  // Seconds into the main voice's clip, as of the last mixed block; 0 when it is not playing.
  double time() const;
  // What all voices of this source put into the last mixed block.
  AudioLevel level() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    VoiceId voice;
    float scale;
  };

  bool CanPlay(const char* what);
  bool Bind();
  void Unbind();
  void StopAll();
  // Sends volume and mute to the mixer when they changed since the last send.
  void Sync();
  void Detach();  // the audio system goes away first

  float volume_ = 1;
  bool mute_ = false;
  float sentVolume_ = 1;
  bool sentMute_ = false;
  AudioSystem* system_ = nullptr;
  std::size_t systemSlot_ = 0;
  int emitter_ = -1;
  VoiceId main_;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
