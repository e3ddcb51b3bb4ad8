// The built-in player in the other two modes on the fixture game: a limited-move board lost on
// purpose, paid for on the lose screen, retried and won; a time trial that clears its boards,
// runs out and pays for them on its result screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/board/LevelController.h"
#include "tests/game/AutoPlayTestSupport.h"

namespace {

using game_test::AutoPlayFixture;

class AutoPlayModes : public AutoPlayFixture {};

TEST_F(AutoPlayModes, ALimitedBoardLostOnPurposePaysFiftyAndIsWonOnRetry) {
  ASSERT_TRUE(Play(Options(AutoplayMode::LIMITED, 1, true))) << failure;
  ASSERT_EQ(boards.size(), 2u);
  const nlohmann::json& lost = boards[0];
  const nlohmann::json& won = boards[1];
  EXPECT_FALSE(lost["won"]);
  EXPECT_EQ(lost["mode"], "limited");
  EXPECT_EQ(lost["level"], 1);
  // Every move of the limit was spent, and the lose screen paid 50 onto the fresh 100.
  ASSERT_NE(gm()->GetLevelController(), nullptr);
  EXPECT_EQ(lost["moves"], gm()->GetLevelController()->limitMove);
  EXPECT_EQ(lost["coins"], 150);
  // The same board again, from its start, solved in the fewest moves.
  EXPECT_TRUE(won["won"]);
  EXPECT_EQ(won["level"], 1);
  EXPECT_EQ(won["map"], lost["map"]);
  EXPECT_EQ(won["least"], lost["least"]);
  EXPECT_EQ(won["moves"], won["least"]);
  EXPECT_GT(won["coins"].get<int>(), 150);
  EXPECT_EQ(summary["won"], 1);
  EXPECT_EQ(summary["lost"], 1);
  EXPECT_EQ(summary["coins"], won["coins"]);
  EXPECT_EQ(summary["latestLevel"], 2);
  EXPECT_EQ(gm()->Money(), won["coins"].get<int>());

  // The retry was the lose screen's own button.
  const std::vector<game_test::Event> events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), game_test::Event{"button_click", {{"button_name", "retry"}}}), events.end());
}

TEST_F(AutoPlayModes, ATimeTrialClearsItsBoardsRunsOutAndPaysForThem) {
  ASSERT_TRUE(Play(Options(AutoplayMode::TIMETRIAL, 2))) << failure;
  ASSERT_EQ(boards.size(), 2u);
  for (const nlohmann::json& board : boards) {
    EXPECT_EQ(board["mode"], "timetrial");
    EXPECT_TRUE(board["won"]);
    EXPECT_EQ(board["moves"], board["least"]);
    EXPECT_GE(board["map"].get<int>(), 1);
    EXPECT_LE(board["map"].get<int>(), 39);  // trial boards are drawn from maps 1 to 39
    EXPECT_EQ(board["coins"], 100);          // nothing is paid until the trial is over
  }
  EXPECT_TRUE(summary["ok"]);
  EXPECT_EQ(summary["trialBoards"], 2);
  EXPECT_EQ(summary["trialCoins"], 200);
  EXPECT_EQ(summary["coins"], 300);
  EXPECT_GT(summary["trialSeconds"].get<double>(), 60);
  // Back at the menu, the trial over and its bests kept.
  EXPECT_EQ(ui()->currState, UISTATE::MENU);
  EXPECT_FALSE(gm()->isTimeTrial);
  EXPECT_FLOAT_EQ(gm()->BestBoard(), 2);
  EXPECT_EQ(gm()->Money(), 300);
}

}  // namespace
