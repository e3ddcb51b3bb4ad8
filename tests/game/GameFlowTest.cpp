// The whole game from its scene file: start-up, the three modes, the shop and a restart, driven
// by a finger on the real buttons and plugs, with the analytics the run leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/board/Controller.h"
#include "game/board/Holder.h"
#include "game/board/LevelController.h"
#include "game/board/Plug.h"
#include "game/core/GameManager.h"
#include "game/effects/AudioManager.h"
#include "game/shop/BoardSkin.h"
#include "game/shop/UIShop.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UILose.h"
#include "game/ui/UIResult.h"
#include "game/ui/UIResultTime.h"
#include "game/ui/UISettings.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameTestSupport.h"

namespace {

class GameFlow : public game_test::GameFixture {
 protected:
  // Board 1 wants its blue plugs in sockets 1 and 5 and its orange ones in 2 and 4; they start
  // the other way round, with 3 and 6 free. Six moves put them right; the last one solves it.
  void SolveBoardOne(int movesBeforeTheLast = 5) {
    const int moves[6][2] = {{1, 3}, {2, 1}, {3, 2}, {4, 6}, {5, 4}, {6, 5}};
    for (int i = 0; i < movesBeforeTheLast; ++i) MovePlug(moves[i][0], moves[i][1]);
    if (movesBeforeTheLast == 5) MovePlug(moves[5][0], moves[5][1]);
  }
};

TEST_F(GameFlow, StartsFromTheSceneFileBehindTheLoadingBarAndShowsTheMenu) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  ASSERT_NE(ui(), nullptr);
  // Every screen was copied under the canvas, in the drawing order, with the blocker on top.
  const std::vector<std::string> order = {"Menu(Clone)",      "Loading(Clone)",   "GameplayCreative(Clone)",
                                          "GameplayTimeTrial(Clone)", "Gameplay(Clone)", "Tutorial(Clone)",
                                          "Shop(Clone)",      "Settings(Clone)",  "Result(Clone)",
                                          "ResultTime(Clone)", "Lose(Clone)",     "GetInstrument(Clone)",
                                          "Leave(Clone)",     "Transition(Clone)", "Raycast(Clone)"};
  std::vector<std::string> children;
  for (engine::Transform* child : ui()->canvas->children()) children.push_back(child->gameObject().name());
  EXPECT_EQ(children, order);
  // The bar's steps added up to exactly one.
  ASSERT_NE(ui()->GetUILoading(), nullptr);
  EXPECT_FLOAT_EQ(ui()->GetUILoading()->currValue, 1.0f);
  EXPECT_FALSE(ui()->loadingScreen->activeSelf());
  EXPECT_TRUE(ui()->mainMenu->activeSelf());
  // The audio manager loaded its fifteen effects; the game manager its record and first board.
  ASSERT_NE(AudioManager::Instance(), nullptr);
  int clips = 0;
  for (const auto& clip : AudioManager::Instance()->SFXClips()) clips += clip != nullptr;
  EXPECT_EQ(clips, 15);
  EXPECT_EQ(gm()->Level(), 1);
  EXPECT_EQ(gm()->Money(), 100);
  ASSERT_NE(board(), nullptr);
  EXPECT_FALSE(gm()->IsGameplay());
}

TEST_F(GameFlow, ACampaignLevelIsWonPaidAndFollowedByTheNext) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->play->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME));
  ASSERT_TRUE(UntilPlaying());
  SolveBoardOne();
  // The win: one second later "level_end" carries the next level; the result shows 1.5 s later.
  ASSERT_TRUE(UntilState(UISTATE::RESULT, 5));
  const int offered = gm()->TempMoney();
  EXPECT_GE(offered, 150);
  EXPECT_LT(offered, 500);
  EXPECT_EQ(gm()->Level(), 2);
  EXPECT_EQ(gm()->LatestLevel(), 2);
  Tap(ui()->GetUIResult()->nextStage->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME, 20));
  EXPECT_EQ(gm()->Money(), 100 + offered);
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(gm()->Level(), 2);

  const std::vector<game_test::Event> events = Events();
  const std::vector<game_test::Event> expected = {
      {"button_click", {{"button_name", "start"}}}, {"level_start", {{"level", "1"}}},
      {"level_end", {{"level", "2"}}},              {"button_click", {{"button_name", "next_stage"}}},
      {"level_start", {{"level", "2"}}},
  };
  EXPECT_EQ(events, expected);
}

