// The start-up loading of the screens: what is loaded, in which order and drawing order, the
// loading bar's steps, and the choices a scene can make (a creative menu, its own loading
// screen, templates that are missing).
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UISettings.h"
#include "game/ui/UITutorial.h"
#include "game/util/ScreenOptimizer.h"
#include "tests/game/UiTestSupport.h"

namespace ui_test {
namespace {

// The screens other parts of the game draw, as bare stand-ins, so these tests see only the
// loading order.
const std::vector<std::string> kStandIns = {"Shop", "Result", "ResultTime", "Lose", "GetInstrument"};

std::string TemplateName(const engine::GameObject& object) {
  std::string name = object.name();
  const std::string clone = "(Clone)";
  if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0) {
    name.erase(name.size() - clone.size());
  }
  return name;
}

class UiPreload : public UiFixture {
 protected:
  fs::path RootWithStandIns() {
    const fs::path root = CopyOfPlayRoot(dataDir);
    for (const std::string& name : kStandIns) {
      WriteFile(root / "Prefabs" / "UI" / (name + ".prefab.json"), R"({"name": ")" + name + R"("})");
    }
    return root;
  }
  engine::GameObject* Canvas() const { return app->scene().Find("Canvas"); }
  std::vector<std::string> CanvasChildren() const {
    std::vector<std::string> names;
    for (const engine::Transform* child : Canvas()->transform().children()) {
      names.push_back(TemplateName(child->gameObject()));
    }
    return names;
  }
};

TEST_F(UiPreload, LoadsEveryScreenInDrawingOrderAboveWhatTheEditorPlaced) {
  Open(RootWithStandIns());
  app->scene().CreateObject("Backdrop", &Canvas()->transform());

  // Until the bar is full (and the menu is asked for) only the loading screen is up.
  std::vector<std::string> shownWhileLoading;
  int framesWithTheLoadingScreenUp = 0;
  auto barFull = [this] { return ui()->GetUILoading() && ui()->GetUILoading()->currValue > 0.999f; };
  while (!barFull() && app->clock().realTime() < 60) {
    app->AdvanceFrame();
    if (Shown(ui()->loadingScreen.get())) ++framesWithTheLoadingScreenUp;
    for (const engine::Transform* child : Canvas()->transform().children()) {
      const std::string name = TemplateName(child->gameObject());
      if (name != "Loading" && name != "Backdrop" && child->gameObject().activeSelf()) shownWhileLoading.push_back(name);
    }
  }
  ASSERT_TRUE(app->AdvanceUntil([this] { return ui()->FirstSwitchDone(); }, 10));
  EXPECT_EQ(shownWhileLoading, std::vector<std::string>{});
  EXPECT_GT(framesWithTheLoadingScreenUp, 20);

  const std::vector<std::string> bottomToTop = {
      "Backdrop", "Menu", "Loading", "GameplayCreative", "GameplayTimeTrial", "Gameplay", "Tutorial", "Shop",
      "Settings", "Result", "ResultTime", "Lose", "GetInstrument", "Leave", "Transition", "Raycast"};
  EXPECT_EQ(CanvasChildren(), bottomToTop);

  // The fields hold the instances of their own templates.
  EXPECT_EQ(TemplateName(*ui()->mainMenu), "Menu");
  EXPECT_EQ(TemplateName(*ui()->gameplayMove), "GameplayCreative");
  EXPECT_EQ(TemplateName(*ui()->gameplayTime), "GameplayTimeTrial");
  EXPECT_EQ(TemplateName(*ui()->gameplay), "Gameplay");
  EXPECT_EQ(TemplateName(*ui()->leaveConfirm), "Leave");
  EXPECT_EQ(TemplateName(*ui()->raycast), "Raycast");
  EXPECT_EQ(ui()->uiGameplayTime->gameObject().name(), ui()->gameplayTime->name());
  EXPECT_NE(ui()->uiGameplay.get(), ui()->uiGameplayTime.get());

  // The first switch shows the menu and hides the loading screen, and the rest stay hidden.
  app->AdvanceSeconds(1.0);
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_TRUE(Shown(ui()->mainMenu.get()));
  EXPECT_FALSE(Shown(ui()->loadingScreen.get()));
  for (const auto* hidden : {ui()->gameplay.get(), ui()->gameplayMove.get(), ui()->gameplayTime.get(),
                             ui()->tutorial.get(), ui()->settings.get(), ui()->leaveConfirm.get(),
                             ui()->transition.get(), ui()->raycast.get()}) {
    EXPECT_FALSE(Shown(hidden)) << hidden->name();
  }
}

TEST_F(UiPreload, TheBarTakesItsStepsAndHeadsOneStepAhead) {
  Open(RootWithStandIns());
  std::vector<float> totals;
  float firstGoal = -1;
  while (!ui()->FirstSwitchDone() && app->clock().realTime() < 60) {
    app->AdvanceFrame();
    const UILoading* loading = ui()->GetUILoading();
    if (!loading) continue;
    if (totals.empty() || std::fabs(totals.back() - loading->currValue) > 1e-4f) {
      if (totals.empty()) firstGoal = loading->BarGoal();
      totals.push_back(loading->currValue);
    }
  }
  ASSERT_TRUE(ui()->FirstSwitchDone());
  // 0.1 at the start, after the first six screens and after the next six; three steps of 0.1 in
  // one go once every screen is in; 0.3 a physics step later; 0.1 once everything is set up.
  const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.6f, 0.9f, 1.0f};
  ASSERT_EQ(totals.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(totals[i], expected[i], 1e-4f) << i;
  EXPECT_NEAR(firstGoal, 0.2f, 1e-4f);
  EXPECT_NEAR(ui()->GetUILoading()->BarGoal(), 1.1f, 1e-4f);
}

TEST_F(UiPreload, AScenesOwnLoadingScreenIsUsedAndNoneIsLoaded) {
  Open(RootWithStandIns());
  engine::GameObject* own = app->scene().CreateObject("OwnLoading", &Canvas()->transform());
  auto* loading = own->AddComponent<UILoading>();
  engine::GameObject* barObject = app->scene().CreateObject("Bar", &own->transform());
  auto* bar = barObject->AddComponent<engine::Slider>();
  bar->maxValue = 2;  // room to show where the bar heads past the end
  loading->loadingBar = bar;
  ui()->loadingScreen = own;

  ASSERT_TRUE(app->AdvanceUntil([this] { return ui()->FirstSwitchDone(); }, 60));
  EXPECT_EQ(ui()->GetUILoading(), loading);
  EXPECT_NEAR(loading->currValue, 1.0f, 1e-4f);
  EXPECT_NEAR(bar->value(), 1.1f, 1e-3f);
  for (const std::string& name : CanvasChildren()) EXPECT_NE(name, "Loading");
  // Moved above the menu all the same.
  const std::vector<std::string> names = CanvasChildren();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "Menu");
  EXPECT_EQ(names[1], "OwnLoading");
  EXPECT_FALSE(own->activeSelf());
}

