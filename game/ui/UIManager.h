#pragma once
// The one controller of the screens. Every screen is copied once at start-up under the canvas
// and afterwards only shown and hidden. UIState switches screens after a delay in real time,
// with the input blocker up meanwhile; the back key acts on the current state.
//
// A screen whose template could not be loaded leaves its field empty; every switch and helper
// skips empty fields, so the rest of the UI keeps working.
#include <string>
#include <vector>

#include "engine/routine/StagedRoutine.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enums.h"
#include "game/util/SingletonComponent.h"

class UILoading;
class UIMenu;
class UIGameplayMove;
class UIGameplay;
class UILeave;
class UIResult;
class UIResultTime;
class UITransition;
class UIShop;
class UISettings;
class BoardSkin;
class WireSkin;
class PatternSkin;
class UITutorial;
class UIGetInstrument;
class UILose;

class UIManager : public SingletonComponent<UIManager> {
 public:
  SJ_COMPONENT(UIManager);

  engine::Ref<engine::Transform> canvas;
  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::GameObject> mainMenu;
  engine::Ref<engine::GameObject> gameplay;
  engine::Ref<engine::GameObject> gameplayMove;
  engine::Ref<engine::GameObject> gameplayTime;
  engine::Ref<engine::GameObject> leaveConfirm;
  engine::Ref<engine::GameObject> result;
  engine::Ref<engine::GameObject> resultTime;
  engine::Ref<engine::GameObject> shop;
  engine::Ref<engine::GameObject> settings;
  engine::Ref<engine::GameObject> raycast;
  engine::Ref<engine::GameObject> transition;
  engine::Ref<engine::GameObject> tutorial;
  engine::Ref<engine::GameObject> lose;
  engine::Ref<engine::GameObject> getInstrument;

 private:
  engine::Ref<UILoading> uiLoading;
  engine::Ref<UIMenu> uiMenu;

 public:
  engine::Ref<UIGameplayMove> uiGameplayMove;
  engine::Ref<UIGameplay> uiGameplay;
  engine::Ref<UIGameplay> uiGameplayTime;

 private:
  engine::Ref<UILeave> uiLeaveConf;
  engine::Ref<UIResult> uiResult;
  engine::Ref<UIResultTime> uiResultTime;
  engine::Ref<UITransition> uiTransition;

 public:
  engine::Ref<UIShop> uiShop;
  engine::Ref<UISettings> uiSettings;

 private:
  engine::Ref<BoardSkin> boardSkin;
  engine::Ref<WireSkin> wireSkin;
  engine::Ref<PatternSkin> patternSkin;
  engine::Ref<UITutorial> uiTutorial;
  engine::Ref<UIGetInstrument> uiGetInstrument;
  engine::Ref<UILose> uiLose;

 public:
  UISTATE currState = UISTATE::MENU;
  bool canBuy = false;

  void UIState(UISTATE state, float duration);
  void StartTransition(float delay);
  void StartTransition();
  void SetActiveTutorial(bool act);
  void UpdateShopPrice();
  void RaycastTarget(bool act);
  void ParticleShop();
  void ShopAnimation();
  void GetInstrument(bool act);
  void NextInstrument();
  engine::StagedRoutine Preload();
  // Every screen template start-up may load, by name under Const::UI_PATH: the loading
  // screen, both menus, then the rest in drawing order.
  static std::vector<std::string> ScreenTemplateNames();

  // The input blocker is up.
  bool RaycastShown() const;
  // At least one screen switch has run (the back key waits for it).
  bool FirstSwitchDone() const { return firstSwitchDone_; }

  UILoading* GetUILoading() const { return uiLoading.get(); }
  UIMenu* GetUIMenu() const { return uiMenu.get(); }
  UILeave* GetUILeave() const { return uiLeaveConf.get(); }
  UIResult* GetUIResult() const { return uiResult.get(); }
  UIResultTime* GetUIResultTime() const { return uiResultTime.get(); }
  UITransition* GetUITransition() const { return uiTransition.get(); }
  BoardSkin* GetBoardSkin() const { return boardSkin.get(); }
  WireSkin* GetWireSkin() const { return wireSkin.get(); }
  PatternSkin* GetPatternSkin() const { return patternSkin.get(); }
  UITutorial* GetUITutorial() const { return uiTutorial.get(); }
  UIGetInstrument* GetUIGetInstrument() const { return uiGetInstrument.get(); }
  UILose* GetUILose() const { return uiLose.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  using ScreenField = engine::Ref<engine::GameObject> UIManager::*;

  // The switch table for `state`, then currState and the blocker.
  void RunSwitch(UISTATE state);
  // The back key's action for the current state.
  void AnswerBackKey();
  // Copies the template "Prefabs/UI/<name>" as the last child of the canvas into `field`.
  engine::StagedRoutine LoadScreen(std::string name, ScreenField field, bool active);
  void AddLoadingBar(float value);
  // Takes every screen's component from its instance, and the skin panels from the shop.
  void TakeMenuAndPanels();
  void TakeRemainingScreens();
  bool firstSwitchDone_ = false;
};
