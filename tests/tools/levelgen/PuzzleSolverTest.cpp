// The solver: least moves on small boards worked out by hand, the same answers as a plain
// breadth-first search on random boards, and moves that really solve the board.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/solver/PuzzleSolver.h"
#include "game/solver/PuzzleState.h"

namespace {

constexpr int NONE = 0, BLUE = 1, ORANGE = 2, GREEN = 3, PINK = 4;

struct SolverCase {
  std::string name;
  PuzzleState board;
  bool solvable;
  int leastMoves;
};

// Applies the moves one by one; each must take a plug to a socket that is free at that moment.
PuzzleState Play(const PuzzleState& start, const std::vector<PuzzleMove>& moves) {
  PuzzleState at = start;
  for (const PuzzleMove& move : moves) {
    EXPECT_TRUE(at.CanMove(move)) << "plug " << move.plug << " to socket " << move.socket;
    EXPECT_NE(at.plugSocket.at(move.plug), move.socket) << "a move back to the same socket";
    at = at.With(move);
  }
  return at;
}

TEST(PuzzleSolverTest, FindsTheLeastMovesOfSmallBoards) {
  const std::vector<SolverCase> cases = {
      {"already solved", {{BLUE, ORANGE, NONE}, {BLUE, ORANGE}, {0, 1}}, true, 0},
      {"no plugs at all", {{NONE, BLUE}, {}, {}}, true, 0},
      {"one plug home from a parking space", {{BLUE, NONE}, {BLUE}, {1}}, true, 1},
      {"a swap through a parking socket", {{BLUE, ORANGE, NONE}, {ORANGE, BLUE}, {0, 1}}, true, 3},
      {"a swap whose home is free", {{BLUE, ORANGE, ORANGE}, {ORANGE, BLUE}, {0, 1}}, true, 2},
      {"a three-colour ring", {{BLUE, ORANGE, GREEN, NONE}, {ORANGE, GREEN, BLUE}, {0, 1, 2}}, true, 4},
      {"two separate swaps, one parking socket",
       {{BLUE, ORANGE, GREEN, PINK, NONE}, {ORANGE, BLUE, PINK, GREEN}, {0, 1, 2, 3}},
       true,
       6},
      {"two swaps of the same two colours park once",
       {{BLUE, ORANGE, BLUE, ORANGE, NONE}, {ORANGE, BLUE, ORANGE, BLUE}, {0, 1, 2, 3}},
       true,
       5},
      // The two-set easy fixture board: blue starts on sockets 2 and 4, orange on 1 and 5.
      {"the two-set easy board",
       {{BLUE, ORANGE, NONE, ORANGE, BLUE, NONE}, {BLUE, BLUE, ORANGE, ORANGE}, {1, 3, 0, 4}},
       true,
       5},
      {"too few sockets of a colour", {{BLUE, NONE, NONE}, {BLUE, BLUE}, {1, 2}}, false, 0},
      {"a colour with no socket at all", {{BLUE, NONE}, {GREEN}, {1}}, false, 0},
      {"no free socket to move into", {{BLUE, ORANGE}, {ORANGE, BLUE}, {0, 1}}, false, 0},
      {"two plugs in one socket", {{BLUE, NONE, NONE}, {BLUE, BLUE}, {1, 1}}, false, 0},
  };
  for (const SolverCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    const PuzzleSolution solution = SolveLeastMoves(entry.board);
    ASSERT_EQ(solution.found, entry.solvable);
    if (!entry.solvable) {
      EXPECT_TRUE(solution.moves.empty());
      continue;
    }
    EXPECT_EQ(static_cast<int>(solution.moves.size()), entry.leastMoves);
    EXPECT_LE(LeastMovesLowerBound(entry.board), entry.leastMoves);
    EXPECT_TRUE(Play(entry.board, solution.moves).IsSolved());
  }
}

TEST(PuzzleSolverTest, LowerBoundCountsPlugsAwayAndTanglesWithoutAFreeSocket) {
  const std::vector<std::pair<PuzzleState, int>> cases = {
      {{{BLUE, ORANGE, NONE}, {BLUE, ORANGE}, {0, 1}}, 0},
      {{{BLUE, ORANGE, NONE}, {ORANGE, BLUE}, {0, 1}}, 3},            // two away, one tangle to park
      {{{BLUE, ORANGE, ORANGE}, {ORANGE, BLUE}, {0, 1}}, 2},          // the tangle has a free socket
      {{{BLUE, ORANGE, GREEN, PINK, NONE}, {ORANGE, BLUE, PINK, GREEN}, {0, 1, 2, 3}}, 6},
      {{{BLUE, NONE}, {BLUE}, {1}}, 1},                               // a parked plug whose home is free
      {{{BLUE, NONE}, {BLUE}, {5}}, 0},                               // inconsistent: no bound
  };
  for (const auto& [state, bound] : cases) EXPECT_EQ(LeastMovesLowerBound(state), bound);
}

TEST(PuzzleSolverTest, GivesUpPastTheStateLimit) {
  const PuzzleState board{{BLUE, ORANGE, GREEN, PINK, NONE}, {ORANGE, BLUE, PINK, GREEN}, {0, 1, 2, 3}};
  const PuzzleSolution starved = SolveLeastMoves(board, 1);
  EXPECT_FALSE(starved.found);
  EXPECT_TRUE(starved.moves.empty());
  EXPECT_GT(starved.statesExplored, 1);
  const PuzzleSolution enough = SolveLeastMoves(board);
  EXPECT_TRUE(enough.found);
  EXPECT_GE(enough.statesExplored, static_cast<long>(enough.moves.size()));
}

// Breadth-first over the real plug positions, each plug its own: slow, but plainly right.
int BreadthFirstLeastMoves(const PuzzleState& start) {
  std::set<std::vector<int>> seen{start.plugSocket};
  std::vector<PuzzleState> layer{start};
  for (int moves = 0; !layer.empty(); ++moves) {
    std::vector<PuzzleState> next;
    for (const PuzzleState& at : layer) {
      if (at.IsSolved()) return moves;
      for (int plug = 0; plug < static_cast<int>(at.plugSocket.size()); ++plug) {
        for (int socket = 0; socket < static_cast<int>(at.socketColor.size()); ++socket) {
          if (!at.CanMove({plug, socket})) continue;
          PuzzleState after = at.With({plug, socket});
          if (seen.insert(after.plugSocket).second) next.push_back(std::move(after));
        }
      }
    }
    layer = std::move(next);
  }
  return -1;
}

TEST(PuzzleSolverTest, AgreesWithBreadthFirstSearchOnRandomBoards) {
  std::mt19937 random(20240611u);  // the engine's raw output is the same everywhere
  const auto below = [&random](int bound) { return static_cast<int>(random() % static_cast<std::uint32_t>(bound)); };
  int solvable = 0;
  int unsolvable = 0;
  for (int round = 0; round < 150; ++round) {
    PuzzleState board;
    const int sockets = 3 + below(5);      // 3..7
    const int plugs = 1 + below(sockets);  // sometimes every socket is taken
    for (int p = 0; p < plugs; ++p) board.plugColor.push_back(1 + below(3));
    // Mostly a socket for every plug plus spare ones of any colour; every fourth board has
    // sockets of any colour at all, so some lack a home for a plug.
    for (int s = 0; s < sockets; ++s) {
      const bool home = round % 4 != 0 && s < plugs;
      board.socketColor.push_back(home ? board.plugColor[s] : below(4));  // NONE and three colours
    }
    std::vector<int> order;
    for (int s = 0; s < sockets; ++s) order.push_back(s);
    for (int s = sockets - 1; s > 0; --s) std::swap(order[s], order[below(s + 1)]);
    for (int p = 0; p < plugs; ++p) board.plugSocket.push_back(order[p]);
    SCOPED_TRACE("round " + std::to_string(round));
    const int expected = BreadthFirstLeastMoves(board);
    const PuzzleSolution solution = SolveLeastMoves(board);
    ASSERT_EQ(solution.found, expected >= 0);
    if (expected < 0) {
      ++unsolvable;
      continue;
    }
    ++solvable;
    EXPECT_EQ(static_cast<int>(solution.moves.size()), expected);
    EXPECT_LE(LeastMovesLowerBound(board), expected);
    EXPECT_TRUE(Play(board, solution.moves).IsSolved());
  }
  EXPECT_GT(solvable, 80) << "the random boards should mostly be solvable";
  EXPECT_GT(unsolvable, 5) << "and some not";
}

TEST(PuzzleStateTest, ValidateNamesWhatIsWrong) {
  const std::vector<std::pair<PuzzleState, std::string>> cases = {
      {{{BLUE, NONE}, {BLUE}, {0}}, ""},
      {{{BLUE, NONE}, {BLUE, BLUE}, {0}}, "plugColor has 2 entries but plugSocket has 1"},
      {{{BLUE, NONE}, {BLUE}, {2}}, "plug 0 sits in socket 2, outside 0..1"},
      {{{BLUE, NONE}, {BLUE}, {-1}}, "plug 0 sits in socket -1, outside 0..1"},
      {{{BLUE, NONE, NONE}, {BLUE, BLUE}, {1, 1}}, "plugs 0 and 1 both sit in socket 1"},
      {{{BLUE, 9}, {BLUE}, {0}}, "socket 1 wants colour 9, outside 0..8"},
      {{{BLUE, NONE}, {-2}, {0}}, "plug 0 has colour -2, outside 0..8"},
  };
  for (const auto& [state, message] : cases) EXPECT_EQ(state.Validate(), message);
}

TEST(PuzzleStateTest, MovesOnlyIntoFreeSocketsOfTheBoard) {
  const PuzzleState board{{BLUE, ORANGE, NONE}, {ORANGE, BLUE}, {0, 1}};
  EXPECT_FALSE(board.IsSolved());
  EXPECT_EQ(board.MisplacedCount(), 2);
  EXPECT_TRUE(board.IsFree(2));
  EXPECT_FALSE(board.IsFree(0));
  EXPECT_FALSE(board.IsFree(3));
  EXPECT_EQ(board.PlugIn(1), 1);
  EXPECT_EQ(board.PlugIn(2), -1);
  const std::vector<std::pair<PuzzleMove, std::vector<int>>> moves = {
      {{0, 2}, {2, 1}},  // to the parking socket
      {{0, 1}, {0, 1}},  // taken: nothing changes
      {{1, 1}, {0, 1}},  // its own socket is not free either
      {{2, 2}, {0, 1}},  // no such plug
      {{0, 3}, {0, 1}},  // no such socket
  };
  for (const auto& [move, sockets] : moves) EXPECT_EQ(board.With(move).plugSocket, sockets);
  EXPECT_TRUE(board.With({0, 2}).With({1, 0}).With({0, 1}).IsSolved());
}

}  // namespace
