#pragma once
// The state of play: the player record and skins, the board on screen, the level, the mode
// and the clocks. Start-up and the frame loop live in GameManager.cpp, board loading in
// GameManagerLoading.cpp, the life of one game in GameManagerPlayFlow.cpp.
//
// Setting Vibrate, Sound, BGM, LatestLevel, Money, BestTime or BestBoard stores the whole
// record at once; Tutorial and UnlockableInstrument are stored with the next of those.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/physics/RopeSimulation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/core/SkinArrays.h"
#include "game/core/UserData.h"
#include "game/level/LevelControllerEnvironment.h"
#include "game/util/SingletonComponent.h"

class LevelController;
class RotatorCamera;
class ScreenOptimizer;

class GameManager : public SingletonComponent<GameManager> {
 public:
  SJ_COMPONENT(GameManager);

  bool isCreative = false;
  bool isLimitMove = false;
  bool isCreativeBoard = false;
  bool isCreativeInstrumentColor = false;
  bool isEditor = false;
  bool isTesting = false;
  std::int32_t levelTesting = 0;
  bool isCreativeSocket = false;
  bool isShadow = true;
  bool bgWhite = false;
  std::vector<INSTRUMENT> instrumentType;
  engine::Ref<RotatorCamera> rotatorCamera;
  engine::Ref<engine::Light> dirLight;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<ScreenOptimizer> optimizer;

 private:
  UserData userData;
  engine::Ref<LevelController> levelController;
  LevelControllerEnvironment levelControllerEnvironment;
  engine::Ref<engine::GameObject> environment;
  std::int32_t level = 0;
  std::int32_t tempColor = 0;
  std::int32_t counterColor = 0;
  std::int32_t tempMoney = 0;
  std::vector<engine::Ref<engine::RopeSimulation>> ropeSimulations;
  float timeplayIntersitial = 0;
  bool isGameplay = false;

 public:
  bool isTimeTrial = false;

 private:
  std::int32_t totalMoves = 0;
  float totalTimePlay = 0;

 public:
  float timeTrialCurrTimeLimit = 60;
  float totalTimePlayTimeTrial = 0;
  std::int32_t totalStageTimeTrial = 0;
  bool onLoad = false;

 private:
  engine::Ref<engine::GameObject> goTemp;
  engine::Ref<LevelController> lcTemp;
  LevelControllerEnvironment lceTemp;

 public:
  std::array<std::array<bool, SkinArrays::SKINS>, SkinArrays::CATEGORIES> skinBought = SkinArrays{}.skinBought;
  std::array<int, SkinArrays::CATEGORIES> skinUsed{};
  std::array<int, SkinArrays::CATEGORIES> totalSkin{};

  // Properties.
  bool Vibrate() const { return userData.vibrate; }
  void Vibrate(bool value);
  bool Sound() const { return userData.sound; }
  void Sound(bool value);
  bool BGM() const { return userData.BGM; }
  void BGM(bool value);
  std::int32_t LatestLevel() const { return userData.latestLevel; }
  void LatestLevel(std::int32_t value);
  std::int32_t Money() const { return userData.money; }
  void Money(std::int32_t value);
  std::int32_t Level() const { return level; }
  void Level(std::int32_t value) { level = value; }
  LevelController* GetLevelController() const { return levelController.get(); }
  void SetLevelController(LevelController* board);
  std::int32_t TempMoney() const { return tempMoney; }
  bool IsGameplay() const { return isGameplay; }
  void IsGameplay(bool value) { isGameplay = value; }
  bool Tutorial() const { return userData.tutorial; }
  void Tutorial(bool value) { userData.tutorial = value; }
  std::int32_t UnlockableInstrument() const { return userData.unlockableInstrument; }
  // Held in its range like the stored members, so counting on at the top never overflows.
  void UnlockableInstrument(std::int32_t value) {
    userData.unlockableInstrument = std::clamp(value, UserData::MIN_INSTRUMENT, UserData::MAX_INSTRUMENT);
  }
  std::int32_t TotalMoves() const { return totalMoves; }
  void TotalMoves(std::int32_t value) { totalMoves = value; }
  float BestTime() const { return userData.bestTime; }
  void BestTime(float value);
  float BestBoard() const { return userData.bestBoard; }
  void BestBoard(float value);