TEST_F(UiPreload, ACreativeBuildBuildsTheCreativeMenuWhichHasNoLimitedMoveButton) {
  Open(RootWithStandIns());
  ASSERT_NE(gm(), nullptr);
  gm()->isCreative = true;
  ASSERT_TRUE(app->AdvanceUntil([this] { return ui()->FirstSwitchDone(); }, 60));
  EXPECT_EQ(TemplateName(*ui()->mainMenu), "MenuCreative");
  EXPECT_EQ(TemplateName(*ui()->gameplayMove), "GameplayCreative");
  UIMenu* menu = ui()->GetUIMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->limitedMove);
  app->AdvanceFrames(2);
  // The rest of the menu is wired as usual.
  ASSERT_TRUE(menu->play);
  EXPECT_EQ(menu->play->onClick.listenerCount(), 1);
}

TEST_F(UiPreload, TheMenuComesWithSomeTemplatesMissing) {
  const fs::path root = RootWithStandIns();
  for (const char* name : {"Settings", "Leave", "Raycast", "Tutorial"}) {
    fs::remove(root / "Prefabs" / "UI" / (std::string(name) + ".prefab.json"));
  }
  Boot(root);
  EXPECT_TRUE(Shown(ui()->mainMenu.get()));
  EXPECT_FALSE(ui()->settings);
  EXPECT_FALSE(ui()->leaveConfirm);
  EXPECT_FALSE(ui()->raycast);
  EXPECT_TRUE(LogHas("This Path: Prefabs/UI/Settings may not be found, therefore return null"));

  // The missing screens are skipped by the switches and the back key alike.
  PressBack();
  app->AdvanceSeconds(0.2);
  EXPECT_EQ(ui()->currState, UISTATE::LEAVE);
  PressBack();
  app->AdvanceSeconds(0.2);
  ui()->UIState(UISTATE::SETTINGS, 0);
  app->AdvanceFrame();
  EXPECT_EQ(ui()->currState, UISTATE::SETTINGS);
  PressBack();
  EXPECT_EQ(ui()->currState, UISTATE::SETTINGS);
}

TEST_F(UiPreload, SetsUpTheScreensAndStartsTheFrameRateCheckOnceTheMenuIsUp) {
  Open(RootWithStandIns());
  auto* optimizer = app->scene().FindObjectOfType<ScreenOptimizer>();
  ASSERT_NE(optimizer, nullptr);
  ASSERT_TRUE(app->AdvanceUntil([this] { return ui()->FirstSwitchDone(); }, 60));
  EXPECT_EQ(optimizer->deltaTime, 0.0f);  // not measuring before the menu is shown
  app->AdvanceSeconds(0.5);
  EXPECT_GT(optimizer->deltaTime, 0.0f);

  // The settings handlers, the tutorial's animator and the game manager's record are in.
  UISettings* settings = ui()->uiSettings.get();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->toggleData.size(), 2u);
  EXPECT_EQ(settings->toggleData[0].toggle->onValueChanged.listenerCount(), 1);
  EXPECT_EQ(settings->toggleData[1].toggle->onValueChanged.listenerCount(), 1);
  EXPECT_EQ(settings->accept->onClick.listenerCount(), 1);
  ASSERT_NE(ui()->GetUITutorial(), nullptr);
  EXPECT_TRUE(ui()->GetUITutorial()->anim);
  EXPECT_EQ(audio()->SFXClips().size(), 15u);
  EXPECT_NE(gm()->GetLevelController(), nullptr);
}

}  // namespace
}  // namespace ui_test
