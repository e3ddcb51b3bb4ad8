#pragma once
// Every sprite the game ships, by its path under Sprites/ (no extension), with its size and
// how it is painted. Sizes are chosen for the place each sprite fills on the 1080 x 1920
// reference canvas, so stretched pictures keep round corners round.
#include <functional>
#include <string>
#include <vector>

#include "tools/spritegen/Canvas.h"

namespace spritegen {

struct SpriteRecipe {
  std::string path;  // "UI/ButtonWide"
  float width = 0, height = 0, scale = 1;  // design units and pixels per unit
  std::function<void(Canvas&)> paint;
};

// A sprite sheet: a grid of equal cells, painted one by one, with the .sheet.json beside it.
struct SheetRecipe {
  std::string path;
  int cell = 48;
  int columns = 8;
  std::vector<std::string> names;  // one per frame, in order
  std::function<void(Canvas&, int frame)> paint;  // paints one cell (a cell-sized canvas)

  int rows() const { return (static_cast<int>(names.size()) + columns - 1) / columns; }
  std::string SheetJson() const;
};

std::vector<SpriteRecipe> Sprites();
std::vector<SheetRecipe> Sheets();

}  // namespace spritegen
