#pragma once
// The moves the player means to make on one board: the solver's least-move answer, planned
// at the board's start and again whenever the board read back after a drop is not what the
// plan expected (a plug that settled somewhere else). Also the deliberate bad moves of a
// player who means to run out of moves.
#include <optional>
#include <string>
#include <vector>

#include "game/solver/PuzzleState.h"

class MovePlan {
 public:
  // Plans from `start`; false with the reason when the solver finds no answer.
  bool Start(const PuzzleState& start, std::string* why);
  // The next move for the board as it stands; re-plans first when `now` differs from what
  // the plan expected. Nullopt (with the reason) when no answer can be found from `now`.
  std::optional<PuzzleMove> Next(const PuzzleState& now, std::string* why);

  // The fewest moves that solve the board from where Start found it.
  int least() const { return least_; }
  // How often the plan had to be made again.
  int replans() const { return replans_; }

  // A move that cannot solve the board: an unmatched plug to a free socket of another colour,
  // or, when there is none, a plug lifted and put back into its own socket (still a move).
  static PuzzleMove Blunder(const PuzzleState& now);

 private:
  bool Plan(const PuzzleState& from, std::string* why);

  std::vector<PuzzleMove> moves_;
  std::size_t next_ = 0;
  PuzzleState expected_;
  int least_ = 0;
  int replans_ = 0;
};
