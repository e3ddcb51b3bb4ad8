// Bringing boards onto the screen: choosing the map, building it (straight into the holder, or
// off-screen and swapped in), the slide in and out, the camera's view and the background cycle.
#include <string>

#include "engine/asset/AppDataFolder.h"
#include "engine/asset/AssetStore.h"
#include "engine/base/Random.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweener.h"
#include "game/board/LevelController.h"
#include "game/board/ResourceManager.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/level/MapBuildReport.h"
#include "game/level/MapFile.h"
#include "game/level/MapPlacement.h"
#include "game/level/TemplateTable.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIManager.h"
#include "game/util/Chronos.h"
#include "game/util/MDL.h"

namespace {

// Stops of the holder along x. A new board starts at 10, runs past the middle to -0.5 and settles
// at 0; a leaving one first backs up to 0.5 and then goes out to -10.
const engine::Vec3 kOffRight{10, 0, 0};
const engine::Vec3 kOvershoot{-0.5f, 0, 0};
const engine::Vec3 kRest{0, 0, 0};
const engine::Vec3 kNudgeRight{0.5f, 0, 0};
const engine::Vec3 kOffLeft{-10, 0, 0};

constexpr double kLoadPollSeconds = 0.3;
constexpr double kRopeSettleSeconds = 0.1;
constexpr double kSlideHeadStartSeconds = 0.1;
constexpr double kShrinkSeconds = 0.7;
constexpr float kTrialBadgeSeconds = 2.0f;
// The map shown when the asked-for one cannot be read.
constexpr std::int32_t kFallbackMap = 1;
// Layer 0 only: what the camera draws between loads.
constexpr std::int32_t kDrawBoardLayer = 1;

// Maps 1 to TOTAL_LEVEL - 1: the last map is reached only by its own number.
std::int32_t RandomMap() { return engine::Random::Range(1, Const::TOTAL_LEVEL); }

void Slide(engine::Transform& holder, engine::Vec3 first, float firstSeconds, engine::Vec3 then,
           float thenSeconds) {
  // Only the first move is started here, and the call returns at once. The second starts on
  // completion, by which time the holder may be gone, hence the Ref.
  const engine::Ref<engine::Transform> target = &holder;
  engine::Tweener::Main().Move(holder, first, firstSeconds).OnComplete([target, then, thenSeconds] {
    if (engine::Transform* live = target.get()) engine::Tweener::Main().Move(*live, then, thenSeconds);
  });
}

}  // namespace

// ---- map choice ----

std::int32_t GameManager::ChooseDirectMap(bool latestLevel, bool retryLevel, std::int32_t chooseLevel) {
  // The order of the tests is the priority: testing beats the latest level, which beats a retry,
  // which beats the chosen level.
  if (isTesting) {
    level = levelTesting;
    return levelTesting;
  }
  if (latestLevel) {
    level = LatestLevel();
    // Past the last map, level keeps the player's real number while the map is drawn at random. If
    // TOTAL_LEVEL were 100, a latest level of 120 would give level 120 on some map from 1 to 99.
    return LatestLevel() > Const::TOTAL_LEVEL ? RandomMap() : LatestLevel();
  }
  if (retryLevel) return level;
  level = chooseLevel;
  return chooseLevel;
}

std::int32_t GameManager::ChooseTemporaryMap(bool random) {
  // Unlike ChooseDirectMap this never sets level, so for a next level the caller must have moved
  // level on before the load gets here.
  if (isTesting) return levelTesting;
  if (random || LatestLevel() > Const::TOTAL_LEVEL) return RandomMap();
  return level;
}

// ---- LoadLevel ----

