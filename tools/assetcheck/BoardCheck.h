#pragma once
// One board template as set-up will find it: its sockets (Holders, depth-first), its plug sets
// with their plugs in order, its instruments and beats. A board must have at least as many
// beats and instruments as sets, every plug a start socket on the board and no two plugs the
// same one, its plugs under their set under the board, its sockets on the start grid, and it
// must not start solved yet be solvable within its limitMove (the fewest moves, as the game's
// solver counts them). Tables indexed by skin number (pad variants, plug meshes) must reach
// every skin.
#include <string>

#include "tools/assetcheck/CheckedTree.h"
#include "tools/assetcheck/ProblemList.h"
#include "tools/assetcheck/SkinCounts.h"

class LevelController;

struct BoardFacts {
  int sets = 0;
  int plugs = 0;
  int sockets = 0;
  int instruments = 0;
  int leastMoves = -1;  // -1 when not solved
};

class BoardCheck {
 public:
  BoardCheck(const CheckedTree& board, const SkinCounts& skins, ProblemList& problems)
      : board_(board), skins_(skins), problems_(problems) {}

  // Checks the board; what it found out about it.
  BoardFacts Run();

  static constexpr long kSolverStateLimit = 2'000'000;

 private:
  void Problem(const engine::GameObject& object, const std::string& field, const std::string& what);

  const CheckedTree& board_;
  const SkinCounts& skins_;
  ProblemList& problems_;
};
