// The screen switch of the UI manager on hand-made screen objects: which screens each state
// shows, hides and leaves alone, when a switch runs, and the input blocker around it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/headless/HeadlessApp.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/FieldRegistry.h"
#include "engine/scene/Scene.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "tests/engine/TestApp.h"

namespace {

using Field = engine::Ref<engine::GameObject> UIManager::*;

// The screens a switch may touch, by name, with the manager field that holds each.
const std::vector<std::pair<std::string, Field>>& Screens() {
  // Built once, on the first call; later calls hand out the same vector, so the returned reference
  // stays valid. The names serve twice: SetUp gives them to the objects it creates, and the rows
  // of kSwitchTable refer to screens by them, so both spellings must agree.
  static const std::vector<std::pair<std::string, Field>> screens = {
      {"loading", &UIManager::loadingScreen}, {"menu", &UIManager::mainMenu},
      {"gameplay", &UIManager::gameplay},     {"gameplayMove", &UIManager::gameplayMove},
      {"gameplayTime", &UIManager::gameplayTime}, {"leave", &UIManager::leaveConfirm},
      {"result", &UIManager::result},         {"resultTime", &UIManager::resultTime},
      {"shop", &UIManager::shop},             {"settings", &UIManager::settings},
      {"transition", &UIManager::transition}, {"tutorial", &UIManager::tutorial},
      {"lose", &UIManager::lose},             {"getInstrument", &UIManager::getInstrument}};
  return screens;
}

// Gives each test one GameManager and one UIManager whose screen fields point at bare objects, so
// a switch can be judged by active flags alone. The app owns everything; game and ui only borrow
// from its scene and must not be used once the app, or the object they sit on, is gone.
class UiSwitch : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    // Test names are unique within the fixture, so no two of its tests ask for an app under the
    // same name.
    app = testing_support::MakeApp("ui-switch-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    engine::Scene& scene = app->scene();
    game = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    // Switched off: it must not start loading screens of its own; switches still run.
    ui = scene.CreateObject("UIManager")->AddComponent<UIManager>();
    ui->SetEnabled(false);
    // The field is a pointer to member, so this one line fills each listed field of the manager
    // with a fresh object carrying the listed name.
    for (const auto& [name, field] : Screens()) ui->*field = scene.CreateObject(name);
    ui->raycast = scene.CreateObject("raycast");
    // The blocker starts down, so a test that finds it up knows that a request raised it.
    ui->raycast->SetActive(false);
  }
  void TearDown() override {
    // From here on game and ui dangle. The echo comes back only after the app is gone, so messages
    // logged while it closes stay quiet too.
    app.reset();
    engine::Log::SetEcho(true);
  }

  // Sets the flags directly, without a switch. It goes through every listed field, so call it
  // before a test clears one.
  void ShowAll(bool shown) {
    for (const auto& [name, field] : Screens()) (ui->*field)->SetActive(shown);
  }
  bool Shown(Field field) const { return (ui->*field)->activeSelf(); }
  // An unknown name is recorded as a failure instead of just reading as hidden; otherwise a
  // misspelt name would satisfy an EXPECT_FALSE.
  bool Shown(const std::string& name) const {
    for (const auto& [known, field] : Screens()) {
      if (known == name) return Shown(field);
    }
    ADD_FAILURE() << "no screen " << name;
    return false;
  }
  bool BlockerUp() const { return ui->RaycastShown(); }

  std::unique_ptr<engine::HeadlessApp> app;
  GameManager* game = nullptr;
  UIManager* ui = nullptr;
};

// What one switch is expected to do. limitedMoves is copied to the GameManager before the switch
// and decides which gameplay screen INGAME shows. resetsTimeScale means that a stopped clock must
// be back at 1 afterwards; false means it must still stand at 0.
struct SwitchRow {
  UISTATE state;
  bool limitedMoves;
  std::vector<std::string> shows;
  std::vector<std::string> hides;
  bool resetsTimeScale;
};

