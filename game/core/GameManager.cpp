/*
 * Starts the game up, runs its clocks every frame, flips the look switches and passes the player
 * record and skins to and from the settings store. Preload reads the record and skins first,
 * because the board load it then starts picks its map from that record. Update advances time only
 * while isGameplay is set and hands an expired trial to FinishGame. The switches change a flag and
 * then ask the current board to redo the affected parts, and they accept that there may be no
 * board. The store is looked up at each use, so its absence costs persistence but does not stop
 * play.
 */
#include "game/core/GameManager.h"

#include "engine/base/Clock.h"
#include "engine/input/InputSystem.h"
#include "engine/routine/Waits.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/ResourceManager.h"
#include "game/board/SetPlug.h"
#include "game/core/RotatorCamera.h"
#include "game/util/MDL.h"
#include "game/util/ScreenOptimizer.h"

namespace {

// Live play since the last ResetTime after which an interstitial may be shown.
constexpr float kInterstitialSeconds = 30.0f;
constexpr float kBackgroundFadeSeconds = 1.0f;

}  // namespace

SJ_REGISTER_COMPONENT(GameManager, "GameManager") {
  // The strings are the names that scenes and templates use, so changing one means changing that
  // data too. The private state, such as level and the player record, is not registered.
  fields.Add("isCreative", &GameManager::isCreative)
      .Add("isLimitMove", &GameManager::isLimitMove)
      .Add("isCreativeBoard", &GameManager::isCreativeBoard)
      .Add("isCreativeInstrumentColor", &GameManager::isCreativeInstrumentColor)
      .Add("isEditor", &GameManager::isEditor)
      .Add("isTesting", &GameManager::isTesting)
      .Add("levelTesting", &GameManager::levelTesting)
      .Add("isCreativeSocket", &GameManager::isCreativeSocket)
      .Add("isShadow", &GameManager::isShadow)
      .Add("bgWhite", &GameManager::bgWhite)
      .Add("instrumentType", &GameManager::instrumentType)
      .Add("rotatorCamera", &GameManager::rotatorCamera)
      .Add("dirLight", &GameManager::dirLight)
      .Add("mainCamera", &GameManager::mainCamera)
      .Add("optimizer", &GameManager::optimizer)
      .Add("isTimeTrial", &GameManager::isTimeTrial)
      .Add("timeTrialCurrTimeLimit", &GameManager::timeTrialCurrTimeLimit)
      .Add("totalTimePlayTimeTrial", &GameManager::totalTimePlayTimeTrial)
      .Add("totalStageTimeTrial", &GameManager::totalStageTimeTrial)
      .Add("onLoad", &GameManager::onLoad)
      .Add("skinBought", &GameManager::skinBought)
      .Add("skinUsed", &GameManager::skinUsed)
      .Add("totalSkin", &GameManager::totalSkin);
  // Switches a designer may bind to controls or animation events.
  fields.Operation("SoundCheck", &GameManager::SoundCheck)
      .Operation("CreativeBoardInstrument", &GameManager::CreativeBoardInstrument)
      .Operation("CreativeInstrumentColor", &GameManager::CreativeInstrumentColor)
      .Operation("SetShadow", &GameManager::SetShadow)
      .Operation("CreativeSocket", &GameManager::CreativeSocket)
      .Operation("SetBoolBG", &GameManager::SetBoolBG)
      .Operation("CullingMask", &GameManager::CullingMask)
      .Operation("ResetTime", &GameManager::ResetTime)
      .Operation("RetryLevel", &GameManager::RetryLevel)
      .Operation("Home", &GameManager::Home);
}

// ---- properties that store the record ----

void GameManager::SaveUserData() {
  // The setters have already changed userData when this runs, so without a store the new value
  // still holds until the program ends.
  engine::SettingsStore* store = engine::SettingsStore::Main();
  if (!store) {
    MDL::LogError("GameManager: no settings store; the player record is not saved");
    return;
  }
  userData.Save(*store);
}

void GameManager::Vibrate(bool value) {
  userData.vibrate = value;
  SaveUserData();
}

void GameManager::Sound(bool value) {
  userData.sound = value;
  SaveUserData();
}

void GameManager::BGM(bool value) {
  userData.BGM = value;
  SaveUserData();
}

void GameManager::LatestLevel(std::int32_t value) {
  // The range is applied before the value enters the record, so memory and store hold the same
  // number. Money does the same, while BestTime and BestBoard are stored as given.
  userData.latestLevel = UserData::InRange("latestLevel", value, UserData::MIN_LEVEL, UserData::MAX_LEVEL);
  SaveUserData();
}

