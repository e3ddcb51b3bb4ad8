/*
 * Hands out the solver's moves one at a time and checks the board before each. Next compares the
 * board with expected_, the state the previous move should have left, and plans afresh on a
 * mismatch or when the moves run out. Call Start first, since it sets least_ and clears the replan
 * count.
 */
#include "game/autoplay/MovePlan.h"

#include "game/autoplay/BoardReader.h"
#include "game/solver/PuzzleSolver.h"

bool MovePlan::Start(const PuzzleState& start, std::string* why) {
  replans_ = 0;
  if (!Plan(start, why)) return false;
  least_ = static_cast<int>(moves_.size());
  return true;
}

std::optional<PuzzleMove> MovePlan::Next(const PuzzleState& now, std::string* why) {
  if (!BoardReader::Same(now, expected_) || next_ >= moves_.size()) {
    ++replans_;
    if (!Plan(now, why)) return std::nullopt;
  }
  // Still true after a fresh plan only if the solver's answer has no moves.
  if (next_ >= moves_.size()) {
    if (why) *why = "the board is already solved; there is no move to make";
    return std::nullopt;
  }
  const PuzzleMove move = moves_[next_++];
  expected_ = expected_.With(move);
  return move;
}

bool MovePlan::Plan(const PuzzleState& from, std::string* why) {
  const PuzzleSolution solution = SolveLeastMoves(from);
  if (!solution.found) {
    if (why) {
      const std::string problem = from.Validate();
      *why = problem.empty() ? "the solver found no answer after " + std::to_string(solution.statesExplored) +
                                   " states"
                             : "the board read back is inconsistent: " + problem;
    }
    return false;
  }
  moves_ = solution.moves;
  next_ = 0;
  expected_ = from;
  return true;
}

PuzzleMove MovePlan::Blunder(const PuzzleState& now) {
  const int sockets = static_cast<int>(now.socketColor.size());
  for (std::size_t plug = 0; plug < now.plugSocket.size(); ++plug) {
    const int colour = now.plugColor[plug];
    if (now.socketColor[now.plugSocket[plug]] == colour) continue;  // matched: leave it
    for (int socket = 0; socket < sockets; ++socket) {
      // With socket colours {1, 2, 3}, plug colours {1, 2} and plugs in sockets {1, 0}, plug 0 is
      // unmatched and socket 2 is free and wrong, giving {0, 2}.
      if (now.IsFree(socket) && now.socketColor[socket] != colour) return {static_cast<int>(plug), socket};
    }
  }
  return {0, now.plugSocket.empty() ? 0 : now.plugSocket[0]};
}
