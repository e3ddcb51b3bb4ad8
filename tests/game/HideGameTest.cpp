// The social platform's screen coming over the whole game: game time stands still until it
// goes (the time-trial clock, the wait before a won level's result), also across a screen
// switch that falls due meanwhile, and runs on once the game shows again.
#include <gtest/gtest.h>

#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMenu.h"
#include "tests/game/GameTestSupport.h"

namespace {

class HideGame : public game_test::GameFixture {
 protected:
  void Cover(bool covered) {
    app->services().social().CoverGame(covered);
    app->AdvanceFrame();
  }
  float TimeScale() const { return app->clock().timeScale(); }
};

TEST_F(HideGame, TheTrialClockStandsStillWhileTheGameIsHidden) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->timeTrial->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME_TIME));
  ASSERT_TRUE(UntilPlaying());
  app->AdvanceSeconds(2.0);

  Cover(true);
  EXPECT_EQ(TimeScale(), 0.0f);
  const float left = gm()->timeTrialCurrTimeLimit;
  const std::string shown = ui()->uiGameplayTime->timer->text();
  app->AdvanceSeconds(30.0);
  EXPECT_EQ(gm()->timeTrialCurrTimeLimit, left);
  EXPECT_EQ(ui()->uiGameplayTime->timer->text(), shown);
  EXPECT_TRUE(gm()->IsGameplay());

  Cover(false);
  EXPECT_EQ(TimeScale(), 1.0f);
  app->AdvanceSeconds(1.0);
  EXPECT_NEAR(left - gm()->timeTrialCurrTimeLimit, 1.0f, 0.05f);
}

TEST_F(HideGame, AWonBoardsResultWaitsInGameTimeUntilTheGameShows) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  Tap(ui()->GetUIMenu()->play->gameObject());
  ASSERT_TRUE(UntilState(UISTATE::INGAME));
  ASSERT_TRUE(UntilPlaying());
  const int moves[6][2] = {{1, 3}, {2, 1}, {3, 2}, {4, 6}, {5, 4}, {6, 5}};
  for (const auto& move : moves) MovePlug(move[0], move[1]);
  ASSERT_TRUE(board()->WinChecker());

  // The win asks for the result after a second of game time; 0.7 s of it went by in MovePlug.
  Cover(true);
  app->AdvanceSeconds(10.0);
  EXPECT_EQ(ui()->currState, UISTATE::INGAME);
  EXPECT_EQ(gm()->Level(), 1) << "the level is advanced by the same wait";

  Cover(false);
  EXPECT_TRUE(UntilState(UISTATE::RESULT, 3.0));
  EXPECT_EQ(gm()->Level(), 2);
}

TEST_F(HideGame, AScreenSwitchDueWhileHiddenLeavesGameTimeStopped) {
  ASSERT_TRUE(UntilState(UISTATE::MENU));
  // Play, and the platform's screen comes over the game before the in-game panel is up.
  Tap(ui()->GetUIMenu()->play->gameObject());
  Cover(true);
  app->AdvanceSeconds(2.0);
  EXPECT_EQ(ui()->currState, UISTATE::INGAME) << "the switch runs on real time";
  EXPECT_EQ(TimeScale(), 0.0f) << "but the game stays paused under the platform's screen";
  EXPECT_FALSE(gm()->IsGameplay()) << "the board's go-live waits in game time";

  Cover(false);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_TRUE(UntilPlaying(3.0));
}

}  // namespace
