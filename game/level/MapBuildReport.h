#pragma once
// What a map's build left out, for the error of a map that reads but places no board: the
// entries that placed nothing and why (a key its template table does not hold, a path that
// names no template), and that what it did place carries no board.
//
//   Map 7 places no board: objs[0] has key 4, which its template table does not hold
//   Map 7 places no board: objs[1] (key 1) names 'Prefabs/Boards/Level7x', which is no
//     template; the 1 object it placed carries no LevelController
//   Map 7 places no board: none of the 2 objects it placed carries a LevelController
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelControllerEnvironment.h"
#include "game/level/MapPlacement.h"

class MapBuildReport {
 public:
  // Entry `index` of `map` (registered) placed nothing; notes why.
  void Skipped(const LevelControllerEnvironment& map, std::size_t index, MapPaths paths = MapPaths::AsWritten);
  // The error for map `number` with `objects` entries of which none carries the board.
  std::string NoBoard(std::int32_t number, std::size_t objects) const;

 private:
  std::vector<std::string> skipped_;
};