engine::StagedRoutine GameManager::LoadLevel(bool latestLevel, bool nextLevel, bool retryLevel,
                                             std::int32_t chooseLevel) {
  // The next level goes live for the game that asked for it, not for one begun since.
  const std::uint64_t forGame = gameOnBoard;
  // onLoad works as a lock shared with TimeTrialLoadStage. Nothing is awaited between leaving this
  // loop and setting the flag, so when two loads wait, one gets through and the other finds the
  // flag set at its next check.
  while (onLoad) {
    co_await engine::WaitForSeconds{kLoadPollSeconds};
  }
  onLoad = true;
  totalMoves = 0;
  totalTimePlay = 0;
  tempMoney = 0;
  ChangeBackgroundColor();
  ClearEnvironment();

  if (nextLevel) {
    // The camera draws nothing while the next board is built beside the holder.
    // SwapInOffScreenBoard turns drawing on again, or EndFailedLoad if there is no board, so each
    // way out of this branch must pass through one of them.
    CullingMask(0);
    PlaceEnvironment(kOffRight);
    co_await engine::WaitForPhysicsStep{};
    engine::StagedRoutine build = TemporaryLoad(false);
    co_await build;
    // TemporaryLoad has already tried map 1 by now, so there is nothing left to fall back on.
    if (!builtMap) {
      EndFailedLoad();
      co_return;
    }
    SwapInOffScreenBoard();
    co_await engine::WaitForPhysicsStep{};
  } else {
    const std::int32_t map = ChooseDirectMap(latestLevel, retryLevel, chooseLevel);
    co_await engine::WaitForPhysicsStep{};
    engine::StagedRoutine build = BuildOnScreen(map);
    co_await build;
    // The second condition keeps a failed map 1 from being built twice.
    if (!builtMap && map != kFallbackMap) {
      MDL::LogWarning("Map " + std::to_string(map) + " could not be built; map 1 is shown in its place");
      engine::StagedRoutine fallback = BuildOnScreen(kFallbackMap);
      co_await fallback;
    }
    if (!builtMap) {
      EndFailedLoad();
      co_return;
    }
    // The number comes from the build, not from the request: if level 7 was chosen and map 1 had
    // to stand in, mapOnScreen is 1 while level stays 7.
    mapOnScreen = builtMapNumber;
    levelController = environment ? environment->GetComponentInChildren<LevelController>() : nullptr;
    if (LevelController* board = levelController.get()) {
      // Run by the board itself, so that a board destroyed meanwhile simply ends its set-up.
      const engine::RoutineHandle setup = board->StartRoutine(board->_Init());
      co_await setup;
    } else {
      MDL::LogWarning("Map " + std::to_string(map) + " places no board");
    }
    co_await engine::WaitForPhysicsStep{};
  }

  if (LevelController* board = levelController.get()) ChangePOVCamera(board->difficulty);
  // The ropes are looked up through levelController, so this must come after it points at the new
  // board and before SlideInBoard, which stops the ropes in this list.
  CollectRopes();
  co_await engine::WaitForPhysicsStep{};
  engine::StagedRoutine slide = SlideInBoard();
  co_await slide;
  SetRopesSimulating(true);
  // The old board is gone by now: its template and the stems only it played can go too.
  engine::AssetStore::Main().ReleaseUnused();
  onLoad = false;
  // Only a next level is made live here. After a first, retried or chosen board isGameplay is left
  // as it was.
  if (nextLevel && IsCurrentGame(forGame)) isGameplay = true;
}

engine::StagedRoutine GameManager::BuildOnScreen(std::int32_t map) {
  // Cleared first and set only on the last lines, so every early return counts as a failure for
  // the caller.
  builtMap = false;
  MDL::Log("Load Level: " + std::to_string(level) + " --- TempLevel: " + std::to_string(map));
  PlaceEnvironment(kOffRight);
  engine::StagedRoutine fetch = FetchMap(map);
  co_await fetch;
  if (!fetchedMap) co_return;
  levelControllerEnvironment = std::move(*fetchedMap);
  // Moving the content out leaves the optional itself still engaged, so it has to be emptied
  // separately.
  fetchedMap.reset();
  // Templates have to be known before PlaceObject makes objects from them.
  RegisterTemplates(levelControllerEnvironment);
  MapBuildReport report;
  std::vector<engine::Ref<engine::GameObject>> placedObjects;
  // By index: the record is a member, read afresh after every wait.
  for (std::size_t i = 0; i < levelControllerEnvironment.objs.size(); ++i) {
    // The holder can vanish during any of the waits. The loop then stops, and the check after it
    // treats the map as unbuilt.
    if (!environment) break;
    engine::GameObject* placed =
        PlaceObject(levelControllerEnvironment.objs[i], levelControllerEnvironment, environment->transform());
    if (placed) {
      // One object is placed per physics step, which spreads the work over many frames. The list
      // remembers what this map added, in case it has to be removed again.
      placedObjects.emplace_back(placed);
      co_await engine::WaitForPhysicsStep{};
    } else {
      report.Skipped(levelControllerEnvironment, i);
    }
  }
  co_await engine::WaitForPhysicsStep{};
  if (!environment || !environment->GetComponentInChildren<LevelController>()) {
    // Unplayable like an unreadable map: nothing of it stays, and the caller shows map 1.
    MDL::LogError(report.NoBoard(map, levelControllerEnvironment.objs.size()));
    // The environment holder is kept for the fallback map, so the placed objects must be removed
    // one by one. BuildOffScreen can simply destroy its holder.
    for (const engine::Ref<engine::GameObject>& placed : placedObjects) {
      if (engine::GameObject* live = placed.get()) engine::Destroy(live);
    }
    co_return;
  }
  builtMap = true;
  builtMapNumber = map;
}

