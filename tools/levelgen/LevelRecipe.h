#pragma once
// What each campaign level asks of its board: difficulty, plug sets and their sizes, parking
// spaces, the least moves that solve it and the spare moves its limit allows. The ramp: levels
// 1-10 easy (3 columns, two or three sets), 11-25 normal (4 columns, 3-5 sets), 26-40 hard
// (5 columns, 6-8 sets); least moves never fall from one level to the next, and the spare
// moves shrink from 4 to 1.
#include <vector>

inline constexpr int kTotalLevels = 40;

struct LevelRecipe {
  int level = 0;
  int difficulty = 0;          // 0 easy, 1 normal, 2 hard
  std::vector<int> setSizes;   // plugs in each set, in set order
  int parking = 0;             // NONE sockets
  int leastMoves = 0;
  int spareMoves = 0;          // limitMove = leastMoves + spareMoves

  int Plugs() const;
  int Sockets() const { return Plugs() + parking; }
  int LimitMove() const { return leastMoves + spareMoves; }
};

// The recipe of level 1..kTotalLevels; a level outside that gives an empty recipe (level 0).
LevelRecipe RecipeFor(int level);
