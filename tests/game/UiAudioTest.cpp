// The audio manager: the effect table loaded one clip after another, effects played as
// overlapping one-shots, and the sound and music mutes.
#include <memory>
#include <set>
#include <string>

#include "engine/asset/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "game/board/LevelController.h"
#include "game/board/SetPlug.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

// Runs the audio manager beside a game manager only, without any screens. A test calls OpenOn
// first and then Preload; until then the pointers are null and no effect source exists.
class UiAudio : public UiFixture {
 protected:
  // The asset root is a parameter so that a test can run on a copy with a file taken out.
  void OpenOn(const fs::path& root) {
    engine::AppConfig config;
    config.dataDir = dataDir;
    config.assetRoot = root;
    app = std::make_unique<engine::HeadlessApp>(config);
    game = app->scene().CreateObject("GameManager")->AddComponent<GameManager>();
    manager = app->scene().CreateObject("AudioManager")->AddComponent<AudioManager>();
  }
  // Runs the preload to its end; the number of clips in the table is sampled every frame.
  void Preload() {
    preload = manager->StartRoutine(manager->Preload());
    // The time limit turns a preload that never ends into a failed assertion below instead of an
    // endless loop.
    while (preload.isRunning() && app->clock().realTime() < 30) {
      app->AdvanceFrame();
      int loaded = 0;
      // Counts filled entries rather than the table's size, because an entry whose clip failed to
      // load stays in the table empty.
      for (const auto& clip : manager->SFXClips()) loaded += clip ? 1 : 0;
      loadedPerFrame.push_back(loaded);
    }
    // A fatal assertion in a helper leaves only the helper, so the calling test still goes on
    // after this failure.
    ASSERT_FALSE(preload.isRunning());
  }
  // A missing source reads as silence, so a check for 0 proves something only where the source is
  // known to exist.
  float Peak(const engine::AudioSource* source) const { return source ? source->level().peak : 0.0f; }

  GameManager* game = nullptr;
  AudioManager* manager = nullptr;
  engine::RoutineHandle preload;
  std::vector<int> loadedPerFrame;
};

TEST_F(UiAudio, PreloadFillsTheEffectTableOneClipAfterAnother) {
  OpenOn(PlayRoot());
  EXPECT_EQ(manager->SFXSource(), nullptr);
  Preload();
  ASSERT_NE(manager->SFXSource(), nullptr);
  ASSERT_NE(manager->BGMSource(), nullptr);
  EXPECT_NE(manager->SFXSource(), manager->BGMSource());
  EXPECT_FLOAT_EQ(manager->SFXSource()->volume(), 0.75f);
  EXPECT_FLOAT_EQ(manager->BGMSource()->volume(), 1.0f);

  ASSERT_EQ(manager->SFXClips().size(), 15u);
  const std::vector<std::string>& names = AudioManager::ClipNames();
  ASSERT_EQ(names.size(), 15u);
  for (std::size_t value = 0; value < names.size(); ++value) {
    const auto& clip = manager->SFXClips()[value];
    ASSERT_TRUE(clip) << names[value];
    // Ties each entry to the file named at the same index: an SFX value serves as the position in
    // both the clip table and the name list.
    EXPECT_EQ(clip, app->assets().Load<engine::AudioClip>("Audio/SFX/" + names[value])) << names[value];
  }
  // Never two loads at once: the table grows by one clip at a time.
  for (std::size_t i = 1; i < loadedPerFrame.size(); ++i) EXPECT_LE(loadedPerFrame[i] - loadedPerFrame[i - 1], 1);
}

TEST_F(UiAudio, AMissingClipLeavesItsEntryEmptyAndTheRestLoads) {
  // The clip is removed from a copy, which leaves the assets used by the other tests whole.
  const fs::path root = CopyOfPlayRoot(dataDir);
  fs::remove(root / "Audio" / "SFX" / "Coin.wav");
  OpenOn(root);
  Preload();
  for (std::size_t value = 0; value < 15; ++value) {
    EXPECT_EQ(static_cast<bool>(manager->SFXClips()[value]), value != static_cast<std::size_t>(SFX::COIN)) << value;
  }
  manager->PlaySFX(SFX::COIN);
  manager->PlaySFX(SFX::WIN);
  // A request that finds an empty entry is not counted, so the counter reflects effects that were
  // started, not calls made.
  EXPECT_EQ(manager->PlayedCount(SFX::COIN), 0);
  EXPECT_EQ(manager->PlayedCount(SFX::WIN), 1);
}

TEST_F(UiAudio, EffectsOverlapInsteadOfCuttingEachOtherOff) {
  OpenOn(PlayRoot());
  Preload();
  manager->PlaySFX(SFX::ACCEPT);
  app->AdvanceFrame();
  const float one = Peak(manager->SFXSource());
  app->AdvanceSeconds(0.2);  // the click is over
  // The source has to be silent here, or the tail of the first click would add to the peak
  // measured next.
  EXPECT_EQ(Peak(manager->SFXSource()), 0.0f);

  manager->PlaySFX(SFX::ACCEPT);
  manager->PlaySFX(SFX::ACCEPT);
  app->AdvanceFrame();
  EXPECT_GT(one, 0.0f);
  // Two equal clicks started in the same frame should add up to about twice the peak of one. With
  // a single peak of 0.2, a click that replaced the other would give 0.2 and an overlap about 0.4,
  // and the bound of 0.3 lies between them.
  EXPECT_GT(Peak(manager->SFXSource()), one * 1.5f);
  EXPECT_EQ(manager->PlayedCount(SFX::ACCEPT), 3);
  EXPECT_EQ(manager->PlayedTotal(), 3);
}

