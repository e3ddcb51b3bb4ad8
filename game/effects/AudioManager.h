#pragma once
// The game's sound effects: fifteen clips loaded at start-up into a table by SFX value, played
// as overlapping one-shots on one source, muted by the player's sound setting. The board's
// beats are not played here: each plug set owns its own looping source.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/Enums.h"
#include "game/util/SingletonComponent.h"

class AudioManager : public SingletonComponent<AudioManager> {
 public:
  SJ_COMPONENT(AudioManager);

  using ClipAction = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  std::vector<engine::Ref<engine::AudioSource>> audioSource = std::vector<engine::Ref<engine::AudioSource>>(3);

 private:
  std::vector<std::shared_ptr<engine::AudioClip>> SFXClip;
  std::vector<std::shared_ptr<engine::AudioClip>> BGMClip;
  engine::Ref<engine::AudioSource> audioSourceBGM;
  engine::Ref<engine::AudioSource> audioSourceSFX;
  engine::RoutineHandle BeatVolumeFunction;

 public:
  // The clip names of the effect table, by SFX value 0 to 14 ("Accept" … "Blender").
  static const std::vector<std::string>& ClipNames();

  engine::StagedRoutine Preload();
  static engine::StagedRoutine LoadAudio(std::string path, ClipAction act);
  void PlaySFX(SFX sfx);
  void PlayBGM(BGM bgm);
  void MuteSound(bool sound);
  void MuteBGM(bool sound);

  // Effects heard since start-up, by SFX value (state dumps and tests read them): an effect
  // counts when its clip started on the unmuted effect source; a muted, missing or
  // out-of-table effect counts nothing.
  int PlayedCount(SFX sfx) const;
  int PlayedTotal() const;
  engine::AudioSource* SFXSource() const { return audioSourceSFX.get(); }
  engine::AudioSource* BGMSource() const { return audioSourceBGM.get(); }
  const std::vector<std::shared_ptr<engine::AudioClip>>& SFXClips() const { return SFXClip; }

 private:
  std::vector<int> played_ = std::vector<int>(15, 0);
  // The mute asked for, kept for the effect source made by Preload.
  bool sfxMuted_ = false;
};
