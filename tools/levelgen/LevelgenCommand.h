#pragma once
// The levelgen command line, callable in-process:
//   levelgen --out DIR [--seed N]      write DIR/Data/Map/default/N.txt and
//                                      DIR/Prefabs/Boards/LevelN.prefab.json for every level
//   levelgen --verify DIR [--seed N]   check committed files against a fresh generation and
//                                      solve every committed board within its limitMove
//   levelgen --help
// Exit status: 0 done, 1 generation or verification failed, 2 a bad command line.
#include <ostream>
#include <string>
#include <vector>

int RunLevelgen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
