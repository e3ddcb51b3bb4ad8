#include "tools/levelgen/LevelRecipe.h"

#include <numeric>

namespace {

struct Row {
  int difficulty;
  std::vector<int> setSizes;
  int parking;
  int leastMoves;
};

// One row per level. A set's plugs all start away from home but some may start in a socket of
// their colour; least moves are roughly the plugs out of place plus one parking move for each
// tangle of colours that has no free socket of its own.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      // easy: 3 columns, at most 3 rows
      {0, {2, 2}, 2, 3},
      {0, {2, 2}, 2, 4},
      {0, {2, 2}, 2, 5},
      {0, {2, 2, 2}, 2, 5},
      {0, {2, 2, 2}, 2, 6},
      {0, {2, 2, 2}, 1, 7},
      {0, {3, 2, 2}, 2, 7},
      {0, {3, 2, 2}, 2, 8},
      {0, {3, 3, 2}, 1, 8},
      {0, {3, 3, 2}, 1, 9},
      // normal: 4 columns
      {1, {3, 3, 3}, 2, 9},
      {1, {3, 3, 3}, 2, 10},
      {1, {2, 2, 2, 2}, 2, 10},
      {1, {3, 2, 2, 2}, 2, 10},
      {1, {3, 3, 2, 2}, 2, 11},
      {1, {3, 3, 3, 2}, 2, 11},
      {1, {3, 3, 3, 2}, 1, 12},
      {1, {3, 3, 3, 3}, 2, 12},
      {1, {3, 3, 3, 3}, 2, 13},
      {1, {3, 2, 2, 2, 2}, 2, 13},
      {1, {3, 3, 2, 2, 2}, 2, 13},
      {1, {3, 3, 2, 2, 2}, 2, 14},
      {1, {3, 3, 3, 2, 2}, 2, 14},
      {1, {3, 3, 3, 3, 2}, 2, 15},
      {1, {3, 3, 3, 3, 3}, 1, 16},
      // hard: 5 columns
      {2, {3, 3, 3, 2, 2, 2}, 2, 16},
      {2, {3, 3, 3, 3, 2, 2}, 2, 17},
      {2, {3, 3, 3, 3, 3, 2}, 2, 18},
      {2, {3, 3, 3, 3, 3, 3}, 2, 19},
      {2, {3, 3, 2, 2, 2, 2, 2}, 2, 19},
      {2, {3, 3, 3, 2, 2, 2, 2}, 2, 19},
      {2, {3, 3, 3, 3, 2, 2, 2}, 2, 20},
      {2, {3, 3, 3, 3, 3, 2, 2}, 2, 21},
      {2, {3, 3, 3, 3, 3, 3, 2}, 2, 21},
      {2, {3, 3, 3, 2, 2, 2, 2, 2}, 2, 22},
      {2, {3, 3, 3, 3, 2, 2, 2, 2}, 2, 22},
      {2, {3, 3, 3, 3, 3, 2, 2, 2}, 2, 23},
      {2, {3, 3, 3, 3, 3, 3, 2, 2}, 2, 24},
      {2, {3, 3, 3, 3, 3, 3, 3, 2}, 2, 25},
      {2, {3, 3, 3, 3, 3, 3, 3, 3}, 1, 26},
  };
  return rows;
}

}  // namespace

int LevelRecipe::Plugs() const { return std::accumulate(setSizes.begin(), setSizes.end(), 0); }

LevelRecipe RecipeFor(int level) {
  if (level < 1 || level > kTotalLevels || level > static_cast<int>(Rows().size())) return {};
  const Row& row = Rows()[level - 1];
  LevelRecipe recipe;
  recipe.level = level;
  recipe.difficulty = row.difficulty;
  recipe.setSizes = row.setSizes;
  recipe.parking = row.parking;
  recipe.leastMoves = row.leastMoves;
  // 4 spare moves at level 1 down to 1 at the last level, in even steps.
  recipe.spareMoves = 4 - (3 * (level - 1) + (kTotalLevels - 1) / 2) / (kTotalLevels - 1);
  return recipe;
}
