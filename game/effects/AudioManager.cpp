/*
 * Fills a table of sound clips by SFX value and plays them through two audio sources that are
 * added to the manager's own object on demand. Preload makes the sources and loads the clips one
 * after another through LoadAudio, so the play calls do nothing until it has run. Each play call
 * checks its table, source and clip first and returns quietly or with a warning instead of
 * failing. The mute calls also pass the player's choice on to GameManager.
 */
#include "game/effects/AudioManager.h"

#include <numeric>
#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/routine/Waits.h"
#include "game/board/LevelController.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/util/MDL.h"

namespace {

constexpr float kSfxVolume = 0.75f;

// A source the manager plays through: never started by enabling it.
engine::AudioSource* AddQuietSource(engine::GameObject& object) {
  auto* source = object.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  return source;
}

}  // namespace

SJ_REGISTER_COMPONENT(AudioManager, "AudioManager") { fields.Add("audioSource", &AudioManager::audioSource); }

const std::vector<std::string>& AudioManager::ClipNames() {
  static const std::vector<std::string> names = {
      "Accept", "Decline", "Win",       "Plug", "Unplug",         "Buy",     "Random",  "Coin",
      "GetSkins", "GetInstrument", "LightBulb", "Fan", "WashingMachine", "Toaster", "Blender"};
  return names;
}

engine::StagedRoutine AudioManager::Preload() {
  // A second run reuses the sources of the first rather than stacking more of them.
  if (!audioSourceSFX) audioSourceSFX = AddQuietSource(gameObject());
  if (!audioSourceBGM) audioSourceBGM = AddQuietSource(gameObject());
  // Both tables start again with null slots, so a second run silences each effect until its clip
  // has been loaded again.
  SFXClip.assign(Const::TOTAL_SFX, nullptr);
  BGMClip.assign(Const::TOTAL_BGM, nullptr);
  audioSourceSFX->SetVolume(kSfxVolume);
  // A MuteSound call made before the source existed takes effect here.
  audioSourceSFX->SetMute(sfxMuted_);
  co_await engine::WaitForPhysicsStep{};

  const std::vector<std::string>& names = ClipNames();
  // The position in the name list is the SFX value, so the order of the names must follow the
  // enum. Each load waits at least one physics step, which with fifteen names and the wait above
  // makes sixteen steps or more.
  for (std::size_t value = 0; value < names.size(); ++value) {
    engine::StagedRoutine load = LoadAudio(std::string(Const::SFX_PATH) + names[value],
                                           [this, value](std::shared_ptr<engine::AudioClip> clip) {
                                             // The table is sized by Const::TOTAL_SFX and not by
                                             // the name list, so a clip past its end is dropped.
                                             if (value < SFXClip.size()) SFXClip[value] = std::move(clip);
                                           });
    co_await load;
  }
}

// Path and callback are taken by value so that the routine's frame owns them; a reference to the
// caller's temporary string would dangle after a suspension.
engine::StagedRoutine AudioManager::LoadAudio(std::string path, ClipAction act) {
  std::shared_ptr<engine::AssetRequest> request = engine::AssetStore::Main().LoadAsync<engine::AudioClip>(path);
  while (!request->isDone()) {
    co_await engine::WaitForPhysicsStep{};
  }
  if (act) act(request->As<engine::AudioClip>());
  co_await engine::WaitForPhysicsStep{};
}

void AudioManager::PlaySFX(SFX sfx) {
  if (sfx == SFX::DEFAULT) return;
  const int value = static_cast<int>(sfx);
  if (SFXClip.empty()) return;  // before Preload there is nothing to play
  if (value < 0 || value >= static_cast<int>(SFXClip.size())) {
    MDL::LogWarning(gameObject().name() + ": no sound effect " + std::to_string(value) + " in SFXClip");
    return;
  }
  engine::AudioSource* source = audioSourceSFX.get();
  const std::shared_ptr<engine::AudioClip>& clip = SFXClip[static_cast<std::size_t>(value)];
  // A slot is null until its own load ends, so an effect asked for too early is dropped and not
  // queued.
  if (!source || !clip || !source->isActiveAndEnabled()) return;
  source->clip = clip;
  source->PlayOneShot(clip);
  if (!source->mute()) ++played_[static_cast<std::size_t>(value)];
}

void AudioManager::PlayBGM(BGM bgm) {
  engine::AudioSource* source = audioSourceBGM.get();
  if (!source || BGMClip.empty()) return;
  const int value = static_cast<int>(bgm);
  if (value < 0 || value >= static_cast<int>(BGMClip.size())) {
    MDL::LogWarning(gameObject().name() + ": no music " + std::to_string(value) + " in BGMClip");
    return;
  }
  const std::shared_ptr<engine::AudioClip>& clip = BGMClip[static_cast<std::size_t>(value)];
  if (!clip || !source->isActiveAndEnabled()) return;  // the table is empty until music ships
  source->loop = true;
  source->clip = clip;
  source->Play();
}

void AudioManager::MuteSound(bool sound) {
  sfxMuted_ = sound;
  if (engine::AudioSource* source = audioSourceSFX.get()) source->SetMute(sound);
  // True means muted here, while GameManager is given the opposite sense.
  if (GameManager* game = GameManager::Instance()) game->Sound(!sound);
}

void AudioManager::MuteBGM(bool sound) {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  // The setting changes before the board is told, and audioSourceBGM itself is not touched.
  game->BGM(!sound);
  if (LevelController* board = game->GetLevelController()) board->SetSound();
}

int AudioManager::PlayedCount(SFX sfx) const {
  const int value = static_cast<int>(sfx);
  if (value < 0 || value >= static_cast<int>(played_.size())) return 0;
  return played_[static_cast<std::size_t>(value)];
}

int AudioManager::PlayedTotal() const { return std::accumulate(played_.begin(), played_.end(), 0); }
