/*
 * Loads the game's screens under one canvas, switches between them and answers the back key.
 * Preload builds the screens one by one, collects their components, runs the start-up work of the
 * managers and panels, and ends by asking for the menu. From then on, callers go through UIState,
 * which raises the input blocker, waits and hands over to RunSwitch; that fills and shows the
 * screen, records `currState` and lowers the blocker. Update reads the same state and blocker to
 * decide whether and how to answer a back key.
 */
#include "game/ui/UIManager.h"

#include "engine/base/Clock.h"
#include "engine/input/InputSystem.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Animator.h"
#include "game/core/Const.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/services/AdsManager.h"
#include "game/shop/BoardSkin.h"
#include "game/shop/PatternSkin.h"
#include "game/shop/UIShop.h"
#include "game/shop/WireSkin.h"
#include "game/ui/ScreenKit.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIGameplayMove.h"
#include "game/ui/UIGetInstrument.h"
#include "game/ui/UILeave.h"
#include "game/ui/UILoading.h"
#include "game/ui/UILose.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"
#include "game/ui/UISettings.h"
#include "game/ui/UITransition.h"
#include "game/ui/UITutorial.h"
#include "game/util/Chronos.h"
#include "game/util/MDL.h"
#include "game/util/PreLoader.h"
#include "game/util/ScreenOptimizer.h"

namespace {

// Preload uses this both as the delay of the menu switch and as its own wait before the frame-rate
// check, so the two change together.
constexpr float kMenuAfterLoading = 0.4f;

void Show(const engine::Ref<engine::GameObject>& screen) { ScreenKit::SetActive(screen.get(), true); }
void Hide(const engine::Ref<engine::GameObject>& screen) { ScreenKit::SetActive(screen.get(), false); }

// Game time runs at normal speed again, except under the social platform's screen: the game
// resumes when that screen goes.
void ResetTimeScale() {
  const AdsManager* ads = AdsManager::Instance();
  // With no ads manager there is no such screen to respect, and the speed is reset.
  if (ads && !ads->IsGameShown()) return;
  engine::Clock::Main().SetTimeScale(1);
}

// The component of `screen` into `field`; a screen that did not load leaves the field as it was.
template <class T>
void Take(engine::Ref<T>& field, const engine::Ref<engine::GameObject>& screen) {
  if (screen) field = screen->GetComponent<T>();
}

template <class T>
void TakePanel(engine::Ref<T>& field, const engine::Ref<engine::GameObject>& shop) {
  // The skin panels are looked for among the shop's children, where Take looks only on the screen
  // object itself.
  if (shop) field = shop->GetComponentInChildren<T>(true);
}

void PlayClose(const engine::Ref<engine::Animator>& anim) {
  if (anim) anim->Play("Close");
}

// Runs `routine` as a routine of `owner` and waits for it; ends with the owner if it goes away.
engine::StagedRoutine RunOn(engine::Component* owner, engine::StagedRoutine routine) {
  // A missing owner ends the wait at once, so Preload can await each step without a branch of its
  // own. The empty routine it passes in that case is never started.
  if (!owner) co_return;
  engine::RoutineHandle handle = owner->StartRoutine(std::move(routine));
  co_await handle;
}

}  // namespace

