// assetcheck: checks a content root the way the game will use it. See AssetcheckCommand.h.
#include <iostream>

#include "tools/assetcheck/AssetcheckCommand.h"

int main(int argc, char** argv) { return RunAssetcheck(argc, argv, std::cout, std::cerr); }