// ---- TemporaryLoad ----

engine::StagedRoutine GameManager::TemporaryLoad(bool random) {
  // Serves both the next level and the time trial. The result is left in lcTemp, lceTemp and
  // builtMap, from which the caller goes on to SwapInOffScreenBoard or EndFailedLoad.
  const std::int32_t map = ChooseTemporaryMap(random);
  if (!isTesting) {
    std::string trace = "Load Level: " + std::to_string(level);
    if (!random) {
      trace += " --- TempLevel: " + std::to_string(map) + " --- LatestLevel: " + std::to_string(LatestLevel());
    }
    MDL::Log(trace);
  }
  engine::StagedRoutine build = BuildOffScreen(map);
  co_await build;
  if (!builtMap && map != kFallbackMap) {
    MDL::LogWarning("Map " + std::to_string(map) + " could not be built; map 1 is shown in its place");
    engine::StagedRoutine fallback = BuildOffScreen(kFallbackMap);
    co_await fallback;
  }
}

engine::StagedRoutine GameManager::BuildOffScreen(std::int32_t map) {
  builtMap = false;
  lcTemp = nullptr;
  // A holder left by a map that could not be fetched is reused for map 1. One whose map had no
  // board has been destroyed, and a new one is made here.
  if (!goTemp) {
    if (engine::Scene* home = scene()) goTemp = home->CreateObject("goTemp");
  }
  co_await engine::WaitForPhysicsStep{};
  if (!goTemp) co_return;
  goTemp->transform().SetPosition(kOffRight);
  engine::StagedRoutine fetch = FetchMap(map);
  co_await fetch;
  if (!fetchedMap) co_return;
  co_await engine::WaitForPhysicsStep{};

  lceTemp = std::move(*fetchedMap);
  fetchedMap.reset();
  const std::vector<std::string> entries = TemplateEntries(lceTemp.ds);
  // Templates are registered one per physics step, where BuildOnScreen registers them all in one
  // go, so the work does not fall into a single frame. Entries are numbered from 1.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    RegisterTemplateEntry(lceTemp, entries[i], i + 1);
    co_await engine::WaitForPhysicsStep{};
  }
  co_await engine::WaitForPhysicsStep{};

  MapBuildReport report;
  for (std::size_t i = 0; i < lceTemp.objs.size(); ++i) {
    if (!goTemp) co_return;
    const engine::Ref<engine::GameObject> made = InstantiateMapObject(lceTemp, lceTemp.objs[i], &goTemp->transform());
    if (!made) report.Skipped(lceTemp, i);
    co_await engine::WaitForPhysicsStep{};
    // Both tests are repeated after the wait, since the object may have been destroyed and lceTemp
    // is a member that may have changed in the meantime.
    if (!made || i >= lceTemp.objs.size()) continue;
    ApplyMapPlacement(lceTemp.objs[i], made->transform());
    co_await engine::WaitForPhysicsStep{};
    co_await engine::WaitForPhysicsStep{};
  }
  co_await engine::WaitForPhysicsStep{};
  if (!goTemp) co_return;

  lcTemp = goTemp->GetComponentInChildren<LevelController>();
  if (!lcTemp) {
    // Unplayable like an unreadable map: its holder goes with what it placed, and the caller
    // builds map 1 in a new one.
    MDL::LogError(report.NoBoard(map, lceTemp.objs.size()));
    engine::Destroy(goTemp.get());
    goTemp = nullptr;
    co_return;
  }
  if (LevelController* board = lcTemp.get()) {
    const engine::RoutineHandle setup = board->StartRoutine(board->_Init());
    co_await setup;
  }
  // The board is looked up again because it may have been destroyed while its set-up was running.
  if (LevelController* board = lcTemp.get()) {
    board->transform().SetLocalPosition(kRest);
    board->transform().SetLocalScale({1, 1, 1});
  }
  co_await engine::WaitForPhysicsStep{};
  builtMap = true;
  builtMapNumber = map;
}

