// The player's move plan: the fewest moves from the board's start, planned again when a drop
// leaves the board other than expected, and bad moves that never solve a board by accident.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/MovePlan.h"

namespace {

// Sockets want blue (1) and orange (2), with one parking socket (0); the plugs start swapped.
PuzzleState SwappedPair() { return PuzzleState{{1, 2, 0}, {2, 1}, {0, 1}}; }

// Plays the plan from `now` to the end, returning the moves it took.
int PlayOut(MovePlan& plan, PuzzleState now) {
  int moves = 0;
  std::string why;
  while (!now.IsSolved() && moves < 20) {
    const std::optional<PuzzleMove> move = plan.Next(now, &why);
    EXPECT_TRUE(move) << why;
    if (!move) break;
    EXPECT_TRUE(now.CanMove(*move));
    now = now.With(*move);
    ++moves;
  }
  EXPECT_TRUE(now.IsSolved());
  return moves;
}

TEST(AutoPlayPlan, FollowsTheFewestMovesWhenEveryDropLandsAsPlanned) {
  MovePlan plan;
  std::string why;
  ASSERT_TRUE(plan.Start(SwappedPair(), &why)) << why;
  EXPECT_EQ(plan.least(), 3);  // one plug parks, the other goes home, the parked one follows
  EXPECT_EQ(PlayOut(plan, SwappedPair()), 3);
  EXPECT_EQ(plan.replans(), 0);
}

TEST(AutoPlayPlan, PlansAgainWhenAPlugSettlesSomewhereElse) {
  MovePlan plan;
  std::string why;
  ASSERT_TRUE(plan.Start(SwappedPair(), &why)) << why;
  const std::optional<PuzzleMove> first = plan.Next(SwappedPair(), &why);
  ASSERT_TRUE(first) << why;
  // The drop did not happen as planned: the board still stands as it began.
  EXPECT_EQ(PlayOut(plan, SwappedPair()), 3);
  EXPECT_EQ(plan.replans(), 1);
  EXPECT_EQ(plan.least(), 3);  // still the count from the board's start
}

TEST(AutoPlayPlan, SaysWhyABoardHasNoAnswer) {
  MovePlan plan;
  std::string why;
  // Two orange plugs, one orange socket.
  EXPECT_FALSE(plan.Start(PuzzleState{{2, 1, 0}, {2, 2}, {1, 2}}, &why));
  EXPECT_NE(why.find("no answer"), std::string::npos) << why;
  // Two plugs in one socket is not a board at all.
  EXPECT_FALSE(plan.Start(PuzzleState{{1, 2, 0}, {2, 1}, {0, 0}}, &why));
  EXPECT_NE(why.find("inconsistent"), std::string::npos) << why;
}

TEST(AutoPlayPlan, ABlunderNeverSolvesTheBoard) {
  struct Case {
    const char* name;
    PuzzleState board;
    bool putsBack;  // no free socket of another colour: the plug goes back where it was
  };
  const std::vector<Case> cases = {
      {"plugs swapped, one parking socket", SwappedPair(), false},
      {"one plug short of home, the free socket its own colour", PuzzleState{{1, 2, 1}, {1, 1}, {0, 1}}, true},
      {"two sets, two parking sockets", PuzzleState{{1, 1, 2, 2, 0, 0}, {2, 2, 1, 1}, {0, 1, 2, 3}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleState now = c.board;
    for (int turn = 0; turn < 6; ++turn) {
      const PuzzleMove move = MovePlan::Blunder(now);
      ASSERT_GE(move.plug, 0);
      ASSERT_LT(move.plug, static_cast<int>(now.plugSocket.size()));
      const bool backHome = move.socket == now.plugSocket[move.plug];
      EXPECT_EQ(backHome, c.putsBack);
      EXPECT_TRUE(backHome || now.CanMove(move));
      now = now.With(move);
      EXPECT_FALSE(now.IsSolved()) << "turn " << turn;
    }
  }
}

}  // namespace
