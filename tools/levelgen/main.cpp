// levelgen: makes and checks the campaign's level maps and boards (see LevelgenCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "tools/levelgen/LevelgenCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunLevelgen(args, std::cout, std::cerr);
}