// Every screen not listed in a row is left as it was.
const std::vector<SwitchRow> kSwitchTable = {
    {UISTATE::MENU, false, {"menu"},
     {"loading", "leave", "gameplay", "gameplayMove", "shop", "lose", "settings", "resultTime", "gameplayTime"}, false},
    {UISTATE::LEAVE, false, {"leave"}, {}, false},
    {UISTATE::RESULT, false, {"result"}, {"gameplay"}, true},
    {UISTATE::INGAME, false, {"gameplay"}, {"result", "lose", "menu", "shop"}, true},
    {UISTATE::INGAME, true, {"gameplayMove"}, {"result", "lose", "menu", "shop"}, true},
    {UISTATE::SETTINGS, false, {"settings"}, {}, false},
    {UISTATE::STAGESELECT, false, {}, {}, false},
    {UISTATE::JOBSELECT, false, {}, {}, false},
    {UISTATE::SHOP, false, {"shop"}, {"menu", "result", "lose"}, true},
    {UISTATE::LOSE, false, {"lose"}, {"gameplay"}, true},
    {UISTATE::INGAME_TIME, false, {"gameplayTime"}, {"result", "lose", "menu", "shop"}, true},
    {UISTATE::RESULT_TIME, false, {"resultTime"}, {"gameplayTime"}, true},
};

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The twelve rows run twice each on the same manager, so every pass first sets again all that the
// previous switch may have changed: the move limit, the screens, the current state and the time
// scale.
TEST_F(UiSwitch, EachStateShowsHidesAndLeavesAloneItsScreens) {
  for (const SwitchRow& row : kSwitchTable) {
    // From all hidden, then from all shown: a screen left alone keeps either state.
    for (const bool startShown : {false, true}) {
      SCOPED_TRACE(std::string(engine::EnumName(row.state)) + (row.limitedMoves ? " (limited moves)" : "") +
                   (startShown ? ", all shown before" : ", all hidden before"));
      game->isLimitMove = row.limitedMoves;
      ShowAll(startShown);
      // The starting state must differ from the target, or the later check of currState would pass
      // without the switch writing it. JOBSELECT is the usual start, so its own row starts from
      // STAGESELECT.
      ui->currState = UISTATE::JOBSELECT;
      if (row.state == UISTATE::JOBSELECT) ui->currState = UISTATE::STAGESELECT;
      // Starting at 0 makes both outcomes visible: 1 can only come from a reset, and 0 means that
      // the switch left the clock alone.
      app->clock().SetTimeScale(0);
      ui->UIState(row.state, 0);
      app->AdvanceFrame();

      for (const auto& [name, field] : Screens()) {
        // For LOSE with all shown before, "lose" is expected shown, "gameplay" hidden, and "menu",
        // in neither list, still shown; with all hidden before, "menu" is expected hidden. A name
        // in both lists would count as shown.
        const bool expected = Listed(row.shows, name) || (!Listed(row.hides, name) && startShown);
        EXPECT_EQ(Shown(field), expected) << name;
      }
      EXPECT_EQ(ui->currState, row.state);
      EXPECT_FALSE(BlockerUp());
      EXPECT_EQ(app->clock().timeScale(), row.resetsTimeScale ? 1.0f : 0.0f);
    }
  }
}

// Even with a delay of 0 the request only raises the blocker. The screen, currState and
// FirstSwitchDone change together in the next frame, so a caller must not expect the new state
// right after UIState returns.
TEST_F(UiSwitch, ASwitchRunsOnALaterFrameWithTheBlockerUpMeanwhile) {
  ShowAll(false);
  ui->UIState(UISTATE::SETTINGS, 0);
  EXPECT_TRUE(BlockerUp());
  EXPECT_FALSE(Shown("settings"));
  EXPECT_EQ(ui->currState, UISTATE::MENU);
  // UiFixture::Boot waits on this flag to know that the menu has come, so a request that is merely
  // pending must not set it.
  EXPECT_FALSE(ui->FirstSwitchDone());

  app->AdvanceFrame();
  EXPECT_TRUE(Shown("settings"));
  EXPECT_EQ(ui->currState, UISTATE::SETTINGS);
  EXPECT_FALSE(BlockerUp());
  EXPECT_TRUE(ui->FirstSwitchDone());
}