engine::StagedRoutine GameManager::FetchMap(std::int32_t map) {
  // Emptied before the wait, so a failed fetch cannot leave an earlier map behind for the caller
  // to build. Callers need to test only fetchedMap.
  fetchedMap.reset();
  const std::string path = MapPath(map);
  const std::shared_ptr<engine::DataFetch> fetch = engine::AppDataFolder::Main().Fetch(path);
  co_await fetch;
  if (!fetch->ok()) {
    MDL::LogError("Error while retrieving stage data");
    MDL::LogError(fetch->error());
    co_return;
  }
  std::string why;
  // A file that arrives but cannot be parsed ends like one that never arrived: the reason is
  // logged and fetchedMap stays empty.
  std::optional<LevelControllerEnvironment> parsed = ParseMap(fetch->text(), &why, path);
  if (!parsed) {
    MDL::LogError("Error while retrieving stage data");
    MDL::LogError(why);
    co_return;
  }
  fetchedMap = std::move(parsed);
}

// ---- TimeTrialLoadStage ----

engine::StagedRoutine GameManager::TimeTrialLoadStage() {
  // Home or a retry while this waits for another load: the trial does not load at all. While
  // its board is built: the board is finished, but not made live for them.
  const std::uint64_t forGame = gameOnBoard;
  while (onLoad) {
    co_await engine::WaitForSeconds{kLoadPollSeconds};
  }
  // This comes before onLoad is set, so an abandoned trial leaves the lock free for other loads.
  if (!IsCurrentGame(forGame)) co_return;
  onLoad = true;
  ShowTrialBoardCount();
  totalMoves = 0;
  totalTimePlay = 0;
  tempMoney = 0;
  engine::StagedRoutine shrink = ShrinkLevel();
  co_await shrink;
  // ShrinkLevel only starts the slide out, which takes 0.2 + 0.4 = 0.6 s. Waiting 0.7 s lets the
  // old board leave before ClearEnvironment destroys it.
  co_await engine::WaitForRealSeconds{kShrinkSeconds};

  ChangeBackgroundColor();
  ClearEnvironment();
  CullingMask(0);
  PlaceEnvironment(kOffRight);
  co_await engine::WaitForPhysicsStep{};
  // True asks for a random map, though a testing run still gets levelTesting.
  engine::StagedRoutine build = TemporaryLoad(true);
  co_await build;
  if (!builtMap) {
    EndFailedLoad();
    co_return;
  }
  SwapInOffScreenBoard();
  co_await engine::WaitForPhysicsStep{};
  if (LevelController* board = levelController.get()) ChangePOVCamera(board->difficulty);
  CollectRopes();
  co_await engine::WaitForPhysicsStep{};
  engine::StagedRoutine slide = SlideInBoard();
  co_await slide;
  SetRopesSimulating(true);
  engine::AssetStore::Main().ReleaseUnused();
  onLoad = false;
  if (IsCurrentGame(forGame)) isGameplay = true;
}

void GameManager::ShowTrialBoardCount() {
  UIManager* ui = UIManager::Instance();
  UIGameplay* panel = ui ? ui->uiGameplayTime.get() : nullptr;
  if (!panel) return;
  if (engine::Text* label = panel->board.get()) label->SetText(std::to_string(totalStageTimeTrial));
  // The badges are hidden two seconds later, when the panel may no longer exist, so the callback
  // holds Refs to the two objects and not the panel.
  const engine::Ref<engine::GameObject> moreTime = panel->increaseTime;
  const engine::Ref<engine::GameObject> moreBoard = panel->increaseBoard;
  if (moreTime) moreTime->SetActive(true);
  if (moreBoard) moreBoard->SetActive(true);
  Chronos::WaitOnSecond(
      [moreTime, moreBoard] {
        if (moreTime) moreTime->SetActive(false);
        if (moreBoard) moreBoard->SetActive(false);
      },
      kTrialBadgeSeconds);
}

// ---- ShrinkLevel ----

engine::StagedRoutine GameManager::ShrinkLevel() {
  co_await engine::WaitForPhysicsStep{};
  if (LevelController* board = levelController.get()) board->SoundOff();
  if (engine::GameObject* holder = environment.get()) Slide(holder->transform(), kNudgeRight, 0.2f, kOffLeft, 0.4f);
}

// ---- shared steps ----

void GameManager::ClearEnvironment() {
  if (LevelController* board = levelController.get()) {
    // Only the board's object is destroyed. The environment holder stays, and the next board is
    // placed under it.
    engine::Destroy(&board->gameObject());
    levelController = nullptr;
    return;
  }
  // A holder left by an earlier load (with no board in it) is used again, not doubled.
  if (environment) return;
  // Without a scene environment stays empty, and the following on-screen build then reports
  // failure.
  if (engine::Scene* home = scene()) environment = home->CreateObject("Environment");
}

void GameManager::PlaceEnvironment(engine::Vec3 world) {
  if (engine::GameObject* holder = environment.get()) holder->transform().SetPosition(world);
}