  // Read-only views for screens, tests and state dumps.
  const UserData& GetUserData() const { return userData; }
  const LevelControllerEnvironment& GetLevelControllerEnvironment() const { return levelControllerEnvironment; }
  engine::GameObject* Environment() const { return environment.get(); }
  float TotalTimePlay() const { return totalTimePlay; }
  float TimeplayIntersitial() const { return timeplayIntersitial; }
  std::int32_t TempColor() const { return tempColor; }
  std::int32_t CounterColor() const { return counterColor; }
  const std::vector<engine::Ref<engine::RopeSimulation>>& RopeSimulations() const { return ropeSimulations; }
  // The number of the map the board on screen was built from (0 before the first board).
  std::int32_t MapOnScreen() const { return mapOnScreen; }

  // Start-up and frame loop.
  engine::StagedRoutine Preload();
  void SoundCheck();
  void CreativeBoardInstrument();
  void CreativeInstrumentColor();
  void SetShadow();
  void CreativeSocket();
  void SetBoolBG();
  void CullingMask(std::int32_t value);
  void ResetTime();
  bool InterstitialTimeChecker() const;

  // Board loading. A map that cannot be fetched or read is logged and map 1 is built in its
  // place; if map 1 fails too, the load ends with no board, the camera drawing and onLoad clear.
  engine::StagedRoutine LoadLevel(bool latestLevel, bool nextLevel, bool retryLevel, std::int32_t chooseLevel);
  engine::StagedRoutine TemporaryLoad(bool random);
  engine::StagedRoutine TimeTrialLoadStage();
  engine::StagedRoutine ShrinkLevel();
  void ChangePOVCamera(DIFFICULTY diff);
  void ChangeBackgroundColor();

  // Play flow.
  void StartGame(bool isTimeTrial);
  engine::StagedRoutine _StartGame(bool isTimeTrial);
  // Judges the board after a drop or when the trial clock runs out. A board that is not live
  // (already won, lost or timed out) only has its beats rechecked.
  void FinishGame();
  void RetryLevel();
  void Home();
  engine::StagedRoutine _Home();
  void AddLatestLevel();
  void CheckBestTimeTrial(float currBestTime, float currBestBoard);
  engine::StagedRoutine Wait(std::function<void()> action, float time);

  // Skin arrays in the store (no flush of their own).
  void SaveSkinBought();
  void SaveSkinUsed();
  void SaveTotalSkin();
  void LoadSkinBought();
  void LoadSkinUsed();
  void LoadTotalSkin();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void SaveUserData();
  // The time trial's clock label: whole seconds left, truncated toward zero, and "s".
  void ShowTrialTimer();
  void FadeBackgroundTo(engine::Color colour);

  // Loading steps shared by the three loading routines (GameManagerLoading.cpp).
  std::int32_t ChooseDirectMap(bool latestLevel, bool retryLevel, std::int32_t chooseLevel);
  std::int32_t ChooseTemporaryMap(bool random);
  // Fetches and parses map `map` into fetchedMap; leaves it empty (and logs why) on failure.
  engine::StagedRoutine FetchMap(std::int32_t map);
  // Builds map `map` straight under environment; builtMap tells whether it could be read.
  engine::StagedRoutine BuildOnScreen(std::int32_t map);
  // Builds map `map` under goTemp; builtMap tells whether it could be read.
  engine::StagedRoutine BuildOffScreen(std::int32_t map);
  // Destroys the board on screen, or makes the holder when there is none yet.
  void ClearEnvironment();
  void PlaceEnvironment(engine::Vec3 world);
  void SwapInOffScreenBoard();
  void CollectRopes();
  void SetRopesSimulating(bool on);
  // Ropes held still, then the slide in from the right with its overshoot.
  engine::StagedRoutine SlideInBoard();
  // A load whose map, and map 1 after it, could not be read: no board, the camera draws
  // again and the next load may run.
  void EndFailedLoad();
  void ShowTrialBoardCount();

  std::optional<LevelControllerEnvironment> fetchedMap;
  bool builtMap = false;
  std::int32_t builtMapNumber = 0;  // the map of the last build that could be read
  std::int32_t mapOnScreen = 0;
};