SJ_REGISTER_COMPONENT(UIManager, "UIManager") {
  fields.Add("canvas", &UIManager::canvas)
      .Add("loadingScreen", &UIManager::loadingScreen)
      .Add("mainMenu", &UIManager::mainMenu)
      .Add("gameplay", &UIManager::gameplay)
      .Add("gameplayMove", &UIManager::gameplayMove)
      .Add("gameplayTime", &UIManager::gameplayTime)
      .Add("leaveConfirm", &UIManager::leaveConfirm)
      .Add("result", &UIManager::result)
      .Add("resultTime", &UIManager::resultTime)
      .Add("shop", &UIManager::shop)
      .Add("settings", &UIManager::settings)
      .Add("raycast", &UIManager::raycast)
      .Add("transition", &UIManager::transition)
      .Add("tutorial", &UIManager::tutorial)
      .Add("lose", &UIManager::lose)
      .Add("getInstrument", &UIManager::getInstrument)
      .Add("uiGameplayMove", &UIManager::uiGameplayMove)
      .Add("uiGameplay", &UIManager::uiGameplay)
      .Add("uiGameplayTime", &UIManager::uiGameplayTime)
      .Add("uiShop", &UIManager::uiShop)
      .Add("uiSettings", &UIManager::uiSettings)
      .Add("currState", &UIManager::currState)
      .Add("canBuy", &UIManager::canBuy);
  fields.Operation("UpdateShopPrice", &UIManager::UpdateShopPrice)
      .Operation("ParticleShop", &UIManager::ParticleShop)
      .Operation("ShopAnimation", &UIManager::ShopAnimation)
      .Operation("NextInstrument", &UIManager::NextInstrument);
}

void UIManager::Start() { StartRoutine(Preload()); }

// ---- screen switch ----

void UIManager::UIState(UISTATE state, float duration) {
  // Raised before the delay starts, so the back key is ignored for the whole wait as well as
  // during the switch.
  RaycastTarget(true);
  engine::Ref<UIManager> self(this);
  // Requests are not merged: each one runs its own switch when its delay is up, and the last to
  // run decides `currState`.
  Chronos::WaitOnRealtimeSecond(
      [self, state] {
        // The manager can go away during the delay, so it is looked up again and also skipped
        // while it is being destroyed.
        if (UIManager* manager = self.get(); manager && !manager->isDestroying()) manager->RunSwitch(state);
      },
      duration);
}

// Where a screen has an enable method, it is filled before it is shown, so the player does not see
// the values of its last opening. Each case hides only the screens it names; a new screen has to
// be added to the cases that replace it.
void UIManager::RunSwitch(UISTATE state) {
  switch (state) {
    case UISTATE::MENU:
      if (uiMenu) uiMenu->EnableUIMenu();
      Hide(loadingScreen);
      Hide(leaveConfirm);
      Show(mainMenu);
      Hide(gameplay);
      Hide(gameplayMove);
      Hide(shop);
      Hide(lose);
      Hide(settings);
      Hide(resultTime);
      Hide(gameplayTime);
      break;
    case UISTATE::LEAVE:
      // The confirmation lies over the menu, so nothing is hidden here. Settings opens in the same
      // way.
      Show(leaveConfirm);
      break;
    case UISTATE::RESULT:
      if (uiResult) uiResult->EnableUIResult();
      ResetTimeScale();
      Hide(gameplay);
      Show(result);
      break;
    case UISTATE::INGAME: {
      ResetTimeScale();
      Hide(result);
      Hide(lose);
      Hide(mainMenu);
      GameManager* game = GameManager::Instance();
      // The limited-move mode has its own panel. Without a game manager the normal one is used.
      if (game && game->isLimitMove) {
        if (uiGameplayMove) uiGameplayMove->EnableUIGameplay();
        Show(gameplayMove);
      } else {
        if (uiGameplay) uiGameplay->EnableUIGameplay();
        Show(gameplay);
      }
      Hide(shop);
      break;
    }
    case UISTATE::SETTINGS:
      Show(settings);
      break;
    case UISTATE::SHOP:
      if (uiShop) uiShop->EnableUIShop();
      // Prices are worked out on each opening, since the player's money may have changed since the
      // last one.
      UpdateShopPrice();
      ParticleShop();
      ResetTimeScale();
      Hide(mainMenu);
      Hide(result);
      Hide(lose);
      Show(shop);
      break;
    case UISTATE::LOSE:
      if (uiLose) uiLose->EnableUIResult();
      ResetTimeScale();
      Hide(gameplay);
      Show(lose);
      break;
    case UISTATE::INGAME_TIME:
      ResetTimeScale();
      Hide(result);
      Hide(lose);
      Hide(mainMenu);
      if (uiGameplayTime) uiGameplayTime->EnableUIGameplay();
      Show(gameplayTime);
      Hide(shop);
      break;
    case UISTATE::RESULT_TIME:
      if (uiResultTime) uiResultTime->EnableUIResult();
      ResetTimeScale();
      Hide(gameplayTime);
      Show(resultTime);
      break;
    // These states have no screen here, yet they still become the current state and lower the
    // blocker below.
    case UISTATE::STAGESELECT:
    case UISTATE::JOBSELECT:
      break;
  }
  // The back key is answered by this value, so it changes only once the screens have.
  currState = state;
  firstSwitchDone_ = true;
  // Ends the block begun in UIState. It comes last, so input is held back until the switch is
  // complete.
  RaycastTarget(false);
}