void GameManager::Money(std::int32_t value) {
  userData.money = UserData::InRange("money", value, UserData::MIN_MONEY, UserData::MAX_MONEY);
  SaveUserData();
}

void GameManager::BestTime(float value) {
  userData.bestTime = value;
  SaveUserData();
}

void GameManager::BestBoard(float value) {
  userData.bestBoard = value;
  SaveUserData();
}

void GameManager::SetLevelController(LevelController* board) { levelController = board; }

// ---- start-up ----

engine::StagedRoutine GameManager::Preload() {
  // The engine has a single pointer, so there is no multi-touch to switch off.
  engine::Clock::Main().SetTargetFrameRate(60);
  if (engine::Camera* camera = mainCamera.get()) {
    const ResourceManager* resources = ResourceManager::Instance();
    // Colour 0 matches the starting value of tempColor, so the cycle in ChangeBackgroundColor goes
    // on from the colour shown here.
    const std::optional<engine::Color> first = resources ? resources->BackgroundColor(0) : std::nullopt;
    if (first) camera->clearColor = *first;
  }
  if (engine::SettingsStore* store = engine::SettingsStore::Main()) {
    userData = UserData::Load(*store);
  } else {
    MDL::LogError("GameManager: no settings store; the game starts with a new player record");
    userData = UserData{};
  }
  LoadSkinBought();
  LoadSkinUsed();
  LoadTotalSkin();
  // This has to follow the loading of the record. LoadLevel also reads LatestLevel when it chooses
  // the map, so starting it earlier would pick the map from default values.
  level = userData.latestLevel;
  if (RotatorCamera* rig = rotatorCamera.get()) rig->MainMenuCamera();
  // The first board builds behind the menu while the rest of the UI starts.
  StartRoutine(LoadLevel(true, false, false, 0));
  // The board load runs as a routine of its own and is not awaited, so Preload can end while the
  // board is still being built; onLoad tells when that is over.
  co_await engine::WaitForPhysicsStep{};
}

// ---- the frame loop ----

void GameManager::Update() {
  if (isGameplay) {
    const float step = static_cast<float>(engine::Clock::Main().deltaTime());
    // Both loading routines zero totalTimePlay but leave timeplayIntersitial running, so the time
    // towards an interstitial adds up over several boards until ResetTime.
    timeplayIntersitial += step;
    totalTimePlay += step;
    if (isTimeTrial) {
      totalTimePlayTimeTrial += step;
      timeTrialCurrTimeLimit -= step;
      ShowTrialTimer();
      // The limit must drop below zero, so a frame that lands exactly on 0 still counts as play.
      // With 0.01 s left and a step of 0.016 s it becomes -0.006 and the board is judged in that
      // same frame.
      if (timeTrialCurrTimeLimit < 0) FinishGame();
    }
  }
  // Keyboard switches for trying looks on a desktop build; a phone never presses them.
  if (const engine::InputSystem* input = engine::InputSystem::Main()) {
    // These tests stand outside the isGameplay block, so the looks can be switched in the menu as
    // well.
    if (input->GetKeyDown(engine::Key::B)) CreativeBoardInstrument();
    if (input->GetKeyDown(engine::Key::D)) CreativeInstrumentColor();
    if (input->GetKeyDown(engine::Key::E)) SetShadow();
    if (input->GetKeyDown(engine::Key::F)) CreativeSocket();
  }
}

void GameManager::OnDestroy() { SingletonComponent<GameManager>::OnDestroy(); }

// ---- board switches ----

void GameManager::SoundCheck() {
  LevelController* board = levelController.get();
  if (!board) return;
  // Every live set rechecks its connection before the board's single SoundChecker call, which
  // therefore never runs with some sets still unchecked. Sets that no longer exist are skipped.
  for (const engine::Ref<SetPlug>& set : board->setPlugs) {
    if (SetPlug* live = set.get()) live->ConnectedChecker();
  }
  board->SoundChecker();
}

void GameManager::CreativeBoardInstrument() {
  isCreativeBoard = !isCreativeBoard;
  // The skin itself does not change here. ChangePad is run again with the pad skin already in use,
  // once the flag has flipped; SetShadow does the same with the rope skin.
  if (LevelController* board = levelController.get()) board->ChangePad(skinUsed[2]);
}

void GameManager::CreativeInstrumentColor() {
  isCreativeInstrumentColor = !isCreativeInstrumentColor;
  LevelController* board = levelController.get();
  if (!board) return;
  for (const engine::Ref<SetPlug>& set : board->setPlugs) {
    if (SetPlug* live = set.get()) live->CreativeChangeBulb();
  }
}

