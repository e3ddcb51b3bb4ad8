#pragma once
// The monkey run: MonkeyPlayer plays the game in this process for the number of commands asked,
// in stretches (the game is quit and started again between them, and whenever the monkey leaves
// it through the leave question); every few commands, with the finger up, it writes a `dump`
// line and ScreenWatch checks the state there. Each stretch is written as an input script, which
// the built game then plays on a data folder of its own: its dumps must be the same, so what the
// monkey found replays on the real program, and they pass the same checks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

struct MonkeyOptions {
  std::filesystem::path game;    // socketjam, which replays the scripts; empty: no replay
  std::filesystem::path assets;  // the content both play
  std::filesystem::path work;    // scripts, dumps and data folders
  long commands = 3000;
  long stretch = 2000;           // commands before the game is quit and started again
  std::uint64_t seed = 1;
  std::vector<std::string> mustReach;  // screen states (currState) the run must see
};

class MonkeyRun {
 public:
  explicit MonkeyRun(MonkeyOptions options) : options_(std::move(options)) {}
  // Prints what was found and a summary; 0 when every check held.
  int Run();

 private:
  MonkeyOptions options_;
};

}  // namespace reliability
