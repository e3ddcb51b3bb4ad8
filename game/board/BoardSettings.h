#pragma once
// The game manager as the board reads it: the live one, or a freshly made manager's defaults
// when there is none (a board on its own in a test, or the end of the run), so a board never
// has to ask twice whether the game is there.
class GameManager;

class BoardSettings {
 public:
  BoardSettings() = delete;

  // The running game manager, else a manager with every field at its default.
  static const GameManager& Game();
  // The running game manager, or none: for the few writes the board makes.
  static GameManager* Live();
};
