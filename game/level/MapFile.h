#pragma once
// Level map files: where map n lives in the app data folder and how its JSON text is read.
//
//   { "l": "7", "ds": "1;Prefabs/Board|2;Prefabs/Lamp",
//     "objs": [ { "k": 1, "p": {"x": 1500, "y": 0, "z": -250},
//                 "s": {"x": 1000, "y": 1000, "z": 1000}, "r": {"x": 0, "y": 90000, "z": 0} } ] }
//
// Every member is optional: one left out keeps its default (empty text, no objects, zeros).
// Members the game does not know are ignored. A member of the wrong kind fails the whole map
// with one message naming the source and the member, "map: objs[2].p.x: expected a number,
// got string"; text that is not JSON names the line and column. `k` is a whole number in the
// 32-bit range (3 and 3.0 alike); vector members are numbers that fit a float.
//
// A map's values stay within bounds that a board on screen never comes near, so that a slip of
// the pen (a scale of 3e38) is refused with the map's error instead of building a board a
// million units wide: positions within 100 scene units of the holder, scales up to 100 either
// way, angles within ten turns either way, and at most kMaxMapObjects objects. The bounds below
// are in the file's thousandths.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/level/LevelControllerEnvironment.h"

inline constexpr float kMaxMapPosition = 100'000;
inline constexpr float kMaxMapScale = 100'000;
inline constexpr float kMaxMapAngle = 3'600'000;
inline constexpr std::size_t kMaxMapObjects = 1000;

// "/Map/default/7.txt" for map 7: the AppDataFolder path of map `number`, no leading zeros.
std::string MapPath(int number);

// The map in `text`, with `dicts` still empty; nullopt with the reason in `error` (if given).
std::optional<LevelControllerEnvironment> ParseMap(std::string_view text, std::string* error,
                                                   std::string_view sourceName = "map");
