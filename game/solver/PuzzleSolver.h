#pragma once
// The least number of moves that solves a board. A move takes any plug to any free socket
// (a player can drop a plug anywhere, and it settles in the nearest free socket); plugs of one
// colour are interchangeable, so boards that differ only in which of them sits where are one.
#include <vector>

#include "game/solver/PuzzleState.h"

struct PuzzleSolution {
  bool found = false;
  std::vector<PuzzleMove> moves;  // applied in order with PuzzleState::With, they solve the board
  long statesExplored = 0;
};

// Gives up (found = false) past `stateLimit` explored states, on an inconsistent state, or when
// the board cannot be solved (fewer sockets of a colour than plugs of it, or no free socket on
// an unsolved board). A solved board is found with no moves.
PuzzleSolution SolveLeastMoves(const PuzzleState& start, long stateLimit = 2'000'000);

// A quick bound the least moves are never below (the estimate the search steers by): every
// plug out of place, plus one parking move per tangle of colours without a free socket of
// its own. 0 for a solved or inconsistent state.
int LeastMovesLowerBound(const PuzzleState& state);