void GameManager::SwapInOffScreenBoard() {
  // Drawing can start again already, because the new board still stands at kOffRight until
  // SlideInBoard moves it.
  CullingMask(kDrawBoardLayer);
  levelController = lcTemp;
  levelControllerEnvironment = lceTemp;
  mapOnScreen = builtMapNumber;
  if (LevelController* board = levelController.get(); board && environment) {
    // The board must change parents before goTemp is destroyed, or it would be destroyed along
    // with it. Both holders stand at kOffRight, so the board does not jump.
    board->transform().SetParent(&environment->transform(), true);
  }
  if (engine::GameObject* holder = goTemp.get()) engine::Destroy(holder);
  goTemp = nullptr;
}

void GameManager::CollectRopes() {
  ropeSimulations.clear();
  LevelController* board = levelController.get();
  if (!board) return;
  for (engine::RopeSimulation* rope : board->gameObject().GetComponentsInChildren<engine::RopeSimulation>()) {
    ropeSimulations.emplace_back(rope);
  }
}

void GameManager::SetRopesSimulating(bool on) {
  for (const engine::Ref<engine::RopeSimulation>& rope : ropeSimulations) {
    if (engine::RopeSimulation* live = rope.get()) live->SetSimulating(on);
  }
}

engine::StagedRoutine GameManager::SlideInBoard() {
  // The ropes get 0.1 s of simulation to settle before they are stopped, so that the slide does
  // not set them swinging.
  co_await engine::WaitForRealSeconds{kRopeSettleSeconds};
  SetRopesSimulating(false);
  co_await engine::WaitForRealSeconds{kRopeSettleSeconds};
  co_await engine::WaitForPhysicsStep{};
  if (engine::GameObject* holder = environment.get()) {
    // Ends a slide still running on the same holder, such as the one from ShrinkLevel, so that two
    // moves do not pull it in different directions.
    engine::Tweener::Main().Kill(&holder->transform());
    Slide(holder->transform(), kOvershoot, 0.6f, kRest, 0.3f);
  }
  // The slide lasts 0.6 + 0.3 = 0.9 s, but only 0.1 s of it is awaited. The caller therefore turns
  // the ropes on and finishes the load while the board is still moving.
  co_await engine::WaitForRealSeconds{kSlideHeadStartSeconds};
}

void GameManager::EndFailedLoad() {
  MDL::LogError("No board could be loaded; the game goes on without one");
  if (engine::GameObject* holder = goTemp.get()) engine::Destroy(holder);
  goTemp = nullptr;
  lcTemp = nullptr;
  levelController = nullptr;
  levelControllerEnvironment = LevelControllerEnvironment{};
  ropeSimulations.clear();
  // The next-level and trial loads set the mask to 0 before building, so without this the camera
  // would stay blank after a failure.
  CullingMask(kDrawBoardLayer);
  PlaceEnvironment(kRest);
  // Left set, this would keep every later load polling forever.
  onLoad = false;
}

// ---- presentation ----

void GameManager::ChangePOVCamera(DIFFICULTY diff) {
  float fieldOfView = 0;
  switch (diff) {
    case DIFFICULTY::EASY:
      fieldOfView = 60;
      break;
    case DIFFICULTY::NORMAL:
    case DIFFICULTY::HARD:
      fieldOfView = 80;
      break;
    default:
      // A difficulty without a view of its own leaves the camera as it is.
      return;
  }
  engine::Camera* camera = mainCamera.get();
  if (!camera) return;
  const engine::Ref<engine::Camera> target = camera;
  engine::Tweener::Main()
      .To([target] { return target ? target->fieldOfView : 0.0f; },
          [target](float value) {
            if (target) target->fieldOfView = value;
          },
          fieldOfView, 0.5f)
      .SetTarget(camera);
}

void GameManager::ChangeBackgroundColor() {
  if (bgWhite) {
    FadeBackgroundTo(engine::Color::White());
    return;
  }
  // Two loads only count and the third changes the colour: counterColor goes 0, 1, 2 and back to
  // 0. The load started by Preload is the first one counted.
  if (counterColor != 2) {
    ++counterColor;
    return;
  }
  counterColor = 0;
  // Wraps after the last colour: with five colours, index 3 is followed by 4 and then by 0. The
  // index moves on even if no colour can be fetched for it.
  tempColor = tempColor == Const::TOTAL_BGCOLOR - 1 ? 0 : tempColor + 1;
  const ResourceManager* resources = ResourceManager::Instance();
  const std::optional<engine::Color> colour = resources ? resources->BackgroundColor(tempColor) : std::nullopt;
  if (colour) FadeBackgroundTo(*colour);
}
