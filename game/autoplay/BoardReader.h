#pragma once
// Reads the board on screen as the solver sees it: the colour each socket wants, and the
// colour and socket of each plug, in the board's own orders (holders, plugs), so a solver's
// plug and socket numbers name the live plug and socket directly.
#include <optional>
#include <string>

#include "game/solver/PuzzleState.h"

class LevelController;

class BoardReader {
 public:
  // The board now; nullopt with the reason when a plug or socket is missing or a plug claims
  // a socket the board does not have.
  static std::optional<PuzzleState> Read(const LevelController& board, std::string* why);
  // Every plug is at rest in its socket: none held, gliding, lowering or sliding home.
  static bool Settled(const LevelController& board);
  // Empty when every plug sits over the socket it counts as being in; else the first that
  // does not, and how far off it is.
  static std::string PlugOffItsSocket(const LevelController& board);
  // The same plugs in the same sockets.
  static bool Same(const PuzzleState& a, const PuzzleState& b);
};
