#pragma once
// What particular components need of their content beyond set references:
// - the ResourceManager's tables reach every colour, wire skin, board skin and background
//   colour the game indexes them with;
// - an instrument's animator has the states "Play" and "Normal" and its body a material slot;
// - a shop panel has a tile for every skin of its kind, each with the parts set-up takes;
// - the lists of pictures the screens index by instrument or level step are long enough, and
//   the coin showers have their six icons;
// - a label's inline sprites (<sprite=N>, including the coin of the reward labels) are frames
//   of its sprite sheet.
#include <cstddef>
#include <string_view>
#include <vector>

#include "tools/assetcheck/CheckedTree.h"
#include "tools/assetcheck/ProblemList.h"
#include "tools/assetcheck/SkinCounts.h"

// A list field that the game indexes up to a fixed point: at least (or exactly) `size` entries.
struct ListSizeRule {
  std::string_view type;
  std::string_view field;
  std::size_t size;
  bool exact;
  std::string_view why;
};

class ComponentRules {
 public:
  // Without `labelSprites` labels are not asked for the sprite sheets of their inline sprites.
  ComponentRules(const SkinCounts& skins, bool labelSprites, ProblemList& problems)
      : skins_(skins), labelSprites_(labelSprites), problems_(problems) {}

  // Checks every component of the tree's own objects.
  void Run(const CheckedTree& tree);

  static const std::vector<ListSizeRule>& ListSizes();
  // The sprite number of the coin in the reward labels of the result screens.
  static constexpr int kRewardCoinSprite = 28;

 private:
  const SkinCounts& skins_;
  bool labelSprites_;
  ProblemList& problems_;
};
