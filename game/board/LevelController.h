#pragma once
// The root of every board: gathers its parts, starts the sets with their beats and
// instruments, applies the player's skins, and answers win, lose, moves left and coin reward.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "game/core/Enums.h"

class Holder;
class InstrumentPad;
class LightBulb;
class Pad;
class Plug;
class SetPlug;

class LevelController : public engine::Component {
 public:
  SJ_COMPONENT(LevelController);

  DIFFICULTY difficulty = DIFFICULTY::EASY;
  int limitMove = 0;

 private:
  std::vector<std::shared_ptr<engine::AudioClip>> songs;

 public:
  engine::Ref<Pad> pad;
  std::vector<engine::Ref<Plug>> plugs;
  std::vector<engine::Ref<Holder>> holders;  // socket k is holders[k - 1]
  std::vector<engine::Ref<SetPlug>> setPlugs;
  std::vector<engine::Ref<LightBulb>> lightbulbs;
  engine::Ref<InstrumentPad> instrumentPad;

  const std::vector<std::shared_ptr<engine::AudioClip>>& Songs() const { return songs; }
  void SetSongs(std::vector<std::shared_ptr<engine::AudioClip>> clips) { songs = std::move(clips); }

  engine::StagedRoutine _Init();
  void Init();
  void ChangeInstrument();
  void SetSound();
  void SetSoundAds(bool isActive);
  void SoundChecker();
  void SoundOff();
  bool WinChecker() const;
  // In limited-move mode with no move left (a press is then refused).
  bool LoseChecker() const;
  int LimitMoveLeft() const;
  // A released plug is still on its way to its socket.
  bool AnyPlugGliding() const;
  int MoneyCounter() const;
  void ResetAll();
  void ChangeSkinPlug(int value);
  void ChangeSkinRope(int value);
  void ChangePad(int value);
  // Socket number k (1-based); none, with a warning naming the board and k, when out of range.
  Holder* Socket(int k) const;

  static std::string CamelCase(std::string s);
  static std::string PascalCase(std::string s);

  // The instrument templates set-up swaps in: the fan for a locked instrument
  // ("Prefabs/Instruments/Fan"), and in editor mode the camel form of the authored type
  // ("Prefabs/Instruments/washing").
  static std::string LockedInstrumentPath();
  static std::string EditorInstrumentPath(INSTRUMENT type);

  // The board has had its solved celebration (Celebration.h); a reset clears it.
  bool Celebrated() const { return celebrated; }
  void Celebrated(bool done) { celebrated = done; }

  // The loop grid the beats of this board share, so their stems stay sample-locked.
  int BeatLoopGroup() const;
  // The real time at which the board's beat grid began: when its first beat was asked for its
  // group. Instruments keep time from it (the clock is the same on every run, the audio
  // device's position is not).
  double BeatGridStart() const;
  // A loop grid no board has used yet.
  static int NewBeatLoopGroup();

 private:
  void GatherPad();
  void GatherPlugs();
  void GatherHolders();
  void GatherSetPlugs();
  void GatherLightbulbs();
  void ReplaceInstruments();
  // Starts set i with its song and instrument (none, with a warning, past the end of either).
  void StartSet(std::size_t i);
  // Starts plug j of `set` in its start socket at the set's height.
  void StartPlug(const SetPlug& set, std::size_t j);

  mutable int beatLoopGroup = 0;
  mutable double beatGridStart = 0;
  bool celebrated = false;
};
