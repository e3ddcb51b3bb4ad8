#pragma once
// A whole input script: where it came from and its commands in order, blank and comment lines
// left out.
#include <string>
#include <vector>

#include "game/script/ScriptCommand.h"

struct Script {
  std::string source;  // the file name, for "FILE:LINE: reason" messages
  std::vector<ScriptCommand> commands;

  std::string Where(const ScriptCommand& command) const { return source + ":" + std::to_string(command.line); }
};
