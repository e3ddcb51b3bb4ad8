#pragma once
// The game's own flags, added to the engine's command line: the drivers of the input (an input
// script, the built-in player and what it plays) and the map every board load uses.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class CommandLine;
}  // namespace engine

struct GameFlags {
  std::filesystem::path script;      // run this input script (taps, waits, expectations)
  // The built-in player: it solves this many boards in `mode` (campaign|limited|timetrial);
  // with `blunder` (limited only) it first loses a board on purpose and wins it on retry.
  std::optional<long> autoplay;
  std::string mode = "campaign";
  bool blunder = false;
  std::optional<long> level;         // every board load uses this map number

  static void Declare(engine::CommandLine& line);
  // Reads them from a parsed line and checks them against each other and against the engine's
  // flags; nothing, with `error` set, when they cannot go together.
  static std::optional<GameFlags> Read(const engine::CommandLine& line, std::string* error);
};