void GameManager::SetShadow() {
  isShadow = !isShadow;
  if (engine::Light* light = dirLight.get()) {
    light->shadows = isShadow ? engine::LightShadows::Soft : engine::LightShadows::None;
  }
  if (LevelController* board = levelController.get()) board->ChangeSkinRope(skinUsed[1]);
}

void GameManager::CreativeSocket() {
  isCreativeSocket = !isCreativeSocket;
  LevelController* board = levelController.get();
  if (!board) return;
  for (const engine::Ref<Holder>& socket : board->holders) {
    if (Holder* live = socket.get()) live->SetColor();
  }
}

void GameManager::SetBoolBG() {
  bgWhite = !bgWhite;
  if (bgWhite) {
    FadeBackgroundTo(engine::Color::White());
    return;
  }
  // While white is on, ChangeBackgroundColor leaves tempColor alone, so switching back returns to
  // the colour the cycle had reached. If no colour is found, the background stays white.
  const ResourceManager* resources = ResourceManager::Instance();
  const std::optional<engine::Color> colour = resources ? resources->BackgroundColor(tempColor) : std::nullopt;
  if (colour) FadeBackgroundTo(*colour);
}

void GameManager::CullingMask(std::int32_t value) {
  if (engine::Camera* camera = mainCamera.get()) camera->cullingMask = value;
}

void GameManager::ResetTime() { timeplayIntersitial = 0; }

// Two boards of 12 and 20 seconds without a ResetTime between them give 32, so the answer is no
// after the first and yes after the second.
bool GameManager::InterstitialTimeChecker() const { return timeplayIntersitial >= kInterstitialSeconds; }

void GameManager::FadeBackgroundTo(engine::Color colour) {
  engine::Camera* camera = mainCamera.get();
  if (!camera) return;
  // The fade outlives this call by up to a second, so the callbacks hold a Ref and test it rather
  // than keep a raw pointer to a camera that may be destroyed meanwhile.
  const engine::Ref<engine::Camera> target = camera;
  engine::Tweener::Main()
      .To([target] { return target ? target->clearColor : engine::Color{}; },
          [target](engine::Color value) {
            if (target) target->clearColor = value;
          },
          colour, kBackgroundFadeSeconds)
      .SetTarget(camera);
}

// ---- skin arrays ----

namespace {

// Saving and loading are written for SkinArrays, while the registered fields are the manager's own
// arrays, so each call goes through a temporary copy.
SkinArrays CopyOfSkins(const GameManager& manager) {
  SkinArrays skins;
  skins.skinBought = manager.skinBought;
  skins.skinUsed = manager.skinUsed;
  skins.totalSkin = manager.totalSkin;
  return skins;
}

engine::SettingsStore* SkinStore() {
  engine::SettingsStore* store = engine::SettingsStore::Main();
  // The message is logged per call: Preload without a store gives one error of its own and three
  // from the skin loads.
  if (!store) MDL::LogError("GameManager: no settings store for the skins");
  return store;
}

}  // namespace

void GameManager::SaveSkinBought() {
  if (engine::SettingsStore* store = SkinStore()) CopyOfSkins(*this).SaveSkinBought(*store);
}

void GameManager::SaveSkinUsed() {
  if (engine::SettingsStore* store = SkinStore()) CopyOfSkins(*this).SaveSkinUsed(*store);
}

void GameManager::SaveTotalSkin() {
  if (engine::SettingsStore* store = SkinStore()) CopyOfSkins(*this).SaveTotalSkin(*store);
}

void GameManager::LoadSkinBought() {
  engine::SettingsStore* store = SkinStore();
  if (!store) return;
  // Starting from the current arrays means that whatever the load leaves untouched keeps its
  // present value. Only one array is copied back, so the three loads do not depend on each other's
  // order.
  SkinArrays skins = CopyOfSkins(*this);
  skins.LoadSkinBought(*store);
  skinBought = skins.skinBought;
}

void GameManager::LoadSkinUsed() {
  engine::SettingsStore* store = SkinStore();
  if (!store) return;
  SkinArrays skins = CopyOfSkins(*this);
  skins.LoadSkinUsed(*store);
  skinUsed = skins.skinUsed;
}

void GameManager::LoadTotalSkin() {
  engine::SettingsStore* store = SkinStore();
  if (!store) return;
  SkinArrays skins = CopyOfSkins(*this);
  skins.LoadTotalSkin(*store);
  totalSkin = skins.totalSkin;
}
