#pragma once
// Reads a board template written for the game back into what the checker needs: difficulty,
// limitMove, the sockets and the sets with their start sockets, how many songs and
// instruments it carries, and where it puts every socket and plug.
#include <string>
#include <vector>

#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/StartGrid.h"

struct BoardOnFile {
  LevelDesign design;  // level stays 0: the file does not say
  int songs = 0;
  int instruments = 0;
  std::vector<GridPoint> socketPositions;             // local to "Sockets", holders order
  std::vector<std::vector<GridPoint>> plugPositions;  // per set, per plug: local to the set
};

// False, with `error` naming what is wrong and where, for text that is not such a board.
bool ReadBoard(const std::string& text, BoardOnFile& board, std::string& error);
