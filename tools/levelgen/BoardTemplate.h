#pragma once
// Writes a level's board as an object template (Prefabs/Boards/LevelN) and its map file
// (Data/Map/default/N.txt), text for text the same for the same design.
//
// The board's tree: the LevelController on the root (difficulty, limitMove, one song stem
// per set); "Pad" with six skins sized to the grid; "Sockets" with Socket1..SocketS on the
// start grid in holders order; one "Set<Colour>" per set with its plugs and a rope through
// them; "Instruments" with set i's instrument (fan, lamp, washing machine, ...) in a row on
// "InstrumentPad".
#include <string>
#include <vector>

#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/StartGrid.h"

namespace board_template {

std::string BoardName(int level);            // "Level7"
std::string BoardAssetPath(int level);       // "Prefabs/Boards/Level7"
std::string BoardFilePath(int level);        // "Prefabs/Boards/Level7.prefab.json"
std::string MapFilePath(int level);          // "Data/Map/default/7.txt"

std::string WriteBoard(const LevelDesign& design);
// The board's far corners as the camera sees them: the pad's corners, the tops of the plugs
// in their start sockets and the ends of the instrument row.
std::vector<GridPoint> Outline(const LevelDesign& design);
std::string WriteMap(int level);

// The names the template uses: "BLUE", "Blue" (as in "SetBlue"), "Fan", "Drums".
std::string ColorName(int color);
std::string ColorTitle(int color);
std::string InstrumentName(int setIndex);  // set i drives instrument i + 1
std::string StemName(int setIndex);        // set i plays stem i of its song
std::string DifficultyName(int difficulty);

inline constexpr int kMaxSets = 8;
inline constexpr int kSkins = 6;

}  // namespace board_template
