// The built-in player through the campaign on the fixture game: boards won in the fewest moves
// through the real buttons and plugs, every payout and the instrument reward collected, and a
// report that agrees with what the game stored.
#include <gtest/gtest.h>

#include "tests/game/AutoPlayTestSupport.h"

namespace {

using game_test::AutoPlayFixture;

class AutoPlayCampaign : public AutoPlayFixture {};

TEST_F(AutoPlayCampaign, WinsSixBoardsInTheFewestMovesAndReportsWhatTheGameStored) {
  ASSERT_TRUE(Play(Options(AutoplayMode::CAMPAIGN, 6))) << failure;
  ASSERT_EQ(boards.size(), 6u);
  int coinsBefore = 100;  // a fresh player's purse
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const nlohmann::json& board = boards[i];
    SCOPED_TRACE("board " + std::to_string(i + 1));
    EXPECT_EQ(board["board"], i + 1);
    EXPECT_EQ(board["mode"], "campaign");
    EXPECT_EQ(board["level"], i + 1);
    EXPECT_EQ(board["map"], i + 1);
    EXPECT_TRUE(board["won"]);
    EXPECT_GT(board["least"].get<int>(), 0);
    EXPECT_EQ(board["moves"], board["least"]);
    EXPECT_GT(board["time"].get<double>(), 0);
    // Every board pays something; the line shows the purse once the coins are in.
    EXPECT_GT(board["coins"].get<int>(), coinsBefore);
    coinsBefore = board["coins"].get<int>();
    // Level 5 completes the first group of five: its instrument is claimed on the result screen.
    EXPECT_EQ(board["instrument"], i + 1 == 5);
  }
  EXPECT_TRUE(summary["ok"]);
  EXPECT_EQ(summary["boards"], 6);
  EXPECT_EQ(summary["won"], 6);
  EXPECT_EQ(summary["lost"], 0);
  EXPECT_EQ(summary["coins"], coinsBefore);
  EXPECT_EQ(summary["latestLevel"], 7);
  EXPECT_GT(summary["gameSeconds"].get<double>(), 0);
  EXPECT_EQ(gm()->UnlockableInstrument(), 2);

  // What the report says is what the store kept.
  Restart();
  ASSERT_TRUE(app->AdvanceUntil([] { return ui() && ui()->FirstSwitchDone(); }, 20));
  EXPECT_EQ(gm()->Money(), coinsBefore);
  EXPECT_EQ(gm()->LatestLevel(), 7);
  EXPECT_EQ(gm()->UnlockableInstrument(), 2);
}

TEST_F(AutoPlayCampaign, GoesOnFromTheLevelThePlayerHadReached) {
  ASSERT_TRUE(Play(Options(AutoplayMode::CAMPAIGN, 2))) << failure;
  const int coins = summary["coins"];
  Restart();
  ASSERT_TRUE(Play(Options(AutoplayMode::CAMPAIGN, 1))) << failure;
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0]["level"], 3);
  EXPECT_EQ(boards[0]["map"], 3);
  EXPECT_GT(boards[0]["coins"].get<int>(), coins);
  EXPECT_EQ(summary["latestLevel"], 4);
}

}  // namespace
