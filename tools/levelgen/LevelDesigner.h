#pragma once
// Deals out a level's board from its recipe: picks the set colours, scatters the coloured and
// parking sockets over the grid and tries start arrangements until the solver confirms one
// that takes exactly the recipe's least moves, with no set connected at the start.
#include <cstdint>
#include <string>

#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelRecipe.h"

inline constexpr std::uint64_t kDefaultLevelSeed = 0x534A'4C56'4C47'0001ull;

// False, with `error` saying why, when the recipe is not a level or no arrangement was found.
bool DesignLevel(const LevelRecipe& recipe, std::uint64_t seed, LevelDesign& design, std::string& error);