TEST_F(GameFlow, ProgressCoinsBestsAndABoughtSkinSurviveARestart) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->play->gameObject());
  ASSERT_TRUE(UntilPlaying());
  SolveBoardOne();
  ASSERT_TRUE(UntilState(UISTATE::RESULT, 5));
  Tap(ui()->GetUIResult()->nextStage->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME, 20));
  gm()->BestTime(71.9f);
  gm()->BestBoard(3);
  ASSERT_TRUE(UntilPlaying());
  ASSERT_TRUE(app->AdvanceUntil([] { return !ui()->transition->activeSelf(); }, 5));
  // A board skin bought in the shop: the first purchase from a fresh start wins skin 1.
  gm()->Money(5000);
  Tap(ui()->gameplay->GetComponentInChildren<UIGameplay>()->home->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->shop->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::SHOP));
  // The board panel comes to the front 0.4 s after its tab is pressed.
  Tap(ui()->uiShop->board->gameObject());
  app->AdvanceSeconds(0.5);
  Tap(ui()->GetBoardSkin()->buySkin->gameObject());
  ASSERT_TRUE(app->AdvanceUntil([] { return gm()->totalSkin[2] == 1 && !ui()->RaycastShown(); }, 10));
  EXPECT_EQ(gm()->Money(), 1000);
  EXPECT_EQ(gm()->skinUsed[2], 1);

  Restart();
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  EXPECT_EQ(gm()->LatestLevel(), 2);
  EXPECT_EQ(gm()->Level(), 2);
  EXPECT_EQ(gm()->Money(), 1000);
  EXPECT_FLOAT_EQ(gm()->BestTime(), 71.9f);
  EXPECT_FLOAT_EQ(gm()->BestBoard(), 3);
  EXPECT_TRUE(gm()->skinBought[2][1]);
  EXPECT_EQ(gm()->skinUsed[2], 1);
  EXPECT_EQ(gm()->totalSkin[2], 1);
  EXPECT_EQ(ui()->GetBoardSkin()->Price(), 5000);
}

TEST_F(GameFlow, ALimitedMoveBoardIsLostOnTheLastMoveAndTheLoseScreenPaysFiftyAndRetries) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->limitedMove->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME));
  ASSERT_TRUE(UntilPlaying());
  ASSERT_EQ(board()->limitMove, 6);
  // Six moves that solve nothing: a plug shuttles between the two free sockets.
  for (int i = 0; i < 3; ++i) {
    MovePlug(1, 3);
    MovePlug(3, 1);
  }
  ASSERT_TRUE(UntilState(UISTATE::LOSE, 3));
  EXPECT_EQ(gm()->TempMoney(), 50);
  Tap(ui()->GetUILose()->retry->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME, 5));
  ASSERT_TRUE(UntilPlaying());
  EXPECT_EQ(gm()->Money(), 150);
  EXPECT_EQ(gm()->TotalMoves(), 0);
  EXPECT_EQ(gm()->Level(), 1);
  EXPECT_EQ(Events().back(), (game_test::Event{"button_click", {{"button_name", "retry"}}}));
}

TEST_F(GameFlow, ATimeTrialRunsOutIsRecordedAndGoesHome) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->timeTrial->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME_TIME));
  ASSERT_TRUE(UntilPlaying());
  // Nothing solved: the clock runs out after a minute of play.
  ASSERT_TRUE(UntilState(UISTATE::RESULT_TIME, 70));
  EXPECT_FALSE(gm()->IsGameplay());
  EXPECT_GE(gm()->BestTime(), 60.0f);
  EXPECT_EQ(gm()->TempMoney(), 0);
  Tap(ui()->GetUIResultTime()->nextStage->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::MENU, 10));
  // Home brings the campaign's board back behind the menu and then leaves the trial.
  EXPECT_TRUE(app->AdvanceUntil([] { return !gm()->isTimeTrial; }, 10));
  EXPECT_EQ(gm()->Level(), 1);

  const std::vector<game_test::Event> events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], (game_test::Event{"button_click", {{"button_name", "start_time_trial"}}}));
  EXPECT_EQ(events[1], (game_test::Event{"tt_start", {}}));
  EXPECT_EQ(events[2].name, "tt_end");
  ASSERT_EQ(events[2].params.size(), 2u);
  EXPECT_EQ(events[2].params[0].first, "time");
  EXPECT_EQ(events[2].params[0].second, std::to_string(static_cast<int>(gm()->BestTime())));
  EXPECT_EQ(events[2].params[1], (std::pair<std::string, std::string>{"board_cleared", "0"}));
}

TEST_F(GameFlow, SettingsSwitchedOnTheScreenAreBackAfterARestart) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->setting->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::SETTINGS));
  UISettings* settings = ui()->uiSettings.get();
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->toggleData.size(), 2u);
  Tap(settings->toggleData[0].toggle->gameObject());
  Tap(settings->toggleData[1].toggle->gameObject());
  EXPECT_FALSE(gm()->Sound());
  EXPECT_FALSE(gm()->Vibrate());
  Tap(settings->accept->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Restart();
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  EXPECT_FALSE(gm()->Sound());
  EXPECT_FALSE(gm()->Vibrate());
  EXPECT_FALSE(ui()->uiSettings->toggleData[0].toggle->isOn());
  EXPECT_FALSE(ui()->uiSettings->toggleData[1].toggle->isOn());
  ASSERT_NE(AudioManager::Instance()->SFXSource(), nullptr);
  EXPECT_TRUE(AudioManager::Instance()->SFXSource()->mute());
}

}  // namespace