// ---- back key ----

void UIManager::Update() {
  // Until the first switch has shown the menu, the blocker and the leave confirmation may not
  // exist yet, and there is nothing to go back from: a back key pressed before then is dropped.
  if (!firstSwitchDone_) return;
  const engine::InputSystem* input = engine::InputSystem::Main();
  if (!input || !input->GetKeyDown(engine::Key::Escape)) return;
  // A raised blocker means input is on hold, for instance during a pending switch. The key press
  // is dropped, not saved for later.
  if (RaycastShown()) return;
  AnswerBackKey();
}

// Where a screen has its own way back, the key calls that method, so its sound, animation and
// delay stay the same: on the leave screen it runs Cancel, which returns to the menu after 0.33 s.
// States without a case, such as INGAME, RESULT and LOSE, ignore the key.
void UIManager::AnswerBackKey() {
  switch (currState) {
    case UISTATE::MENU:
      ScreenKit::PlaySFX(SFX::ACCEPT);
      ScreenKit::Vibrate();
      // Even with a delay of 0 the request goes through UIState, so the blocker is raised and
      // lowered as for any other switch.
      UIState(UISTATE::LEAVE, 0);
      break;
    case UISTATE::LEAVE:
      if (uiLeaveConf) uiLeaveConf->Cancel();
      break;
    case UISTATE::SETTINGS:
      if (uiSettings) uiSettings->Accept();
      break;
    case UISTATE::SHOP:
      if (uiShop) uiShop->Home();
      break;
    case UISTATE::RESULT_TIME:
      if (uiResultTime) uiResultTime->NextStage();
      break;
    default:
      break;
  }
}

// ---- helpers ----

bool UIManager::RaycastShown() const { return raycast && raycast->activeInHierarchy(); }

void UIManager::StartTransition(float delay) {
  Show(transition);
  if (uiTransition) uiTransition->StartTransition(delay);
}

void UIManager::StartTransition() {
  Show(transition);
  if (uiTransition) uiTransition->StartTransition();
}

void UIManager::SetActiveTutorial(bool act) {
  if (act) {
    Show(tutorial);
  } else if (uiTutorial) {
    // Closing is left to the tutorial itself; the object is not hidden from here.
    uiTutorial->CloseTutorial();
  }
}

void UIManager::UpdateShopPrice() {
  // Cleared before the three panels update their prices, so a true value from an earlier call
  // cannot linger. The gameplay panels read the flag to decide whether `notif` is shown.
  canBuy = false;
  if (patternSkin) patternSkin->UpdatePrice();
  if (boardSkin) boardSkin->UpdatePrice();
  if (wireSkin) wireSkin->UpdatePrice();
}

// Does nothing until the blocker is loaded, and it is the last screen in the load table.
void UIManager::RaycastTarget(bool act) { ScreenKit::SetActive(raycast.get(), act); }

void UIManager::ParticleShop() {
  if (patternSkin) patternSkin->SetActiveParticle();
  if (wireSkin) wireSkin->SetActiveParticle();
  if (boardSkin) boardSkin->SetActiveParticle();
}

void UIManager::ShopAnimation() {
  if (patternSkin) PlayClose(patternSkin->anim);
  if (wireSkin) PlayClose(wireSkin->anim);
  if (boardSkin) PlayClose(boardSkin->anim);
}

void UIManager::GetInstrument(bool act) {
  ScreenKit::SetActive(getInstrument.get(), act);
  if (uiGetInstrument) uiGetInstrument->EnableGetInstrument();
}