TEST_F(UiAudio, NothingPlaysBeforePreloadOrOutsideTheTable) {
  OpenOn(PlayRoot());
  manager->PlaySFX(SFX::ACCEPT);
  EXPECT_EQ(manager->PlayedTotal(), 0);
  Preload();
  // The table is loaded by now, so these requests are turned down for their values alone: 15 is
  // one past the last index and -1 lies below the first.
  manager->PlaySFX(SFX::DEFAULT);
  manager->PlaySFX(static_cast<SFX>(15));
  manager->PlaySFX(static_cast<SFX>(-1));
  EXPECT_EQ(manager->PlayedTotal(), 0);
  EXPECT_TRUE(LogHas("no sound effect 15"));
  // No music ships: the one-entry music table is empty and nothing starts.
  manager->PlayBGM(BGM{});
  app->AdvanceFrame();
  EXPECT_FALSE(manager->BGMSource()->isPlaying());
}

TEST_F(UiAudio, MutingSoundSilencesEffectsButNotTheBeats) {
  OpenOn(PlayRoot());
  Preload();
  auto* beat = app->scene().CreateObject("Beat")->AddComponent<engine::AudioSource>();
  beat->clip = app->assets().Load<engine::AudioClip>("Audio/Beats/Beat1");
  ASSERT_TRUE(beat->clip);
  // Looping keeps the beat sounding through the frames that follow, so a silent beat could not be
  // explained by the clip having run out.
  beat->loop = true;
  beat->Play();

  manager->MuteSound(true);
  EXPECT_TRUE(manager->SFXSource()->mute());
  // Muting also changes the game setting, with the sense reversed: MuteSound(true) makes Sound()
  // false.
  EXPECT_FALSE(game->Sound());
  manager->PlaySFX(SFX::WIN);
  app->AdvanceFrames(3);
  EXPECT_EQ(Peak(manager->SFXSource()), 0.0f);
  // A request made while muted is dropped, not played silently or held back, which is why the
  // count after unmuting is 1 and not 2.
  EXPECT_EQ(manager->PlayedCount(SFX::WIN), 0);
  EXPECT_FALSE(beat->mute());
  EXPECT_GT(Peak(beat), 0.0f);

  manager->MuteSound(false);
  EXPECT_FALSE(manager->SFXSource()->mute());
  EXPECT_TRUE(game->Sound());
  manager->PlaySFX(SFX::WIN);
  app->AdvanceFrame();
  EXPECT_GT(Peak(manager->SFXSource()), 0.0f);
  EXPECT_EQ(manager->PlayedCount(SFX::WIN), 1);
}

TEST_F(UiAudio, AMuteAskedForBeforePreloadHoldsForTheEffectSource) {
  OpenOn(PlayRoot());
  // There is no effect source to mute yet, so the request has to be remembered and applied when
  // the preload makes one.
  manager->MuteSound(true);
  Preload();
  EXPECT_TRUE(manager->SFXSource()->mute());
}

TEST_F(UiAudio, MutingMusicStoresTheSetting) {
  OpenOn(PlayRoot());
  Preload();
  // The setting must start out on, or the first check below would pass without MuteBGM doing
  // anything.
  ASSERT_TRUE(game->BGM());
  manager->MuteBGM(true);  // no board on screen: only the setting changes
  EXPECT_FALSE(game->BGM());
  manager->MuteBGM(false);
  EXPECT_TRUE(game->BGM());
}

class UiAudioOnTheBoard : public UiFixture {
 protected:
  // Gathers the beats afresh on each call and skips sets without a source. The list is empty when
  // there is no board.
  std::vector<engine::AudioSource*> Beats() const {
    std::vector<engine::AudioSource*> beats;
    if (const LevelController* board = gm()->GetLevelController()) {
      for (const auto& set : board->setPlugs) {
        if (set && set->ItemBeat()) beats.push_back(set->ItemBeat());
      }
    }
    return beats;
  }
};

TEST_F(UiAudioOnTheBoard, TheSoundSettingLeavesTheBeatsAloneTheMusicSettingMutesThem) {
  Boot();
  // With an empty list, the loops below would pass without checking a single beat.
  ASSERT_FALSE(Beats().empty());
  audio()->MuteSound(true);
  for (const engine::AudioSource* beat : Beats()) EXPECT_FALSE(beat->mute());
  audio()->MuteBGM(true);
  for (const engine::AudioSource* beat : Beats()) EXPECT_TRUE(beat->mute());
  audio()->MuteBGM(false);
  for (const engine::AudioSource* beat : Beats()) EXPECT_FALSE(beat->mute());
  // Sound was muted first and never unmuted, so this shows that switching the music off and on
  // leaves the effect source as it was.
  EXPECT_TRUE(audio()->SFXSource()->mute());
}

}  // namespace
}  // namespace ui_test