TEST_F(UiSwitch, TheDelayIsRealTimeAndRunsOnWhileTheGameIsPaused) {
  ShowAll(false);
  app->clock().SetTimeScale(0);
  ui->UIState(UISTATE::SHOP, 0.35f);
  // The two advances bracket the 0.35 s delay: at 0.3 s the switch is still pending, at 0.4 s it
  // has run. A delay counted in game time would not move at all with the time scale at 0.
  app->AdvanceSeconds(0.3);
  EXPECT_FALSE(Shown("shop"));
  EXPECT_TRUE(BlockerUp());
  app->AdvanceSeconds(0.1);
  EXPECT_TRUE(Shown("shop"));
  EXPECT_FALSE(BlockerUp());
  EXPECT_EQ(ui->currState, UISTATE::SHOP);
}

TEST_F(UiSwitch, ALaterRequestDoesNotCancelAnEarlierOne) {
  ShowAll(false);
  // The requests fall due in the opposite order to the calls: LEAVE at 0.1 s, SETTINGS at 0.5 s.
  // The checks at 0.2 s and 0.6 s therefore see one switch done, then both.
  ui->UIState(UISTATE::SETTINGS, 0.5f);
  ui->UIState(UISTATE::LEAVE, 0.1f);

  app->AdvanceSeconds(0.2);
  EXPECT_TRUE(Shown("leave"));
  EXPECT_FALSE(Shown("settings"));
  EXPECT_EQ(ui->currState, UISTATE::LEAVE);
  // The first switch to end brings the blocker down although another is still pending.
  EXPECT_FALSE(BlockerUp());

  app->AdvanceSeconds(0.4);
  EXPECT_TRUE(Shown("settings"));
  // SETTINGS hides nothing, so the leave screen stays up beside it. currState follows the switch
  // that ran last, not the one requested last.
  EXPECT_TRUE(Shown("leave"));
  EXPECT_EQ(ui->currState, UISTATE::SETTINGS);
}

TEST_F(UiSwitch, MissingScreensAreSkipped) {
  // SHOP shows the shop and hides the menu, and MENU does the reverse, so the two switches meet
  // each empty field once as a screen to show and once as one to hide. currState must advance all
  // the same.
  ui->mainMenu = nullptr;
  ui->shop = nullptr;
  ui->raycast = nullptr;
  ui->UIState(UISTATE::SHOP, 0);
  app->AdvanceFrame();
  EXPECT_EQ(ui->currState, UISTATE::SHOP);
  ui->UIState(UISTATE::MENU, 0);
  app->AdvanceFrame();
  EXPECT_EQ(ui->currState, UISTATE::MENU);
  EXPECT_FALSE(BlockerUp());
}

TEST_F(UiSwitch, AManagerGoneBeforeItsSwitchIsDueSwitchesNothing) {
  ShowAll(false);
  // Taken before the manager goes, since its fields cannot be read afterwards. The screens are
  // objects of their own and outlive it.
  engine::Ref<engine::GameObject> settings = ui->settings;
  engine::Ref<engine::GameObject> blocker = ui->raycast;
  ui->UIState(UISTATE::SETTINGS, 0.2f);
  engine::Destroy(&ui->gameObject());
  ui = nullptr;
  app->AdvanceSeconds(0.3);
  // The screens stay as they were; nothing reaches the freed manager.
  ASSERT_TRUE(settings && blocker);
  EXPECT_FALSE(settings->activeSelf());
  // The request had already raised the blocker, and the switch that would have lowered it does not
  // run, so it stays up.
  EXPECT_TRUE(blocker->activeSelf());
  // This flag is static and outlives the app, so it is put back for the tests that follow in the
  // same process.
  UIManager::applicationIsQuitting = false;
}

}  // namespace
