#pragma once
// One level's board as the generator decides it, before it is written out: the sockets in
// holders order, the plug sets with their start sockets, the limits and the music.
#include <vector>

#include "game/solver/PuzzleState.h"

struct SetDesign {
  int color = 0;               // COLOR value 1..8
  std::vector<int> placement;  // start socket of each plug, 1-based
  double height = 0.5;         // vertical scale of the set's plugs
};

struct LevelDesign {
  int level = 0;
  int difficulty = 0;
  int leastMoves = 0;
  int limitMove = 0;
  int song = 1;                  // the song whose stems the sets play, 1..kSongs
  std::vector<int> socketColor;  // needColor of each socket, holders order
  std::vector<SetDesign> sets;

  static constexpr int kSongs = 6;

  int Plugs() const;
  // The board as the solver sees it, plugs in board order (set by set).
  PuzzleState Puzzle() const;
};