void UIManager::NextInstrument() {
  if (uiResult) uiResult->NextInstrument();
}

// ---- start-up loading ----

namespace {
// The screens loaded after the menu, in load order, which is also their drawing order from
// bottom to top; the bar moves on before some of them.
struct ScreenLoad {
  // Appended to Const::UI_PATH to form the path of the template.
  const char* name;
  // A pointer to the member that receives the screen, which lets one loop fill a different field
  // for each row.
  engine::Ref<engine::GameObject> UIManager::*field;
  // Added to the bar before the screen loads; 0 leaves the bar alone.
  float barBefore;
};
constexpr const char* kLoadingName = "Loading";
constexpr const char* kMenuName = "Menu";
constexpr const char* kCreativeMenuName = "MenuCreative";
// Raycast stands last so that it lies above the other screens in this table. A new screen belongs
// before it, at the height where it should be drawn.
const ScreenLoad kScreenLoads[] = {
    {"GameplayCreative", &UIManager::gameplayMove, 0},  // the limited-move panel in both modes
    {"GameplayTimeTrial", &UIManager::gameplayTime, 0},
    {"Gameplay", &UIManager::gameplay, 0},
    {"Tutorial", &UIManager::tutorial, 0},
    {"Shop", &UIManager::shop, 0.1f},
    {"Settings", &UIManager::settings, 0},
    {"Result", &UIManager::result, 0},
    {"ResultTime", &UIManager::resultTime, 0},
    {"Lose", &UIManager::lose, 0},
    {"GetInstrument", &UIManager::getInstrument, 0},
    {"Leave", &UIManager::leaveConfirm, 0.1f},
    {"Transition", &UIManager::transition, 0},
    {"Raycast", &UIManager::raycast, 0},
};
}  // namespace

std::vector<std::string> UIManager::ScreenTemplateNames() {
  // Both menus are listed although Preload loads just one of them, so the result covers either
  // mode: 3 names here and 13 from the table.
  std::vector<std::string> names{kLoadingName, kMenuName, kCreativeMenuName};
  for (const ScreenLoad& step : kScreenLoads) names.emplace_back(step.name);
  return names;
}

// `name` is taken by value because the routine can pause, and its own copy lives as long as it
// does. The loaded object is stored through `field`, so the caller reads it from the member once
// the wait is over.
engine::StagedRoutine UIManager::LoadScreen(std::string name, ScreenField field, bool active) {
  engine::StagedRoutine load = PreLoader::Load(
      std::string(Const::UI_PATH) + name, [this, field](engine::GameObject* screen) { this->*field = screen; },
      canvas.get(), active);
  co_await load;
}

void UIManager::AddLoadingBar(float value) {
  if (uiLoading) uiLoading->AddLoadingBar(value);
}

// Runs after the load loop, since it reads the object fields that loop fills. A component whose
// screen did not load stays unset, which is why its users test it first.
void UIManager::TakeMenuAndPanels() {
  Take(uiMenu, mainMenu);
  Take(uiGameplayMove, gameplayMove);
  Take(uiGameplay, gameplay);
  Take(uiLeaveConf, leaveConfirm);
  Take(uiResult, result);
  Take(uiResultTime, resultTime);
  Take(uiLose, lose);
  Take(uiTutorial, tutorial);
  TakePanel(boardSkin, shop);
  TakePanel(wireSkin, shop);
  TakePanel(patternSkin, shop);
}

void UIManager::TakeRemainingScreens() {
  Take(uiGameplayTime, gameplayTime);
  Take(uiShop, shop);
  Take(uiSettings, settings);
  Take(uiTransition, transition);
  Take(uiGetInstrument, getInstrument);
}

// The order matters: components can be taken only from loaded screens, and the panels' Init calls
// need those components. Each load is awaited before the next begins, which keeps the screens in
// table order under the canvas.
engine::StagedRoutine UIManager::Preload() {
  if (!canvas) MDL::LogError(gameObject().name() + ": UIManager has no canvas; no screen can be built");

  // The field is registered, so a loading screen may already be set; only otherwise is one loaded.
  // It is the one screen loaded as active, because it has to be visible during the rest.
  if (!loadingScreen) {
    engine::StagedRoutine load = LoadScreen(kLoadingName, &UIManager::loadingScreen, true);
    co_await load;
  }

  Take(uiLoading, loadingScreen);
  // The bar's steps add up to 1: 0.1 here, 0.2 in the table, three times 0.1 around taking the
  // components, then 0.3 and a last 0.1. A new step has to be taken out of another.
  AddLoadingBar(0.1f);
  const GameManager* game = GameManager::Instance();
  const bool creative = game && game->isCreative;
  engine::StagedRoutine menu = LoadScreen(creative ? kCreativeMenuName : kMenuName, &UIManager::mainMenu, false);
  co_await menu;

  // Drawn above the menu and anything the editor put under the canvas.
  if (engine::GameObject* cover = loadingScreen.get(); cover && canvas) {
    // A loading screen that was already set may sit elsewhere, and its place among siblings counts
    // only under the same parent. Screens loaded later come in inactive, so they do not cover it.
    if (cover->transform().parent() != canvas.get()) cover->transform().SetParent(canvas.get(), false);
    cover->transform().SetAsLastSibling();
  }
  for (const ScreenLoad& step : kScreenLoads) {
    if (step.barBefore > 0) AddLoadingBar(step.barBefore);
    engine::StagedRoutine load = LoadScreen(step.name, step.field, false);
    co_await load;
  }

  AddLoadingBar(0.1f);
  TakeMenuAndPanels();
  AddLoadingBar(0.1f);
  TakeRemainingScreens();
  AddLoadingBar(0.1f);
  // Hands control back to the engine between two bar steps; without a wait they would run in one
  // go.
  co_await engine::WaitForPhysicsStep{};

  AddLoadingBar(0.3f);
  co_await engine::WaitForPhysicsStep{};

  AudioManager* audio = AudioManager::Instance();
  // The routine belongs to the audio manager, so it ends with that object, while Preload waits
  // here for it to finish.
  engine::StagedRoutine sounds = RunOn(audio, audio ? audio->Preload() : engine::StagedRoutine{});
  co_await sounds;

  GameManager* manager = GameManager::Instance();
  engine::StagedRoutine record = RunOn(manager, manager ? manager->Preload() : engine::StagedRoutine{});
  co_await record;

  // These panels start up only after both managers have finished their own Preload.
  if (uiSettings) uiSettings->Init();
  if (uiShop) uiShop->Init();
  if (uiTutorial) uiTutorial->Init();
  BoardSkin* boards = boardSkin.get();
  // The skin panels' Init are routines and are awaited in turn, so only one of them runs at a
  // time.
  engine::StagedRoutine boardPanel = RunOn(boards, boards ? boards->Init() : engine::StagedRoutine{});
  co_await boardPanel;
  WireSkin* wires = wireSkin.get();
  engine::StagedRoutine wirePanel = RunOn(wires, wires ? wires->Init() : engine::StagedRoutine{});
  co_await wirePanel;
  PatternSkin* patterns = patternSkin.get();
  engine::StagedRoutine patternPanel = RunOn(patterns, patterns ? patterns->Init() : engine::StagedRoutine{});
  co_await patternPanel;

  AddLoadingBar(0.1f);
  co_await engine::WaitForSeconds{1.0};

  // Started on the loading screen and not awaited, so the request for the menu goes out while the
  // cover is still closing.
  if (UILoading* cover = uiLoading.get()) cover->StartRoutine(cover->_FadeAnimation());
  // The first switch of the session. When it runs it sets `firstSwitchDone_`, and from then on the
  // back key is answered.
  UIState(UISTATE::MENU, kMenuAfterLoading);
  co_await engine::WaitForSeconds{kMenuAfterLoading};

  // The game manager is fetched again because the waits above give it time to go away.
  if (GameManager* after = GameManager::Instance(); after && after->optimizer) after->optimizer->CheckFPS();
}
